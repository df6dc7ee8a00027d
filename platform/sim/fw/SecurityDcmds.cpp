// Lock keys and platform security of the simulated firmware. Keys and pass phrases
// are compared against the salted digests the model keeps; none is stored or logged.
// Drives locked with a key are unlocked only by that key.
#include <algorithm>

#include "platform/sim/fw/DcmdRecords.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/PlatformSecurity.h"
#include "wire/qk8/Security.h"

namespace {

// Taken from the field itself, so the length checks and cuts below follow the record if its size
// changes.
constexpr U16 kMaxKeyText = sizeof(QK8_SECURITY_STR::keyString);
constexpr U8 kSvnUpdatePending = 0x04;  // SBState bit 2 of IO unit page 8

bool validText(const QK8_SECURITY_STR& s)
{
    // The length comes from the sender. Empty text is no key, and a length beyond the field would
    // make a later read run past the record.
    return s.length > 0 && s.length <= kMaxKeyText;
}

std::string textOf(const QK8_SECURITY_STR& s)
{
    // Cut to the field because not every caller has been through validText: lockKeysApply passes
    // on the key id just as it was sent.
    return std::string(reinterpret_cast<const char*>(s.keyString), std::min<U16>(s.length, kMaxKeyText));
}

SimSecret seal(const QK8_SECURITY_STR& s)
{
    return simSealSecret(s.keyString, std::min<U16>(s.length, kMaxKeyText));
}

bool matches(const SimSecret& secret, const QK8_SECURITY_STR& s)
{
    // The length is checked first, so an overlong one never reaches the comparison and an empty
    // text matches no secret, not even one that was never set.
    return validText(s) && simSecretMatches(secret, s.keyString, s.length);
}

QK8_SECURITY_STR securityText(const std::string& text)
{
    // Starts at zero, so the bytes behind a short text are zeros in the reply. Text longer than
    // the field is cut and the length says how much was kept.
    QK8_SECURITY_STR s{};
    s.length = static_cast<U16>(std::min<size_t>(text.size(), kMaxKeyText));
    memcpy(s.keyString, text.data(), s.length);
    return s;
}

bool localBinding(U8 binding)
{
    return binding == QK8_CTRL_LOCK_KEY_BINDING_CTRL || binding == QK8_CTRL_LOCK_KEY_BINDING_USER;
}

// A key is held once a binding is: an external one holds no key of its own here.
bool keyHeld(const SimLockKey& l)
{
    return l.held();
}

// The new key set of a create or re-key, checked as a whole before anything changes:
// the record's binding, a key for a local binding unless one is kept, a pass phrase
// for binding 2 unless one is kept.
bool keySetValid(const QK8_CTRL_LOCK_KEY& k, bool keyKept, bool passKept)
{
    const U8 binding = k.lockKey.lockKeyBinding;
    // The valid bits say which parts were sent. A part without its bit is ignored, whatever the
    // record holds in its place.
    const bool key = k.validValues & QK8_CTRL_LOCK_KEY_VALID_LOCK_KEY;
    const bool pass = k.validValues & QK8_CTRL_LOCK_KEY_VALID_SECRET_KEY;
    const bool id = k.validValues & QK8_CTRL_LOCK_KEY_VALID_KEY_ID;
    // The range test relies on the binding codes lying side by side, controller first and external
    // server last.
    if (binding < QK8_CTRL_LOCK_KEY_BINDING_CTRL || binding > QK8_CTRL_LOCK_KEY_BINDING_EKMS)
        return false;
    // Every part that is sent must be well formed, even one the binding has no use for: a bad key
    // in a request for an external binding still refuses the whole request.
    if ((key && !validText(k.lockKey.key)) || (pass && !validText(k.secretKey.key)) || (id && !validText(k.keyId)))
        return false;
    if (localBinding(binding) && !key && !keyKept)
        return false;
    // Only the user binding needs a pass phrase. A re-key from the controller binding to the user
    // binding that sends none, with none kept, fails here.
    return binding != QK8_CTRL_LOCK_KEY_BINDING_USER || pass || passKept;
}

// Expects a record that keySetValid has accepted; it checks nothing itself and has no way to
// refuse halfway.
void applyKeySet(SimLockKey& l, const QK8_CTRL_LOCK_KEY& k)
{
    l.binding = k.lockKey.lockKeyBinding;
    if (!localBinding(l.binding)) {
        // The external server holds the key from now on.
        l.key = SimSecret{};
        l.passPhrase = SimSecret{};
    } else {
        if (k.validValues & QK8_CTRL_LOCK_KEY_VALID_LOCK_KEY)
            l.key = seal(k.lockKey.key);
        // A phrase that was sent replaces the kept one. Without one, the controller binding drops
        // the old phrase, while the user binding keeps it, which keySetValid has made sure exists.
        if (k.validValues & QK8_CTRL_LOCK_KEY_VALID_SECRET_KEY)
            l.passPhrase = seal(k.secretKey.key);
        else if (l.binding == QK8_CTRL_LOCK_KEY_BINDING_CTRL)
            l.passPhrase = SimSecret{};
    }
    // Without a new id the old one stays, so a re-key can change the key and leave its name alone.
    if (k.validValues & QK8_CTRL_LOCK_KEY_VALID_KEY_ID)
        l.keyId = textOf(k.keyId);
}

void lockKeyCreate(SimDcmd& d)
{
    QK8_CTRL_LOCK_KEY k;
    if (!simSentRecord(d, 2, k))
        return;
    SimLockKey& l = d.ctrl.features.lockKey;
    if (keyHeld(l)) {
        d.refuse(QK8_DCMD_STAT_LOCK_KEY_ALREADY_PRESENT);
        return;
    }
    // Nothing is kept from before at a create, so both flags are false and the record must bring
    // all that its binding needs. It must also carry the controller's present reference.
    if (!keySetValid(k, false, false) || k.ref.ref != d.ctrl.ref) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    // applyKeySet leaves the id alone when none is sent, so a leftover id would otherwise become
    // the new key's.
    l.keyId.clear();
    applyKeySet(l, k);
    simChanged(d);
}

}  // namespace

