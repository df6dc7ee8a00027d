// The frame every facade request shares: building one request block per send, the
// SCSI re-send rule, the evaluation by the response handler, the two-pass sizing of
// replies whose size is not known in advance and the controller reference refresh.
#include "facade/ArkLIBFacade.h"
#include "wire/Address.h"

#include <cstring>
#include <new>
#include <vector>

#include "arklib/Ak8LocalBuffer.h"
#include "facade/FacadeSend.h"
#include "facade/RequestParts.h"
#include "facade/response/ResponseHandler.h"
#include "output/CLIHelper.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8Requests.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Controller.h"

namespace {

constexpr U32 kDcmdFrameBytes = sizeof(_AK8_DCMD_PASSTHRU_T);
constexpr U32 kMaxScsiResends = 30;
constexpr U8 kScsiCheckCondition = 2;

bool isScsiPassthru(U64 cmdType, U64 cmd)
{
    return static_cast<U8>(cmdType) == AK8_PASSTHRU_CMD_TYPE && static_cast<U16>(cmd) == AK8_SCSI_PASSTHRU;
}

const _AK8_SCSI_STAT& scsiOf(const _AK8_RSP_STATUS_T& r)
{
    return r.status.fwStatus.extStatus.scsiStat;
}

// A request block lives only for one send: the usual few buffers fit on the stack,
// more take the heap.
class RequestBlock {
 public:
    explicit RequestBlock(U32 buffers) : bytes_(ak8LibCmdSize(buffers))
    {
        if (!bytes_.ok())
            throw std::bad_alloc();
    }
    _AK8_LIB_CMD_PARAM_T* get() const { return bytes_.as<_AK8_LIB_CMD_PARAM_T>(); }

 private:
    Ak8LocalBuffer<ak8LibCmdSize(16)> bytes_;
};

void fillFrame(_AK8_DCMD_PASSTHRU_T& frame, U32 opcode, const DCMD_MBOX& mbox)
{
    memset(&frame, 0, sizeof frame);
    qk8SetRegularHeader(frame.header, kDcmdFrameBytes);
    frame.opCode = opcode;
    frame.mbox = mbox;
}

}  // namespace

void* qk8AllocRecord(U32 bytes)
{
    void* p = ::operator new(bytes ? bytes : 1);
    memset(p, 0, bytes ? bytes : 1);
    return p;
}

void qk8FreeRecord(void* record)
{
    ::operator delete(record);
}

U32 qk8ArrayReplyBytes(const QK8_ARRAY_HEADER& header, U32 elementBytes)
{
    U64 needed =
        static_cast<U64>(header.availableNumberOfElements) * header.sizeOfEachElementInBytes + sizeof(QK8_ARRAY_HEADER);
    U64 most = 0xFFFFull * elementBytes + sizeof(QK8_ARRAY_HEADER);
    return needed > most ? 0 : static_cast<U32>(needed);
}

bool qk8ArrayReplyPlaced(const void* record, U32 length)
{
    if (!record || length < sizeof(QK8_ARRAY_HEADER))
        return true;
    QK8_ARRAY_HEADER h;
    memcpy(&h, record, sizeof h);
    if (h.numberOfArrayElements > h.availableNumberOfElements)
        return false;
    // Another header type sized no pass: everything it announces must lie in the buffer.
    U16 announced =
        ak8HeaderType(h.info) == AK8_API_HEADER_TYPE_ARRAY ? h.numberOfArrayElements : h.availableNumberOfElements;
    return sizeof h + static_cast<U64>(announced) * h.sizeOfEachElementInBytes <= length;
}

U32 ak8RspDumpLength(U32 numberOfElements)
{
    U64 wanted = 1320 + 8 * static_cast<U64>(numberOfElements);
    return wanted > sizeof(_AK8_RSP_STATUS_T) ? static_cast<U32>(sizeof(_AK8_RSP_STATUS_T)) : static_cast<U32>(wanted);
}

ArkLIBFacade* ArkLIBFacade::getInstance()
{
    static ArkLIBFacade instance;
    return &instance;
}

_AK8_DATA_BUF_T ArkLIBFacade::fillAKDataBuf(U64 address, U32 length, U32 flags)
{
    _AK8_DATA_BUF_T d;
    memset(&d, 0, sizeof d);
    d.address = address;
    d.length = length;
    d.flags = flags;
    return d;
}

