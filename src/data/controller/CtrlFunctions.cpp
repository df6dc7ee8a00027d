// The controller's functions: the list read once and kept with its populated copy, the
// questions asked of it, one function's properties read and written, and the function
// profiles shown and selected. The maps of drives and virtual drives onto functions
// read the configuration (data/config/CtrlFunctionMaps.cpp, data/volume/
// CtrlFunctionMapChange.cpp).
#include <cstring>

#include "data/Qk8Walk.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadeFunction.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "wire/qk8/Function.h"

namespace {

constexpr U32 kSelectable = 1u << 0;
constexpr U32 kSelectableWithForce = 1u << 1;
constexpr U32 kCurrentProfile = 1u << 2;
constexpr U32 kRequestedProfile = 1u << 3;
constexpr U32 kDefaultProfile = 1u << 4;

// The profiles one after another: each starts where the one before says the next does
// (its header's size), and only while it lies whole inside the bytes that arrived.
template <class Visit>
void walkProfiles(const QK8_CTRL_FUNC_PROFILE_INFO_ARRAY* a, size_t bytes, Visit visit)
{
    if (a == nullptr || bytes < sizeof(QK8_ARRAY_HEADER))
        return;
    const U8* base = reinterpret_cast<const U8*>(a);
    size_t at = sizeof(QK8_ARRAY_HEADER);
    for (U16 i = 0; i < a->arrayHeader.availableNumberOfElements; ++i) {
        if (at + sizeof(QK8_CTRL_FUNC_PROFILE_INFO) > bytes)
            return;
        QK8_CTRL_FUNC_PROFILE_INFO p;
        memcpy(&p, base + at, sizeof p);
        if (!visit(p))
            return;
        if (p.header.availableSizeInBytes < sizeof(QK8_CTRL_FUNC_PROFILE_INFO))
            return;
        at += p.header.availableSizeInBytes;
    }
}

// The bytes of a profile array as the facade handed it over.
size_t profileBytes(const QK8_CTRL_FUNC_PROFILE_INFO_ARRAY* a)
{
    return a == nullptr ? 0
                        : sizeof(QK8_ARRAY_HEADER) + static_cast<size_t>(a->arrayHeader.numberOfArrayElements) *
                                                         a->arrayHeader.sizeOfEachElementInBytes;
}

}  // namespace

int CtrlDataManager::getQkCtrlFuncInfo()
{
    if (m_ctrlFuncArray != nullptr)
        return 0;
    int status = static_cast<int>(ArkLIBFacadeFunction::getInstance()->getControllerFunctionInfo(
        getTriModeCtrlId(), &m_ctrlFuncArray, &m_ctrlFuncPopuArray, nullptr, nullptr));
    DEBUG_LOG(3, "CtrlDataManager::getQkCtrlFuncInfo - retCode:%d", status);
    if (status != 0) {
        m_ctrlFuncArray = nullptr;
        m_ctrlFuncPopuArray = nullptr;
    }
    return status;
}

int CtrlDataManager::getCtrlFunctionCount(unsigned short* funcCount)
{
    int status = getQkCtrlFuncInfo();
    if (status == 0)
        *funcCount = Qk8Walk<QK8_CTRL_FUNC_INFO>(m_ctrlFuncArray).count();
    return status;
}

int CtrlDataManager::getCtrlFunctionIDByIndex(unsigned char idx, unsigned char* funcID)
{
    int status = getQkCtrlFuncInfo();
    if (status != 0)
        return status;
    Qk8Walk<QK8_CTRL_FUNC_INFO> list(m_ctrlFuncArray);
    if (idx < list.count())
        *funcID = list.at(idx)->ref.qkCtrlFuncRef.ctrlFuncId;
    return 0;
}

bool CtrlDataManager::isCtrlFunctionEnabled(unsigned char funcID)
{
    if (getQkCtrlFuncInfo() != 0)
        return false;
    Qk8Walk<QK8_CTRL_FUNC_INFO> list(m_ctrlFuncArray);
    for (U16 i = 0; i < list.count(); ++i)
        if (list.at(i)->ref.qkCtrlFuncRef.ctrlFuncId == funcID)
            return list.at(i)->status.isEnabled;
    return false;
}

bool CtrlDataManager::isUsrReqFuncPresent(KeyValueAdapter keyValues, unsigned char funcID)
{
    for (int i = 0; i < keyValues(TOKEN_OBJ_FUNC); ++i)
        if (static_cast<U8>(*keyValues(TOKEN_OBJ_FUNC, i)) == funcID)
            return true;
    return false;
}

// The list entry of a function id and its populated twin, or nulls.
bool CtrlDataManager::findCtrlFunction(unsigned char funcID, QK8_CTRL_FUNC_INFO** entry, QK8_CTRL_FUNC_INFO** populated)
{
    Qk8Walk<QK8_CTRL_FUNC_INFO> list(m_ctrlFuncArray), pop(m_ctrlFuncPopuArray);
    for (U16 i = 0; i < list.count(); ++i) {
        if (list.at(i)->ref.qkCtrlFuncRef.ctrlFuncId != funcID)
            continue;
        *entry = list.at(i);
        *populated = i < pop.count() && pop.stride() == list.stride() ? pop.at(i) : nullptr;
        return true;
    }
    return false;
}

