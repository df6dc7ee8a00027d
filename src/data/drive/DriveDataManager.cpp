// The drive data manager's frame and its enclosure records: one read per manager,
// and the receptacle order of enclosures reached over several paths.
#include "data/drive/DriveDataManager.h"

#include <algorithm>
#include <cstring>

#include "data/config/Qk8Walk.h"
#include "facade/ArkLIBFacade.h"
#include "model/Controller.h"
#include "model/ControllerId.h"
#include "output/DebugFileLogger.h"

ControllerRegistry<DriveDataManager, DriveDataManager::kMaxManagers> DriveDataManager::registry_;

namespace {

// Partner-list and receptacle-map elements are of variable length: an element counts
// only when the ids it announces lie within its stride.
bool partnerFits(const QK8_ENCL_PARTNER_LIST* p, U16 stride)
{
    return offsetof(QK8_ENCL_PARTNER_LIST, enclPartnerPersistentIds) + 2u * p->enclPartnerCount <= stride;
}

bool receptaclesFit(const QK8_ENCL_RECEPTACLE_MAP* r, U16 stride)
{
    return offsetof(QK8_ENCL_RECEPTACLE_MAP, receptacleIndex) + static_cast<U32>(r->receptacleCount) <= stride;
}

U16 partnerId(const QK8_ENCL_PARTNER_LIST* p, U8 i)
{
    U16 id;
    memcpy(&id, reinterpret_cast<const U8*>(p) + offsetof(QK8_ENCL_PARTNER_LIST, enclPartnerPersistentIds) + 2u * i,
           sizeof id);
    return id;
}

bool lists(const QK8_ENCL_PARTNER_LIST* p, U16 enclPid)
{
    for (U8 i = 0; i < p->enclPartnerCount; ++i) {
        if (partnerId(p, i) == enclPid) {
            return true;
        }
    }
    return false;
}

}  // namespace

DriveDataManager* DriveDataManager::getInstance(Controller* controller)
{
    DEBUG_LOG(3, "DriveDataManager getInstance Entering");
    DriveDataManager* manager =
        registry_.findOrAdd(controller, "DriveDataManager", [](Controller* c) { return new DriveDataManager(c); });
    if (manager != nullptr) {
        manager->refreshIdentity();
    }
    return manager;
}

void DriveDataManager::refreshIdentity()
{
    auto* id = controllerPtr_ ? dynamic_cast<TriModeCtrlId*>(controllerPtr_->getControllerId()) : nullptr;
    m_TriModeCtrlId = id ? static_cast<int>(id->getCtrlId()) : 0;
    m_ctrlPersonality = id ? id->getCtrlMode() : 0;
    m_ctrlOEM = id ? id->getCtrlOEM() : 0;
}

// The records live as long as the manager; they are released with it.
DriveDataManager::~DriveDataManager()
{
    qk8FreeRecord(m_enclArrayInfo);
    qk8FreeRecord(m_enclSlotMapArrayInfo);
    qk8FreeRecord(m_enclPartnerListArrayInfo);
    qk8FreeRecord(m_enclReceptacleMapArrayInfo);
    qk8FreeRecord(m_enclOEMInfoArray);
}

void DriveDataManager::resetForTest()
{
    registry_.releaseAll();
}

int DriveDataManager::getEnclosureInfo()
{
    if (m_enclArrayInfo && m_enclSlotMapArrayInfo && m_enclPartnerListArrayInfo && m_enclReceptacleMapArrayInfo &&
        m_enclOEMInfoArray) {
        return 0;
    }
    ArkLIBFacade* facade = ArkLIBFacade::getInstance();
    if (facade == nullptr) {
        return -1;
    }
    for (void** r :
         {reinterpret_cast<void**>(&m_enclArrayInfo), reinterpret_cast<void**>(&m_enclSlotMapArrayInfo),
          reinterpret_cast<void**>(&m_enclPartnerListArrayInfo),
          reinterpret_cast<void**>(&m_enclReceptacleMapArrayInfo), reinterpret_cast<void**>(&m_enclOEMInfoArray)}) {
        qk8FreeRecord(*r);
        *r = nullptr;
    }
    DCMD_MBOX mbox{};
    mbox.s[0] = 0xFFFF;
    return facade->getEnclInfo(static_cast<U32>(m_TriModeCtrlId), mbox, &m_enclArrayInfo, &m_enclSlotMapArrayInfo,
                               &m_enclPartnerListArrayInfo, &m_enclReceptacleMapArrayInfo, &m_enclOEMInfoArray);
}

int DriveDataManager::getEnclNumDrives(U32 enclPid, QK8_ENCL_SLOT_MAP_ARRAY* slotMap)
{
    Qk8Walk<QK8_ENCL_SLOT_MAP> slots(slotMap);
    int n = 0;
    for (U16 i = 0; i < slots.count(); ++i) {
        n += slots.at(i)->enclPersistentId == enclPid && slots.at(i)->pdPersistentId != 0xFFFF;
    }
    return n;
}

bool DriveDataManager::isEnclosureInMultipath(U16 enclPid)
{
    if (getEnclosureInfo() != 0) {
        return false;
    }
    Qk8Walk<QK8_ENCL_PARTNER_LIST> groups(m_enclPartnerListArrayInfo,
                                          offsetof(QK8_ENCL_PARTNER_LIST, enclPartnerPersistentIds));
    for (U16 i = 0; i < groups.count(); ++i) {
        const QK8_ENCL_PARTNER_LIST* g = groups.at(i);
        if (partnerFits(g, groups.stride()) && g->enclPartnerCount > 1 && lists(g, enclPid)) {
            return true;
        }
    }
    return false;
}

