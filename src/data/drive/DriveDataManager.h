#pragma once
// The per-controller manager of what lies behind a controller besides its RAID
// configuration: here its frame and the enclosure records (one read per manager) with
// the partner rules of enclosures reached over several paths.
#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "data/ControllerRegistry.h"
#include "wire/qk8/Enclosure.h"

class Controller;
class PhysicalDevice;

// An enclosure list entry: the fields the controller status reads.
struct CLI_ENCL_INFO {
    U16 deviceId;  // persistent id
    U8 enclState;  // 0 not reported, 1 OK, 2 faulty, 3 needs attention
    U8 isFault;
};

class DriveDataManager {
 public:
    static constexpr U8 kMaxManagers = 64;

    static DriveDataManager* getInstance(Controller* controller);
    Controller* getController() const { return controllerPtr_; }
    int getTriModeCtrlId() const { return m_TriModeCtrlId; }
    int getCtrlPersonality() const { return m_ctrlPersonality; }
    U8 getCtrlOEM() const { return m_ctrlOEM; }
    virtual ~DriveDataManager();

    // A new list (the caller's; the drives are not) of the model's drives that can take
    // part in a new configuration, in the model's order; -1 without a configuration
    // manager or (out null) without a drive list.
    int getUncfgPdList(ArrayList<PhysicalDevice*>** out);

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
    // Seam until the enclosure list is built from the records: appends one new entry
    // (the caller's) per enclosure a test gave, none otherwise.
    int getAllEnclosureList(ArrayList<CLI_ENCL_INFO*>* list);

    // The text of a connector type ("0x%x(Unknown)" for a code without one); `out`
    // holds at least 21 bytes.
    void getConnectorTypeStr(U8 connectorType, char* out);
    // The OEM box number of an enclosure: the load's status, -1 without OEM data for
    // it or without the box-number capability.
    U32 getEnclBoxNumber(U32 enclPid, U32* boxNumber);

    // Test support only: every manager released, the registry empty.
    static void resetForTest();
    // Test support only: the enclosures the seam lists, and the status it answers.
    void setEnclosuresForTest(std::vector<CLI_ENCL_INFO> enclosures, int status);

 private:
    explicit DriveDataManager(Controller* controller) : controllerPtr_(controller) {}
    DriveDataManager(const DriveDataManager&) = delete;
    DriveDataManager& operator=(const DriveDataManager&) = delete;
    void refreshIdentity();
    // The partner group of a multipath enclosure ordered by receptacle: its first id
    // is the group's primary.
    int receptacleOrder(U16 enclPid, ArrayList<unsigned short>* order);

    static ControllerRegistry<DriveDataManager, kMaxManagers> registry_;

    QK8_ENCL_INFO_ARRAY* m_enclArrayInfo = nullptr;
    QK8_ENCL_SLOT_MAP_ARRAY* m_enclSlotMapArrayInfo = nullptr;
    QK8_ENCL_PARTNER_LIST_ARRAY* m_enclPartnerListArrayInfo = nullptr;
    QK8_ENCL_RECEPTACLE_MAP_ARRAY* m_enclReceptacleMapArrayInfo = nullptr;
    QK8_ENCL_OEM_INFO_ARRAY* m_enclOEMInfoArray = nullptr;
    Controller* controllerPtr_;
    int m_TriModeCtrlId = 0;
    int m_ctrlPersonality = 0;
    U8 m_ctrlOEM = 0;
    std::vector<CLI_ENCL_INFO> testEnclosures_;
    int testListStatus_ = 0;
};
