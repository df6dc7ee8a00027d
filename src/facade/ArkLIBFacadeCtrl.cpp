// Controller information and identity requests: information records, properties,
// query lists, personality, factory settings, non-volatile cache, host and PCI
// information, operating-system device names, boot devices, restart and the
// library's controller list.
#include <cstring>

#include "facade/ArkLIBFacade.h"
#include "facade/FacadeSend.h"
#include "facade/RequestParts.h"
#include "output/DebugFileLogger.h"
#include "wire/Address.h"
#include "wire/Qk8Opcodes.h"

namespace {

constexpr U32 kFirstPassBytes = 1024;
constexpr U32 kOsNamesFirstPassBytes = 65535;

CMD_PARAM_0 zeroParam()
{
    CMD_PARAM_0 p;
    memset(&p, 0, sizeof p);
    return p;
}

template <typename T>
T* allocRecord(U32 bytes)
{
    return qk8req::alloc<T>(bytes);
}

template <typename T>
void releaseInto(T** slot)
{
    qk8req::release(slot);
}

// A caller's optional record: absent when the pointer or what it points to is null.
template <typename T>
T* optional(T** slot)
{
    return qk8req::target(slot);
}

using qk8req::Trace;
using qk8req::zeroMbox;

}  // namespace

int ArkLIBFacade::getControllerInfo(U32 ctrlId, QK8_CTRL_STATIC_INFO** staticCtrlInfo,
                                    QK8_CTRL_DYNAMIC_INFO** dynamicCtrlInfo,
                                    QK8_CTRL_RECEPTACLE_INFO_ARRAY** receptacleInfoArray,
                                    QK8_CTRL_OEM_INFO** oemCtrlInfo, QK8_CTRL_STATIC_INFO** populatedStaticCtrlInfo,
                                    QK8_CTRL_DYNAMIC_INFO** populatedDynamicCtrlInfo, QK8_CTRL_PSOC_INFO** psocCtrlInfo,
                                    QK8_CTRL_PSOC_INFO** populatedPsocCtrlInfo)
{
    Trace t("ArkLIBFacade::getControllerInfo");
    if (!receptacleInfoArray)
        return t.exit(-1);
    QK8_CTRL_STATIC_INFO* st = optional(staticCtrlInfo);
    QK8_CTRL_DYNAMIC_INFO* dyn = optional(dynamicCtrlInfo);
    QK8_CTRL_OEM_INFO* oem = optional(oemCtrlInfo);
    QK8_CTRL_STATIC_INFO* pst = optional(populatedStaticCtrlInfo);
    QK8_CTRL_DYNAMIC_INFO* pdyn = optional(populatedDynamicCtrlInfo);
    QK8_CTRL_PSOC_INFO* psoc = optional(psocCtrlInfo);
    QK8_CTRL_PSOC_INFO* ppsoc = optional(populatedPsocCtrlInfo);

    U32 receptacleBytes = kFirstPassBytes;
    *receptacleInfoArray = allocRecord<QK8_CTRL_RECEPTACLE_INFO_ARRAY>(receptacleBytes);
    auto records = [&](_AK8_DATA_BUF_T* r) {
        auto rec = [&](const void* p, U32 n) { return fillAKDataBuf(p ? addr(p) : 0, p ? n : 0, AK8_DIR_READ); };
        r[0] = rec(st, sizeof(QK8_CTRL_STATIC_INFO));
        r[1] = rec(dyn, sizeof(QK8_CTRL_DYNAMIC_INFO));
        r[2] = rec(*receptacleInfoArray, receptacleBytes);
        r[3] = rec(oem, sizeof(QK8_CTRL_OEM_INFO));
        r[4] = rec(pst, sizeof(QK8_CTRL_STATIC_INFO));
        r[5] = rec(pdyn, sizeof(QK8_CTRL_DYNAMIC_INFO));
        r[6] = rec(psoc, sizeof(QK8_CTRL_PSOC_INFO));
        r[7] = rec(ppsoc, sizeof(QK8_CTRL_PSOC_INFO));
    };
    auto send = [&](_AK8_DATA_BUF_T* r) {
        records(r);
        int code = sendDcmd(t.name, ctrlId, QK8_DCMD_CTRL_INFO_GET, zeroMbox(), r, 8);
        if (code != 0)
            releaseInto(receptacleInfoArray);
        return code;
    };
    // The receptacle array stands only when it holds what its header says it placed.
    auto stand = [&](const _AK8_DATA_BUF_T* r) {
        int code = checkArrayReplies(t.name, std::span<const _AK8_DATA_BUF_T>(&r[2], 1));
        if (code != 0)
            releaseInto(receptacleInfoArray);
        return code;
    };
    _AK8_DATA_BUF_T r[8];
    int code = send(r);
    if (code != 0)
        return t.exit(code);
    // The receptacle array (buffer 4) is the only record of unknown size.
    ArrayList<_AK8_DATA_BUF_T> sized(4);
    for (U32 i = 0; i < 2; ++i)
        sized.add(fillAKDataBuf(0, 0, AK8_DIR_WRITE));
    for (const _AK8_DATA_BUF_T& d : r)
        sized.add(d);
    if (isAllocatedBufferLengthEnough(&sized))
        return t.exit(stand(r));

    receptacleBytes = qk8ArrayReplyBytes((*receptacleInfoArray)->arrayHeader, sizeof(QK8_CTRL_RECEPTACLE_INFO));
    releaseInto(receptacleInfoArray);
    if (receptacleBytes == 0)
        return t.exit(refuseReply(t.name, kQk8ReplyTooLarge));
    *receptacleInfoArray = allocRecord<QK8_CTRL_RECEPTACLE_INFO_ARRAY>(receptacleBytes);
    if (st)
        memset(st, 0, sizeof *st);
    if (dyn)
        memset(dyn, 0, sizeof *dyn);
    if (oem)
        memset(oem, 0, sizeof *oem);
    if (pst)
        memset(pst, 0, sizeof *pst);
    if (pdyn)
        memset(pdyn, 0, sizeof *pdyn);
    if (psoc)
        memset(psoc, 0, sizeof *psoc);
    if (ppsoc)
        memset(ppsoc, 0, sizeof *ppsoc);
    code = send(r);
    return t.exit(code != 0 ? code : stand(r));
}

