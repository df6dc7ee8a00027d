// The library's own drive commands: INQUIRY, MODE SENSE, LOG SENSE, REPORT LUNS,
// READ CAPACITY, SECURITY PROTOCOL IN, ATA IDENTIFY through SAT, NVMe Identify,
// READ(10), and the drive's interface from its device page.
#include "arklib/drive/Ak8DriveCommands.h"

#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Status.h"
#include "arklib/passthru/Ak8DevicePassthru.h"
#include "arklib/passthru/Ak8PassthruCommon.h"
#include "wire/BigEndian.h"
#include "wire/MpiDevice.h"
#include "wire/ScsiCommands.h"

namespace {

constexpr U16 kDriveCommandTimeout = 10;
constexpr U16 kMaxLuns = 255;

// One SCSI command of the library's own; `busy` (may be null) receives the
// worker's retry flag.
U32 sendScsi(const char* name, U32 ctrlId, U16 persistentId, U64 lun, const U8* cdb, U8 cdbLength, void* buffer,
             U32 length, U64 context, _AK8_RSP_STATUS_T* rsp, U8* busy = nullptr)
{
    Ak8DriveCommandParam p(ctrlId, 2, context, rsp);
    if (!p.param) {
        debugLog(AK8_LOG_ERROR, "%s: [pMpiCommandParam] memory allocation failed", name);
        return AK8_STATUS_NO_MEMORY;
    }
    _AK8_SCSI_PASSTHRU_T in;
    memset(&in, 0, sizeof in);
    _AK8_SCSI_PASSTHRU_T* block = &in;
    block->persistentId = persistentId;
    block->lun = lun;
    block->timeout = kDriveCommandTimeout;
    block->dir = AK8_DIR_READ;
    block->cdbLength = cdbLength;
    memcpy(block->cdb, cdb, cdbLength);
    p.buf(0, block, sizeof *block, 0);
    p.buf(1, buffer, length, 0);
    debugHexDump(AK8_LOG_HEXDUMP, name, block, sizeof *block);
    U8 retry = 0;
    U32 status = issueSCSIPassthruCmd(p.param, &retry, 1, 0);
    if (busy)
        *busy = retry;
    if (status == 0)
        debugHexDump(AK8_LOG_HEXDUMP, name, buffer, length);
    return status;
}

U32 exitWith(const char* name, U32 status)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", name, status);
    return status;
}

// Drives with protection information report their block length with the
// protection bytes; the library counts the user data only.
U32 userBlockLength(U32 reported)
{
    return reported >= 513 && reported <= 1023 ? 512 : reported;
}

bool senseSaysUnknownCommand(const ScsiSense& s)
{
    return s.key == SCSI_SENSE_ILLEGAL_REQUEST && (s.asc & 0xFB) == SCSI_ASC_INVALID_OPCODE;
}

}  // namespace

U32 fireSCSIInquiry(U32 ctrlId, U16 persistentId, U16 allocLength, void* buffer, U8 pageCode, U64 lun, U64 context,
                    _AK8_RSP_STATUS_T* rsp)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    U8 cdb[6] = {SCSI_INQUIRY, static_cast<U8>(pageCode ? 1 : 0), pageCode, 0, 0, 0};
    wirePutBe16(cdb + 3, allocLength);
    return exitWith(__func__,
                    sendScsi(__func__, ctrlId, persistentId, lun, cdb, sizeof cdb, buffer, allocLength, context, rsp));
}

U32 fireSCSIModeSense(U32 ctrlId, U16 persistentId, U8 pageCode, U8 pageControl, U8 subpage, void* buffer,
                      U8 allocLength, U64 lun, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    const U8 disableBlockDescriptors = 0x08;
    U8 cdb[6] = {
        SCSI_MODE_SENSE_6, disableBlockDescriptors, static_cast<U8>(pageControl | pageCode), subpage, allocLength, 0};
    return exitWith(__func__,
                    sendScsi(__func__, ctrlId, persistentId, lun, cdb, sizeof cdb, buffer, allocLength, context, rsp));
}

