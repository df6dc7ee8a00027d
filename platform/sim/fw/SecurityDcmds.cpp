// Lock keys and platform security of the simulated firmware. Keys and pass phrases
// are compared against the salted digests the model keeps; none is stored or logged.
// Drives locked with a key are unlocked only by that key.
#include <algorithm>

#include "platform/sim/fw/DcmdRecords.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/PlatformSecurity.h"
#include "wire/qk8/Security.h"

namespace {

constexpr U16 kMaxKeyText = sizeof(QK8_SECURITY_STR::keyString);

bool validText(const QK8_SECURITY_STR& s)
{
    return s.length > 0 && s.length <= kMaxKeyText;
}

std::string textOf(const QK8_SECURITY_STR& s)
{
    return std::string(reinterpret_cast<const char*>(s.keyString), std::min<U16>(s.length, kMaxKeyText));
}

SimSecret seal(const QK8_SECURITY_STR& s)
{
    return simSealSecret(s.keyString, std::min<U16>(s.length, kMaxKeyText));
}

bool matches(const SimSecret& secret, const QK8_SECURITY_STR& s)
{
    return validText(s) && simSecretMatches(secret, s.keyString, s.length);
}

QK8_SECURITY_STR securityText(const std::string& text)
{
    QK8_SECURITY_STR s{};
    s.length = static_cast<U16>(std::min<size_t>(text.size(), kMaxKeyText));
    memcpy(s.keyString, text.data(), s.length);
    return s;
}

void lockKeyCreate(SimDcmd& d)
{
    QK8_CTRL_LOCK_KEY k;
    if (!simSentRecord(d, 2, k))
        return;
    SimLockKey& l = d.ctrl.features.lockKey;
    if (!l.key.empty()) {
        d.refuse(QK8_DCMD_STAT_LOCK_KEY_ALREADY_PRESENT);
        return;
    }
    bool withPass = k.validValues & QK8_CTRL_LOCK_KEY_VALID_SECRET_KEY;
    if (!(k.validValues & QK8_CTRL_LOCK_KEY_VALID_LOCK_KEY) || !validText(k.lockKey.key) ||
        !(k.validValues & QK8_CTRL_LOCK_KEY_VALID_KEY_ID) || !validText(k.keyId) ||
        (withPass && !validText(k.secretKey.key)) || k.ref.ref != d.ctrl.ref) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    l.key = seal(k.lockKey.key);
    l.passPhrase = withPass ? seal(k.secretKey.key) : SimSecret{};
    l.keyId = textOf(k.keyId);
    l.binding = withPass ? QK8_CTRL_LOCK_KEY_BINDING_USER : QK8_CTRL_LOCK_KEY_BINDING_CTRL;
    simChanged(d);
}

void keyIdGet(SimDcmd& d)
{
    const SimLockKey& l = d.ctrl.features.lockKey;
    if (l.key.empty()) {
        d.refuse(QK8_DCMD_STAT_LOCK_KEY_NOT_PRESENT);
        return;
    }
    QK8_SECURITY_STR s = securityText(l.keyId);
    d.putRaw(2, &s, sizeof s);
}

void rekey(SimDcmd& d)
{
    QK8_CTRL_LOCK_KEY k;
    QK8_LOCK_KEY existing;
    if (!simSentRecord(d, 2, k) || !simSentRecord(d, 3, existing, false))
        return;
    SimLockKey& l = d.ctrl.features.lockKey;
    if (l.key.empty()) {
        d.refuse(QK8_DCMD_STAT_LOCK_KEY_NOT_PRESENT);
        return;
    }
    if (!matches(l.key, existing.key)) {
        d.refuse(QK8_DCMD_STAT_INCORRECT_LOCK_KEY);
        return;
    }
    if (!(k.validValues & QK8_CTRL_LOCK_KEY_VALID_LOCK_KEY) || !validText(k.lockKey.key)) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    l.key = seal(k.lockKey.key);
    if (k.validValues & QK8_CTRL_LOCK_KEY_VALID_KEY_ID && validText(k.keyId))
        l.keyId = textOf(k.keyId);
    if (k.validValues & QK8_CTRL_LOCK_KEY_VALID_SECRET_KEY && validText(k.secretKey.key)) {
        l.passPhrase = seal(k.secretKey.key);
        l.binding = QK8_CTRL_LOCK_KEY_BINDING_USER;
    }
    simChanged(d);
}

void secretKeySet(SimDcmd& d)
{
    QK8_SECURITY_STR s;
    if (!simSentRecord(d, 2, s, false))
        return;
    SimLockKey& l = d.ctrl.features.lockKey;
    if (l.passPhrase.empty()) {
        d.refuse(QK8_DCMD_STAT_LOCK_KEY_NOT_PRESENT);
        return;
    }
    if (!matches(l.passPhrase, s)) {
        d.refuse(QK8_DCMD_STAT_INCORRECT_SECRET_KEY);
        return;
    }
    l.locked = false;
    simChanged(d);
}

void lockKeyDestroy(SimDcmd& d)
{
    SimLockKey& l = d.ctrl.features.lockKey;
    if (l.key.empty()) {
        d.refuse(QK8_DCMD_STAT_LOCK_KEY_NOT_PRESENT);
        return;
    }
    l = SimLockKey{};
    simChanged(d);
}

void escrowClear(SimDcmd& d)
{
    SimLockKey& l = d.ctrl.features.lockKey;
    if (l.escrowKeys == 0) {
        d.refuse(QK8_DCMD_STAT_ESCROW_KEY_NOT_PRESENT);
        return;
    }
    l.escrowKeys = 0;
    simChanged(d);
}

// The identifier a drive is locked with: its own key's, or the controller's when the
// controller secured it.
std::string keyIdOf(const SimController& c, U16 id)
{
    for (const SimDriveKey& k : c.features.driveKeys)
        if (k.drive == id)
            return k.keyId;
    const SimDrive* drv = c.drive(id);
    return drv && drv->security.secured ? c.features.lockKey.keyId : std::string();
}

void driveKeyId(SimDcmd& d)
{
    const SimController& c = d.ctrl;
    const SimDrive* drv = c.drive(d.s(0));
    if (!drv) {
        d.refuseNotFound(d.s(0));
        return;
    }
    std::string id = keyIdOf(c, drv->id);
    if (!drv->security.secured || id.empty()) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, QK8_DCMD_STAT_EXT_PD_NOT_SECURITY_CAPABLE, 0xFFFF,
                     drv->id);
        return;
    }
    QK8_SECURITY_STR s = securityText(id);
    d.putRaw(2, &s, sizeof s);
    std::vector<QK8_REF> sharing;
    for (const SimDrive& other : c.drives)
        if (other.security.secured && keyIdOf(c, other.id) == id)
            sharing.push_back(simDevRef(other.id, other.seq));
    d.putArray(3, sharing);
}

