// The text command interface of a Tivrel expander through buffer 0xC4 of its SES
// device: the command goes in once, the answer comes back in pieces read one after the
// other until the expander marks it complete.
#include <cctype>
#include <cstring>

#include "base/System.h"
#include "data/drive/DriveDataManager.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8Types.h"
#include "wire/Bytes.h"

namespace {

constexpr U32 kCommandBlockBytes = 85, kCommandTextAt = 4, kCommandTextLimit = 81;
constexpr U32 kPieceRead = 1024, kPieceBuffer = 1088, kPieceTextAt = 6;
constexpr U8 kCompleteBit = 0x08;
constexpr int kEmptyPieces = 32;
constexpr U32 kIdleSeconds = 100;

}  // namespace

int DriveDataManager::processCliCommand(U16 enclSesPersistentId, FILE* tfp, const char* command, U8 commandLength)
{
    DEBUG_LOG(3, "DriveDataManager::processCliCommand Entering");
    U8 block[kCommandBlockBytes] = {};
    block[3] = 1;
    if (command != nullptr) {
        const U32 n = commandLength < kCommandTextLimit ? commandLength : kCommandTextLimit;
        // Never past the command's own end.
        memcpy(block + kCommandTextAt, command, strnlen(command, n));
    }
    if (writeCommandInterface(enclSesPersistentId, block, sizeof block) != 0) {
        DEBUG_LOG(3, "DriveDataManager::processCliCommand - the command cannot be sent");
        return -1;
    }
    U32 offset = 0;
    int retries = kEmptyPieces;
    bool complete = false;
    while (!complete && retries != 0) {
        U8 piece[kPieceBuffer] = {};
        if (readCurrentBuffer(enclSesPersistentId, offset, kPieceRead, piece) != 0) {
            // In the report and the trace log: standard output carries the XML document.
            fputs("ERROR ERROR ", tfp);
            DEBUG_LOG(3, "DriveDataManager::processCliCommand - ERROR ERROR the piece at offset %u cannot be read",
                      static_cast<unsigned>(offset));
            return -1;
        }
        complete = (piece[0] & kCompleteBit) != 0;
        const U32 n = wireLe16(piece + 4);
        offset += n + kPieceTextAt;
        if (n == 0) {
            --retries;
            System::getInstance()->sysSleep(kIdleSeconds);
        } else {
            retries = kEmptyPieces;
        }
        // Only the text bytes the read brought.
        const U32 text = n < kPieceRead - kPieceTextAt ? n : kPieceRead - kPieceTextAt;
        for (U32 i = 0; i < text; ++i) {
            const U8 c = piece[kPieceTextAt + i];
            if (c == '\n' || isprint(c)) {
                fputc(c, tfp);
            }
        }
    }
    fputc('\n', tfp);
    return 0;
}
