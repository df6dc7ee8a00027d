// The firmware parser: the kind of extended status chooses the reading, and a DCMD
// status is explained by its handler from the 8-byte extended status beside it.
#include <cstring>

#include "facade/response/StatusParsers.h"
#include "facade/response/StatusText.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8Types.h"

using status_text::format;
using status_text::words;

int (*FirmwareFailuresParser::enclSlotLookup)(U32, U64, U16*, U16*) = nullptr;

namespace {

constexpr U16 NO_PERSISTENT_ID = 0xFFFF;
constexpr U16 EXT_SCSI_CMD_FAILED = 53;
constexpr U16 EXT_AU_CMD_STATUS = 54;
constexpr U16 EXT_CTRL_FUNC_NO_DEV_MGM = 67;
constexpr U16 EXT_INCORRECT_LOCK_KEY = 73;
constexpr U16 DCMD_STAT_CMD_RETRY_AFTER_DELAY = 0x99;
constexpr U8 LIMIT_TYPE_CTRL_FUNC_LD_PD_MAP = 15;

struct __FW_QK8_DCMD_STAT_MAPS {
    U32 enumValue;
    FirmwareFailuresParser::Handler ptrFuncHandle;
};

typedef FirmwareFailuresParser F;

// One row per DCMD status (QK8_DCMD_STAT); searched linearly.
const __FW_QK8_DCMD_STAT_MAPS fw_qk8_dcmd_stat_maps[] = {
    {0x00, &F::HandleStatOk},                       // OK
    {0x01, &F::HandleStatOkWithInfo},               // OK_WITH_INFO
    {0x02, &F::HandleStatGeneric},                  // OK_WITH_ALERT
    {0x03, &F::HandleStatHwError},                  // HW_ERROR
    {0x04, &F::HandleStatFwError},                  // FW_ERROR
    {0x05, &F::HandleInsufficientMemory},           // INSUFFICIENT_MEMORY
    {0x06, &F::HandleUnknownCmd},                   // UNKNOWN_CMD
    {0x07, &F::HandleStatInvalidId},                // INVALID_ID
    {0x08, &F::HandleStatDeviceNotFound},           // DEVICE_NOT_FOUND
    {0x09, &F::HandleStatInvalidSeqNum},            // INVALID_SEQUENCE_NUMBER
    {0x0A, &F::HandleStatInvalidParameter},         // INVALID_PARAMETER
    {0x0B, &F::HandleStatPdUnsupportedCmd},         // CMD_UNSUPPORTED_FOR_PD
    {0x0C, &F::HandleStatLdUnsupportedCmd},         // CMD_UNSUPPORTED_FOR_LD
    {0x0D, &F::HandleStatCtrlUnsupportedCmd},       // CMD_UNSUPPORTED_FOR_CTRL
    {0x0E, &F::HandleStatFwInitNotComplete},        // FW_INIT_NOT_COMPLETE
    {0x0F, &F::HandleStatMaxLimitExceeded},         // CMD_MAX_LIMIT_EXCEEDED
    {0x10, &F::HandleStatPdMixNotAllowed},          // CMD_PD_MIX_NOT_ALLOWED
    {0x11, &F::HandleStatGeneric},                  // CMD_NEED_FORCE
    {0x12, &F::HandleStatGeneric},                  // CMD_UNSUPPORTED_WITH_CONFIG
    {0x13, &F::HandleStatGeneric},                  // FW_NOT_RESPONDING
    {0x14, &F::HandleStatGeneric},                  // PERSISTENT_ID_NOT_AVAILABLE
    {0x15, &F::HandleStatDgUnsupportedCmd},         // CMD_UNSUPPORTED_FOR_ARRAY
    {0x80, &F::HandleStatForeignConfigIncomplete},  // FOREIGN_CONFIG_INCOMPLETE
    {0x81, &F::HandleStatLockKeyAlreadyPresent},    // LOCK_KEY_ALREADY_PRESENT
    {0x82, &F::HandleStatLockKeyNotPresent},        // LOCK_KEY_NOT_PRESENT
    {0x83, &F::HandleStatInvalidLockKey},           // INCORRECT_LOCK_KEY
    {0x84, &F::HandleStatInvalidSecretKey},         // INCORRECT_SECRET_KEY
    {0x86, &F::HandleStatGeneric},                  // UNKNOWN_QUERY_TYPE
    {0x87, &F::HandleStatPsecExportError},          // PSEC_INVALID_EXPORT
    {0x88, &F::HandleStatPsecImportError},          // PSEC_INVALID_IMPORT
    {0x89, &F::HandleStatPsecInvldCertError},       // PSEC_INVALID_CERTIFICATE
    {0x8A, &F::HandleStatGeneric},                  // SNAPDUMP_PRESENT
    {0x8B, &F::HandleStatGeneric},                  // SNAPDUMP_NOT_PRESENT
    {0x8C, &F::HandleStatGeneric},                  // SNAPDUMP_ONDEMAND_NOT_ALLOWED
    {0x8D, &F::HandleStatGeneric},                  // SNAPDUMP_ONDEMAND_BUSY
    {0x8E, &F::HandleStatGeneric},                  // LANE_MAPPING_UNSUPPORTED
    {0x8F, &F::HandleStatGeneric},                  // LANE_MAPPING_CONFLICT
    {0x90, &F::HandleStatPsecSlotSealedError},      // PSEC_SLOT_SEALED
    {0x91, &F::HandleStatGeneric},                  // DPM_DATA_NOT_PRESENT
    {0x92, &F::HandleStatGeneric},                  // SCSI_IO_INVALID_REQUEST
    {0x93, &F::HandleStatGeneric},                  // CTRL_KEK_HMAC_SLOT_FULL
    {0x94, &F::HandleStatGeneric},                  // INCORRECT_ADMIN_KEY
    {0x95, &F::HandleStatGeneric},                  // ESCROW_KEY_NOT_PRESENT
    {0x96, &F::HandleStatGeneric},                  // PD_AUTH_LOCKED_OUT
    {0x97, &F::HandleStatGeneric},                  // SNAPDUMP_NOT_PREPARE_READY
    {0x98, &F::HandleStatGeneric},                  // CTRL_FUNC_HOST_ERROR
    {0x99, &F::HandleStatGeneric},                  // CMD_RETRY_AFTER_DELAY
    {0x9A, &F::HandleStatGeneric},                  // SVN_UPDATE_NOT_PRESENT
    {0x9B, &F::HandleStatGeneric},                  // SVN_SOTP_READ_ONLY
    {0, nullptr},
};

// Fixed texts of the generic statuses, taken before the per-unit failure check.
const __ERROR_CODE_TO_DESCRIPTION_MAPS dcmd_generic_stat_maps[] = {
    {0x11, "The requested operation cannot be completed without 'force' option"},
    {0x86, "The requested operation cannot be completed because of unsupported query type"},
    {0x8A,
     "The requested operation cannot be completed because of existing snapdump, clear all snapdump(s) and "
     "re-initiate the operation"},
    {0x8B, "The requested operation cannot be completed because snapdump is not present"},
    {0x8C, "The requested operation cannot be completed because ondemand snapdump is not allowed"},
    {0x8D,
     "The requested operation cannot be performed because there is an ongoing ondemand snapdump request or a "
     "recent ondemand snapdump finished and the cooldown timer has not expired. Try again after some time"},
    {0x8E, "The requested operation cannot be completed because combination of lane mapping is unsupported"},
    {0x8F, "The requested operation cannot be completed because of a conflicting lane mapping request"},
    {0x12,
     "The requested operation cannot be completed because the operation is applicable only when no "
     "configuration is present"},
    {0x13, "The requested operation cannot be completed because Firmware is not responding"},
    {0x14,
     "The requested operation cannot be completed because the persistent ID is not available. Try again "
     "later."},
    {0x91, "The DPM data is not available."},
    {0x92, "The MPI3 SCSI IO request validation has failed."},
    {0x94,
     "The requested operation cannot be completed because Firmware is failed to authenticate the drive with "
     "the provided PSID."},
    {0x95, "Controller does not have any escrow key."},
    {0x96, "The requested operation is not possible because the current SED state of drive."},
    {0x93, "KEK HMAC rekey is not possible since there is no available slot."},
    {0, ""},
};

// Fixed texts of the generic statuses, taken after the per-unit failure check.
const __ERROR_CODE_TO_DESCRIPTION_MAPS dcmd_generic_late_stat_maps[] = {
    {0x97, "Controller is not in prepare ready state for snapdump"},
    {0x98, "The requested operation cannot be completed because Firmware detected a host/driver error"},
    {0x9A, "No pending Security version number found"},
    {0x9B, "Security version number update not allowed as SOTP is currently read-only"},
    {0, ""},
};

// Why the drive could not tell everything about itself (reason 0 of a failed SCSI
// command, and reasons 8 to 11).
const __ERROR_CODE_TO_DESCRIPTION_MAPS scsi_fail_reason_maps[] = {
    {0, "Some drive properties might not be available because a SCSI command has failed."},
    {8, "Some information could not be retrieved from the drive. Try again."},
    {9, "Some information could not be retrieved from the drive. Wait a few minutes and retry."},
    {10, "Some information could not be retrieved from the drive. Check the power state and retry."},
    {11,
     "Some information could not be retrieved from the drive. A retry is not expected to succeed. Manual "
     "intervention might be necessary."},
    {0, ""},
};

const _AK8_RSP_STATUS_T& response(ResponseRecord* p)
{
    return p->ptr_ak8_lib_cmd_params->cmdRsp;
}

const _AK8_DCMD_STAT& dcmdStat(ResponseRecord* p)
{
    return response(p).status.fwStatus.extStatus.dcmdStat;
}

U16 fwStatusOf(ResponseRecord* p)
{
    return dcmdStat(p).fwStatus;
}

// A handler whose whole answer is the firmware status and one fixed text.
int fixedText(ResponseRecord* p, StatusTextList& texts, const char* text)
{
    p->errorToReturn = fwStatusOf(p);
    texts.push_back(text);
    return 0;
}

QK8_DCMD_STAT_EXT_DATA extOf(ResponseRecord* p)
{
    QK8_DCMD_STAT_EXT_DATA ext;
    std::memcpy(&ext, dcmdStat(p).fwExtStatus, sizeof(ext));
    return ext;
}

// Catalogue name of `value`, or the numeric fallback.
template <unsigned long N>
std::string catalogueName(const CODE_TO_MESSAGE_MAPS (&table)[N], U32 value, const char* fallback)
{
    for (const CODE_TO_MESSAGE_MAPS& row : table) {
        if (row.value == value) {
            return status_text::catalogue(row.message);
        }
    }
    return format(fallback, value);
}

}  // namespace