bool simSecureUnderControllerKey(SimDcmd& d, SimController& c, std::span<const U16> drives)
{
    const SimLockKey& l = c.features.lockKey;
    // Tested before the loop, so without a key no drive is marked. Below it, ids that belong to no
    // drive are passed over without a refusal.
    if (!keyHeld(l)) {
        d.refuse(QK8_DCMD_STAT_LOCK_KEY_NOT_PRESENT);
        return false;
    }
    for (U16 id : drives)
        if (SimDrive* drv = c.drive(id)) {
            drv->security.secured = true;
            drv->security.fwManaged = l.binding != QK8_CTRL_LOCK_KEY_BINDING_EKMS;  // a local key is its own
        }
    return true;
}

bool simSecureVdMembers(SimDcmd& d, SimController& c, U16 ld, std::span<const U16> members)
{
    // All members are checked before any is secured: when the third of three is not capable, the
    // first two stay as they were. A missing drive is refused here, since the call below would
    // just pass over it.
    for (U16 id : members)
        if (const SimDrive* drv = c.drive(id); !drv || !drv->security.sedCapable) {
            simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, QK8_DCMD_STAT_EXT_PD_NOT_SECURITY_CAPABLE, ld, id);
            return false;
        }
    return simSecureUnderControllerKey(d, c, members);
}

