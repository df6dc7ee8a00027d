// The energy pack, phys, lanes and drive activity in JSON, read as strictly as the
// rest of the model.
#include "platform/sim/model/DeviceJson.h"
#include "platform/sim/model/Activity.h"
#include "platform/sim/model/KeyTable.h"

#include <algorithm>
#include <set>

#include "wire/qk8/DriveAu.h"
#include "wire/qk8/EnergyPack.h"
#include "wire/qk8/Phy.h"

namespace {

// The rows take a word's place in this list as its stored value, so the order has to follow the
// type codes: energyPackKeys compares the type with QK8_ENERGY_PACK_TYPE_BATTERY.
const char* const kPackTypes[] = {"None", "Supercap", "Battery"};
// A kind is an index into this list: kindJson writes kOperations[p.kind], so kind 4 comes out as
// "Copyback". Inserting or moving a word would shift the kinds after it, and simValidateDevices
// compares a kind with QK8_PD_AU_OPERATION_COPYBACK.
const char* const kOperations[] = {"None",  "Rebuild",  "PatrolRead",      "Clear",        "Copyback",
                                   "Erase", "Sanitize", "NvmeReconfigure", "Depopulation", "Restoration"};
const char* const kPcieDevices[] = {"None", "NVMe", "Switch", "SCSI"};

// A name and the code it stands for. Unlike the word lists above, the code is stored beside the
// name, so it may be a bit and several can be joined into one mask.
struct SpeedName {
    const char* name;
    U8 code;
};
const SpeedName kSasSpeeds[] = {
    {"6G", QK8_SAS_SATA_SPEED_6G}, {"12G", QK8_SAS_SATA_SPEED_12G}, {"24G", QK8_SAS_SATA_SPEED_24G}};
// Slowest first: pcieLaneKeys takes the first supported entry as the lowest speed and the last as
// the highest, so the order of rows matters and not just their content. The same holds for
// kSasSpeeds in sasPhyKeys.
const SpeedName kPcieSpeeds[] = {{"2.5GT", QK8_PCIE_SPEED_2_5GT},
                                 {"5GT", QK8_PCIE_SPEED_5GT},
                                 {"8GT", QK8_PCIE_SPEED_8GT},
                                 {"16GT", QK8_PCIE_SPEED_16GT},
                                 {"32GT", QK8_PCIE_SPEED_32GT}};
const SpeedName kUnits[] = {{"None", QK8_EXEC_FREQ_UNIT_NONE},
                            {"Hour", QK8_EXEC_FREQ_UNIT_HOUR},
                            {"Day", QK8_EXEC_FREQ_UNIT_DAY},
                            {"Week", QK8_EXEC_FREQ_UNIT_WEEK}};

// N is deduced from the array, so the length cannot drift from the list when a word is added. The
// span owns nothing, which is fine for the constant arrays of this file, as they live as long as
// the program.
template <size_t N>
std::span<const char* const> words(const char* const (&w)[N])
{
    return std::span<const char* const>(w, N);
}

// Compares the exact spelling, case included; a value that is not a string matches nothing. On a
// miss it returns false, leaves `out` alone and reports no error, because the caller knows whether
// to blame a key or one element of a list.
template <size_t N>
bool codeOf(const SimJsonIn& v, const SpeedName (&names)[N], U8& out)
{
    for (const SpeedName& s : names)
        if (v.isString() && v.str() == s.name) {
            out = s.code;
            return true;
        }
    return false;
}

// For the error texts: kSasSpeeds gives "6G, 12G, 24G". The separator goes before a name once the
// text is no longer empty, so none leads or trails.
template <size_t N>
std::string allOf(const SpeedName (&names)[N])
{
    std::string s;
    for (const SpeedName& n : names)
        s += std::string(s.empty() ? "" : ", ") + n.name;
    return s;
}

// One code (a speed, a unit) under `key`.
template <size_t N>
bool code(const SimJsonIn& in, const char* key, const SpeedName (&names)[N], U8& out)
{
    // An absent key is no error and leaves `out` as it was. The checks after the rows depend on
    // that: a limit still at 0 is how sasPhyKeys and pcieLaneKeys notice that none was given.
    if (!in.has(key))
        return true;
    // failAt runs when codeOf finds no match, and its result becomes the answer; the message lists
    // the names that would have passed.
    return codeOf(in.at(key), names, out) || in.failAt(key, "not one of " + allOf(names));
}

// A set of codes under `key`, as a list of names.
template <size_t N, typename T>
bool codes(const SimJsonIn& in, const char* key, const SpeedName (&names)[N], T& out)
{
    // Absent and empty differ here: without the key the old set stays, while [] goes on to clear
    // it to 0.
    if (!in.has(key))
        return true;
    SimJsonIn list = in.at(key);
    if (!list.isArray(N))
        return false;
    // The list replaces the set instead of adding to it, so bits from a default do not linger. For
    // "supported" an empty list thus ends at 0, which speedsAgree then refuses.
    out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        U8 c;
        // The error is put on the element itself, not on the whole list. `out` may already hold
        // the codes of earlier elements at that point, so a caller must not use it after a
        // failure.
        if (!codeOf(list.at(i), names, c))
            return list.at(i).fail("not one of " + allOf(names));
        // ["6G", "24G"] ends as the 6G code OR the 24G code. Repeating a name sets the same bits
        // again and changes nothing. The cast is needed because the OR of two small integers is an
        // int.
        out = static_cast<T>(out | c);
    }
    return true;
}

