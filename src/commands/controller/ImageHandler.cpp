#include "commands/controller/ImageHandler.h"

#include "base/TrustedFiles.h"

namespace {
// The first length that file_size cannot hold.
constexpr U64 kTooLarge = 1ull << 32;
}  // namespace

ImageHandler::~ImageHandler()
{
    delete[] mfileBuffer;
}

U8* ImageHandler::readFile2Buffer(const char* fileName)
{
    delete[] mfileBuffer;
    mfileBuffer = nullptr;
    file_size = 0;
    U64 length = 0;
    U8* bytes = readWholeRegularFile(fileName, kTooLarge, &length);
    if (bytes == nullptr) {
        return nullptr;
    }
    mfileBuffer = bytes;
    file_size = static_cast<U32>(length);
    return mfileBuffer;
}
