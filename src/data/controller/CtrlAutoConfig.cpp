// Auto-configuration (what the controller makes of unconfigured drives) and the
// function auto-assign policy (which function gets drives and virtual drives no
// function owns), each read afresh from the firmware for every operation; the SID
// ownership request of the credential command.
#include <cstdio>
#include <utility>

#include "data/Qk8Walk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "facade/ArkLIBFacade.h"
#include "facade/ArkLIBFacadeAutoConfig.h"
#include "facade/ArkLIBFacadeFunction.h"
#include "facade/ArkLIBFacadePlatformSecurity.h"
#include "output/DebugFileLogger.h"
#include "output/rows/RowValues.h"
#include "wire/qk8/AutoConfig.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/Function.h"

namespace {

constexpr QK8_FIELD kExecuteOnce = staticInfoField("adapterOperations.supportAutoCfgExecuteOnce");
constexpr U32 kOptionMask = ~static_cast<U32>(QK8_AUTOCFG_AUTOSECURE_SED_MASK);
constexpr U32 kSecondaryFlag = 1;

// The four records (values, populated, modifiable, defaults) and the two support
// arrays (lasting, immediate) of one read; the arrays are released with the read.
template <typename R, typename A, typename Family, U32 (Family::*Get)(U32, R*, R*, R*, A**, A**, R*)>
struct FreshRead {
    R values{}, populated{}, modifiable{}, defaults{};
    A* supported = nullptr;
    A* immediate = nullptr;
    FreshRead() = default;
    FreshRead(const FreshRead&) = delete;
    FreshRead& operator=(const FreshRead&) = delete;
    ~FreshRead()
    {
        qk8FreeRecord(supported);
        qk8FreeRecord(immediate);
    }
    int read(int ctrlId)
    {
        return static_cast<int>((Family::getInstance()->*Get)(static_cast<U32>(ctrlId), &values, &populated,
                                                              &modifiable, &supported, &immediate, &defaults));
    }
};
using AutoCfgRead = FreshRead<QK8_AUTOCFG_PROPERTIES, QK8_AUTOCFG_SUPPORT_ARRAY, ArkLIBFacadeAutoConfig,
                              &ArkLIBFacadeAutoConfig::getAutoConfigurationInfo>;
using PolicyRead =
    FreshRead<QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES, QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES_ARRAY,
              ArkLIBFacadeFunction, &ArkLIBFacadeFunction::getFunctionAutoAssignInfo>;

// The whole elements of a counted array that arrived.
template <typename Array, typename Element, typename Visit>
void eachElement(const Array* array, Visit visit)
{
    Qk8Walk<const Element> walk(array);
    for (U16 i = 0; i < walk.count(); ++i) {
        Element e;
        memcpy(&e, walk.at(i), sizeof e);
        visit(e);
    }
}

void joinTo(std::string& list, const std::string& entry)
{
    if (!list.empty())
        list += ", ";
    list += entry;
}

// The primary and secondary lists of a support array.
void optionLists(const QK8_AUTOCFG_SUPPORT_ARRAY* array, std::string& primary, std::string& secondary)
{
    eachElement<QK8_AUTOCFG_SUPPORT_ARRAY, QK8_AUTOCFG_SUPPORT>(array, [&](const QK8_AUTOCFG_SUPPORT& e) {
        joinTo((e.flags & kSecondaryFlag) ? secondary : primary, CtrlDataManager::autoCfgOptionText(e.autoCfgOption));
    });
}

bool counted(const QK8_ARRAY_HEADER* header)
{
    return header != nullptr && header->availableNumberOfElements != 0;
}

}  // namespace

std::string CtrlDataManager::autoCfgOptionText(U32 option)
{
    const bool secure = (option & QK8_AUTOCFG_AUTOSECURE_SED_MASK) != 0;
    const char* prefix = secure ? "Secure" : "";
    switch (option & kOptionMask) {
    case QK8_AUTOCFG_NONE:
        return "None";
    case QK8_AUTOCFG_RAID_UNCONFIGURED_GOOD:
        return "UGood";
    case QK8_AUTOCFG_HOSTPD:
    case QK8_AUTOCFG_ADV_HOSTPD:
        return std::string(prefix) + rows::words()->STR_JBOD_OBJ;
    case QK8_AUTOCFG_SINGLE_PD_R0:
        return std::string(prefix) + "R0";
    case QK8_AUTOCFG_SINGLE_PD_R0_WB:
        return std::string(prefix) + "R0WB";
    default: {
        // Not an option of the firmware interface: its number.
        char text[16];
        snprintf(text, sizeof text, "%u", option & kOptionMask);
        return text;
    }
    }
}

