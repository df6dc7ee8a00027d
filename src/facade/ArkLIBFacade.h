#pragma once
// The request facade: every controller operation of the program becomes one request
// block for the controller access library. Each method returns 0 or the code of the
// response handler; the handler keeps the failure's text for the command output.
#include <cstddef>
#include <functional>
#include <span>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "wire/Ak8DiagRecords.h"
#include "wire/Ak8EventRecords.h"
#include "wire/Ak8ImageRecords.h"
#include "wire/Ak8Passthru.h"
#include "wire/Ak8Types.h"
#include "wire/MpiWire.h"
#include "wire/Qk8Records.h"
#include "wire/qk8/AutoConfig.h"
#include "wire/qk8/Config.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/DriveOps.h"
#include "wire/qk8/Enclosure.h"
#include "wire/qk8/EnergyPack.h"
#include "wire/qk8/Function.h"
#include "wire/qk8/LogicalDrive.h"
#include "wire/qk8/PerfMonitor.h"
#include "wire/qk8/Phy.h"
#include "wire/qk8/PlatformSecurity.h"
#include "wire/qk8/Schedule.h"
#include "wire/qk8/SecureErase.h"
#include "wire/qk8/Security.h"
#include "wire/qk8/Snapdump.h"

// Records of variable size that the facade allocates (zeroed) and hands over on
// success; their new owner releases them with qk8FreeRecord.
void* qk8AllocRecord(U32 bytes);
void qk8FreeRecord(void* record);

// Library status of a reply whose header claims more than its record can hold: such a
// reply is refused instead of sized ("Invalid data buffer elements").
constexpr U32 kQk8ReplyTooLarge = 0x10000014;

// The largest record the facade sizes from a byte count a reply states (vital product
// data, diagnostic names): a larger claim is refused as one that lies.
constexpr U32 kQk8MaxRecordBytes = 1u << 20;

// The bytes a counted-array reply needs (its header and every element it announces), or
// 0 when that is more than the record can hold: 65535 elements of the record's own
// element size. A lying header must never decide how much the tool allocates.
U32 qk8ArrayReplyBytes(const QK8_ARRAY_HEADER& header, U32 elementBytes);

// Whether a counted-array reply that stands in a buffer of `length` bytes describes only
// what it can have placed there: no more elements placed than the firmware holds, and the
// placed elements inside the buffer; under a header of another type than array (from
// which no pass was sized) every element it announces. Readers walk the header's counts,
// so a reply that fails this is refused, never read.
bool qk8ArrayReplyPlaced(const void* record, U32 length);

// Bytes of the response status written to the trace log after a failure: the
// status up to its buffer statuses, but never past its end, whatever count of
// buffer statuses the library reported.
U32 ak8RspDumpLength(U32 numberOfElements);

// One buffer of a DCMD after buffer 1: a record of the caller (`record`, `length`,
// `dir`; a null record travels as an empty buffer of its direction) or, with `out` 0
// or above, the facade's variable-size output of that index.
struct Qk8Entry {
    const void* record;
    U32 length;
    U32 dir;
    int out = -1;
    // Sent with the first pass only: a second pass leaves the buffer out, and what the
    // first pass wrote into it stands.
    bool firstPassOnly = false;
};

// How a variable-size output is sized: a counted array (header `availableNumberOfElements`
// x `sizeOfEachElementInBytes`), a bit set (`numberOfValidBits`) or a record that states
// its bytes after its header (`QK8_API_HEADER.availableSizeInBytes`, at most
// kQk8MaxRecordBytes).
enum class Qk8Form : U8 { Array, Bitmap, Bytes };

// A variable-size output the facade allocates: the caller's slot, its first-pass
// length, and the element size its array declares (which bounds a second pass); an
// element size of 0 keeps the first-pass record (a fixed-size output). The rest
// describe the records whose header does not open them or whose second pass is not
// the header's own size.
struct Qk8Out {
    void** slot;
    U32 firstBytes;
    U32 elementBytes;
    Qk8Form form = Qk8Form::Array;
    // Where the array header (or bit set) stands in the record.
    U32 headerAt = 0;
    // A second pass holds this many times the elements' bytes.
    U32 sizeFactor = 1;
    // A second pass is sized by `elementBytes`, not by the header's stride.
    bool fixedElement = false;
    // A first pass announcing at most this many elements stands (0: judged by bytes).
    U16 standsUpTo = 0;
    // The first-pass record already holds one element: a second pass adds the others.
    bool holdsOne = false;
    // The most a second pass allocates besides 65535 elements of `elementBytes` (0: no
    // other bound).
    U32 maxBytes = 0;
    // Receives the length of the record handed over, when given.
    U32* handedBytes = nullptr;
    // Passes the array check before it is handed over (records whose header counts
    // something else, and whose readers are bounded by `handedBytes`, do not).
    bool checked = true;
    // Handed over only from a second pass: a first pass that stands releases it and
    // leaves its slot as the caller had it.
    bool secondPassOnly = false;  // Stands in its slot from before the first send: the first-pass record is the
    // caller's whatever the outcome, replaced only by a second pass that succeeds.
    bool placedFirst = false;
};

