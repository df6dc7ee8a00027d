#pragma once
// What the handlers of changing requests share: the records a request sends, checked
// as the firmware checks them, and refusals that name their reason.
#include <vector>

#include "platform/sim/fw/Dcmd.h"
#include "wire/qk8/Status.h"

// A single record the caller sent in buffer k: its length and header as its type
// requires; false (and the request refused) otherwise.
template <typename T>
bool simSentRecord(SimDcmd& d, U32 k, T& out, bool headerChecked = true)
{
    U32 length = 0;
    const U8* data = d.sentBuffer(k, length);
    if (!data || length != sizeof(T)) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return false;
    }
    memcpy(&out, data, sizeof out);
    if (headerChecked) {
        QK8_API_HEADER h;
        memcpy(&h, data, sizeof h);
        if (ak8HeaderType(h.info) != AK8_API_HEADER_TYPE_REGULAR || h.availableSizeInBytes != sizeof(T)) {
            d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
            return false;
        }
    }
    return true;
}

// The elements of a counted array the caller sent in buffer k, of `elementSize`
// bytes each: its header marks an array and the buffer holds what it announces.
template <typename T>
bool simSentArray(SimDcmd& d, U32 k, std::vector<T>& out)
{
    U32 length = 0;
    const U8* data = d.sentBuffer(k, length);
    QK8_ARRAY_HEADER h{};
    if (!data || length < sizeof h) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return false;
    }
    memcpy(&h, data, sizeof h);
    if (ak8HeaderType(h.info) != AK8_API_HEADER_TYPE_ARRAY ||
        length < sizeof h + static_cast<size_t>(h.availableNumberOfElements) * sizeof(T)) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return false;
    }
    out.resize(h.availableNumberOfElements);
    if (!out.empty())
        memcpy(out.data(), data + sizeof h, out.size() * sizeof(T));
    return true;
}

// Refusals with a reason in the first half-word of the extended status.
inline void simRefuseWhy(SimDcmd& d, U16 status, U16 why, U16 ld = 0xFFFF, U16 pd = 0xFFFF)
{
    QK8_DCMD_STAT_EXT_DATA ext{};
    ext.unsupportedCmd.cmdExtStatus = why;
    ext.unsupportedCmd.ldPersistentId = ld;
    ext.unsupportedCmd.pdPersistentId = pd;
    d.refuse(status, ext.w[0], ext.w[1]);
}
// Refused for one field of the records a request sent: in its DCMD data buffer
// `buffer` (which arrives as buffer `buffer + 1`), `offset` bytes into the record.
inline void simRefuseField(SimDcmd& d, U8 buffer, U32 offset, U16 length)
{
    QK8_DCMD_STAT_EXT_DATA ext{};
    ext.invalidParameter.offset = offset;
    ext.invalidParameter.length = length;
    ext.invalidParameter.unit = 0;
    ext.invalidParameter.location = static_cast<U8>(32 + buffer) & 0x7F;
    d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER, ext.w[0], ext.w[1]);
}
// Refused for the value in mailbox bytes `byte` on (`length` of them).
inline void simRefuseMailbox(SimDcmd& d, U8 byte, U16 length)
{
    QK8_DCMD_STAT_EXT_DATA ext{};
    ext.invalidParameter.length = length;
    ext.invalidParameter.unit = 0;
    ext.invalidParameter.location = byte & 0x1F;
    d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER, ext.w[0], ext.w[1]);
}
// type: 1 logical drive, 2 drive, 3 array.
inline void simRefuseSequence(SimDcmd& d, U8 type, U16 id, U16 seq)
{
    QK8_DCMD_STAT_EXT_DATA ext{};
    ext.invalidSeqNum.value = seq;
    ext.invalidSeqNum.id = id;
    ext.invalidSeqNum.type = type;
    d.refuse(QK8_DCMD_STAT_INVALID_SEQUENCE_NUMBER, ext.w[0], ext.w[1]);
}

// A change is kept: the controller's reference moves on and the state file is written.
inline void simChanged(SimDcmd& d)
{
    d.ctrl.bumpRef();
    d.changed = true;
}

// The whole configuration of a controller model into the buffers of a configuration
// read (the current one, or a foreign one built as a model of its own).
void simPutConfiguration(SimDcmd& d, const SimController& c);