int CtrlDataManager::getAutoConfigInfo()
{
    DEBUG_LOG(3, "CtrlDataManager::getAutoConfigInfo Entering");
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    AutoCfgRead r;
    status = r.read(getTriModeCtrlId());
    if (status != 0)
        return status;
    json::Array rows;
    auto row = [&](const char* key, const std::string& text) {
        json::Object o;
        formAutoCfgStat(key, text, o);
        rows.Insert(std::move(o));
    };
    if (r.populated.primaryAutoCfgOption != 0)
        row("Primary Auto-configure behavior", autoCfgOptionText(r.values.primaryAutoCfgOption));
    if (r.populated.secondaryAutoCfgOption != 0)
        row("Secondary Auto-configure behavior", autoCfgOptionText(r.values.secondaryAutoCfgOption));
    if (r.defaults.primaryAutoCfgOption != 0)
        row("Default Auto-configure behavior", autoCfgOptionText(r.defaults.primaryAutoCfgOption));
    if (r.defaults.secondaryAutoCfgOption != 0)
        row("Default Secondary Auto-configure behavior", autoCfgOptionText(r.defaults.secondaryAutoCfgOption));
    if (counted(r.supported ? &r.supported->arrayHeader : nullptr)) {
        std::string primary, secondary;
        optionLists(r.supported, primary, secondary);
        if (!primary.empty())
            row("Supported Primary Auto-configure behavior", primary);
        if (!secondary.empty())
            row("Supported Secondary Auto-configure behavior", secondary);
    }
    // The value record itself, as the show has always read it.
    bool executeOnce = qk8GetField(m_qkStaticCtrlInfo_, kExecuteOnce) != 0;
    if (executeOnce && counted(r.immediate ? &r.immediate->arrayHeader : nullptr)) {
        std::string primary, secondary;
        optionLists(r.immediate, primary, secondary);
        if (!primary.empty())
            row("Supported Immediate Auto-configure behavior", primary);
        if (!secondary.empty())
            row("Supported Immediate Secondary Auto-configure behavior", secondary);
    }
    if (!rows.Empty())
        objObj["Auto-config Information"] = std::move(rows);
    DEBUG_LOG(3, "CtrlDataManager::getAutoConfigInfo Exiting retCode=%d", 0);
    return 0;
}

bool CtrlDataManager::isUsrAutoCfgSupp(U32& usrAutoCfgOpt, bool isPrimary, bool isImmediate, bool& notModifiable)
{
    notModifiable = true;
    AutoCfgRead r;
    if (r.read(getTriModeCtrlId()) != 0)
        return false;
    if (isPrimary && (r.modifiable.primaryAutoCfgOption & usrAutoCfgOpt) == 0)
        return false;
    if (!isPrimary && !isImmediate && (r.modifiable.secondaryAutoCfgOption & usrAutoCfgOpt) == 0)
        return false;
    notModifiable = false;
    return true;
}

int CtrlDataManager::setAutoConfigInfo(bool isDefaults, bool isImmediate, bool isSecondary,
                                       QK8_AUTOCFG_PROPERTIES* cfgParams, QK8_BITMAP** m_immDrives,
                                       QK8_BITMAP** tempSuccDrives, bool optNoAutoAssign)
{
    U16 maxIds = 0;
    getMaxPersistentId(&maxIds);
    U32 size = persistentIdBitmapBytes(maxIds);
    *tempSuccDrives = static_cast<QK8_BITMAP*>(qk8AllocRecord(size));
    AutoCfgRead r;
    int status = r.read(getTriModeCtrlId());
    if (status == 0) {
        // One option changes; the other keeps the firmware's current value.
        if (isSecondary)
            r.values.secondaryAutoCfgOption = cfgParams->secondaryAutoCfgOption;
        else
            r.values.primaryAutoCfgOption = cfgParams->primaryAutoCfgOption;
        // The drive map goes with the success map's size, as a copy of that size.
        QK8_BITMAP* drives = isImmediate && m_immDrives != nullptr && *m_immDrives != nullptr
                                 ? bitmapOfSize(*m_immDrives, size)
                                 : nullptr;
        status = static_cast<int>(ArkLIBFacadeAutoConfig::getInstance()->setAutoConfigurationInfo(
            static_cast<U32>(getTriModeCtrlId()), isDefaults, isImmediate, &r.values, drives, tempSuccDrives,
            static_cast<int>(size), optNoAutoAssign));
        qk8FreeRecord(drives);
    }
    DEBUG_LOG(3, "CtrlDataManager::setAutoConfigInfo Exiting retCode=%d", status);
    return status;
}

