// The controller's answers that read the configuration graph: they sit with the graph,
// whose kind stands on the controller's.
#include <cstdio>
#include <string>

#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "output/DebugFileLogger.h"
#include "output/rows/RowValues.h"

namespace {

// Answers two controller questions that need the configuration graph: how many drives are present,
// and which drives and virtual drives are unassigned. Both bring the configuration up to date
// before they read its lists. The count turns to the graph only when the firmware's own figure
// cannot be relied on, while the unassigned rows look up each id of two bitmaps in it.
constexpr U16 kAnyEnclosure = 0xFFFF;

const char* vdStateText(U8 state)
{
    // Indexed by the state code, so the order is fixed: 0 is "OfLn" and 3 is "Optl".
    static const char* const kStates[] = {"OfLn", "Pdgd", "Dgrd", "Optl"};
    return state < 4 ? kStates[state] : "Unknown";
}

}  // namespace

// `count` must not be null. The firmware's figure is written first and replaced only after a
// successful update, so a failing fallback returns its error with the firmware's figure still in
// place.
int CtrlDataManager::getPdCount(U16* count)
{
    DEBUG_LOG(3, "CtrlDataManager getPdCount Entering\n");
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        return status;
    }
    *count = m_qkDynamicCtrlInfo_->pdDiskPresentCount;
    DEBUG_LOG(4, "CtrlDataManager getPdCount - firmware PD Count:%d", *count);
    // The firmware's count stands when it reports one, or when it manages the drives.
    if (m_qkPopulatedDynamicCtrlInfo_->pdDiskPresentCount != 0 || isManagedPDSupported()) {
        return 0;
    }
    ConfigDataManager* config = ConfigDataManager::getInstance(controllerPtr_);
    if (config == nullptr) {
        return -1;
    }
    status = config->updateConfig(controllerPtr_, false, false, true, false, false);
    List<PhysicalDevice*>* drives = config->getPdList();
    if (status == 0 && drives != nullptr) {
        *count = drives->getCount();
    }
    DEBUG_LOG(3, "CtrlDataManager getPdCount Exiting - PD Count:%d", *count);
    return status;
}

// Returns 0, the failed update's status, or -1 without a manager; on failure `section` is
// untouched. A null bitmap counts as empty.
int CtrlDataManager::unassignedRows(json::Object& section, const QK8_BITMAP* lds, const QK8_BITMAP* pds)
{
    int kept = 0;
    ConfigDataManager* config = ConfigDataManager::getInstance(controllerPtr_);
    int update = config != nullptr ? config->updateConfig(controllerPtr_, false, false, true, false, false) : -1;
    if (update != 0) {
        DEBUG_LOG(3, "CtrlDataManager::getAutoAssignInfo Failed to get PD Map information:%d", update);
        kept = update;
    } else {
        json::Array vdRows, pdRows;
        List<VirtualDisk*>* vds = config->getVdList();
        for (U32 id = 0; lds != nullptr && id < lds->numberOfValidBits; ++id) {
            // The bit's position is the id itself: with 8 valid bits and bits 1 and 5 set, rows
            // for ids 1 and 5 result. An id that no virtual drive carries still gets its row, with
            // an empty state.
            if (!qk8BitmapTest(lds, id))
                continue;
            std::string state;
            for (U16 i = 0; vds != nullptr && i < vds->getCount(); ++i) {
                VirtualDisk* vd = vds->get(i);
                auto* vdId = dynamic_cast<VdId*>(vd->getId());
                if (vdId == nullptr || vdId->getDisplayId() != id)
                    continue;
                U8 code = 0;
                state = vd->getState(&code) == 0 ? vdStateText(code) : "-";
                break;
            }
            json::Object o;
            formVDFuncRefOpStat(o, static_cast<U16>(id), state);
            vdRows.Insert(o);
        }
        for (U32 id = 0; pds != nullptr && id < pds->numberOfValidBits; ++id) {
            if (!qk8BitmapTest(pds, id))
                continue;
            PhysicalDevice* pd = config->searchPd(static_cast<U16>(id), kAnyEnclosure);
            // Unlike a virtual drive, a drive that is not found gets no row, since its place and
            // state could not be filled in.
            if (pd == nullptr)
                continue;
            unsigned short encl = 0, slot = 0, fwState = 0;
            pd->getEnclDeviceId(&encl);
            pd->getSlotNumber(&slot);
            pd->getFwState(&fwState);
            bool hostDrive = false;
            // The longest text, "65535:65535", takes 12 bytes with its terminator.
            char drive[16];
            snprintf(drive, sizeof drive, "%d:%d", encl, slot);
            json::Object o;
            formPDFuncRefOpStat(o, drive, static_cast<U16>(id), pd->getDriveState(fwState, true, &hostDrive));
            pdRows.Insert(std::move(o));
        }
        if (!vdRows.Empty()) {
            // msgStr is shared by both headings, so each key must be used before the next one is
            // formatted.
            snprintf(msgStr, sizeof msgStr, "Unassigned %s Information", rows::words()->STR_VD_OBJ);
            section[msgStr] = std::move(vdRows);
        }
        if (!pdRows.Empty()) {
            snprintf(msgStr, sizeof msgStr, "Unassigned %s Information", rows::words()->STR_PD_OBJ);
            section[msgStr] = std::move(pdRows);
        }
    }
    return kept;
}
