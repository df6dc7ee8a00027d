// The configuration's drive list is read enclosure by enclosure, each multipath
// enclosure once, through its primary: the one member of the configuration manager
// that needs the drive manager's enclosure side, so it sits with that side.
#include "data/Qk8Walk.h"
#include "data/config/ConfigDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "facade/ArkLIBFacadeEnclosure.h"
#include "wire/Ak8Types.h"

// Reads the configuration's drive list, choosing between two readers after one enclosure query.
// The query returns five records; the enclosure records decide which persistent ids may be shown,
// and the slot map feeds readDrivesBySlotMap together with those ids. A faulty enclosure or an
// unusable slot map sends the work to readDrivesByList instead. The chosen reader fills `out`, and
// its status is what the caller gets.
int ConfigDataManager::readDrives(PdList** out)
{
    ArkLIBFacadeEnclosure* facade = ArkLIBFacadeEnclosure::getInstance();
    DriveDataManager* drives = DriveDataManager::getInstance(controllerPtr_);
    if (drives == nullptr) {
        return -1;
    }
    DCMD_MBOX mbox{};
    mbox.s[0] = kNoId16;
    QK8_ENCL_INFO_ARRAY* info = nullptr;
    QK8_ENCL_SLOT_MAP_ARRAY* slotMap = nullptr;
    QK8_ENCL_PARTNER_LIST_ARRAY* partners = nullptr;
    QK8_ENCL_RECEPTACLE_MAP_ARRAY* receptacles = nullptr;
    QK8_ENCL_OEM_INFO_ARRAY* oem = nullptr;
    int status =
        facade->getEnclInfo(static_cast<U32>(m_TriModeCtrlId), mbox, &info, &slotMap, &partners, &receptacles, &oem);
    if (status != 0) {
        return status;
    }
    ArrayList<U16> displayable(4);
    bool faulty = false;
    Qk8Walk<QK8_ENCL_INFO> enclosures(info);
    for (U16 i = 0; i < enclosures.count(); ++i) {
        const QK8_ENCL_INFO* e = enclosures.at(i);
        // An unknown state counts only together with the fault flag. One hit settles the choice of
        // reader, so the remaining enclosures need no look.
        if ((e->enclState == QK8_ENCL_STATE_UNKNOWN && e->isFault != 0) || e->enclState == QK8_ENCL_STATE_FAULTY) {
            faulty = true;
            break;
        }
        bool show = true;
        std::string partnerText = "-";
        drives->checkEnclPartnerPersistentIdTable(e->enclPersistentId, &show, partnerText);
        if (show) {
            displayable.add(e->enclPersistentId);
        }
    }
    // The null test must come first, because the header status is read through the slot map.
    if (faulty || slotMap == nullptr || ak8HeaderStatus(slotMap->arrayHeader.info) != AK8_API_BUFFER_STATUS_SUCCESS) {
        status = readDrivesByList(out);
    } else {
        status = readDrivesBySlotMap(slotMap, &displayable, out);
    }
    // Released only after the reader has returned, since readDrivesBySlotMap works from the slot
    // map.
    for (void* r : {static_cast<void*>(info), static_cast<void*>(slotMap), static_cast<void*>(partners),
                    static_cast<void*>(receptacles), static_cast<void*>(oem)}) {
        qk8FreeRecord(r);
    }
    return status;
}
