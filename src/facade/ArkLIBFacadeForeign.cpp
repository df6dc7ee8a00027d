// Foreign configuration requests: find the drives that carry one, import it, clear it.
#include "facade/ArkLIBFacade.h"
#include "facade/RequestParts.h"
#include "wire/Address.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {

constexpr U32 kFirstPassBytes = 1024;
// The scan's answer when locked foreign drives were found: a success whose lists stand.
constexpr int kLockedForeignConfig = QK8_DCMD_STAT_EXT_LOCKED_FOREIGN_CONFIG;

}  // namespace

int ArkLIBFacadeQK::scanForeignConfig(U32 ctrlId, QK8_REF_ARRAY** unlockedPds, QK8_REF_ARRAY** lockedPds)
{
    Trace t("ArkLIBFacadeQK::scanForeignConfig");
    if (!unlockedPds || !lockedPds)
        return t.exit(-1);
    U32 bytes[2] = {kFirstPassBytes, kFirstPassBytes};
    *unlockedPds = alloc<QK8_REF_ARRAY>(bytes[0]);
    *lockedPds = alloc<QK8_REF_ARRAY>(bytes[1]);
    auto send = [&]() {
        _AK8_DATA_BUF_T r[2] = {fillAKDataBuf(addr(*unlockedPds), bytes[0], AK8_DIR_READ),
                                fillAKDataBuf(addr(*lockedPds), bytes[1], AK8_DIR_READ)};
        int code = sendDcmd(t.name, ctrlId, QK8_DCMD_FOREIGN_CFG_SCAN, qk8req::zeroMbox(), r, 2);
        if (code != 0 && code != kLockedForeignConfig) {
            release(unlockedPds);
            release(lockedPds);
        }
        return code;
    };
    int code = send();
    if (code != 0) {
        return t.exit(code);
    }
    _AK8_DATA_BUF_T r[2] = {fillAKDataBuf(addr(*unlockedPds), bytes[0], AK8_DIR_READ),
                            fillAKDataBuf(addr(*lockedPds), bytes[1], AK8_DIR_READ)};
    if (recordsFit(r))
        return t.exit(0);
    bytes[0] = qk8ArrayReplyBytes((*unlockedPds)->arrayHeader, sizeof(QK8_REF));
    bytes[1] = qk8ArrayReplyBytes((*lockedPds)->arrayHeader, sizeof(QK8_REF));
    release(unlockedPds);
    release(lockedPds);
    if (bytes[0] == 0 || bytes[1] == 0)
        return t.exit(refuseReply(t.name, kQk8ReplyTooLarge));
    *unlockedPds = alloc<QK8_REF_ARRAY>(bytes[0]);
    *lockedPds = alloc<QK8_REF_ARRAY>(bytes[1]);
    return t.exit(send());
}

int ArkLIBFacadeQK::importForeignConfig(U32 ctrlId)
{
    Trace t("ArkLIBFacadeQK::importForeignConfig");
    return t.exit(sendRefDcmd(t.name, ctrlId, QK8_DCMD_FOREIGN_CFG_IMPORT, qk8req::zeroMbox(), nullptr, 0));
}

int ArkLIBFacadeQK::clearForeignConfig(U32 ctrlId)
{
    Trace t("ArkLIBFacadeQK::clearForeignConfig");
    return t.exit(sendRefDcmd(t.name, ctrlId, QK8_DCMD_FOREIGN_CFG_CLEAR, qk8req::zeroMbox(), nullptr, 0));
}
