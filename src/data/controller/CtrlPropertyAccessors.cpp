// The plain controller property accessors, made from the rows of
// CtrlProperties.def: getters copy the cached value and report whether the firmware
// reported the place and lets it change; setters change the cached value only and
// mark the properties for the write-back. Neither tests a range or modifiability:
// the commands do.
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "output/DebugFileLogger.h"

namespace {

// Setters take their value through a pointer, one by value.
template <typename T>
U32 argumentOf(T* value)
{
    return static_cast<U32>(*value);
}
template <typename T>
U32 argumentOf(T value)
{
    return static_cast<U32>(value);
}

}  // namespace

template <typename T>
int CtrlDataManager::readProperty(const char* name, const QK8_FIELD& f, T* value, bool* isPopulated, bool* isModifiable)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    int status = getQkCtrlProp();
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:%d", name, status);
        return status;
    }
    *value = static_cast<T>(qk8GetField(m_qkCtrlProperties_, f));
    *isPopulated = qk8GetField(m_qkPopualtedCtrlProperties_, f) != 0;
    *isModifiable = qk8GetField(m_qkModifiableCtrlProperties_, f) != 0;
    DEBUG_LOG(4, "CtrlDataManager::%s value:%u populated:%d modifiable:%d", name, static_cast<unsigned>(*value),
              *isPopulated, *isModifiable);
    return 0;
}

int CtrlDataManager::writeProperty(const char* name, const QK8_FIELD& f, U32 value)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    int status = getQkCtrlProp();
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:%d", name, status);
        return status;
    }
    // Cut to the place's width: a flag takes bit 0, its neighbours stay.
    qk8SetField(m_qkCtrlProperties_, f, value);
    m_qkCtrlPropertiesChanged = true;
    DEBUG_LOG(3, "CtrlDataManager::%s value:%u Exiting retCode:0", name, value);
    return 0;
}

#define CTRL_PROPERTY_GETTER(field, getter, getterType)                                   \
    int CtrlDataManager::getter(getterType* value, bool* isPopulated, bool* isModifiable) \
    {                                                                                     \
        static constexpr QK8_FIELD f = propertyField(field);                              \
        return readProperty(#getter, f, value, isPopulated, isModifiable);                \
    }
#define CTRL_PROPERTY_SETTER(field, setter, setterArg)       \
    int CtrlDataManager::setter(setterArg value)             \
    {                                                        \
        static constexpr QK8_FIELD f = propertyField(field); \
        return writeProperty(#setter, f, argumentOf(value)); \
    }
#define CTRL_PROPERTY(field, getter, getterType, setter, setterArg) \
    CTRL_PROPERTY_GETTER(field, getter, getterType)                 \
    CTRL_PROPERTY_SETTER(field, setter, setterArg)
#include "data/controller/CtrlProperties.def"
