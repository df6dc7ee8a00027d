// Replies of the simulated firmware's MPI 3 requests.
#include "platform/sim/fw/MpiRequest.h"

#include <algorithm>
#include <cstring>

#include "wire/Address.h"
#include "wire/MpiWire.h"

namespace {
// Replies and data go out through the driver's buffer entries: firstOfType finds the entry, and
// each writer copies no more than the entry's length. fullReply lays out a 64-byte frame and hands
// it to replyFrame, which puts the 4-byte area header in front, while reply writes a status
// descriptor instead. When the reply entry is absent or shorter than the header, nothing is
// written and the caller is not told.
constexpr U32 kReplyAreaHeader = 4;
constexpr U32 kFullReplyBytes = 64;
constexpr U32 kFullReplyBody = 16;
}  // namespace

const AK8_BUF_ENTRY* SimMpiRequest::firstOfType(U8 type) const
{
    for (U32 i = 0; i < count; ++i)
        if (entries[i].entry.type == type && entries[i].entry.address)
            return &entries[i].entry;
    return nullptr;
}

void SimMpiRequest::reply(U16 iocStatus, U32 logInfo) const
{
    const AK8_BUF_ENTRY* r = firstOfType(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS);
    if (!r || r->length < kReplyAreaHeader)
        return;
    AK8_MPI_REPLY_AREA area{};
    area.replyType = AK8_REPLY_TYPE_STATUS_DESCRIPTOR;
    // The flag goes in only with nonzero log information, so a reader knows whether IOCLogInfo
    // means anything.
    area.status.IOCStatus = logInfo ? static_cast<U16>(iocStatus | MPI3_IOCSTATUS_LOGINFO_AVAILABLE) : iocStatus;
    area.status.IOCLogInfo = logInfo;
    memcpy(at<U8>(r->address), &area, std::min<size_t>(r->length, sizeof area));
}

void SimMpiRequest::replyFrame(const void* bytes, U32 size) const
{
    const AK8_BUF_ENTRY* r = firstOfType(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS);
    if (!r || r->length < kReplyAreaHeader)
        return;
    U8 area[kReplyAreaHeader + kFullReplyBytes] = {};
    area[0] = AK8_REPLY_TYPE_FULL_REPLY;
    // A longer frame is cut at 64 bytes and a shorter one is followed by zeros. The next copy cuts
    // again to the entry: one of 20 bytes gets the header and 16 frame bytes.
    memcpy(area + kReplyAreaHeader, bytes, std::min(size, kFullReplyBytes));
    memcpy(at<U8>(r->address), area, std::min<size_t>(r->length, sizeof area));
}

void SimMpiRequest::fullReply(U8 function, U16 iocStatus, U32 logInfo, const U8* body, U32 bodyBytes) const
{
    U8 reply[kFullReplyBytes] = {};
    reply[3] = function;
    memcpy(reply + 10, &iocStatus, 2);
    memcpy(reply + 12, &logInfo, 4);
    if (body)
        memcpy(reply + kFullReplyBody, body, std::min(bodyBytes, kFullReplyBytes - kFullReplyBody));
    replyFrame(reply, sizeof reply);
}

U32 SimMpiRequest::putData(const void* bytes, U32 size, U32 offset) const
{
    U32 length = 0;
    U8* d = dataIn(length);
    // The offset is tested first because length - offset would wrap. With length 100, offset 96
    // and size 8, 4 bytes move.
    if (!d || offset >= length)
        return 0;
    U32 n = std::min(size, length - offset);
    memcpy(d + offset, bytes, n);
    return n;
}

U8* SimMpiRequest::dataIn(U32& length) const
{
    const AK8_BUF_ENTRY* d = firstOfType(AK8_BUF_TYPE_DATA_IN);
    length = d ? d->length : 0;
    return d ? at<U8>(d->address) : nullptr;
}

const U8* SimMpiRequest::dataOut(U32& length) const
{
    const AK8_BUF_ENTRY* d = firstOfType(AK8_BUF_TYPE_DATA_OUT);
    length = d ? d->length : 0;
    return d ? at<U8>(d->address) : nullptr;
}
