// Capability checks and limits: the checks of CtrlCapabilities.def, made from its
// rows, and the few with rules of their own. They send nothing themselves but the
// loads of the caches; one reloads the information, one counts the configuration
// model's drives.
#include <type_traits>

#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "output/DebugFileLogger.h"

namespace {

constexpr QK8_FIELD kOce = staticInfoField("ldOperations.supportOCE");
constexpr QK8_FIELD kUnmap = staticInfoField("adapterOperations.supportLdUnmap");
constexpr QK8_FIELD kWsUnmap = staticInfoField("adapterOperations.supportLdWSUnmap");
constexpr QK8_FIELD kSafeMode = dynamicInfoField("adapterStatus.safeModeBoot");
constexpr QK8_FIELD kHostSecurity = propertyField("OnOffProperties.flags.enableHostSecurityOnAdvHostPD");

// Online capacity expansion that may also add drives.
constexpr U32 kOceWithDriveAddition = 2;

}  // namespace

template <typename T>
int CtrlDataManager::readInfoField(const char* name, const QK8_FIELD& f, bool dynamicRecord, bool populatedTest,
                                   bool trace, T* out)
{
    if (trace)
        DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        return status;
    }
    const void* value = dynamicRecord ? static_cast<const void*>(m_qkDynamicCtrlInfo_) : m_qkStaticCtrlInfo_;
    const void* populated =
        dynamicRecord ? static_cast<const void*>(m_qkPopulatedDynamicCtrlInfo_) : m_qkPopulatedStaticCtrlInfo_;
    // A field the firmware does not report leaves the caller's answer.
    if (!populatedTest || qk8GetField(populated, f) != 0) {
        U32 v = qk8GetField(value, f);
        if constexpr (std::is_same_v<T, bool>)
            *out = v != 0;
        else
            *out = static_cast<T>(v);
    }
    if (trace)
        DEBUG_LOG(3, "CtrlDataManager::%s value:%u Exiting retCode:%d", name, static_cast<unsigned>(*out), status);
    return 0;
}

// A failed load answers false and returns its status.
int CtrlDataManager::answerInfoField(const char* name, const QK8_FIELD& f, bool trace, bool* answer)
{
    if (trace)
        DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    *answer = false;
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        return status;
    }
    U32 value = qk8GetField(m_qkStaticCtrlInfo_, f);
    if (trace)
        DEBUG_LOG(3, "CtrlDataManager::%s value:%u", name, value);
    *answer = qk8GetField(m_qkPopulatedStaticCtrlInfo_, f) != 0 && value != 0;
    return 0;
}

#define CTRL_TEST_POPULATED true
#define CTRL_TEST_ALWAYS false
#define CTRL_RECORD_Static false
#define CTRL_RECORD_Dynamic true
#define CTRL_FIELD_OF(record, field) qk8FieldNamed(kQk8Ctrl##record##InfoFields, field)
#define CTRL_CHECK(name, form, width, test, record, field) \
    CTRL_CHECK_DEF_##form(name, width, CTRL_TEST_##test, record, field)
