// Naming of the DCMD field that the firmware rejected as an invalid parameter: the
// extended status gives the place (mailbox byte or data buffer, offset, length, unit)
// and the opcode says which record sits there.
#include <cstdint>
#include <cstring>

#include "facade/response/StatusParsers.h"
#include "facade/response/StatusText.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8Types.h"
#include "wire/Qk8Opcodes.h"

using status_text::format;
using status_text::words;

namespace {

typedef FirmwareFailuresParser F;
typedef void (FirmwareFailuresParser::*NameOperation)(ResponseRecord*, StatusTextList&);

constexpr U32 DCMD_QUERY_LIST = QK8_DCMD_QUERY_LIST_GET;
constexpr U8 QUERY_TYPE_LD_LIST = 0x40;
constexpr U8 LOCATION_FIRST_BUFFER = 32;

struct OpcodeNameRow {
    U32 opCode;
    NameOperation operation;
};

const OpcodeNameRow inv_param_name_maps[] = {
    {QK8_DCMD_CTRL_PROPERTIES_SET, &F::InvParamNameForSetCtrlProp},
    {QK8_DCMD_PR_PROP_SET, &F::InvParamNameForSetPrProp},
    {QK8_DCMD_CSR_EXPORT, &F::InvParamNameForExportSPDM},
    {QK8_DCMD_SCHED_CC_PROP_SET, &F::InvParamNameForSetCcProp},
    {QK8_DCMD_CTRL_LOCK_KEY_CREATE, &F::InvParamNameForLockKeyApply},
    {QK8_DCMD_CTRL_RE_KEY, &F::InvParamNameForSecurityKeyRekey},
    {QK8_DCMD_CTRL_SECRET_KEY_SET, &F::InvParamNameForApplyCtrlSecretKey},
    {QK8_DCMD_CTRL_PERSONALITY_SET, &F::InvParamNameForSetCtrPersonality},
    {QK8_DCMD_PD_STATE_SET, &F::InvParamNameForSetDriveState},
    {QK8_DCMD_PD_REPLACE_MISSING, &F::InvParamNameForPDMissingReplace},
    {QK8_DCMD_PD_OPERATION_SUSPEND, &F::InvParamNameForSuspendResumePdOps},
    {QK8_DCMD_PD_OPERATION_RESUME, &F::InvParamNameForSuspendResumePdOps},
    {QK8_DCMD_PD_LOCK_KEYS_APPLY, &F::InvParamNameForApplyPdLockKey},
    {QK8_DCMD_PD_FIRMWARE_DOWNLOAD_PREPARE, &F::InvParamNameForDrivePrepare},
    {QK8_DCMD_PD_NVME_RECONFIGURE_INFO_GET, &F::InvParamNameForDriveReconfigureGet},
    {QK8_DCMD_PD_NVME_RECONFIGURE_START, &F::InvParamNameForDriveReconfigureStart},
    {QK8_DCMD_LD_PROP_SET, &F::InvParamNameForSetLdProp},
    {QK8_DCMD_LD_OCE_START, &F::InvParamNameForStartOce},
    {QK8_DCMD_LD_DELETE, &F::InvParamNameForDeleteLd},
    {QK8_DCMD_PINNED_CACHE_DISCARD, &F::InvParamNameForClearPinnedCache},
    {QK8_DCMD_CFG_ADD, &F::InvParamNameForCfgAdd},
    {QK8_DCMD_HOT_SPARE_CREATE, &F::InvParamNameForCfgMakeSpare},
    {QK8_DCMD_SPAN_LIST_GET, &F::InvParamNameForSpanListGet},
    {QK8_DCMD_AUTO_CFG_SET, &F::InvParamNameForAutoCfgSet},
    {QK8_DCMD_AUTO_CFG_SET_IMMEDIATE, &F::InvParamNameForAutoCfgSetImm},
    {QK8_DCMD_FOREIGN_CFG_IMPORT, &F::InvParamNameForImportForeignConfig},
    {QK8_DCMD_PD_DFC_POWER_STATE_SET, &F::InvParamNameForDfcPowerStatePdOps},
    {QK8_DCMD_CTRL_FUNC_PROP_GET, &F::InvParamNameForFuncPropGet},
    {QK8_DCMD_CTRL_FUNC_PROP_SET, &F::InvParamNameForFuncPropSet},
    {QK8_DCMD_FUNC_TO_PD_MAP_SET, &F::InvParamNameForFuncPdMapSet},
    {QK8_DCMD_FUNC_TO_LD_MAP_SET, &F::InvParamNameForFuncLdMapSet},
    {QK8_DCMD_FUNC_AUTO_ASSIGN_SET, &F::InvParamNameForAutoAssignSet},
    {QK8_DCMD_FUNC_AUTO_ASSIGN_SET_IMMEDIATE, &F::InvParamNameForAutoAssignSetImm},
    {QK8_DCMD_SAS_PHY_LINK_SPEED_SET, &F::InvParamNameForLinkSpeedSet},
    {QK8_DCMD_PCIE_LANE_SPEED_SET, &F::InvParamNameForPcieLinkSpeedSet},
    {QK8_DCMD_PD_PERF_MON_PROP_SET, &F::InvParamNameForDpmPropSet},
    {QK8_DCMD_PD_PERF_MON_START, &F::InvParamNameForDpmStart},
};

QK8_DCMD_STAT_EXT_DATA extOf(ResponseRecord* p)
{
    QK8_DCMD_STAT_EXT_DATA ext;
    std::memcpy(&ext, p->ptr_ak8_lib_cmd_params->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwExtStatus, sizeof(ext));
    return ext;
}

U8 locationByte(const QK8_DCMD_STAT_EXT_DATA& ext)
{
    U8 bytes[8];
    std::memcpy(bytes, &ext, sizeof(bytes));
    return bytes[6];
}

// The DCMD frame of the request, or null when the request carries none.
const _AK8_DCMD_PASSTHRU_T* frameOf(ResponseRecord* p)
{
    const _AK8_LIB_CMD_PARAM_T* req = p->ptr_ak8_lib_cmd_params;
    if (req->numDataBufElements == 0 || req->databuf[0].address == 0) {
        return nullptr;
    }
    return reinterpret_cast<const _AK8_DCMD_PASSTHRU_T*>(static_cast<std::uintptr_t>(req->databuf[0].address));
}

// Where the bad value sits and the lookups of one naming.
class Place {
 public:
    Place(F& parser, ResponseRecord* params)
        : parser_(parser), params_(params), ext_(extOf(params)), frame_(frameOf(params))
    {
        location_ = static_cast<U8>(locationByte(ext_) >> 1);
    }