// Looks for one exact code, not for bits, so a mask of two speeds has no name here. The null
// result is what codeRow takes as the sign to leave the key out.
template <size_t N>
const char* nameOf(const SpeedName (&names)[N], U8 code)
{
    for (const SpeedName& s : names)
        if (s.code == code)
            return s.name;
    return nullptr;
}

// The names follow the table, not the order they were read in: a list given as ["24G", "6G"] is
// written back as ["6G", "24G"]. Bits that no entry covers are dropped, and an entry whose code is
// 0 would not be listed.
template <size_t N>
SimJson namesOf(const SpeedName (&names)[N], U32 bits)
{
    SimJson j = SimJson::array();
    for (const SpeedName& s : names)
        if (bits & s.code)
            j.push_back(s.name);
    return j;
}

// Speeds a phy or lane may run at: single codes within what it supports.
bool speedsAgree(const SimJsonIn& in, U8 speed, U8 minSpeed, U8 maxSpeed, U16 supported)
{
    // With no supported speeds nothing below could be judged, so a phy or lane has to state them
    // even when it gives no speed in use.
    if (!supported)
        return in.fail("the speeds it supports are needed");
    // 0 means not given and is skipped. The supported set need not be contiguous: with 5GT and
    // 16GT supported, a speed of 8GT is refused here although it lies between the two.
    for (U8 s : {speed, minSpeed, maxSpeed})
        if (s && !(supported & s))
            return in.fail("a speed it does not support");
    // The codes are compared as plain numbers, so this and the next test need a faster speed to
    // have the larger code.
    if (minSpeed > maxSpeed)
        return in.fail("the lowest speed above the highest");
    // Being supported is not enough: with 6G, 12G and 24G supported and limits of 12G to 24G, a
    // speed of 6G passes the first test and fails here. A speed of 0, none in use, passes.
    if (speed && (speed < minSpeed || speed > maxSpeed))
        return in.fail("the speed in use outside its limits");
    return true;
}

// Checks names against a table of status fields and keeps them as text, not as bits. They are
// appended, so what `out` held before stays, and so do the names accepted before a bad one.
bool fieldNames(const SimJsonIn& in, const QK8_FIELD_TABLE& table, std::vector<std::string>& out)
{
    if (!in.isArray(table.count))
        return false;
    for (size_t i = 0; i < in.size(); ++i) {
        SimJsonIn v = in.at(i);
        // The type is tested first, so str() is not asked of a number or an object.
        if (!v.isString() || !qk8FindField(table, v.str()))
            return v.fail("not a status bit");
        out.emplace_back(v.str());
    }
    return true;
}

