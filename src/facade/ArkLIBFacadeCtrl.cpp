// Controller information and identity requests: information records, properties,
// query lists, personality, factory settings, non-volatile cache, host and PCI
// information, operating-system device names, boot devices, restart and the
// library's controller list.
#include <cstring>

#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/FacadeSend.h"
#include "facade/RequestParts.h"
#include "output/DebugFileLogger.h"
#include "wire/Address.h"
#include "wire/Ak8Requests.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {

constexpr U32 kOsNamesFirstPassBytes = 65535;

}  // namespace

ArkLIBFacadeCtrl* ArkLIBFacadeCtrl::getInstance()
{
    static ArkLIBFacadeCtrl instance;
    return &instance;
}

int ArkLIBFacadeCtrl::getControllerInfo(U32 ctrlId, QK8_CTRL_STATIC_INFO** staticCtrlInfo,
                                        QK8_CTRL_DYNAMIC_INFO** dynamicCtrlInfo,
                                        QK8_CTRL_RECEPTACLE_INFO_ARRAY** receptacleInfoArray,
                                        QK8_CTRL_OEM_INFO** oemCtrlInfo, QK8_CTRL_STATIC_INFO** populatedStaticCtrlInfo,
                                        QK8_CTRL_DYNAMIC_INFO** populatedDynamicCtrlInfo,
                                        QK8_CTRL_PSOC_INFO** psocCtrlInfo, QK8_CTRL_PSOC_INFO** populatedPsocCtrlInfo)
{
    Trace t("ArkLIBFacade::getControllerInfo");
    if (!receptacleInfoArray)
        return t.exit(-1);
    QK8_CTRL_STATIC_INFO* st = target(staticCtrlInfo);
    QK8_CTRL_DYNAMIC_INFO* dyn = target(dynamicCtrlInfo);
    QK8_CTRL_OEM_INFO* oem = target(oemCtrlInfo);
    QK8_CTRL_STATIC_INFO* pst = target(populatedStaticCtrlInfo);
    QK8_CTRL_DYNAMIC_INFO* pdyn = target(populatedDynamicCtrlInfo);
    QK8_CTRL_PSOC_INFO* psoc = target(psocCtrlInfo);
    QK8_CTRL_PSOC_INFO* ppsoc = target(populatedPsocCtrlInfo);

    const Qk8Entry e[] = {in(st, sizeof(QK8_CTRL_STATIC_INFO)),
                          in(dyn, sizeof(QK8_CTRL_DYNAMIC_INFO)),
                          var(0),
                          in(oem, sizeof(QK8_CTRL_OEM_INFO)),
                          in(pst, sizeof(QK8_CTRL_STATIC_INFO)),
                          in(pdyn, sizeof(QK8_CTRL_DYNAMIC_INFO)),
                          in(psoc, sizeof(QK8_CTRL_PSOC_INFO)),
                          in(ppsoc, sizeof(QK8_CTRL_PSOC_INFO))};
    const Qk8Out o[] = {{slot(receptacleInfoArray), kFirstPassBytes, sizeof(QK8_CTRL_RECEPTACLE_INFO)}};
    Qk8ArrayRules rules = placedFirst();
    rules.zeroFixed = true;
    return t.exit(sendArrayReads(t.name, ctrlId, QK8_DCMD_CTRL_INFO_GET, zeroMbox(), e, o, rules));
}

int ArkLIBFacadeCtrl::getCtrlProperties(U32 ctrlId, QK8_CTRL_PROPERTIES** ctrlProp,
                                        QK8_CTRL_PROPERTIES** populatedCtrlProp,
                                        QK8_CTRL_PROPERTIES** modifiableCtrlProp,
                                        QK8_CTRL_PROPERTIES** factoryDefaultsCtrlProp)
{
    Trace t("ArkLIBFacade::getCtrlProperties");
    QK8_CTRL_PROPERTIES* copies[4] = {target(ctrlProp), target(populatedCtrlProp), target(modifiableCtrlProp),
                                      target(factoryDefaultsCtrlProp)};
    _AK8_DATA_BUF_T r[4];
    for (U32 i = 0; i < 4; ++i)
        r[i] =
            fillAKDataBuf(copies[i] ? addr(copies[i]) : 0, copies[i] ? sizeof(QK8_CTRL_PROPERTIES) : 0, AK8_DIR_READ);
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_CTRL_PROPERTIES_GET, zeroMbox(), r, 4));
}

int ArkLIBFacadeCtrl::setControllerProperties(int ctrlId, QK8_CTRL_PROPERTIES* qkCtrlProperties)
{
    Trace t("ArkLIBFacade::setControllerProperties");
    if (!qkCtrlProperties)
        return t.exit(-1);
    qk8SetRegularHeader(qkCtrlProperties->header, sizeof(QK8_CTRL_PROPERTIES));
    _AK8_DATA_BUF_T r = fillAKDataBuf(addr(qkCtrlProperties), sizeof(QK8_CTRL_PROPERTIES), AK8_DIR_WRITE);
    return t.exit(sendDcmd(t.name, static_cast<U32>(ctrlId), QK8_DCMD_CTRL_PROPERTIES_SET, zeroMbox(), &r, 1));
}