struct ExtStatusParserRow {
    U32 kind;
    const char* errorType;  // null: left as it is
    FirmwareFailuresParser::Handler parser;
};

// By the kind of extended status (AK8_STAT_EXT).
static const ExtStatusParserRow ext_status_parser_maps[] = {
    {AK8_STAT_EXT_IGNORE, nullptr, &F::IgnoreStatusParser},
    {AK8_STAT_EXT_NO_TASK_STATUS, "IOC", &F::NoTaskStatusParser},
    {AK8_STAT_EXT_CONFIG_PAGE_INFO, "IOC", &F::ConfigPageInfoParser},
    {AK8_STAT_EXT_DCMD, "DCMD", &F::DcmdStatusParser},
    {AK8_STAT_EXT_SCSI, "SCSI", &F::ScsiStatusParser},
    {AK8_STAT_EXT_NVME, "NVMe", &F::NvmeStatusParser},
    {AK8_STAT_EXT_PEL, "PEL", &F::PelStatusParser},
    {AK8_STAT_EXT_CI_DOWNLOAD, "DOWNLOAD", &F::DownloadCIStatusParser},
};

int FirmwareFailuresParser::GetErrorStrings(ResponseRecord* params, StatusTextList& texts)
{
    DEBUG_LOG(INFO, "%s: Entry", __func__);
    const U32 kind = response(params).AKExtStat;
    for (const ExtStatusParserRow& row : ext_status_parser_maps) {
        if (row.kind == kind) {
            if (row.errorType != nullptr) {
                params->errorType = row.errorType;
            }
            const int rc = (this->*row.parser)(params, texts);
            DEBUG_LOG(INFO, "%s: Exit", __func__);
            return rc;
        }
    }
    DEBUG_LOG(INFO, "%s: Exit, extended status kind %u not read", __func__, kind);
    return 1;
}

