// Which expander family stands behind an enclosure: the component id over SMP REPORT
// MANUFACTURER INFORMATION first, then the device-id registers through the SES device,
// Tivrel's before Joxen's.
#include <algorithm>
#include <iterator>

#include "data/drive/DriveDataManager.h"
#include "output/DebugFileLogger.h"
#include "wire/BigEndian.h"
#include "wire/qk8/Enclosure.h"

namespace {

constexpr U32 kTivrelIds[] = {0x240, 0x242, 0x244, 0x246};
constexpr U32 kJoxIds[] = {0x230, 0x231, 0x232, 0x233, 0x235, 0x236, 0x238, 0x239, 0x23A, 0x23B, 0x23C, 0x23D};
constexpr U32 kJoxGen3_5Ids[] = {0x238, 0x239, 0x23A, 0x23B, 0x23C, 0x23D};

constexpr U32 kTivrelDeviceIdRegister = 0x4340002C;
constexpr U32 kJoxDeviceIdRegister = 0xC380002C;
constexpr U8 kSubtypeDugbb = 23;

template <size_t N>
int inList(const U32 (&ids)[N], U32 id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids) ? 0 : -1;
}

}  // namespace

int DriveDataManager::isTivrelDeviceIdSupported(U32 componentId)
{
    return inList(kTivrelIds, componentId);
}

int DriveDataManager::isJoxDeviceIdSupported(U32 componentId)
{
    return inList(kJoxIds, componentId);
}

int DriveDataManager::isJoxDeviceIdisGen3_5(U32 componentId)
{
    return inList(kJoxGen3_5Ids, componentId);
}

int DriveDataManager::getExpComponentIDonSMPInterface(U16 enclId, U32* componentId, U8* componentRevLevel)
{
    U64 sasAddr = 0;
    if (getExpSasAddress(enclId, &sasAddr) != 0) {
        DEBUG_LOG(3, "DriveDataManager::getExpComponentIDonSMPInterface - enclosure %u has no expander",
                  static_cast<unsigned>(enclId));
        return -1;
    }
    static const U8 request[] = {0x40, 0x01, 0x00, 0x00};
    U8 response[60];
    const int status = smpExchange(sasAddr, 0xFF, request, sizeof request, response, sizeof response);
    if (response[2] != 0 || response[1] == 0) {
        return -1;
    }
    if (status == 0) {
        *componentId = wireBe16(response + 48);
        *componentRevLevel = response[50];
    }
    return status;
}

int DriveDataManager::isEnclSupported(U16 enclId, U8 type, U8 subType, U16 enclSesPersistentId, U8* gen4, U8* gen3_5)
{
    if (type != QK8_ENCL_TYPE_SAS && type != QK8_ENCL_MANAGED_PCIE_SWITCH &&
        !(type == QK8_ENCL_TYPE_VIRTUAL && subType == kSubtypeDugbb)) {
        return -1;
    }
    U32 id = 0;
    U8 revision = 0;
    if (getExpComponentIDonSMPInterface(enclId, &id, &revision) == 0) {
        if (isTivrelDeviceIdSupported(id) == 0) {
            *gen4 = 1;
            return 0;
        }
        if (isJoxDeviceIdSupported(id) == 0) {
            if (isJoxDeviceIdisGen3_5(id) == 0) {
                *gen3_5 = 1;
            }
            return 0;
        }
    }
    U32 word = 0;
    if (getComponentId(enclSesPersistentId, &word, kTivrelDeviceIdRegister, 4) == 0) {
        if (isTivrelDeviceIdSupported(word >> 16) == 0) {
            *gen4 = 1;
            return 0;
        }
        DEBUG_LOG(3, "DriveDataManager::isEnclSupported - not a Tivrel component: 0x%x", word >> 16);
    }
    if (getComponentId(enclSesPersistentId, &word, kJoxDeviceIdRegister, 4) == 0) {
        if (isJoxDeviceIdSupported(word >> 16) == 0) {
            *gen4 = 0;
            if (isJoxDeviceIdisGen3_5(word >> 16) == 0) {
                *gen3_5 = 1;
            }
            return 0;
        }
        *gen3_5 = 2;
        DEBUG_LOG(3, "DriveDataManager::isEnclSupported - not a Joxen component: 0x%x", word >> 16);
    }
    return -1;
}
