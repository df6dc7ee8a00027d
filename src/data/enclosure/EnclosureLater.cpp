// SEAMS: the SES element status, the SAS topology walk and the expander phy error
// counters come with later work; until then each answers 0 and adds nothing.
#include "data/drive/DriveDataManager.h"
#include "data/enclosure/EnclosureInfo.h"

int DriveDataManager::getEnclStatus(U16 enclPID, _ENCL_STATUS_EX_T* pEnclStatus, json::Object& objEnclStatus)
{
    (void)enclPID;
    (void)pEnclStatus;
    (void)objEnclStatus;
    return 0;
}

int DriveDataManager::formExpanderTopology()
{
    return 0;
}

int DriveDataManager::getExpanderPhyErrorCounters(json::Array& rows, std::string& errorText, U16 enclId)
{
    (void)rows;
    (void)errorText;
    (void)enclId;
    return 0;
}
