#pragma once
// The virtual drive element: its spans (through its data object), its dedicated
// spares, and every virtual-drive question passed on to its data object.
#include "data/config/VdData.h"

class VirtualDisk : public RaidElement {
 public:
    VirtualDisk(VdData* data, Controller* controller) : RaidElement(data, controller), vdDataPtr_(data) {}
    ~VirtualDisk() override;
    std::string toString() override { return vdDataPtr_->toString(); }

    // Factory creator of element type 2: any non-null data is taken as VD data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    // Whether an array under the virtual drive carries a foreign configuration.
    int isVdForeign(bool* foreign);
    // The dedicated spares of the virtual drive's arrays, each drive once; built once
    // and kept (null when there are none).
    int getDedHspList(SpareList** list);
    VdData* getVdData() const { return vdDataPtr_; }

#define VD_OP(R, name, params, args)  \
    R name params                     \
    {                                 \
        return vdDataPtr_->name args; \
    }
#define VD_LATER(R, name, params, args, fail) \
    R name params                             \
    {                                         \
        return vdDataPtr_->name args;         \
    }
#include "data/config/VdDataOps.def"
#undef VD_OP
#undef VD_LATER

 private:
    VdData* vdDataPtr_;
    SpareList* dedHspListPtr_ = nullptr;
};