int DriveDataManager::getEnclPartnerPersistentIds(U16 enclPid, U8* count, U16** ids)
{
    Qk8Walk<QK8_ENCL_PARTNER_LIST> groups(m_enclPartnerListArrayInfo,
                                          offsetof(QK8_ENCL_PARTNER_LIST, enclPartnerPersistentIds));
    for (U16 i = 0; i < groups.count(); ++i) {
        const QK8_ENCL_PARTNER_LIST* g = groups.at(i);
        if (!partnerFits(g, groups.stride()) || g->enclPartnerCount <= 1 || !lists(g, enclPid)) {
            continue;
        }
        auto* out = new U16[g->enclPartnerCount - 1];
        U8 n = 0;
        for (U8 k = 0; k < g->enclPartnerCount && n < g->enclPartnerCount - 1; ++k) {
            if (partnerId(g, k) != enclPid) {
                out[n++] = partnerId(g, k);
            }
        }
        *count = n;
        *ids = out;
        return 0;
    }
    return 0;
}

int DriveDataManager::getEnclReceptacleIndex(U16 enclPid, U8* count, U8** indexes)
{
    int status = getEnclosureInfo();
    if (status != 0) {
        return status;
    }
    Qk8Walk<QK8_ENCL_RECEPTACLE_MAP> maps(m_enclReceptacleMapArrayInfo,
                                          offsetof(QK8_ENCL_RECEPTACLE_MAP, receptacleIndex));
    for (U16 i = 0; i < maps.count(); ++i) {
        QK8_ENCL_RECEPTACLE_MAP* r = maps.at(i);
        if (r->enclPersistentId == enclPid && receptaclesFit(r, maps.stride())) {
            *count = r->receptacleCount;
            *indexes = r->receptacleIndex;
            return 0;
        }
    }
    return 0;
}

int DriveDataManager::getEnclPidBasedOnReceptacleIndex(U8 receptacleIndex, ArrayList<unsigned short>* out)
{
    int status = getEnclosureInfo();
    if (status != 0) {
        return status;
    }
    Qk8Walk<QK8_ENCL_RECEPTACLE_MAP> maps(m_enclReceptacleMapArrayInfo,
                                          offsetof(QK8_ENCL_RECEPTACLE_MAP, receptacleIndex));
    for (U16 i = 0; i < maps.count(); ++i) {
        const QK8_ENCL_RECEPTACLE_MAP* r = maps.at(i);
        if (!receptaclesFit(r, maps.stride()) || !isEnclosureInMultipath(r->enclPersistentId)) {
            continue;
        }
        for (U8 k = 0; k < r->receptacleCount; ++k) {
            if (r->receptacleIndex[k] == receptacleIndex) {
                out->add(r->enclPersistentId);
            }
        }
    }
    return 0;
}

int DriveDataManager::receptacleOrder(U16 enclPid, ArrayList<unsigned short>* order)
{
    ArrayList<unsigned short> members(4);
    ArrayList<U8> receptacles(4);
    members.add(enclPid);
    U8 partnerCount = 0;
    U16* partners = nullptr;
    getEnclPartnerPersistentIds(enclPid, &partnerCount, &partners);
    auto addReceptacles = [&](U16 id) {
        U8 n = 0;
        U8* idx = nullptr;
        if (getEnclReceptacleIndex(id, &n, &idx) == 0 && idx != nullptr) {
            for (U8 k = 0; k < n; ++k) {
                receptacles.add(idx[k]);
            }
        }
    };
    addReceptacles(enclPid);
    for (U8 i = 0; i < partnerCount; ++i) {
        members.add(partners[i]);
        addReceptacles(partners[i]);
    }
    delete[] partners;
    receptacles.sort([](U8* a, U8* b) { return *a < *b ? -1 : (*a > *b ? 1 : 0); });
    for (U16 i = 0; i < receptacles.getCount(); ++i) {
        ArrayList<unsigned short> at(4);
        getEnclPidBasedOnReceptacleIndex(receptacles.get(i), &at);
        for (U16 k = 0; k < at.getCount(); ++k) {
            bool member = false;
            for (U16 m = 0; m < members.getCount() && !member; ++m) {
                member = members.get(m) == at.get(k);
            }
            if (!member) {
                continue;
            }
            bool listed = false;
            for (U16 o = 0; o < order->getCount() && !listed; ++o) {
                listed = order->get(o) == at.get(k);
            }
            if (!listed) {
                order->add(at.get(k));
            }
            break;
        }
    }
    return 0;
}

int DriveDataManager::getEnclPrimDevID(U16 enclPid, U16* primary)
{
    int status = getEnclosureInfo();
    if (status != 0) {
        return status;
    }
    if (!isEnclosureInMultipath(enclPid)) {
        return 0;
    }
    ArrayList<unsigned short> order(4);
    receptacleOrder(enclPid, &order);
    *primary = order.getCount() > 0 ? order.get(0) : enclPid;
    return 0;
}

int DriveDataManager::checkEnclPartnerPersistentIdTable(unsigned short enclPid, bool* isDisplayable,
                                                        std::string& enclPartPIDs)
{
    if (isDisplayable == nullptr) {
        return -1;
    }
    if (!isEnclosureInMultipath(enclPid)) {
        return 0;
    }
    ArrayList<unsigned short> order(4);
    receptacleOrder(enclPid, &order);
    std::string text;
    for (U16 i = 0; i < order.getCount(); ++i) {
        if (order.get(i) == enclPid) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(order.get(i));
    }
    if (text.size() > 511) {
        text.resize(511);
    }
    enclPartPIDs = text.empty() ? "-" : text;
    if (order.getCount() > 0 && order.get(0) != enclPid) {
        *isDisplayable = false;
    }
    return 0;
}