U32 ArkLIBFacade::fireArklibCommand(_AK8_LIB_CMD_PARAM_T& cmdParam)
{
    DEBUG_LOG(1, "CLI8 : ArkLIBFacade::fireArklibCommand Entering\n");
    U32 ret = facadeLibCommand()(&cmdParam);
    DEBUG_LOG(1, "CLI8 : ArkLIBFacade::fireArklibCommand Exiting with retCode:0x%x\n", ret);
    return ret;
}

bool ArkLIBFacade::isSCSIRetryNeeded(_AK8_RSP_STATUS_T respStat)
{
    const _AK8_SCSI_STAT& s = scsiOf(respStat);
    DEBUG_LOG(3, "ArkLIBFacade::isSCSIRetryNeeded - SCSI Opcode:%d SCSIState:%d SCSIStatus:%d senseDataLength:%d",
              s.cdb[0], s.scsiState, s.scsiStatus, static_cast<int>(s.senseDataLength));
    U8 key = 0, asc = 0, ascq = 0, format = 0;
    if (s.scsiStatus == kScsiCheckCondition && s.senseDataLength != 0) {
        format = s.senseData[0] & 0x7F;
        if (format == 0x70 || format == 0x71) {
            key = s.senseData[2] & 0x0F;
            asc = s.senseData[12];
            ascq = s.senseData[13];
        } else if (format == 0x72 || format == 0x73) {
            key = s.senseData[1] & 0x0F;
            asc = s.senseData[2];
            ascq = s.senseData[3];
        } else {
            key = 5;
            asc = 0x20;
            ascq = 0;
        }
    }
    DEBUG_LOG(4, "ArkLIBFacade::isSCSIRetryNeeded SenseFormat:0x%x SenseKey:0x%x ASC:0x%x ASCQ:0x%x", format, key, asc,
              ascq);
    if (key == 0x0B && asc == 0x0B && ascq == 0x13)
        return false;
    return key == 0x06 || key == 0x0B;
}

int ArkLIBFacade::issueArklibCmd(U32 ctrlId, U32 numDataBufElements, U64 cmdType, U64 cmd,
                                 _AK8_RSP_STATUS_T& akResponse, ArrayList<_AK8_DATA_BUF_T>* dataBufList,
                                 CMD_PARAM_0 cmdParam0)
{
    // The block describes exactly the descriptors the list holds.
    U32 count = dataBufList ? dataBufList->getCount() : 0;
    RequestBlock block(count);
    for (U32 i = 0; i < count; ++i)
        block.get()->databuf[i] = dataBufList->get(static_cast<U16>(i));
    return issueBlock(*block.get(), ctrlId, numDataBufElements, count, cmdType, cmd, akResponse, cmdParam0);
}

int ArkLIBFacade::issueArklibCmd(U32 ctrlId, U64 cmdType, U64 cmd, _AK8_RSP_STATUS_T& akResponse,
                                 const _AK8_DATA_BUF_T* buffers, U32 count, CMD_PARAM_0 cmdParam0)
{
    RequestBlock block(count);
    for (U32 i = 0; i < count; ++i)
        block.get()->databuf[i] = buffers[i];
    return issueBlock(*block.get(), ctrlId, count, count, cmdType, cmd, akResponse, cmdParam0);
}