namespace {

// The key id last set; none yet: an empty text.
void keyIdGet(SimDcmd& d)
{
    const SimLockKey& l = d.ctrl.features.lockKey;
    if (!keyHeld(l)) {
        d.refuse(QK8_DCMD_STAT_LOCK_KEY_NOT_PRESENT);
        return;
    }
    QK8_SECURITY_STR s = securityText(l.keyId);
    d.putRaw(2, &s, sizeof s);
}

// A local key is changed only with the key it replaces; an external binding has no
// key here to check.
void rekey(SimDcmd& d)
{
    QK8_CTRL_LOCK_KEY k;
    QK8_LOCK_KEY existing;
    // The existing key's record is asked for under every binding, also an external one where its
    // content is then not compared.
    if (!simSentRecord(d, 2, k) || !simSentRecord(d, 3, existing, false))
        return;
    SimLockKey& l = d.ctrl.features.lockKey;
    if (!keyHeld(l)) {
        d.refuse(QK8_DCMD_STAT_LOCK_KEY_NOT_PRESENT);
        return;
    }
    // Judged by the stored key and not by the binding: applyKeySet empties the key for an external
    // server, so a held binding with an empty key is an external one.
    const bool local = !l.key.empty();
    if (local && !matches(l.key, existing.key)) {
        d.refuse(QK8_DCMD_STAT_INCORRECT_LOCK_KEY);
        return;
    }
    // Since local also stands for a kept key, going from an external binding to a local one has to
    // bring a new key, while a change between local bindings may keep the old one.
    if (!keySetValid(k, local, !l.passPhrase.empty())) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    applyKeySet(l, k);
    simChanged(d);
}

// The boot-time pass phrase of a held local key: set, which binds the key to it.
void secretKeySet(SimDcmd& d)
{
    QK8_SECURITY_STR s;
    if (!simSentRecord(d, 2, s, false))
        return;
    SimLockKey& l = d.ctrl.features.lockKey;
    // Asks for the stored key rather than a held binding, because an external binding is held and
    // yet has no key here that a pass phrase could protect.
    if (l.key.empty()) {
        d.refuse(QK8_DCMD_STAT_LOCK_KEY_NOT_PRESENT);
        return;
    }
    if (!validText(s)) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    l.passPhrase = seal(s);
    l.binding = QK8_CTRL_LOCK_KEY_BINDING_USER;
    l.locked = false;
    simChanged(d);
}

void lockKeyDestroy(SimDcmd& d)
{
    SimLockKey& l = d.ctrl.features.lockKey;
    if (!keyHeld(l)) {
        d.refuse(QK8_DCMD_STAT_LOCK_KEY_NOT_PRESENT);
        return;
    }
    // A fresh object puts every field back to its initial value, the escrow count included, so a
    // field added to SimLockKey is covered as well.
    l = SimLockKey{};
    simChanged(d);
}

void escrowClear(SimDcmd& d)
{
    SimLockKey& l = d.ctrl.features.lockKey;
    // Depends on the count alone; no lock key has to be held.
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
    // The drive's own key goes first: with an entry here its id is answered even while the
    // controller holds a key too. The secured flag is not looked at for these, so driveKeyId tests
    // it before asking.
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
    if (!drv->security.sedCapable) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, QK8_DCMD_STAT_EXT_PD_NOT_SECURITY_CAPABLE, 0xFFFF,
                     drv->id);
        return;
    }
    // A self-encrypting drive that is not secured has no key: an empty identifier
    // that no other drive shares.
    std::string id = drv->security.secured ? keyIdOf(c, drv->id) : std::string();
    QK8_SECURITY_STR s = securityText(id);
    d.putRaw(2, &s, sizeof s);
    std::vector<QK8_REF> sharing;
    // The drive asked about is not left out and appears in its own list. A secured drive whose key
    // has no id gets an empty list, as the empty id would otherwise match every drive secured
    // without one.
    for (const SimDrive& other : c.drives)
        if (!id.empty() && other.security.secured && keyIdOf(c, other.id) == id)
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
        // Missing and unlocked drives are passed over, not refused, so one such reference does not
        // keep the others in the list from being unlocked.
        if (!drv || !drv->security.locked)
            continue;
        // Drive, key id and key must all agree. The digest is compared last, only for entries that
        // already fit the drive and the id.
        for (const SimDriveKey& k : c.features.driveKeys)
            if (k.drive == drv->id && k.keyId == id && matches(k.key, existing.lockKey.key))
                unlocked.push_back(drv->id);
    }
    // Refused only when nothing matched. If one of three drives fits the key the command succeeds,
    // and the bitmap in buffer 5 names just that one.
    if (unlocked.empty()) {
        d.refuse(QK8_DCMD_STAT_INCORRECT_LOCK_KEY);
        return;
    }
    // Unlocking waits until the matching is done, so a drive listed twice is still locked the
    // second time and is entered twice; clearing its flag again changes nothing.
    for (U32 u : unlocked)
        c.drive(static_cast<U16>(u))->security.locked = false;
    U32 room = 0;
    d.readBuffer(5, room);
    // Four bytes go to the head of the bitmap and the rest to its bits: a buffer of 36 bytes has
    // room for 256. The test for 4 keeps the unsigned subtraction from wrapping in a smaller or
    // absent buffer.
    d.putBitmap(5, room >= 4 ? std::min<U32>((room - 4) * 8, 0xFFFF) : 0, unlocked);
    simChanged(d);
}

