#pragma once
// The per-controller manager of what lies behind a controller besides its RAID
// configuration: here its frame and the enclosure records (one read per manager) with
// the partner rules of enclosures reached over several paths.
#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "data/ControllerRegistry.h"
#include "output/CLIHelper.h"
#include "output/json/Elements.h"
#include "output/json/Writer.h"
#include "wire/qk8/Drive.h"
#include "wire/qk8/Enclosure.h"

struct CLI_ENCL_INFO;
struct _ENCL_CONFIG_T;
struct _ENCL_INQUIRY_DATA;
struct _ENCL_STATUS_EX_T;
class Controller;
class CmdObject;
class ConfigDataManager;
class DiskGroup;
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

    // SEAMS of the status and phy-counter shows, built later: 0, nothing added.
    int getEnclStatus(U16 enclPID, _ENCL_STATUS_EX_T* pEnclStatus, json::Object& objEnclStatus);
    int formExpanderTopology();
    int getExpanderPhyErrorCounters(json::Array& rows, std::string& errorText, U16 enclId);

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
    bool isFaulty(const CLI_ENCL_INFO* encl);
    // The controller's configuration model with everything read: -1 without a model,
    // else the read's status.
    int refreshedConfig(ConfigDataManager** config);
    U8 virtualSesSlots(U16 sesId);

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
};

// Orders of ArrayList<PhysicalDevice*>::sort: by enclosure, then slot; drives whose
// place cannot be read first, equal places by persistent id.
int sortPhysicalDrives(PhysicalDevice** p1, PhysicalDevice** p2);
int sortDrives(PhysicalDevice** p1, PhysicalDevice** p2);
