// Device passthrough and topology requests: a SCSI command to a drive or enclosure,
// an NVMe command, an SMP frame, the MPI 3 diagnostic buffer upload, and the
// library's topology block in two passes. The caller's record travels in buffer 0.
#include <cstring>

#include "facade/ArkLIBFacadeDevicePassthru.h"
#include "facade/RequestParts.h"
#include "wire/Ak8Requests.h"

using namespace qk8req;

// The offsets of the passthrough records that the facade and its callers fill.
static_assert(offsetof(_AK8_SMP_PASSTHRU_T, changeCount) == 8);
static_assert(offsetof(_AK8_NVME_ENCAPSULATION_T, changeCount) == 8);
static_assert(offsetof(_AK8_NVME_ENCAPSULATION_T, pad) == 15);
static_assert(offsetof(_AK8_NVME_ENCAPSULATION_T, errorResponseAllocationLength) == 18);
static_assert(offsetof(_AK8_NVME_ENCAPSULATION_T, pad1) == 22);
static_assert(offsetof(_AK8_NVME_ENCAPSULATION_T, pad2) == 156);

namespace {

constexpr U32 kDiagUploadRequestBytes = 48;
constexpr U32 kDiagUploadReplyBytes = 32;

// The most a topology block may claim before it sizes an allocation.
constexpr U32 kMaxTopologyBytes = kMaxSecondPassBytes;

_AK8_DATA_BUF_T dataOf(const _CLI_PT_DATA_BUF_T* d)
{
    _AK8_DATA_BUF_T b;
    memset(&b, 0, sizeof b);
    if (d) {
        b.address = d->address;
        b.length = d->length;
        b.flags = d->flags;
    }
    return b;
}

}  // namespace

ArkLIBFacadeDevicePassthru* ArkLIBFacadeDevicePassthru::getInstance()
{
    static ArkLIBFacadeDevicePassthru instance;
    return &instance;
}

int ArkLIBFacadeDevicePassthru::issueSCSIPassthru(int ctrlId, _AK8_SCSI_PASSTHRU_T* scsiPassthru,
                                                  _CLI_PT_DATA_BUF_T* dataBuf)
{
    Trace t("ArkLIBFacade::issueSCSIPassthru");
    if (!scsiPassthru)
        return t.exit(-1);
    qk8SetRegularHeader(scsiPassthru->header, sizeof *scsiPassthru);
    _AK8_DATA_BUF_T b[2] = {record(scsiPassthru, sizeof *scsiPassthru, AK8_DIR_WRITE), dataOf(dataBuf)};
    scsiPassthru->dir = static_cast<U8>(b[1].flags);
    return t.exit(sendLib(this, static_cast<U32>(ctrlId), AK8_PASSTHRU_CMD_TYPE, AK8_SCSI_PASSTHRU, b, 2, zeroParam()));
}

int ArkLIBFacadeDevicePassthru::issueNVMEPassthru(int ctrlId, _AK8_NVME_ENCAPSULATION_T* nvmePassthru,
                                                  _CLI_PT_DATA_BUF_T* dataBuf)
{
    Trace t("ArkLIBFacade::issueNVMEPassthru");
    if (!nvmePassthru)
        return t.exit(-1);
    qk8SetRegularHeader(nvmePassthru->header, sizeof *nvmePassthru);
    _AK8_DATA_BUF_T b[2] = {record(nvmePassthru, sizeof *nvmePassthru, AK8_DIR_WRITE), dataOf(dataBuf)};
    nvmePassthru->dir = static_cast<U8>(b[1].flags);
    return t.exit(
        sendLib(this, static_cast<U32>(ctrlId), AK8_PASSTHRU_CMD_TYPE, AK8_NVME_ENCAP_PASSTHRU, b, 2, zeroParam()));
}

int ArkLIBFacadeDevicePassthru::issueSMPPassthru(int ctrlId, _AK8_SMP_PASSTHRU_T* smpPassthru, U8* requestBuf,
                                                 U32 requestLength, U8* responseBuf, U32 responseLength)
{
    Trace t("ArkLIBFacade::issueSMPPassthru");
    if (!smpPassthru)
        return t.exit(-1);
    qk8SetRegularHeader(smpPassthru->header, sizeof *smpPassthru);
    // Both frames travel as read buffers; the library checks buffer 0's direction only.
    _AK8_DATA_BUF_T b[3] = {record(smpPassthru, sizeof *smpPassthru, AK8_DIR_WRITE),
                            record(requestBuf, requestLength, AK8_DIR_READ),
                            record(responseBuf, responseLength, AK8_DIR_READ)};
    return t.exit(sendLib(this, static_cast<U32>(ctrlId), AK8_PASSTHRU_CMD_TYPE, AK8_SMP_PASSTHRU, b, 3, zeroParam()));
}

int ArkLIBFacadeDevicePassthru::issueMPIMessagePassthruDiagBufferUpload(int ctrlId, U8* mpiRequestBuffer,
                                                                        U8* mpiReplyBuffer, U8* /*mpi3StatusReply*/,
                                                                        U8* dataBuffer, U32 dataBufSize)
{
    Trace t("ArkLIBFacade::issueMPIMessagePassthruDiagBufferUpload");
    _AK8_DATA_BUF_T b[3] = {record(mpiRequestBuffer, kDiagUploadRequestBytes, AK8_DIR_WRITE),
                            record(mpiReplyBuffer, kDiagUploadReplyBytes, AK8_DIR_READ),
                            record(dataBuffer, dataBufSize, AK8_DIR_READ)};
    return t.exit(sendLib(this, static_cast<U32>(ctrlId), AK8_PASSTHRU_CMD_TYPE, AK8_MPI_MSG_PASSTHRU, b,
                          dataBuffer ? 3 : 2, zeroParam()));
}

int ArkLIBFacadeDevicePassthru::getTopology(int ctrlId, U8** topologyControllerDevice, U32* bytes)
{
    Trace t("ArkLIBFacade::getTopology");
    if (!topologyControllerDevice)
        return t.exit(-1);
    _AK8_API_HEADER head;
    memset(&head, 0, sizeof head);
    _AK8_DATA_BUF_T b = record(&head, sizeof head, AK8_DIR_READ);
    int code = sendLib(this, static_cast<U32>(ctrlId), AK8_CTRL_CMD_TYPE, AK8_GET_TOPOLOGY_INFO, &b, 1, zeroParam());
    if (code != 0)
        return t.exit(code);
    U32 size = head.availableSizeInBytes;
    if (size > kMaxTopologyBytes)
        return t.exit(refuseReply(t.name, kQk8ReplyTooLarge));
    auto* block = qk8req::alloc<U8>(size);
    b = record(block, size, AK8_DIR_READ);
    code = sendLib(this, static_cast<U32>(ctrlId), AK8_CTRL_CMD_TYPE, AK8_GET_TOPOLOGY_INFO, &b, 1, zeroParam());
    if (code == 0) {
        *topologyControllerDevice = block;
        if (bytes)
            *bytes = size;
    } else
        qk8FreeRecord(block);
    return t.exit(code);
}
