// Controller properties with rules of their own: the spin-down-at-shutdown mask and
// its modifiability test, EID retention per transport, all copyback flags at once,
// the security flags that exclude each other, the name, and the out-of-band
// management settings. Like the plain accessors they change only the cache.
#include <cstring>

#include "base/StringUtils.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "output/DebugFileLogger.h"

namespace {

// Works on three parallel records that getQkCtrlProp makes available: the values, which fields are
// populated and which may be modified. Accessors that use these records directly call it first and
// return its status if it fails, before touching an output or a field. Getters then read one field
// descriptor from each record, while setters write the value record and raise
// m_qkCtrlPropertiesChanged. Simple setters go through writeProperty instead. Apart from
// setAllCopyback, the setters here make no modifiability test of their own, so a caller that cares
// asks the matching getter first.
constexpr QK8_FIELD kSpinDownAtShutdown = propertyField("enableSpinDownConfiguredAtShutdown");
constexpr QK8_FIELD kEidI2c = propertyField("EIDRetentionInSec.i2cTransport");
constexpr QK8_FIELD kEidPcie = propertyField("EIDRetentionInSec.pcieTransport");
// The order matters: setAllCopyback pairs entry i with output i, so a new or moved entry needs the
// same change there.
constexpr QK8_FIELD kCopyBack[] = {
    propertyField("OnOffProperties.flags.enableCopyBack"),
    propertyField("OnOffProperties.flags.enableCopyBackOnHDDSMARTer"),
    propertyField("OnOffProperties.flags.enableCopyBackOnSSDSMARTer"),
};
constexpr QK8_FIELD kVaultinJbod = propertyField("OnOffProperties.flags.enableVaultinOnAdvHostPD");
constexpr QK8_FIELD kHostSecurityJbod = propertyField("OnOffProperties.flags.enableHostSecurityOnAdvHostPD");
constexpr QK8_FIELD kAtaSecurityJbod = propertyField("OnOffProperties.flags.enableHostATASecurityOnAdvHostPD");
constexpr QK8_FIELD kVaultinUnconfigured = propertyField("OnOffProperties.flags.enableVaultinOnUnconfiguredPD");
constexpr QK8_FIELD kDiscoveryMode = propertyField("i3cProgram.discoveryModeSetting");
constexpr QK8_FIELD kRequestedDiscoveryMode = propertyField("i3cProgram.requestedDiscoveryMode");
constexpr QK8_FIELD kInstanceId = propertyField("i3cProgram.instanceID");

// Taken from the record's own field, so getName and setName follow if the size of the field
// changes.
constexpr size_t kNameBytes = sizeof(QK8_CTRL_PROPERTIES::name);
constexpr U8 kPrintableOnly = 0;

}  // namespace

// True means the change must be refused. The two "offsets" are masks tested with AND, not bit
// positions. With masks 0x1 (direct) and 0x2 (non-direct) and modifiable bits 0x1, a direct
// request gives false, a non-direct one gives true, and one that names neither gives true because
// 0x2 is missing. When both flags are given, both tests run, so both bits are needed then too.
bool CtrlDataManager::isControllerPropertyNonModifiable(bool typeDirect, U16 typeDirectOffset, bool typeNonDirect,
                                                        U16 typeNonDirectOffset, U16 controllerModifiableBits)
{
    if (typeDirect && (controllerModifiableBits & typeDirectOffset) == 0) {
        return true;
    }
    if (typeNonDirect && (controllerModifiableBits & typeNonDirectOffset) == 0) {
        return true;
    }
    // No attachment given: both bits of the kind change, so both must be modifiable.
    if (!typeDirect && !typeNonDirect &&
        ((controllerModifiableBits & typeDirectOffset) == 0 || (controllerModifiableBits & typeNonDirectOffset) == 0)) {
        return true;
    }
    return false;
}

// All three outputs are bit masks, not yes/no flags; *modifiable has the form that
// isControllerPropertyNonModifiable takes as its last argument. On failure none of the three is
// written.
int CtrlDataManager::getEnableSpinDownConfiguredAtShutdown(U16* value, U16* populated, U16* modifiable)
{
    DEBUG_LOG(3, "CtrlDataManager::getEnableSpinDownConfiguredAtShutdown Entering");
    int status = getQkCtrlProp();
    if (status != 0) {
        return status;
    }
    *value = static_cast<U16>(qk8GetField(m_qkCtrlProperties_, kSpinDownAtShutdown));
    *populated = static_cast<U16>(qk8GetField(m_qkPopualtedCtrlProperties_, kSpinDownAtShutdown));
    *modifiable = static_cast<U16>(qk8GetField(m_qkModifiableCtrlProperties_, kSpinDownAtShutdown));
    DEBUG_LOG(3, "CtrlDataManager::getEnableSpinDownConfiguredAtShutdown value:0x%x Exiting retCode:%d", *value,
              status);
    return 0;
}

