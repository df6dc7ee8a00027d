#pragma once
// Seam: the least of the RAID configuration model that the controller data manager
// needs so far (its registry, the update, the drive and virtual-drive lists, the
// drive look-up, the few getters of drives and virtual drives, and the policy codes
// of a virtual drive being planned). The configuration model replaces it; until
// then nothing is read, and the lists stay empty unless a test fills them.
#include <string>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "data/ControllerRegistry.h"

class Controller;

// --- Stand-ins of the configuration model's elements (replaced with it) ---------

// The id of an element; a virtual drive's shows its target id.
class RaidElementId {
 public:
    virtual ~RaidElementId() = default;
};
class VdId : public RaidElementId {
 public:
    explicit VdId(U16 targetId) : targetId_(targetId) {}
    U16 getDisplayId() const { return targetId_; }

 private:
    U16 targetId_;
};

class RaidElement {
 public:
    virtual ~RaidElement() = default;
    virtual RaidElementId* getId() = 0;
};

// A virtual drive: its id and its state (0 offline, 1 partially degraded, 2
// degraded, 3 optimal); the stand-in holds what it was made with.
class VirtualDisk : public RaidElement {
 public:
    VirtualDisk(U16 targetId, U8 state, int stateStatus = 0) : id_(targetId), state_(state), status_(stateStatus) {}
    RaidElementId* getId() override { return &id_; }
    // 0 or the failed read's status.
    int getState(unsigned char* state)
    {
        if (status_ == 0)
            *state = state_;
        return status_;
    }

 private:
    VdId id_;
    U8 state_;
    int status_;
};

// A drive: enclosure persistent id, slot, firmware state and its short state text.
class PhysicalDevice : public RaidElement {
 public:
    PhysicalDevice(U16 persistentId, U16 enclDeviceId, U16 slot, U16 fwState, std::string stateText)
        : persistentId_(persistentId),
          enclDeviceId_(enclDeviceId),
          slot_(slot),
          fwState_(fwState),
          stateText_(std::move(stateText))
    {
    }
    RaidElementId* getId() override { return nullptr; }
    U16 getPersistentId() const { return persistentId_; }
    int getEnclDeviceId(unsigned short* id)
    {
        *id = enclDeviceId_;
        return 0;
    }
    int getSlotNumber(unsigned short* slot)
    {
        *slot = slot_;
        return 0;
    }
    int getFwState(unsigned short* state)
    {
        *state = fwState_;
        return 0;
    }
    // The stand-in answers the text it was made with.
    std::string getDriveState(unsigned short, bool, bool* isHostDrive)
    {
        if (isHostDrive)
            *isHostDrive = false;
        return stateText_;
    }

 private:
    U16 persistentId_, enclDeviceId_, slot_, fwState_;
    std::string stateText_;
};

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
    // The drive with that persistent id (enclId 0xFFFF: in any enclosure), or null;
    // nothing is read.
    PhysicalDevice* searchPd(unsigned short deviceId, unsigned short enclId);

    ~ConfigDataManager();

    // Test support only: every manager released, the registry empty.
    static void resetForTest();
    // Test support only: the drive list the manager holds (it takes the list, not
    // the drives).
    void setPdListForTest(List<PhysicalDevice*>* list);
    void setVdListForTest(List<VirtualDisk*>* list);

 private:
    explicit ConfigDataManager(Controller* controller) : controllerPtr_(controller) {}
    ConfigDataManager(const ConfigDataManager&) = delete;
    ConfigDataManager& operator=(const ConfigDataManager&) = delete;

    static ControllerRegistry<ConfigDataManager, kMaxManagers> registry_;

    Controller* controllerPtr_;  // not owned
    List<PhysicalDevice*>* pdList_ = nullptr;
    List<VirtualDisk*>* vdList_ = nullptr;
};
