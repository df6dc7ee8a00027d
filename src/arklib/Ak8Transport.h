#pragma once
// How the library's firmware requests travel: DCMD frames inside RAID management
// requests, MPI messages and configuration pages, the per-controller command
// timeouts, the configuration-page readers, controller discovery and the
// controllers behind the host NVMe driver.
#include <cstddef>
#include <string_view>

#include "arklib/Ak8Driver.h"
#include "arklib/Ak8LocalBuffer.h"
#include "arklib/Ak8System.h"
#include "base/Types.h"
#include "platform/HvkMgmt.h"
#include "wire/Ak8Types.h"
#include "wire/MpiWire.h"
// The firmware's opcodes and records (header-only; no link dependency).
#include "wire/Qk8Opcodes.h"
#include "wire/Qk8Records.h"

// The parameter record of the passthrough workers: the request's buffers copied.
struct AK8_MPI_COMMAND_PARAM_T {
    U32 ctrlId;
    U32 numDataBufElements;
    U16 timeout;  // seconds; 0 = the controller's MPI function timeout
    U64 context;
    _AK8_RSP_STATUS_T* cmdRsp;
    _AK8_DATA_BUF_T databuf[1];
};
constexpr std::size_t ak8MpiCommandParamSize(U32 buffers)
{
    return offsetof(AK8_MPI_COMMAND_PARAM_T, databuf) + sizeof(_AK8_DATA_BUF_T) * (buffers ? buffers : 1);
}

// One row of the DCMD header-exception list and a node of its search tree. Flag
// byte k set: write buffer k + 1 of that DCMD carries no API header.
#pragma pack(push, 1)
struct AK8_EXCEPTION_ROW {
    U32 opcode;
    U8 flags[12];
};
#pragma pack(pop)
static_assert(sizeof(AK8_EXCEPTION_ROW) == 16);

struct AK8_EXCEPTION_NODE {
    AK8_EXCEPTION_ROW row;
    AK8_EXCEPTION_NODE* left;
    AK8_EXCEPTION_NODE* right;
};

constexpr U32 AK8_EXCEPTION_ROW_COUNT = 21;
extern const AK8_EXCEPTION_ROW AK8ExceptionList[AK8_EXCEPTION_ROW_COUNT];

AK8_EXCEPTION_NODE* convertExceptionListArrayToBST(const AK8_EXCEPTION_ROW* rows, int low, int high);
U32 checkForHeader(U32 opcode, AK8_EXCEPTION_NODE** node);
void preOrder(const AK8_EXCEPTION_NODE* root);

// DCMD path and timeouts.
U32 sendDCMD(_AK8_LIB_CMD_PARAM_T* request);
U32 issueRAIDMgmtPassthruCmd(AK8_MPI_COMMAND_PARAM_T* param);
void getDCMDTimeout(AK8_CONTROLLER_T* ctrl, U16* timeout, U32 opcode);
U32 updateCommandResponseTimeouts(AK8_CONTROLLER_T* ctrl);
void bitmapWordArrayClearBit(U32* words, U32 bit);

// Controller function information: the element size and the offsets the transport reads.
constexpr U32 AK8_CTRL_FUNC_INFO_SIZE = 96;
constexpr U32 AK8_CTRL_FUNC_SEGMENT_OFF = 12;
constexpr U32 AK8_CTRL_FUNC_BDF_OFF = 14;
constexpr U32 AK8_CTRL_FUNC_STATUS_OFF = 24;

// Reads the controller's static information (DCMD QK8_DCMD_CTRL_INFO_GET); 0 only
// when the firmware answered it without a failure status and marked it filled.
U32 getStaticControllerInfo(U32 ctrlId, QK8_CTRL_STATIC_INFO* info);

// The library's own answers of three DCMDs.
U32 getPDInfo(_AK8_LIB_CMD_PARAM_T* request);
U32 getPdAUInfo(_AK8_LIB_CMD_PARAM_T* request);
U32 getControllerInfo(_AK8_LIB_CMD_PARAM_T* request);

// MPI messages and configuration pages.
U32 issueMpiPassthruCmd(AK8_MPI_COMMAND_PARAM_T* param);
U32 getConfigurationPage(U32 ctrlId, void* request, U32 requestSize, void* data, U32 dataLength, void* reply,
                         U64 context, _AK8_RSP_STATUS_T* rsp);
U32 setConfigurationPage(U32 ctrlId, void* request, U32 requestSize, void* data, U32 dataLength, void* reply,
                         U64 context, _AK8_RSP_STATUS_T* rsp);
U32 sendMpiDownloadCI(U32 ctrlId, const void* request, U32 requestSize, void* reply, U32 replyLength, void* data,
                      U64 context, U32* driverStatus);