// ---------------------------------------------------------------------------
// Platform security.

const SimPlatformSecurity* present(SimDcmd& d)
{
    const SimPlatformSecurity& p = d.ctrl.features.platformSecurity;
    // A controller without platform security answers as if it did not know the command. The
    // handlers that change the model call this only as a gate and work through their own
    // reference, so each of them must return on null.
    if (!p.present) {
        d.refuse(QK8_DCMD_STAT_UNKNOWN_CMD, d.req.opCode);
        return nullptr;
    }
    return &p;
}

// Null stands for a free slot. The pointer leads into the vector, so adding or erasing a slot can
// leave it dangling.
SimCertSlot* certSlot(SimPlatformSecurity& p, U8 group, U8 slot)
{
    for (SimCertSlot& c : p.certSlots)
        if (c.group == group && c.slot == slot)
            return &c;
    return nullptr;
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
    i.authenticationAPI = p->protocol;
    i.flags = p->certSlots.empty() ? 0 : 1;
    d.put(2, i);
    std::vector<QK8_CTRL_PSEC_SLOT_STATUS> slots;
    // Every slot of every group is listed, free ones with status 0: 2 groups of 8 slots give 16
    // entries, group by group.
    for (U8 g = 0; g < p->slotGroups; ++g)
        for (U8 s = 0; s < p->slots; ++s) {
            // The cast only lets the lookup be shared with the handlers that change slots; the
            // result is held as const and not written.
            const SimCertSlot* c = certSlot(const_cast<SimPlatformSecurity&>(*p), g, s);
            U32 status = c ? (c->writeOnce ? 3u : 1u) : 0u;  // bit 0 in use, bit 1 write once
            slots.push_back({status, g, s, {0, 0}});
        }
    d.putArray(3, slots);
    // Versions 1.2.0 and 1.3.0 (major in bits 0-3, minor in 4-7); one algorithm record
    // per slot group.
    d.putArray(4, std::vector<QK8_CTRL_PSEC_VERSION>{{0x0021, {}}, {0x0031, {}}});
    std::vector<QK8_CTRL_PSEC_CERTIFICATE_ALGO> algorithms;
    for (U8 g = 0; g < p->slotGroups; ++g)
        algorithms.push_back({g, {}, 0x80, 0x02, 0});
    d.putArray(5, algorithms);
    d.putArray(6, std::vector<QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO>{{1, {}, 0x02}});
}

// Answers bytes as a generic data record into the read buffer k, refused when they do
// not fit it.
void putGeneric(SimDcmd& d, U32 k, const std::vector<U8>& bytes)
{
    U32 room = 0;
    U8* out = d.readBuffer(k, room);
    if (!out || room < sizeof(QK8_API_HEADER) + bytes.size()) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    std::vector<U8> rec(sizeof(QK8_API_HEADER) + bytes.size());
    auto* g = reinterpret_cast<QK8_GENERIC_DATA*>(rec.data());
    simRegularHeader(g->header, static_cast<U32>(rec.size()));
    // The header holds two sizes: that of the whole record, and here that of the data alone, which
    // tells the reader where the data ends.
    g->header.availableSizeInBytes = static_cast<U32>(bytes.size());
    // An empty vector may give a null pointer, which memcpy must not be handed even for zero
    // bytes.
    if (!bytes.empty())
        memcpy(rec.data() + sizeof(QK8_API_HEADER), bytes.data(), bytes.size());
    d.putRaw(k, rec.data(), static_cast<U32>(rec.size()));
}