void lockKeysApply(SimDcmd& d)
{
    std::vector<QK8_REF> drives;
    QK8_PD_LOCK_KEY existing;
    if (!simSentArray(d, 2, drives) || !simSentRecord(d, 3, existing))
        return;
    SimController& c = d.ctrl;
    std::string id = textOf(existing.keyId);
    std::vector<U32> unlocked;
    for (const QK8_REF& r : drives) {
        SimDrive* drv = c.drive(r.qkDevRef.persistentId);
        if (!drv || !drv->security.locked)
            continue;
        for (const SimDriveKey& k : c.features.driveKeys)
            if (k.drive == drv->id && k.keyId == id && matches(k.key, existing.lockKey.key))
                unlocked.push_back(drv->id);
    }
    if (unlocked.empty()) {
        d.refuse(QK8_DCMD_STAT_INCORRECT_LOCK_KEY);
        return;
    }
    for (U32 u : unlocked)
        c.drive(static_cast<U16>(u))->security.locked = false;
    U32 room = 0;
    d.readBuffer(5, room);
    d.putBitmap(5, room >= 4 ? std::min<U32>((room - 4) * 8, 0xFFFF) : 0, unlocked);
    simChanged(d);
}

// ---------------------------------------------------------------------------
// Platform security.

const SimPlatformSecurity* present(SimDcmd& d)
{
    const SimPlatformSecurity& p = d.ctrl.features.platformSecurity;
    if (!p.present) {
        d.refuse(QK8_DCMD_STAT_UNKNOWN_CMD, d.req.opCode);
        return nullptr;
    }
    return &p;
}

void psecInfo(SimDcmd& d)
{
    const SimPlatformSecurity* p = present(d);
    if (!p)
        return;
    QK8_CTRL_PSEC_INFO i{};
    i.ref.ref = d.ctrl.ref;
    i.capabilities = 0xF;
    i.slotGroupCount = p->slotGroups;
    i.slotCount = p->slots;
    i.maxCertChainLengthInBytes = p->maxCertChain;
    i.flags = p->usedSlots.empty() ? 0 : 1;
    d.put(2, i);
    std::vector<QK8_CTRL_PSEC_SLOT_STATUS> slots;
    for (U8 g = 0; g < p->slotGroups; ++g)
        for (U8 s = 0; s < p->slots; ++s) {
            bool used = std::find(p->usedSlots.begin(), p->usedSlots.end(), s) != p->usedSlots.end();
            slots.push_back({used ? 1u : 0u, g, s, {0, 0}});
        }
    d.putArray(3, slots);
    d.putArray(4, std::vector<QK8_CTRL_PSEC_VERSION>{{0x0012, {}}, {0x0013, {}}});
    d.putArray(5, std::vector<QK8_CTRL_PSEC_CERTIFICATE_ALGO>{{0, {}, 0x80, 0x02, 0}});
    d.putArray(6, std::vector<QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO>{{1, {}, 0x02}});
}

