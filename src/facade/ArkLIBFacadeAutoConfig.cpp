// Auto-configuration requests: read the setting with its copies and supported
// options, write it as the standing behaviour or apply it at once to given drives.
#include "facade/ArkLIBFacadeAutoConfig.h"
#include "facade/RequestParts.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {
constexpr U32 kRecord = sizeof(QK8_AUTOCFG_PROPERTIES);
}  // namespace

ArkLIBFacadeAutoConfig* ArkLIBFacadeAutoConfig::getInstance()
{
    static ArkLIBFacadeAutoConfig instance;
    return &instance;
}

U32 ArkLIBFacadeAutoConfig::getAutoConfigurationInfo(U32 ctrlId, QK8_AUTOCFG_PROPERTIES* autoCfg_,
                                                     QK8_AUTOCFG_PROPERTIES* autoCfgPop_,
                                                     QK8_AUTOCFG_PROPERTIES* autoCfgMod_,
                                                     QK8_AUTOCFG_SUPPORT_ARRAY** suppAutoCfg,
                                                     QK8_AUTOCFG_SUPPORT_ARRAY** suppAutoCfgImm,
                                                     QK8_AUTOCFG_PROPERTIES* autoCfgDefault_)
{
    Trace t("ArkLIBFacade::getAutoConfigurationInfo");
    if (!suppAutoCfg || !suppAutoCfgImm)
        return t.exit(static_cast<U32>(-1));
    const Qk8Entry e[] = {
        in(autoCfg_, kRecord),       in(autoCfgPop_, kRecord), in(autoCfgMod_, kRecord), var(0), var(1),
        in(autoCfgDefault_, kRecord)};
    const Qk8Out o[] = {{slot(suppAutoCfg), kFirstPassBytes, sizeof(QK8_AUTOCFG_SUPPORT)},
                        {slot(suppAutoCfgImm), kFirstPassBytes, sizeof(QK8_AUTOCFG_SUPPORT)}};
    return t.exit(static_cast<U32>(
        sendArrayReads(t.name, ctrlId, QK8_DCMD_AUTO_CFG_GET, qk8req::zeroMbox(), e, o, Qk8OnFailure::Null, true)));
}

U32 ArkLIBFacadeAutoConfig::setAutoConfigurationInfo(U32 ctrlId, bool isDefaults, bool isImmediate,
                                                     QK8_AUTOCFG_PROPERTIES* cfgParams, QK8_BITMAP* m_immDrives,
                                                     QK8_BITMAP** m_succDrives, int bitmapSize, bool optNoAutoAssign)
{
    Trace t("ArkLIBFacade::setAutoConfigurationInfo");
    DEBUG_LOG(3, "%s optNoAutoAssign:%d", t.name, optNoAutoAssign ? 1 : 0);
    if (!cfgParams || (isImmediate && (!m_immDrives || !m_succDrives || !*m_succDrives || bitmapSize < 0)))
        return t.exit(static_cast<U32>(-1));
    qk8SetRegularHeader(cfgParams->header, kRecord);
    DCMD_MBOX m = qk8req::zeroMbox();
    int code;
    if (isImmediate) {
        m.b[0] = optNoAutoAssign ? 1 : 0;
        U32 bytes = static_cast<U32>(bitmapSize);
        const Qk8Entry e[] = {out(cfgParams, kRecord), out(m_immDrives, bytes), in(*m_succDrives, bytes)};
        code = sendEntries(t.name, ctrlId, QK8_DCMD_AUTO_CFG_SET_IMMEDIATE, m, e);
    } else {
        m.b[0] = isDefaults ? 1 : 0;
        const Qk8Entry e[] = {out(cfgParams, kRecord)};
        code = sendEntries(t.name, ctrlId, QK8_DCMD_AUTO_CFG_SET, m, e);
    }
    DEBUG_LOG(3, "%s Exiting retCode:0x%x mbox.b[0]:%u", t.name, static_cast<unsigned>(code), m.b[0]);
    return static_cast<U32>(code);
}
