#pragma once
// The per-controller manager of what lies behind a controller besides its RAID
// configuration: here its frame and the enclosure records (one read per manager) with
// the partner rules of enclosures reached over several paths.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "data/ControllerRegistry.h"
#include "output/CLIHelper.h"
#include "output/json/Elements.h"
#include "output/json/Writer.h"
#include "wire/qk8/Drive.h"
#include "wire/qk8/DriveOps.h"
#include "wire/qk8/Enclosure.h"

struct CLI_ENCL_INFO;
struct _ENCL_CONFIG_T;
struct _ENCL_INQUIRY_DATA;
struct _ENCL_STATUS_EX_T;
class Controller;
class CmdObject;
class ConfigDataManager;
class DiskGroup;
class ExpanderTopology;
struct __JOXEN_PHY_INFO;
class KeyValueAdapter;
class PhysicalDevice;

class DriveDataManager : public CLIHelper {
 public:
    static constexpr U8 kMaxManagers = 64;

    static DriveDataManager* getInstance(Controller* controller);
    Controller* getController() const { return controllerPtr_; }
    int getTriModeCtrlId() const { return m_TriModeCtrlId; }
    int getCtrlPersonality() const { return m_ctrlPersonality; }
    U8 getCtrlOEM() const { return m_ctrlOEM; }
    ~DriveDataManager() override;

    // --- Drive selection (the object path's enclosures and slots) -------------

    // The drives of /cx/eN/sM, sorted by enclosure and slot; a row per enclosure or
    // drive that does not exist. The caller gives its controller (the command-side
    // controller's) and owns the list.
    int extractDriveList(Controller* controller, CmdObject* cmdObjectPtr, ArrayList<PhysicalDevice*>* drvListPtr,
                         json::Array& arrList, bool updateConfig);
    void buildDrvManagerCmdStatus(U16 enclId, U16 slotNumber, U16 drivePid, const char* cmdDescStr, std::string errMsg,
                                  int statusCode);
    bool GivenPdsValid(KeyValueAdapter& keyValues);
    int getDgFromPds(ArrayList<ArrayList<PhysicalDevice*>*>* pdListListPtr, DiskGroup** dgPtrP, U8 raidLvl,
                     std::string* errMsg);

    // --- Drive list sections ---------------------------------------------------

    int readBasicDriveInfo(json::Object& driveInfo);
    int getMissingDrvTable(json::Object& missingDriveInfo);
    int readDriveProgInfo(json::Object& driveProgInfo);
    int getSparePDLUNInfo(U16 arrRef, json::Array& arrSpareLunInfo);
    int showDriveFromBitMap(int* pdIdList, int pdCount, json::Array& arrDrive);
    int getUnusableDriveList(QK8_BITMAP** bitMap);
    int startDPM(ArrayList<PhysicalDevice*>* pdListPtr, int delay, int maxconcupd);

    // The enclosure records, read once.
    int getEnclosureInfo();
    int getEnclNumDrives(U32 enclPid, QK8_ENCL_SLOT_MAP_ARRAY* slotMap);
    bool isEnclosureInMultipath(U16 enclPid);
    int getEnclPartnerPersistentIds(U16 enclPid, U8* count, U16** ids);
    int getEnclReceptacleIndex(U16 enclPid, U8* count, U8** indexes);
    int getEnclPidBasedOnReceptacleIndex(U8 receptacleIndex, ArrayList<unsigned short>* out);
    int getEnclPrimDevID(U16 enclPid, U16* primary);
    // For an enclosure reached over several paths: clears `isDisplayable` unless it is
    // the group's primary, and names the others ("-" when none); -1 for a null flag.
    int checkEnclPartnerPersistentIdTable(unsigned short enclPid, bool* isDisplayable, std::string& enclPartPIDs);
    // Appends one record per enclosure (not for a virtual one without SES device).
    int getAllEnclosureList(ArrayList<CLI_ENCL_INFO*>* list);
    // The ids of the enclosures, of a multipath one only its primary when asked.
    int getShownEnclosureIds(bool primariesOnly, std::vector<U16>* ids);
    U32 getEnclosureCount(U16* count);
    int getEnclSlotIDs(U64 pdPersistentId, U16* enclId, U16* slotId);
    // The status texts' drive names: the place of a drive of the running command's
    // controller (library id ctrlId); -1 for any other controller.
    static int enclSlotOfCommandDrive(U32 ctrlId, U64 pdPersistentId, U16* enclId, U16* slotId);
    // Standard INQUIRY of an SES device into the caller's 248-byte buffer.
    int getEnclInquiryData(U8** buffer, U16 sesDeviceId);
    U32 extractEnclInquiryData(U8* inquiry, _ENCL_INQUIRY_DATA* out);
    // The unit serial number page; *page is the caller's.
    int getEnclosureSerialNum(U16 sesDeviceId, U8** page);
    U32 getEnclPDInfo(U32 persistentId, QK8_PD_PATH_INFO_ARRAY** paths);
    void getConnectorTypeStr(U8 connectorType, char* text);
    U32 getEnclBoxNumber(U32 enclPid, U32* boxNumber);