    U32 R() const { return ext_.invalidParameter.offset; }
    bool mbox(U8 l) const { return location_ < LOCATION_FIRST_BUFFER && location_ == l; }
    bool anyBuf() const { return location_ >= LOCATION_FIRST_BUFFER; }
    bool buf(U8 k) const { return anyBuf() && location_ - LOCATION_FIRST_BUFFER == k; }
    U8 bufIndex() const { return static_cast<U8>(location_ - LOCATION_FIRST_BUFFER); }
    U8 mboxByte(int i) const { return frame_->mbox.b[i]; }
    // The 16-bit mailbox word at an even byte.
    U16 mboxWord(int byte) const { return frame_->mbox.s[byte / 2]; }

    std::string x(const __OFFSET_VARNAME_MAPS* table, U32 offset)
    {
        std::string name;
        parser_.GetElementDescription(table, offset, &name);
        return name;
    }
    U32 N(const __OFFSET_VARNAME_MAPS* table, U16* bit = nullptr)
    {
        U32 offset = 0;
        U16 b = 0;
        parser_.GetNearestOffset(params_, table, R(), &offset, &b);
        if (bit != nullptr) {
            *bit = b;
        }
        return offset;
    }
    std::string n(const __OFFSET_VARNAME_MAPS* table)
    {
        std::string name;
        parser_.GetElementNameForHeader(params_, table, &name);
        return name;
    }
    // A record that starts with a header and a reference: offsets 0-7 name the header
    // field, 9-11 the reference, anything else the record's own field.
    std::string headed(U32 offset, const __OFFSET_VARNAME_MAPS* header, const __OFFSET_VARNAME_MAPS* ref,
                       const __OFFSET_VARNAME_MAPS* record)
    {
        if (offset <= 7) {
            return n(header);
        }
        return x(offset >= 9 && offset <= 11 ? ref : record, offset);
    }
    // Element walk over the array in DCMD buffer k (request buffer k + 1) whose
    // elements are `size` bytes; a bit map has a 4-byte head instead of an 8-byte one.
    std::string W(const __OFFSET_VARNAME_MAPS* table, U32 size, U8 k, bool bitmap = false)
    {
        const _AK8_LIB_CMD_PARAM_T* req = params_->ptr_ak8_lib_cmd_params;
        const U32 index = static_cast<U32>(k) + 1;
        const S64 length = index < req->numDataBufElements ? static_cast<S64>(req->databuf[index].length) : 0;
        const S64 count = bitmap ? length / 4 - 1 : (length - 8) / static_cast<S64>(size);
        const U64 r = R();
        for (S64 i = 1; i <= count; ++i) {
            if (r < static_cast<U64>(i) * size) {
                return x(table, static_cast<U32>(r - static_cast<U64>(i - 1) * size));
            }
        }
        return std::string();
    }

