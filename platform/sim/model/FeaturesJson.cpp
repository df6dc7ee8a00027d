// The controller-wide features in JSON: each object's keys one table (KeyTable.h).
#include "platform/sim/model/FeaturesJson.h"

#include <algorithm>

namespace {

// The words that `locked` may hold in a schedule. They name what a set changes and not JSON keys:
// opMode, execFreq and clearFreq have no row of that name in the table below, which spells out
// `enabled`, `unit`, `interval`, `clearUnit` and `clearInterval` instead.
const char* const kScheduleFields[] = {"opMode", "options", "maxCount", "nextExec", "execFreq", "clearFreq"};
// A named array because it is passed as a template argument to simWordList, where C++ does not
// allow a string literal.
constexpr char kNotAScheduleField[] = "not a field of the schedule";

// One table serves both the patrol read and the consistency check, so a key that has a meaning for
// only one of them is still read and written for the other. A new field of SimSchedule is lost
// over a save and a load until it gets a row here.
const SimKeyTable<SimSchedule>& scheduleKeys()
{
    using S = SimSchedule;
    // Built on the first call and kept for the whole run, as in each function of this kind here:
    // tables that name one another's functions then do not depend on the order in which statics
    // are initialised, and the reference returned stays valid.
    static const SimKeyTable<S> t({
        simFlag<&S::enabled>("enabled"),
        simNum<&S::options>("options"),
        simNum<&S::maxCount>("maxCount"),
        simNum<&S::nextExec>("nextExec"),
        simNum<&S::unit>("unit"),
        simNum<&S::interval>("interval"),
        simNum<&S::clearUnit>("clearUnit"),
        simNum<&S::clearInterval>("clearInterval"),
        simNum<&S::state>("state"),
        simNum<&S::iterations>("iterations"),
        simNum<&S::done>("done"),
        simNum<&S::startedAt>("startedAt"),
        // A state of an earlier build holds how long a suspended cycle had run, which the
        // cycle's reads now hold themselves: read, and not written again.
        simCustom<S>(
            "ranSecs",
            [](const SimKeyDef& k, const SimJsonIn& in, S&) {
                // The number goes into a local and is dropped. It is still parsed, so a `ranSecs`
                // that cannot be read as a 32-bit number fails the load, while an absent one
                // passes.
                U32 ran = 0;
                return !in.has(k.name) || in.num(k.name, ran);
            },
            [](const SimKeyDef&, const S&, SimJson&) {}),
        simNumbers<&S::cycle>("cycle", 0xFFFF),
        simFlag<&S::cycleKept>("cycleKept", true),
        simNumbers<&S::sinceClear>("sinceClear", 0xFFFF),
        simNumbers<&S::beforeClear>("beforeClear", 0xFFFF),
        simNum<&S::clearedAt>("clearedAt"),
        simNumbers<&S::waiting>("waiting", 0xFFFF),
        simNumbers<&S::excluded>("excluded", 0xFFFF),
        simNum<&S::supportedUnits>("supportedUnits", 15),
        // Fields a set may not change.
        simWordList<&S::locked, kNotAScheduleField>("locked", kScheduleFields),
    });
    return t;
}

// Describes one entry of the `diagnostics` list; the rule for a list that is absent or empty is in
// simFeatureKeys.
const SimKeyTable<SimDiag>& diagKeys()
{
    static const SimKeyTable<SimDiag> t({
        simNum<&SimDiag::type>("type"),
        simNum<&SimDiag::status>("status"),
        simText<&SimDiag::name>("name", 64),
    });
    return t;
}

// The elements are 32-bit values, hence the 0xFFFFFFFF; lists of U16 and U8 elsewhere are held to
// 0xFFFF and 0xFF so that no number is cut when stored. `supported` and `immediate` may run to 600
// entries.
const SimKeyTable<SimAutoConfig>& autoConfigKeys()
{
    using A = SimAutoConfig;
    static const SimKeyTable<A> t({
        simNum<&A::primary>("primary"),
        simNum<&A::secondary>("secondary"),
        simNum<&A::defaultPrimary>("defaultPrimary"),
        simNum<&A::defaultSecondary>("defaultSecondary"),
        simNumbers<&A::supported>("supported", 0xFFFFFFFF, 600),
        simNumbers<&A::supportedSecondary>("supportedSecondary", 0xFFFFFFFF),
        simNumbers<&A::immediate>("immediate", 0xFFFFFFFF, 600),
    });
    return t;
}

// The key and the pass phrase go through simSecretKeys, so JSON carries a salt and a digest and
// has no row for a secret in clear. Whether a key is held is not stored: held() works it out from
// `binding` and `key`, so these two must survive a save together.
const SimKeyTable<SimLockKey>& lockKeyKeys()
{
    using L = SimLockKey;
    static const SimKeyTable<L> t({
        simObject<&L::key, simSecretKeys>("key"),
        simObject<&L::passPhrase, simSecretKeys>("passPhrase"),
        simText<&L::keyId>("keyId", 255),
        simNum<&L::binding>("binding", 3),
        simNum<&L::escrowKeys>("escrowKeys"),
        simFlag<&L::locked>("locked"),
    });
    return t;
}

// Pairs a drive id with the identifier and the digest of its key. The drive is named by number
// only; nothing in this table checks that such a drive exists.
const SimKeyTable<SimDriveKey>& driveKeyKeys()
{
    static const SimKeyTable<SimDriveKey> t({
        simNum<&SimDriveKey::drive>("drive"),
        simText<&SimDriveKey::keyId>("keyId", 255),
        simObject<&SimDriveKey::key, simSecretKeys>("key"),
    });
    return t;
}

// The chain's bound is its controller's (`maxCertChain`): the list of slots reads it.
const SimKeyTable<SimCertSlot>& certSlotKeys()
{
    // The `chain` row has a writer but no reader, since a single slot cannot see its controller's
    // limit. Code that reads a slot through this table alone gets no chain; it has to read that
    // key itself, as the `certSlots` row does.
    static const SimKeyTable<SimCertSlot> t({
        simNum<&SimCertSlot::group>("group"),
        simNum<&SimCertSlot::slot>("slot"),
        simFlag<&SimCertSlot::writeOnce>("writeOnce"),
        simCustom<SimCertSlot>("chain", nullptr, &simkey::put<&SimCertSlot::chain>, 0xFF),
    });
    return t;
}

const SimKeyTable<SimPlatformSecurity>& platformSecurityKeys()
{
    using P = SimPlatformSecurity;
    static const SimKeyTable<P> t(
        {
            simNum<&P::svnMinutes>("svnMinutes"),
            simNum<&P::maxSvnMinutes>("maxSvnMinutes"),
            simNum<&P::debugPortsReported>("debugPortsReported"),
            simNum<&P::debugMethod>("debugMethod"),
            simNum<&P::protocol>("protocol"),
            simNum<&P::ekmStatus>("ekmStatus"),
            simNum<&P::slotGroups>("slotGroups"),
            simNum<&P::slots>("slots"),
            simNum<&P::maxCertChain>("maxCertChain"),
            // Slots in use in every group, a shorthand of descriptions: they join the
            // certificate slots once read.
            simCustom<P>(
                "usedSlots",
                [](const SimKeyDef& s, const SimJsonIn& in, P& p) {
                    // An absent key is no error and leaves the list as it is. `s.max` is the 0xFF
                    // given at the end of the row, the highest slot number accepted.
                    return !in.has(s.name) || in.at(s.name).numbers(p.usedSlots, s.max);
                },
                &simkey::put<&P::usedSlots>, 0xFF),
            simNum<&P::kekSlots>("kekSlots"),
            simNum<&P::kekUsed>("kekUsed"),
            simNum<&P::svn>("svn"),
            simNum<&P::pendingSvn>("pendingSvn"),
            simNum<&P::sidCredential>("sidCredential", 2),
            simNum<&P::sidRequested>("sidRequested", 2),
            simNum<&P::debugPorts>("debugPorts"),
            simNum<&P::debugState>("debugState"),
            simCustom<P>(
                "certSlots",
                [](const SimKeyDef& s, const SimJsonIn& in, P& p) {
                    // Here `s.max` is the 4096 at the end of the row and limits the number of
                    // slots. The lambda captures `p` because the length of a chain depends on the
                    // controller's `maxCertChain`; that row stands ahead of this one so that a
                    // limit given in the same object is the one applied.
                    return in.list(s.name, s.max, p.certSlots, [&p](const SimJsonIn& e, SimCertSlot& c, size_t) {
                        // The slot's own keys come first and a failure there skips the chain. A
                        // slot without `chain` is valid and keeps an empty one.
                        return certSlotKeys().read(e, c) &&
                               (!e.has("chain") || e.at("chain").numbers(c.chain, 0xFF, p.maxCertChain));
                    });
                },
                [](const SimKeyDef& s, const P& p, SimJson& out) {
                    out[std::string(s.name)] = certSlotKeys().write(p.certSlots);
                },
                4096),
        },
        {{}, nullptr, [](const SimJsonIn&, P& p) {
             // Runs once the rows are read and spreads the shorthand over the groups. With
             // `usedSlots` 0 and 2 and two groups, it looks for (0,0), (1,0), (0,2) and (1,2), as
             // group and slot. If `certSlots` already lists (1,2), that entry keeps its chain and
             // its `writeOnce`, and three are added. A slot number given twice adds nothing the
             // second time, as the search then finds the entry just made.
             for (U8 slot : p.usedSlots)
                 for (U8 g = 0; g < p.slotGroups; ++g)
                     if (std::none_of(p.certSlots.begin(), p.certSlots.end(),
                                      [&](const SimCertSlot& c) { return c.group == g && c.slot == slot; }))
                         p.certSlots.push_back({g, slot, false, {}});
             // Emptied so that the certificate slots are the only record from here on. Left in
             // place, the list would be saved with the state, and the next load would bring back a
             // slot that had been freed in between.
             p.usedSlots.clear();
             // This step only fills in and cannot refuse the object, unlike the closing checks of
             // the debug token and of secure boot.
             return true;
         }});
    return t;
}

// One claim of the list on page 12. `data` takes up to 64 bytes and `text` has a bound of 64 too;
// which of the two counts depends on the claim's type, and this table does not tie them together.
const SimKeyTable<SimDebugClaim>& debugClaimKeys()
{
    using C = SimDebugClaim;
    // The lowest 32-bit number is written as a subtraction because 2147483648 does not fit an int,
    // so putting a minus before it would not give a plain int constant.
    static const SimKeyTable<C> t({
        simSigned<&C::id>("id", -2147483647 - 1, 2147483647),
        simNum<&C::type>("type"),
        simNum<&C::size>("size"),
        simNum<&C::section>("section"),
        simNumbers<&C::data>("data", 0xFF, 64),
        simText<&C::text>("text", 64),
    });
    return t;
}

// Holds the token as a salted digest beside its flags and length, so a state that is loaded again
// can tell that a token was written but cannot give it back.
const SimKeyTable<SimDebugToken>& debugTokenKeys()
{
    using D = SimDebugToken;
    static const SimKeyTable<D> t(
        {
            simNum<&D::flags>("flags"),
            simNum<&D::tokenLength>("tokenLength"),
            simObject<&D::token, simSecretKeys>("token"),
            simNumbers<&D::currentNonce>("currentNonce", 0xFF, 8),
            simNumbers<&D::previousNonce>("previousNonce", 0xFF, 8),
            simNumbers<&D::authId>("authId", 0xFF, 64),
            simNum<&D::tokenArea>("tokenArea", 16384),
            simList<&D::claims, debugClaimKeys>("claims", 200),
        },
        {{}, nullptr, [](const SimJsonIn& in, D& d) {
             // Checked after the rows, so it sees either the given size or the default. 1024 is
             // 256 words and passes; 1022 leaves a remainder of 2 and is refused, with the message
             // placed at `tokenArea`.
             return d.tokenArea % 4 == 0 || in.failAt("tokenArea", "the token area is whole words");
         }});
    return t;
}

// An instance's key has the same bound of 512 bytes as the current key in secureBootKeys.
const SimKeyTable<SimKeyInstance>& keyInstanceKeys()
{
    static const SimKeyTable<SimKeyInstance> t({
        simNum<&SimKeyInstance::algorithm>("algorithm"),
        simNumbers<&SimKeyInstance::key>("key", 0xFF, 512),
    });
    return t;
}

const SimKeyTable<SimSecureBoot>& secureBootKeys()
{
    using B = SimSecureBoot;
    static const SimKeyTable<B> t(
        {
            simNum<&B::state>("state"),
            simNum<&B::mode>("mode"),
            simNum<&B::flags>("flags"),
            simNumbers<&B::slots>("slots", 0xFF, 8),
            simNum<&B::keyAlgorithm>("keyAlgorithm"),
            simNum<&B::digestAlgorithm>("digestAlgorithm"),
            simNumbers<&B::svn>("svn", 0xFF, 4),
            simNum<&B::svnMinutes>("svnMinutes"),
            simNumbers<&B::key>("key", 0xFF, 512),
            simList<&B::instances, keyInstanceKeys>("instances", 8),
        },
        {{}, nullptr, [](const SimJsonIn& in, B& b) {
             // The row allows at most four numbers and this check asks for exactly four, so a list
             // of three passes the row and is refused here. Without the key, the default of four
             // zeros stands and passes.
             return b.svn.size() == 4 || in.failAt("svn", "a security version number is major, minor, unit and dev");
         }});
    return t;
}

// A function id and the target or drive id it is given.
using FunctionMapping = std::pair<U8, U16>;

// The members of the pair serve as fields like those of a struct. The neutral key `object` lets
// one table describe both `ldMap` and `pdMap`.
const SimKeyTable<FunctionMapping>& functionMapKeys()
{
    static const SimKeyTable<FunctionMapping> t({
        simNum<&FunctionMapping::first>("function"),
        simNum<&FunctionMapping::second>("object"),
    });
    return t;
}

// `policy` is a single choice of at most 2, while `modifiablePolicies` is a mask: its limit of 3
// is the bits 1 and 2 together.
const SimKeyTable<SimFunctionSettings>& functionSettingKeys()
{
    using F = SimFunctionSettings;
    static const SimKeyTable<F> t({
        simNum<&F::policy>("policy", 2),
        simNum<&F::modifiablePolicies>("modifiablePolicies", 3),
        simNum<&F::profile>("profile"),
        simNum<&F::requestedProfile>("requestedProfile"),
        simNumbers<&F::profiles>("profiles", 0xFF),
        simNumbers<&F::forceProfiles>("forceProfiles", 0xFF),
        simList<&F::ldMap, functionMapKeys>("ldMap", 256),
        simList<&F::pdMap, functionMapKeys>("pdMap", 256),
    });
    return t;
}

const SimKeyTable<SimSnapdump>& snapdumpKeys()
{
    using D = SimSnapdump;
    // The size may be at most 64 << 20, which is 67108864 bytes or 64 MiB. No content is saved, as
    // it follows from the id: in dump 5, byte 250 is (250 + 5) mod 251 = 4. Changing an id
    // therefore changes what the dump reads as.
    static const SimKeyTable<D> t({
        simNum<&D::id>("id"),
        simNum<&D::extId>("extId"),
        simNum<&D::trigger>("trigger", 4),
        simNum<&D::time>("time"),
        simNum<&D::size>("size", 64u << 20),
    });
    return t;
}

// `nextId` and `prepared` are saved beside the stored dumps, so numbering and a prepared dump
// carry on after a load.
const SimKeyTable<SimSnapdumps>& snapdumpsKeys()
{
    using S = SimSnapdumps;
    static const SimKeyTable<S> t({
        simFlag<&S::supported>("supported"),
        simNum<&S::maxPowerCycles>("maxPowerCycles"),
        simFlag<&S::prepared>("prepared"),
        simNum<&S::capabilities>("capabilities"),
        simNum<&S::nextId>("nextId"),
        simList<&S::stored, snapdumpKeys>("stored", 64),
        simNum<&S::enhancedFaultCode>("enhancedFaultCode"),
        simNumbers<&S::enhancedDebugData>("enhancedDebugData", 0xFF, 0xFFFF),
    });
    return t;
}

const SimKeyTable<SimDpmDrive>& dpmDriveKeys()
{
    using D = SimDpmDrive;
    // The limit of 3 on `phase` is kSimDpmFailed, the last of the phases; a phase added to that
    // enum needs this number raised as well.
    static const SimKeyTable<D> t({
        simNum<&D::drive>("drive"),
        simNum<&D::phase>("phase", 3),
        simNum<&D::longCommands>("longCommands", 4096),
        simNum<&D::reads>("reads"),
        simNum<&D::writes>("writes"),
        simFlag<&D::countsKept>("countsKept"),
    });
    return t;
}

const SimKeyTable<SimDpm>& dpmKeys()
{
    using D = SimDpm;
    // A given `bins` list may have up to 128 boundaries, against the 16 of the default. `endsMs`
    // is a point on the clock and not a time left, so a loaded run ends when it was due to.
    static const SimKeyTable<D> t({
        simFlag<&D::supported>("supported"),
        simNum<&D::state>("state", 2),
        simNum<&D::period>("period"),
        simNum<&D::raFactor>("raFactor"),
        simNum<&D::maxPd>("maxPd"),
        simNum<&D::maxConcurrent>("maxConcurrent"),
        simNumbers<&D::bins>("bins", 0xFFFFFFFF, 128),
        simList<&D::drives, dpmDriveKeys>("drives", 1024),
        simNum<&D::endsMs>("endsMs"),
    });
    return t;
}

// `given` has no row on purpose: givenObject sets it from the presence of the `vpd` key.
const SimKeyTable<SimVpd>& vpdKeys()
{
    using V = SimVpd;
    static const SimKeyTable<V> t({
        simFlag<&V::programmed>("programmed"),
        simText<&V::productName>("productName", 200),
        simText<&V::partNumber>("partNumber", 32),
        simText<&V::engineeringChange>("engineeringChange", 32),
    });
    return t;
}

// Capacities are saved as counts together with their unit: with `units` 3 one count is 2^2 = 4
// MiB, so a `capacity` of 256 means 1024 MiB. Changing `units` alone rescales both `capacity` and
// `badBlocks`.
const SimKeyTable<SimNvCache>& nvCacheKeys()
{
    using N = SimNvCache;
    static const SimKeyTable<N> t({
        simNum<&N::capacity>("capacity"),
        simNum<&N::badBlocks>("badBlocks"),
        simNum<&N::units>("units"),
        simNum<&N::consumed>("consumed", 100),
    });
    return t;
}

// A member object that is there only where it is given (its flag `Given` says so);
// not written where it is not.
template <auto M, auto Given, auto Table>
SimKeyRow<SimFeatures> givenObject(std::string_view name)
{
    // M picks the member of SimFeatures, Given the flag inside that member, and Table the function
    // that returns its keys. As they are template arguments, the lambdas need no captures.
    return simCustom<SimFeatures>(
        name,
        [](const SimKeyDef& s, const SimJsonIn& in, SimFeatures& f) {
            (f.*M).*Given = in.has(s.name);
            // The flag was set just before from the key's presence, so even an empty object counts
            // as given. An absent key clears the flag, reads nothing more and succeeds; the
            // member's other fields stay as they were.
            return !in.has(s.name) || Table().read(in.at(s.name), f.*M);
        },
        [](const SimKeyDef& s, const SimFeatures& f, SimJson& out) {
            // Leaving the key out is what keeps a save and a load in step: an object written with
            // its defaults would come back as given.
            if ((f.*M).*Given)
                out[std::string(s.name)] = Table().write(f.*M);
        });
}

}  // namespace

