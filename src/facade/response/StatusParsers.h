/*
 * Turns the numeric status of a finished command, held in a ResponseRecord, into texts collected
 * in a StatusTextList. Three parsers derive from ResponseParser and override GetErrorStrings, one
 * for each kind of status. The firmware parser splits its work further: GetFunctionHandle hands
 * back a pointer to a member with the common handler signature, and separate groups of members
 * deal with DCMD statuses, MPI results and the naming of an invalid parameter. The record and the
 * list are passed through from call to call, and the classes declare no data except the static
 * enclSlotLookup, which all parser objects share and which has to be installed before drive
 * locations can be named.
 */
#pragma once
// The status parsers, one per range of library status.
#include <string>

#include "facade/response/InvalidParameterTables.h"
#include "facade/response/ResponseHandler.h"
#include "facade/response/StatusTables.h"

// Failures of the path to the driver (0x1000 to 0x1FFFF), with the driver's or the
// operating system's code in comStatus.
class CommFailureStatusParser : public ResponseParser {
 public:
    // The range takes in 0x1041 and 0x1042 of linux_comm_error_maps. It also takes in 0x1107 to
    // 0x110A, since 0x1000 <= 0x1107 <= 0x1FFFF, so those four codes belong here although their
    // rows stand in ak8internal_status_maps.
    int GetErrorStrings(ResponseRecord* params, StatusTextList& texts) override;
    // The table comes as a bare pointer without a length, so it has to end with the row of code 0
    // and empty text. In linux_os_error_maps, for example, 0xB gives "Try again" while 2 has no
    // row.
    int HandleErrorOSLinux(const __ERROR_CODE_TO_DESCRIPTION_MAPS* table, ResponseRecord* params,
                           StatusTextList& texts);
};

// The library's own statuses (0x10000000 to 0x1FFFFFFF).
class Ak8InternalStatusParser : public ResponseParser {
 public:
    // The range is wider than the run 0x10000001 to 0x10000044: 0x10030001, 0x10030002 and
    // 0x10030005 also fall below 0x1FFFFFFF and have rows in the same table.
    int GetErrorStrings(ResponseRecord* params, StatusTextList& texts) override;
};

// Successful library responses and the library's firmware-class failures: the kind of
// extended status chooses how the firmware's own status is read.
class FirmwareFailuresParser : public ResponseParser {
 public:
    // A pointer to a non-static member, so it is called on an object, as in
    // (this->*handler)(params, texts). Only members that return int and take exactly these two
    // parameters fit; the InvParamName members return void and cannot be stored in it.
    typedef int (FirmwareFailuresParser::*Handler)(ResponseRecord*, StatusTextList&);

    int GetErrorStrings(ResponseRecord* params, StatusTextList& texts) override;

    // DCMD statuses.
    int DcmdStatusParser(ResponseRecord* params, StatusTextList& texts);
    // The chosen member is written through `handler`, leaving the int free to report the outcome.
    // A new status handler must keep the signature of Handler or it cannot be handed out here.
    int GetFunctionHandle(ResponseRecord* params, StatusTextList& texts, Handler* handler);
    int HandleStatOk(ResponseRecord* params, StatusTextList& texts);
    int HandleStatOkWithInfo(ResponseRecord* params, StatusTextList& texts);
    int HandleStatGeneric(ResponseRecord* params, StatusTextList& texts);
    int HandleStatHwError(ResponseRecord* params, StatusTextList& texts);
    int HandleStatFwError(ResponseRecord* params, StatusTextList& texts);
    int HandleInsufficientMemory(ResponseRecord* params, StatusTextList& texts);
    int HandleUnknownCmd(ResponseRecord* params, StatusTextList& texts);
    int HandleStatInvalidId(ResponseRecord* params, StatusTextList& texts);
    int HandleStatDeviceNotFound(ResponseRecord* params, StatusTextList& texts);
    int HandleStatInvalidSeqNum(ResponseRecord* params, StatusTextList& texts);
    int HandleStatInvalidParameter(ResponseRecord* params, StatusTextList& texts);
    int HandleStatPdUnsupportedCmd(ResponseRecord* params, StatusTextList& texts);
    int HandleStatLdUnsupportedCmd(ResponseRecord* params, StatusTextList& texts);
    int HandleStatCtrlUnsupportedCmd(ResponseRecord* params, StatusTextList& texts);
    int HandleStatDgUnsupportedCmd(ResponseRecord* params, StatusTextList& texts);
    int HandleStatFwInitNotComplete(ResponseRecord* params, StatusTextList& texts);
    int HandleStatMaxLimitExceeded(ResponseRecord* params, StatusTextList& texts);
    int HandleStatPdMixNotAllowed(ResponseRecord* params, StatusTextList& texts);
    int HandleStatForeignConfigIncomplete(ResponseRecord* params, StatusTextList& texts);
    int HandleStatLockKeyAlreadyPresent(ResponseRecord* params, StatusTextList& texts);
    int HandleStatLockKeyNotPresent(ResponseRecord* params, StatusTextList& texts);
    int HandleStatInvalidLockKey(ResponseRecord* params, StatusTextList& texts);
    int HandleStatInvalidSecretKey(ResponseRecord* params, StatusTextList& texts);
    int HandleStatPsecExportError(ResponseRecord* params, StatusTextList& texts);
    int HandleStatPsecImportError(ResponseRecord* params, StatusTextList& texts);
    int HandleStatPsecInvldCertError(ResponseRecord* params, StatusTextList& texts);
    int HandleStatPsecSlotSealedError(ResponseRecord* params, StatusTextList& texts);
    int HandleStatRaidStatusExt(ResponseRecord* params, StatusTextList& texts);