 private:
    F& parser_;
    ResponseRecord* params_;
    QK8_DCMD_STAT_EXT_DATA ext_;
    const _AK8_DCMD_PASSTHRU_T* frame_;
    U8 location_;
};

void addName(StatusTextList& texts, const std::string& name, const char* lead = "Invalid parameter  ")
{
    if (name.empty()) {
        texts.push_back("Invalid parameter");
    } else {
        texts.push_back(lead + name);
    }
}

// Bits of the controller-properties flags word that speak of pass-through drives;
// the other named bits with a word speak of drives.
bool flagsBitTakesJbodWord(U16 bit)
{
    return bit == 22 || bit == 28 || bit == 29;
}

std::string withWord(const char* name, const char* word)
{
    return std::strstr(name, "%s") != nullptr ? format(name, word) : std::string(name);
}

}  // namespace

void FirmwareFailuresParser::GetUnitLocationString(ResponseRecord* params, U32* locationIndex, std::string* unitText,
                                                   std::string* locationText)
{
    const QK8_DCMD_STAT_EXT_DATA ext = extOf(params);
    const U8 byte6 = locationByte(ext);
    const U8 location = static_cast<U8>(byte6 >> 1);
    *unitText = (byte6 & 1) != 0 ? "bit(s)" : "byte(s)";
    if (byte6 > 0x3F) {
        *locationText = "buffer";
        *locationIndex = static_cast<U32>(location) - LOCATION_FIRST_BUFFER;
    } else {
        *locationText = "mbox";
        *locationIndex = location;
    }
}

int FirmwareFailuresParser::GetElementDescription(const __OFFSET_VARNAME_MAPS* table, U32 offset, std::string* name)
{
    name->clear();
    for (const __OFFSET_VARNAME_MAPS* row = table; !(row->offset == 0 && row->varname[0] == '\0'); ++row) {
        if (row->offset == offset) {
            *name = row->varname;
            return 0;
        }
    }
    return 1;
}

void FirmwareFailuresParser::GetNearestOffset(ResponseRecord* params, const __OFFSET_VARNAME_MAPS* table,
                                              U32 inputOffset, U32* outputOffset, U16* bitOffset)
{
    if (extOf(params).invalidParameter.unit == 0) {
        *outputOffset = inputOffset;
        *bitOffset = 0;
        return;
    }
    // Bits: the field that holds the bit is the nearest named offset at or below it.
    U32 offset = inputOffset / 8;
    std::string name;
    while (true) {
        if (GetElementDescription(table, offset, &name) == 0 || offset == 0) {
            break;
        }
        --offset;
        if (offset == 0) {
            break;
        }
    }
    *outputOffset = offset;
    *bitOffset = static_cast<U16>(inputOffset - 8 * offset);
}