// What a failed pass leaves in the output slots: null, the caller's values, or the
// caller's values after a failed first pass and the new unfilled records after a
// failed second one (the caller then owns them).
enum class Qk8OnFailure { Null, Untouched, HandOverSecond };

// The request-wide rules of a two-pass read.
struct Qk8ArrayRules {
    Qk8OnFailure onFailure = Qk8OnFailure::Null;
    // Fixed read records are zeroed before a second pass.
    bool zeroFixed = false;
    // When output `firstStandsWhenEmpty` reports no element, the first pass stands.
    int firstStandsWhenEmpty = -1;
    // The slots hold the outputs from before the first send on (the caller sees them
    // whatever the firmware answers until a failure releases them).
    bool keptBeforeSending = false;
    // A code other than 0 under which a pass's outputs stand as its answer: no further
    // pass, the code is returned.
    int standingCode = 0;
    // Each output is judged against its own first-pass length rather than by the
    // first-pass test over the DCMD's array headers (always so for a library command).
    bool byOutputs = false;
    // Sees the outputs of a first pass that succeeded (in the order of the outputs).
    std::function<void(std::span<void* const>)> afterFirstPass;
    // Runs before a second pass; a failure ends the request with its code.
    std::function<int()> beforeSecondPass;
    // Whether a first pass that succeeded is the answer, from its outputs (in the order of
    // the outputs) and the first-pass test's verdict; unset, the verdict decides.
    std::function<bool(std::span<void* const>, bool fits)> firstStands;
};

// An MPI 3 configuration page as it travels: the page header, then the page data
// (the header's pageLength words in all, header included).
struct _AK8_CONFIG_PAGE {
    AK8_CONFIG_PAGE_HEADER pageHeader;
    U8 pageData[1];
};
static_assert(offsetof(_AK8_CONFIG_PAGE, pageData) == 8);

// The caller's data buffer of a SCSI or NVMe passthrough (the layout of a data-buffer
// descriptor); reserved0 is not passed on.
struct _CLI_PT_DATA_BUF_T {
    U64 address;
    U32 length;
    U32 flags;  // AK8_DIR
    U8 reserved0[8];
};
static_assert(sizeof(_CLI_PT_DATA_BUF_T) == 24);
static_assert(offsetof(_CLI_PT_DATA_BUF_T, length) == 8);
static_assert(offsetof(_CLI_PT_DATA_BUF_T, flags) == 12);

class ArkLIBFacade {
 public:
    static ArkLIBFacade* getInstance();

    // Frame.
    _AK8_DATA_BUF_T fillAKDataBuf(U64 address, U32 length, U32 flags);
    int issueArklibCmd(U32 ctrlId, U32 numDataBufElements, U64 cmdType, U64 cmd, _AK8_RSP_STATUS_T& akResponse,
                       ArrayList<_AK8_DATA_BUF_T>* dataBufList, CMD_PARAM_0 cmdParam0);
    // The same over `count` descriptors of an array.
    int issueArklibCmd(U32 ctrlId, U64 cmdType, U64 cmd, _AK8_RSP_STATUS_T& akResponse, const _AK8_DATA_BUF_T* buffers,
                       U32 count, CMD_PARAM_0 cmdParam0);
    U32 fireArklibCommand(_AK8_LIB_CMD_PARAM_T& cmdParam);
    bool isSCSIRetryNeeded(_AK8_RSP_STATUS_T respStat);
    bool isAllocatedBufferLengthEnough(ArrayList<_AK8_DATA_BUF_T>* dataBufList);
    int getUpdatedCtrlRef(int ctrlId, U32* ctrlRef);
    // Refuses a reply the frame cannot take (kQk8ReplyTooLarge): the response handler
    // keeps the status and its text for the command output, as for a failed request.
    int refuseReply(const char* method, U32 status);
    // 0 when every array output among `arrays` (absent ones skipped) passes
    // qk8ArrayReplyPlaced, else the refusal of the reply (kQk8ReplyTooLarge).
    int checkArrayReplies(const char* method, std::span<const _AK8_DATA_BUF_T> arrays);
    // The same over the records of entries (an array a caller keeps whatever the outcome).
    int checkArrayReplies(const char* method, std::span<const Qk8Entry> arrays);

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