// Shared by each object here that holds a secret. The bounds fit what simSealSecret makes: a salt
// of 16 bytes is 32 hexadecimal characters, and a SHA-256 digest of 32 bytes is exactly 64. An
// empty digest means that no secret is set.
const SimKeyTable<SimSecret>& simSecretKeys()
{
    static const SimKeyTable<SimSecret> t(
        {simText<&SimSecret::salt>("salt", 64), simText<&SimSecret::digest>("digest", 64)});
    return t;
}

// The root table: reading or writing a SimFeatures starts here and goes down through the tables
// above. Rows made by simObject stand for parts a controller has in any case, those made by
// givenObject for parts it has only if described.
const SimKeyTable<SimFeatures>& simFeatureKeys()
{
    using F = SimFeatures;
    static const SimKeyTable<F> t({
        simNum<&F::requestedPersonality>("requestedPersonality", 2),
        simNum<&F::personality>("personality", 2),
        givenObject<&F::vpd, &SimVpd::given, vpdKeys>("vpd"),
        simObject<&F::nvCache, nvCacheKeys>("nvCache"),
        simObject<&F::patrolRead, scheduleKeys>("patrolRead"),
        simObject<&F::consistencyCheck, scheduleKeys>("consistencyCheck"),
        // Given, the list replaces the firmware's own.
        simCustom<F>(
            "diagnostics",
            [](const SimKeyDef& s, const SimJsonIn& in, F& f) {
                // Returns before the list is cleared, so a description that says nothing of
                // diagnostics keeps the default DMA, XOR and Memory tests.
                if (!in.has(s.name))
                    return true;
                // Cleared only once the key is known to be there; an empty list in the JSON thus
                // leaves a controller with no diagnostics at all.
                f.diagnostics.clear();
                // `s.max` is the 32 at the end of the row, the most entries accepted.
                return in.list(s.name, s.max, f.diagnostics,
                               [](const SimJsonIn& e, SimDiag& d, size_t) { return diagKeys().read(e, d); });
            },
            [](const SimKeyDef& s, const F& f, SimJson& out) {
                out[std::string(s.name)] = diagKeys().write(f.diagnostics);
            },
            32),
        simObject<&F::autoConfig, autoConfigKeys>("autoConfig"),
        simObject<&F::lockKey, lockKeyKeys>("lockKey"),
        simList<&F::driveKeys, driveKeyKeys>("driveKeys", 1024),
        givenObject<&F::platformSecurity, &SimPlatformSecurity::present, platformSecurityKeys>("platformSecurity"),
        givenObject<&F::debugToken, &SimDebugToken::present, debugTokenKeys>("debugToken"),
        givenObject<&F::secureBoot, &SimSecureBoot::present, secureBootKeys>("secureBoot"),
        simObject<&F::functions, functionSettingKeys>("functions"),
        simObject<&F::snapdumps, snapdumpsKeys>("snapdumps"),
        simObject<&F::dpm, dpmKeys>("dpm"),
    });
    return t;
}

