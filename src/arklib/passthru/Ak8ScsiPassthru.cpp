// SCSI commands to a drive: the passthrough command 0x200 and the worker that the
// library's own drive commands share, with the classification of a failed command
// of the library's own by its sense data and IOC status.
#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/passthru/Ak8DevicePassthru.h"
#include "arklib/passthru/Ak8PassthruCommon.h"
#include "wire/MpiDevice.h"
#include "wire/ScsiCommands.h"

namespace {

// IOC statuses after which the library sends its own command once more, and those
// after which it asks its caller to try later.
constexpr U16 kResendIocStatuses[] = {MPI3_IOCSTATUS_BUSY,
                                      MPI3_IOCSTATUS_FAILURE,
                                      MPI3_IOCSTATUS_SCSI_IO_DATA_ERROR,
                                      MPI3_IOCSTATUS_SCSI_PROTOCOL_ERROR,
                                      MPI3_IOCSTATUS_SCSI_RESIDUAL_MISMATCH,
                                      MPI3_IOCSTATUS_SMP_FUNCTION_REFUSED};
constexpr U16 kRetryLaterIocStatuses[] = {MPI3_IOCSTATUS_SCSI_TASK_TERMINATED, MPI3_IOCSTATUS_SCSI_IOC_TERMINATED,
                                          MPI3_IOCSTATUS_SCSI_EXT_TERMINATED};

template <size_t N>
bool listed(const U16 (&list)[N], U16 v)
{
    for (U16 x : list)
        if (x == v)
            return true;
    return false;
}

struct Outcome {
    U32 status;
    bool resend;
};

Outcome classifySense(const ScsiSense& s, U32 current)
{
    switch (s.key) {
    case SCSI_SENSE_NO_SENSE:
    case SCSI_SENSE_RECOVERED_ERROR:
        return {current, false};
    case SCSI_SENSE_NOT_READY: {
        bool becomingReady = s.asc == 0x04 && (s.ascq <= 0x02 || s.ascq == 0x11);
        bool powerOnReset = s.asc == 0x29 && s.ascq <= 0x04;
        return {becomingReady || powerOnReset ? AK8_SCSI_CMD_FAILED_CHECK_POWER : AK8_SCSI_CMD_FAILED_RETRY, false};
    }
    case SCSI_SENSE_MEDIUM_ERROR:
    case SCSI_SENSE_ILLEGAL_REQUEST:
        return {AK8_SCSI_CMD_FAILED_NON_RECOVERABLE, false};
    case SCSI_SENSE_HARDWARE_ERROR:
        return {AK8_SCSI_CMD_FAILED_NON_RECOVERABLE, s.asc != 0x32};
    case SCSI_SENSE_UNIT_ATTENTION:
    case SCSI_SENSE_BLANK_CHECK:
    case SCSI_SENSE_COPY_ABORTED:
    case 0x0F:
        return {AK8_SCSI_CMD_FAILED_RETRY, true};
    case SCSI_SENSE_DATA_PROTECT:
        return {s.asc == 0x20 ? AK8_SCSI_CMD_FAILED_RETRY : AK8_SCSI_CMD_FAILED_NON_RECOVERABLE, false};
    case SCSI_SENSE_ABORTED_COMMAND:
        if (s.asc == 0x47)
            return {AK8_SCSI_CMD_FAILED_RETRY_LATER, true};
        if (s.asc == 0x10 && s.ascq >= 0x01 && s.ascq <= 0x03)
            return {AK8_SCSI_CMD_FAILED_NON_RECOVERABLE, true};
        return {AK8_SCSI_CMD_FAILED_RETRY, true};
    default:  // vendor specific and 12 to 14
        return {AK8_SCSI_CMD_FAILED_RETRY, false};
    }
}

void setOkWithInfo(_AK8_RSP_STATUS_T* rsp, U8 reason)
{
    rsp->AKExtStat = AK8_STAT_EXT_DCMD;
    _AK8_DCMD_STAT& d = rsp->status.fwStatus.extStatus.dcmdStat;
    d.fwStatus = QK8_DCMD_STAT_OK_WITH_INFO;
    d.fwExtStatus[0] = QK8_DCMD_STAT_EXT_SCSI_CMD_FAILED | (static_cast<U32>(reason) << 16);
    d.fwExtStatus[1] = 0;
}

}  // namespace