std::vector<U8> bytesOfText(const std::string& text)
{
    return std::vector<U8>(text.begin(), text.end());
}

// A signing request names the slot and the subject it was asked for.
void csrExport(SimDcmd& d)
{
    const SimPlatformSecurity* p = present(d);
    if (!p)
        return;
    U32 length = 0;
    const U8* sent = d.sentBuffer(3, length);
    // Only the range of the slot counts; it need not hold a certificate. The length test also
    // keeps the subtraction below from wrapping.
    if (d.b(0) >= p->slotGroups || d.b(1) >= p->slots || !sent || length < sizeof(QK8_API_HEADER)) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    const U32 declared = reinterpret_cast<const QK8_GENERIC_DATA*>(sent)->header.availableSizeInBytes;
    // The sender's declared size is cut to what arrived, and the subject also ends at the first
    // zero byte. Declaring 64, sending 20 and having a zero after the fourth character gives a
    // subject of 4.
    const U32 given = std::min<U32>(declared, length - sizeof(QK8_API_HEADER));
    const char* text = reinterpret_cast<const char*>(sent + sizeof(QK8_API_HEADER));
    std::string subject(text, strnlen(text, given));
    const std::string head = "CSR slot group " + std::to_string(d.b(0)) + " slot " + std::to_string(d.b(1));
    const std::string request = head + " subject [" + subject + "]\n";
    // The request carries the subject: one too long for the request to fit the room its
    // reader declared is refused as the subject's fault, in the data buffer that sent it.
    U32 room = 0;
    const U8* reply = d.readBuffer(4, room);
    if (reply != nullptr && room >= sizeof(QK8_API_HEADER)) {
        // The reader states its room in the header of the reply buffer, so that has to be read
        // before putGeneric writes over it.
        const U32 declared = reinterpret_cast<const QK8_GENERIC_DATA*>(reply)->header.availableSizeInBytes;
        const size_t payload = std::min<size_t>(declared, room - sizeof(QK8_API_HEADER));
        // The subject is at fault only if the request would fit without it. With 40 characters of
        // fixed text, a subject of 100 and room for 120, 140 is too long but 40 fits, so it is
        // refused here. If even the fixed text exceeds the declared room, putGeneric decides by
        // the size of the buffer.
        if (request.size() > payload && request.size() - subject.size() <= payload) {
            simRefuseField(d, 2, sizeof(QK8_API_HEADER), static_cast<U16>(std::min<size_t>(subject.size(), 0xFFFF)));
            return;
        }
    }
    putGeneric(d, 4, bytesOfText(request));
}

// A slot's chain as imported; one in use without a chain of its own gets a made-up one.
void certRead(SimDcmd& d)
{
    SimPlatformSecurity& p = d.ctrl.features.platformSecurity;
    if (!present(d))
        return;
    // The range is tested before the lookup. A slot out of range and a free one both end as null
    // and get the same refusal.
    const SimCertSlot* c = d.b(0) < p.slotGroups && d.b(1) < p.slots ? certSlot(p, d.b(0), d.b(1)) : nullptr;
    if (!c) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    putGeneric(d, 2,
               c->chain.empty() ? bytesOfText("CHAIN slot group " + std::to_string(c->group) + " slot " +
                                              std::to_string(c->slot) + "\n")
                                : c->chain);
}