void FirmwareFailuresParser::GetElementNameForHeader(ResponseRecord* params, const __OFFSET_VARNAME_MAPS* table,
                                                     std::string* name)
{
    U32 offset = 0;
    U16 bit = 0;
    GetNearestOffset(params, table, extOf(params).invalidParameter.offset, &offset, &bit);
    GetElementDescription(table, offset, name);
}

int FirmwareFailuresParser::HandleStatInvalidParameter(ResponseRecord* params, StatusTextList& texts)
{
    DEBUG_LOG(INFO, "%s: Entry", __func__);
    const QK8_DCMD_STAT_EXT_DATA ext = extOf(params);
    params->errorToReturn = params->ptr_ak8_lib_cmd_params->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus;
    U32 index = 0;
    std::string unit;
    std::string location;
    GetUnitLocationString(params, &index, &unit, &location);
    const _AK8_DCMD_PASSTHRU_T* frame = frameOf(params);
    if (frame == nullptr) {
        texts.push_back(format("The requested command has invalid arguments, %s[%d] at offset %d of length %d in %s",
                               location.c_str(), index, ext.invalidParameter.offset, ext.invalidParameter.length,
                               unit.c_str()));
        return 0;
    }
    if (frame->opCode == DCMD_QUERY_LIST) {
        if (frame->mbox.b[0] == QUERY_TYPE_LD_LIST) {
            InvParamNameForLdQueryList(params, texts);
        } else {
            InvParamNameForSetLdProp(params, texts);
        }
        return 0;
    }
    for (const OpcodeNameRow& row : inv_param_name_maps) {
        if (row.opCode == frame->opCode) {
            (this->*row.operation)(params, texts);
            return 0;
        }
    }
    texts.push_back("Invalid parameter");
    DEBUG_LOG(INFO, "%s: Exit", __func__);
    return 0;
}

