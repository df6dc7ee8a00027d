#pragma once
// Stand-in: the volume data manager's registry and its count of virtual drives that
// are not optimal, with the signatures of the volume model, until that lands and
// replaces this file.
#include "base/Types.h"
#include "data/ControllerRegistry.h"

class Controller;

class VolumeDataManager {
 public:
    static constexpr U8 kMaxManagers = 64;
    static VolumeDataManager* getInstance(Controller* controller);
    Controller* getController() const { return controllerPtr_; }

    // The virtual drives of the configuration read last whose state can be read and
    // is not optimal; 0 without a configuration. Always 0; nothing is refreshed.
    int getNonOptVdCount(U16* count);

    static void resetForTest();

 private:
    explicit VolumeDataManager(Controller* controller) : controllerPtr_(controller) {}
    VolumeDataManager(const VolumeDataManager&) = delete;
    VolumeDataManager& operator=(const VolumeDataManager&) = delete;

    static ControllerRegistry<VolumeDataManager, kMaxManagers> registry_;
    Controller* controllerPtr_;  // not owned
};