int FirmwareFailuresParser::DcmdStatusParser(ResponseRecord* params, StatusTextList& texts)
{
    // The MPI request that carried the DCMD failed: its status is the news.
    if (response(params).status.fwStatus.IOCStatus != 0) {
        return NoTaskStatusParser(params, texts);
    }
    const U16 fwStatus = fwStatusOf(params);
    if (fwStatus == 0) {
        return 0;
    }
    Handler handler = nullptr;
    if (GetFunctionHandle(params, texts, &handler) == 0) {
        return (this->*handler)(params, texts);
    }
    texts.push_back(format("Failed with dcmd status %d ", fwStatus));
    params->errorToReturn = fwStatus;
    return 0;
}

int FirmwareFailuresParser::GetFunctionHandle(ResponseRecord* params, StatusTextList&, Handler* handler)
{
    const U16 fwStatus = fwStatusOf(params);
    for (const __FW_QK8_DCMD_STAT_MAPS* row = fw_qk8_dcmd_stat_maps; row->ptrFuncHandle != nullptr; ++row) {
        if (row->enumValue == fwStatus) {
            *handler = row->ptrFuncHandle;
            return 0;
        }
    }
    return 1;
}

bool FirmwareFailuresParser::lookupDriveLocation(ResponseRecord* params, U16 persistentId, U16* enclosureId,
                                                 U16* slotNumber)
{
    if (enclSlotLookup == nullptr) {
        return false;
    }
    const U32 ctrlId = params->ptr_ak8_lib_cmd_params->ctrlId;
    const ResponseRecord saved = *params;
    U16 encl = 0;
    U16 slot = 0;
    const int rc = enclSlotLookup(ctrlId, persistentId, &encl, &slot);
    *params = saved;
    if (rc != 0) {
        return false;
    }
    *enclosureId = encl;
    *slotNumber = slot;
    return true;
}