int ArkLIBFacade::getCtrlProperties(U32 ctrlId, QK8_CTRL_PROPERTIES** ctrlProp, QK8_CTRL_PROPERTIES** populatedCtrlProp,
                                    QK8_CTRL_PROPERTIES** modifiableCtrlProp,
                                    QK8_CTRL_PROPERTIES** factoryDefaultsCtrlProp)
{
    Trace t("ArkLIBFacade::getCtrlProperties");
    QK8_CTRL_PROPERTIES* copies[4] = {optional(ctrlProp), optional(populatedCtrlProp), optional(modifiableCtrlProp),
                                      optional(factoryDefaultsCtrlProp)};
    _AK8_DATA_BUF_T r[4];
    for (U32 i = 0; i < 4; ++i)
        r[i] =
            fillAKDataBuf(copies[i] ? addr(copies[i]) : 0, copies[i] ? sizeof(QK8_CTRL_PROPERTIES) : 0, AK8_DIR_READ);
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_CTRL_PROPERTIES_GET, zeroMbox(), r, 4));
}

int ArkLIBFacade::setControllerProperties(int ctrlId, QK8_CTRL_PROPERTIES* qkCtrlProperties)
{
    Trace t("ArkLIBFacade::setControllerProperties");
    if (!qkCtrlProperties)
        return t.exit(-1);
    qk8SetRegularHeader(qkCtrlProperties->header, sizeof(QK8_CTRL_PROPERTIES));
    _AK8_DATA_BUF_T r = fillAKDataBuf(addr(qkCtrlProperties), sizeof(QK8_CTRL_PROPERTIES), AK8_DIR_WRITE);
    return t.exit(sendDcmd(t.name, static_cast<U32>(ctrlId), QK8_DCMD_CTRL_PROPERTIES_SET, zeroMbox(), &r, 1));
}

int ArkLIBFacade::getQueryList(U32 ctrlId, DCMD_MBOX mbox, QK8_BITMAP** qkBitmap)
{
    Trace t("ArkLIBFacade::getQueryList");
    if (!qkBitmap)
        return t.exit(-1);
    DCMD_MBOX m = zeroMbox();
    m.b[0] = mbox.b[0];
    m.w[1] = mbox.w[1];
    *qkBitmap = allocRecord<QK8_BITMAP>(kFirstPassBytes);
    _AK8_DATA_BUF_T r = fillAKDataBuf(addr(*qkBitmap), kFirstPassBytes, AK8_DIR_READ);
    int code = sendDcmd(t.name, ctrlId, QK8_DCMD_QUERY_LIST_GET, m, &r, 1);
    if (code != 0) {
        releaseInto(qkBitmap);
        return t.exit(code);
    }
    U16 bits = (*qkBitmap)->numberOfValidBits;
    if (bits == 0)
        return t.exit(0);
    U32 needed = qk8BitmapBytes(bits);
    if (needed <= kFirstPassBytes)
        return t.exit(0);

    releaseInto(qkBitmap);
    *qkBitmap = allocRecord<QK8_BITMAP>(needed);
    r = fillAKDataBuf(addr(*qkBitmap), needed, AK8_DIR_READ);
    code = sendDcmd(t.name, ctrlId, QK8_DCMD_QUERY_LIST_GET, m, &r, 1);
    if (code != 0) {
        releaseInto(qkBitmap);
        return t.exit(code);
    }
    // The bitmap never claims more bits than its buffer was sized for.
    if ((*qkBitmap)->numberOfValidBits > bits)
        (*qkBitmap)->numberOfValidBits = bits;
    return t.exit(0);
}