    // --- Enclosure table, slot map, fault summary and properties ---------------

    int readBasicEnclInfo(json::Object& obj);
    U32 getEnclArrData(CLI_ENCL_INFO* encl, json::Array& rows, std::string partnerText);
    int getEnclSlotMapIDs(U16 enclId, CLI_ENCL_INFO* encl, json::Array& rows);
    int getFaultyEnclosureStatus(U16 sesId, U16& slots, U16& ps, U16& fans, U16& ts, U16& alms, U16& sims);
    std::string getEnclLegends();
    U32 getEnclObjData(CLI_ENCL_INFO* encl, json::Object& out);
    int getEnclReceptacleInfo(U16 enclId, json::Array* rows);

    // --- SES diagnostic pages ----------------------------------------------------

    U32 getEnclosurePages(U16 enclDevId, U8 pageCode, U16 buffLen, void* pBuffer);
    bool isSesDiagnosticPageSupported(U16 enclDevId, U8 pageCode);
    // A page whose descriptors point beyond what arrived counts as unreadable (-1).
    U32 issueEnclConfig(U16 enclDeviceId, _ENCL_CONFIG_T* pEnclConfig, bool faultyEnclosure);

    // Byte offset in the Enclosure Status page of element `elemNum` of `elemType`; 0
    // when the type is not found (or the offset does not fit 16 bits).
    U16 SESEnclGetElemOffset(_ENCL_CONFIG_T* pEnclConfig, U8 elemType, U8 elemNum);
    // The status sections of the SES device `enclPID` into `objEnclStatus`, the record
    // holding kEnclStatusRecordBytes. An element of a reporting type that cannot be
    // located fails the enclosure (-1, nothing added; enclStatusError() names it).
    int getEnclStatus(U16 enclPID, _ENCL_STATUS_EX_T* pEnclStatus, json::Object& objEnclStatus);
    // Decodes the page of `pageBytes` bytes; -1 when an element of a reporting type is
    // not found.
    U32 fillEnclStatus(_ENCL_CONFIG_T* pEnclConfig, _ENCL_STATUS_EX_T* pEnclStatus, void* pBuffer, U32 pageBytes);
    int populateEnclStatus(_ENCL_STATUS_EX_T* pEnclStatus, json::Object& objEnclStatus);
    void populateEnclElementStatus(int status, json::Object& obj);
    const std::string& enclStatusError() const { return enclStatusError_; }
    // SET TIMESTAMP of the SES device to the host's time.
    int setEnclosureTime(U16 deviceId);

    // --- SAS topology walk and SMP (src/data/expander/) -------------------------