U32 fireSCSILogSense(U32 ctrlId, U16 persistentId, _AK8_RSP_STATUS_T* rsp, void* buffer, U8 allocLength, U64 lun,
                     U64 context)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    const U8 cumulativeValues = 0x40;
    U8 cdb[10] = {SCSI_LOG_SENSE, 0, static_cast<U8>(cumulativeValues | SCSI_LOG_PAGE_TEMPERATURE), 0, 0, 0, 0, 0,
                  allocLength,    0};
    return exitWith(__func__,
                    sendScsi(__func__, ctrlId, persistentId, lun, cdb, sizeof cdb, buffer, allocLength, context, rsp));
}

U32 reportLunsScsiCmd(U32 ctrlId, U16 persistentId, U32 allocLength, void* buffer, U16* lunCount, U64 context,
                      _AK8_RSP_STATUS_T* rsp)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    U8 cdb[12] = {SCSI_REPORT_LUNS};
    wirePutBe32(cdb + 6, allocLength);
    U32 status = sendScsi(__func__, ctrlId, persistentId, 0, cdb, sizeof cdb, buffer, allocLength, context, rsp);
    if (lunCount) {
        U32 count = 0;
        if (buffer && allocLength >= 4)
            count = (wireBe32(static_cast<const U8*>(buffer)) & 0xFFFF) / 8;
        // The AU index is 8 bits wide: more LUNs could not be told apart.
        if (count > kMaxLuns) {
            debugLog(AK8_LOG_WARN, "%s: %u LUNs reported, taken as %u", __func__, count, kMaxLuns);
            count = kMaxLuns;
        }
        *lunCount = static_cast<U16>(count);
    }
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit nRetValue 0x%x", __func__, status);
    return status;
}

U32 fireReadCapacity(U32 ctrlId, U16 persistentId, U64* capacity, U32* blockLength, U32* lbpbe, U8* protectionType,
                     U8* protectionFormatted, U64 lun, U64 context, U8* failureKind, _AK8_RSP_STATUS_T* rsp)
{
    *capacity = 0;
    *blockLength = 0;
    *lbpbe = 0;
    *protectionType = 0;
    *protectionFormatted = 0;
    if (failureKind)
        *failureKind = 0;
    U8 data16[32] = {};
    U8 cdb16[16] = {SCSI_SERVICE_ACTION_IN_16, SCSI_SAI_READ_CAPACITY_16};
    cdb16[13] = sizeof data16;
    U32 status = sendScsi("fireReadCapacity", ctrlId, persistentId, lun, cdb16, sizeof cdb16, data16, sizeof data16,
                          context, rsp);
    if (status == 0) {
        if (data16[12] & 1) {
            *protectionType = static_cast<U8>(((data16[12] >> 1) & 7) + 1);
            *protectionFormatted = 1;
        }
        U64 last = wireBe64(data16);
        *capacity = last ? last + 1 : 0;
        *blockLength = userBlockLength(wireBe32(data16 + 8) & 0xFFFF);
        *lbpbe = data16[13] & 0x0F;
        debugLog(AK8_LOG_INFO, "%s: ReadCap16 capacity 0x%llx blockLength %u LBPBE %u protection %u/%u",
                 "fireReadCapacity", static_cast<unsigned long long>(*capacity), *blockLength, *lbpbe, *protectionType,
                 *protectionFormatted);
        return 0;
    }
    if (rsp && rsp->status.fwStatus.extStatus.scsiStat.senseDataLength) {
        ScsiSense s;
        if (!scsiParseSense(rsp->status.fwStatus.extStatus.scsiStat.senseData, &s))
            s = {SCSI_SENSE_ILLEGAL_REQUEST, SCSI_ASC_INVALID_OPCODE, 0};
        if (!senseSaysUnknownCommand(s)) {
            // Only a failure that ends the read marks the drive: a capacity the older
            // command answers leaves it good.
            if (failureKind)
                *failureKind = 1;
            debugLog(AK8_LOG_INFO, "%s: ReadCap16 failed 0x%x, sense 0x%x/0x%x/0x%x, no fallback", "fireReadCapacity",
                     status, s.key, s.asc, s.ascq);
            return status;
        }
    }
    debugLog(AK8_LOG_INFO, "%s: ReadCap16 failed 0x%x, trying ReadCap10", "fireReadCapacity", status);
    if (rsp)
        memset(rsp, 0, sizeof *rsp);
    U8 data10[8] = {};
    U8 cdb10[10] = {SCSI_READ_CAPACITY_10};
    status = sendScsi("fireReadCapacity", ctrlId, persistentId, lun, cdb10, sizeof cdb10, data10, sizeof data10,
                      context, rsp);
    if (status) {
        if (failureKind)
            *failureKind = 2;
        debugLog(AK8_LOG_ERROR, "%s ReadCap10 failed!! retVal=0x%x", "fireReadCapacity", status);
        return status;
    }
    U32 last = wireBe32(data10);
    if (last != 0xFFFFFFFF) {
        *capacity = last ? static_cast<U64>(last) + 1 : 0;
        *blockLength = userBlockLength(wireBe32(data10 + 4) & 0xFFFF);
    }
    debugLog(AK8_LOG_INFO, "%s: ReadCap10 capacity 0x%llx blockLength %u", "fireReadCapacity",
             static_cast<unsigned long long>(*capacity), *blockLength);
    return 0;
}