// The value is the complete mask, so a caller that wants to change one bit has to pass the current
// state of the others with it.
int CtrlDataManager::setEnableSpinDownConfiguredAtShutdown(U16 value)
{
    return writeProperty("setEnableSpinDownConfiguredAtShutdown", kSpinDownAtShutdown, value);
}

// The modifiable outputs come before the populated ones here, the reverse of
// getEnableSpinDownConfiguredAtShutdown; as all six are U8 pointers, the compiler will not notice
// a swap.
int CtrlDataManager::getEIDRetentionInSec(U8* i2c, U8* pcie, U8* i2cModifiable, U8* pcieModifiable, U8* i2cPopulated,
                                          U8* pciePopulated)
{
    DEBUG_LOG(3, "CtrlDataManager::getEIDRetentionInSec Entering");
    int status = getQkCtrlProp();
    if (status != 0) {
        return status;
    }
    *i2c = static_cast<U8>(qk8GetField(m_qkCtrlProperties_, kEidI2c));
    *pcie = static_cast<U8>(qk8GetField(m_qkCtrlProperties_, kEidPcie));
    *i2cModifiable = static_cast<U8>(qk8GetField(m_qkModifiableCtrlProperties_, kEidI2c));
    *pcieModifiable = static_cast<U8>(qk8GetField(m_qkModifiableCtrlProperties_, kEidPcie));
    *i2cPopulated = static_cast<U8>(qk8GetField(m_qkPopualtedCtrlProperties_, kEidI2c));
    *pciePopulated = static_cast<U8>(qk8GetField(m_qkPopualtedCtrlProperties_, kEidPcie));
    DEBUG_LOG(3, "CtrlDataManager::getEIDRetentionInSec i2c:%d pcie:%d Exiting retCode:%d", *i2c, *pcie, status);
    return 0;
}

// Both transports are written on each call. To change just one, pass the value that
// getEIDRetentionInSec returned for the other.
int CtrlDataManager::setEIDRetentionInSec(U8 i2c, U8 pcie)
{
    DEBUG_LOG(3, "CtrlDataManager::setEIDRetentionInSec Entering");
    int status = getQkCtrlProp();
    if (status != 0) {
        return status;
    }
    qk8SetField(m_qkCtrlProperties_, kEidI2c, i2c);
    qk8SetField(m_qkCtrlProperties_, kEidPcie, pcie);
    m_qkCtrlPropertiesChanged = true;
    DEBUG_LOG(3, "CtrlDataManager::setEIDRetentionInSec Exiting retCode:0");
    return 0;
}

// *enable is only read. The three outputs report which flags were written, not their new state,
// and are set to 1 or left alone, so the caller must zero them first. With *enable 0 and only the
// first and third flags modifiable, those two become 0, *copyback and *ssdSmart become 1, and
// *hddSmart keeps what it held.
int CtrlDataManager::setAllCopyback(U32* enable, U8* copyback, U8* hddSmart, U8* ssdSmart)
{
    DEBUG_LOG(3, "CtrlDataManager::setAllCopyback Entering");
    int status = getQkCtrlProp();
    if (status != 0) {
        return status;
    }
    // Same order as kCopyBack; the loop uses one index for both arrays.
    U8* outputs[] = {copyback, hddSmart, ssdSmart};
    for (size_t i = 0; i < 3; ++i) {
        // A flag the firmware does not let change keeps its value and is not reported.
        if (qk8GetField(m_qkModifiableCtrlProperties_, kCopyBack[i]) == 0) {
            continue;
        }
        // Any non-zero request is stored as 1.
        qk8SetField(m_qkCtrlProperties_, kCopyBack[i], *enable != 0 ? 1 : 0);
        *outputs[i] = 1;
    }
    // Set even when nothing was modifiable: the record goes back as it is.
    m_qkCtrlPropertiesChanged = true;
    DEBUG_LOG(3, "CtrlDataManager::setAllCopyback Exiting retCode:0");
    return 0;
}

// Shared body of the setters for flags that rule another one out; the name serves only the log.
// Turning a flag off leaves the excluded one as it is: a zero never switches the other on. *value
// is an input despite the pointer, and is not changed.
int CtrlDataManager::setExclusiveFlag(const char* name, const QK8_FIELD& own, const QK8_FIELD& excluded, U8* value)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    int status = getQkCtrlProp();
    if (status != 0) {
        return status;
    }
    qk8SetField(m_qkCtrlProperties_, own, *value);
    // Any non-zero value clears the opposite flag, even one whose bit 0 is clear.
    if (*value != 0) {
        qk8SetField(m_qkCtrlProperties_, excluded, 0);
    }
    m_qkCtrlPropertiesChanged = true;
    DEBUG_LOG(3, "CtrlDataManager::%s value:%d Exiting retCode:0", name, *value);
    return 0;
}

int CtrlDataManager::setVaultinOnAdvHostPD(U8* value)
{
    return setExclusiveFlag("setVaultinOnAdvHostPD", kVaultinJbod, kHostSecurityJbod, value);
}