// The names that "locked" may hold. They repeat keys of energyPackKeys by hand, so a key renamed
// there has to be renamed here too.
const char* const kPackProperties[] = {"bbuMode", "autoLearnMode", "learnDelayInterval", "learnUnit", "learnEvery"};
// A named array and not a literal at the place of use, because it is passed as a template argument
// and a string literal cannot be one.
constexpr char kNotAPackProperty[] = "not a property of the energy pack";

}  // namespace
namespace {

// Counter names in page order.
const std::initializer_list<std::string_view> kSasCounterNames = {"invalidDwords", "disparityErrors", "lossOfDwordSync",
                                                                  "phyResetProblems"};
// Place i names counter i of the array in SimPcieLink, both when reading and when writing.
// Swapping two names would silently give each the other's count, and adding one needs a larger
// array, as countersFromJson insists on equal lengths.
const std::initializer_list<std::string_view> kPcieCounterNames = {
    "receiverErrors",        "recoveries",         "correctableErrorMessages",
    "nonFatalErrorMessages", "fatalErrorMessages", "nonFatalErrors",
    "fatalErrors",           "badDllps",           "badTlps"};

// An object of counters by name (absent ones 0), when `key` is given.
template <size_t N>
bool countersFromJson(const SimJsonIn& in, std::string_view key, std::initializer_list<std::string_view> names,
                      std::array<U32, N>& out)
{
    // Without the key the counters keep their values, and the call succeeds.
    if (!in.has(key))
        return true;
    SimJsonIn c = in.at(key);
    // The length test comes first because the loop below indexes the names by the array's size.
    // The names also go to object(), so the list serves both as the keys to expect and as the
    // order to store them in.
    if (names.size() != N || !c.object(names))
        return false;
    // Stops at the first counter that cannot be read; the ones before it have been stored by then.
    for (size_t i = 0; i < N; ++i)
        if (!c.num(names.begin()[i], out[i]))
            return false;
    return true;
}

template <size_t N>
SimJson countersToJson(std::initializer_list<std::string_view> names, const std::array<U32, N>& counters)
{
    // Counters of 0 are written as well, so the object lists the whole page and not just what has
    // counted.
    SimJson j = SimJson::object();
    for (size_t i = 0; i < N && i < names.size(); ++i)
        j[std::string(names.begin()[i])] = counters[i];
    return j;
}

// A row for one code of `Names` by its name; a code without a name is not written.
template <auto M, const auto& Names>
SimKeyRow<simkey::ObjectOf<M>> codeRow(std::string_view name)
{
    using T = simkey::ObjectOf<M>;
    // M and Names are template parameters, so the lambdas capture nothing and take the key from
    // the row's own definition. The key is handed on as a plain C string, so a row's name must end
    // in a null character, as the literals used here do.
    return simCustom<T>(
        name, [](const SimKeyDef& s, const SimJsonIn& in, T& o) { return code(in, s.name.data(), Names, o.*M); },
        [](const SimKeyDef& s, const T& o, SimJson& out) {
            if (const char* n = nameOf(Names, o.*M))
                out[std::string(s.name)] = n;
        });
}

// A row for a set of codes of `Names`, as a list of their names.
template <auto M, const auto& Names>
SimKeyRow<simkey::ObjectOf<M>> codesRow(std::string_view name)
{
    using T = simkey::ObjectOf<M>;
    // Differs from codeRow in writing: the key is put out even for an empty set, as [], where
    // codeRow leaves out a code it has no name for.
    return simCustom<T>(
        name, [](const SimKeyDef& s, const SimJsonIn& in, T& o) { return codes(in, s.name.data(), Names, o.*M); },
        [](const SimKeyDef& s, const T& o, SimJson& out) { out[std::string(s.name)] = namesOf(Names, o.*M); });
}

// A row for counters by the names of their page.
template <auto M, const std::initializer_list<std::string_view>& Names>
SimKeyRow<simkey::ObjectOf<M>> countersRow(std::string_view name)
{
    using T = simkey::ObjectOf<M>;
    // Names is bound by reference to one of the lists above, which must have static storage for
    // that, and its length has to equal that of the array M points to.
    return simCustom<T>(
        name, [](const SimKeyDef& s, const SimJsonIn& in, T& o) { return countersFromJson(in, s.name, Names, o.*M); },
        [](const SimKeyDef& s, const T& o, SimJson& out) { out[std::string(s.name)] = countersToJson(Names, o.*M); });
}

// The table is built on the first call and shared by later ones, for reading and writing alike, so
// the two directions cannot disagree on a key. The other table functions work the same way.
const SimKeyTable<SimEnergyPack>& energyPackKeys()
{
    using P = SimEnergyPack;
    static const SimKeyTable<P> t(
        {
            simWord<&P::type>("type", words(kPackTypes)),
            simNum<&P::subType>("subType"),
            simNum<&P::voltage>("voltage"),
            simSigned<&P::temperature>("temperature", -40, 150),
            simFlag<&P::manualLearn>("manualLearn"),
            simFlag<&P::scheduleLearn>("scheduleLearn"),
            simNum<&P::errorMask>("errorMask"),
            simNum<&P::warningMask>("warningMask"),
            simNum<&P::charge>("charge", 100),
            simNum<&P::remainingCapacity>("remaining"),
            simNum<&P::fullChargeCapacity>("fullCharge"),
            simNum<&P::cycleCount>("cycleCount"),
            simNum<&P::serial>("serial"),
            simNum<&P::designCapacity>("designCapacity"),
            simNum<&P::designVoltage>("designVoltage"),
            simNum<&P::mfgDay>("mfgDay", 31),
            simNum<&P::mfgMonth>("mfgMonth", 12),
            simNum<&P::mfgYear>("mfgYear", 127),
            simText<&P::manufacturer>("manufacturer", 10),
            simText<&P::deviceName>("deviceName", 8),
            simText<&P::chemistry>("chemistry", 5),
            simText<&P::moduleVersion>("moduleVersion", 8),
            simNum<&P::bbuMode>("bbuMode"),
            simNum<&P::autoLearnMode>("autoLearnMode"),
            simNum<&P::learnDelayInterval>("learnDelayInterval"),
            codesRow<&P::learnUnits, kUnits>("learnUnits"),
            codeRow<&P::learnUnit, kUnits>("learnUnit"),
            simNum<&P::learnEvery>("learnEvery"),
            simNum<&P::nextLearnMs>("nextLearnMs"),
            simNum<&P::lastLearnMs>("lastLearnMs"),
            simNum<&P::learnSeconds>("learnSeconds", 86400),
            simNum<&P::learnStartedMs>("learnStartedMs"),
            simCustom<P>(
                "status",
                [](const SimKeyDef& s, const SimJsonIn& in, P& p) {
                    // The firmware status field table decides which names pass. A pack without the
                    // key is accepted and its status list is left alone.
                    return !in.has(s.name) || fieldNames(in.at(s.name), kQk8EnergyPackFwStatusFieldTable, p.status);
                },
                &simkey::put<&P::status>),
            // Properties a set may not change.
            simWordList<&P::locked, kNotAPackProperty>("locked", kPackProperties),
        },
        {{}, nullptr, [](const SimJsonIn& in, P& p) {
             // A pack with learnUnits ["Day", "Week"] and learnUnit "Hour" is refused, while a
             // unit of 0 is taken as no choice. This compares two rows, so it has to run once both
             // have been read.
             if (p.learnUnit && !(p.learnUnits & p.learnUnit))
                 return in.failAt("learnUnit", "not a unit the pack accepts");
             // A Supercap with a charge of 5 fails; one with a charge of 0, or without the key,
             // passes. learnUnit needs no mention, as the test above already refuses a unit when
             // learnUnits is 0.
             if (p.type != QK8_ENERGY_PACK_TYPE_BATTERY && (p.learnUnits || p.learnEvery || p.charge || p.cycleCount))
                 return in.fail("only a battery has a charge and a learn schedule");
             return true;
         }});
    return t;
}

// What the phy is attached to. JSON groups these keys under "attached", but the fields lie
// directly in SimSasPhy, so this table has the same object type as sasPhyKeys, which nests it.
const SimKeyTable<SimSasPhy>& sasAttachedKeys()
{
    static const SimKeyTable<SimSasPhy> t({
        simNum<&SimSasPhy::sasAddress>("sasAddress"),
        simNum<&SimSasPhy::deviceType>("deviceType", 15),
        simFlag<&SimSasPhy::sata>("sata"),
        simNum<&SimSasPhy::initiators>("initiators", 7),
        simNum<&SimSasPhy::targets>("targets", 7),
    });
    return t;
}

const SimKeyTable<SimSasPhy>& sasPhyKeys()
{
    using P = SimSasPhy;
    static const SimKeyTable<P> t(
        {
            simNum<&P::number>("number"),
            codeRow<&P::speed, kSasSpeeds>("speed"),
            codeRow<&P::minSpeed, kSasSpeeds>("minSpeed"),
            codeRow<&P::maxSpeed, kSasSpeeds>("maxSpeed"),
            codesRow<&P::supported, kSasSpeeds>("supported"),
            simNum<&P::receptacle>("receptacle"),
            simFlag<&P::disabled>("disabled"),
            simFlag<&P::persistentlyDisabled>("persistentlyDisabled"),
            // Given, the phy belongs to a port.
            simCustom<P>(
                "port",
                [](const SimKeyDef& s, const SimJsonIn& in, P& p) {
                    // Presence is kept apart from the number because 0 is a port number too:
                    // "port": 0 gives portValid true and port 0, while a missing key gives
                    // portValid false.
                    p.portValid = in.has(s.name);
                    return in.num(s.name, p.port);
                },
                [](const SimKeyDef& s, const P& p, SimJson& out) {
                    // Writes the port back under the same rule, so a phy without a port does not
                    // turn into one on port 0 after saving and loading.
                    if (p.portValid)
                        out[std::string(s.name)] = p.port;
                }),
            countersRow<&P::errors, kSasCounterNames>("errorCounters"),
            simNested<P, sasAttachedKeys>("attached"),
        },
        {{}, nullptr, [](const SimJsonIn& in, P& p) {
             // Filling in the limits must come before speedsAgree, which would otherwise see a
             // highest speed of 0 and refuse a speed in use.
             if (!p.minSpeed || !p.maxSpeed) {
                 // Without limits a phy may use every speed it supports.
                 for (const SpeedName& s : kSasSpeeds)
                     if (p.supported & s.code) {
                         // The lowest limit keeps the first match and the highest takes the latest
                         // one, which works because kSasSpeeds runs upwards. With 6G and 12G
                         // supported and no limits given, the first pass sets both to 6G and the
                         // second raises the highest to 12G.
                         p.minSpeed = p.minSpeed ? p.minSpeed : s.code;
                         p.maxSpeed = s.code;
                     }
             }
             return speedsAgree(in, p.speed, p.minSpeed, p.maxSpeed, p.supported);
         }});
    return t;
}

const SimKeyTable<SimPcieLane>& laneAttachedKeys()
{
    static const SimKeyTable<SimPcieLane> t({
        simNum<&SimPcieLane::wwid>("wwid"),
        simWord<&SimPcieLane::deviceType>("deviceType", words(kPcieDevices)),
    });
    return t;
}

// A lane has a highest speed but no key for a lowest one, so the check at the end works out the
// lower bound from the supported speeds.
const SimKeyTable<SimPcieLane>& pcieLaneKeys()
{
    using L = SimPcieLane;
    static const SimKeyTable<L> t(
        {
            simNum<&L::number>("number"),
            codeRow<&L::speed, kPcieSpeeds>("speed"),
            codeRow<&L::maxSpeed, kPcieSpeeds>("maxSpeed"),
            codesRow<&L::supported, kPcieSpeeds>("supported"),
            simNum<&L::receptacle>("receptacle"),
            simFlag<&L::disabled>("disabled"),
            simFlag<&L::hostPhy>("hostPhy"),
            simNum<&L::clockMode>("clockMode", 7),
            simNum<&L::link>("link"),
            simNum<&L::clockMapId>("clockMapId"),
            simNested<L, laneAttachedKeys>("attached"),
        },
        {{}, nullptr, [](const SimJsonIn& in, L& l) {
             // The last match wins, so supported 8GT and 16GT give a highest speed of 16GT. A
             // limit that was given is kept and still has to be a supported speed.
             if (!l.maxSpeed)
                 for (const SpeedName& s : kPcieSpeeds)
                     if (l.supported & s.code)
                         l.maxSpeed = s.code;
             // Here the first match wins: 8GT in the same example. The value is passed to
             // speedsAgree as the lower limit and is not stored in the lane.
             U8 lowest = 0;
             for (const SpeedName& s : kPcieSpeeds)
                 if (!lowest && (l.supported & s.code))
                     lowest = s.code;
             return speedsAgree(in, l.speed, lowest, l.maxSpeed, l.supported);
         }});
    return t;
}

// The field `number` goes by the key "link" here, not "number" as in phys and lanes.
const SimKeyTable<SimPcieLink>& pcieLinkKeys()
{
    static const SimKeyTable<SimPcieLink> t({
        simNum<&SimPcieLink::number>("link"),
        countersRow<&SimPcieLink::errors, kPcieCounterNames>("errorCounters"),
    });
    return t;
}

// The progress of a fixed operation: the drive's own (its kind is the operation's)
// or a unit's, which names its kind.
const SimKeyRow<SimFixedProgress> kProgressRows[] = {
    simNum<&SimFixedProgress::status>("status", 3),
    simFlag<&SimFixedProgress::suspended>("suspended"),
    simNum<&SimFixedProgress::progress>("progress"),
    simNum<&SimFixedProgress::elapsedSecs>("elapsedSecs"),
};

// Shared by both progress tables. A kind of 0 is left out, and others index kOperations directly,
// so a kind must stay below the ten words of that list.
void kindJson(const SimKeyDef& s, const SimFixedProgress& p, SimJson& out)
{
    if (p.kind)
        out[std::string(s.name)] = kOperations[p.kind];
}

// For the drive's own progress. "kind" has a row of its own just to refuse it with a clear reason;
// the kind is taken from the operation around it. A progress whose kind is 0 is written without
// the key and so reads back.
const SimKeyTable<SimFixedProgress>& fixedProgressKeys()
{
    static const SimKeyTable<SimFixedProgress> t({
        simCustom<SimFixedProgress>(
            "kind",
            [](const SimKeyDef& s, const SimJsonIn& in, SimFixedProgress&) {
                return !in.has(s.name) || in.failAt(s.name, "the drive's kind is the operation's");
            },
            kindJson),
        kProgressRows[0],
        kProgressRows[1],
        kProgressRows[2],
        kProgressRows[3],
    });
    return t;
}

// Same rows as above, but here "kind" is read, since a unit may be at something other than the
// drive's operation.
const SimKeyTable<SimFixedProgress>& unitProgressKeys()
{
    static const SimKeyTable<SimFixedProgress> t({
        simCustom<SimFixedProgress>(
            "kind",
            [](const SimKeyDef& s, const SimJsonIn& in, SimFixedProgress& p) {
                return in.word(s.name, p.kind, words(kOperations));
            },
            kindJson),
        kProgressRows[0],
        kProgressRows[1],
        kProgressRows[2],
        kProgressRows[3],
    });
    return t;
}

const SimKeyTable<SimDriveOp>& driveOpKeys()
{
    using O = SimDriveOp;
    static const SimKeyTable<O> t(
        {
            simWord<&O::kind>("kind", words(kOperations)),
            simNum<&O::startedMs>("startedMs"),
            simNum<&O::runningMs>("runningMs"),
            simNum<&O::doneMs>("doneMs"),
            simNum<&O::totalMs>("totalMs"),
            simNum<&O::partner>("partner"),
            simNum<&O::eraseType>("eraseType"),
            simFlag<&O::uninterrupted>("uninterrupted"),
            simNum<&O::format>("format", 8),
            simNum<&O::metadata>("metadata", 8),
            simFlag<&O::still>("still"),
            simNum<&O::status>("status", 3, true),
            // Given, the operation stands at it, and each unit at its own.
            simCustom<O>(
                "fixed",
                [](const SimKeyDef& s, const SimJsonIn& in, O& op) {
                    // Presence of the key is the switch: "fixed": {} already makes the operation a
                    // fixed one, whatever the object holds.
                    op.fixed = in.has(s.name);
                    return !op.fixed || fixedProgressKeys().read(in.at(s.name), op.at);
                },
                [](const SimKeyDef& s, const O& op, SimJson& out) {
                    // Written through the table it is read with, and left out for an operation
                    // that moves with time.
                    if (op.fixed)
                        out[std::string(s.name)] = fixedProgressKeys().write(op.at);
                }),
            simCustom<O>(
                "units",
                [](const SimKeyDef& s, const SimJsonIn& in, O& op) {
                    // Depends on op.fixed, which the "fixed" row sets, so that row has to stay
                    // ahead of this one. Units given without "fixed" are an error and are not
                    // dropped in silence.
                    if (!op.fixed)
                        return !in.has(s.name) ||
                               in.failAt(s.name, "units stand at their own progress only in a fixed operation");
                    return in.list(s.name, 64, op.units, [](const SimJsonIn& u, SimFixedProgress& p, size_t) {
                        return unitProgressKeys().read(u, p);
                    });
                },
                [](const SimKeyDef& s, const O& op, SimJson& out) {
                    if (!op.fixed)
                        return;
                    // A fixed operation without units still gets "units": [].
                    SimJson units = SimJson::array();
                    for (const SimFixedProgress& u : op.units)
                        units.push_back(unitProgressKeys().write(u));
                    out[std::string(s.name)] = units;
                }),
        },
        {{}, nullptr, [](const SimJsonIn& in, O& op) {
             // "kind": "Rebuild" alone is refused: it needs a totalMs above 0 or a "fixed"
             // progress. Kind 0 passes without either, as no operation is running.
             return !op.kind || op.totalMs || op.fixed || in.failAt("totalMs", "an operation runs for some time");
         }});
    return t;
}

const SimKeyTable<SimDriveActivity>& activityKeys()
{
    using A = SimDriveActivity;
    static const SimKeyTable<A> t({
        simFlag<&A::missing>("missing"),
        simFlag<&A::readyForRemoval>("readyForRemoval"),
        simNum<&A::locateUntilMs>("locateUntilMs"),
        simFlag<&A::downloadPrepared>("downloadPrepared"),
        simText<&A::pendingFirmware>("pendingFirmware", 8),
        simNum<&A::nvmeFormat>("nvmeFormat", 8),
        simNum<&A::nvmeMetadata>("nvmeMetadata", 8),
        simObject<&A::op, driveOpKeys>("operation", [](const A& a) { return !a.op.running(); }),
    });
    return t;
}

}  // namespace