U32 sendMpiUploadCI(U32 ctrlId, const void* request, U32 requestSize, void* reply, U32 replyLength, void* data,
                    U64 context, U32* driverStatus);

// The failure record of a configuration page the IOC refused: the request sent and
// the IOC's answer.
void ak8ConfigPageFailure(_AK8_RSP_STATUS_T* rsp, const MPI3_CONFIG_REQUEST& request,
                          const MPI3_STATUS_REPLY_DESCRIPTOR& reply);

// Configuration-page readers and IOC facts.
U32 getIOUnitPage0(U32 ctrlId, U32 ignored, void* page, _AK8_RSP_STATUS_T* rsp);
U32 getIOUnitPage10(U32 ctrlId, U32 ignored, void* page, U64 context, _AK8_RSP_STATUS_T* rsp);
U32 getSASIOUnitPage0(U32 ctrlId, void* page, U32 length, U8 action, U64 context, _AK8_RSP_STATUS_T* rsp);
U32 getPCIeIOUnitPage0(U32 ctrlId, void* page, U32 length, U8 action, U64 context, _AK8_RSP_STATUS_T* rsp);
U32 getManPage0(U32 ctrlId, U32 ignored, void* page, U64 context, _AK8_RSP_STATUS_T* rsp);
U32 getManPage1(U32 ctrlId, U32 ignored, void* page, U64 context, _AK8_RSP_STATUS_T* rsp);
U32 getEnclosurePage0(U32 ctrlId, void* page, U16 handle, U8 form, MPI3_STATUS_REPLY_DESCRIPTOR* reply,
                      _AK8_RSP_STATUS_T* rsp);
U32 getSASExpanderPage0(U32 ctrlId, void* page, U16 handle, U8 form, U64 context, _AK8_RSP_STATUS_T* rsp);
U32 getSASExpanderPage1(U32 ctrlId, U16 handle, void* page, U8 phy, U64 context, _AK8_RSP_STATUS_T* rsp);
U32 getPCIeSwitchPage0(U32 ctrlId, void* page, U16 handle, U8 form, U64 context, _AK8_RSP_STATUS_T* rsp);
U32 getPCIeSwitchPage1(U32 ctrlId, U16 handle, void* page, U8 port, U64 context, _AK8_RSP_STATUS_T* rsp);
U32 getIOUnitPage4(U32 ctrlId, U32 ignored, void* page, _AK8_RSP_STATUS_T* rsp);
U32 getDevicePage0(U32 ctrlId, void* page, U16 handle, U8 form, MPI3_STATUS_REPLY_DESCRIPTOR* reply, U64 context,
                   _AK8_RSP_STATUS_T* rsp);
U32 getIOCPage0(U32 ctrlId, U32 ignored, void* page, U64 context, _AK8_RSP_STATUS_T* rsp);
U32 getIOCPage2(U32 ctrlId, void* page, _AK8_RSP_STATUS_T* rsp);
U32 getIOCFacts(U32 ctrlId, U32 ignored, MPI3_IOC_FACTS_DATA* facts, U64 context, _AK8_RSP_STATUS_T* rsp);

// Common MPI 3 reply header: IOCStatus and IOCLogInfo of a full reply.
constexpr U32 MPI3_REPLY_IOCSTATUS_OFF = 10;
constexpr U32 MPI3_REPLY_IOCLOGINFO_OFF = 12;

U32 sendIOUnitControlReq(U32 ctrlId, MPI3_IOUNIT_CONTROL_REPLY* reply, U32 replySize, U64 context, U32* driverStatus,
                         MPI3_IOUNIT_CONTROL_REQUEST request);

// Discovery.
U32 discoverCtrlOnOS();
void SortCtrlListBasedOnSegmentNo(_AK8_CTRL_INFO_T* list, U32 count, U32* ids, U8* bus, U8* device, U8* function,
                                  U8* segment);
U32 SortCtrlListBasedOnBDF(_AK8_CTRL_INFO_T* list, U32 count);
bool isCtrlResetAllowed(AK8_CONTROLLER_T* ctrl);
U32 getAK8NVMeAdapterInfo(U32 ctrlId, AK8_DRV_ADAPTER_INFO* record);
U32 getNVMeBDFForNSPF(U32 ctrlId, AK8_ADAPTER_INFO_T* location);
U32 refreshPrintStringsTable(AK8_CONTROLLER_T* ctrl);

// The host NVMe driver's management interface.
#pragma pack(push, 1)
struct AK8_NVME_ADAPTER_ENTRY {
    char name[32];
    char signature[32];
    U64 status;  // 1 online
    U8 reserved[8];
};