    // Enclosures.
    int getEnclInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_ENCL_INFO_ARRAY** enclInfo,
                    QK8_ENCL_SLOT_MAP_ARRAY** enclSlotMapInfo, QK8_ENCL_PARTNER_LIST_ARRAY** enclPartnerListInfo,
                    QK8_ENCL_RECEPTACLE_MAP_ARRAY** enclReceptacleMapInfo, QK8_ENCL_OEM_INFO_ARRAY** enclOEMInfoArray);
    int getUpdatedEnclRef(int ctrlId, U16 enclID, U32* EnclRef);

    // Event log.
    int getEventSeqInfo(int ctrlId, _AK8_EVENT_SEQ_NUM* eventSeqNum);
    int getEventCount(int ctrlId, _AK8_EVENT_IN* eventIn, _AK8_EVENT_COUNT* eventCountInfo);
    int getEventLog(int ctrlId, _AK8_EVENT_IN* eventIn, _AK8_EVENT_INFO_LIST* eventInfoList,
                    _AK8_EVENT_DESCRIPTION_LIST* eventDescriptionList, _AK8_EVENT_ARG_DETAIL_LIST* eventDetailList,
                    _AK8_EVENT_FORMAT_STRING_LIST* eventFormatStringList);
    int clearEventLog(int ctrlId);
    int ackEventSeqNum(int ctrlId, _AK8_BOOT_EVENT_IN* eventInfo);

    // Energy pack.
    int getEnergyPackStatus(U32 ctrlId, QK8_ENERGY_PACK_STATUS** ePackStatus,
                            QK8_ENERGY_PACK_DETAILED_STATUS** ePackDetailedStatus,
                            QK8_ENERGY_PACK_DETAILED_STATUS** ePackPopulatedDetailedStatus);
    int getEnergyPackVPDInfo(U32 ctrlId, QK8_ENERGY_PACK_VPD_INFO** ePackVpdInfo,
                             QK8_ENERGY_PACK_VPD_INFO** ePackPopulatedVpdInfo);
    int getEnergyPackProperties(U32 ctrlId, QK8_ENERGY_PACK_PROPERTIES** ePackProps,
                                QK8_ENERGY_PACK_PROPERTIES** ePackPopulatedProps,
                                QK8_ENERGY_PACK_PROPERTIES** ePackModifiableProps);
    int setEnergyPackProperties(int ctrlId, QK8_ENERGY_PACK_PROPERTIES* ePackProperties);
    int startEPackLearn(U32 ctrlId, DCMD_MBOX mbox);

    // Host diagnostic buffers and the real-time trace.
    int issueDiagBufferRegister(U32 ctrlId, U8 buffType);
    int getDiagBufferQuery(U32 ctrlId, _AK8_HOST_DIAG_BUFFER_STATUS** buffStatInfo);
    int issueDiagBufferRefresh(U32 ctrlId, U8 region);
    int getDiagBufferRead(U32 ctrlId, _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT** diagInBuf, _AK8_GENERIC_DATA_T** diagOutBuf);
    int issueRTTDumpRequest(int ctrlId, U8 rttCommandType, U8** bufferData, U32 bufferSize);

    // Drive information.
    int getDriveInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_STATIC_INFO** pdStaticInfo, QK8_PD_DDF_TYPE** pdDdfType,
                     QK8_PD_DYNAMIC_INFO** pdDynamicInfo, QK8_PD_OEM_INFO** pdOemInfo,
                     QK8_PD_PATH_INFO_ARRAY** pdPathInfo, QK8_PD_STATIC_INFO** pdStaticPopulatedInfo,
                     QK8_PD_DYNAMIC_INFO** pdDynamicPopulatedInfo,
                     QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS** qkPdFipsCompInfo);
    int getDriveAUInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_AU_REF_ARRAY** pdAURefArray,
                       QK8_PD_AU_INFO_ARRAY** pdAUInfoArray, QK8_GENERIC_NUMBER_ARRAY* genNumArray,
                       QK8_GENERIC_DATA_ARRAY** pdAUSCSIBuffer, QK8_GENERIC_DATA_ARRAY** pdAUInquiryBuffer,
                       QK8_GENERIC_DATA_ARRAY** pdAUVPDBuffer, QK8_PD_AU_INFO_ARRAY** pdAUInfoPopulatedArray,
                       QK8_PD_AU_INFO_CTRL_FUNC_ARRAY** pdAuFuncInfo, bool getAUInfo, bool getAUInquiryBuffers);
    int getDriveProgress(U32 ctrlId, U16 drivePersistentId, QK8_PD_AU_PROGRESS_ARRAY** pdAUProgressArray);
    int getReconfigurInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_NVME_RECONFIGURE_INFO* reconfInfo,
                          QK8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY** reconfFmtInfoArr,
                          QK8_PD_NVME_FORMAT_INFO_ARRAY** fmtInfoArr, QK8_PD_NVME_RECONFIGURE_INFO* reconfPopInfo);

    // Drive operations.
    int setDrivePowerState(U32 ctrlId, U32 powerStateType, QK8_BITMAP* requestedDrives, QK8_BITMAP** succDrives,
                           int bitmapSize);
    int issueDriveReconfigure(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_NVME_FORMAT_INFO_ARRAY* fmtInfo);
    int sendDriveFWDownloadCommand(int ctrlId, U32 opcode, DCMD_MBOX mbox, QK8_REF_ARRAY* pdRefArr);
    int sendDriveMirrorIO(U32 ctrlId, DCMD_MBOX mbox, QK8_REF_ARRAY* pdRefArr, QK8_GENERIC_DATA* scsiIOReq,
                          QK8_PD_IO_STATUS_ARRAY** drvIOStat, U8* imageData, U32 totalImageSize);

    // Device passthrough and topology (no DCMD frame: buffer 0 is the request's own record).
    int issueSCSIPassthru(int ctrlId, _AK8_SCSI_PASSTHRU_T* scsiPassthru, _CLI_PT_DATA_BUF_T* dataBuf);
    int issueNVMEPassthru(int ctrlId, _AK8_NVME_ENCAPSULATION_T* nvmePassthru, _CLI_PT_DATA_BUF_T* dataBuf);
    int issueSMPPassthru(int ctrlId, _AK8_SMP_PASSTHRU_T* smpPassthru, U8* requestBuf, U32 requestLength,
                         U8* responseBuf, U32 responseLength);
    int issueMPIMessagePassthruDiagBufferUpload(int ctrlId, U8* mpiRequestBuffer, U8* mpiReplyBuffer,
                                                U8* mpi3StatusReply, U8* dataBuffer, U32 dataBufSize);
    // `*bytes`, when given, receives the size of the buffer handed over.
    int getTopology(int ctrlId, U8** topologyControllerDevice, U32* bytes = nullptr);

    // Firmware component images.
    int downloadComponentImage(int ctrlId, U8 action, U8* imageBuf, U32 totalImageSize, U8 writeCacheFlushRate,
                               _AK8_RSP_STATUS_T& akResp);
    int uploadComponentImage(int ctrlId, _AK8_COMPONENT_IMAGE_UPLOAD_INFO_T* componentImageUpload, U8** imgBuffer);
    // `*manifestBytes`, when given, receives the length of the manifest handed over: the
    // bound of a walk over its components.
    int readFlashComponentVersionInfo(int ctrlId, _AK8_CI_MANIFEST_DETAILS_T** flashComponentInfoList,
                                      _AK8_DRIVER_VERSION_T** driverVersion, _AK8_LIBRARY_VER_T** libVersion,
                                      bool noCtrlCase, U32* manifestBytes = nullptr);
    int readFileComponentImageDetails(U8* fileBufferPtr, U64 fileLength,
                                      _AK8_FLASH_COMPONENT_INFO_LIST_T** flashComponentInfoList,
                                      _AK8_CI_MANIFEST_DETAILS_T** componentPackageManifest);

    // SAS phys and PCIe lanes.
    int getSASPhyConnectionsInfo(int ctrlId, QK8_SAS_PHY_CONNECTION_ARRAY** sasPhyConnectionsArray);
    int getPCIeLaneConnectionsInfo(int ctrlId, QK8_PCIE_LANE_CONNECTION_ARRAY** pcieLaneConnectionsArray);
    int setSASPhyLinkspeedControl(int ctrlId, DCMD_MBOX mbox, QK8_SAS_LINK_SPEED_CONTROL_ARRAY* sasLinkspeedControlArr);
    int setPCIeLanespeedControl(int ctrlId, DCMD_MBOX mbox, QK8_PCIE_LINK_SPEED_CONTROL_ARRAY* pcieLinkspeedControlArr);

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

    // Patrol read schedule.
    int getPrProperties(int ctrlId, QK8_PR_PROPERTIES** prProperties, QK8_BITMAP** excludedLdMap, QK8_BITMAP** curPdMap,
                        QK8_BITMAP** lastPdMap, QK8_PR_PROPERTIES** populatedPrProperties,
                        QK8_PR_PROPERTIES** modifiablePrProperties, QK8_PR_PROPERTIES** defaultPrProperties);

    // Auto-configuration.
    U32 getAutoConfigurationInfo(U32 ctrlId, QK8_AUTOCFG_PROPERTIES* autoCfg_, QK8_AUTOCFG_PROPERTIES* autoCfgPop_,
                                 QK8_AUTOCFG_PROPERTIES* autoCfgMod_, QK8_AUTOCFG_SUPPORT_ARRAY** suppAutoCfg,
                                 QK8_AUTOCFG_SUPPORT_ARRAY** suppAutoCfgImm, QK8_AUTOCFG_PROPERTIES* autoCfgDefault_);
    U32 setAutoConfigurationInfo(U32 ctrlId, bool isDefaults, bool isImmediate, QK8_AUTOCFG_PROPERTIES* cfgParams,
                                 QK8_BITMAP* m_immDrives, QK8_BITMAP** m_succDrives, int bitmapSize,
                                 bool optNoAutoAssign);

    // Platform security, credentials and version numbers.
    U32 getSPDMPsecInfo(U32 ctrlId, QK8_CTRL_PSEC_INFO* psecInfo, QK8_CTRL_PSEC_SLOT_STATUS_ARRAY** psecSlotArr,
                        QK8_CTRL_PSEC_VERSION_ARRAY** psecVerArr,
                        QK8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY** psecCertAlgoArr,
                        QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY** psecHashAlgoArr);
    U32 readSlotPsecCSR(U32 ctrlId, DCMD_MBOX mbox, QK8_GENERIC_DATA** csrData);
    U32 exportPsecCSR(U32 ctrlId, DCMD_MBOX mbox, QK8_GENERIC_DATA* subData, QK8_GENERIC_DATA** csrData);
    U32 importPsecCSR(U32 ctrlId, DCMD_MBOX mbox, QK8_GENERIC_DATA* csrData);
    U32 invalidateSlotPsecCSR(U32 ctrlId, DCMD_MBOX mbox);
    U32 getCtrlKekHmacKeyInformation(U32 ctrlId, QK8_KEK_HMAC_KEY_INFO** keyInfo);
    U32 setKekHmacRekey(U32 ctrlId);
    U32 getCtrlSvnMgmtInformation(U32 ctrlId, QK8_CTRL_SVN_INFO** svnInfo, QK8_CTRL_SVN_INFO** populatedSvnInfo);
    U32 commitCtrlSvnMgmtInformation(U32 ctrlId);
    U32 getCtrlSIDOwnershipInfo(U32 ctrlId, QK8_CTRL_SID_CREDENTIAL_INFO** ctrlSIDOwnershipInfo,
                                QK8_CTRL_SID_CREDENTIAL_INFO** populatedCtrlSIDOwnershipInfo,
                                QK8_BITMAP_BUFFER** sidOwnershiptakenbyFW,
                                QK8_BITMAP_BUFFER** sidOwnershiptakenbyFWusingSidSet, U16 maxPersistentId);
    U32 setCtrlSIDOwnership(U32 ctrlId, U8 sidOwnership);
    U32 getCtrlDebugPortInformation(U32 ctrlId, QK8_DEBUG_STATE_INFO** debugState, QK8_HW_DEBUG_PORT_INFO** debugPort,
                                    QK8_DEBUG_STATE_INFO** debugStatePop, QK8_HW_DEBUG_PORT_INFO** debugPortPop);

    // Controller functions.
    U32 getControllerFunctionInfo(U32 ctrlId, QK8_CTRL_FUNC_INFO_ARRAY** functionInfoArray,
                                  QK8_CTRL_FUNC_INFO_ARRAY** functionPopInfoArray, QK8_CTRL_LIMITED_INFO** funcLtdInfo,
                                  QK8_CTRL_LIMITED_INFO** funcpopLtdInfo);
    U32 getControllerFuncProperties(U32 ctrlId, DCMD_MBOX mbox, QK8_CTRL_FUNC_PROPERTIES** funcProp,
                                    QK8_CTRL_FUNC_PROPERTIES** populatedFuncProp,
                                    QK8_CTRL_FUNC_PROPERTIES** modifiableFuncProp);
    U32 setControllerFuncProperties(U32 ctrlId, DCMD_MBOX mbox, QK8_CTRL_FUNC_PROPERTIES* qkCtrlFuncProperties);
    U32 getControllerFuncPDMapInfo(U32 ctrlId, U8 ctrlFuncID, QK8_CTRL_FUNC_PD_AU_MAP_ARRAY** pdFuncMapArray,
                                   QK8_PD_AU_REF_ARRAY** auRefArray);
    U32 setControllerFuncPDMap(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_AU_REF_ARRAY* qkPdFuncRefArr);
    U32 getControllerFuncLDMapInfo(U32 ctrlId, U8 ctrlFuncID, QK8_CTRL_FUNC_LD_MAP_ARRAY** ldFuncMapArray,
                                   QK8_REF_ARRAY** auRefArray);
    U32 setControllerFuncLDMap(U32 ctrlId, DCMD_MBOX mbox, QK8_REF_ARRAY* qkLdRefArr);
    U32 getControllerFuncProfileInfo(U32 ctrlId, QK8_CTRL_FUNC_PROFILE_INFO_ARRAY** qkProfileArr);
    U32 setControllerFuncProfileInfo(U32 ctrlId, U8 profileID, bool optForce);
    U32 getFunctionAutoAssignInfo(U32 ctrlId, QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* autoAssPol_,
                                  QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* autoAssPolPop_,
                                  QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* autoAssPolMod_,
                                  QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES_ARRAY** suppAutoAssPol,
                                  QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES_ARRAY** suppAutoAssPolImm,
                                  QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* autoAssPolDefault_);
    U32 setAutoAssignPolicy(U32 ctrlId, QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* cfgParams);
    U32 setImmedAutoAssignPolicy(U32 ctrlId, QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* cfgParams,
                                 QK8_BITMAP_BUFFER* m_immDrives, QK8_BITMAP_BUFFER** m_succDrives);

    // Snapdumps.
    U32 getSnapdumPropInfo(U32 ctrlId, QK8_SNAPDUMP_PROPERTIES** snapdumpProp, QK8_SNAPDUMP_PROPERTIES** snapdumpBitmap,
                           QK8_SNAPDUMP_PROPERTIES** snapdumpModify);
    U32 setSnapdumpProp(U32 ctrlId, QK8_SNAPDUMP_PROPERTIES* snapdumpProp);
    U32 getSnapdumpInfo(U32 ctrlId, QK8_SNAPDUMP_INFO_ARRAY** snapdumpInfoArr);
    U32 getSnapdumpData(U32 ctrlId, QK8_SNAPDUMP_DATA_REQUEST* snapdumpDataRequest, QK8_GENERIC_DATA** data);
    U32 clearSnapdump(U32 ctrlId);
    U32 getOndemandSnapdumpInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_SNAPDUMP_INFO** snapdumpInfo, QK8_GENERIC_DATA* data,
                                QK8_GENERIC_NUMBER_ARRAY* pfReq, QK8_GENERIC_NUMBER_ARRAY** pfRes);
    U32 setEnhancedSnapdumpInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_GENERIC_DATA* data);
    U32 clearEnhancedDebugSnapdump(U32 ctrlId, DCMD_MBOX mbox);
    U32 issueSnapdumpPrepare(U32 ctrlId);

    // Drive performance monitoring.
    U32 startDPM(U32 ctrlId, DCMD_MBOX mbox, QK8_REF_ARRAY* qkArrRef);
    U32 stopDPM(U32 ctrlId);
    U32 deleteDPM(U32 ctrlId);
    int getDPMStatus(int ctrlId, QK8_DPM_STATUS** dpmStatus, QK8_BITMAP** ongoingDpmPdMap,
                     QK8_BITMAP** completedDpmPdMap, QK8_BITMAP** pendingDpmPdMap, QK8_BITMAP** failedDpmPdMap);
    U32 getDPMProperties(U32 ctrlId, QK8_DPM_PROPERTIES** dpmProp, QK8_DPM_PROPERTIES** populatedDpmProp,
                         QK8_DPM_PROPERTIES** modifiableDpmProp, QK8_DPM_HISTOGRAM_BIN_ARRAY** histBinArray);
    U32 setDPMProperties(U32 ctrlId, QK8_DPM_PROPERTIES* dpmProperties);
    U32 getDpmData(U32 ctrlId, DCMD_MBOX mbox, QK8_DPM_DATA_ARRAY** dpmDataArr, QK8_GENERIC_DATA_ARRAY** genDataArr,
                   QK8_GENERIC_BIGNUMBER_ARRAY** histGenArr, QK8_DPM_RUNAVG** runAvg, QK8_DPM_TOTALS** dpmTotal);

 protected:
    ArkLIBFacade() = default;

    // One DCMD: frame in buffer 0, empty write buffer 1, then `records` (address,
    // length, direction triples); a mailbox-only request passes none.
    int sendDcmd(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox, const _AK8_DATA_BUF_T* records,
                 U32 count);
    // A DCMD that changes controller-wide state: reads the reference afresh and sends
    // it in mailbox w[0]; a failed read stops it before anything is sent.
    int sendRefDcmd(const char* method, U32 ctrlId, U32 opcode, DCMD_MBOX mbox, const _AK8_DATA_BUF_T* records,
                    U32 count);
    // A read whose outputs are counted arrays or bit sets of unknown size: the first pass
    // reads them into buffers of their first-pass length; when one outgrows the first-pass
    // test, a second pass reads each at the size its header reports (a header that claims
    // more than its record can hold is refused). An array reaches its slot only when it
    // passes the array check; a bit set never claims more bits than it was sized for.
    int sendArrayReads(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox,
                       std::span<const Qk8Entry> entries, std::span<const Qk8Out> outs, const Qk8ArrayRules& rules);
    int sendArrayReads(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox,
                       std::span<const Qk8Entry> entries, std::span<const Qk8Out> outs, Qk8OnFailure onFailure,
                       bool zeroFixed = false, int firstStandsWhenEmpty = -1);
    // The same over a library, controller or event command (buffers from 0).
    int sendArrayReads(const char* method, U32 ctrlId, U8 cmdType, U16 cmd, const CMD_PARAM_0& param,
                       std::span<const Qk8Entry> entries, std::span<const Qk8Out> outs, Qk8ArrayRules rules);
    // The first-pass test over the read records after buffer 1 (buffers 0 and 1 are
    // the frame and the empty write buffer).
    bool recordsFit(std::span<const _AK8_DATA_BUF_T> records);
    // The schedule property reads of patrol read and consistency check: the value, its
    // three bitmaps and the populated, modifiable and default copies (40-byte records).
    int getScheduleProperties(const char* method, int ctrlId, U32 opcode, void** values, QK8_BITMAP** maps[3],
                              void** copies[3]);
    // The same DCMD as a list of entries (no variable outputs).
    int sendEntries(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox,
                    std::span<const Qk8Entry> entries);

    // As sendDcmd, handing back the response status of the send.
    int sendDcmd(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox, const _AK8_DATA_BUF_T* records,
                 U32 count, _AK8_RSP_STATUS_T& response);
    // The drive-information send with its bounded re-sends at once while the firmware
    // asks for them (extended status 0x35, reason 8).
    int sendDriveInfoDcmd(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox,
                          const _AK8_DATA_BUF_T* records, U32 count, bool clearReasonText);

 private:
    // The two passes over `send`, which carries the request the buffers belong to.
    int arrayReads(const char* method, const std::function<int(const _AK8_DATA_BUF_T*, U32)>& send,
                   std::span<const Qk8Entry> entries, std::span<const Qk8Out> outs, const Qk8ArrayRules& rules);

    // Sends a block whose buffers are in place (`asked` descriptors were asked for,
    // `count` are there) and evaluates the response.
    int issueBlock(_AK8_LIB_CMD_PARAM_T& block, U32 ctrlId, U32 asked, U32 count, U64 cmdType, U64 cmd,
                   _AK8_RSP_STATUS_T& akResponse, CMD_PARAM_0 cmdParam0);

    ArkLIBFacade(const ArkLIBFacade&) = delete;
    ArkLIBFacade& operator=(const ArkLIBFacade&) = delete;
};