int ArkLIBFacadeCtrl::getQueryList(U32 ctrlId, DCMD_MBOX mbox, QK8_BITMAP** qkBitmap)
{
    Trace t("ArkLIBFacade::getQueryList");
    if (!qkBitmap)
        return t.exit(-1);
    DCMD_MBOX m = zeroMbox();
    m.b[0] = mbox.b[0];
    m.w[1] = mbox.w[1];
    const Qk8Entry e[] = {var(0)};
    const Qk8Out o[] = {{slot(qkBitmap), kFirstPassBytes, 0, Qk8Form::Bitmap}};
    Qk8ArrayRules rules = placedFirst();
    rules.byOutputs = true;
    return t.exit(sendArrayReads(t.name, ctrlId, QK8_DCMD_QUERY_LIST_GET, m, e, o, rules));
}

int ArkLIBFacadeCtrl::getControllerPersonality(U32 ctrlId, QK8_CTRL_PERSONALITY_INFO_ARRAY** personalityInfoArray)
{
    Trace t("ArkLIBFacade::getControllerPersonality");
    if (!personalityInfoArray)
        return t.exit(-1);
    // One pass whatever the count: the array is only checked.
    const Qk8Entry e[] = {var(0)};
    Qk8Out list{slot(personalityInfoArray), kFirstPassBytes, sizeof(QK8_CTRL_PERSONALITY_INFO)};
    list.standsUpTo = 0xFFFF;
    Qk8ArrayRules rules = placedFirst();
    rules.byOutputs = true;
    return t.exit(sendArrayReads(t.name, ctrlId, QK8_DCMD_CTRL_PERSONALITY_GET, zeroMbox(), e,
                                 std::span<const Qk8Out>(&list, 1), rules));
}

int ArkLIBFacadeCtrl::setControllerPersonality(int ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacade::setControllerPersonality");
    DCMD_MBOX m = zeroMbox();
    m.s[2] = mbox.s[2];
    m.b[6] = mbox.b[6];
    return t.exit(sendRefDcmd(t.name, static_cast<U32>(ctrlId), QK8_DCMD_CTRL_PERSONALITY_SET, m, nullptr, 0));
}

int ArkLIBFacadeCtrl::setFactoryDefaultSettings(U32 ctrlId, bool resetProfile)
{
    Trace t("ArkLIBFacade::setFactoryDefaultSettings");
    DCMD_MBOX m = zeroMbox();
    m.b[4] = resetProfile ? 1 : 0;
    return t.exit(sendRefDcmd(t.name, ctrlId, QK8_DCMD_CTRL_FACTORY_DEFAULTS_SET, m, nullptr, 0));
}

int ArkLIBFacadeCtrl::setFactoryRepurpose(U32 ctrlId)
{
    Trace t("ArkLIBFacade::setFactoryRepurpose");
    return t.exit(sendRefDcmd(t.name, ctrlId, QK8_DCMD_CTRL_FACTORY_REPURPOSE, zeroMbox(), nullptr, 0));
}

int ArkLIBFacadeCtrl::getNVCacheInfo(U32 ctrlId, QK8_NVCACHE_INFO* ptrCacInfo)
{
    Trace t("ArkLIBFacade::getNVCacheInfo");
    if (!ptrCacInfo)
        return t.exit(-1);
    _AK8_DATA_BUF_T r = fillAKDataBuf(addr(ptrCacInfo), sizeof *ptrCacInfo, AK8_DIR_READ);
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_CTRL_NVCACHE_INFO_GET, zeroMbox(), &r, 1));
}

int ArkLIBFacadeCtrl::issueFlashEraseOperation(U32 ctrlId, QK8_NVCACHE_INFO* ptrCacInfo)
{
    Trace t("ArkLIBFacade::issueFlashEraseOperation");
    if (!ptrCacInfo)
        return t.exit(-1);
    _AK8_DATA_BUF_T r = fillAKDataBuf(addr(ptrCacInfo), sizeof *ptrCacInfo, AK8_DIR_READ);
    return t.exit(sendRefDcmd(t.name, ctrlId, QK8_DCMD_CTRL_NVCACHE_FLASH_ERASE, zeroMbox(), &r, 1));
}

int ArkLIBFacadeCtrl::getHostInformation(U32 ctrlId, QK8_HOST_INFO** hostInfo, QK8_GENERIC_DATA** genericData)
{
    Trace t("ArkLIBFacade::getHostInformation");
    if (!hostInfo || !*hostInfo || !genericData)
        return t.exit(-1);
    *genericData = alloc<QK8_GENERIC_DATA>(kFirstPassBytes);
    _AK8_DATA_BUF_T r[2] = {fillAKDataBuf(addr(*hostInfo), sizeof(QK8_HOST_INFO), AK8_DIR_READ),
                            fillAKDataBuf(addr(*genericData), kFirstPassBytes, AK8_DIR_READ)};
    int code = sendDcmd(t.name, ctrlId, QK8_DCMD_CTRL_HOST_INFO_GET, zeroMbox(), r, 2);
    if (code != 0)
        release(genericData);
    return t.exit(code);
}