bool simEnergyPackFromJson(const SimJsonIn& in, SimEnergyPack& p)
{
    return energyPackKeys().read(in, p);
}

SimJson simEnergyPackToJson(const SimEnergyPack& p)
{
    return energyPackKeys().write(p);
}

// The place in the list serves as the phy's number unless the entry gives one, so it must be set
// before the table is read. The third entry without a number becomes 2; if another entry states 2,
// simValidateDevices refuses the pair.
bool simSasPhysFromJson(const SimJsonIn& controller, std::vector<SimSasPhy>& phys)
{
    return controller.list("sasPhys", 64, phys, [](const SimJsonIn& in, SimSasPhy& p, size_t i) {
        p.number = static_cast<U8>(i);
        return sasPhyKeys().read(in, p);
    });
}

SimJson simSasPhysToJson(const std::vector<SimSasPhy>& phys)
{
    return sasPhyKeys().write(phys);
}

// Numbers lanes by their place as simSasPhysFromJson does for phys, again before reading so that a
// given "number" wins.
bool simPcieLanesFromJson(const SimJsonIn& controller, std::vector<SimPcieLane>& lanes)
{
    return controller.list("pcieLanes", 64, lanes, [](const SimJsonIn& in, SimPcieLane& l, size_t i) {
        l.number = static_cast<U8>(i);
        return pcieLaneKeys().read(in, l);
    });
}