// The RAID configuration, logical-drive and drive-operation requests build on the
// same frame.
class ArkLIBFacadeQK : public ArkLIBFacade {
 public:
    static ArkLIBFacadeQK* getInstance();

    // Configuration reads.
    int getConfigInfo(U32 ctrlId, QK8_QKARRAY_ARRAY** qkArrays, QK8_QKARRAY_PD_MAP_ARRAY** pdMaps,
                      QK8_LD_INFO_ARRAY** ldInfos, QK8_LD_PROPERTIES_ARRAY** ldProperties,
                      QK8_LD_PARAMETERS_ARRAY** ldParameters, QK8_SPAN_ARRAY** spans, QK8_SPARE_ARRAY** spares,
                      QK8_SPARE_QKARRAY_MAP_ARRAY** spareMaps, QK8_QKARRAY_PD_AU_MAP_ARRAY** pdAuMaps,
                      QK8_SPARE_AU_QKARRAY_MAP_ARRAY** spareAuMaps, QK8_GENERIC_DATA_ARRAY** ldVpd,
                      QK8_BITMAP_BUFFER* nonImportable, QK8_GENERIC_NUMBER_ARRAY* nonImportableReasons, bool foreign);
    int getVDConfigInfo(U32 ctrlId, QK8_LD_INFO_ARRAY** ldInfos, QK8_LD_PROPERTIES_ARRAY** ldProperties,
                        QK8_LD_PARAMETERS_ARRAY** ldParameters, bool foreign);
    int getVolumeInfo(U32 ctrlId, U16 targetId, QK8_LD_INFO** ldInfo, QK8_LD_PROPERTIES** ldProperties,
                      QK8_LD_PARAMETERS** ldParameters, QK8_SPAN_ARRAY** spans, QK8_QKARRAY_PD_AU_MAP_ARRAY** auMap,
                      QK8_GENERIC_DATA** vpd);
    int getQkLdProperties(U32 ctrlId, DCMD_MBOX mbox, QK8_LD_PROPERTIES* values, QK8_LD_PROPERTIES* populated,
                          QK8_LD_PROPERTIES* modifiable);
    int getLDSpanList(U32 ctrlId, DCMD_MBOX mbox, QK8_CONFIG_SPAN* span);
    int getLDAllowedOps(U32 ctrlId, DCMD_MBOX mbox, QK8_LD_ALLOWED_OPS* allowedOps);
    int getQKLdProgress(U32 ctrlId, U32 targetId, QK8_LD_PROGRESS_ARRAY** progress);
    int getOCEInformation(U32 ctrlId, DCMD_MBOX mbox, QK8_OCE* oce, QK8_REF_ARRAY** pdRefs);
    int getLdBBMLog(U32 ctrlId, DCMD_MBOX mbox, QK8_LD_BBM_LOG* log);
    int getLdBBMLogAll(U32 ctrlId, QK8_LD_BBM_LOG_ARRAY** logs);
    int getVDSecureEraseInfo(U32 ctrlId, U16 targetId, QK8_SECURE_ERASE_INFO_ARRAY** eraseInfo);