// Mirror of setVaultinOnAdvHostPD with the two flags swapped, so whichever of them was turned on
// last stays on.
int CtrlDataManager::setHostSecurityOnAdvHostPD(U8* value)
{
    return setExclusiveFlag("setHostSecurityOnAdvHostPD", kHostSecurityJbod, kVaultinJbod, value);
}

int CtrlDataManager::setATAHostSecurityOnAdvHostPD(U8* value)
{
    return setExclusiveFlag("setATAHostSecurityOnAdvHostPD", kAtaSecurityJbod, kHostSecurityJbod, value);
}

int CtrlDataManager::setVaultinOnUnconfiguredPD(U8* value)
{
    return setExclusiveFlag("setVaultinOnUnconfiguredPD", kVaultinUnconfigured, kHostSecurityJbod, value);
}

// Whether the name is populated or modifiable is judged by the first byte of the name in those two
// records. The buffer is filled only for a populated name, so the caller should test *isPopulated
// or set the buffer beforehand.
int CtrlDataManager::getName(char* buffer, bool* isPopulated, bool* isModifiable)
{
    DEBUG_LOG(3, "CtrlDataManager::getName Entering");
    int status = getQkCtrlProp();
    if (status != 0) {
        return status;
    }
    *isPopulated = m_qkPopualtedCtrlProperties_->name[0] != 0;
    *isModifiable = m_qkModifiableCtrlProperties_->name[0] != 0;
    if (*isPopulated) {
        handleUT8CharArray(reinterpret_cast<const char*>(m_qkCtrlProperties_->name), kNameBytes, buffer,
                           kPrintableOnly);
    }
    DEBUG_LOG(3, "CtrlDataManager::getName Exiting retCode:%d", status);
    return 0;
}

// The name must not be null, as strnlen reads it at once. An empty name is accepted and leaves the
// field all zeros.
int CtrlDataManager::setName(const char* name)
{
    DEBUG_LOG(3, "CtrlDataManager::setName Entering");
    int status = getQkCtrlProp();
    if (status != 0) {
        return status;
    }
    // The field holds the terminator too: a longer name is refused, nothing changes.
    size_t length = strnlen(name, kNameBytes);
    // strnlen stops at kNameBytes, so a result equal to it means no terminator was found within
    // the field's size.
    if (length >= kNameBytes) {
        DEBUG_LOG(2, "CtrlDataManager::setName - a name of more than %d characters is refused",
                  static_cast<int>(kNameBytes - 1));
        return -1;
    }
    // Clearing first removes the tail of a longer old name and supplies the terminator, which the
    // copy below leaves out. Without it, "raid" written over "storage1" would read "raidage1".
    memset(m_qkCtrlProperties_->name, 0, kNameBytes);
    memcpy(m_qkCtrlProperties_->name, name, length);
    m_qkCtrlPropertiesChanged = true;
    DEBUG_LOG(3, "CtrlDataManager::setName Exiting retCode:0");
    return 0;
}

// Shared body of the out-of-band getters. Unlike the getters above, it reduces the modifiable and
// populated fields to booleans; the name is used for logging only.
int CtrlDataManager::readOobField(const char* name, const QK8_FIELD& f, U8* value, bool* isModifiable,
                                  bool* isPopulated)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    int status = getQkCtrlProp();
    if (status != 0) {
        return status;
    }
    *value = static_cast<U8>(qk8GetField(m_qkCtrlProperties_, f));
    *isModifiable = qk8GetField(m_qkModifiableCtrlProperties_, f) != 0;
    *isPopulated = qk8GetField(m_qkPopualtedCtrlProperties_, f) != 0;
    DEBUG_LOG(3, "CtrlDataManager::%s value:%d Exiting retCode:%d", name, *value, status);
    return 0;
}

int CtrlDataManager::getOOBDiscoveryMode(U8* mode, bool* isModifiable, bool* isPopulated)
{
    // The mode in force, whatever was asked for.
    return readOobField("getOOBDiscoveryMode", kDiscoveryMode, mode, isModifiable, isPopulated);
}

// As the getter reads another field, reading the mode back does not show whether this request was
// stored.
int CtrlDataManager::setOOBDiscoveryMode(U8 mode)
{
    // The mode asked for: the one in force changes when the firmware applies it.
    return writeProperty("setOOBDiscoveryMode", kRequestedDiscoveryMode, mode);
}

int CtrlDataManager::getOOBInstanceID(U8* id, bool* isModifiable, bool* isPopulated)
{
    return readOobField("getOOBInstanceID", kInstanceId, id, isModifiable, isPopulated);
}

// Getter and setter share one field here, unlike the discovery mode, so the cached id read back is
// the one last set.
int CtrlDataManager::setOOBInstanceID(U8 id)
{
    return writeProperty("setOOBInstanceID", kInstanceId, id);
}
