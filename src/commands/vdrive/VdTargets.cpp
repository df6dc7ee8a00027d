#include "commands/vdrive/VdTargets.h"

#include "data/config/VirtualDisk.h"
#include "data/volume/VolumeDataManager.h"

U16 vdDisplayId(VirtualDisk* vd)
{
    auto* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id != nullptr ? id->getDisplayId() : 0;
}

VirtualDisk* vdByDisplayId(VdList* list, U64 number)
{
    for (U16 i = 0; list != nullptr && i < list->getCount(); ++i) {
        VirtualDisk* vd = list->get(i);
        if (vd != nullptr && vdDisplayId(vd) == number) {
            return vd;
        }
    }
    return nullptr;
}

VirtualDisk* vdNamed(VdList* list, VolumeDataManager* volumes, bool all, U64 number)
{
    if (number > 0xFFFF || (!all && !volumes->isTargetIdValid(static_cast<U16>(number), false))) {
        return nullptr;
    }
    return vdByDisplayId(list, number);
}

int vdCompareDisplayIds(VirtualDisk* first, VirtualDisk* second)
{
    return vdDisplayId(first) < vdDisplayId(second) ? -1 : 1;
}