int ArkLIBFacade::getControllerPersonality(U32 ctrlId, QK8_CTRL_PERSONALITY_INFO_ARRAY** personalityInfoArray)
{
    Trace t("ArkLIBFacade::getControllerPersonality");
    if (!personalityInfoArray)
        return t.exit(-1);
    *personalityInfoArray = allocRecord<QK8_CTRL_PERSONALITY_INFO_ARRAY>(kFirstPassBytes);
    _AK8_DATA_BUF_T r = fillAKDataBuf(addr(*personalityInfoArray), kFirstPassBytes, AK8_DIR_READ);
    int code = sendDcmd(t.name, ctrlId, QK8_DCMD_CTRL_PERSONALITY_GET, zeroMbox(), &r, 1);
    if (code != 0)
        releaseInto(personalityInfoArray);
    return t.exit(code);
}

int ArkLIBFacade::setControllerPersonality(int ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacade::setControllerPersonality");
    DCMD_MBOX m = zeroMbox();
    m.s[2] = mbox.s[2];
    m.b[6] = mbox.b[6];
    return t.exit(sendRefDcmd(t.name, static_cast<U32>(ctrlId), QK8_DCMD_CTRL_PERSONALITY_SET, m, nullptr, 0));
}

int ArkLIBFacade::setFactoryDefaultSettings(U32 ctrlId, bool resetProfile)
{
    Trace t("ArkLIBFacade::setFactoryDefaultSettings");
    DCMD_MBOX m = zeroMbox();
    m.b[4] = resetProfile ? 1 : 0;
    return t.exit(sendRefDcmd(t.name, ctrlId, QK8_DCMD_CTRL_FACTORY_DEFAULTS_SET, m, nullptr, 0));
}

int ArkLIBFacade::setFactoryRepurpose(U32 ctrlId)
{
    Trace t("ArkLIBFacade::setFactoryRepurpose");
    return t.exit(sendRefDcmd(t.name, ctrlId, QK8_DCMD_CTRL_FACTORY_REPURPOSE, zeroMbox(), nullptr, 0));
}

int ArkLIBFacade::getNVCacheInfo(U32 ctrlId, QK8_NVCACHE_INFO* ptrCacInfo)
{
    Trace t("ArkLIBFacade::getNVCacheInfo");
    if (!ptrCacInfo)
        return t.exit(-1);
    _AK8_DATA_BUF_T r = fillAKDataBuf(addr(ptrCacInfo), sizeof *ptrCacInfo, AK8_DIR_READ);
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_CTRL_NVCACHE_INFO_GET, zeroMbox(), &r, 1));
}

int ArkLIBFacade::issueFlashEraseOperation(U32 ctrlId, QK8_NVCACHE_INFO* ptrCacInfo)
{
    Trace t("ArkLIBFacade::issueFlashEraseOperation");
    if (!ptrCacInfo)
        return t.exit(-1);
    _AK8_DATA_BUF_T r = fillAKDataBuf(addr(ptrCacInfo), sizeof *ptrCacInfo, AK8_DIR_READ);
    return t.exit(sendRefDcmd(t.name, ctrlId, QK8_DCMD_CTRL_NVCACHE_FLASH_ERASE, zeroMbox(), &r, 1));
}

int ArkLIBFacade::getHostInformation(U32 ctrlId, QK8_HOST_INFO** hostInfo, QK8_GENERIC_DATA** genericData)
{
    Trace t("ArkLIBFacade::getHostInformation");
    if (!hostInfo || !*hostInfo || !genericData)
        return t.exit(-1);
    *genericData = allocRecord<QK8_GENERIC_DATA>(kFirstPassBytes);
    _AK8_DATA_BUF_T r[2] = {fillAKDataBuf(addr(*hostInfo), sizeof(QK8_HOST_INFO), AK8_DIR_READ),
                            fillAKDataBuf(addr(*genericData), kFirstPassBytes, AK8_DIR_READ)};
    int code = sendDcmd(t.name, ctrlId, QK8_DCMD_CTRL_HOST_INFO_GET, zeroMbox(), r, 2);
    if (code != 0)
        releaseInto(genericData);
    return t.exit(code);
}

int ArkLIBFacade::getPCIInfo(int ctrlId, _AK8_PCI_INFORMATION** pciInfo)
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

