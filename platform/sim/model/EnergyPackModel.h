#pragma once
// The controller's energy pack as its firmware keeps it: kind, health, vital product
// data, properties and the learn cycle, which runs on with the wall clock.
#include <string>
#include <vector>

#include "base/Types.h"

struct SimEnergyPack {
    U8 type = 0;  // QK8_ENERGY_PACK_TYPE; 0: no pack
    U8 subType = 0;
    U16 voltage = 0;  // millivolts
    S16 temperature = 0;
    bool manualLearn = false, scheduleLearn = false;
    std::vector<std::string> status;  // QK8_ENERGY_PACK_FW_STATUS bits that are set
    U32 errorMask = 0, warningMask = 0;
    // Battery gauge.
    U8 charge = 0;  // per cent
    U16 remainingCapacity = 0, fullChargeCapacity = 0, cycleCount = 0;
    // Vital product data.
    U16 serial = 0, designCapacity = 0, designVoltage = 0;
    U8 mfgDay = 0, mfgMonth = 0, mfgYear = 0;
    std::string manufacturer, deviceName, chemistry, moduleVersion;
    // Properties (a battery's); `locked` names those a set may not change.
    U8 bbuMode = 0, autoLearnMode = 0, learnDelayInterval = 0;
    U8 learnUnits = 0;  // QK8_EXEC_FREQ_UNIT bits the firmware accepts
    U8 learnUnit = 0;
    U16 learnEvery = 0;
    U64 nextLearnMs = 0, lastLearnMs = 0;
    std::vector<std::string> locked;
    // The learn cycle: how long one runs, and when the running one started (0: none).
    U32 learnSeconds = 600;
    U64 learnStartedMs = 0;
};