int CtrlDataManager::getCtrlFunctionProperty(unsigned char ctrlFuncID, QK8_CTRL_FUNC_PROPERTIES* funcProp,
                                             QK8_CTRL_FUNC_PROPERTIES* populatedFuncProp,
                                             QK8_CTRL_FUNC_PROPERTIES* modifiableFuncProp)
{
    DCMD_MBOX mbox;
    memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = ctrlFuncID;
    int status = static_cast<int>(ArkLIBFacadeFunction::getInstance()->getControllerFuncProperties(
        getTriModeCtrlId(), mbox, &funcProp, &populatedFuncProp, &modifiableFuncProp));
    DEBUG_LOG(3, "CtrlDataManager::getCtrlFunctionProperty - function %u retCode:%d", ctrlFuncID, status);
    return status;
}

int CtrlDataManager::setCtrlFunctionProperty(QK8_CTRL_FUNC_PROPERTIES* funcProp)
{
    DCMD_MBOX mbox;
    memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = funcProp->ref.value;
    int status = static_cast<int>(
        ArkLIBFacadeFunction::getInstance()->setControllerFuncProperties(getTriModeCtrlId(), mbox, funcProp));
    DEBUG_LOG(3, "CtrlDataManager::setCtrlFunctionProperty - function %u retCode:%d",
              funcProp->ref.qkCtrlFuncRef.ctrlFuncId, status);
    return status;
}

int CtrlDataManager::getCtrlFunctionProfileInfo()
{
    QK8_CTRL_FUNC_PROFILE_INFO_ARRAY* profiles = nullptr;
    int status = static_cast<int>(
        ArkLIBFacadeFunction::getInstance()->getControllerFuncProfileInfo(getTriModeCtrlId(), &profiles));
    DEBUG_LOG(3, "CtrlDataManager::getCtrlFunctionProfileInfo - retCode:%d", status);
    if (status != 0) {
        qk8FreeRecord(profiles);
        return status;
    }
    json::Array rows;
    walkProfiles(profiles, profileBytes(profiles), [&](const QK8_CTRL_FUNC_PROFILE_INFO& p) {
        for (const QK8_CTRL_FUNC_PROFILE_PARAMS& set : p.params) {
            if (&set != &p.params[0] && set.ctrlFuncType == 0)
                break;
            json::Object row;
            formProfInfoOpStat(p.profile, p.flags & kCurrentProfile, p.flags & kRequestedProfile, p.flags & kSelectable,
                               p.flags & kSelectableWithForce, p.dmhi, set.ctrlFuncType, set.minCtrlFunc,
                               set.maxCtrlFunc, set.queue, set.startCtrlFuncId, set.maxSingleJBODCtrlFunc,
                               p.flags & kDefaultProfile, row);
            rows.Insert(row);
        }
        return true;
    });
    qk8FreeRecord(profiles);
    if (rows.Empty())
        return CLI_CTRL_MF_NO_PROFILE;
    objObj["Function Profile Information"] = rows;
    return 0;
}

int CtrlDataManager::setCtrlFunctionProfileInfo(KeyValueAdapter KeyValues)
{
    const U64 requested = KeyValues(TOKEN_FUNC_PROFILE) > 0 ? static_cast<U64>(*KeyValues(TOKEN_FUNC_PROFILE, 0)) : 0;
    const bool force = KeyValues(TOKEN_FORCE) > 0;
    // Profile ids are 8 bits: a larger one is offered by no controller.
    if (requested > 0xFF)
        return CLI_CTRL_MF_PROFILE_ID_NOT_FOUND;
    QK8_CTRL_FUNC_PROFILE_INFO_ARRAY* profiles = nullptr;
    int status = static_cast<int>(
        ArkLIBFacadeFunction::getInstance()->getControllerFuncProfileInfo(getTriModeCtrlId(), &profiles));
    if (status != 0) {
        qk8FreeRecord(profiles);
        return status;
    }
    bool offered = false;
    walkProfiles(profiles, profileBytes(profiles), [&](const QK8_CTRL_FUNC_PROFILE_INFO& p) {
        offered = p.profile == requested;
        return !offered;
    });
    qk8FreeRecord(profiles);
    if (!offered)
        return CLI_CTRL_MF_PROFILE_ID_NOT_FOUND;
    status = static_cast<int>(ArkLIBFacadeFunction::getInstance()->setControllerFuncProfileInfo(
        getTriModeCtrlId(), static_cast<U8>(requested), force));
    DEBUG_LOG(3, "CtrlDataManager::setCtrlFunctionProfileInfo - profile %u force %d retCode:%d",
              static_cast<unsigned>(requested), force, status);
    return status;
}
