#pragma once
// What a recorded send looked like (the lengths and directions of all its buffers,
// its mailbox) and DCMD answers with a reason code.
#include <cstring>
#include <vector>

#include "facade/FakeReplies.h"

namespace facadetest {

// A DCMD answer with extended status and reason code (okWithInfo view).
inline void dcmdReason(_AK8_LIB_CMD_PARAM_T* b, U16 fwStatus, U16 ext, U8 reason)
{
    dcmdStatus(b, fwStatus, ext);
    b->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwExtStatus[0] = ext | static_cast<U32>(reason) << 16;
}

// The lengths and directions of a recorded send, buffer by buffer from buffer 0.
inline std::vector<U32> allLengthsOf(const Sent& s)
{
    std::vector<U32> v;
    for (const SentBuffer& b : s.buffers)
        v.push_back(b.desc.length);
    return v;
}
inline std::vector<U32> directionsOf(const Sent& s)
{
    std::vector<U32> v;
    for (const SentBuffer& b : s.buffers)
        v.push_back(b.desc.flags);
    return v;
}

// The mailbox of a recorded DCMD.
inline DCMD_MBOX mboxOf(const Sent& s)
{
    return s.frame().mbox;
}

// A mailbox with every byte set, so that a request shows which bytes it copies.
inline DCMD_MBOX fullMbox()
{
    DCMD_MBOX m;
    for (U32 i = 0; i < 32; ++i)
        m.b[i] = static_cast<U8>(0xA0 + i);
    return m;
}

// The bytes of a mailbox that a request may copy from fullMbox(); all others are 0.
inline void expectOnlyBytes(const DCMD_MBOX& m, std::vector<U32> copied)
{
    for (U32 i = 0; i < 32; ++i) {
        bool kept = false;
        for (U32 c : copied)
            kept = kept || c == i;
        EXPECT_EQ(m.b[i], kept ? 0xA0 + i : 0) << "mailbox byte " << i;
    }
}

constexpr U32 R = AK8_DIR_READ;
constexpr U32 W = AK8_DIR_WRITE;

}  // namespace facadetest