    // The library's topology buffer, read once for the manager's life.
    int readTopology();
    // The expander tables from the topology buffer; a second call keeps the first
    // result.
    int formExpanderTopology();
    // Null until formExpanderTopology succeeded.
    const ExpanderTopology* expanderTopology() const { return topology_.get(); }
    int getExpSasAddress(U16 enclId, U64* sasAddress);
    int getNumberOfPhysCount(U16 enclId, U32* numberOfPhys);
    // SMP exchanges with an expander; the responses are wire bytes, zeroed first.
    int getExpanderReportGeneralInfo(U64 sasAddr, U8 (&response)[80]);
    int expGetReportGeneralResponse(U64 sasAddr, U8 (&response)[72]);
    int getEnclSmpDiscoverResponse(U8 phyId, U64 sasAddr, U8 portNumber, U8 (&response)[120]);
    int getExpanderPhyErrorCounters(U8 phyId, U64 sasAddr, U8 (&response)[32], U8 portNumber);
    int expGetTotalRouteTable(U8 (&response)[1024], U32 sasAddressIndex, U64 sasAddr);
    int getEnclSmpEDFBResponse(U64 sasAddr, U8 (&response)[104]);
    // The phy error counter objects of an enclosure's expander, one per phy answered.
    int getExpanderPhyErrorCounters(json::Array& rows, std::string& errorText, U16 enclId);
    // The controller ports of a zoned expander from the SAS phy connections: the first
    // four distinct ones, 0xFF where none.
    int populatePortNumber(U64 topologySasAddr, U8 (&sasPortNumber)[4]);
    // The text reports of an enclosure's expander into the caller's open file.
    int getExpanderPhyInformation(U16 enclId, bool edfbFlag, bool daFlag, bool speedFlag, FILE* tfp);
    int getExpanderRouteInformation(U16 enclId, FILE* tfp);
    void enclPrintPhyHeaders(FILE* tfp, bool edfbFlag, bool daFlag, bool speedFlag);
    // The text of a SAS link rate code ("1.5" to "22.5", "-" for others).
    static const char* expGetSpeed(U8 speed);
    // The expander family of an enclosure: 0 when known, with *gen4 set for Tivrel and
    // *gen3_5 for a SAS3.5 Joxen member (the caller clears both).
    int isEnclSupported(U16 enclId, U8 type, U8 subType, U16 enclSesPersistentId, U8* gen4, U8* gen3_5);
    int getExpComponentIDonSMPInterface(U16 enclId, U32* componentId, U8* componentRevLevel);
    // 0 when the component id is in the family's list, -1 otherwise.
    static int isTivrelDeviceIdSupported(U32 componentId);
    static int isJoxDeviceIdSupported(U32 componentId);
    static int isJoxDeviceIdisGen3_5(U32 componentId);

    // --- Expander diagnostic reports (src/data/expander/) -----------------------
    // Each writes into the caller's open file, its own error lines included, and
    // returns 0 or -1 (the configuration page dump also 2).