// Command block of callback 17 on an NVMe management handle.
struct AK8_NVME_IOCTL_BLOCK {
    U8 submission[64];
    U8 completion[16];
    U8 reserved80;
    U8 fromDevice;  // 81
    U8 reserved82[2];
    U32 status;      // 84
    U32 dataLength;  // 88
    U8 reserved92[4];
    U64 one;          // 96
    U64 dataAddress;  // 104
    U64 zero;         // 112
};
#pragma pack(pop)
static_assert(sizeof(AK8_NVME_ADAPTER_ENTRY) == 80);
static_assert(sizeof(AK8_NVME_IOCTL_BLOCK) == 120);
static_assert(offsetof(AK8_NVME_IOCTL_BLOCK, completion) == 64);
static_assert(offsetof(AK8_NVME_IOCTL_BLOCK, fromDevice) == 81);
static_assert(offsetof(AK8_NVME_IOCTL_BLOCK, status) == 84);
static_assert(offsetof(AK8_NVME_IOCTL_BLOCK, dataLength) == 88);
static_assert(offsetof(AK8_NVME_IOCTL_BLOCK, one) == 96);
static_assert(offsetof(AK8_NVME_IOCTL_BLOCK, dataAddress) == 104);
static_assert(offsetof(AK8_NVME_IOCTL_BLOCK, zero) == 112);

constexpr U32 AK8_NVME_LIST_MAX = 64;  // the listing's second block: 64 entries, 5120 bytes
constexpr U8 AK8_NVME_ADMIN_SEND = 0xC1;
constexpr U8 AK8_NVME_ADMIN_RECEIVE = 0xC2;
constexpr U8 AK8_BUF_TYPE_MPI_REQUEST = 0x20;
constexpr U32 AK8_NVME_SQE_ADDRESS_OFF = 24;
constexpr U32 AK8_NVME_SQE_LENGTH_OFF = 36;
constexpr U32 AK8_NVME_SQE_CDW10_OFF = 40;
constexpr U32 AK8_NVME_SQE_CDW12_OFF = 48;
constexpr U32 AK8_NVME_SQE_TAG_OFF = 56;
constexpr U32 AK8_NVME_CQE_STATUS_OFF = 14;  // within the completion entry
constexpr U32 AK8_NVME_IDENTIFY_SIZE = 4096;

extern HvkMgmtCallbackInfo globalCallbacks[1];
extern HvkMgmtCallbackInfo nvmeCallbacks[2];

// Total bytes of the transfer buffer for a command block (0 when it cannot be formed).
U32 ak8NvmeTransferSize(const AK8_MPI_CMD_BLOCK* block);
U32 Nvme_Ioctl(HvkMgmtHandle handle, U32 kind, AK8_NVME_IOCTL_BLOCK* block);
U32 Nvme_AdminPassthru(HvkMgmtHandle handle, AK8_NVME_IOCTL_BLOCK* block, U16* value);
U32 issueNVMeVendorSpecificAdminCmd(AK8_MPI_CMD_BLOCK* block, U8 opcode, U32 dword10, U16* value, void* buffer,
                                    U32 length);

// A request block the library builds for its own DCMDs: the frame in buffer 0,
// the DCMD's buffers from 1 on. A failed allocation leaves `ok()` false.
class Ak8DcmdRequest {
 public:
    Ak8DcmdRequest(U32 ctrlId, U32 opcode, U32 buffers);
    ~Ak8DcmdRequest();
    Ak8DcmdRequest(const Ak8DcmdRequest&) = delete;
    Ak8DcmdRequest& operator=(const Ak8DcmdRequest&) = delete;
    bool ok() const { return req_.ok(); }
    _AK8_LIB_CMD_PARAM_T* get() { return req_.as<_AK8_LIB_CMD_PARAM_T>(); }
    _AK8_DCMD_PASSTHRU_T& frame() { return frame_; }
    void buf(U32 index, void* address, U32 length, U32 flags);

 private:
    Ak8LocalBuffer<ak8LibCmdSize(12)> req_;
    _AK8_DCMD_PASSTHRU_T frame_;
};

// Address of a request buffer.
template <typename T = U8>
inline T* ak8BufPtr(const _AK8_DATA_BUF_T& b)
{
    return reinterpret_cast<T*>(static_cast<uintptr_t>(b.address));
}

// The adapter state a driver's adp_state gives a record; false for values above 4,
// which leave the record as it is.
bool ak8ApplyAdapterState(AK8_CONTROLLER_T* ctrl, U8 adpState);
// The condition the IOC exceptions of the facts give; `listFill` sets "good" for no
// exception where discovery keeps what it had.
void ak8RefineCondition(AK8_CONTROLLER_T* ctrl, const MPI3_IOC_FACTS_DATA& facts, bool listFill);
