#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/FileIO.h"
#include "output/CtPrint.h"
#include "output/json/Writer.h"
#include "output/messages/CtMessage.h"

namespace {

constexpr std::size_t SCREEN_TEXT_SIZE = 2048;
constexpr std::size_t FILE_TEXT_SIZE = 1024;

}  // namespace

void PRINT_MESSAGE(U32 mesgId, ...)
{
    CtMessage message(mesgId);
    const std::string* format = message.getMessageString();
    if (format->empty()) {
        return;
    }
    char text[SCREEN_TEXT_SIZE];
    va_list args;
    va_start(args, mesgId);
    std::vsnprintf(text, sizeof(text), format->c_str(), args);
    va_end(args);

    // The printer's screen output lands inside the XML envelope.
    CtPrint::getInstance()->print(json::Writer::xml_encode(std::string(text)), false);
}

int FPRINT_MESSAGE(FileHandle* fp, U32 mesgId, ...)
{
    CtMessage message(mesgId);
    const std::string* format = message.getMessageString();
    if (format->empty()) {
        return 0;
    }
    char text[FILE_TEXT_SIZE];
    va_list args;
    va_start(args, mesgId);
    int len = std::vsnprintf(text, sizeof(text), format->c_str(), args);
    va_end(args);
    if (len < 0) {
        return -1;
    }
    std::size_t size = static_cast<std::size_t>(len) < sizeof(text) ? static_cast<std::size_t>(len) : sizeof(text) - 1;
    // An empty result has nothing to write; fwrite of zero-sized items reports
    // zero items, which is not a failed write.
    if (size == 0) {
        return 0;
    }
    if (FileIO::getInstance()->fwrite(text, static_cast<U32>(size), 1, fp) < 1) {
        return -1;
    }
    return 0;
}