U32 isSedDrive(U32 ctrlId, U16 persistentId, void* buffer, U32 length, U64 context, _AK8_RSP_STATUS_T* rsp,
               U8* notSelfEncrypting)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    const U8 increment512 = 0x80;
    U8 cdb[16] = {SCSI_SECURITY_PROTOCOL_IN, TCG_SECURITY_PROTOCOL_1, 0, 0, increment512};
    wirePutBe16(cdb + 2, TCG_LEVEL0_DISCOVERY_COMID);
    wirePutBe32(cdb + 6, 1);
    U32 status = sendScsi(__func__, ctrlId, persistentId, 0, cdb, sizeof cdb, buffer, length, context, rsp);
    ScsiSense s;
    if (rsp && rsp->status.fwStatus.extStatus.scsiStat.senseDataLength &&
        scsiParseSense(rsp->status.fwStatus.extStatus.scsiStat.senseData, &s) && senseSaysUnknownCommand(s)) {
        rsp->AKStatus = 0;
        rsp->AKExtStat = 0;
        memset(&rsp->status, 0, sizeof rsp->status);
        if (notSelfEncrypting)
            *notSelfEncrypting = 1;
    }
    return exitWith(__func__, status);
}

U32 fireSATAPassthru(U32 ctrlId, U16 persistentId, U16 transferLength, void* buffer, U8 ataCommand, U64 lun,
                     U64 context, _AK8_RSP_STATUS_T* rsp)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    U8 cdb[16] = {SCSI_ATA_PASS_THROUGH_16, SAT_PROTOCOL_PIO_DATA_IN, SAT_FLAGS_FROM_DEVICE_BYTES_FEATURES};
    wirePutBe16(cdb + 3, transferLength);
    cdb[14] = ataCommand;
    return exitWith(
        __func__, sendScsi(__func__, ctrlId, persistentId, lun, cdb, sizeof cdb, buffer, transferLength, context, rsp));
}

