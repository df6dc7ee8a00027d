#pragma once
// What the request methods of every family share: zeroed mailboxes, parameters and
// statuses, records allocated for the caller, the sizing of a second pass, one
// library (non-DCMD) send and the entry and exit lines of the trace. Facade sources
// only.
#include <cstring>

#include "facade/ArkLIBFacade.h"
#include "output/DebugFileLogger.h"
#include "wire/Address.h"

namespace facadereq {

constexpr U32 kFirstPassBytes = 1024;

// The most a second pass allocates for one output, whatever the first reply claims.
constexpr U32 kMaxSecondPassBytes = 16u << 20;

inline DCMD_MBOX zeroMbox()
{
    DCMD_MBOX m;
    memset(&m, 0, sizeof m);
    return m;
}

inline CMD_PARAM_0 zeroParam()
{
    CMD_PARAM_0 p;
    memset(&p, 0, sizeof p);
    return p;
}

template <typename T>
T* allocRecord(U32 bytes)
{
    return static_cast<T*>(qk8AllocRecord(bytes));
}

// Releases what a slot holds and nulls it.
template <typename T>
void releaseInto(T** slot)
{
    if (!slot)
        return;
    qk8FreeRecord(*slot);
    *slot = nullptr;
}

// A caller's optional record: absent when the pointer or what it points to is null.
template <typename T>
T* optional(T** slot)
{
    return slot ? *slot : nullptr;
}

// A record of the caller in its direction; an absent record keeps its position as an
// empty buffer.
inline _AK8_DATA_BUF_T record(const void* p, U32 length, U32 dir)
{
    _AK8_DATA_BUF_T d;
    memset(&d, 0, sizeof d);
    d.address = p ? addr(p) : 0;
    d.length = p ? length : 0;
    d.flags = dir;
    return d;
}

// Whether every counted array among the records after the frame and the empty write
// buffer fits its first pass.
inline bool recordsFit(ArkLIBFacade* f, const _AK8_DATA_BUF_T* records, U32 count)
{
    ArrayList<_AK8_DATA_BUF_T> list(4);
    list.add(f->fillAKDataBuf(0, 0, AK8_DIR_WRITE));
    list.add(f->fillAKDataBuf(0, 0, AK8_DIR_WRITE));
    for (U32 i = 0; i < count; ++i)
        list.add(records[i]);
    return f->isAllocatedBufferLengthEnough(&list);
}

// Bytes a second pass allocates for a counted array whose elements are at most
// `maxElementBytes` long, or 0 when the header claims more than that or than a
// second pass may hold.
inline U32 secondPassBytes(const QK8_ARRAY_HEADER& h, U32 maxElementBytes)
{
    U32 needed = qk8ArrayReplyBytes(h, maxElementBytes);
    return needed > kMaxSecondPassBytes ? 0 : needed;
}

// One library, controller, passthrough or event request over the given buffers.
inline int sendLib(ArkLIBFacade* f, U32 ctrlId, U8 cmdType, U16 cmd, const _AK8_DATA_BUF_T* buffers, U32 count,
                   CMD_PARAM_0 param, _AK8_RSP_STATUS_T* response = nullptr)
{
    ArrayList<_AK8_DATA_BUF_T> list(4);
    for (U32 i = 0; i < count; ++i)
        list.add(buffers[i]);
    _AK8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    int code = f->issueArklibCmd(ctrlId, list.getCount(), cmdType, cmd, rsp, &list, param);
    if (response)
        *response = rsp;
    return code;
}

struct Trace {
    const char* name;
    explicit Trace(const char* n) : name(n) { DEBUG_LOG(3, "%s Entering\n", name); }
    int exit(int code) const
    {
        DEBUG_LOG(3, "%s Exiting retCode:0x%x\n", name, code);
        return code;
    }
};

}  // namespace facadereq