// Adds to `out` and keeps what the caller has already put there, so several sources can fill one
// list.
void simFeatureKeyTables(std::vector<SimKeyTableView>& out)
{
    // The list is kept by hand: a table added above does not show up here by itself. SimSchedule
    // appears once although two members use it, because an entry stands for a table and not for a
    // place in the JSON.
    out.insert(out.end(), {
                              simKeyView<SimSchedule, scheduleKeys>("schedule"),
                              simKeyView<SimDiag, diagKeys>("diagnostic"),
                              simKeyView<SimAutoConfig, autoConfigKeys>("auto-configuration"),
                              simKeyView<SimLockKey, lockKeyKeys>("lock key"),
                              simKeyView<SimDriveKey, driveKeyKeys>("drive key"),
                              simKeyView<SimCertSlot, certSlotKeys>("certificate slot"),
                              simKeyView<SimPlatformSecurity, platformSecurityKeys>("platform security"),
                              simKeyView<SimDebugClaim, debugClaimKeys>("debug claim"),
                              simKeyView<SimDebugToken, debugTokenKeys>("debug token"),
                              simKeyView<SimKeyInstance, keyInstanceKeys>("key instance"),
                              simKeyView<SimSecureBoot, secureBootKeys>("secure boot"),
                              simKeyView<FunctionMapping, functionMapKeys>("function mapping"),
                              simKeyView<SimFunctionSettings, functionSettingKeys>("function settings"),
                              simKeyView<SimSnapdump, snapdumpKeys>("snapdump"),
                              simKeyView<SimSnapdumps, snapdumpsKeys>("snapdumps"),
                              simKeyView<SimDpmDrive, dpmDriveKeys>("monitored drive"),
                              simKeyView<SimDpm, dpmKeys>("drive performance monitoring"),
                              simKeyView<SimVpd, vpdKeys>("vital product data"),
                              simKeyView<SimNvCache, nvCacheKeys>("cache flash"),
                              simKeyView<SimFeatures, simFeatureKeys>("features"),
                          });
}
