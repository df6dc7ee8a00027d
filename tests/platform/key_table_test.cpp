// Every key of every model object's table: a value within its bound reads, is
// written and reads back the same; one beyond it, or a key the table does not hold,
// is refused with its place.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/sim/model/KeyTable.h"

namespace {

// Keys an object cannot do without, or that its other keys need (a phy's speeds
// within those it supports), given beside the key tried.
const std::map<std::string, SimJson> kBase = {
    {"SES element type", {{"type", 1}}},
    {"expander flash region", {{"id", 1}, {"size", 1}}},
    {"expander configuration page", {{"page", 1}}},
    {"expander memory word", {{"address", 1}}},
    {"enclosure", {{"id", 1}, {"slots", 1}}},
    {"operation", {{"kind", "CC"}}},
    {"drive security", {{"sedCapable", true}}},
    {"drive operation", {{"totalMs", 1000}}},
    {"virtual drive", {{"array", 0}, {"raid", 1}}},
    {"energy pack", {{"type", "Battery"}}},
    {"SAS phy", {{"supported", {"6G", "12G", "24G"}}}},
    {"PCIe lane", {{"supported", {"2.5GT", "5GT", "8GT", "16GT", "32GT"}}}},
    {"analyzer register", {{"address", 0x2904000}}},
    {"flash component", {{"kind", "APP"}}},
    {"held page", {{"type", 1}, {"number", 2}}},
    {"hot spare", {{"drive", 1}}},
    {"drive not importable", {{"drive", 1}}},
};

// A flash component as the table writes a fresh one of kind APP.
const SimJson kComponent = {
    {"kind", "APP"},   {"imageSize", 0},  {"dataSize", 0}, {"version", {0, 0, 0, 0, 0, 0}}, {"versionText", ""},
    {"buildDate", ""}, {"buildTime", ""}, {"flags", 1},    {"securityVersion", 0}};

// Values for keys with their own rule, as the table's writer gives them back.
const std::map<std::string, SimJson> kSamples = {
    {"drive.stateFlag", "Shld"},
    {"drive.linkSpeed", "12G"},
    {"drive.maxSpeed", "24G"},
    {"drive.luns", 4},
    {"drive.blockSize", 4096},
    {"drive.alternatePath", {{"enclosure", 3}, {"sasAddress", 5}, {"receptacle", 2}}},
    {"drive.fips", {{"standard", "2"}, {"level", "3"}, {"module", "m"}, {"hardware", "h"}, {"firmware", "f"}}},
    {"drive.unusable", {{"errorCode", 1}, {"recoveryCode", 2}}},
    {"drive security.psid", {{"salt", "s"}, {"digest", "d"}}},
    {"virtual drive.raid", 6},
    {"virtual drive.readPolicy", "RA"},
    {"virtual drive.writePolicy", "AWB"},
    {"virtual drive.currentWritePolicy", "WB"},
    {"board.customSerial", "C1"},
    {"board.mfgDate", {2024, 2, 29}},
    {"analyzer.startStopPage", std::vector<int>(32, 7)},
    {"analyzer.registers", {{{"address", 0x2905ffc}, {"value", 9}}}},
    {"expander.ports", 4},
    {"expander.memory", {{{"address", 4}, {"value", 9}}}},
    {"SAS phy.speed", "12G"},
    {"SAS phy.minSpeed", "6G"},
    {"SAS phy.maxSpeed", "24G"},
    {"SAS phy.port", 3},
    {"SAS phy.errorCounters",
     {{"invalidDwords", 1}, {"disparityErrors", 2}, {"lossOfDwordSync", 3}, {"phyResetProblems", 4}}},
    {"PCIe lane.speed", "8GT"},
    {"PCIe lane.maxSpeed", "16GT"},
    {"energy pack.status", {"chargeActive"}},
    {"energy pack.locked", {"bbuMode"}},
    {"unit progress.kind", "Rebuild"},
    {"drive operation.fixed", {{"status", 1}, {"suspended", false}, {"progress", 5}, {"elapsedSecs", 6}}},
    {"controller.psocInfo", SimJson::object()},
    {"controller.commandTimeouts",
     {{"function", 1}, {"taskMgmt", 2}, {"scsiIo", 3}, {"smp", 4}, {"mgmt", 5}, {"nvme", 6}}},
    {"controller.flash",
     {{"bootCopy", 1},
      {"copies", {SimJson::array(), SimJson::array()}},
      {"staged", SimJson::array()},
      {"activation", 2},
      {"offlineOnly", true},
      {"keyUpdatePending", true},
      {"activationFailure", true}}},
    {"controller.diagBuffers", {{{"type", 1}, {"status", 2}, {"trigger", 3}, {"size", 4}}}},
    {"schedule.locked", {"opMode", "clearFreq"}},
    {"platform security.certSlots", {{{"group", 0}, {"slot", 1}, {"writeOnce", true}, {"chain", {1, 2}}}}},
    {"features.diagnostics", {{{"type", 9}, {"status", 1}, {"name", "n"}}}},
    {"features.vpd", {{"programmed", false}, {"productName", "p"}, {"partNumber", "n"}, {"engineeringChange", "e"}}},
    {"event.args", {1, 0xFFFFFFFF}},
    {"event.fixed", {"a", "b"}},
    {"event log.log",
     {{{"seq", 5}, {"code", 1}, {"locale", 0}, {"class", 0}, {"argType", 0}, {"flags", 0}, {"time", 0}, {"text", ""}}}},
    {"event log.printStrings", {{{"code", 3}, {"format", "f"}, {"maps", SimJson::array()}}}},
    {"flash component.kind", "BIOS"},
    {"flash component.version", {1, 2, 3, 4, 5, 6}},
    {"flash.copies", {SimJson::array({kComponent}), SimJson::array()}},
};

// Values within a key's bound that its object's own rule refuses.
const std::map<std::string, std::pair<SimJson, std::string>> kRefused = {
    {"operation.kind", {"None", "host: an operation needs its kind"}},
    {"energy pack.learnUnit", {"Day", "host.learnUnit: not a unit the pack accepts"}},
    {"analyzer register.address", {0x2906000, "host.address: not in a PTrace core's registers"}},
    {"expander.ports", {3, "host.ports: not 1, 2 or 4"}},
    {"energy pack.locked", {{"bbuMode", "learn"}, "host.locked[1]: not a property of the energy pack"}},
    {"schedule.locked", {{"execFreq", "opMod"}, "host.locked[1]: not a field of the schedule"}},
    {"debug token.tokenArea", {6, "host.tokenArea: the token area is whole words"}},
    {"secure boot.svn", {SimJson::array(), "host.svn: a security version number is major, minor, unit and dev"}},
    {"flash component.kind", {"NONE", "host.kind: not a component kind"}},
    {"flash component.version",
     {{1, 2, 3, 4, 5}, "host.version: a version is six numbers: generation, phase and customer, build"}},
    {"held page.data", {{1, 2, 3}, "host.data: not a whole number of 32-bit words"}},
};

// Result of one trip through a key table. The reason in why can come from the parser or from the
// table, and out stays null when the text does not even parse.
struct Outcome {
    bool ok = false;
    std::string why;
    SimJson out;
};

// The value is dumped to text and parsed again because a table reads from a SimJsonIn, not from
// the library's document. The reader's root path is "host", which is why the expected messages in
// this file begin with that word. The parsed document is local; only the outcome leaves the
// function.
Outcome readWrite(const SimKeyTableView& t, const SimJson& given)
{
    Outcome r;
    SimDoc doc;
    if (!simParseJson(given.dump(), doc, r.why))
        return r;
    r.ok = t.readWrite(SimJsonIn(doc.root(), "host", r.why), r.out);
    return r;
}

// An object without an entry in kBase needs no other keys, so it starts from an empty object.
SimJson baseOf(const SimKeyTableView& t)
{
    auto b = kBase.find(std::string(t.object));
    return b == kBase.end() ? SimJson::object() : b->second;
}

// The base is taken by value, so the caller's copy stays as it was for the next key. A key the
// base already holds is replaced: trying "kind" on an operation overwrites the "CC" given there.
SimJson with(SimJson base, std::string_view key, const SimJson& value)
{
    base[std::string(key)] = value;
    return base;
}

// Values within the row's bound, each to be written back as given.
std::vector<SimJson> valuesWithin(const SimKeyDef& s)
{
    switch (s.kind) {
    case SimKeyKind::Number:
        // Both ends of the range are tried, as the limit itself must still be accepted.
        return {0, s.max};
    case SimKeyKind::Signed:
        return {s.min, s.max};
    case SimKeyKind::Text:
        // The empty text and one of exactly the greatest length.
        return {"", std::string(s.max, 'x')};
    case SimKeyKind::Flag:
        return {true, false};
    case SimKeyKind::Word: {
        std::vector<SimJson> v;
        for (const char* w : s.words)
            v.emplace_back(w);
        return v;
    }
    case SimKeyKind::Numbers:
        // An empty array, then a full one in which each entry is also at its own limit, so the
        // count and the entry bound are tried together.
        return {SimJson::array(), std::vector<U64>(s.count, s.max)};
    default:
        // Lists, nested objects and custom rows have no bound to build a value from. The caller
        // then relies on kSamples or on what the fresh object wrote.
        return {};
    }
}

// A value beyond the row's bound and the reason it is refused with.
std::pair<SimJson, std::string> valueBeyond(const SimKeyDef& s)
{
    std::string range = "not a number from 0 to " + std::to_string(s.max);
    switch (s.kind) {
    case SimKeyKind::Number:
        // The largest 64-bit limit has no successor: adding 1 would wrap to 0, which is a good
        // value. For that limit -1 is used instead. A limit of 255 gives 256 and the reason "not a
        // number from 0 to 255".
        return s.max == ~0ull ? std::pair<SimJson, std::string>{-1, range}
                              : std::pair<SimJson, std::string>{s.max + 1, range};
    case SimKeyKind::Signed:
        // Only the upper side is crossed, but the reason must still name both limits.
        return {s.max + 1, "not a number from " + std::to_string(s.min) + " to " + std::to_string(s.max)};
    case SimKeyKind::Text:
        return {std::string(s.max + 1, 'x'), "longer than " + std::to_string(s.max) + " characters"};
    case SimKeyKind::Flag:
        return {1, "not true or false"};
    case SimKeyKind::Word: {
        // The reason lists the words in the order of the row, so with the words A and B it ends in
        // "not one of A, B".
        std::string all;
        for (const char* w : s.words)
            all += (all.empty() ? "" : ", ") + std::string(w);
        return {"nonsense", "not one of " + all};
    }
    case SimKeyKind::Numbers:
        // The entries are zeros, which keeps each of them within its bound and leaves the length
        // as the only fault. A count of 6 gives seven zeros and "more than 6 entries".
        return {std::vector<U64>(s.count + 1, 0), "more than " + std::to_string(s.count) + " entries"};
    case SimKeyKind::List:
        // A list is only tried with the wrong type here; its bound is not crossed.
        return {SimJson::object(), "not an array"};
    default:
        // Only rows without a general rule end here, and the test that calls this skips Custom and
        // Object rows beforehand.
        return {7, ""};
    }
}

TEST(ModelKeyTables, EveryRowReadsWritesAndReadsBack)
{
    // Without this check an empty set of tables would pass, since the loop below would have
    // nothing to do.
    ASSERT_FALSE(simModelKeyTables().empty());
    for (const SimKeyTableView& t : simModelKeyTables()) {
        SCOPED_TRACE(std::string(t.object));
        const SimJson base = baseOf(t);
        // What the table writes for the base may hold more keys than the base gave. Reading that
        // state and writing it again must change nothing, so the written form is a fixed point.
        Outcome fresh = readWrite(t, base);
        // A failed ASSERT leaves the whole test, not just this round of the loop, so the tables
        // after it are not tried.
        ASSERT_TRUE(fresh.ok) << fresh.why;
        Outcome again = readWrite(t, fresh.out);
        ASSERT_TRUE(again.ok) << again.why;
        EXPECT_EQ(again.out, fresh.out) << "a fresh object's state does not read back as itself";
        for (const SimKeyDef& s : *t.keys) {
            SCOPED_TRACE(std::string(s.name));
            std::vector<SimJson> values = valuesWithin(s);
            // Samples and refusals are looked up by object and key joined with a dot, such as
            // "drive.luns". A renamed object or key no longer finds its entry here, and no error
            // says so.
            auto sample = kSamples.find(std::string(t.object) + "." + std::string(s.name));
            if (sample != kSamples.end())
                values.push_back(sample->second);
            // A key without a bound of its own goes back as the fresh object wrote it.
            if (values.empty() && fresh.out.contains(std::string(s.name)))
                values.push_back(fresh.out[std::string(s.name)]);
            // The refused value joins the same list, so a row can show in one pass what it accepts
            // and what its object's own rule rejects: 4 ports pass for an expander, 3 do not.
            auto refused = kRefused.find(std::string(t.object) + "." + std::string(s.name));
            if (refused != kRefused.end())
                values.push_back(refused->second.first);
            for (const SimJson& v : values) {
                // The match is by value and not by position, because a value built from the row's
                // bound can be the refused one too. It is then expected to fail each time it comes
                // up.
                if (refused != kRefused.end() && v == refused->second.first) {
                    Outcome r = readWrite(t, with(base, s.name, v));
                    EXPECT_FALSE(r.ok);
                    EXPECT_EQ(r.why, refused->second.second);
                    continue;
                }
                // The key is tried on top of the base, so whatever else the object requires is
                // present and a refusal can only come from this value or from how it fits the
                // others.
                Outcome first = readWrite(t, with(base, s.name, v));
                ASSERT_TRUE(first.ok) << v.dump() << ": " << first.why;
                // Sparse keys holding a fresh object's value are not written.
                if (first.out.contains(std::string(s.name)) || !s.sparse) {
                    // Looking up a missing key gives null, so a key that is not sparse and was
                    // left out fails the comparison instead of slipping through.
                    EXPECT_EQ(first.out[std::string(s.name)], v);
                }
                // The second trip starts from the full written state, not from the base and one
                // key, so it also shows that the other keys written beside this one can be read
                // together with it.
                Outcome second = readWrite(t, first.out);
                ASSERT_TRUE(second.ok) << second.why;
                EXPECT_EQ(second.out, first.out);
            }
        }
    }
}

TEST(ModelKeyTables, UnknownKeysAndValuesBeyondTheBoundAreRefusedWithTheirPlace)
{
    for (const SimKeyTableView& t : simModelKeyTables()) {
        SCOPED_TRACE(std::string(t.object));
        const SimJson base = baseOf(t);
        // The base is complete without the extra key, so the unknown name is the only fault there
        // is to report.
        Outcome unknown = readWrite(t, with(base, "noSuchKey", 1));
        EXPECT_FALSE(unknown.ok);
        EXPECT_EQ(unknown.why, "host: unknown key \"noSuchKey\"");
        for (const SimKeyDef& s : *t.keys) {
            // Keys with their own rules have their own tests.
            if (s.kind == SimKeyKind::Custom || s.kind == SimKeyKind::Object)
                continue;
            SCOPED_TRACE(std::string(s.name));
            auto [value, reason] = valueBeyond(s);
            // One key at a time goes beyond its bound while the rest of the base stays good, so
            // the place in the message must be that key.
            Outcome r = readWrite(t, with(base, s.name, value));
            EXPECT_FALSE(r.ok) << value.dump();
            // The whole message is compared, so the wording in valueBeyond has to change together
            // with the reader's. A row "x" with the limit 255 must give "host.x: not a number from
            // 0 to 255".
            EXPECT_EQ(r.why, "host." + std::string(s.name) + ": " + reason);
        }
    }
}

}  // namespace
