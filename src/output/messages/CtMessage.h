#pragma once
// The numbered printf catalogue: formats printed with arguments to the paging
// printer (XML-escaped, it lands inside the envelope on standard output) or to
// an open file (unescaped).
#include <cstddef>
#include <string>

#include "base/Types.h"

class FileHandle;

enum _MessageId : U32 {
#define PRINTF_MSG(id, name, text) name = id,
#define PRINTF_DUP(id, name, text)
#include "output/messages/printf_messages.def"
#undef PRINTF_MSG
#undef PRINTF_DUP
    // Named but never given a row.
    MSGID_CP_CFG_FRN_EKM_SECURED = 217151u
};

// One catalogue row.
struct _Message {
    U32 messageID;
    const char* mesgStr;
};

constexpr std::size_t G_MESSAGES_COUNT = 811;

// The last row (MSGID_LAST) is an ordinary row, not an end marker: lookups are
// bounded by the row count. A few ids occur more than once; the first row wins.
extern const _Message gMessages[G_MESSAGES_COUNT];

// Format of the first row of rows[0..count) whose id is id; null when none.
const char* findMessageFormat(const _Message* rows, std::size_t count, U32 id);

class CtMessage {
 public:
    explicit CtMessage(U32 messageId);
    virtual ~CtMessage();

    // The text of the message's row, or the empty text when it has none. The
    // string stays owned by this object and is replaced by the next call.
    std::string* getMessageString();
    U32 getMessageId();

 private:
    CtMessage(const CtMessage&) = delete;
    CtMessage& operator=(const CtMessage&) = delete;

    U32 MessageId_;
    std::string* msgStr_;
};

// Formats message mesgId with the arguments (at most 2047 characters) and prints
// it XML-escaped through the paging printer. An id without text prints nothing.
void PRINT_MESSAGE(U32 mesgId, ...);

// Formats message mesgId with the arguments (at most 1023 characters) and writes
// it unescaped to fp. Returns 0, or -1 when the write did not complete. An id
// without text writes nothing and returns 0.
int FPRINT_MESSAGE(FileHandle* fp, U32 mesgId, ...);