int ArkLIBFacade::getOSDeviceNameList(U32 ctrlId, U16 persistentId, _AK8_OS_DEVICE_NAME_LIST_T** osDeviceNameList)
{
    Trace t("ArkLIBFacade::getOSDeviceNameList");
    if (!osDeviceNameList)
        return t.exit(-1);
    CMD_PARAM_0 param = zeroParam();
    param.cmdParam_2b[0] = persistentId;
    U32 bytes = kOsNamesFirstPassBytes;
    auto send = [&]() {
        *osDeviceNameList = allocRecord<_AK8_OS_DEVICE_NAME_LIST_T>(bytes);
        ArrayList<_AK8_DATA_BUF_T> list(4);
        list.add(fillAKDataBuf(addr(*osDeviceNameList), bytes, AK8_DIR_READ));
        _AK8_RSP_STATUS_T rsp;
        memset(&rsp, 0, sizeof rsp);
        int c = issueArklibCmd(ctrlId, list.getCount(), AK8_CTRL_CMD_TYPE, AK8_OS_DEVICE_NAME, rsp, &list, param);
        if (c != 0)
            releaseInto(osDeviceNameList);
        return c;
    };
    int code = send();
    if (code != 0)
        return t.exit(code);
    U32 needed = qk8ArrayReplyBytes((*osDeviceNameList)->arrayHeader, sizeof(_AK8_OS_DEVICE_NAME_T));
    if (needed != 0 && needed <= kOsNamesFirstPassBytes)
        return t.exit(0);
    releaseInto(osDeviceNameList);
    if (needed == 0)
        return t.exit(refuseReply(t.name, kQk8ReplyTooLarge));
    bytes = needed;
    return t.exit(send());
}

int ArkLIBFacade::getBootDeviceInfo(U32 ctrlId, _AK8_BOOT_DEVICE_INFO_INPUT** bootInfo,
                                    _AK8_BOOT_DEVICE_INFO_LIST** bootDevList)
{
    Trace t("ArkLIBFacade::getBootDeviceInfo");
    if (!bootInfo || !*bootInfo || !bootDevList)
        return t.exit(-1);
    qk8SetRegularHeader((*bootInfo)->header, sizeof(_AK8_BOOT_DEVICE_INFO_INPUT));
    CMD_PARAM_0 param = zeroParam();
    param.cmdParam_1b[0] = 1;  // every LUN of the device
    U32 bytes = kFirstPassBytes;
    auto send = [&]() {
        *bootDevList = allocRecord<_AK8_BOOT_DEVICE_INFO_LIST>(bytes);
        ArrayList<_AK8_DATA_BUF_T> list(4);
        list.add(fillAKDataBuf(addr(*bootInfo), sizeof(_AK8_BOOT_DEVICE_INFO_INPUT), AK8_DIR_WRITE));
        list.add(fillAKDataBuf(addr(*bootDevList), bytes, AK8_DIR_READ));
        _AK8_RSP_STATUS_T rsp;
        memset(&rsp, 0, sizeof rsp);
        int c = issueArklibCmd(ctrlId, list.getCount(), AK8_CTRL_CMD_TYPE, AK8_GET_BOOT_DEVICE_INFO, rsp, &list, param);
        if (c != 0)
            releaseInto(bootDevList);
        return c;
    };
    int code = send();
    if (code != 0)
        return t.exit(code);
    U32 needed = qk8ArrayReplyBytes((*bootDevList)->arrayHeader, sizeof(_AK8_BOOT_DEVICE_INFO));
    if (needed != 0 && needed <= kFirstPassBytes)
        return t.exit(0);
    releaseInto(bootDevList);
    if (needed == 0)
        return t.exit(refuseReply(t.name, kQk8ReplyTooLarge));
    bytes = needed;
    return t.exit(send());
}

int ArkLIBFacade::issueCtrlRestart(int ctrlId)
{
    Trace t("ArkLIBFacade::issueCtrlRestart");
    ArrayList<_AK8_DATA_BUF_T> list(4);
    _AK8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    return t.exit(
        issueArklibCmd(static_cast<U32>(ctrlId), 0, AK8_CTRL_CMD_TYPE, AK8_RESET_ADAPTER, rsp, &list, zeroParam()));
}

int ArkLIBFacade::getControllerList(_AK8_CTRL_LIST_T** akCtrlList)
{
    DEBUG_LOG(3, "ArkLIBFacade::getControllerList - Entering");
    if (!akCtrlList)
        return -1;
    _AK8_LIB_CMD_PARAM_T* block = reinterpret_cast<_AK8_LIB_CMD_PARAM_T*>(qk8AllocRecord(ak8LibCmdSize(2)));
    auto* list = allocRecord<_AK8_CTRL_LIST_T>(kFirstPassBytes);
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