U32 fireNVMEIdentify(U32 ctrlId, U16 persistentId, U16 length, void* buffer, U32 /*ns*/, U64 context,
                     _AK8_RSP_STATUS_T* rsp)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    Ak8DriveCommandParam p(ctrlId, 2, context, rsp);
    auto* block = static_cast<_AK8_NVME_ENCAPSULATION_T*>(calloc(1, sizeof(_AK8_NVME_ENCAPSULATION_T)));
    if (!p.param || !block) {
        debugLog(AK8_LOG_ERROR,
                 !p.param ? "%s: [pMpiCommandParam] memory allocation failed"
                          : "%s: [pNVMeEncapsulation] memory allocation failed",
                 __func__);
        free(block);
        return exitWith(__func__, AK8_STATUS_NO_MEMORY);
    }
    block->header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS);
    block->header.availableSizeInBytes = NVME_IDENTIFY_DATA_SIZE;
    block->persistentId = persistentId;
    block->timeout = kDriveCommandTimeout;
    block->dir = AK8_DIR_READ;
    block->encapsulatedNVMeFlags = 1;
    block->errorResponseAllocationLength = 16;
    block->encapsulatedCmdLength = 64;
    block->encapsulatedNVMeCmd[0] = NVME_ADMIN_IDENTIFY;
    U32 cdw10 = NVME_IDENTIFY_CNS_CONTROLLER;
    memcpy(block->encapsulatedNVMeCmd + 40, &cdw10, 4);
    p.buf(0, block, sizeof *block, AK8_DIR_READ);
    p.buf(1, buffer, length, AK8_DIR_READ);
    debugHexDump(AK8_LOG_HEXDUMP, __func__, block, sizeof *block);
    U32 status = issueNVMEEncapPassthru(p.param, 1);
    if (status == 0)
        debugHexDump(AK8_LOG_HEXDUMP, __func__, buffer, length);
    free(block);
    return exitWith(__func__, status);
}

U32 getDriveInterfaceType(U32 ctrlId, U16 persistentId, _AK8_RSP_STATUS_T* rsp, U64 context, U8* type)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry with nPersistentId:%d", __func__, persistentId);
    auto done = [&](U32 status) {
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit nRetValue 0x%x", "getDriveInterfaceType", status);
        return status;
    };
    AK8_DEV_HANDLE_PID_PAIR pair{0, persistentId};
    U32 comStatus = 0;
    U32 status = callDriverforTargetDeviceInfo(ctrlId, &pair, &comStatus);
    if (status) {
        if (rsp)
            rsp->AKStatus = status;
        return done(status);
    }
    auto* page = static_cast<MPI3_DEVICE_PAGE0*>(calloc(1, sizeof(MPI3_DEVICE_PAGE0)));
    auto* reply = static_cast<MPI3_STATUS_REPLY_DESCRIPTOR*>(calloc(1, sizeof(MPI3_STATUS_REPLY_DESCRIPTOR)));
    auto release = [&](U32 s) {
        free(page);
        free(reply);
        return done(s);
    };
    if (!page || !reply) {
        debugLog(AK8_LOG_ERROR, "%s: [pDevicePage0] memory allocation failed", __func__);
        if (rsp)
            rsp->AKStatus = AK8_STATUS_NO_MEMORY;
        return release(AK8_STATUS_NO_MEMORY);
    }
    status = getDevicePage0(ctrlId, page, pair.devHandle, MPI3_DEVICE_PAGE0_FORM_HANDLE, reply, context, rsp);
    if (status)
        return release(status);
    U16 ioc = reply->IOCStatus & MPI3_IOCSTATUS_MASK;
    if (ioc == MPI3_IOCSTATUS_CONFIG_INVALID_PAGE)
        return release(0);
    if (ioc) {
        MPI3_CONFIG_REQUEST sent{};
        sent.PageType = MPI3_CONFIG_PAGETYPE_DEVICE;
        sent.PageNumber = 0;
        sent.Action = MPI3_CONFIG_ACTION_READ_CURRENT;
        sent.PageAddress = MPI3_DEVICE_PAGE_ADDRESS_HANDLE + pair.devHandle;
        sent.PageLength = sizeof(MPI3_DEVICE_PAGE0) / 4;
        ak8ConfigPageFailure(rsp, sent, *reply);
        return release(AK8_STATUS_FW_IOC_CONFIG_PAGE);
    }
    if (page->PersistentID == persistentId) {
        if (page->DeviceForm == MPI3_DEVICE_DEVFORM_SAS_SATA) {
            U16 info = page->DeviceSpecific.SasSataFormat.DeviceInfo;
            *type = (info & MPI3_SAS_DEVICE_INFO_SATA_MASK) == MPI3_SAS_DEVICE_INFO_SATA_MASK
                        ? QK8_PD_INTERFACE_TYPE_SATA
                        : QK8_PD_INTERFACE_TYPE_SAS;
        } else if (page->DeviceForm == MPI3_DEVICE_DEVFORM_PCIE &&
                   (page->DeviceSpecific.PcieFormat.DeviceInfo & MPI3_DEVICE_INFO_TYPE_MASK) ==
                       MPI3_DEVICE_INFO_TYPE_END_DEVICE) {
            *type = QK8_PD_INTERFACE_TYPE_NVME;
        }
    }
    return release(0);
}

