#pragma once
// The drive-data interface behind every drive element (PdDataOps.def lists it).
#include <string>

#include "data/config/RaidElement.h"
#include "output/json/Elements.h"
#include "wire/Qk8Records.h"
#include "wire/qk8/Config.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/DriveOps.h"
#include "wire/qk8/SecureErase.h"

class PdData : public RaidElementData {
 public:
    PdData(Controller* controller, PhysicalDeviceId* id) : RaidElementData(controller, id) {}
#define PD_OP(R, name, params, args) virtual R name params = 0;
#define PD_LATER(R, name, params, args, fail) virtual R name params = 0;
#define PD_OP_AS(R, name, elementName, params, args) virtual R name params = 0;
#define PD_LATER_AS(R, name, elementName, params, args, fail) virtual R name params = 0;
#include "data/config/PdDataOps.def"
#undef PD_OP
#undef PD_LATER
#undef PD_LATER_AS
#undef PD_OP_AS
};

// The firmware-interface drive data of `id`. The drive kind, which stands on the
// configuration, defines it (drive/PdDataQki.cpp).
PdData* newPdData(Controller* controller, PdIdQki* id);