int FirmwareFailuresParser::HandleStatRaidStatusExt(ResponseRecord* params, StatusTextList& texts)
{
    // Extended statuses without a row add nothing and leave the number alone.
    const char* text = findStatusText(fw_qk8_dcmd_stat_ext_maps, params->dcmd_stat_ext_error);
    if (text != nullptr && params->dcmd_stat_ext_error != 0) {
        params->errorToReturn = params->dcmd_stat_ext_error;
        texts.push_back(status_text::fillPlaceholders(text));
    }
    return 0;
}

int FirmwareFailuresParser::HandleStatOk(ResponseRecord* params, StatusTextList&)
{
    params->errorToReturn = 0;
    params->messageToReturn = "The operation has been performed successfully";
    return 0;
}

int FirmwareFailuresParser::HandleStatOkWithInfo(ResponseRecord* params, StatusTextList& texts)
{
    HandleStatGeneric(params, texts);
    params->errorToReturn = params->dcmd_stat_ext_error;
    if (params->dcmd_stat_ext_error == EXT_SCSI_CMD_FAILED) {
        GetScsiFailReasonCodeDesc(params);
    } else {
        GetReasonCodeDescription(params, texts);
    }
    return static_cast<int>(params->errorToReturn);
}

int FirmwareFailuresParser::HandleStatGeneric(ResponseRecord* params, StatusTextList& texts)
{
    const U16 fwStatus = fwStatusOf(params);
    const QK8_DCMD_STAT_EXT_DATA ext = extOf(params);
    params->errorToReturn = fwStatus;
    if (const char* text = findStatusText(dcmd_generic_stat_maps, fwStatus)) {
        texts.push_back(text);
    } else if (ext.cmdExtStatus == EXT_AU_CMD_STATUS) {
        // The second word is a bit set of the failed logical units or namespaces.
        std::string indexes;
        for (int i = 0; i < 16; ++i) {
            if ((ext.numbers.second >> i) & 1u) {
                indexes += format(", %d", i);
            }
        }
        std::string text = "An individual logical unit or namespace command has failed";
        if (!indexes.empty()) {
            text += format(" for index %s", indexes.c_str());
        }
        texts.push_back(format("%s", text.c_str()));
    } else if (const char* late = findStatusText(dcmd_generic_late_stat_maps, fwStatus)) {
        texts.push_back(late);
    } else if (fwStatus == DCMD_STAT_CMD_RETRY_AFTER_DELAY) {
        if (ext.retryDelay.cmdExtStatus == EXT_INCORRECT_LOCK_KEY) {
            texts.push_back(
                format("Lock key apply command is retried within the time-delay period specified. "
                       "Please retry after %d seconds from the first failed attempt.",
                       ext.retryDelay.delayInSeconds));
        }
    } else {
        params->dcmd_stat_ext_error = ext.cmdExtStatus;
        HandleStatRaidStatusExt(params, texts);
    }
    return 0;
}