void csr(SimDcmd& d)
{
    const SimPlatformSecurity* p = present(d);
    if (!p)
        return;
    if (d.b(0) >= p->slotGroups || d.b(1) >= p->slots) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    U32 k = d.req.opCode == QK8_DCMD_CSR_EXPORT ? 4 : 2;
    U32 room = 0;
    U8* out = d.readBuffer(k, room);
    if (!out || room < sizeof(QK8_GENERIC_DATA)) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    std::string text = "CSR slot " + std::to_string(d.b(1));
    std::vector<U8> rec(sizeof(QK8_API_HEADER) + text.size());
    auto* g = reinterpret_cast<QK8_GENERIC_DATA*>(rec.data());
    simRegularHeader(g->header, static_cast<U32>(rec.size()));
    g->header.availableSizeInBytes = static_cast<U32>(text.size());
    memcpy(rec.data() + 8, text.data(), text.size());
    d.putRaw(k, rec.data(), static_cast<U32>(rec.size()));
}

void certImport(SimDcmd& d)
{
    SimPlatformSecurity& p = d.ctrl.features.platformSecurity;
    if (!present(d))
        return;
    U32 length = 0;
    if (!d.sentBuffer(2, length) || d.b(0) >= p.slotGroups || d.b(1) >= p.slots) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    if (std::find(p.usedSlots.begin(), p.usedSlots.end(), d.b(1)) == p.usedSlots.end())
        p.usedSlots.push_back(d.b(1));
    simChanged(d);
}

void slotInvalidate(SimDcmd& d)
{
    SimPlatformSecurity& p = d.ctrl.features.platformSecurity;
    if (!present(d))
        return;
    if (d.b(2) != QK8_PSEC_SLOT_MANAGEMENT_ACTION_FREE_SLOT || d.b(1) >= p.slots) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    p.usedSlots.erase(std::remove(p.usedSlots.begin(), p.usedSlots.end(), d.b(1)), p.usedSlots.end());
    simChanged(d);
}

void kekInfo(SimDcmd& d)
{
    const SimPlatformSecurity* p = present(d);
    if (!p)
        return;
    QK8_KEK_HMAC_KEY_INFO i{};
    i.ref.ref = d.ctrl.ref;
    i.capabilities = 1;
    i.slotCount = p->kekSlots;
    i.usedSlotCount = p->kekUsed;
    d.put(2, i);
}

void kekRekey(SimDcmd& d)
{
    SimPlatformSecurity& p = d.ctrl.features.platformSecurity;
    if (!present(d))
        return;
    if (p.kekUsed >= p.kekSlots) {
        d.refuse(QK8_DCMD_STAT_CTRL_KEK_HMAC_SLOT_FULL);
        return;
    }
    ++p.kekUsed;
    simChanged(d);
}

void svnInfo(SimDcmd& d)
{
    const SimPlatformSecurity* p = present(d);
    if (!p)
        return;
    QK8_CTRL_SVN_INFO i{};
    i.ref.ref = d.ctrl.ref;
    i.capabilities = 1;
    i.currentSVN = p->svn;
    i.pendingSVN = p->pendingSvn;
    i.maxSVNCommitTimeInMinutes = 60;
    d.put(2, i);
    QK8_CTRL_SVN_INFO mask{};
    memset(reinterpret_cast<U8*>(&mask) + 8, 0xFF, sizeof mask - 8);
    d.put(3, mask);
}

void svnCommit(SimDcmd& d)
{
    SimPlatformSecurity& p = d.ctrl.features.platformSecurity;
    if (!present(d))
        return;
    if (p.pendingSvn == 0) {
        d.refuse(QK8_DCMD_STAT_SVN_UPDATE_NOT_PRESENT);
        return;
    }
    p.svn = p.pendingSvn;
    p.pendingSvn = 0;
    simChanged(d);
}

