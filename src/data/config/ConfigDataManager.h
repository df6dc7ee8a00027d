#pragma once
// Seam: the least of the RAID configuration model that the controller data manager
// needs so far (its registry, the update and the drive list, and the policy codes
// of a virtual drive being planned). The configuration model replaces it; until
// then no drives are read, and the drive list stays empty.
#include "base/ArrayList.h"
#include "base/Types.h"
#include "data/ControllerRegistry.h"

class Controller;
class PhysicalDevice;
class VirtualDisk;

// Write and read policies of a virtual drive being planned.
enum VdWritePolicy : U8 {
    VD_WRITE_BACK = 0,  // when the controller has cache memory
    VD_WRITE_THROUGH = 1,
    VD_ALWAYS_WRITE_BACK = 3,
};
enum VdReadPolicy : U8 {
    VD_READ_AHEAD = 0,
    VD_NO_READ_AHEAD = 2,
};

class ConfigDataManager {
 public:
    static constexpr U8 kMaxManagers = 64;

    // The controller's manager, made and registered on first request; null for a
    // null controller or when the registry is full.
    static ConfigDataManager* getInstance(Controller* controller);
    Controller* getController() const { return controllerPtr_; }

    // Reads the controller's drives (and configuration) into the model unless they
    // were read already; 0 or the failed read's status. The seam reads nothing.
    int updateConfig(Controller* controllerPtr, bool updateConfig, bool updateDrives, bool updateAll,
                     bool forceUpdateDrives, bool forceUpdateConfig);
    // The model's drives; null before they were read.
    List<PhysicalDevice*>* getPdList() { return pdList_; }
    // The configuration's virtual drives; null before they were read.
    List<VirtualDisk*>* getVdList() { return vdList_; }

    ~ConfigDataManager();

    // Test support only: every manager released, the registry empty.
    static void resetForTest();
    // Test support only: the drive list the manager holds (it takes the list, not
    // the drives).
    void setPdListForTest(List<PhysicalDevice*>* list);
    void setVdListForTest(List<VirtualDisk*>* list);
    // Test support only: the status the next updates answer.
    void setUpdateStatusForTest(int status) { updateStatus_ = status; }

 private:
    explicit ConfigDataManager(Controller* controller) : controllerPtr_(controller) {}
    ConfigDataManager(const ConfigDataManager&) = delete;
    ConfigDataManager& operator=(const ConfigDataManager&) = delete;

    static ControllerRegistry<ConfigDataManager, kMaxManagers> registry_;

    Controller* controllerPtr_;  // not owned
    List<PhysicalDevice*>* pdList_ = nullptr;
    List<VirtualDisk*>* vdList_ = nullptr;
    int updateStatus_ = 0;
};