int FirmwareFailuresParser::HandleStatHwError(ResponseRecord* params, StatusTextList& texts)
{
    const QK8_DCMD_STAT_EXT_DATA ext = extOf(params);
    params->errorToReturn = fwStatusOf(params);
    params->dcmd_stat_ext_error = ext.hwError.cmdExtStatus;
    HandleStatRaidStatusExt(params, texts);
    std::string text = texts.getCount() != 0 ? texts.pop_front() : std::string();
    texts.clear();
    const U16 id = ext.hwError.persistentId;
    if (id != NO_PERSISTENT_ID) {
        U16 encl = 0;
        U16 slot = 0;
        if (lookupDriveLocation(params, id, &encl, &slot)) {
            text += format("Enclosure Persistent Id:%d, Slot Number:%d", encl, slot);
        } else {
            text += format("%s Persistent Id:%d", words()->STR_PD_OBJ, id);
        }
    }
    texts.push_back(text);
    return 0;
}

int FirmwareFailuresParser::HandleStatFwError(ResponseRecord* params, StatusTextList& texts)
{
    const QK8_DCMD_STAT_EXT_DATA ext = extOf(params);
    params->errorToReturn = fwStatusOf(params);
    texts.push_back(
        format("The requested operation cannot be completed because of a firmware error %d and sub "
               "error code %d",
               static_cast<int>(ext.fwError.errorCode), static_cast<int>(ext.fwError.errorSubCode)));
    return 0;
}

int FirmwareFailuresParser::HandleInsufficientMemory(ResponseRecord* params, StatusTextList& texts)
{
    return fixedText(params, texts, "Insufficient memory to process the operation. Try again later.");
}

int FirmwareFailuresParser::HandleUnknownCmd(ResponseRecord* params, StatusTextList& texts)
{
    params->errorToReturn = fwStatusOf(params);
    texts.push_back(
        format("The command is unknown and not supported at this time. Dcmd opcode 0x%x", extOf(params).numbers.first));
    return 0;
}

int FirmwareFailuresParser::HandleStatInvalidId(ResponseRecord* params, StatusTextList& texts)
{
    params->errorToReturn = fwStatusOf(params);
    texts.push_back(format("The requested operation cannot be completed because the ID is invalid %d",
                           extOf(params).invalidId.value));
    return 0;
}

int FirmwareFailuresParser::HandleStatDeviceNotFound(ResponseRecord* params, StatusTextList& texts)
{
    params->errorToReturn = fwStatusOf(params);
    texts.push_back(format("The requested operation cannot be completed because the device is not found - %d.",
                           extOf(params).deviceNotFound.value));
    return 0;
}

int FirmwareFailuresParser::HandleStatInvalidSeqNum(ResponseRecord* params, StatusTextList& texts)
{
    const QK8_DCMD_STAT_EXT_DATA ext = extOf(params);
    params->errorToReturn = fwStatusOf(params);
    const U16 seq = ext.invalidSeqNum.value;
    const U16 id = ext.invalidSeqNum.id;
    std::string text;
    switch (ext.invalidSeqNum.type) {
    case 0:
        text = format("Check the configuration and retry the operation. Invalid Controller sequence number:%d", seq);
        break;
    case 1:
        text = format("Check the configuration and retry the operation. %s Persistent Id:%d, sequence number:%d",
                      words()->STR_VD_OBJ, id, seq);
        break;
    case 2: {
        U16 encl = 0;
        U16 slot = 0;
        if (id != NO_PERSISTENT_ID && lookupDriveLocation(params, id, &encl, &slot)) {
            text = format(
                "Check the configuration and retry the operation. Enclosure Persistent Id:%d, Slot "
                "Number:%d, Sequence Number:%d",
                encl, slot, seq);
        } else {
            text = format("Check the configuration and retry the operation. %s Persistent Id:%d, sequence number:%d",
                          words()->STR_PD_OBJ, id, seq);
        }
        break;
    }
    case 3:
        text = format("Check the configuration and retry the operation. Array Index:%d, sequence number:%d", id, seq);
        break;
    default:
        break;
    }
    texts.push_back(text);
    params->errorType = "DCMD";
    return 0;
}

