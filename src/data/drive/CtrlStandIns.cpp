// STAND-IN (see CtrlStandIns.h): fresh requests through the facade each time.
#include "data/drive/CtrlStandIns.h"

#include <cstring>

#include "base/StringUtils.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "wire/qk8/Controller.h"
#include "wire/qk8/ControllerRequests.h"

namespace ctrlstandin {

int getReceptacleInfo(CtrlDataManager* ctrl, U8 receptacleIndex, bool* found, char* name, U8* location,
                      U8* connectorType, U8* connectorId)
{
    ArkLIBFacade* facade = ArkLIBFacade::getInstance();
    if (facade == nullptr) {
        return -1;
    }
    QK8_CTRL_STATIC_INFO *st = nullptr, *pst = nullptr;
    QK8_CTRL_DYNAMIC_INFO *dyn = nullptr, *pdyn = nullptr;
    QK8_CTRL_RECEPTACLE_INFO_ARRAY* rec = nullptr;
    QK8_CTRL_OEM_INFO* oem = nullptr;
    QK8_CTRL_PSOC_INFO *psoc = nullptr, *ppsoc = nullptr;
    int status = facade->getControllerInfo(static_cast<U32>(ctrl->getTriModeCtrlId()), &st, &dyn, &rec, &oem, &pst,
                                           &pdyn, &psoc, &ppsoc);
    if (status == 0 && rec != nullptr) {
        U32 count = rec->arrayHeader.availableNumberOfElements;
        if (rec->arrayHeader.numberOfArrayElements < count) {
            count = rec->arrayHeader.numberOfArrayElements;
        }
        const U32 stride = rec->arrayHeader.sizeOfEachElementInBytes;
        const U8* base = reinterpret_cast<const U8*>(rec) + sizeof(QK8_ARRAY_HEADER);
        for (U32 i = 0; stride >= sizeof(QK8_CTRL_RECEPTACLE_INFO) && i < count; ++i) {
            QK8_CTRL_RECEPTACLE_INFO e;
            memcpy(&e, base + static_cast<size_t>(i) * stride, sizeof e);
            if (e.receptacleIndex != receptacleIndex) {
                continue;
            }
            *found = true;
            name[0] = '\0';
            handleUT8CharArray(reinterpret_cast<const char*>(e.name), sizeof e.name, name, 0);
            *location = e.location;
            *connectorType = e.connectorType;
            *connectorId = e.connectorId;
        }
    }
    for (void* r :
         {static_cast<void*>(st), static_cast<void*>(dyn), static_cast<void*>(rec), static_cast<void*>(oem),
          static_cast<void*>(pst), static_cast<void*>(pdyn), static_cast<void*>(psoc), static_cast<void*>(ppsoc)}) {
        qk8FreeRecord(r);
    }
    return status;
}

bool isEnclSlotDFCSupported(CtrlDataManager* ctrl)
{
    QK8_CTRL_STATIC_INFO st{}, pst{};
    QK8_CTRL_DYNAMIC_INFO dyn{}, pdyn{};
    if (ctrl->getCtrlInfo(&st, &dyn, &pst, &pdyn) != 0) {
        return false;
    }
    const QK8_FIELD* f = qk8FindField(kQk8CtrlStaticInfoFieldTable, "pdOperations.supportEnclSlotDFC");
    return f != nullptr && qk8GetField(&st, *f) != 0 && qk8GetField(&pst, *f) != 0;
}

bool isOSDriveOrLD(CtrlDataManager* ctrl, U16 persistentId, U8* exposedType, U8 objectType)
{
    (void)objectType;
    constexpr U8 kBootHasOs = 1, kBootUnreadable = 15;
    *exposedType = 0;
    ArkLIBFacade* facade = ArkLIBFacade::getInstance();
    auto* input = static_cast<_AK8_BOOT_DEVICE_INFO_INPUT*>(qk8AllocRecord(sizeof(_AK8_BOOT_DEVICE_INFO_INPUT)));
    input->persistentId = persistentId;
    _AK8_BOOT_DEVICE_INFO_LIST* list = nullptr;
    int status = facade ? facade->getBootDeviceInfo(static_cast<U32>(ctrl->getTriModeCtrlId()), &input, &list) : -1;
    qk8FreeRecord(input);
    if (status != 0) {
        *exposedType = 2;
        qk8FreeRecord(list);
        return true;
    }
    bool found = false;
    if (list != nullptr) {
        const U8* base = reinterpret_cast<const U8*>(list->bootDeviceInfo);
        const U32 stride = list->arrayHeader.sizeOfEachElementInBytes;
        for (U32 i = 0; stride >= sizeof(_AK8_BOOT_DEVICE_INFO) && i < list->arrayHeader.numberOfArrayElements; ++i) {
            _AK8_BOOT_DEVICE_INFO e;
            memcpy(&e, base + static_cast<size_t>(i) * stride, sizeof e);
            if (e.bootIndicator == kBootHasOs) {
                *exposedType = 1;
                found = true;
                break;
            }
            if (e.bootIndicator == kBootUnreadable) {
                *exposedType = 2;
                found = true;
            }
        }
    }
    qk8FreeRecord(list);
    return found;
}

}  // namespace ctrlstandin

namespace cfgstandin {

int verfyDgAndPdsForCfgCreation(ConfigDataManager* config, ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                                DiskGroup* group)
{
    (void)config;
    (void)spans;
    (void)group;
    return 0;
}

}  // namespace cfgstandin
