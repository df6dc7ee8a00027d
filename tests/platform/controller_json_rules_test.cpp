// The rules of the controller's features, event log, flash copies, diagnostic buffers,
// pages, spares and foreign configurations that their key tables' rows do not say
// alone: checks across keys, lists with rules of their own, drive references, objects
// written only where given, and the state file a description becomes.
#include <gtest/gtest.h>

#include <string>

#include "platform/sim/model/JsonIo.h"

namespace {

// What one reading gives: `why` takes the message of the text parser or of the model reader,
// whichever refuses first, and `written` stays a null value unless `ok` is true. A test therefore
// asserts `ok` before it indexes `written`.
struct Read {
    bool ok = false;
    std::string why;
    SimJson written;
};

// Sends the description through its text, so the parser works on it as well as the reader. The
// prefix "c" given to the root is what the paths in the expected messages begin with. The
// controller is written back from the model it was read into, so `written` shows defaults and
// normalised values, not the input.
Read readController(const SimJson& given)
{
    Read r;
    SimDoc doc;
    if (!simParseJson(given.dump(), doc, r.why))
        return r;
    SimController c;
    r.ok = simControllerFromJson(SimJsonIn(doc.root(), "c", r.why), c);
    if (r.ok)
        r.written = simControllerToJson(c);
    return r;
}

// Builds event arguments of a chosen size. Arguments fill whole words: 254 characters and their
// NUL are 255 bytes, which take 64 words or 256 bytes, so four of them come to 1024 and pass the
// limit by one word.
SimJson texts(size_t count, size_t length)
{
    SimJson j = SimJson::array();
    for (size_t i = 0; i < count; ++i)
        j.push_back({{"text", std::string(length, 'a')}});
    return j;
}

// Each refusal has to name the place by its full path, with list positions counted from 0. Some
// cases fix an order too: the foreign configuration with `virtualDrives` 256 must be refused for
// its drive in slot 2:0, so the drives are resolved before that count is looked at.
TEST(ControllerJsonRules, RefusalsNameTheirPlace)
{
    struct Case {
        SimJson controller;
        const char* why;
    };
    // In the brace lists, pairs that begin with a text make an object and other lists make an
    // array, so one pair of braces more or less changes the shape of a case. Limits are tested
    // just beyond their edge: 33 diagnostics where 32 fit, 9 buffers where 8 fit, a salt of 65
    // characters, and a token area of 1022 bytes, which is 255 words and 2 bytes.
    const Case cases[] = {
        // A certificate chain is bounded by the controller's longest.
        {{{"features", {{"platformSecurity", {{"maxCertChain", 2}, {"certSlots", {{{"chain", {1, 2, 3}}}}}}}}}},
         "c.features.platformSecurity.certSlots[0].chain: more than 2 entries"},
        {{{"features", {{"platformSecurity", {{"usedSlots", {1, 256}}}}}}},
         "c.features.platformSecurity.usedSlots[1]: not a number from 0 to 255"},
        {{{"features", {{"debugToken", {{"tokenArea", 1022}}}}}},
         "c.features.debugToken.tokenArea: the token area is whole words"},
        {{{"features", {{"secureBoot", {{"svn", {1, 2, 3}}}}}}},
         "c.features.secureBoot.svn: a security version number is major, minor, unit and dev"},
        {{{"features", {{"consistencyCheck", {{"locked", {"opMode", "interval"}}}}}}},
         "c.features.consistencyCheck.locked[1]: not a field of the schedule"},
        {{{"features", {{"lockKey", {{"key", {{"salt", std::string(65, '0')}}}}}}}},
         "c.features.lockKey.key.salt: longer than 64 characters"},
        {{{"features", {{"driveKeys", {{{"key", {{"pepper", "0"}}}}}}}}},
         "c.features.driveKeys[0].key: unknown key \"pepper\""},
        {{{"features", {{"diagnostics", std::vector<SimJson>(33, SimJson::object())}}}},
         "c.features.diagnostics: more than 32 entries"},
        {{{"events", {{"log", {{{"seq", 5}}, {{"seq", 5}}}}}}}, "c.events.log[1]: sequence numbers must rise"},
        {{{"events", {{"log", {{{"seq", 0x7FFFFFFF}}, {{"seq", 0xFFFFFFFF}}}}}}},
         "c.events.log[1]: sequence numbers must rise"},
        {{{"events", {{"printStrings", {{{"code", 2}}, {{"code", 1}}}}}}},
         "c.events.printStrings[1]: print-string codes must rise"},
        {{{"events", {{"log", {{{"args", {{{"hex", "01  02"}}}}}}}}}},
         "c.events.log[0].args[0].hex: not bytes in hexadecimal, one blank between them"},
        {{{"events", {{"log", {{{"args", {{{"hex", "01 zz"}}}}}}}}}},
         "c.events.log[0].args[0].hex: not bytes in hexadecimal, one blank between them"},
        {{{"events", {{"log", {{{"args", {{{"hex", "01"}, {"text", "a"}}}}}}}}}},
         "c.events.log[0].args[0]: unknown key \"text\""},
        {{{"events", {{"log", {{{"args", {{{"text", "a"}, {"words", 1}}}}}}}}}},
         "c.events.log[0].args[0]: unknown key \"words\""},
        {{{"events", {{"log", {{{"args", {0x100000000ull}}}}}}}},
         "c.events.log[0].args[0]: not a number from 0 to 4294967295"},
        // Four texts of 254 characters take 1024 bytes with their NULs; an event holds 1020.
        {{{"events", {{"log", {{{"args", texts(4, 254)}}}}}}},
         "c.events.log[0].args: more argument bytes than an event holds"},
        {{{"events", {{"log", {{{"fixed", std::vector<std::string>(64, std::string(20, 'f'))}}}}}}},
         "c.events.log[0].fixed: more fixed-format text than an event holds"},
        {{{"events", {{"log", {{{"fixed", {"f", 1}}}}}}}}, "c.events.log[0].fixed[1]: not a text"},
        {{{"flash", {{"staged", {SimJson::object()}}}}}, "c.flash.staged[0].kind: not a component kind"},
        {{{"flash", {{"copies", {SimJson::array(), {{{"kind", "NONE"}}}}}}}},
         "c.flash.copies[1][0].kind: not a component kind"},
        {{{"flash", {{"copies", {SimJson::array(), SimJson::array(), SimJson::array()}}}}},
         "c.flash.copies: more than 2 entries"},
        {{{"flash", {{"staged", {{{"kind", "APP"}, {"version", {1, 2, 3, 256, 5, 6}}}}}}}},
         "c.flash.staged[0].version: the first four numbers of a version are below 256"},
        {{{"flash", {{"staged", {{{"kind", "APP"}, {"version", {1, 2, 3, 4, 65536, 6}}}}}}}},
         "c.flash.staged[0].version[4]: not a number from 0 to 65535"},
        {{{"diagBuffers", std::vector<SimJson>(9, SimJson::object())}}, "c.diagBuffers: more than 8 entries"},
        {{{"pages", {{{"type", 1}}}}}, "c.pages[0]: a page needs its type and number"},
        {{{"hotSpares", {{{"arrays", {1}}}}}}, "c.hotSpares[0]: a hot spare needs its drive"},
        // The drive is read first: it names a drive of the controller.
        {{{"hotSpares", {{{"drive", "1:0"}, {"enclAffinity", 1}}}}}, "c.hotSpares[0].drive: no drive in slot 1:0"},
        {{{"hotSpares", {{{"drive", "1:x"}}}}}, "c.hotSpares[0].drive: not a drive id or \"enclosure:slot\""},
        {{{"foreignConfigs", {{{"virtualDrives", 1}}}}}, "c.foreignConfigs[0].drives: not an array"},
        {{{"foreignConfigs", {{{"drives", {"2:0"}}, {"virtualDrives", 256}}}}},
         "c.foreignConfigs[0].drives[0]: no drive in slot 2:0"},
        {{{"foreignConfigs", {{{"drives", SimJson::array()}, {"nonImportable", {{{"reason", 1}}}}}}}},
         "c.foreignConfigs[0].nonImportable[0]: a drive that cannot be imported needs its drive"},
        {{{"foreignConfigs", {{{"drives", SimJson::array()}, {"nonImportable", {{{"drive", 1}, {"reason", 9}}}}}}}},
         "c.foreignConfigs[0].nonImportable[0].reason: not a number from 0 to 8"},
        {{{"pages", {{{"type", 1}, {"number", 2}, {"data", {1, 2}}, {"persistent", {1, 2, 3, 4}}}}}},
         "c.pages[0].data: not a whole number of 32-bit words"},
    };
    // The cases have no names, so the description's own text tells which one was wrongly accepted.
    for (const Case& k : cases) {
        Read r = readController(k.controller);
        EXPECT_FALSE(r.ok) << k.controller.dump();
        // The whole message is compared, not a part of it, so a change of wording in the reader
        // has to be repeated in the table.
        EXPECT_EQ(r.why, k.why);
    }
}

// For the optional objects, presence is itself a value: a key that is absent stays absent when
// written, while an empty object counts as given and comes back filled with its defaults.
TEST(ControllerJsonRules, ObjectsOfTheFeaturesAndTheFlashAreWrittenOnlyWhereGiven)
{
    Read fresh = readController(SimJson::object());
    ASSERT_TRUE(fresh.ok) << fresh.why;
    for (const char* key : {"vpd", "platformSecurity", "debugToken", "secureBoot"})
        EXPECT_FALSE(fresh.written["features"].contains(key)) << key;
    EXPECT_FALSE(fresh.written.contains("flash"));
    EXPECT_FALSE(fresh.written.contains("diagBuffers"));
    // These three come from the model's defaults, since the description was empty. They are
    // written although nothing was given, unlike the four objects checked above.
    EXPECT_EQ(fresh.written["features"]["diagnostics"].size(), 3u) << "the firmware's own";

    // Four empty objects tell presence apart from content, and one field of `flash` is enough to
    // have the flash object written with its other members.
    Read given = readController({{"features",
                                  {{"vpd", SimJson::object()},
                                   {"platformSecurity", SimJson::object()},
                                   {"debugToken", SimJson::object()},
                                   {"secureBoot", SimJson::object()},
                                   {"diagnostics", {{{"type", 8}, {"name", "Cache"}}}}}},
                                 {"flash", {{"activation", 1}}}});
    ASSERT_TRUE(given.ok) << given.why;
    const SimJson& f = given.written["features"];
    EXPECT_EQ(f["vpd"]["programmed"], true);
    EXPECT_EQ(f["platformSecurity"]["maxCertChain"], 4096);
    EXPECT_EQ(f["debugToken"]["tokenArea"], 1024);
    EXPECT_EQ(f["secureBoot"]["svn"], SimJson({0, 0, 0, 0}));
    // The one entry given leaves one entry, not four: the list is not merged with the three
    // defaults. Its missing status is written as 0.
    EXPECT_EQ(f["diagnostics"], SimJson({{{"type", 8}, {"status", 0}, {"name", "Cache"}}}))
        << "given, the list replaces the firmware's";
    EXPECT_EQ(given.written["flash"]["activation"], 1);
    // Both copies are written as empty lists although the description named neither.
    EXPECT_EQ(given.written["flash"]["copies"], SimJson({SimJson::array(), SimJson::array()}));
}

// The first reading normalises the description, so the round trip compares one written form with
// the next and not with the description itself. What is expanded on the first reading must not be
// expanded again on the second.
TEST(ControllerJsonRules, ADescriptionBecomesAStateFileThatReadsBackAsItself)
{
    // The log goes from 0xFFFFFFFF to 3 and is still taken as rising, because the step is 4 when
    // counted across the wrap. The refused pair 0x7FFFFFFF and 0xFFFFFFFF above lies exactly half
    // the range apart.
    const SimJson description = {
        {"features",
         {{"platformSecurity",
           {{"slotGroups", 2},
            {"usedSlots", {3}},
            {"certSlots", {{{"group", 1}, {"slot", 3}, {"writeOnce", true}}}}}}}},
        {"events",
         {{"nextSeq", 2},
          {"log",
           {{{"seq", 0xFFFFFFFF}, {"args", {{{"text", "ab"}}, 7, {{"hex", "01 02 03"}}}}, {"fixed", {"f"}}},
            {{"seq", 3}}}},
          {"printStrings", {{{"code", 4}, {"maps", {{{"type", "text"}, {"at", 4}}}}}}}}},
        {"flash", {{"staged", {{{"kind", "APP"}, {"basePartNumber", "B1"}}, {{"kind", "BIOS"}}}}}},
        {"pages", {{{"type", 1}, {"number", 2}, {"data", {1, 2, 3, 4}}}}},
    };
    Read first = readController(description);
    ASSERT_TRUE(first.ok) << first.why;
    const SimJson& w = first.written;
    // Slots in use in every group join the slots given, once each.
    EXPECT_EQ(w["features"]["platformSecurity"]["certSlots"],
              SimJson({{{"group", 1}, {"slot", 3}, {"writeOnce", true}, {"chain", SimJson::array()}},
                       {{"group", 0}, {"slot", 3}, {"writeOnce", false}, {"chain", SimJson::array()}}}));
    // With two slot groups, used slot 3 stands for slot 3 of groups 0 and 1. Group 1 had it
    // already and keeps its `writeOnce`; group 0 gains a new entry at the end. The list is then
    // written empty, so the next reading has nothing to add.
    EXPECT_EQ(w["features"]["platformSecurity"]["usedSlots"], SimJson::array());
    // Arguments go back as words of their bytes: "ab" and its NUL, 7, then three bytes.
    const SimJson& log = w["events"]["log"];
    // The bytes are packed lowest first: 'a' is 0x61 and 'b' is 0x62, which gives 0x6261 with the
    // NUL above them, and 01 02 03 gives 0x030201. The text and hex forms are gone after this, and
    // plain numbers read back as themselves.
    EXPECT_EQ(log[0]["args"], SimJson({0x6261, 7, 0x030201}));
    EXPECT_EQ(log[0]["fixed"], SimJson({"f"}));
    EXPECT_FALSE(log[1].contains("args"));
    EXPECT_FALSE(log[1].contains("fixed"));
    // The description asked for 2, which lies behind the last entry's 3, so it is moved up to 4.
    EXPECT_EQ(w["events"]["nextSeq"], 4) << "the next number follows the log's last, across the wrap";
    EXPECT_EQ(w["events"]["printStrings"][0]["maps"], SimJson({{{"type", "text"}, {"length", 0}, {"at", 4}}}));
    EXPECT_EQ(w["flash"]["staged"][0]["basePartNumber"], "B1");
    EXPECT_FALSE(w["flash"]["staged"][1].contains("basePartNumber"));
    EXPECT_EQ(w["flash"]["staged"][1]["version"], SimJson({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(w["pages"][0]["persistent"], SimJson({1, 2, 3, 4})) << "the persistent copy is the current one";

    Read again = readController(w);
    ASSERT_TRUE(again.ok) << again.why;
    EXPECT_EQ(again.written, w);

    SimJson later = description;
    // The counterpart of the case above: 10 is already beyond 3, so the reader must leave the gap
    // alone.
    later["events"]["nextSeq"] = 10;
    Read kept = readController(later);
    ASSERT_TRUE(kept.ok) << kept.why;
    EXPECT_EQ(kept.written["events"]["nextSeq"], 10) << "a next number after the log's last stays";
}

}  // namespace