    // Configuration changes and logical-drive operations.
    int createVirtualDisk(U32 ctrlId, QK8_QKARRAY_ARRAY* qkArrays, QK8_QKARRAY_PD_MAP_ARRAY* pdMaps,
                          QK8_LD_INFO_ARRAY* ldInfos, QK8_LD_PROPERTIES_ARRAY* ldProperties,
                          QK8_LD_PARAMETERS_ARRAY* ldParameters, QK8_SPAN_ARRAY* spans, QK8_REF_ARRAY** newLds,
                          DCMD_MBOX mbox);
    int deleteLD(U32 ctrlId, DCMD_MBOX mbox);
    int clearConfiguration(U32 ctrlId, DCMD_MBOX mbox);
    int createHotSpare(U32 ctrlId, QK8_SPARE* spare, QK8_SPARE_QKARRAY_MAP_ARRAY* arrayMap);
    int removeHotSpare(U32 ctrlId, U32 pdRef);
    int setLDProperties(U32 ctrlId, QK8_LD_PROPERTIES* ldProperties);
    int issueVirtualDiskOperation(U32 ctrlId, U32 opCode, DCMD_MBOX mbox);
    int issueStartOCE(U32 ctrlId, QK8_OCE* oce, QK8_REF_ARRAY* pdRefs);
    int reSizeArray(U32 ctrlId, DCMD_MBOX mbox, QK8_QKARRAY* qkArray);
    int clearPinnedCache(U32 ctrlId, QK8_REF_ARRAY* ldRefs);
    int startLDSecureErase(U32 ctrlId, QK8_SECURE_ERASE_INFO* eraseInfo);
    int abortLDSecureErase(U32 ctrlId, DCMD_MBOX mbox);
    int clearLdBBMT(U32 ctrlId, DCMD_MBOX mbox);