U32 getDeviceLBAData(U32 ctrlId, U16 persistentId, U64 lun, void* data, U32 lba, U16 blocks, U32 length, U64 context,
                     _AK8_RSP_STATUS_T* rsp)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    auto* buffer = static_cast<U8*>(calloc(1, length ? length : 1));
    if (!buffer) {
        debugLog(AK8_LOG_ERROR, "%s: [pDataBuffer] memory allocation failed", __func__);
        return exitWith(__func__, AK8_STATUS_NO_MEMORY);
    }
    // The whole 32-bit address and 16-bit count, so that any of the drive's first
    // 2^32 blocks can be read.
    U8 cdb[12] = {SCSI_READ_10};
    wirePutBe32(cdb + 2, lba);
    wirePutBe16(cdb + 7, blocks);
    U8 busy = 0;
    U32 status = sendScsi(__func__, ctrlId, persistentId, lun, cdb, sizeof cdb, buffer, length, context, rsp, &busy);
    if (status == 0)
        memcpy(data, buffer, length);
    free(buffer);
    if (status && busy) {
        debugLog(AK8_LOG_INFO, "%s: drive busy, status 0x%x", __func__, status);
        status = 1;
    }
    return exitWith(__func__, status);
}

U64 ak8LunAt(const U8* list, U32 i)
{
    U64 lun;
    memcpy(&lun, list + 8 + 8 * static_cast<size_t>(i), 8);
    return lun;
}

U32 ak8NamespaceOfLun(U64 lun)
{
    U32 low;
    memcpy(&low, &lun, 4);
    return low + 1;
}

U32 ak8ReadLunList(U32 ctrlId, U16 persistentId, U64 context, _AK8_RSP_STATUS_T* rsp, U8** list, U16* count)
{
    *list = nullptr;
    *count = 0;
    U32 bytes = 16;
    U8* buf = static_cast<U8*>(calloc(1, bytes));
    if (!buf)
        return AK8_STATUS_NO_MEMORY;
    U16 n = 0;
    U32 status = reportLunsScsiCmd(ctrlId, persistentId, bytes, buf, &n, context, rsp);
    if (n > 1) {
        free(buf);
        bytes = static_cast<U32>(n) * 8 + 8;
        buf = static_cast<U8*>(calloc(1, bytes));
        if (!buf)
            return AK8_STATUS_NO_MEMORY;
        U16 again = 0;
        status = reportLunsScsiCmd(ctrlId, persistentId, bytes, buf, &again, context, rsp);
        n = again;
    }
    // A drive whose list grew between the two reads reports more than arrived.
    U16 held = static_cast<U16>((bytes - 8) / 8);
    *count = n < held ? n : held;
    *list = buf;
    return status;
}