int ArkLIBFacade::issueBlock(_AK8_LIB_CMD_PARAM_T& request, U32 ctrlId, U32 asked, U32 count, U64 cmdType, U64 cmd,
                             _AK8_RSP_STATUS_T& akResponse, CMD_PARAM_0 cmdParam0)
{
    DEBUG_LOG(3, "CLI8 : ArkLIBFacade::issueArklibCmd Entering ctrlId=%d\n", ctrlId);
    if (asked != count)
        DEBUG_LOG(2, "CLI8 : ArkLIBFacade::issueArklibCmd - %u descriptors asked, %u in the list", asked, count);
    _AK8_LIB_CMD_PARAM_T* block = &request;
    block->ctrlId = ctrlId;
    block->numDataBufElements = count;
    block->cmdType = static_cast<U8>(cmdType);
    block->cmd = static_cast<U16>(cmd);
    block->cmdParam0 = cmdParam0;
    DEBUG_LOG(4, "CLI8 : ArkLIBFacade::issueArklibCmd - ctrlId:%d numDataBufElements:%d cmdType:0x%x cmd:0x%x", ctrlId,
              count, block->cmdType, block->cmd);

    U32 ret = fireArklibCommand(*block);
    if (isScsiPassthru(cmdType, cmd) && scsiOf(block->cmdRsp).scsiStatus == kScsiCheckCondition) {
        for (U32 n = 0; n < kMaxScsiResends; ++n) {
            DEBUG_LOG(3, "CLI8 : ArkLIBFacade::issueArklibCmd - retCode:%x scsiStat:0x%x", ret,
                      scsiOf(block->cmdRsp).scsiStatus);
            if (scsiOf(block->cmdRsp).scsiStatus != kScsiCheckCondition || !isSCSIRetryNeeded(block->cmdRsp))
                break;
            memset(&block->cmdRsp, 0, sizeof block->cmdRsp);
            facadeSleep()(1);
            ret = fireArklibCommand(*block);
        }
    }
    akResponse = block->cmdRsp;

    int code = static_cast<int>(ResponseHandler::checkAk8Response(block));
    if (code != 0) {
        // However many buffer statuses the library claims, the dump stays inside the
        // response status.
        U32 n = block->cmdRsp.dataBufStatus.dataBufStat.numberOfElements;
        DEBUG_LOG_HEXDUMP(4, &block->cmdRsp, static_cast<int>(ak8RspDumpLength(n)));
    }

    U16 cmdExtStatus = 0;
    CLIHelper::doneWithInfo = 0;
    if (block->cmdRsp.AKExtStat == AK8_STAT_EXT_DCMD) {
        const _AK8_DCMD_STAT& d = block->cmdRsp.status.fwStatus.extStatus.dcmdStat;
        cmdExtStatus = static_cast<U16>(d.fwExtStatus[0] & 0xFFFF);
        if (d.fwStatus == QK8_DCMD_STAT_OK_WITH_INFO)
            CLIHelper::doneWithInfo = cmdExtStatus;
        if (d.fwStatus == QK8_DCMD_STAT_OK_WITH_INFO && (cmdExtStatus == QK8_DCMD_STAT_EXT_HOST_REBOOT_REQUIRED ||
                                                         cmdExtStatus == QK8_DCMD_STAT_EXT_CTRL_RESET_REQUIRED)) {
            CLIHelper::resetStatus = static_cast<U8>(cmdExtStatus);
            code = 0;
        }
    }
    if (code == 0 || cmdExtStatus == QK8_DCMD_STAT_EXT_LOCKED_FOREIGN_CONFIG)
        ResponseHandler::handleQK8BufferStatus(block);

    DEBUG_LOG(3, "CLI8 : ArkLIBFacade::issueArklibCmd Exiting with retCode:%x cmdExtStatus =%d\n", code, cmdExtStatus);
    return code;
}

bool ArkLIBFacade::isAllocatedBufferLengthEnough(ArrayList<_AK8_DATA_BUF_T>* dataBufList)
{
    if (!dataBufList)
        return true;
    for (U16 i = 2; i < dataBufList->getCount(); ++i) {
        _AK8_DATA_BUF_T d = dataBufList->get(i);
        if (d.length == 0 || d.address == 0 || d.length < sizeof(QK8_ARRAY_HEADER))
            continue;
        QK8_ARRAY_HEADER h;
        memcpy(&h, reinterpret_cast<const void*>(static_cast<uintptr_t>(d.address)), sizeof h);
        if (ak8HeaderType(h.info) != AK8_API_HEADER_TYPE_ARRAY)
            continue;
        // Always measured against the first-pass size, whatever this buffer's length.
        if (qk8ArrayNeededBytes(h) > qk8req::kFirstPassBytes)
            return false;
    }
    return true;
}

int ArkLIBFacade::sendDcmd(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox,
                           const _AK8_DATA_BUF_T* records, U32 count)
{
    _AK8_RSP_STATUS_T rsp;
    return sendDcmd(method, ctrlId, opcode, mbox, records, count, rsp);
}