int FirmwareFailuresParser::HandleStatPdUnsupportedCmd(ResponseRecord* params, StatusTextList& texts)
{
    const QK8_DCMD_STAT_EXT_DATA ext = extOf(params);
    params->errorToReturn = fwStatusOf(params);
    const U16 pd = ext.unsupportedCmd.pdPersistentId;
    U16 encl = 0;
    U16 slot = 0;
    const bool known = pd != NO_PERSISTENT_ID && lookupDriveLocation(params, pd, &encl, &slot);
    params->dcmd_stat_ext_error = ext.unsupportedCmd.cmdExtStatus;
    HandleStatRaidStatusExt(params, texts);
    const char* pdWord = words()->STR_PD_OBJ;
    std::string text = format("The requested command is not supported for the %s ", pdWord);
    if (ext.unsupportedCmd.cmdExtStatus == 0) {
        text = format("The requested command is not supported for the %s. ", pdWord);
        texts.push_back(text);
    }
    if (pd != NO_PERSISTENT_ID) {
        text = known ? format("Enclosure Persistent Id:%d, Slot Number:%d", encl, slot)
                     : format("%s Persistent Id:%d", pdWord, pd);
    }
    texts.push_back(text);
    GetOperationDescription(params, texts);
    params->errorType = "DCMD";
    return 0;
}

int FirmwareFailuresParser::HandleStatLdUnsupportedCmd(ResponseRecord* params, StatusTextList& texts)
{
    const QK8_DCMD_STAT_EXT_DATA ext = extOf(params);
    params->errorToReturn = fwStatusOf(params);
    const U16 ld = ext.unsupportedCmd.ldPersistentId;
    const U16 pd = ext.unsupportedCmd.pdPersistentId;
    U16 encl = 0;
    U16 slot = 0;
    const bool known = pd != NO_PERSISTENT_ID && lookupDriveLocation(params, pd, &encl, &slot);
    params->dcmd_stat_ext_error = ext.unsupportedCmd.cmdExtStatus;
    HandleStatRaidStatusExt(params, texts);
    Resource* w = words();
    std::string text = format("The requested command is not supported for the %s.", w->STR_VD_DET_OBJ);
    if (ext.unsupportedCmd.cmdExtStatus == 0) {
        text = format("The requested command is not supported for the %s. ", w->STR_VD_DET_OBJ);
        texts.push_back(text);
    }
    if (ld != NO_PERSISTENT_ID) {
        text = format("%s Persistent Id:%d ", w->STR_VD_OBJ, ld);
    }
    if (pd != NO_PERSISTENT_ID) {
        if (known) {
            text = format("Enclosure Persistent Id:%d Slot Number:%d%s", encl, slot,
                          ext.unsupportedCmd.ongoingOperation != 0 ? ", " : ".");
        } else {
            text = format("%s Persistent Id:%d ", w->STR_PD_OBJ, pd);
        }
    }
    texts.push_back(text);
    GetOperationDescription(params, texts);
    return 0;
}

int FirmwareFailuresParser::HandleStatCtrlUnsupportedCmd(ResponseRecord* params, StatusTextList& texts)
{
    const QK8_DCMD_STAT_EXT_DATA ext = extOf(params);
    params->errorToReturn = fwStatusOf(params);
    params->dcmd_stat_ext_error = ext.unsupportedCmd.cmdExtStatus;
    HandleStatRaidStatusExt(params, texts);
    if (texts.getCount() == 0) {
        texts.push_back("The requested command is not supported on the controller.");
    }
    if (ext.unsupportedCmd.ongoingOperation != 0) {
        GetOperationDescription(params, texts);
    }
    if (params->dcmd_stat_ext_error == EXT_CTRL_FUNC_NO_DEV_MGM) {
        texts.push_back(format(", Function Id:%d,", ext.unsupportedCmd.ctrlFuncId));
    }
    return 0;
}

