#pragma once
// Patrol read and consistency check schedules, their status, the patrol-read operations and
// the controller's built-in diagnostics.
#include "facade/ArkLIBFacade.h"
#include "wire/qk8/Schedule.h"

class ArkLIBFacadeSchedule : public ArkLIBFacade {
 public:
    static ArkLIBFacadeSchedule* getInstance();

    // Patrol read schedule.
    int getPrProperties(int ctrlId, QK8_PR_PROPERTIES** prProperties, QK8_BITMAP** excludedLdMap, QK8_BITMAP** curPdMap,
                        QK8_BITMAP** lastPdMap, QK8_PR_PROPERTIES** populatedPrProperties,
                        QK8_PR_PROPERTIES** modifiablePrProperties, QK8_PR_PROPERTIES** defaultPrProperties);

    // Consistency-check schedule, patrol-read operations and controller diagnostics.
    int getCcProperties(int ctrlId, QK8_CC_SCHEDULE_PROPERTIES** ccProperties, QK8_BITMAP** excludedLdMap,
                        QK8_BITMAP** curPdMap, QK8_BITMAP** lastPdMap,
                        QK8_CC_SCHEDULE_PROPERTIES** populatedCCProperties,
                        QK8_CC_SCHEDULE_PROPERTIES** modifiableCCProperties,
                        QK8_CC_SCHEDULE_PROPERTIES** defaultCCProperties);
    int setPrProperties(int ctrlId, QK8_PR_PROPERTIES* prProperties, QK8_BITMAP* excludedLdMap);
    int setCcProperties(int ctrlId, QK8_CC_SCHEDULE_PROPERTIES* ccProperties, QK8_BITMAP* excludedLdMap);
    int getPrStatus(int ctrlId, QK8_PR_STATUS** prStatus);
    int getCcStatus(int ctrlId, QK8_CC_SCHEDULE_STATUS** ccStatus);
    U32 issuePROperation(int ctrlId, U32 opCode, DCMD_MBOX mbox);
    U32 startAdapterDiag(int ctrlId, DCMD_MBOX mbox, QK8_DIAG_INFO_ARRAY** diagInfoArrayPtr,
                         QK8_GENERIC_DATA_ARRAY** diagNameArrayPtr);

 private:
    ArkLIBFacadeSchedule() = default;

    // The schedule property reads of patrol read and consistency check: the value, its
    // three bitmaps and the populated, modifiable and default copies (40-byte records).
    int getScheduleProperties(const char* method, int ctrlId, U32 opcode, void** values, QK8_BITMAP** maps[3],
                              void** copies[3]);
};
