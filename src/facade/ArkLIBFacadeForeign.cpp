// Foreign configuration requests: find the drives that carry one, import it, clear it.
#include "facade/ArkLIBFacadeForeign.h"
#include "facade/RequestParts.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {

// The scan's answer when locked foreign drives were found: a success whose lists stand.
constexpr int kLockedForeignConfig = QK8_DCMD_STAT_EXT_LOCKED_FOREIGN_CONFIG;

}  // namespace

ArkLIBFacadeForeign* ArkLIBFacadeForeign::getInstance()
{
    static ArkLIBFacadeForeign instance;
    return &instance;
}

int ArkLIBFacadeForeign::scanForeignConfig(U32 ctrlId, QK8_REF_ARRAY** unlockedPds, QK8_REF_ARRAY** lockedPds)
{
    Trace t("ArkLIBFacadeQK::scanForeignConfig");
    if (!unlockedPds || !lockedPds)
        return t.exit(-1);
    const Qk8Entry e[] = {var(0), var(1)};
    const Qk8Out o[] = {{slot(unlockedPds), kFirstPassBytes, sizeof(QK8_REF)},
                        {slot(lockedPds), kFirstPassBytes, sizeof(QK8_REF)}};
    Qk8ArrayRules rules = placedFirst();
    rules.standingCode = kLockedForeignConfig;
    return t.exit(sendArrayReads(t.name, ctrlId, QK8_DCMD_FOREIGN_CFG_SCAN, zeroMbox(), e, o, rules));
}

int ArkLIBFacadeForeign::importForeignConfig(U32 ctrlId)
{
    Trace t("ArkLIBFacadeQK::importForeignConfig");
    return t.exit(sendRefDcmd(t.name, ctrlId, QK8_DCMD_FOREIGN_CFG_IMPORT, qk8req::zeroMbox(), nullptr, 0));
}

int ArkLIBFacadeForeign::clearForeignConfig(U32 ctrlId)
{
    Trace t("ArkLIBFacadeQK::clearForeignConfig");
    return t.exit(sendRefDcmd(t.name, ctrlId, QK8_DCMD_FOREIGN_CFG_CLEAR, qk8req::zeroMbox(), nullptr, 0));
}