int FirmwareFailuresParser::HandleStatDgUnsupportedCmd(ResponseRecord* params, StatusTextList& texts)
{
    const QK8_DCMD_STAT_EXT_DATA ext = extOf(params);
    params->errorToReturn = fwStatusOf(params);
    params->dcmd_stat_ext_error = ext.unsupportedCmd.cmdExtStatus;
    HandleStatRaidStatusExt(params, texts);
    if (texts.getCount() == 0) {
        texts.push_back(format("The requested command is not supported on the %s.", words()->STR_DG_OBJ));
    }
    if (ext.unsupportedCmd.ongoingOperation != 0) {
        GetOperationDescription(params, texts);
    }
    return 0;
}

int FirmwareFailuresParser::HandleStatFwInitNotComplete(ResponseRecord* params, StatusTextList& texts)
{
    return fixedText(params, texts,
                     "The requested command is not supported because firmware initialization is not complete.");
}

int FirmwareFailuresParser::HandleStatMaxLimitExceeded(ResponseRecord* params, StatusTextList& texts)
{
    params->errorToReturn = fwStatusOf(params);
    params->dcmd_stat_ext_error = extOf(params).maxExceed.cmdExtStatus;
    GetMaxLimitTypeDescription(params, texts);
    return 0;
}

int FirmwareFailuresParser::HandleStatPdMixNotAllowed(ResponseRecord* params, StatusTextList& texts)
{
    // The extended status of this status is the drive-mix record: its first bytes are
    // the first drive's id, not an extended status, so the mixing text always stands.
    const QK8_DCMD_STAT_EXT_DATA ext = extOf(params);
    params->errorToReturn = fwStatusOf(params);
    const char* pdWord = words()->STR_PD_OBJ;
    texts.push_back(
        format("Mixing of the %s type is not supported. Add the same type of %s(s) to perform the "
               "operation.",
               pdWord, pdWord));
    const U16 first = ext.pdMix.pdPersistentId1;
    const U16 second = ext.pdMix.pdPersistentId2;
    if (first != NO_PERSISTENT_ID && second != NO_PERSISTENT_ID) {
        texts.push_back(
            format("First %s Persistent Id : %d, Second %s Persistent Id : %d.", pdWord, first, pdWord, second));
    } else if (first != NO_PERSISTENT_ID) {
        texts.push_back(format("First %s Persistent Id : %d.", pdWord, first));
    } else if (second != NO_PERSISTENT_ID) {
        texts.push_back(format("Second %s Persistent Id : %d.", pdWord, second));
    }
    GetPdMixTypeDescription(params, texts);
    return 0;
}

int FirmwareFailuresParser::HandleStatForeignConfigIncomplete(ResponseRecord* params, StatusTextList& texts)
{
    return fixedText(params, texts,
                     "The foreign configuration cannot be imported because the configuration is not complete.");
}

int FirmwareFailuresParser::HandleStatLockKeyAlreadyPresent(ResponseRecord* params, StatusTextList& texts)
{
    return fixedText(params, texts,
                     "The requested operation cannot be completed because the controller already has the Security "
                     "key.");
}

int FirmwareFailuresParser::HandleStatLockKeyNotPresent(ResponseRecord* params, StatusTextList& texts)
{
    return fixedText(params, texts,
                     "The requested operation cannot be completed because the Security key is not present.");
}

namespace {

int incorrectKey(FirmwareFailuresParser& parser, ResponseRecord* params, StatusTextList& texts, const char* plain)
{
    const QK8_DCMD_STAT_EXT_DATA ext = extOf(params);
    params->errorToReturn = fwStatusOf(params);
    params->dcmd_stat_ext_error = ext.incorrectKey.cmdExtStatus;
    if (params->dcmd_stat_ext_error == 0) {
        texts.push_back(plain);
    } else {
        parser.HandleStatRaidStatusExt(params, texts);
        texts.push_back(format("MaxTryCount:%d, TryCount:%d", ext.incorrectKey.maxTryCount, ext.incorrectKey.tryCount));
    }
    return 0;
}

}  // namespace

