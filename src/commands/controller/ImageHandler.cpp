/*
 * Loads a firmware package into a buffer owned by the handler, and explains why a file was turned
 * down. Because a read first frees the previous buffer, a pointer returned earlier is dead after
 * the next call, even when that call fails.
 */
#include "commands/controller/ImageHandler.h"

#include <sys/stat.h>

#include "base/TrustedFiles.h"

namespace {
// The first length refused.
constexpr U64 kTooLarge = ImageHandler::kMostBytes + 1;
// The longest accepted length is kTooLarge - 1, which is 268435456, so the cast to U32 in
// readFile2Buffer loses nothing.
static_assert(kTooLarge <= 1ull << 32, "a package's length fits file_size");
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

std::string ImageHandler::refusalOf(const std::string& fileName)
{
    if (namedFileKind(fileName.c_str()) == NamedFile::NotRegular) {
        return notRegularFileText(fileName);
    }
    struct stat st {};
    if (::stat(fileName.c_str(), &st) == 0 && static_cast<U64>(st.st_size) > kMostBytes) {
        return fileTooLargeText(kMostBytes);
    }
    return std::string();
}