int CtrlDataManager::getAutoAssignInfo()
{
    DEBUG_LOG(3, "CtrlDataManager::getAutoAssignInfo Entering");
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    PolicyRead r;
    status = r.read(getTriModeCtrlId());
    if (status != 0)
        return status;
    json::Object section;
    if (r.populated.policy != 0) {
        section["Auto Assign Policy"] = json::String(getAutoAssignPolicyName(r.values.policy));
        section["Default Auto Assign Policy"] = json::String(getAutoAssignPolicyName(r.defaults.policy));
    }
    auto names = [](const QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES_ARRAY* array) {
        std::string list;
        eachElement<QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES_ARRAY, QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES>(
            array, [&](const QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES& e) {
                joinTo(list, getAutoAssignPolicyName(e.policy));
            });
        return list;
    };
    if (counted(r.supported ? &r.supported->arrayHeader : nullptr))
        section["Supported Auto Assign Policy"] = json::String(names(r.supported));
    if (counted(r.immediate ? &r.immediate->arrayHeader : nullptr))
        section["Supported Immediate Auto Assign Policy"] = json::String(names(r.immediate));

    QK8_BITMAP* lds = nullptr;
    QK8_BITMAP* pds = nullptr;
    if (isQueryTypeSupported(QK8_QUERY_TYPE_LD_CTRL_FUNC_UNASSIGNED))
        getQueryListByType(QK8_QUERY_TYPE_LD_CTRL_FUNC_UNASSIGNED, &lds);
    if (isQueryTypeSupported(QK8_QUERY_TYPE_PD_CTRL_FUNC_UNASSIGNED))
        getQueryListByType(QK8_QUERY_TYPE_PD_CTRL_FUNC_UNASSIGNED, &pds);
    const int kept = lds != nullptr || pds != nullptr ? unassignedRows(section, lds, pds) : 0;
    qk8FreeRecord(lds);
    qk8FreeRecord(pds);
    objObj["Function Auto Assign Information"] = std::move(section);
    DEBUG_LOG(3, "CtrlDataManager::getAutoAssignInfo Exiting retCode=%d", kept);
    return kept;
}

bool CtrlDataManager::isUsrAutoAssignSupp(U8 usrAutoAssgnOpt)
{
    if (getQkCtrlInfo(false) != 0)
        return false;
    PolicyRead r;
    if (r.read(getTriModeCtrlId()) != 0)
        return false;
    return (r.modifiable.policy & usrAutoAssgnOpt) == usrAutoAssgnOpt;
}

int CtrlDataManager::setAutoAssignInfo(QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* cfgParams, bool isDefaults)
{
    PolicyRead r;
    int status = r.read(getTriModeCtrlId());
    if (status == 0) {
        r.values.policy = cfgParams->policy;
        status = static_cast<int>(ArkLIBFacadeFunction::getInstance()->setAutoAssignPolicy(
            static_cast<U32>(getTriModeCtrlId()), isDefaults ? &r.defaults : &r.values));
    }
    DEBUG_LOG(3, "CtrlDataManager::setAutoAssignInfo Exiting retCode=%d", status);
    return status;
}

int CtrlDataManager::setImmedAutoAssignInfo(QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* cfgParams,
                                            QK8_BITMAP_BUFFER** m_immDrives, QK8_BITMAP_BUFFER** tempSuccDrives)
{
    U32 size = (*m_immDrives)->header.availableSizeInBytes;
    *tempSuccDrives = static_cast<QK8_BITMAP_BUFFER*>(qk8AllocRecord(size));
    PolicyRead r;
    int status = r.read(getTriModeCtrlId());
    if (status == 0) {
        r.values.policy = cfgParams->policy;
        status = static_cast<int>(ArkLIBFacadeFunction::getInstance()->setImmedAutoAssignPolicy(
            static_cast<U32>(getTriModeCtrlId()), &r.values, *m_immDrives, tempSuccDrives));
    }
    DEBUG_LOG(3, "CtrlDataManager::setImmedAutoAssignInfo Exiting retCode=%d", status);
    return status;
}

int CtrlDataManager::setCtrlSIDOwnershipInfo(U8 sidOwnership)
{
    int status = static_cast<int>(ArkLIBFacadePlatformSecurity::getInstance()->setCtrlSIDOwnership(
        static_cast<U32>(getTriModeCtrlId()), sidOwnership));
    DEBUG_LOG(3, "CtrlDataManager::setCtrlSIDOwnershipInfo Exiting retCode=%d", status);
    return status;
}
