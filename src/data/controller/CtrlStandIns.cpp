// Stand-in: minimal loaders of the patrol-read properties and the energy-pack status
// that the show sections read, with their exact signatures. The schedule and
// energy-pack operations replace this file when they are merged.
#include <string>

#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "output/DebugFileLogger.h"
#include "output/messages/Resource.h"
#include "wire/qk8/EnergyPack.h"
#include "wire/qk8/Schedule.h"

int CtrlDataManager::getPrProperties()
{
    if (m_prProperties != nullptr && m_populatedPrProperties != nullptr)
        return 0;
    // The facade fills records of the caller's, or hands back records of its own in
    // their place: whichever it does, every record the manager ends up without is freed.
    QK8_PR_PROPERTIES** slots[] = {&m_prProperties, &m_populatedPrProperties, &m_modifiablePrProperties,
                                   &m_defaultPrProperties};
    QK8_PR_PROPERTIES* given[4];
    for (int i = 0; i < 4; ++i) {
        qk8FreeRecord(*slots[i]);
        *slots[i] = given[i] = static_cast<QK8_PR_PROPERTIES*>(qk8AllocRecord(sizeof(QK8_PR_PROPERTIES)));
    }
    QK8_BITMAP** maps[] = {&m_excludedLdMap, &m_curPdMap, &m_lastPdMap};
    for (QK8_BITMAP** m : maps) {
        qk8FreeRecord(*m);
        *m = nullptr;
    }
    int status = ArkLIBFacade::getInstance()->getPrProperties(getTriModeCtrlId(), &m_prProperties, &m_excludedLdMap,
                                                              &m_curPdMap, &m_lastPdMap, &m_populatedPrProperties,
                                                              &m_modifiablePrProperties, &m_defaultPrProperties);
    for (int i = 0; i < 4; ++i) {
        if (status != 0 || *slots[i] != given[i])
            qk8FreeRecord(given[i]);
        if (status != 0)
            *slots[i] = nullptr;
    }
    return status;
}

int CtrlDataManager::getEPackStatus()
{
    if (ePackStatus != nullptr)
        return 0;
    auto* status = static_cast<QK8_ENERGY_PACK_STATUS*>(qk8AllocRecord(sizeof(QK8_ENERGY_PACK_STATUS)));
    auto* detailed =
        static_cast<QK8_ENERGY_PACK_DETAILED_STATUS*>(qk8AllocRecord(sizeof(QK8_ENERGY_PACK_DETAILED_STATUS)));
    auto* populated =
        static_cast<QK8_ENERGY_PACK_DETAILED_STATUS*>(qk8AllocRecord(sizeof(QK8_ENERGY_PACK_DETAILED_STATUS)));
    int code = ArkLIBFacade::getInstance()->getEnergyPackStatus(getTriModeCtrlId(), &status, &detailed, &populated);
    if (code != 0) {
        qk8FreeRecord(status);
        qk8FreeRecord(detailed);
        qk8FreeRecord(populated);
        return code;
    }
    ePackStatus = status;
    ePackDetailedStatus = detailed;
    ePackPopulatedDetailedStatus = populated;
    return 0;
}

std::string CtrlDataManager::getEPackFWStatus(QK8_ENERGY_PACK_FW_STATUS fwStatus)
{
    constexpr int kFirstText = 4146;
    constexpr U32 kNamedBits = 19;
    std::string text;
    for (U32 bit = 0; bit < kNamedBits; ++bit) {
        if (!(fwStatus.w & (1u << bit)))
            continue;
        if (!text.empty())
            text += ",";
        text += Resource::getInstance()->getCliMessage(kFirstText + static_cast<int>(bit));
    }
    return text.empty() ? "Optimal" : text;
}
