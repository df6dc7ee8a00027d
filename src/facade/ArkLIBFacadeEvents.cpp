// Event log requests: the library's event commands over records the caller keeps
// (sequence numbers, counts, the event lists, clearing and the boot-event
// acknowledgement). One pass each.
#include <cstring>

#include "facade/ArkLIBFacadeEvents.h"
#include "facade/RequestParts.h"
#include "wire/Ak8Requests.h"

using namespace qk8req;

namespace {

constexpr U32 kEventInfoBytes = sizeof(_AK8_EVENT_INFO);

// The filter of a count or a read, whatever header the caller left in it.
void markEventIn(_AK8_EVENT_IN* in)
{
    qk8SetRegularHeader(in->header, sizeof *in);
}

// Room the caller gave a text list, its header included.
U32 textListBytes(const _AK8_EVENT_PACKED_LIST* list)
{
    return list ? list->header.availableSizeInBytes + sizeof(_AK8_API_HEADER) : 0;
}

}  // namespace

ArkLIBFacadeEvents* ArkLIBFacadeEvents::getInstance()
{
    static ArkLIBFacadeEvents instance;
    return &instance;
}

int ArkLIBFacadeEvents::getEventSeqInfo(int ctrlId, _AK8_EVENT_SEQ_NUM* eventSeqNum)
{
    Trace t("ArkLIBFacade::getEventSeqInfo");
    if (!eventSeqNum)
        return t.exit(-1);
    _AK8_DATA_BUF_T b = record(eventSeqNum, sizeof *eventSeqNum, AK8_DIR_READ);
    return t.exit(
        sendLib(this, static_cast<U32>(ctrlId), AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_SEQNUM, &b, 1, zeroParam()));
}

int ArkLIBFacadeEvents::getEventCount(int ctrlId, _AK8_EVENT_IN* eventIn, _AK8_EVENT_COUNT* eventCountInfo)
{
    Trace t("ArkLIBFacade::getEventCount");
    if (!eventIn || !eventCountInfo)
        return t.exit(-1);
    markEventIn(eventIn);
    _AK8_DATA_BUF_T b[2] = {record(eventIn, sizeof *eventIn, AK8_DIR_WRITE),
                            record(eventCountInfo, sizeof *eventCountInfo, AK8_DIR_READ)};
    return t.exit(sendLib(this, static_cast<U32>(ctrlId), AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_COUNT, b, 2, zeroParam()));
}

int ArkLIBFacadeEvents::getEventLog(int ctrlId, _AK8_EVENT_IN* eventIn, _AK8_EVENT_INFO_LIST* eventInfoList,
                                    _AK8_EVENT_DESCRIPTION_LIST* eventDescriptionList,
                                    _AK8_EVENT_ARG_DETAIL_LIST* eventDetailList,
                                    _AK8_EVENT_FORMAT_STRING_LIST* eventFormatStringList)
{
    Trace t("ArkLIBFacade::getEventLog");
    if (!eventIn || !eventInfoList || !eventDescriptionList || !eventDetailList || !eventFormatStringList)
        return t.exit(-1);
    markEventIn(eventIn);
    U32 infoBytes = eventInfoList->arrayHeader.availableNumberOfElements * kEventInfoBytes + sizeof(QK8_ARRAY_HEADER);
    _AK8_DATA_BUF_T b[5] = {record(eventIn, sizeof *eventIn, AK8_DIR_WRITE),
                            record(eventInfoList, infoBytes, AK8_DIR_READ),
                            record(eventDescriptionList, textListBytes(eventDescriptionList), AK8_DIR_READ),
                            record(eventDetailList, textListBytes(eventDetailList), AK8_DIR_READ),
                            record(eventFormatStringList, textListBytes(eventFormatStringList), AK8_DIR_READ)};
    return t.exit(sendLib(this, static_cast<U32>(ctrlId), AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_LOG, b, 5, zeroParam()));
}

int ArkLIBFacadeEvents::clearEventLog(int ctrlId)
{
    Trace t("ArkLIBFacade::clearEventLog");
    return t.exit(
        sendLib(this, static_cast<U32>(ctrlId), AK8_EVENT_CMD_TYPE, AK8_EVENT_CLEAR, nullptr, 0, zeroParam()));
}

int ArkLIBFacadeEvents::ackEventSeqNum(int ctrlId, _AK8_BOOT_EVENT_IN* eventInfo)
{
    Trace t("ArkLIBFacade::ackEventSeqNum");
    if (!eventInfo)
        return t.exit(-1);
    qk8SetRegularHeader(eventInfo->header, sizeof *eventInfo);
    _AK8_DATA_BUF_T b = record(eventInfo, sizeof *eventInfo, AK8_DIR_WRITE);
    return t.exit(
        sendLib(this, static_cast<U32>(ctrlId), AK8_EVENT_CMD_TYPE, AK8_BOOT_EVENT_ACKNOWLEDGE, &b, 1, zeroParam()));
}
