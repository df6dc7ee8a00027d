#pragma once
// What the request methods of these families share beside the request parts: zeroed
// parameters, caller records as buffers, the sizing of a second pass and one library
// (non-DCMD) send. Facade sources only.
#include <cstring>

#include "facade/ArkLIBFacade.h"
#include "facade/RequestParts.h"
#include "output/DebugFileLogger.h"
#include "wire/Address.h"

namespace facadereq {

using qk8req::Trace;
using qk8req::zeroMbox;

constexpr U32 kFirstPassBytes = 1024;

// The most a second pass allocates for one output, whatever the first reply claims.
constexpr U32 kMaxSecondPassBytes = 16u << 20;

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

}  // namespace facadereq
