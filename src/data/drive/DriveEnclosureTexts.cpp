// The connector type names and the OEM box number of an enclosure, for the detailed
// drive output.
#include "data/config/Qk8Walk.h"
#include "data/drive/DriveDataManager.h"
#include "data/drive/PdOutputTexts.h"

void DriveDataManager::getConnectorTypeStr(U8 connectorType, char* out)
{
    pdConnectorTypeText(connectorType, out);
}

U32 DriveDataManager::getEnclBoxNumber(U32 enclPid, U32* boxNumber)
{
    int status = getEnclosureInfo();
    if (status != 0)
        return static_cast<U32>(status);
    if (m_enclOEMInfoArray == nullptr)
        return static_cast<U32>(-1);
    const QK8_FIELD* box = qk8FindField(kQk8EnclOemInfoFieldTable, "capabilities.boxNumber");
    Qk8Walk<QK8_ENCL_OEM_INFO> oem(m_enclOEMInfoArray);
    for (U16 i = 0; i < oem.count(); ++i) {
        const QK8_ENCL_OEM_INFO* e = oem.at(i);
        if (e->enclPersistentId != enclPid)
            continue;
        if (box == nullptr || qk8GetField(e, *box) == 0)
            return static_cast<U32>(-1);
        *boxNumber = e->id.boxNumber;
        return 0;
    }
    return static_cast<U32>(-1);
}
