#pragma once
// The virtual-drive data interface behind every virtual drive element (VdDataOps.def
// lists it).
#include <string>

#include "data/config/RaidElement.h"
#include "output/json/Elements.h"
#include "wire/qk8/LogicalDrive.h"
#include "wire/qk8/SecureErase.h"

class VdData : public RaidElementData {
 public:
    VdData(Controller* controller, VdId* id) : RaidElementData(controller, id) {}
#define VD_OP(R, name, params, args) virtual R name params = 0;
#define VD_LATER(R, name, params, args, fail) virtual R name params = 0;
#include "data/config/VdDataOps.def"
#undef VD_OP
#undef VD_LATER
};

// The firmware-interface virtual-drive data of `id`, answering from the three records
// when all are given. The volume kind, which stands on the configuration, defines it
// (volume/VdDataQki.cpp).
VdData* newVdData(Controller* controller, VdIdQki* id, QK8_LD_INFO* info, QK8_LD_PROPERTIES* props,
                  QK8_LD_PARAMETERS* params);
