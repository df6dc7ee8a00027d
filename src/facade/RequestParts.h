#pragma once
// Small pieces the request methods share: zeroed mailboxes and parameters, buffer
// entries and caller records as buffers, records allocated for the caller, the sizing
// of a second pass, one library (non-DCMD) send and the entry and exit lines of the
// trace. Facade sources only.
#include <cstring>

#include "facade/ArkLIBFacade.h"
#include "output/DebugFileLogger.h"
#include "wire/Address.h"

namespace qk8req {

// The first-pass length of a variable-size output, unless its request says otherwise.
constexpr U32 kFirstPassBytes = 1024;

// The most a second pass allocates for one output, whatever the first reply claims.
constexpr U32 kMaxSecondPassBytes = 16u << 20;

inline DCMD_MBOX zeroMbox()
{
    DCMD_MBOX m;
    memset(&m, 0, sizeof m);
    return m;
}

// A record read from the controller, or sent to it; a null record is an empty buffer.
inline Qk8Entry in(const void* record, U32 length)
{
    return {record, record ? length : 0, AK8_DIR_READ};
}
inline Qk8Entry out(const void* record, U32 length)
{
    return {record, record ? length : 0, AK8_DIR_WRITE};
}
// The facade's variable-size output number `k`.
inline Qk8Entry var(int k)
{
    return {nullptr, 0, AK8_DIR_READ, k};
}

template <typename T>
T* alloc(U32 bytes)
{
    return static_cast<T*>(qk8AllocRecord(bytes));
}

// Releases what a slot holds and nulls it.
template <typename T>
void release(T** slot)
{
    if (!slot)
        return;
    qk8FreeRecord(*slot);
    *slot = nullptr;
}

template <typename T>
void** slot(T** p)
{
    return reinterpret_cast<void**>(p);
}

// The record a caller's pointer-to-pointer designates, or null.
template <typename T>
T* target(T** p)
{
    return p ? *p : nullptr;
}

// Bytes an array sent to the controller occupies: its announced elements of the
// size its type declares, and the header.
inline U32 sentArrayBytes(const QK8_ARRAY_HEADER& h, U32 elementBytes)
{
    return static_cast<U32>(h.availableNumberOfElements) * elementBytes + sizeof(QK8_ARRAY_HEADER);
}

// An array sent to the controller is marked as one.
inline void markArray(QK8_ARRAY_HEADER& h)
{
    h.info = static_cast<U16>((h.info & ~0x7) | AK8_API_HEADER_TYPE_ARRAY);
}
inline void markRegular(QK8_API_HEADER& h)
{
    h.info = static_cast<U16>((h.info & ~0x7) | AK8_API_HEADER_TYPE_REGULAR);
}

struct Trace {
    const char* name;
    explicit Trace(const char* n) : name(n) { DEBUG_LOG(3, "%s Entering\n", name); }
    template <typename Code>
    Code exit(Code code) const
    {
        DEBUG_LOG(3, "%s Exiting retCode:0x%x\n", name, static_cast<unsigned>(code));
        return code;
    }
};

// The rules of a read whose outputs stand in the caller's pointers from before the first
// send, as the request's frame places them (a status parser that reads the same
// records while the request runs finds them there).
inline Qk8ArrayRules placedFirst()
{
    Qk8ArrayRules r;
    r.keptBeforeSending = true;
    return r;
}

inline CMD_PARAM_0 zeroParam()
{
    CMD_PARAM_0 p;
    memset(&p, 0, sizeof p);
    return p;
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
    _AK8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    int code = f->issueArklibCmd(ctrlId, cmdType, cmd, rsp, buffers, count, param);
    if (response)
        *response = rsp;
    return code;
}

}  // namespace qk8req
