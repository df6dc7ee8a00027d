#pragma once
// The request facade: every controller operation of the program becomes one request
// block for the controller access library. Each method returns 0 or the code of the
// response handler; the handler keeps the failure's text for the command output.
#include <cstddef>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "wire/Ak8Types.h"
#include "wire/MpiWire.h"
#include "wire/Qk8Records.h"

// Records of variable size that the facade allocates (zeroed) and hands over on
// success; their new owner releases them with qk8FreeRecord.
void* qk8AllocRecord(U32 bytes);
void qk8FreeRecord(void* record);

// Library status of a reply whose header claims more than its record can hold: such a
// reply is refused instead of sized ("Invalid data buffer elements").
constexpr U32 kQk8ReplyTooLarge = 0x10000014;

// The bytes a counted-array reply needs (its header and every element it announces), or
// 0 when that is more than the record can hold: 65535 elements of the record's own
// element size. A lying header must never decide how much the tool allocates.
U32 qk8ArrayReplyBytes(const QK8_ARRAY_HEADER& header, U32 elementBytes);

// Bytes of the response status written to the trace log after a failure: the
// status up to its buffer statuses, but never past its end, whatever count of
// buffer statuses the library reported.
U32 ak8RspDumpLength(U32 numberOfElements);

// An MPI 3 configuration page as it travels: the page header, then the page data
// (the header's pageLength words in all, header included).
struct _AK8_CONFIG_PAGE {
    AK8_CONFIG_PAGE_HEADER pageHeader;
    U8 pageData[1];
};
static_assert(offsetof(_AK8_CONFIG_PAGE, pageData) == 8);

class ArkLIBFacade {
 public:
    static ArkLIBFacade* getInstance();

    // Frame.
    _AK8_DATA_BUF_T fillAKDataBuf(U64 address, U32 length, U32 flags);
    int issueArklibCmd(U32 ctrlId, U32 numDataBufElements, U64 cmdType, U64 cmd, _AK8_RSP_STATUS_T& akResponse,
                       ArrayList<_AK8_DATA_BUF_T>* dataBufList, CMD_PARAM_0 cmdParam0);
    U32 fireArklibCommand(_AK8_LIB_CMD_PARAM_T& cmdParam);
    bool isSCSIRetryNeeded(_AK8_RSP_STATUS_T respStat);
    bool isAllocatedBufferLengthEnough(ArrayList<_AK8_DATA_BUF_T>* dataBufList);
    int getUpdatedCtrlRef(int ctrlId, U32* ctrlRef);
    // Refuses a reply the frame cannot take (kQk8ReplyTooLarge): the response handler
    // keeps the status and its text for the command output, as for a failed request.
    int refuseReply(const char* method, U32 status);

    // Controller information and identity.
    int getControllerInfo(U32 ctrlId, QK8_CTRL_STATIC_INFO** staticCtrlInfo, QK8_CTRL_DYNAMIC_INFO** dynamicCtrlInfo,
                          QK8_CTRL_RECEPTACLE_INFO_ARRAY** receptacleInfoArray, QK8_CTRL_OEM_INFO** oemCtrlInfo,
                          QK8_CTRL_STATIC_INFO** populatedStaticCtrlInfo,
                          QK8_CTRL_DYNAMIC_INFO** populatedDynamicCtrlInfo, QK8_CTRL_PSOC_INFO** psocCtrlInfo,
                          QK8_CTRL_PSOC_INFO** populatedPsocCtrlInfo);
    int getCtrlProperties(U32 ctrlId, QK8_CTRL_PROPERTIES** ctrlProp, QK8_CTRL_PROPERTIES** populatedCtrlProp,
                          QK8_CTRL_PROPERTIES** modifiableCtrlProp, QK8_CTRL_PROPERTIES** factoryDefaultsCtrlProp);
    int setControllerProperties(int ctrlId, QK8_CTRL_PROPERTIES* qkCtrlProperties);
    int getQueryList(U32 ctrlId, DCMD_MBOX mbox, QK8_BITMAP** qkBitmap);
    int getControllerPersonality(U32 ctrlId, QK8_CTRL_PERSONALITY_INFO_ARRAY** personalityInfoArray);
    int setControllerPersonality(int ctrlId, DCMD_MBOX mbox);
    int setFactoryDefaultSettings(U32 ctrlId, bool resetProfile);
    int setFactoryRepurpose(U32 ctrlId);
    int getNVCacheInfo(U32 ctrlId, QK8_NVCACHE_INFO* ptrCacInfo);
    int issueFlashEraseOperation(U32 ctrlId, QK8_NVCACHE_INFO* ptrCacInfo);
    int getHostInformation(U32 ctrlId, QK8_HOST_INFO** hostInfo, QK8_GENERIC_DATA** genericData);
    int getPCIInfo(int ctrlId, _AK8_PCI_INFORMATION** pciInfo);
    int getOSDeviceNameList(U32 ctrlId, U16 persistentId, _AK8_OS_DEVICE_NAME_LIST_T** osDeviceNameList);
    int getBootDeviceInfo(U32 ctrlId, _AK8_BOOT_DEVICE_INFO_INPUT** bootInfo, _AK8_BOOT_DEVICE_INFO_LIST** bootDevList);
    int issueCtrlRestart(int ctrlId);
    int getControllerList(_AK8_CTRL_LIST_T** akCtrlList);

    // Passthrough. Reads (direction AK8_DIR_READ) or writes (AK8_DIR_WRITE) the
    // first requestLength bytes of one configuration page; the header of
    // configPageInfo is set here.
    int issueMPIConfigPagePassthru(int ctrlId, _AK8_CONFIG_PAGE_INFO* configPageInfo, _AK8_CONFIG_PAGE* configPage,
                                   U16 requestLength, U8 direction);
    // One MPI 3 message: the function fixes the request and reply frame sizes (IOC
    // facts 32 and 16, IO unit control 64 and 64, diagnostic buffer manage 16 and
    // 16; others none). The reply and the optional data buffer travel in
    // `direction`; they are filled on success.
    int issueMPIMessagePassthru(int ctrlId, U8* mpiRequestBuffer, U8* mpiReplyBuffer, U16 mpiFunction, U8 direction,
                                U8* dataBuffer, U32 dataBufSize);

 protected:
    ArkLIBFacade() = default;

 private:
    ArkLIBFacade(const ArkLIBFacade&) = delete;
    ArkLIBFacade& operator=(const ArkLIBFacade&) = delete;

    // One DCMD: frame in buffer 0, empty write buffer 1, then `records` (address,
    // length, direction triples); a mailbox-only request passes none.
    int sendDcmd(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox, const _AK8_DATA_BUF_T* records,
                 U32 count);
    // A DCMD that changes controller-wide state: reads the reference afresh and sends
    // it in mailbox w[0]; a failed read stops it before anything is sent.
    int sendRefDcmd(const char* method, U32 ctrlId, U32 opcode, DCMD_MBOX mbox, const _AK8_DATA_BUF_T* records,
                    U32 count);
};

// The RAID configuration, logical-drive and drive-operation requests build on the
// same frame.
class ArkLIBFacadeQK : public ArkLIBFacade {
 public:
    static ArkLIBFacadeQK* getInstance();

 private:
    ArkLIBFacadeQK() = default;
};
