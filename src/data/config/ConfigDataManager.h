#pragma once
// The per-controller owner of the configuration graph: reads the controller's drives
// and, in the RAID personality, its configuration records, builds the graph of drive
// groups, arrays, spans, virtual drives and spares, finds drives by id or place, and
// frees everything at the end of the controller's command.
#include "base/ArrayList.h"
#include "base/Types.h"
#include "data/ControllerRegistry.h"
#include "data/VdPolicies.h"
#include "data/config/RaidElement.h"
#include "output/json/Elements.h"
#include "wire/MpiWire.h"
#include "wire/qk8/Config.h"
#include "wire/qk8/Enclosure.h"
#include "wire/qk8/LogicalDrive.h"

class PdIdQki;
class UnConfiguredVd;
class UnCfgdVdOnFreshPd;
class UnCfgdVdOnFreeSpOnPd;
class KeyValueAdapter;
namespace json {
class Object;
}

// What a one-RAID-0-per-drive request gives; a flag of 0 takes the controller's
// default for the drive's type.
struct _ADD_VD_EACH_PROPS {
    U8 strpSz;
    U8 wrPolicy;
    U8 rdPolicy;
    U8 pdCache;
    U8 cbsizevalue;
    U8 cbmodevalue;
    U8 isStrpSzGiven;
    U8 isWrPolicyGiven;
    U8 isRdPolicyGiven;
    U8 isPdCacheGiven;
    U8 isCbGiven;
};

class ConfigDataManager {
 public:
    static constexpr U8 kMaxManagers = 64;
    static constexpr U8 kRaidPersonality = MPI3_IOCFACTS_PERSONALITY_RAID;

    // The controller's manager, made and registered on first request; null for a
    // null controller or when the registry is full.
    static ConfigDataManager* getInstance(Controller* controller);
    // Frees every manager with its graph; the dispatch calls it after each
    // controller's command.
    static void freeList();
    Controller* getController() const { return controllerPtr_; }
    int getTriModeCtrlId() const { return m_TriModeCtrlId; }

    // Reads what is asked and not read yet in this command (the first read decides);
    // 0, the failed read's status, or -1.
    int updateConfig(Controller* controllerPtr, bool updateConfig, bool updateDrives, bool updateAll,
                     bool forceUpdateDrives, bool forceUpdateConfig);
    U32 saveConfig(Controller* controller, QK8_QKARRAY_ARRAY* arrays, QK8_QKARRAY_PD_MAP_ARRAY* pdMap,
                   QK8_LD_INFO_ARRAY* ldInfo, QK8_LD_PROPERTIES_ARRAY* ldProps, QK8_LD_PARAMETERS_ARRAY* ldParams,
                   QK8_SPAN_ARRAY* spans, QK8_SPARE_ARRAY* spares, QK8_SPARE_QKARRAY_MAP_ARRAY* spareMap,
                   QK8_QKARRAY_PD_AU_MAP_ARRAY* pdAuMap, QK8_SPARE_AU_QKARRAY_MAP_ARRAY* spareAuMap,
                   QK8_GENERIC_DATA_ARRAY* ldVpd, QK8_BITMAP_BUFFER* nonImportable,
                   QK8_GENERIC_NUMBER_ARRAY* nonImportableReasons, bool isForeign);
    void initLists(bool drives, bool config);

    PhysicalDevice* createPd(PdIdQki* id);
    int createVd(VdIdQki* id, VirtualDisk** out, QK8_LD_INFO* info, QK8_LD_PROPERTIES* props,
                 QK8_LD_PARAMETERS* params);
    Array* createArray(ArrayIdQki* id, QK8_QKARRAY* record);
    DiskGroup* createDiskGroup(DiskGroupId* id);
    Spare* createSpare(QK8_SPARE* record);
    Span* createSpan(QK8_SPAN* record);

    PhysicalDevice* getPd(U16 deviceId, U16 enclId, U16 slotNumber);
    PhysicalDevice* searchPd(U16 deviceId, U16 enclId);
    PhysicalDevice* getPd(EnclSlotId* place);
    PhysicalDevice* searchPd(EnclSlotId* place);
    Array* searchArrayList(ReArrayList* list, U16 arrayRef);
    int assignPdToArray(QK8_QKARRAY_ARRAY* arrays, QK8_QKARRAY_PD_MAP_ARRAY* pdMap, U16 arrayRef, Array* array,
                        bool isForeign);

