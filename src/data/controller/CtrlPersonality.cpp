// The controller's personalities: the list read once and kept, its show section, the
// questions asked of it, and the change request (which leaves the list as read).
#include <cstring>
#include <string>

#include "base/StringUtils.h"
#include "data/Qk8Walk.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "output/DebugFileLogger.h"
#include "wire/qk8/ControllerRequests.h"

namespace {

constexpr U8 kNone = 0xFF;

using PersonalityWalk = Qk8Walk<QK8_CTRL_PERSONALITY_INFO>;

// The name of an entry appended to `out` (non-printable bytes as blanks).
void appendName(const QK8_CTRL_PERSONALITY_INFO& e, char* out)
{
    handleUT8CharArray(reinterpret_cast<const char*>(e.name), sizeof e.name, out, 0);
}

// The first entry with `flag` set: its id and name, or 255 and "Unknown".
void flagged(QK8_CTRL_PERSONALITY_INFO_ARRAY* list, U32 flag, U8* id, char* name)
{
    PersonalityWalk walk(list);
    for (U16 i = 0; i < walk.count(); ++i) {
        if (walk.at(i)->flags & flag) {
            *id = walk.at(i)->personality;
            appendName(*walk.at(i), name);
            return;
        }
    }
    *id = kNone;
    strcpy(name, "Unknown");
}

}  // namespace

int CtrlDataManager::getPersonality()
{
    DEBUG_LOG(3, "CtrlDataManager::getPersonality Entering");
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    if (m_personalityInfoArray != nullptr)
        return 0;
    status = ArkLIBFacadeCtrl::getInstance()->getControllerPersonality(getTriModeCtrlId(), &m_personalityInfoArray);
    if (status != 0)
        m_personalityInfoArray = nullptr;
    DEBUG_LOG(3, "CtrlDataManager::getPersonality Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getCurrentPersonality(U8* personalityId, char* personalityName)
{
    int status = getPersonality();
    if (status == 0)
        flagged(m_personalityInfoArray, QK8_PERSONALITY_CURRENT, personalityId, personalityName);
    return status;
}

int CtrlDataManager::getRequestedPersonality(U8* personalityId, char* personalityName)
{
    int status = getPersonality();
    if (status == 0)
        flagged(m_personalityInfoArray, QK8_PERSONALITY_REQUESTED, personalityId, personalityName);
    return status;
}

int CtrlDataManager::getPersonalityName(U8 userPersonalityId, char* personalityName)
{
    int status = getPersonality();
    if (status != 0)
        return status;
    PersonalityWalk walk(m_personalityInfoArray);
    for (U16 i = 0; i < walk.count(); ++i) {
        const QK8_CTRL_PERSONALITY_INFO& e = *walk.at(i);
        if (e.personality == userPersonalityId) {
            // At most 31 bytes, as they are, in the caller's 32-byte buffer.
            strncpy(personalityName, reinterpret_cast<const char*>(e.name), 31);
            personalityName[31] = '\0';
            return 0;
        }
    }
    strcpy(personalityName, "Unknown");
    return 0;
}

int CtrlDataManager::isPersonalityChangeSupported(U8 personalityRequested, bool* isSupportedWithForce,
                                                  bool* isSupportedWithoutForce, char* personalityNameStr)
{
    int status = getPersonality();
    if (status != 0)
        return status;
    PersonalityWalk walk(m_personalityInfoArray);
    for (U16 i = 0; i < walk.count(); ++i) {
        const QK8_CTRL_PERSONALITY_INFO& e = *walk.at(i);
        if (e.personality != personalityRequested)
            continue;
        if (e.flags & QK8_PERSONALITY_MUTABLE_WITH_FORCE)
            *isSupportedWithForce = true;
        if (e.flags & QK8_PERSONALITY_MUTABLE)
            *isSupportedWithoutForce = true;
        appendName(e, personalityNameStr);
    }
    return 0;
}

int CtrlDataManager::isRAIDPersonalitySupported(bool* isSupported)
{
    int status = getPersonality();
    if (status != 0)
        return status;
    PersonalityWalk walk(m_personalityInfoArray);
    for (U16 i = 0; i < walk.count(); ++i) {
        if (walk.at(i)->personality == QK8_PERSONALITY_RAID) {
            *isSupported = true;
            break;
        }
    }
    return 0;
}

int CtrlDataManager::getCtrlPersonalityInfo()
{
    int status = getQkCtrlInfo(false);
    if (status == 0)
        status = getPersonality();
    if (status != 0)
        return status;
    json::Array info;
    U8 id = kNone;
    char name[33] = "";
    getCurrentPersonality(&id, name);
    json::Object current;
    formOpStat(0, "Controller Personality", name, current, "-", "", 0xFFFF);
    info.Insert(current);
    char requestedName[33] = "";
    getRequestedPersonality(&id, requestedName);
    if (id != kNone) {
        json::Object requested;
        formOpStat(0, "Requested Personality", requestedName, requested, "-", "", 0xFFFF);
        info.Insert(requested);
    }
    objObj["Personality Information"] = info;
    json::Array available;
    PersonalityWalk walk(m_personalityInfoArray);
    for (U16 i = 0; i < walk.count(); ++i) {
        const QK8_CTRL_PERSONALITY_INFO& e = *walk.at(i);
        char entryName[33] = "";
        appendName(e, entryName);
        json::Object row;
        formPersonalityInfoOpStat(e.personality, entryName, e.flags & QK8_PERSONALITY_CURRENT,
                                  e.flags & QK8_PERSONALITY_REQUESTED, e.flags & QK8_PERSONALITY_MUTABLE,
                                  e.flags & QK8_PERSONALITY_MUTABLE_WITH_FORCE, row);
        available.Insert(row);
    }
    if (!available.Empty())
        objObj["Available Personality Information"] = available;
    return 0;
}

int CtrlDataManager::setPersonality(unsigned int personality, unsigned char forceOption)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    DCMD_MBOX mbox = referenceMailbox();
    mbox.s[2] = static_cast<U16>(personality);
    mbox.b[6] = forceOption;
    status = ArkLIBFacadeCtrl::getInstance()->setControllerPersonality(getTriModeCtrlId(), mbox);
    DEBUG_LOG(3, "CtrlDataManager::setPersonality - personality:%u force:%u retCode:%d", personality & 0xFFFF,
              forceOption, status);
    return status;
}
