// SEAMS: the SAS topology walk and the expander phy error counters come with later
// work. Until then each fails (-1), so the phy-counter show reports that it could
// not get them instead of showing an enclosure without counters.
#include "data/drive/DriveDataManager.h"
#include "output/DebugFileLogger.h"

int DriveDataManager::formExpanderTopology()
{
    DEBUG_LOG(3, "DriveDataManager::formExpanderTopology - the SAS topology walk is not available");
    return -1;
}

int DriveDataManager::getExpanderPhyErrorCounters(json::Array& rows, std::string& errorText, U16 enclId)
{
    (void)rows;
    (void)errorText;
    DEBUG_LOG(3, "DriveDataManager::getExpanderPhyErrorCounters - enclosure %u: expander counters are not available",
              static_cast<unsigned>(enclId));
    return -1;
}
