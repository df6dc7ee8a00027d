#pragma once
// The four data managers of one controller that the controller show commands read.
#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"

struct CtrlShowManagers {
    CtrlDataManager* ctrl = nullptr;
    DriveDataManager* drives = nullptr;
    VolumeDataManager* volumes = nullptr;
    ConfigDataManager* config = nullptr;

    // Finds or makes them; false when the controller lacks one.
    bool find(Controller* controller)
    {
        ctrl = CtrlDataManager::getInstance(controller);
        drives = DriveDataManager::getInstance(controller);
        volumes = VolumeDataManager::getInstance(controller);
        config = ConfigDataManager::getInstance(controller);
        return ctrl != nullptr && drives != nullptr && volumes != nullptr && config != nullptr;
    }
};