void sidInfo(SimDcmd& d)
{
    const SimPlatformSecurity* p = present(d);
    if (!p)
        return;
    QK8_CTRL_SID_CREDENTIAL_INFO i{};
    i.ref.ref = d.ctrl.ref;
    i.currentSIDCredential = p->sidCredential;
    i.requestedSIDCredential = p->sidRequested;
    i.supportedSIDCredential = QK8_DCMD_CTRL_SID_CREDENTIAL_MSID | QK8_DCMD_CTRL_SID_CREDENTIAL_FW;
    i.defaultSIDCredential = QK8_DCMD_CTRL_SID_CREDENTIAL_MSID;
    d.put(2, i);
    QK8_CTRL_SID_CREDENTIAL_INFO mask{};
    memset(reinterpret_cast<U8*>(&mask) + 8, 0xFF, sizeof mask - 8);
    d.put(3, mask);
    // The drives whose SID the firmware owns: the secured self-encrypting drives.
    for (U32 k : {4u, 5u}) {
        U32 room = 0;
        U8* out = d.readBuffer(k, room);
        if (!out || room < sizeof(QK8_BITMAP_BUFFER))
            continue;
        std::vector<U8> rec(room, 0);
        simRegularHeader(*reinterpret_cast<QK8_API_HEADER*>(rec.data()), room);
        auto* map = reinterpret_cast<QK8_BITMAP*>(rec.data() + 8);
        map->numberOfValidBits = static_cast<U16>(std::min<U32>((room - 12) * 8, 0xFFFF));
        if (k == 4 && p->sidCredential == QK8_DCMD_CTRL_SID_CREDENTIAL_FW)
            for (const SimDrive& drv : d.ctrl.drives)
                if (drv.security.secured && drv.id < map->numberOfValidBits)
                    qk8BitmapSet(map, drv.id);
        d.putRaw(k, rec.data(), room);
    }
}

void sidSet(SimDcmd& d)
{
    SimPlatformSecurity& p = d.ctrl.features.platformSecurity;
    if (!present(d))
        return;
    U8 v = d.b(4);
    if (v != QK8_DCMD_CTRL_SID_CREDENTIAL_MSID && v != QK8_DCMD_CTRL_SID_CREDENTIAL_FW) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    p.sidRequested = p.sidCredential = v;
    simChanged(d);
}

void debugPorts(SimDcmd& d)
{
    const SimPlatformSecurity* p = present(d);
    if (!p)
        return;
    QK8_DEBUG_STATE_INFO s{};
    s.ref.ref = d.ctrl.ref;
    s.debugState = p->debugState;
    d.put(2, s);
    QK8_HW_DEBUG_PORT_INFO port{};
    port.ref.ref = d.ctrl.ref;
    port.hwDebugPort = p->debugPorts;
    d.put(3, port);
    QK8_DEBUG_STATE_INFO sm{};
    sm.debugState = 0x3;
    d.put(4, sm);
    QK8_HW_DEBUG_PORT_INFO pm{};
    pm.hwDebugPort = 0x7FFF;
    d.put(5, pm);
}

const SimDcmdRow kRows[] = {
    {QK8_DCMD_CTRL_LOCK_KEY_CREATE, lockKeyCreate, SIM_DCMD_CHANGES},
    {QK8_DCMD_CTRL_SEC_KEY_ID_GET, keyIdGet, SIM_DCMD_READS},
    {QK8_DCMD_CTRL_RE_KEY, rekey, SIM_DCMD_CHANGES},
    {QK8_DCMD_CTRL_SECRET_KEY_SET, secretKeySet, SIM_DCMD_CHANGES},
    {QK8_DCMD_CTRL_LOCK_KEY_DESTROY, lockKeyDestroy, SIM_DCMD_CHANGES},
    {QK8_DCMD_CTRL_ESCROW_KEY_CLEAR, escrowClear, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_SEC_KEY_ID_GET, driveKeyId, SIM_DCMD_READS},
    {QK8_DCMD_PD_LOCK_KEYS_APPLY, lockKeysApply, SIM_DCMD_CHANGES},
    {QK8_DCMD_PLATFORM_SEC_INFO_GET, psecInfo, SIM_DCMD_READS},
    {QK8_DCMD_CSR_READ, csr, SIM_DCMD_READS},
    {QK8_DCMD_CSR_EXPORT, csr, SIM_DCMD_READS},
    {QK8_DCMD_SIGNED_CERT_IMPORT, certImport, SIM_DCMD_CHANGES},
    {QK8_DCMD_SEC_SLOT_INVALIDATE, slotInvalidate, SIM_DCMD_CHANGES},
    {QK8_DCMD_KEK_HMAC_KEY_INFO_GET, kekInfo, SIM_DCMD_READS},
    {QK8_DCMD_KEK_HMAC_REKEY, kekRekey, SIM_DCMD_CHANGES},
    {QK8_DCMD_SEC_VERSION_NUMBER_INFO_GET, svnInfo, SIM_DCMD_READS},
    {QK8_DCMD_SEC_VERSION_NUMBER_COMMIT, svnCommit, SIM_DCMD_CHANGES},
    {QK8_DCMD_SID_CREDENTIAL_INFO_GET, sidInfo, SIM_DCMD_READS},
    {QK8_DCMD_SID_OWNERSHIP_SET, sidSet, SIM_DCMD_CHANGES},
    {QK8_DCMD_DEBUG_PORT_INFO_GET, debugPorts, SIM_DCMD_READS},
};

}  // namespace

std::span<const SimDcmdRow> simSecurityDcmds()
{
    return kRows;
}