    // Appends the drives of one LD, array by array in the order of its spans.
    int getPdListInLd(ArrayList<PhysicalDevice*>* list, U16 targetId);
    int numberOfDrivesPerArray(int arrayRef, QK8_QKARRAY_PD_MAP_ARRAY* pdMap);

    PdList* getPdList() { return m_pdListPtr_; }
    DgList* getDgList() { return m_dgListPtr_; }
    ReArrayList* getArrayList() { return m_arrayListPtr_; }
    VdList* getVdList() { return m_vdListPtr_; }
    // The virtual drives of the configuration, read first when not yet read.
    int getVDCount(int* count);
    // The drives a new virtual drive may take; the list is the caller's, its drives are not.
    int getUncfgPdList(ArrayList<PhysicalDevice*>** pdListPtrP);
    // Virtual drives by number.
    static void sortVdList(VdList* list);
    SpareList* getGhsList() { return m_gHsListPtr_; }
    QK8_QKARRAY_ARRAY* getArrayInfo() { return m_arrayInfoPtr; }
    QK8_QKARRAY_PD_MAP_ARRAY* getArrayPdMapInfo() { return m_arrayPdMapInfoPtr; }
    QK8_LD_INFO_ARRAY* getLdInfo() { return m_ldInfoPtr; }
    QK8_LD_PROPERTIES_ARRAY* getLdPropInfo() { return m_ldPropInfoPtr; }
    QK8_LD_PARAMETERS_ARRAY* getLdParamInfo() { return m_ldParamInfoPtr; }
    QK8_SPAN_ARRAY* getSpanInfo() { return m_spanInfoPtr; }
    QK8_SPARE_ARRAY* getSpareInfo() { return m_spareInfoPtr; }
    QK8_SPARE_QKARRAY_MAP_ARRAY* getSpareArrayInfo() { return m_spareArrayMapInfoPtr; }
    QK8_QKARRAY_PD_AU_MAP_ARRAY* getPDAUArrayMapInfo() { return m_pdAUArrayMapInfoPtr; }
    QK8_SPARE_AU_QKARRAY_MAP_ARRAY* getSpareAUArrayMapInfo() { return m_spareAUArrayMapInfoPtr; }
    QK8_GENERIC_DATA_ARRAY* getLdVpdArrayInfo() { return m_ldVpdInfoArrayInfoPtr; }
    QK8_BITMAP_BUFFER* getNonImportableDriveBufferBitmap() { return m_nonImportableDriveBitmapBuffer; }
    QK8_GENERIC_NUMBER_ARRAY* getNonImportableDriveReasonsBuffer() { return m_nonImportableDriveReasons; }

    // Setters store the pointer; the old one is not freed (records and lists no
    // longer shown stay with the manager until freeList).
    int setPdList(PdList* list);
    int setDgList(DgList* list);
    int setArrayList(ReArrayList* list);
    int setVdList(VdList* list);
    int setGhsList(SpareList* list);
    int setArrayInfo(QK8_QKARRAY_ARRAY* p);
    int setArrayPdMapInfo(QK8_QKARRAY_PD_MAP_ARRAY* p);
    int setLdInfo(QK8_LD_INFO_ARRAY* p);
    int setLdPropInfo(QK8_LD_PROPERTIES_ARRAY* p);
    int setLdParamInfo(QK8_LD_PARAMETERS_ARRAY* p);
    int setSpanInfo(QK8_SPAN_ARRAY* p);
    int setSpareInfo(QK8_SPARE_ARRAY* p);
    int setSpareArrayInfo(QK8_SPARE_QKARRAY_MAP_ARRAY* p);
    int setPDAUArrayMapInfo(QK8_QKARRAY_PD_AU_MAP_ARRAY* p);
    int setSpareAUArrayMapInfo(QK8_SPARE_AU_QKARRAY_MAP_ARRAY* p);
    int setLdVpdArrayInfo(QK8_GENERIC_DATA_ARRAY* p);
    int setNonImportableDriveBufferBitmap(QK8_BITMAP_BUFFER* p);
    int setNonImportableDriveReasons(QK8_GENERIC_NUMBER_ARRAY* p);
    bool getisConfigAlreadyUpdated() const { return m_isConfigUpdated; }
    bool getisDriveAlreadyUpdated() const { return m_isDriveUpdated; }
    void setisConfigAlreadyUpdated(bool v) { m_isConfigUpdated = v; }
    void setisDriveAlreadyUpdated(bool v) { m_isDriveUpdated = v; }
    int addToVdList(VirtualDisk* vd);
    int addToArrayList(Array* array);

