// STAND-IN (see ConfigStandIn.h).
#include "data/drive/ConfigStandIn.h"

namespace cfgstandin {

// Ignores the drive lists and the group it is given and returns 0 whatever they hold.
int verfyDgAndPdsForCfgCreation(ConfigDataManager* config, ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                                DiskGroup* group)
{
    (void)config;
    (void)spans;
    (void)group;
    return 0;
}

}  // namespace cfgstandin