void FirmwareFailuresParser::InvParamNameForLdQueryList(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        switch (p.mboxByte(0)) {
        case 0x40:
            name = "Query type list";
            break;
        case 0x41:
            name = "Query type state";
            break;
        case 0x42:
        case 0x46:
            name = "Query type expose to host";
            break;
        case 0x43:
            name = "Query type pinned";
            break;
        default:
            break;
        }
    } else if (p.mbox(4)) {
        name = "Query type";
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForSetCtrlProp(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.buf(1)) {
        U16 bit = 0;
        const U32 n = p.N(qk8_ctrl_properties_offset_name, &bit);
        name = p.headed(n, qk8_array_header_offset_name, qk8_ref_ctrl_offset_name, qk8_ctrl_properties_offset_name);
        const Resource* w = words();
        if (n == 12 && bit < 31) {
            name = withWord(qk8_ctrl_properties_flags_bit_name[bit],
                            flagsBitTakesJbodWord(bit) ? w->STR_JBOD_OBJ : w->STR_PD_OBJ);
        } else if (n == 92 && bit == 2) {
            name = "For corrective action based on SMARTer";
        }
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForSetPrProp(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    const U32 n = p.N(qk8_pr_properties_offset_name);
    std::string name;
    if (p.buf(1)) {
        name = p.headed(n, qk8_array_header_offset_name, qk8_ref_ctrl_offset_name, qk8_pr_properties_offset_name);
    } else if (p.buf(2)) {
        name = n > 7 ? p.W(qk8_bitmap_offset_name, 4, 2, true) : p.x(qk8_bitmap_offset_name, n);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForExportSPDM(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = "SlotGroup number";
    } else if (p.mbox(1)) {
        name = "Slot number";
    } else if (p.buf(1)) {
        name =
            p.N(qk8_ref_array_offset_name) > 7 ? p.W(qk8_ref_dev_offset_name, 4, 1) : p.n(qk8_array_header_offset_name);
    } else if (p.buf(2)) {
        name = "subject file data";
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForSetCcProp(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    const U32 n = p.N(qk8_cc_schedule_properties_offset_name);
    std::string name;
    if (p.buf(1)) {
        name =
            p.headed(n, qk8_api_header_offset_name, qk8_ref_ctrl_offset_name, qk8_cc_schedule_properties_offset_name);
    } else if (p.buf(2)) {
        name = n > 7 ? p.W(qk8_bitmap_offset_name, 4, 2, true) : p.x(qk8_bitmap_offset_name, n);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForLockKeyApply(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.buf(1) && p.R() < 1568) {
        name = p.x(qk8_ctrl_lock_key_name, p.R());
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForSecurityKeyRekey(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.buf(1) && p.R() < 1568) {
        name = p.x(qk8_ctrl_lock_key_name, p.R());
    } else if (p.buf(2) && p.R() < 520) {
        name = p.x(qk8_lock_key_offset_name, p.R());
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForApplyCtrlSecretKey(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = p.x(qk8_ref_ctrl_offset_name, 0);
    } else if (p.buf(1)) {
        name = p.n(qk8_security_str_offset_name);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForSetCtrPersonality(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = p.x(qk8_ref_ctrl_offset_name, 0);
    } else if (p.mbox(4)) {
        switch (p.mboxWord(4)) {
        case 0:
            name = "Personality EHBA";
            break;
        case 2:
            name = "Personality RAID";
            break;
        default:
            name = "Personality ID";
            break;
        }
    } else if (p.mbox(6)) {
        name = "Force personality change option";
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForSetDriveState(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = p.x(qk8_ref_dev_offset_name, p.N(qk8_ref_dev_offset_name));
    } else if (p.mbox(4)) {
        const char* pd = words()->STR_PD_OBJ;
        switch (p.mboxWord(4)) {
        case 1:
            name = format("%s state unconfigured", pd);
            break;
        case 2:
            name = format("%s state configured", pd);
            break;
        case 3:
            name = format("%s state hot spare", pd);
            break;
        case 4:
            name = format("%s state host", pd);
            break;
        case 5:
            name = format("%s state advance host", pd);
            break;
        default:
            break;
        }
    } else if (p.mbox(8)) {
        name = "Force";
    } else if (p.mbox(9)) {
        name = "NoAutoAssign";
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForPDMissingReplace(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = "PD reference";
    } else if (p.mbox(1)) {
        name = "Array reference";
    } else {
        name = "Array row number";
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForSuspendResumePdOps(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = p.x(qk8_ref_dev_offset_name, p.N(qk8_ref_dev_offset_name));
    } else if (p.mbox(4)) {
        name = format("%s operation", words()->STR_PD_OBJ);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForApplyPdLockKey(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    const U32 r = p.R();
    if (p.buf(1)) {
        name =
            p.N(qk8_ref_array_offset_name) > 7 ? p.W(qk8_ref_dev_offset_name, 4, 1) : p.n(qk8_array_header_offset_name);
    } else if (p.buf(2) || p.buf(3)) {
        if (r <= 7) {
            name = p.n(qk8_api_header_offset_name);
        } else if (r >= 9 && r <= 519) {
            name = p.x(qk8_security_str_offset_name, r - 8);
        } else if (r >= 521 && r <= 1039) {
            name = p.x(qk8_lock_key_offset_name, r - 520);
        }
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForDrivePrepare(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.buf(1)) {
        const U32 n = p.N(qk8_ref_array_offset_name);
        name = n > 7 ? p.W(qk8_ref_dev_offset_name, 4, 1) : p.x(qk8_array_header_offset_name, n);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForDriveReconfigureGet(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = "Persistent ID";
    } else if (p.mbox(2)) {
        name = "Option type";
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForDriveReconfigureStart(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = p.x(qk8_ref_dev_offset_name, p.N(qk8_ref_dev_offset_name));
    } else if (p.mbox(4)) {
        name = "Reconfigure type";
    } else if (p.buf(1) && p.R() <= 23) {
        name = p.x(qk8_pd_nvme_forrmat_info_name, p.R());
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForSetLdProp(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = "Invalid targetID";
    } else if (p.buf(1)) {
        U16 bit = 0;
        const U32 n = p.N(qk8_ld_properties_offset_name, &bit);
        name = p.headed(n, qk8_api_header_offset_name, qk8_ref_ld_offset_name, qk8_ld_properties_offset_name);
        if (n == 35) {
            switch (bit) {
            case 0:
                name = "UnmapEnabled";
                break;
            case 1:
                name = "WsUnmapEnabled";
                break;
            case 2:
                name = "AtomicWriteT10Enabled";
                break;
            default:
                break;
            }
        }
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForStartOce(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.buf(1)) {
        const U32 n = p.N(qk8_oce_offset_name);
        name = p.headed(n, qk8_array_header_offset_name, qk8_ref_ld_offset_name, qk8_oce_offset_name);
    } else if (p.buf(2)) {
        const U32 n = p.N(qk8_ref_array_offset_name);
        name = n > 7 ? p.W(qk8_ref_ctrl_offset_name, 4, 2) : p.x(qk8_array_header_offset_name, n);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForDeleteLd(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = p.x(qk8_ref_dev_offset_name, p.N(qk8_ref_dev_offset_name));
    } else if (p.mbox(4)) {
        name = format("Option Cache purge before deleting %s", words()->STR_VD_OBJ);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForClearPinnedCache(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.buf(1)) {
        name =
            p.N(qk8_ref_array_offset_name) > 7 ? p.W(qk8_ref_ld_offset_name, 4, 1) : p.n(qk8_array_header_offset_name);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForCfgAdd(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    const U32 r = p.R();
    if (p.mbox(0)) {
        name = "ReusePersistentid";
    } else if (p.mbox(1)) {
        name = "LD assist";
    } else if (p.mbox(2)) {
        name = "NoAutoAssign";
    } else if (p.anyBuf()) {
        if (r <= 7) {
            name = p.n(qk8_array_header_offset_name);
        } else {
            switch (p.bufIndex()) {
            case 1:
                if (r <= 31)
                    name = p.x(qk8_qkarray_offset_name, r);
                break;
            case 2:
                if (r <= 15)
                    name = p.x(qk8_qkarray_pd_map_offset_name, r);
                break;
            case 3:
                if (r <= 23)
                    name = p.x(qk8_ld_info_offset_name, r);
                break;
            case 4:
                if (r <= 39)
                    name = p.x(qk8_ld_properties_offset_name, r);
                break;
            case 5:
                if (r <= 71)
                    name = p.x(qk8_ld_parameters_offset_name, r);
                break;
            case 7:
                if (r <= 15)
                    name = p.x(qk8_spare_offset_name, r);
                break;
            default:
                break;
            }
        }
    }
    addName(texts, name, "Invalid parameter ");
}

void FirmwareFailuresParser::InvParamNameForCfgMakeSpare(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        const U8 value = p.mboxByte(0);
        if (value == 0) {
            name = "Make spare";
        } else if (value == 1) {
            name = format("Validation of the %s to be used as a spare", words()->STR_PD_OBJ);
        } else {
            name = format("Wrong value %d for mbox", value);
        }
    } else if (p.buf(1)) {
        U16 bit = 0;
        const U32 n = p.N(qk8_spare_offset_name, &bit);
        if (n > 3) {
            if (bit == 0) {
                name = "IsDedicated";
            } else if (bit == 1) {
                name = "IsEnclAffinity";
            }
        } else {
            name = p.x(qk8_ref_dev_offset_name, n);
        }
    } else if (p.buf(2)) {
        name = p.R() > 7 ? p.W(qk8_spare_qkarray_map_array_offset_name, 8, 2) : p.n(qk8_array_header_offset_name);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForSpanListGet(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = "PRL";
    } else if (p.mbox(1) || p.mbox(2) || p.mbox(3)) {
        name = format("Total %s count", words()->STR_PD_OBJ);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForAutoCfgSet(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = "Autoconfig Defaults";
    } else if (p.buf(1)) {
        name = p.n(qk8_autocfg_parameter_offset_name);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForAutoCfgSetImm(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = "NoAutoAssign";
    } else if (p.buf(1)) {
        name = p.n(qk8_autocfg_imm_parameter_offset_name);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForImportForeignConfig(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    addName(texts, p.mbox(0) ? std::string("SeqNum") : std::string());
}

void FirmwareFailuresParser::InvParamNameForDfcPowerStatePdOps(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = "Enclosure Reference";
    } else if (p.mbox(4)) {
        name = "Slot Number";
    } else if (p.mbox(6)) {
        name = "Operation";
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForFuncPropGet(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    addName(texts, p.mbox(0) ? std::string("Function number") : std::string());
}

void FirmwareFailuresParser::InvParamNameForFuncPropSet(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    U16 bit = 0;
    const U32 n = p.N(qk8_ref_ctrl_func_offset_name, &bit);
    std::string name;
    if (p.mbox(0)) {
        name = p.x(qk8_ref_ctrl_func_offset_name, n);
    } else if (p.buf(1)) {
        name = p.x(qk8_ctrl_func_properties_offset_name, n);
        if (n == 16) {
            if (bit == 0) {
                name = "IsEnabled";
            } else if (bit == 1) {
                name = "IsIOCapable";
            }
        }
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForFuncPdMapSet(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = p.x(qk8_ref_ctrl_func_offset_name, p.N(qk8_ref_ctrl_func_offset_name));
    } else if (p.buf(1)) {
        const U32 n = p.N(qk8_pd_ref_array_offset_name);
        name = n > 7 ? p.W(qk8_pd_ref_offset_name, 16, 1) : p.x(qk8_array_header_offset_name, n);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForFuncLdMapSet(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = p.x(qk8_ref_ctrl_func_offset_name, p.N(qk8_ref_ctrl_func_offset_name));
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForAutoAssignSet(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    const U32 n = p.N(qk8_auto_assign_policy_offset_name);
    std::string name;
    if (p.mbox(0)) {
        name = p.x(qk8_ref_ctrl_offset_name, n);
    } else if (p.buf(1)) {
        name = p.n(qk8_auto_assign_policy_offset_name);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForAutoAssignSetImm(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    const U32 n = p.N(qk8_auto_assign_policy_offset_name);
    std::string name;
    if (p.mbox(0)) {
        name = p.x(qk8_ref_ctrl_offset_name, n);
    } else if (p.buf(1)) {
        name = p.n(qk8_auto_assign_policy_offset_name);
    } else if (p.buf(2)) {
        name = n > 7 ? p.W(qk8_bitmap_offset_name, 4, 2, true) : p.x(qk8_bitmap_offset_name, n);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForLinkSpeedSet(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = p.x(qk8_ref_ctrl_offset_name, p.N(qk8_ref_ctrl_offset_name));
    } else if (p.buf(1) && p.R() <= 7) {
        name = p.n(qk8_array_header_offset_name);
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForPcieLinkSpeedSet(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = p.x(qk8_ref_ctrl_offset_name, p.N(qk8_ref_ctrl_offset_name));
    } else if (p.buf(1) && p.R() <= 7) {
        name = p.x(qk8_pcie_link_speed_set, p.R());
    }
    addName(texts, name);
}

void FirmwareFailuresParser::InvParamNameForDpmPropSet(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    addName(texts, p.buf(1) ? p.n(qk8_dpm_properties_offset_name) : std::string());
}

void FirmwareFailuresParser::InvParamNameForDpmStart(ResponseRecord* params, StatusTextList& texts)
{
    Place p(*this, params);
    std::string name;
    if (p.mbox(0)) {
        name = "Delay";
    } else if (p.mbox(2)) {
        name = "Max concurrent Drives";
    } else if (p.buf(1)) {
        name =
            p.N(qk8_ref_array_offset_name) > 7 ? p.W(qk8_ref_dev_offset_name, 4, 1) : std::string("Number of drives");
    }
    addName(texts, name);
}