int ArkLIBFacade::sendDcmd(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox,
                           const _AK8_DATA_BUF_T* records, U32 count, _AK8_RSP_STATUS_T& rsp)
{
    _AK8_DCMD_PASSTHRU_T frame;
    fillFrame(frame, opcode, mbox);
    U32 buffers = count + 2;
    RequestBlock block(buffers);
    _AK8_DATA_BUF_T* d = block.get()->databuf;
    d[0] = fillAKDataBuf(addr(&frame), kDcmdFrameBytes, AK8_DIR_WRITE);
    d[1] = fillAKDataBuf(0, 0, AK8_DIR_WRITE);
    for (U32 i = 0; i < count; ++i)
        d[i + 2] = records[i];
    DEBUG_LOG(3, "%s DCMD OpCode: 0x%X", method, opcode);
    CMD_PARAM_0 param;
    memset(&param, 0, sizeof param);
    memset(&rsp, 0, sizeof rsp);
    return issueBlock(*block.get(), ctrlId, buffers, buffers, AK8_PASSTHRU_CMD_TYPE, AK8_DCMD_PASSTHRU, rsp, param);
}

int ArkLIBFacade::sendRefDcmd(const char* method, U32 ctrlId, U32 opcode, DCMD_MBOX mbox,
                              const _AK8_DATA_BUF_T* records, U32 count)
{
    U32 ref = 0;
    int code = getUpdatedCtrlRef(static_cast<int>(ctrlId), &ref);
    if (code != 0)
        return code;
    mbox.w[0] = ref;
    return sendDcmd(method, ctrlId, opcode, mbox, records, count);
}

int ArkLIBFacade::getUpdatedCtrlRef(int ctrlId, U32* ctrlRef)
{
    DEBUG_LOG(3, "ArkLIBFacade::getUpdatedCtrlRef Entering\n");
    auto* info = static_cast<QK8_CTRL_STATIC_INFO*>(qk8AllocRecord(sizeof(QK8_CTRL_STATIC_INFO)));
    DCMD_MBOX mbox;
    memset(&mbox, 0, sizeof mbox);
    _AK8_DATA_BUF_T rec = fillAKDataBuf(addr(info), sizeof *info, AK8_DIR_READ);
    int code =
        sendDcmd("ArkLIBFacade::getUpdatedCtrlRef", static_cast<U32>(ctrlId), QK8_DCMD_CTRL_INFO_GET, mbox, &rec, 1);
    if (code == 0 && ctrlRef)
        *ctrlRef = info->ref.ref;
    qk8FreeRecord(info);
    DEBUG_LOG(3, "ArkLIBFacade::getUpdatedCtrlRef Exiting retCode:0x%x\n", code);
    return code;
}

int ArkLIBFacade::checkArrayReplies(const char* method, std::span<const _AK8_DATA_BUF_T> arrays)
{
    for (size_t i = 0; i < arrays.size(); ++i) {
        const _AK8_DATA_BUF_T& d = arrays[i];
        if (d.address == 0 || d.length == 0)
            continue;
        const void* record = reinterpret_cast<const void*>(static_cast<uintptr_t>(d.address));
        if (qk8ArrayReplyPlaced(record, d.length))
            continue;
        QK8_ARRAY_HEADER h;
        memcpy(&h, record, sizeof h);
        DEBUG_LOG(2, "%s - array %u: header type %u, %u of %u elements of %u bytes in %u", method,
                  static_cast<unsigned>(i), ak8HeaderType(h.info), h.numberOfArrayElements, h.availableNumberOfElements,
                  h.sizeOfEachElementInBytes, d.length);
        return refuseReply(method, kQk8ReplyTooLarge);
    }
    return 0;
}

int ArkLIBFacade::checkArrayReplies(const char* method, std::span<const Qk8Entry> arrays)
{
    std::vector<_AK8_DATA_BUF_T> d;
    for (const Qk8Entry& e : arrays)
        d.push_back(fillAKDataBuf(e.record ? addr(e.record) : 0, e.record ? e.length : 0, e.dir));
    return checkArrayReplies(method, d);
}

int ArkLIBFacade::refuseReply(const char* method, U32 status)
{
    DEBUG_LOG(2, "%s reply refused: its header claims more than the record holds (0x%x)", method, status);
    RequestBlock block(0);
    block.get()->cmdRsp.AKStatus = status;
    return static_cast<int>(ResponseHandler::checkAk8Response(block.get()));
}