void certImport(SimDcmd& d)
{
    SimPlatformSecurity& p = d.ctrl.features.platformSecurity;
    if (!present(d))
        return;
    U32 length = 0;
    const U8* sent = d.sentBuffer(2, length);
    if (!sent || length < sizeof(QK8_API_HEADER) || d.b(0) >= p.slotGroups || d.b(1) >= p.slots) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    const U32 declared = reinterpret_cast<const QK8_GENERIC_DATA*>(sent)->header.availableSizeInBytes;
    // A chain that is empty, longer than the controller takes or longer than what arrived is a bad
    // import, not a bad parameter. Bytes sent beyond the declared size are allowed and left out of
    // the stored chain.
    if (declared == 0 || declared > p.maxCertChain || declared > length - sizeof(QK8_API_HEADER)) {
        d.refuse(QK8_DCMD_STAT_PSEC_INVALID_IMPORT);
        return;
    }
    SimCertSlot* c = certSlot(p, d.b(0), d.b(1));
    // Only a write-once slot is closed to an import; any other slot in use has its chain replaced.
    if (c && c->writeOnce) {
        d.refuse(QK8_DCMD_STAT_PSEC_SLOT_SEALED);
        return;
    }
    // A free slot gets its entry only now, after the last refusal, so a failed import leaves none
    // behind. The pointer is taken after push_back, which may move the vector.
    if (!c) {
        p.certSlots.push_back({d.b(0), d.b(1), false, {}});
        c = &p.certSlots.back();
    }
    c->chain.assign(sent + sizeof(QK8_API_HEADER), sent + sizeof(QK8_API_HEADER) + declared);
    simChanged(d);
}

void slotInvalidate(SimDcmd& d)
{
    SimPlatformSecurity& p = d.ctrl.features.platformSecurity;
    if (!present(d))
        return;
    if (d.b(2) != QK8_PSEC_SLOT_MANAGEMENT_ACTION_FREE_SLOT || d.b(0) >= p.slotGroups || d.b(1) >= p.slots) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    const SimCertSlot* c = certSlot(p, d.b(0), d.b(1));
    // A slot that is already free passes this test; the erase below then finds nothing and the
    // command still succeeds.
    if (c && c->writeOnce) {
        d.refuse(QK8_DCMD_STAT_PSEC_SLOT_SEALED);
        return;
    }
    std::erase_if(p.certSlots, [&](const SimCertSlot& e) { return e.group == d.b(0) && e.slot == d.b(1); });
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
    // Each re-key uses up one slot and nothing here gives one back. With 3 of 4 used the next
    // re-key succeeds, and the one after it is refused.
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
    i.maxSVNCommitTimeInMinutes = p->maxSvnMinutes;
    i.pendingSVNTimeInMinutes = p->svnMinutes;
    d.put(2, i);
    QK8_CTRL_SVN_INFO mask{};
    // Sets every bit behind the 8 header bytes, which stay zero.
    memset(reinterpret_cast<U8*>(&mask) + 8, 0xFF, sizeof mask - 8);
    d.put(3, mask);
}