int ArkLIBFacadeCtrl::getPCIInfo(int ctrlId, _AK8_PCI_INFORMATION** pciInfo)
{
    Trace t("ArkLIBFacade::getPCIInfo");
    if (!pciInfo || !*pciInfo)
        return t.exit(-1);
    ArrayList<_AK8_DATA_BUF_T> list(4);
    list.add(fillAKDataBuf(addr(*pciInfo), sizeof(_AK8_PCI_INFORMATION), AK8_DIR_READ));
    _AK8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    return t.exit(issueArklibCmd(static_cast<U32>(ctrlId), list.getCount(), AK8_CTRL_CMD_TYPE, AK8_GET_PCI_INFO, rsp,
                                 &list, zeroParam()));
}

int ArkLIBFacadeCtrl::getOSDeviceNameList(U32 ctrlId, U16 persistentId, _AK8_OS_DEVICE_NAME_LIST_T** osDeviceNameList)
{
    Trace t("ArkLIBFacade::getOSDeviceNameList");
    if (!osDeviceNameList)
        return t.exit(-1);
    CMD_PARAM_0 param = zeroParam();
    param.cmdParam_2b[0] = persistentId;
    const Qk8Entry e[] = {var(0)};
    const Qk8Out o[] = {{slot(osDeviceNameList), kOsNamesFirstPassBytes, sizeof(_AK8_OS_DEVICE_NAME_T)}};
    return t.exit(sendArrayReads(t.name, ctrlId, AK8_CTRL_CMD_TYPE, AK8_OS_DEVICE_NAME, param, e, o, placedFirst()));
}

int ArkLIBFacadeCtrl::getBootDeviceInfo(U32 ctrlId, _AK8_BOOT_DEVICE_INFO_INPUT** bootInfo,
                                        _AK8_BOOT_DEVICE_INFO_LIST** bootDevList)
{
    Trace t("ArkLIBFacade::getBootDeviceInfo");
    if (!bootInfo || !*bootInfo || !bootDevList)
        return t.exit(-1);
    qk8SetRegularHeader((*bootInfo)->header, sizeof(_AK8_BOOT_DEVICE_INFO_INPUT));
    CMD_PARAM_0 param = zeroParam();
    param.cmdParam_1b[0] = 1;  // every LUN of the device
    const Qk8Entry e[] = {out(*bootInfo, sizeof(_AK8_BOOT_DEVICE_INFO_INPUT)), var(0)};
    const Qk8Out o[] = {{slot(bootDevList), kFirstPassBytes, sizeof(_AK8_BOOT_DEVICE_INFO)}};
    return t.exit(
        sendArrayReads(t.name, ctrlId, AK8_CTRL_CMD_TYPE, AK8_GET_BOOT_DEVICE_INFO, param, e, o, placedFirst()));
}

int ArkLIBFacadeCtrl::issueCtrlRestart(int ctrlId)
{
    Trace t("ArkLIBFacade::issueCtrlRestart");
    ArrayList<_AK8_DATA_BUF_T> list(4);
    _AK8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    return t.exit(
        issueArklibCmd(static_cast<U32>(ctrlId), 0, AK8_CTRL_CMD_TYPE, AK8_RESET_ADAPTER, rsp, &list, zeroParam()));
}

int ArkLIBFacadeCtrl::getControllerList(_AK8_CTRL_LIST_T** akCtrlList)
{
    DEBUG_LOG(3, "ArkLIBFacade::getControllerList - Entering");
    if (!akCtrlList)
        return -1;
    _AK8_LIB_CMD_PARAM_T* block = reinterpret_cast<_AK8_LIB_CMD_PARAM_T*>(qk8AllocRecord(ak8LibCmdSize(2)));
    auto* list = alloc<_AK8_CTRL_LIST_T>(kFirstPassBytes);
    block->ctrlId = 0;
    block->numDataBufElements = 2;
    block->cmdType = AK8_LIB_CMD_TYPE;
    block->cmd = AK8_GET_CTRL_LIST;
    block->databuf[0] = fillAKDataBuf(addr(list), kFirstPassBytes, AK8_DIR_READ);
    DEBUG_LOG(4, "ArkLIBFacade::getControllerList - Issuing AK8_GET_CTRL_LIST...");
    int code = static_cast<int>(facadeLibCommand()(block));
    if (code == 0)
        *akCtrlList = list;
    else
        qk8FreeRecord(list);
    qk8FreeRecord(block);
    DEBUG_LOG(3, "ArkLIBFacade::getControllerList - Exiting with retCode:0x%x", code);
    return code;
}