SimJson simPcieLanesToJson(const std::vector<SimPcieLane>& lanes)
{
    return pcieLaneKeys().write(lanes);
}

// The place in the list is not used here: a link's number comes from its "link" key and not from
// its position.
bool simPcieLinksFromJson(const SimJsonIn& controller, std::vector<SimPcieLink>& links)
{
    return controller.list("pcieLinks", 64, links,
                           [](const SimJsonIn& in, SimPcieLink& l, size_t) { return pcieLinkKeys().read(in, l); });
}

SimJson simPcieLinksToJson(const std::vector<SimPcieLink>& links)
{
    return pcieLinkKeys().write(links);
}

// Checks a drive's activity by itself. Whether a missing drive belongs to an array, or a copy's
// partner exists, depends on other drives and is left to simValidateDevices.
bool simDriveActivityFromJson(const SimJsonIn& in, SimDriveActivity& a)
{
    return activityKeys().read(in, a);
}

SimJson simDriveActivityToJson(const SimDriveActivity& a)
{
    return activityKeys().write(a);
}

// Appends to `out` and keeps what is there. Nested tables are listed in their own right, so a
// table function added to this file needs a line here to be seen by a walk over the views.
void simDeviceKeyTables(std::vector<SimKeyTableView>& out)
{
    out.insert(out.end(), {
                              simKeyView<SimEnergyPack, energyPackKeys>("energy pack"),
                              simKeyView<SimSasPhy, sasAttachedKeys>("phy attached"),
                              simKeyView<SimSasPhy, sasPhyKeys>("SAS phy"),
                              simKeyView<SimPcieLane, laneAttachedKeys>("lane attached"),
                              simKeyView<SimPcieLane, pcieLaneKeys>("PCIe lane"),
                              simKeyView<SimPcieLink, pcieLinkKeys>("PCIe link"),
                              simKeyView<SimFixedProgress, fixedProgressKeys>("drive progress"),
                              simKeyView<SimFixedProgress, unitProgressKeys>("unit progress"),
                              simKeyView<SimDriveOp, driveOpKeys>("drive operation"),
                              simKeyView<SimDriveActivity, activityKeys>("drive activity"),
                          });
}