    // Foreign configurations: the drives that carry one (the caller owns both lists),
    // the configuration read into this manager's graph, import and clear, and the two
    // drive tables of the foreign show.
    int scanForeignCfg(QK8_REF_ARRAY** unlockedPds, QK8_REF_ARRAY** lockedPds);
    int getForeignConfig();
    int importForeignConfig();
    int clearForeignConfig();
    int getImportableDrives(QK8_REF_ARRAY* unlockedPds, ArrayList<PhysicalDevice*>* importable, json::Array* rows);
    int getNonImportableDrives(QK8_REF_ARRAY* unlockedPds, QK8_REF_ARRAY* lockedPds,
                               ArrayList<PhysicalDevice*>* nonImportable, json::Array* rows);
    bool isNonImportableDriveAdded(ArrayList<PhysicalDevice*>* list, U16 persistentId);
    std::string getNonImportableReasonMessage(U32 reasonCode);
    // The "TOPOLOGY" section of every drive group.
    int getDGInfo(json::Object& section);

    // --- Creation: the commits of plans and their helpers ------------------------
    int commitConfig(UnCfgdVdOnFreshPd& plan);
    int commitConfig(UnCfgdVdOnFreeSpOnPd& plan);
    int commitR0EachConfig(UnCfgdVdOnFreshPd& plan, _ADD_VD_EACH_PROPS& props, QK8_REF_ARRAY** ldRefArray);
    int fillConfigStructsForFreshPds(UnCfgdVdOnFreshPd& plan, QK8_QKARRAY_ARRAY** arrays,
                                     QK8_QKARRAY_PD_MAP_ARRAY** pdMaps, QK8_LD_INFO_ARRAY** infos,
                                     QK8_LD_PROPERTIES_ARRAY** props, QK8_LD_PARAMETERS_ARRAY** params,
                                     QK8_SPAN_ARRAY** spans, DCMD_MBOX* mbox);
    int fillConfigStructsForFreeSpaceOnDrives(UnCfgdVdOnFreeSpOnPd& plan, QK8_QKARRAY_ARRAY** arrays,
                                              QK8_QKARRAY_PD_MAP_ARRAY** pdMaps, QK8_LD_INFO_ARRAY** infos,
                                              QK8_LD_PROPERTIES_ARRAY** props, QK8_LD_PARAMETERS_ARRAY** params,
                                              QK8_SPAN_ARRAY** spans, DCMD_MBOX* mbox);
    // The size rounded up to the stripe (a requested size).
    static U64 getStripeAlignedSize(U16 blockSize, U8 stripCode, U64 size);
    int getCachePolicy(UnConfiguredVd& plan, U8* cachePolicy);
    int verfyDgAndPdsForCfgCreation(ArrayList<ArrayList<PhysicalDevice*>*>* lists, DiskGroup* dg);
    int compArraysForMatchingFreeSlots(Array* first, Array* second);
    int getAvailableTargetId(U8* targetId);
    bool isTargetIdAlreadyUsed(U8 targetId);
    int readConfig(json::Object& out);

    // --- Queries and clearing ------------------------------------------------------
    int configAllowedOnDg(DiskGroup* dgPtr, bool* allowed);
    int configAllowed(bool* allowed, bool* pdAllSecure);
    bool isDgInGivenDgList(U32 dgNum, KeyValueAdapter& kv);
    bool isVdInGivenDgList(VirtualDisk* vd, KeyValueAdapter& kv);
    bool isPdInGivenDgList(PhysicalDevice* pd, KeyValueAdapter& kv);
    int createVDList(bool force);
    int clearConfiguration(bool force);
    bool searchVd(U16 persistentId);

