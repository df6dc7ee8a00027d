#pragma once
// The event log: sequence numbers, counts, the events, clearing and the boot-event
// acknowledgement.
#include "facade/ArkLIBFacade.h"
#include "wire/Ak8EventRecords.h"

class ArkLIBFacadeEvents : public ArkLIBFacade {
 public:
    static ArkLIBFacadeEvents* getInstance();

    // Event log.
    int getEventSeqInfo(int ctrlId, _AK8_EVENT_SEQ_NUM* eventSeqNum);
    int getEventCount(int ctrlId, _AK8_EVENT_IN* eventIn, _AK8_EVENT_COUNT* eventCountInfo);
    int getEventLog(int ctrlId, _AK8_EVENT_IN* eventIn, _AK8_EVENT_INFO_LIST* eventInfoList,
                    _AK8_EVENT_DESCRIPTION_LIST* eventDescriptionList, _AK8_EVENT_ARG_DETAIL_LIST* eventDetailList,
                    _AK8_EVENT_FORMAT_STRING_LIST* eventFormatStringList);
    int clearEventLog(int ctrlId);
    int ackEventSeqNum(int ctrlId, _AK8_BOOT_EVENT_IN* eventInfo);

 private:
    ArkLIBFacadeEvents() = default;
};
