#pragma once
// The drive element of the configuration graph: its array and spare links, and every
// drive question passed on to its drive data object.
#include "data/config/PdData.h"

class PhysicalDevice : public RaidElement {
 public:
    PhysicalDevice(PdData* data, Controller* controller);
    ~PhysicalDevice() override {}
    std::string toString() override;

    // Factory creator of element type 1: null unless the data is drive data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    int assignArray(Array* array);
    int getArray(Array** array);
    int assignSpare(Spare* spare);
    Spare* getSpare() const { return sparePtr_; }
    // The spare section of a hot spare; nothing for another drive.
    int getSpareInfo(json::Object& out);
    PdData* getPdData() const { return pdDataPtr_; }

#define PD_OP(R, name, params, args)  \
    R name params                     \
    {                                 \
        return pdDataPtr_->name args; \
    }
#define PD_LATER(R, name, params, args, fail) \
    R name params                             \
    {                                         \
        return pdDataPtr_->name args;         \
    }
#define PD_OP_AS(R, name, elementName, params, args) \
    R elementName params                             \
    {                                                \
        return pdDataPtr_->name args;                \
    }
#define PD_LATER_AS(R, name, elementName, params, args, fail) \
    R elementName params                                      \
    {                                                         \
        return pdDataPtr_->name args;                         \
    }
#include "data/config/PdDataOps.def"
#undef PD_OP
#undef PD_LATER
#undef PD_LATER_AS
#undef PD_OP_AS

 private:
    PdData* pdDataPtr_;
    Array* arrayPtr_ = nullptr;
    Spare* sparePtr_ = nullptr;
};