#define CTRL_CHECK_STATUS_BODY(name, width, populated, record, field, trace)         \
    int CtrlDataManager::name(width* out)                                            \
    {                                                                                \
        static constexpr QK8_FIELD f = CTRL_FIELD_OF(record, field);                 \
        return readInfoField(#name, f, CTRL_RECORD_##record, populated, trace, out); \
    }
#define CTRL_CHECK_ANSWER_BODY(name, record, field, trace)                                \
    bool CtrlDataManager::name()                                                          \
    {                                                                                     \
        static_assert(!CTRL_RECORD_##record, "answers come from the static information"); \
        static constexpr QK8_FIELD f = CTRL_FIELD_OF(record, field);                      \
        bool answer = false;                                                              \
        answerInfoField(#name, f, trace, &answer);                                        \
        return answer;                                                                    \
    }
#define CTRL_CHECK_DEF_STATUS(name, width, populated, record, field) \
    CTRL_CHECK_STATUS_BODY(name, width, populated, record, field, true)
#define CTRL_CHECK_DEF_QUIET(name, width, populated, record, field) \
    CTRL_CHECK_STATUS_BODY(name, width, populated, record, field, false)
#define CTRL_CHECK_DEF_ANSWER(name, width, populated, record, field) CTRL_CHECK_ANSWER_BODY(name, record, field, true)
#define CTRL_CHECK_DEF_QUIET_ANSWER(name, width, populated, record, field) \
    CTRL_CHECK_ANSWER_BODY(name, record, field, false)
// A failed load is the caller's failure to report, not a missing capability.
#define CTRL_CHECK_DEF_LOADED_ANSWER(name, width, populated, record, field)               \
    int CtrlDataManager::name(width* out)                                                 \
    {                                                                                     \
        static_assert(!CTRL_RECORD_##record, "answers come from the static information"); \
        static constexpr QK8_FIELD f = CTRL_FIELD_OF(record, field);                      \
        return answerInfoField(#name, f, true, out);                                      \
    }
#include "data/controller/CtrlCapabilities.def"

int CtrlDataManager::isOCESupportedWithVDExpansion(bool* isSupported)
{
    return oceAnswer("isOCESupportedWithVDExpansion", false, isSupported);
}

int CtrlDataManager::isOCESupportedWithDriveAdditionAndExpansion(bool* isSupported)
{
    return oceAnswer("isOCESupportedWithDriveAdditionAndExpansion", true, isSupported);
}

int CtrlDataManager::oceAnswer(const char* name, bool driveAddition, bool* isSupported)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    U32 oce = 0;  // an unreported field counts as no expansion
    int status = readInfoField(name, kOce, false, true, false, &oce);
    if (status != 0) {
        return status;
    }
    // 2: the virtual drive may also grow by added drives.
    *isSupported = driveAddition ? oce == kOceWithDriveAddition : oce != 0;
    DEBUG_LOG(3, "CtrlDataManager::%s isSupported:%d Exiting retCode:%d", name, *isSupported, status);
    return 0;
}

int CtrlDataManager::doesCtrlSupportUnmap(bool* isUnmapSupported, bool* isWSunmapSupported)
{
    int status = readInfoField("doesCtrlSupportUnmap", kUnmap, false, true, true, isUnmapSupported);
    if (status != 0) {
        return status;
    }
    return readInfoField("doesCtrlSupportUnmap", kWsUnmap, false, true, false, isWSunmapSupported);
}

int CtrlDataManager::getUpdatedSafeModeStatus(bool* safeMode)
{
    DEBUG_LOG(3, "CtrlDataManager::getUpdatedSafeModeStatus Entering");
    // The adapter status must be current: the information is read again.
    int status = getQkCtrlInfo(true);
    if (status != 0) {
        return status;
    }
    *safeMode = qk8GetField(m_qkDynamicCtrlInfo_, kSafeMode) != 0;
    DEBUG_LOG(3, "CtrlDataManager::getUpdatedSafeModeStatus Exiting retCode:%d safeMode:%d", status, *safeMode);
    return 0;
}

int CtrlDataManager::readUpdatedSafeModeStatus(Controller* controller, bool* safeMode)
{
    CtrlDataManager* manager = getInstance(controller);
    return manager != nullptr ? manager->getUpdatedSafeModeStatus(safeMode) : -1;
}

int CtrlDataManager::isHostSecurityOnAdvHostPDEnabled(bool* isEnabled, U8* isPopulated)
{
    DEBUG_LOG(3, "CtrlDataManager::isHostSecurityOnAdvHostPDEnabled Entering");
    int status = getQkCtrlProp();
    if (status != 0) {
        return status;
    }
    *isPopulated = qk8GetField(m_qkPopualtedCtrlProperties_, kHostSecurity) != 0 ? 1 : 0;
    *isEnabled = qk8GetField(m_qkCtrlProperties_, kHostSecurity) != 0;
    DEBUG_LOG(3, "CtrlDataManager::isHostSecurityOnAdvHostPDEnabled isEnabled:%d Exiting retCode:%d", *isEnabled,
              status);
    return 0;
}