    // Operation names are kept as catalogue message numbers, not as texts: operation 2 stands in
    // qk8_operation_msg_maps as 20482, the rebuild operation.
    int GetOperationDescription(ResponseRecord* params, StatusTextList& texts);
    // Limit names are catalogue numbers too: limit type 4 stands as 20500, the maximum number of
    // drives per array.
    int GetMaxLimitTypeDescription(ResponseRecord* params, StatusTextList& texts);
    // Drive mixes follow the same scheme: mix type 1 stands as 20511, the mixing of HDD and SSD.
    int GetPdMixTypeDescription(ResponseRecord* params, StatusTextList& texts);
    int GetReasonCodeDescription(ResponseRecord* params, StatusTextList& texts);
    // Takes no text list, unlike its neighbours, so it cannot add a line to the caller's texts and
    // does not fit Handler.
    int GetScsiFailReasonCodeDesc(ResponseRecord* params);

    // MPI-level results.
    int IgnoreStatusParser(ResponseRecord* params, StatusTextList& texts);
    int NoTaskStatusParser(ResponseRecord* params, StatusTextList& texts);
    int ConfigPageInfoParser(ResponseRecord* params, StatusTextList& texts);
    int ScsiStatusParser(ResponseRecord* params, StatusTextList& texts);
    int NvmeStatusParser(ResponseRecord* params, StatusTextList& texts);
    int PelStatusParser(ResponseRecord* params, StatusTextList& texts);
    int DownloadCIStatusParser(ResponseRecord* params, StatusTextList& texts);
    // The IOC status table is keyed by the low 15 bits. A raw 0x8022 has to become 0x8022 & 0x7FFF
    // = 0x0022 before it matches "The configuration page is not supported".
    int HandleIOCStatus(ResponseRecord* params, StatusTextList& texts);
    int HandleIOCInfo(ResponseRecord* params, StatusTextList& texts);
    // Takes the two values themselves instead of the record, so the caller has to extract them
    // first. The state table holds whole numbers: a state of 0x0C has no row, even though 0x04 and
    // 0x08 each have one.
    int setSCSIStatusErrorMsg(U16 scsiStatus, U16 scsiState, StatusTextList& texts);

    // Naming of an invalid DCMD parameter.
    void GetUnitLocationString(ResponseRecord* params, U32* locationIndex, std::string* unitText,
                               std::string* locationText);
    // 0 with the name of the first row at `offset`, 1 (name empty) when none.
    int GetElementDescription(const __OFFSET_VARNAME_MAPS* table, U32 offset, std::string* name);
    // GetElementDescription matches a row's offset exactly, so an offset that falls between two
    // rows names nothing until it is moved to a row's own offset. Both results come back through
    // pointers, `inputOffset` being passed by value.
    void GetNearestOffset(ResponseRecord* params, const __OFFSET_VARNAME_MAPS* table, U32 inputOffset,
                          U32* outputOffset, U16* bitOffset);
    void GetElementNameForHeader(ResponseRecord* params, const __OFFSET_VARNAME_MAPS* table, std::string* name);
    // This member and the other InvParamName members share one signature and return nothing, so
    // their return cannot tell a caller whether a name was found.
    void InvParamNameForLdQueryList(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForSetCtrlProp(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForSetPrProp(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForExportSPDM(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForSetCcProp(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForLockKeyApply(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForSecurityKeyRekey(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForApplyCtrlSecretKey(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForSetCtrPersonality(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForSetDriveState(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForPDMissingReplace(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForSuspendResumePdOps(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForApplyPdLockKey(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForDrivePrepare(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForDriveReconfigureGet(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForDriveReconfigureStart(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForSetLdProp(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForStartOce(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForDeleteLd(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForClearPinnedCache(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForCfgAdd(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForCfgMakeSpare(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForSpanListGet(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForAutoCfgSet(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForAutoCfgSetImm(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForImportForeignConfig(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForDfcPowerStatePdOps(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForFuncPropGet(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForFuncPropSet(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForFuncPdMapSet(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForFuncLdMapSet(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForAutoAssignSet(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForAutoAssignSetImm(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForLinkSpeedSet(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForPcieLinkSpeedSet(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForDpmPropSet(ResponseRecord* params, StatusTextList& texts);
    void InvParamNameForDpmStart(ResponseRecord* params, StatusTextList& texts);

    // The library controller id's drive `persistentId` as enclosure id and slot: 0 when
    // found. The layers that know controllers and drives install it at start-up; unset,
    // no location is ever known and texts name the persistent id.
    static int (*enclSlotLookup)(U32 ctrlId, U64 persistentId, U16* enclosureId, U16* slotNumber);

 private:
    // Drive location with the record under translation kept as it was: the lookup may
    // send requests whose own checks rewrite that very record.
    bool lookupDriveLocation(ResponseRecord* params, U16 persistentId, U16* enclosureId, U16* slotNumber);
};