namespace {

// A phy's attachment is an enclosure's expander or a drive's own port.
bool namesDevice(const SimController& c, U64 sasAddress)
{
    // Callers must not pass 0, which stands for nothing attached: a drive whose second address is
    // 0 would match it. simValidateDevices tests for that first.
    for (const SimEnclosure& e : c.enclosures)
        if (simExpanderAddress(c, e) == sasAddress)
            return true;
    // Either port of a drive counts, so a phy may lead to its alternate address.
    for (const SimDrive& d : c.drives)
        if (d.sasAddress == sasAddress || d.altSasAddress == sasAddress)
            return true;
    return false;
}

}  // namespace

// Checks what one key table cannot see, namely how objects refer to each other, so the controller
// has to be loaded in full first. It stops at the first contradiction and puts it in `why`; on
// success `why` is left untouched.
bool simValidateDevices(const SimController& c, std::string& why)
{
    auto fail = [&](const std::string& reason) {
        why = reason;
        return false;
    };
    for (const SimEnclosure& e : c.enclosures)
        for (U16 slot : e.slotsOff) {
            // Slots count from 0: with 24 slots, 23 is the last that may be off and 24 is refused.
            if (slot >= e.slots)
                return fail("enclosure " + std::to_string(e.id) + ": slot " + std::to_string(slot) +
                            " switched off beyond its slots");
            // A drive in a switched-off slot is allowed as long as it is neither an array member
            // nor in state GHS or DHS.
            for (const SimDrive& d : c.drives)
                if (d.enclosure == e.id && d.slot == slot &&
                    (c.arrayOf(d.id) || d.state == SimPdState::GHS || d.state == SimPdState::DHS))
                    return fail("enclosure " + std::to_string(e.id) + ": slot " + std::to_string(slot) +
                                " switched off holds a configured drive");
        }
    for (const SimEnclosure& e : c.enclosures) {
        const SimExpander& x = e.expander;
        if (x.behind == kSimNoEnclosure)
            continue;
        const std::string at = "enclosure " + std::to_string(e.id) + ": expander behind " + std::to_string(x.behind);
        const SimEnclosure* up = nullptr;
        // An enclosure does not count as its own parent, so one placed behind its own id finds no
        // match and fails below.
        for (const SimEnclosure& u : c.enclosures)
            if (u.id == x.behind && &u != &e)
                up = &u;
        // Expanders may hang one level deep. If B is behind A, then C behind B is refused, because
        // B is not itself on the controller.
        if (!up || up->expander.behind != kSimNoEnclosure)
            return fail(at + ": no enclosure of an expander on the controller");
        // Its first phy takes a slot phy of that expander (four face the controller).
        if (x.behindPhy < 4 || x.behindPhy >= 4 + up->slots)
            return fail(at + ": phy " + std::to_string(x.behindPhy) + " is no slot phy of that expander");
        // Phy n of the upper expander serves slot n - 4. With 24 slots, phys 4 to 27 are allowed,
        // and phy 10 clashes with a drive in slot 6.
        for (const SimDrive& d : c.drives)
            if (d.enclosure == up->id && d.slot == x.behindPhy - 4)
                return fail(at + ": phy " + std::to_string(x.behindPhy) + " holds a drive");
    }
    // One enclosure holds one set of drives: a partner group's are described under one of
    // its ids, which every id then maps.
    for (const SimDrive& d : c.drives) {
        // A drive whose enclosure is not described has nothing to compare and is skipped here.
        const SimEnclosure* in = c.enclosure(d.enclosure);
        if (!in)
            continue;
        // With 1 and 2 as ids of the same enclosure, drives may all be in 1 or all in 2, but one
        // in each is refused. Two ids that are not the same enclosure do not disturb each other.
        for (const SimDrive& o : c.drives)
            if (const SimEnclosure* other = c.enclosure(o.enclosure);
                other && other != in && c.sameEnclosure(*in, *other))
                return fail("drive " + std::to_string(d.id) + ": in enclosure " + std::to_string(in->id) +
                            " while drive " + std::to_string(o.id) + " of the same enclosure is in " +
                            std::to_string(other->id) + ": a partner group's drives lie under one of its ids");
    }
    // A second port leads into the drive's own enclosure or a partner of it, through a
    // connector that reaches that enclosure.
    for (const SimDrive& d : c.drives) {
        if (d.altEnclosure == 0xFFFF)
            continue;
        const std::string at = "drive " + std::to_string(d.id) + ": alternate path";
        const SimEnclosure* own = c.enclosure(d.enclosure);
        const SimEnclosure* alt = c.enclosure(d.altEnclosure);
        // Looks in one enclosure's list alone, so the test below asks both ways round and it is
        // enough for one side to name the other.
        auto partners = [](const SimEnclosure& a, const SimEnclosure& b) {
            return std::find(a.partners.begin(), a.partners.end(), b.id) != a.partners.end();
        };
        // The null tests stand first, since the rest, and the receptacle test after it, read
        // through both pointers.
        if (!own || !alt || (alt != own && !partners(*own, *alt) && !partners(*alt, *own)))
            return fail(at + " into enclosure " + std::to_string(d.altEnclosure) +
                        ", which is not its enclosure or a partner of it");
        // A path that names no receptacle is accepted. Otherwise the receptacle has to be the
        // enclosure's own or one of its sesPaths.
        const bool reaches =
            d.altReceptacle == kSimNoReceptacle || d.altReceptacle == alt->receptacle ||
            std::find(alt->sesPaths.begin(), alt->sesPaths.end(), d.altReceptacle) != alt->sesPaths.end();
        if (!reaches)
            return fail(at + " through receptacle " + std::to_string(d.altReceptacle) +
                        ", which does not reach enclosure " + std::to_string(alt->id));
    }
    // Both conditions are needed: an unconfigured drive cannot be marked missing, and neither can
    // an array member in a state other than Offln or Failed.
    for (const SimDrive& d : c.drives)
        if (d.activity.missing && (!c.arrayOf(d.id) || (d.state != SimPdState::Offln && d.state != SimPdState::Failed)))
            return fail("drive " + std::to_string(d.id) + ": marked missing but no offline or failed array member");
    // A copy runs from an online array member onto a drive held for it alone.
    std::set<U16> copyTargets;
    // Checks copies from both ends, the source through its partner and the target through
    // simCopySource, so neither half can be given without the other.
    for (const SimDrive& d : c.drives) {
        const std::string drive = "drive " + std::to_string(d.id);
        if (d.activity.op.kind == QK8_PD_AU_OPERATION_COPYBACK) {
            const SimDrive* target = c.drive(d.activity.op.partner);
            if (d.state != SimPdState::Onln || !c.arrayOf(d.id))
                return fail(drive + ": a copyback runs from an online array member");
            // The insert comes last so that it runs for a valid target. If drives 3 and 4 both
            // name partner 9, drive 3 enters it and drive 4's insert reports a duplicate.
            if (!target || target->state != SimPdState::Cpybck || !copyTargets.insert(target->id).second)
                return fail(drive + ": its copyback's partner is no drive in Cpybck held for it alone");
        }
        if (d.state == SimPdState::Cpybck && !simCopySource(c, d))
            return fail(drive + ": in Cpybck but no copyback runs onto it");
    }
    std::set<U8> phys, lanes;
    for (const SimSasPhy& p : c.sasPhys) {
        // The set outlives this loop: the expander checks below use it to see which phys are
        // listed.
        if (!phys.insert(p.number).second)
            return fail("phy " + std::to_string(p.number) + " given twice");
        if (p.sasAddress && !namesDevice(c, p.sasAddress))
            return fail("phy " + std::to_string(p.number) + ": attached address names no expander or drive");
        // A phy facing a drive's port negotiates the rate the drive's link runs at.
        const U8 linkOfPhy = p.speed == QK8_SAS_SATA_SPEED_6G    ? QK8_PD_SPEED_6G
                             : p.speed == QK8_SAS_SATA_SPEED_12G ? QK8_PD_SPEED_12G
                             : p.speed == QK8_SAS_SATA_SPEED_24G ? QK8_PD_SPEED_24G
                                                                 : QK8_PD_SPEED_UNKNOWN;
        // The phy and the drive use different code sets, hence the translation above. A phy
        // without a speed is not compared, and the match is on the drive's main address, not its
        // alternate one.
        for (const SimDrive& d : c.drives)
            if (p.sasAddress && p.speed && d.sasAddress == p.sasAddress && d.linkSpeed != linkOfPhy)
                return fail("phy " + std::to_string(p.number) + ": its speed is not the link speed of drive " +
                            std::to_string(d.id));
    }
    // Each expander on the controller hangs on controller phys that face it, and a phy
    // given as attached to an expander is one of those.
    constexpr U8 kSasEnclosure = 2;
    for (const SimEnclosure& e : c.enclosures) {
        if (c.directAttach)
            break;  // no expander hangs on its phys
        const std::string at = "enclosure " + std::to_string(e.id) + ": expander";
        const std::vector<U8> uplink = simUplinkPhys(c, e);
        // An expander behind another one may have no controller phys, as may an enclosure of
        // another type; a SAS enclosure directly on the controller may not.
        if (uplink.empty() && e.type == kSasEnclosure && !c.directAttach && e.expander.behind == kSimNoEnclosure)
            return fail(at + " on no phy of the controller's " +
                        std::to_string(std::max(c.phys, kSimMinControllerPhys)) + " (four phys each)");
        const U64 address = simExpanderAddress(c, e);
        // A controller that describes its phys describes those its expanders hang on.
        for (U8 n : uplink)
            if (!c.sasPhys.empty() && !phys.count(n))
                return fail(at + " on phy " + std::to_string(n) + ", which the controller's phys do not list");
        // Holds in both directions. With uplink phys 0 to 3, phy 5 naming the expander is refused,
        // and so is phy 2 naming a drive. A phy that is neither an uplink nor attached to this
        // expander passes.
        for (const SimSasPhy& p : c.sasPhys) {
            const bool up = std::find(uplink.begin(), uplink.end(), p.number) != uplink.end();
            if (p.sasAddress == address && !up)
                return fail(at + " attached to phy " + std::to_string(p.number) + ", which is not its uplink");
            if (up && p.sasAddress != address)
                return fail(at + " on phy " + std::to_string(p.number) + ", which names another attached device");
        }
    }
    // Catches a clash between a number taken from the list position and one that was given.
    for (const SimPcieLane& l : c.pcieLanes)
        if (!lanes.insert(l.number).second)
            return fail("lane " + std::to_string(l.number) + " given twice");
    std::set<U8> links;
    for (const SimPcieLink& l : c.pcieLinks)
        if (!links.insert(l.number).second)
            return fail("PCIe link " + std::to_string(l.number) + " given twice");
    return true;
}