    ~ConfigDataManager();

    // Test support only: every manager released, the registry empty.
    static void resetForTest();
    // Test support only: the drive list the manager holds, taken as read (the
    // manager takes the list and frees the drives in it).
    void setPdListForTest(List<PhysicalDevice*>* list);
    // Test support only: the virtual drive list, taken as the configuration read.
    void setVdListForTest(VdList* list);
    // Test support only: the status every later update answers (0: read as usual).
    void setUpdateStatusForTest(int status) { testUpdateStatus_ = status; }

 private:
    explicit ConfigDataManager(Controller* controller);
    ConfigDataManager(const ConfigDataManager&) = delete;
    ConfigDataManager& operator=(const ConfigDataManager&) = delete;

    void refreshIdentity();
    int readDrives(PdList** out);
    int readDrivesByList(PdList** out);
    int readDrivesBySlotMap(QK8_ENCL_SLOT_MAP_ARRAY* slotMap, ArrayList<U16>* displayable, PdList** out);
    // The configuration, or with `isForeign` the foreign one with its buffers of the
    // drives that cannot be imported, read and built into the graph.
    int readConfiguration(QK8_BITMAP_BUFFER* nonImportable = nullptr, QK8_GENERIC_NUMBER_ARRAY* reasons = nullptr,
                          bool isForeign = false);
    // Appends a new drive; a drive that cannot be made frees the new list and its drives.
    bool appendDrive(PdList* list, PdIdQki* id);
    // Lists and records no longer in use wait here for freeList: callers may still hold
    // pointers into them.
    void retireLists(bool drives, bool config);
    void retireRecords();
    void freeRetired();

    static ControllerRegistry<ConfigDataManager, kMaxManagers> registry_;

    Controller* controllerPtr_;
    PdList* m_pdListPtr_ = nullptr;
    DgList* m_dgListPtr_ = nullptr;
    ReArrayList* m_arrayListPtr_ = nullptr;
    VdList* m_vdListPtr_ = nullptr;
    SpareList* m_gHsListPtr_ = nullptr;
    QK8_QKARRAY_ARRAY* m_arrayInfoPtr = nullptr;
    QK8_QKARRAY_PD_MAP_ARRAY* m_arrayPdMapInfoPtr = nullptr;
    QK8_LD_INFO_ARRAY* m_ldInfoPtr = nullptr;
    QK8_LD_PROPERTIES_ARRAY* m_ldPropInfoPtr = nullptr;
    QK8_LD_PARAMETERS_ARRAY* m_ldParamInfoPtr = nullptr;
    QK8_SPAN_ARRAY* m_spanInfoPtr = nullptr;
    QK8_SPARE_ARRAY* m_spareInfoPtr = nullptr;
    QK8_SPARE_QKARRAY_MAP_ARRAY* m_spareArrayMapInfoPtr = nullptr;
    QK8_QKARRAY_PD_AU_MAP_ARRAY* m_pdAUArrayMapInfoPtr = nullptr;
    QK8_SPARE_AU_QKARRAY_MAP_ARRAY* m_spareAUArrayMapInfoPtr = nullptr;
    QK8_GENERIC_DATA_ARRAY* m_ldVpdInfoArrayInfoPtr = nullptr;
    QK8_BITMAP_BUFFER* m_nonImportableDriveBitmapBuffer = nullptr;
    QK8_GENERIC_NUMBER_ARRAY* m_nonImportableDriveReasons = nullptr;
    bool m_isConfigUpdated = false;
    int testUpdateStatus_ = 0;
    bool m_isDriveUpdated = false;
    bool m_foreignCfgPresent = false;
    int m_TriModeCtrlId = 0;
    int m_ctrlPersonality = 0;

    // Everything built or read in this command, freed by freeList.
    ArrayList<PdList*> retiredPdLists_;
    ArrayList<DgList*> retiredDgLists_;
    ArrayList<ReArrayList*> retiredArrayLists_;
    ArrayList<VdList*> retiredVdLists_;
    ArrayList<SpareList*> retiredSpareLists_;
    ArrayList<Spare*> spares_;
    ArrayList<void*> records_;
};