U32 issueSCSIPassthruCmd(AK8_MPI_COMMAND_PARAM_T* p, U8* retry, U8 internal, U8 mark)
{
    const char* name = "issueSCSIPassthruCmd";
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry (caller %u)", name, mark);
    U8 localRetry = 0;
    U8& again = retry ? *retry : localRetry;
    _AK8_RSP_STATUS_T localRsp{};
    _AK8_RSP_STATUS_T* rsp = p->cmdRsp ? p->cmdRsp : &localRsp;
    AK8_CONTROLLER_T* ctrl = ak8WorkerCtrl(name, p->ctrlId);
    if (!ctrl)
        return rsp->AKStatus = AK8_STATUS_INVALID_CTRL_ID;
    Ak8WorkerBuffers w(sizeof(MPI3_SCSI_IO_REQUEST), AK8_SCSI_IO_REPLY_AREA, 3);
    auto finish = [&](U32 status) { return ak8WorkerExit(name, rsp, status, p->databuf[0].length); };
    if (!w.ok()) {
        debugLog(AK8_LOG_ERROR, "%s: [pMpi3SCSIIORequest] memory allocation failed", name);
        return finish(AK8_STATUS_NO_MEMORY);
    }
    auto* req = reinterpret_cast<MPI3_SCSI_IO_REQUEST*>(w.request);
    U8* area = w.area;
    AK8_BUF_ENTRY_LIST* list = w.list;
    _AK8_SCSI_PASSTHRU_T in;
    memcpy(&in, ak8BufPtr(p->databuf[0]), sizeof in);
    U16 handle = 0;
    U32 status = ak8DeviceHandleOf(p->ctrlId, in.persistentId, rsp, &handle);
    if (status)
        return finish(status);
    if (in.cdbLength > sizeof in.cdb) {
        debugLog(AK8_LOG_ERROR, "%s: CDB length %u exceeds %u", name, in.cdbLength, static_cast<U32>(sizeof in.cdb));
        return finish(AK8_STATUS_INVALID_PARAMETER);
    }
    const bool withData = in.dir != AK8_DIR_NONE && p->numDataBufElements >= 2;
    const _AK8_DATA_BUF_T empty{};
    const _AK8_DATA_BUF_T& data = withData ? p->databuf[1] : empty;
    const bool reading = in.dir == AK8_DIR_READ;
    const bool writing = in.dir == AK8_DIR_WRITE;
    const bool secret = scsiCdbCarriesSecrets(in.cdb);

    req->header.Function = MPI3_FUNCTION_SCSI_IO;
    req->DevHandle = handle;
    req->ChangeCount = in.changeCount;
    memcpy(req->LUN, &in.lun, sizeof req->LUN);
    memcpy(req->CDB, in.cdb, in.cdbLength);
    req->DataLength = reading || writing ? data.length : 0;
    req->Flags = reading ? MPI3_SCSIIO_FLAGS_DATADIRECTION_READ : writing ? MPI3_SCSIIO_FLAGS_DATADIRECTION_WRITE : 0;
    if (in.cdbLength > 16)
        req->Flags |= MPI3_SCSIIO_FLAGS_CDB_GREATER_THAN_16;

    U8* sense = rsp->status.fwStatus.extStatus.scsiStat.senseData;
    U32 entries = withData ? 3 : 2;
    list->numOfEntries = static_cast<U8>(entries);
    list->bufEntry[0] = {
        AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, {}, AK8_SCSI_IO_REPLY_AREA, reinterpret_cast<uintptr_t>(area)};
    list->bufEntry[1] = {AK8_BUF_TYPE_ERROR_RESPONSE, {}, AK8_SENSE_AREA, reinterpret_cast<uintptr_t>(sense)};
    if (withData) {
        if (reading || writing)
            list->bufEntry[2] = {reading ? AK8_BUF_TYPE_DATA_IN : AK8_BUF_TYPE_DATA_OUT, {}, data.length, data.address};
        else
            list->bufEntry[2] = {};  // read and write: no direction for the controller
    }
    AK8_MPI_CMD_BLOCK block{};
    block.response = rsp;
    block.ctrlId = p->ctrlId;
    block.requestLength = MPI3_SCSI_IO_REQUEST_WORDS;
    block.messageType = 2;
    block.listSize = ak8BufEntryListSize(entries);
    block.timeout = p->timeout ? p->timeout : ctrl->cmdTimeout.mpi3SCSIIOTimeout;
    block.context = p->context;
    block.bufEntryList = list;
    block.request = req;
    if (!internal)
        ak8ClearBufferStatusesFrom(rsp, withData ? 2 : 1, p->numDataBufElements);
    ak8DumpPassthru("SCSI IO request", req, sizeof *req, secret);
    if (writing)
        ak8DumpPassthru("SCSI IO data out", ak8BufPtr(data), data.length, secret);

    const bool passthruData = !internal && withData;
    U32 attempts = 0;
    for (;;) {
        memset(sense, 0, AK8_SENSE_AREA);
        memset(area, 0, AK8_SCSI_IO_REPLY_AREA);
        U32 sent = issueMpiCallToDriver(&block);
        if (sent) {
            status = rsp->AKStatus = sent;
        } else {
            again = 0;
            if (area[0] == AK8_REPLY_TYPE_STATUS_DESCRIPTOR) {
                status = 0;
                if (passthruData)
                    ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, data.length);
                break;
            }
            if (area[0] != AK8_REPLY_TYPE_FULL_REPLY) {
                debugLog(AK8_LOG_ERROR, "%s: MPI Reply Type = 0x%x", name, area[0]);
                status = AK8_STATUS_REPLY_TYPE_INVALID;
                break;
            }
            MPI3_SCSI_IO_REPLY reply;
            memcpy(&reply, area + 4, sizeof reply);
            // The controller cannot have moved more than the buffer holds.
            U32 transfer = reply.TransferCount < data.length ? reply.TransferCount : data.length;
            status = 0;
            if (reply.SCSIStatus == MPI3_SCSI_STATUS_CHECK_CONDITION &&
                !(reply.SCSIState & (MPI3_SCSI_STATE_SENSE_NOT_AVAILABLE | MPI3_SCSI_STATE_SENSE_FAILED))) {
                ScsiSense s;
                if (!scsiParseSense(sense, &s)) {
                    debugLog(AK8_LOG_INFO,
                             "%s: Sense data does not have valid response format, SenseData[0]=x%x set to "
                             "0x05/0x20/0x00",
                             name, sense[0]);
                    s = {SCSI_SENSE_ILLEGAL_REQUEST, SCSI_ASC_INVALID_OPCODE, 0};
                }
                debugLog(AK8_LOG_INFO, "%s: sense key 0x%x ASC 0x%x ASCQ 0x%x", name, s.key, s.asc, s.ascq);
                if (internal) {
                    Outcome o = classifySense(s, status);
                    status = o.status;
                    again = o.resend ? 1 : 0;
                    debugLog(AK8_LOG_INFO,
                             o.resend ? "%s: Retries with no delay, status 0x%x" : "%s: No retries, status 0x%x", name,
                             status);
                }
            }
            U16 ioc = reply.IOCStatus & MPI3_IOCSTATUS_MASK;
            bool recorded = false;
            if (ioc == MPI3_IOCSTATUS_SUCCESS) {
                if (passthruData) {
                    if (reply.SCSIStatus == MPI3_SCSI_STATUS_GOOD)
                        ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, transfer);
                    else if (reading)
                        ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_ERROR, 0);
                    else
                        ak8SetBufStatus(rsp, 1, transfer ? AK8_API_BUFFER_STATUS_SUCCESS : AK8_API_BUFFER_STATUS_ERROR,
                                        transfer);
                }
            } else {
                if (passthruData)
                    ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_ERROR, 0);
                if (ioc == MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE)
                    again = 0;
                if (ioc == MPI3_IOCSTATUS_SCSI_DATA_UNDERRUN && reply.TransferCount) {
                    if (passthruData)
                        ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, transfer);
                    rsp->AKStatus = status;
                    recorded = true;
                } else if (!internal) {
                    status = AK8_STATUS_FW_SCSI_IO_FAILED;
                }
            }
            if (!recorded) {
                if (ioc == MPI3_IOCSTATUS_SUCCESS || ioc == MPI3_IOCSTATUS_SCSI_DATA_UNDERRUN)
                    rsp->AKExtStat = reply.SCSIStatus ? AK8_STAT_EXT_SCSI : AK8_STAT_EXT_IGNORE;
                else
                    rsp->AKExtStat = reply.SCSIState < 0x10 && reply.SCSIStatus == 0 ? AK8_STAT_EXT_NO_TASK_STATUS
                                                                                     : AK8_STAT_EXT_SCSI;
                bool resend = listed(kResendIocStatuses, ioc);
                if (internal && (resend || listed(kRetryLaterIocStatuses, ioc))) {
                    setOkWithInfo(rsp,
                                  resend ? QK8_INFO_RC_SCSI_CMD_FAILED_RETRY : QK8_INFO_RC_SCSI_CMD_FAILED_RETRY_LATER);
                    again = resend ? 1 : 0;
                    attempts += resend ? 1 : 0;
                    status = resend ? AK8_SCSI_CMD_FAILED_RETRY : AK8_SCSI_CMD_FAILED_RETRY_LATER;
                    debugLog(AK8_LOG_INFO,
                             resend ? "%s: Retrying: AkStatus=0x%x AKExtStat=0x%x IOCStatus=0x%x, fwStatus=0x%x, "
                                      "fwExtStat[0]=0x%x, fwExtStat[1]=0x%x"
                                    : "%s: No rety: AkStatus=0x%x AKExtStat=0x%x IOCStatus=0x%x, fwStatus=0x%x, "
                                      "fwExtStat[0]=0x%x, fwExtStat[1]=0x%x",
                             name, status, rsp->AKExtStat, ioc, QK8_DCMD_STAT_OK_WITH_INFO,
                             rsp->status.fwStatus.extStatus.dcmdStat.fwExtStatus[0], 0);
                }
                _AK8_SCSI_STAT& st = rsp->status.fwStatus.extStatus.scsiStat;
                if (rsp->AKExtStat == AK8_STAT_EXT_SCSI)
                    memcpy(st.cdb, in.cdb, sizeof st.cdb);
                st.senseDataLength = reply.SenseCount < AK8_SENSE_AREA ? reply.SenseCount : AK8_SENSE_AREA;
                rsp->status.fwStatus.IOCStatus = reply.IOCStatus;
                rsp->status.fwStatus.IOCLoginfo = reply.IOCLogInfo;
                st.scsiStatus = reply.SCSIStatus;
                st.scsiState = reply.SCSIState;
            }
        }
        if (again && internal && attempts <= 1) {
            ++attempts;
            continue;
        }
        break;
    }
    if (status == 0 && reading)
        ak8DumpPassthru("SCSI IO data in", ak8BufPtr(data), data.length, secret);
    return finish(status);
}

namespace {
U32 passthruWorker(AK8_MPI_COMMAND_PARAM_T* p)
{
    U8 retry = 0;
    return issueSCSIPassthruCmd(p, &retry, 0, 0);
}
}  // namespace

U32 sendSCSIPassthru(_AK8_LIB_CMD_PARAM_T* req)
{
    const AK8_DEVICE_REQUEST_RULES rules{"sendSCSIPassthru",
                                         AK8_STATUS_WRONG_BUFFER_COUNT,
                                         1,
                                         2,
                                         sizeof(_AK8_SCSI_PASSTHRU_T),
                                         static_cast<int>(offsetof(_AK8_SCSI_PASSTHRU_T, dir))};
    return ak8RunDeviceRequest(req, rules, offsetof(_AK8_SCSI_PASSTHRU_T, timeout), passthruWorker);
}
