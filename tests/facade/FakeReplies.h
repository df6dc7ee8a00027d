#pragma once
// Replies the fake library writes into the buffers of a request: counted-array
// headers, DCMD statuses with a reason code, CHECK CONDITION sense data, and what a
// recorded send looked like (lengths, directions, mailbox words).
#include <cstring>
#include <vector>

#include "facade/FakeLibrary.h"

namespace facadetest {

// A counted-array header at a buffer, marked filled.
inline void arrayAt(void* at, U16 available, U16 placed, U16 elementSize)
{
    QK8_ARRAY_HEADER h{};
    h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
    h.availableNumberOfElements = available;
    h.numberOfArrayElements = placed;
    h.sizeOfEachElementInBytes = elementSize;
    memcpy(at, &h, sizeof h);
}

// A DCMD answer with extended status and reason code (okWithInfo view).
inline void dcmdReason(_AK8_LIB_CMD_PARAM_T* b, U16 fwStatus, U16 ext, U8 reason)
{
    dcmdStatus(b, fwStatus, ext);
    b->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwExtStatus[0] = ext | static_cast<U32>(reason) << 16;
}

// The lengths and directions of a recorded send, buffer by buffer.
inline std::vector<U32> lengthsOf(const Sent& s)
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