    // Joxen phys from the expander's registers.
    int joxGetPhy(__JOXEN_PHY_INFO* PtrPhy, U8 Index, U32 numberOfPhy, bool Partial, U16 enclSesPersistentId,
                  U8 gen3_5);
    int joxiIsPhyEnabled(U8 Id, U8 gen3_5, U16 enclSesPersistentId);
    int joxFillEDFBDetails(__JOXEN_PHY_INFO* PtrPhy, U8 Index, U32 NumberOfPhy, U16 enclSesPersistentId, U8 gen3_5);
    int joxGetProgrammedMaxMinLinkRates(U16 enclSesPersistentId, U32 PhysicalPhyId, U32* PtrMinLinkRate,
                                        U32* PtrMaxLinkRate, U8 gen3_5, U32 totalPhys);
    // The four error counters of a phy; on failure *failed names the counter that
    // could not be read (0 also for the SAS3 block as a whole).
    int joxReadPhyErrorCounters(U8 Id, U8 gen3_5, U16 enclSesPersistentId, U32 (&counters)[4], int* failed);
    int processJoxPhySpeedInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5);
    int processJoxPhyDirectAttachedInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5);
    int processJoxPhyEdfbInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5);
    int processJoxPhyErrorCounters(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5);
    // The Joxen route table through its index, control and entry registers.
    int joxGetRouteTableEntry(U16 enclSesPersistentId, U8 gen3_5, U32 RouteTableAddress, U32 RouteTableControl,
                              U32 Index);
    int joxGetRouteTableEntryRetry(U16 enclSesPersistentId, U8 gen3_5, U32 RouteTableAddress, U32 RouteTableControl,
                                   U32 Index);
    int processJoxRouteInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5);

    // Configuration pages and health logs (both families).
    int processEnclConfigPages(U16 enclSesPersistentId, FILE* tfp, U8 gen4);
    int processEnclFirmwareHealthLogs(U16 enclSesPersistentId, FILE* tfp, U8 gen4);
    int joxIteratePagesInBuffer(U16 enclSesPersistentId, U8 BufferId, const U8* PtrBuffer, U32 RegionSize, U8 gen4,
                                FILE* tfp);
    int joxProcessIteratebuffer(const U8* PtrBuffer, const U8* ptrHeader, U32 RegionSize, U32 BufferId,
                                U32 runningOffset, FILE* tfp);
    void joxPrintPageData(U8 BufferId, const U8* PtrBuffer, FILE* tfp);
    int joxPerformConfigurationPageDump(U16 enclSesPersistentId, U8 gen4, FILE* tfp);
    int tivreliFwImgGetConcatenatedImageByImageType(U16 enclSesPersistentId, const U8* PtrImage, U32 ImageSize,
                                                    U8 ImageType, U32* PtrOffset);
    // Flash tables: the Tivrel table from the boot region (after a 10-second wait), the
    // Joxen one from the flash window.
    int tivreliSGPrintFlashTable(U16 enclSesPersistentId, FILE* tfp, U8 gen4);
    int tivrelSGGetFlashTable(U16 enclSesPersistentId, U8** PtrData, U32* flashTableOffset, U8 gen4);
    int tivrelSGRegionHasData(U16 enclSesPersistentId, U32 RegionType, U8 gen4);
    int processEnclShowFtblCommand(U16 enclSesPersistentId, FILE* tfp);
    int joxiUploadBootloaderFlashTable(U16 enclSesPersistentId, FILE* tfp, U8** PtrFlashTable);
    U8 joxRegionHasData(U16 enclSesPersistentId, U32 FlashOffset);
    void joxiPrintFirmwareFlashTable(U16 enclSesPersistentId, const U8* PtrFlashTable, FILE* tfp);
    // The show report: identity and health, one item per line.
    int processEnclShowCommand(U8 gen4, U16 enclPid, U16 enclSesPersistentId, FILE* tfp);
    void joxShowExpanderState(U16 enclSesPersistentId, FILE* tfp);
    void joxPrintFirmwareVersion(U8 gen4, U16 enclPid, U16 enclSesPersistentId, FILE* tfp);
    void tivrelSGPrintSecureFwInfo(U16 enclId, FILE* tfp);
    void joxPrintMfgDetails(U8 gen4, U16 enclSesPersistentId, FILE* tfp);
    void joxiAssignMacAddress(U16 enclSesPersistentId, FILE* tfp);
    void joxiAssignIPAddress(U16 enclSesPersistentId, FILE* tfp);
    void joxiAssignMfgRevision(U16 enclSesPersistentId, FILE* tfp);
    void joxGetPeripheralSerialFromVPD(U16 enclSesPersistentId, FILE* tfp);
    void joxAddTemperatureDetails(U16 enclSesPersistentId, FILE* tfp);
    int joxGetTemperatureValueFromSESInCelsius(U16 enclSesPersistentId, S32* PtrValue);
    int joxGetTemperatureElementIndex(U16 enclSesPersistentId, U32* PtrTemperatureIndex, U32* PtrTotalDescriptors);
    int joxiGetEnclosureStatusDiagnosticsPageSegment(U16 enclSesPersistentId, U32* Dword, U32 ElementIndex,
                                                     U32 TotalDescriptors);
    // RECEIVE DIAGNOSTIC RESULTS of one SES page into `buffer` (`allocation` bytes).
    int sesDiagnosticPage(U16 enclSesPersistentId, U8 page, U8* buffer, U32 allocation);
    // One command to a Tivrel expander's command interface, its answer into the file.
    int processCliCommand(U16 enclSesPersistentId, FILE* tfp, const char* command, U8 commandLength);
    // The decoded firmware trace of region 0xE7 (both families).
    int processFwTrace(U16 enclSesPersistentId, FILE* tfp, U8 gen4);

    // --- Drive and SES firmware download by WRITE BUFFER ------------------------

    int getFileLength(std::string fileName, int* fLength);
    int issueDriveFWDownloadCommand(U8 downloadType, U32 drivePid, int timeout, QK8_REF_ARRAY* pdRefArr);
    int issue_Mode5_PDFWDownload(std::string fwFileName, U16 devicePid, U8 interfaceType, std::string& errMsg,
                                 U8 bufferId);
    int issue_Mode7_PDFWDownload(std::string fwFileName, U16 devicePid, U8 interfaceType, std::string& errMsg,
                                 U32 deviceRef, U16 timeout, bool doPrepare, U8 bufferId, U32 chunkSize);
    int issue_ModeE_PDFWDownload(std::string fwFileName, U16 drivePid, std::string& errMsg, U8 bufferId, U32 chunkSize);
    int issue_ModeF_PDFWDownload(U16 drivePid, U8 bufferId);
    // The revision a device's standard INQUIRY reports now (its four bytes, trailing blanks
    // left out).
    int readDeviceRevision(U16 devicePid, std::string& revision);
    int issue_Mode5_Parallel_Download(bool doPrepare, std::string fwFileName, QK8_REF_ARRAY* pdRef, std::string& errMsg,
                                      QK8_PD_IO_STATUS_ARRAY** stat);
    // With doPrepare, mode 7 readies the drives still taking part just before its last
    // chunk, as one drive's transfer readies its drive: each then knows the chunk that
    // must end its image.
    struct MirroredPrepare {
        U16 timeout = 60;           // the prepare's, in seconds
        bool chunkTaken = false;    // the firmware took a chunk that asked it to ready the drives
        std::optional<int> status;  // the prepare's code, once it was sent
    };
    int issue_Mode_7_E_Parallel_Download(std::string fwFileName, U8 mode, bool doPrepare, QK8_REF_ARRAY** pdRef,
                                         std::string& errMsg, QK8_PD_IO_STATUS_ARRAY** pdStat, U32 chunkSize,
                                         MirroredPrepare* prepare = nullptr);
    // Keeps the drives that passed the chunk in a new *pdRef (a qk8AllocRecord record,
    // like the one it replaces and releases); the others' failure goes into *pdStatBkp.
    void repopulatePdRefAndStat(QK8_REF_ARRAY** pdRef, QK8_PD_IO_STATUS_ARRAY** pdStatBkp,
                                QK8_PD_IO_STATUS_ARRAY** mirrorStat);
    int issue_ModeF_Parallel_Download(bool doPrepare, QK8_REF_ARRAY* pdRef, QK8_PD_IO_STATUS_ARRAY** stat);
    void trimEndSpaces(char* stringPtr);

    // --- Expander buffer channel (READ/WRITE BUFFER to the SES device) -----------

    int qsdiMemoryRead32(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes);
    int qsdiMemoryWrite32(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes);
    int qsdiMemoryRead16(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes);
    int qsdiMemoryRead8(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes);
    int qsdiMemoryWrite16(U16 enclSesPersistentId, U32 Address, U16* PtrValue);
    int qsdiMemoryWrite8(U16 enclSesPersistentId, U32 Address, U8* PtrValue);
    int quantrelScsiMemoryRead(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes);
    int quantrelScsiMemoryWrite(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes);
    int getComponentId(U16 enclSesPersistentId, U32* deviceId, U32 Address, U32 SizeInBytes);
    int getRegionSize(U16 enclSesPersistentId, U32* regionSize, U8 BufferId, U8 gen4);
    int tivreliSGGetPhysicalECCRegionSize(U16 enclSesPersistentId, U8 BufferID, U32* PtrSize);
    bool tivreliPowerOnSenseIsECCEnabled(U16 enclSesPersistentId);
    int joxiGetRegion(U16 enclSesPersistentId, U8 BufferId, U8** PtrBuffer, U32* PtrRegionSize, U8 gen4);
    int joxUploadLogsRegion(U16 enclSesPersistentId, U8 BufferId, U8** PtrBuffer, U32* PtrRegionSize, U8 gen4);
    int joxReadRegionToBuffer(U16 enclSesPersistentId, U8 BufferId, U8* PtrBuffer, U32 RegionSize);
    int joxiGetConfigPage(U16 enclSesPersistentId, U16 Page, U8 Region, U8** PtrValue, U32* PtrSize);
    int qsdGetFirmwareRegionVersion(U16 enclSesPersistentId, U8 Region, U32* PtrVersion);
    int readCurrentBuffer(U16 enclSesPersistentId, U32 Offset, U32 Size, U8* PtrBuffer);
    // The live network settings block (buffer 0xC5) from its start.
    int readCurrentNetworkBlock(U16 enclSesPersistentId, U8* PtrBuffer, U32 Size);
    // WRITE BUFFER of a command block to the command interface (buffer 0xC4, offset 0).
    int writeCommandInterface(U16 enclSesPersistentId, const U8* PtrBuffer, U32 Size);

    // Test support only: every manager released, the registry empty.
    static void resetForTest();

 private:
    explicit DriveDataManager(Controller* controller) : arrDriveStatus(*g__arrDriveStatus), controllerPtr_(controller)
    {
    }
    DriveDataManager(const DriveDataManager&) = delete;
    DriveDataManager& operator=(const DriveDataManager&) = delete;
    void refreshIdentity();
    // The partner group of a multipath enclosure ordered by receptacle: its first id
    // is the group's primary.
    int receptacleOrder(U16 enclPid, ArrayList<unsigned short>* order);
    // One SCSI read of the SES device (or any device) `pid` into `buffer`.
    int deviceRead(U16 pid, const U8* cdb, U8 cdbLength, U8* buffer, U32 length, U16 timeout);
    // One SCSI command to `pid` with its data in the direction `flags` (none without).
    int deviceCommand(U16 pid, const U8* cdb, U8 cdbLength, U8* buffer, U32 length, U32 flags, U16 timeout);
    // A chunked WRITE BUFFER of a whole image to one device (modes 7 and 0x0E).
    int chunkedDownload(const std::string& fileName, U16 pid, U8 mode, std::string& errMsg, U32 deviceRef, U16 timeout,
                        bool doPrepare, U8 bufferId, U32 chunkSize);
    // READ or WRITE BUFFER to the expander behind an SES device, 10-second timeout.
    int expanderBuffer(U16 sesId, const U8 (&cdb)[10], U8* buffer, U32 length, U32 flags);
    // In pieces of at most `chunk` bytes.
    int readRegionChunks(U16 sesId, U8 bufferId, U8* buffer, U32 size, U32 chunk = 0x40000);
    bool isFaulty(const CLI_ENCL_INFO* encl);
    // The controller's configuration model with everything read: -1 without a model,
    // else the read's status.
    int refreshedConfig(ConfigDataManager** config);
    U8 virtualSesSlots(U16 sesId);
    int smpExchange(U64 sasAddr, U8 port, const U8* request, U32 requestLength, U8* response, U32 responseLength);
    int saveEnclosureDriveInformation();

    static ControllerRegistry<DriveDataManager, kMaxManagers> registry_;

    QK8_ENCL_INFO_ARRAY* m_enclArrayInfo = nullptr;
    QK8_ENCL_SLOT_MAP_ARRAY* m_enclSlotMapArrayInfo = nullptr;
    QK8_ENCL_PARTNER_LIST_ARRAY* m_enclPartnerListArrayInfo = nullptr;
    QK8_ENCL_RECEPTACLE_MAP_ARRAY* m_enclReceptacleMapArrayInfo = nullptr;
    QK8_ENCL_OEM_INFO_ARRAY* m_enclOEMInfoArray = nullptr;
    // The selection's result rows: the one array the output globals hold, shared by
    // every manager.
    json::Array& arrDriveStatus;
    Controller* controllerPtr_;
    int m_TriModeCtrlId = 0;
    int m_ctrlPersonality = 0;
    U8 m_ctrlOEM = 0;
    std::string enclStatusError_;
    U8* m_topologyInfo = nullptr;
    U32 topologyBytes_ = 0;
    // Shared so that this folder needs only the name of the class.
    std::shared_ptr<ExpanderTopology> topology_;
    // The path lists of the enclosures' SES devices, as the walk last read them.
    std::vector<QK8_PD_PATH_INFO_ARRAY*> enclPdPathInfoArrList;
};

// Orders of ArrayList<PhysicalDevice*>::sort: by enclosure, then slot; drives whose
// place cannot be read first, equal places by persistent id.
int sortPhysicalDrives(PhysicalDevice** p1, PhysicalDevice** p2);
int sortDrives(PhysicalDevice** p1, PhysicalDevice** p2);