int FirmwareFailuresParser::HandleStatInvalidLockKey(ResponseRecord* params, StatusTextList& texts)
{
    return incorrectKey(*this, params, texts,
                        "The requested operation cannot be completed because the Security key is incorrect.");
}

int FirmwareFailuresParser::HandleStatInvalidSecretKey(ResponseRecord* params, StatusTextList& texts)
{
    return incorrectKey(*this, params, texts,
                        "The requested operation cannot be completed because the passphrase is incorrect.");
}

int FirmwareFailuresParser::HandleStatPsecExportError(ResponseRecord* params, StatusTextList& texts)
{
    return fixedText(params, texts,
                     "The requested operation cannot be performed because another export operation is in progress.");
}

int FirmwareFailuresParser::HandleStatPsecImportError(ResponseRecord* params, StatusTextList& texts)
{
    return fixedText(params, texts,
                     "The requested operation cannot be performed because another import is in progress or import "
                     "was initiated without the export.");
}

int FirmwareFailuresParser::HandleStatPsecInvldCertError(ResponseRecord* params, StatusTextList& texts)
{
    return fixedText(params, texts,
                     "The requested operation cannot be performed because the controller firmware validation has "
                     "failed due to an invalid certificate.");
}

int FirmwareFailuresParser::HandleStatPsecSlotSealedError(ResponseRecord* params, StatusTextList& texts)
{
    return fixedText(params, texts,
                     "The requested operation cannot be performed because contents of the specified slot cannot be "
                     "altered.");
}

int FirmwareFailuresParser::GetOperationDescription(ResponseRecord* params, StatusTextList& texts)
{
    const U8 operation = extOf(params).unsupportedCmd.ongoingOperation;
    if (operation == 0) {
        return 1;
    }
    const std::string name = catalogueName(qk8_operation_msg_maps, operation, " %d ");
    texts.push_back(format(" Operation type %s", name.c_str()));
    return 0;
}

int FirmwareFailuresParser::GetMaxLimitTypeDescription(ResponseRecord* params, StatusTextList& texts)
{
    const QK8_DCMD_STAT_EXT_DATA ext = extOf(params);
    const U8 type = ext.maxExceed.maxLimitType;
    const std::string name = catalogueName(qk8_limit_type_msg_maps, type, "Limit type %d ");
    if (type != LIMIT_TYPE_CTRL_FUNC_LD_PD_MAP || ext.maxExceed.maxValue != 0) {
        texts.push_back(
            format("The requested command cannot be completed because the maximum limit is "
                   "exceeded.MaxValue %d, TryValue %d, MaxLimitType %s",
                   ext.maxExceed.maxValue, ext.maxExceed.tryValue, name.c_str()));
    } else {
        texts.push_back(format("The requested command cannot be completed. %s", name.c_str()));
    }
    return 0;
}

int FirmwareFailuresParser::GetPdMixTypeDescription(ResponseRecord* params, StatusTextList& texts)
{
    const U8 type = extOf(params).pdMix.pdMixType;
    texts.push_back(catalogueName(qk8_pdmix_type_msg_maps, type, "Operation performed is type %d "));
    return 0;
}

int FirmwareFailuresParser::GetReasonCodeDescription(ResponseRecord* params, StatusTextList& texts)
{
    const U8 reason = extOf(params).okWithInfo.reasonCode;
    if (reason == 0) {
        return 1;
    }
    const char* text = findStatusText(qk8_info_reason_code_maps, reason);
    texts.push_back(text != nullptr ? std::string(text) : std::string());
    return 0;
}

int FirmwareFailuresParser::GetScsiFailReasonCodeDesc(ResponseRecord* params)
{
    const U8 reason = extOf(params).okWithInfo.reasonCode;
    if (reason != 0 && (reason < 8 || reason > 11)) {
        return 1;
    }
    params->reasonCodeDesc = findStatusText(scsi_fail_reason_maps, reason);
    return 0;
}