void svnCommit(SimDcmd& d)
{
    SimPlatformSecurity& p = d.ctrl.features.platformSecurity;
    if (!present(d))
        return;
    // Zero stands for no pending number, so a second commit straight after the first is refused.
    if (p.pendingSvn == 0) {
        d.refuse(QK8_DCMD_STAT_SVN_UPDATE_NOT_PRESENT);
        return;
    }
    // Copied before the pending number is cleared, as the secure boot part below works from p.svn.
    p.svn = p.pendingSvn;
    p.pendingSvn = 0;
    p.svnMinutes = 0;
    // Secure boot runs on the committed number from now on: nothing is pending there
    // and no commit time runs.
    SimSecureBoot& boot = d.ctrl.features.secureBoot;
    if (boot.present) {
        // Clears that one bit and leaves the others: a state of 0x07 becomes 0x03.
        boot.state = static_cast<U8>(boot.state & ~kSvnUpdatePending);
        boot.svnMinutes = 0;
        // Only the first number follows the commit, and an empty list is not given one.
        if (!boot.svn.empty())
            boot.svn[0] = static_cast<U8>(p.svn);
    }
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
    // A set of codes: bit n stands for code n.
    i.supportedSIDCredential = 1u << QK8_DCMD_CTRL_SID_CREDENTIAL_MSID | 1u << QK8_DCMD_CTRL_SID_CREDENTIAL_FW;
    i.defaultSIDCredential = QK8_DCMD_CTRL_SID_CREDENTIAL_MSID;
    d.put(2, i);
    QK8_CTRL_SID_CREDENTIAL_INFO mask{};
    memset(reinterpret_cast<U8*>(&mask) + 8, 0xFF, sizeof mask - 8);
    d.put(3, mask);
    // Buffer 4: the drives whose SID the firmware owns, the secured self-encrypting
    // drives while the firmware's credential is in use; buffer 5: the other
    // self-encrypting drives, at their default credential.
    for (U32 k : {4u, 5u}) {
        U32 room = 0;
        U8* out = d.readBuffer(k, room);
        // Both bitmaps are optional: a missing or short buffer is passed over and the rest of the
        // answer stands.
        if (!out || room < sizeof(QK8_BITMAP_BUFFER))
            continue;
        std::vector<U8> rec(room, 0);
        simRegularHeader(*reinterpret_cast<QK8_API_HEADER*>(rec.data()), room);
        auto* map = reinterpret_cast<QK8_BITMAP*>(rec.data() + 8);
        // The bits start after 8 bytes of header and 4 of bitmap head, so a buffer of 44 bytes has
        // room for 256 drives. The record fills the whole buffer, and drives with higher ids are
        // left out.
        map->numberOfValidBits = static_cast<U16>(std::min<U32>((room - 12) * 8, 0xFFFF));
        for (const SimDrive& drv : d.ctrl.drives) {
            // A secured drive counts as self-encrypting even when it is not marked as capable.
            const bool sed = drv.security.sedCapable || drv.security.secured;
            const bool owned = p->sidCredential == QK8_DCMD_CTRL_SID_CREDENTIAL_FW && drv.security.secured;
            // Comparing the two conditions puts each such drive into exactly one of the bitmaps.
            // While the firmware's credential is not in use, owned is false for all, so buffer 4
            // stays empty and buffer 5 takes them all.
            if (sed && owned == (k == 4) && drv.id < map->numberOfValidBits)
                qk8BitmapSet(map, drv.id);
        }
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
    // Taken up by the firmware at its next start; asking for the current one withdraws
    // a request.
    p.sidRequested = v == p.sidCredential ? 0 : v;
    simChanged(d);
    // Asked after the request is stored, so a set that withdraws a request succeeds without the
    // note about a reset.
    if (p.sidChangePending())
        d.withInfo(QK8_DCMD_STAT_EXT_CTRL_RESET_REQUIRED);
}

void debugPorts(SimDcmd& d)
{
    const SimPlatformSecurity* p = present(d);
    if (!p)
        return;
    QK8_DEBUG_STATE_INFO s{};
    s.ref.ref = d.ctrl.ref;
    s.debugState = p->debugState;
    s.dbgMethod = p->debugMethod;
    d.put(2, s);
    QK8_HW_DEBUG_PORT_INFO port{};
    port.ref.ref = d.ctrl.ref;
    port.hwDebugPort = p->debugPorts;
    d.put(3, port);
    // Buffers 4 and 5 repeat the layouts of 2 and 3 as masks, without a reference. The state mask
    // is fixed, while the port mask comes from the model.
    QK8_DEBUG_STATE_INFO sm{};
    sm.debugState = 0x3;
    sm.dbgMethod = 0x3F;
    d.put(4, sm);
    QK8_HW_DEBUG_PORT_INFO pm{};
    pm.hwDebugPort = p->debugPortsReported;
    d.put(5, pm);
}

// The flag in each row has to agree with its handler: those that call simChanged are listed as
// changing, the others as reading. QK8_DCMD_CSR_READ is served by certRead and answers the slot's
// chain; the signing request comes from QK8_DCMD_CSR_EXPORT.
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
    {QK8_DCMD_CSR_READ, certRead, SIM_DCMD_READS},
    {QK8_DCMD_CSR_EXPORT, csrExport, SIM_DCMD_READS},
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

// Completes what sidSet began: the request moves into the current credential and is cleared, so a
// second call finds nothing to do. The result tells the caller whether the credential changed.
bool simStartRequestedSid(SimController& c)
{
    SimPlatformSecurity& p = c.features.platformSecurity;
    if (!p.sidChangePending())
        return false;
    p.sidCredential = p.sidRequested;
    p.sidRequested = 0;
    return true;
}