    // Foreign configurations.
    int scanForeignConfig(U32 ctrlId, QK8_REF_ARRAY** unlockedPds, QK8_REF_ARRAY** lockedPds);
    int importForeignConfig(U32 ctrlId);
    int clearForeignConfig(U32 ctrlId);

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

    // Security keys.
    int createCtrlLockKey(int ctrlId, QK8_CTRL_LOCK_KEY* ctrlLockKey);
    int rekeyController(int ctrlId, QK8_LOCK_KEY* existingLockKey, QK8_CTRL_LOCK_KEY* ctrlLockKey);
    int setControllerSecretKey(int ctrlId, DCMD_MBOX mbox, QK8_SECURITY_STR* unlockKey);
    int getControllerKeyID(int ctrlId, QK8_SECURITY_STR** securityStr);
    int destroyCtrlLockKey(int ctrlId, DCMD_MBOX mbox);
    int clearCtrlEscrowKey(int ctrlId, DCMD_MBOX mbox);
    int getDriveKeyID(int ctrlId, DCMD_MBOX mbox, QK8_SECURITY_STR** securityStr, QK8_REF_ARRAY** pdRef);
    int setDriveLockKey(int ctrlId, QK8_REF_ARRAY* pdRefArray, QK8_PD_LOCK_KEY* existingLockKey,
                        QK8_PD_LOCK_KEY* rekeyLockKey, QK8_BITMAP** qkBitmap, U32 bitmapSize);

    // Enclosures.
    int setDriveDfcState(U32 ctrlId, DCMD_MBOX mbox);

    // Drive information.
    int getPDAllowedOps(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_ALLOWED_OPS** pdAllowedOps);

    // Drive operations.
    int setDriveState(U32 ctrlId, DCMD_MBOX mbox);
    int issueDriveOperation(int ctrlId, U32 opCode, DCMD_MBOX mbox, QK8_SECURITY_STR* psidStr);
    int suspendResumePdOps(int ctrlId, U32 opCode, DCMD_MBOX mbox);
    int issueReplaceMissingDrive(U32 ctrlId, DCMD_MBOX mbox);
    int abortDriveSecureErase(int ctrlId, DCMD_MBOX mbox);
    int startDriveSecureErase(int ctrlId, QK8_SECURE_ERASE_INFO* secureEraseInfo);
    int getDriveSecureEraseInfo(int ctrlId, U16 PhysicalDevPersistentId,
                                QK8_SECURE_ERASE_INFO_ARRAY** ptrDriveSecureEraseInfo);

 private:
    ArkLIBFacadeQK() = default;
};
