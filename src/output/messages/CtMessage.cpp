#include "output/messages/CtMessage.h"

const _Message gMessages[G_MESSAGES_COUNT] = {
#define PRINTF_MSG(id, name, text) {id, text},
#define PRINTF_DUP(id, name, text) {id, text},
#include "output/messages/printf_messages.def"
#undef PRINTF_MSG
#undef PRINTF_DUP
};

#define PRINTF_MSG(id, name, text) +1
#define PRINTF_DUP(id, name, text) +1
static_assert(0
#include "output/messages/printf_messages.def"
                  == G_MESSAGES_COUNT,
              "printf catalogue row count");
#undef PRINTF_MSG
#undef PRINTF_DUP

const char* findMessageFormat(const _Message* rows, std::size_t count, U32 id)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (rows[i].messageID == id) {
            return rows[i].mesgStr;
        }
    }
    return nullptr;
}

CtMessage::CtMessage(U32 messageId) : MessageId_(messageId), msgStr_(new std::string()) {}

CtMessage::~CtMessage()
{
    delete msgStr_;
}

std::string* CtMessage::getMessageString()
{
    delete msgStr_;
    const char* format = findMessageFormat(gMessages, G_MESSAGES_COUNT, MessageId_);
    msgStr_ = new std::string(format != nullptr ? format : "");
    return msgStr_;
}

U32 CtMessage::getMessageId()
{
    return MessageId_;
}
