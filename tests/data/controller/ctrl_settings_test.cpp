// Power saving, the energy pack, vital product data, controller-wide operations,
// query lists, auto-configuration and the auto-assign policy through the facade and
// the library to the simulated firmware, on the default site and on small hosts
// that show one rule each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/CtrlSimSupport.h"
#include "wire/qk8/AutoConfig.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/Enclosure.h"
#include "wire/qk8/EnergyPack.h"
#include "wire/qk8/Function.h"

namespace ctrltest {
namespace {

// The text is returned by value, so it stays usable after the JSON object it came from is changed
// or destroyed.
std::string str(const json::UnknownElement& e)
{
    const json::String& s = e;
    return s.Value();
}
// The value leaves as a long, so a comparison against the result cannot see a fraction.
long num(const json::UnknownElement& e)
{
    const json::Number& n = e;
    return n.Value();
}

// A row as "key" and its text: a success row's description, a failure row's message.
using Row = std::pair<std::string, std::string>;
std::vector<Row> rowsOf(const json::Array& a)
{
    std::vector<Row> out;
    for (json::Array::const_iterator e = a.Begin(); e != a.End(); ++e) {
        const json::Object& o = *e;
        // The presence of "Description" decides how the row is read, not its value. A row {"Prop":
        // "PS", "ErrMsg": "..."} gives {"PS", "..."}, so one helper serves both the success list
        // and the failure list.
        bool ok = o.Find("Description") != o.End();
        out.emplace_back(str(o["Prop"]), str(o[ok ? "Description" : "ErrMsg"]));
    }
    return out;
}

using Members = std::vector<std::pair<std::string, std::string>>;
// The members of an object of texts, in order.
Members textsOf(const json::Object& o)
{
    Members out;
    for (json::Object::const_iterator it = o.Begin(); it != o.End(); ++it)
        out.emplace_back(it->name, str(it->element));
    return out;
}

// Ids come out in ascending order, so expected lists must be written ascending too. A null map
// gives an empty list, which means an empty result does not tell a missing map from one with no
// bit set.
std::vector<U32> bitsOf(const QK8_BITMAP* map)
{
    std::vector<U32> out;
    // The limit is a bit count, not the highest id: a map with 257 valid bits is read for ids 0 to
    // 256.
    for (U32 i = 0; map && i < map->numberOfValidBits; ++i)
        if (qk8BitmapTest(map, i))
            out.push_back(i);
    return out;
}

// The default site with one text replaced.
std::string defaultWith(const std::string& from, const std::string& to)
{
    std::string host = simDefaultHostText();
    size_t at = host.find(from);
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns
    // a value. When the text is not found the test is marked failed and goes on with the unchanged
    // host.
    EXPECT_NE(at, std::string::npos) << from;
    // The first match alone is replaced, so a text that occurs for several controllers changes the
    // one described first.
    if (at != std::string::npos)
        host.replace(at, from.size(), to);
    return host;
}

// Tests load a host text with start or startClean, then ask manager() for a CtrlDataManager, and
// count the commands that reached the simulated firmware with dcmds. Loading the same text again
// with plain start keeps what the earlier run wrote, and the tests of lasting changes rely on
// that. startClean begins without it.
class SettingsTest : public CtrlSimTest {
 protected:
    void TearDown() override
    {
        // The controllers go before the base class tears down, so none of them outlives what the
        // base fixture set up.
        controllers_.clear();
        CtrlSimTest::TearDown();
    }
    // Resets the state CtrlDataManager shares, then builds a new controller, so what an earlier
    // manager had loaded is not seen by the new one. Call it after start, and use the pointer it
    // returns rather than one from an earlier call. Tests call it twice on purpose to force a
    // fresh read from the firmware.
    CtrlDataManager* manager(U32 id = 0)
    {
        CtrlDataManager::resetForTest();
        controllers_.push_back(std::make_unique<TestController>(id));
        return managerOf(*controllers_.back());
    }
    // Held by pointer so that a controller keeps its address when a second manager() call makes
    // the vector grow.
    std::vector<std::unique_ptr<TestController>> controllers_;
};

// --- Power saving -------------------------------------------------------------------

TEST_F(SettingsTest, PowerSavingOfTheDefaultControllers)
{
    start(simDefaultHostText(), {0, 1});
    json::Array ok, failed;
    EXPECT_EQ(manager()->processShowPSCmd(ok, failed), 0);
    // The trailing space in "2 " is part of the expected text: the show rows carry a unit part
    // even where the unit is empty. The set command's rows for count and delay are bare numbers,
    // such as "255".
    EXPECT_EQ(rowsOf(ok), (std::vector<Row>{{"SpinDown Unconfigured Drive", "On"},
                                            {"SpinDown HotSpare", "Off"},
                                            {"SpinDown Time", "30 minute(s)"},
                                            {"SpinUpEnclDelay", "6 second(s)"},
                                            {"SpinUpEnclDriveCount", "2 "}}));
    EXPECT_TRUE(failed.Empty());
    // The HBA has no spin-down: one row, however the rest is reported.
    json::Array hbaOk, hbaFailed;
    // The result is -1 when the feature is missing altogether. A show in which one setting cannot
    // be read gives 1 instead, as the next test expects.
    EXPECT_EQ(manager(1)->processShowPSCmd(hbaOk, hbaFailed), -1);
    EXPECT_TRUE(hbaOk.Empty());
    // ASSERT, because the first row is read just below and must exist.
    ASSERT_EQ(rowsOf(hbaFailed), (std::vector<Row>{{"PS", "Controller does not support Power Savings."}}));
    const json::Object& row = hbaFailed[0];
    EXPECT_EQ(num(row["ErrCd"]), -1);
    EXPECT_EQ(str(row["ErrType"]), "CLI");
}

TEST_F(SettingsTest, PowerSavingShowOfASettingNotReported)
{
    // The new member goes right after the opening brace of the first "properties" object, ahead of
    // those already there, so the rest of the description stays valid JSON.
    start(defaultWith("\"properties\": {", "\"properties\": {\"notReported\": [\"spinDownTimeInMinutes\"],"));
    json::Array ok, failed;
    EXPECT_EQ(manager()->processShowPSCmd(ok, failed), 1);
    EXPECT_EQ(rowsOf(failed), (std::vector<Row>{{"SpinDown Time", "Unavailable"}}));
    // The setting that is not reported moves to the failure list and the other four of the five
    // rows are still shown.
    EXPECT_EQ(ok.Size(), 4u);
}

TEST_F(SettingsTest, PowerSavingSetRules)
{
    // The largest unsigned value stands for a number that was not asked for. A field holding it
    // gives no row in either list, while a real number outside the range gives a failure row.
    const unsigned none = static_cast<unsigned>(-1);
    // For on, -1 leaves spin-down alone, 0 turns it off and 1 turns it on. Type picks the drives
    // it applies to: 3 covers both unconfigured drives and hot spares, 0 means none was given and
    // 4 is refused.
    struct Case {
        const char* what;
        int on, type;
        unsigned time, count, delay;
        int result;
        std::vector<Row> ok, failed;
    } cases[] = {
        {"time below",
         -1,
         0,
         29,
         none,
         none,
         -1,
         {},
         {{"SpinDown Time", "SpinDown time value should be with in 30-1440 minutes"}}},
        {"time above",
         -1,
         0,
         1441,
         none,
         none,
         -1,
         {},
         {{"SpinDown Time", "SpinDown time value should be with in 30-1440 minutes"}}},
        {"time at both ends", -1, 0, 1440, none, none, 0, {{"SpinDown Time", "1440 minute(s)"}}, {}},
        {"the lowest time", -1, 0, 30, none, none, 0, {{"SpinDown Time", "30 minute(s)"}}, {}},
        {"a count too large",
         -1,
         0,
         none,
         256,
         none,
         -1,
         {},
         {{"SpinUpEnclDriveCount", "SpinUpEnclDriveCount value range is from 0 to 255"}}},
        {"count 255", -1, 0, none, 255, none, 0, {{"SpinUpEnclDriveCount", "255"}}, {}},
        {"count 0", -1, 0, none, 0, none, 0, {{"SpinUpEnclDriveCount", "0"}}, {}},
        // One byte: a larger delay is refused rather than cut to its low bits.
        {"a delay too large",
         -1,
         0,
         none,
         none,
         300,
         -1,
         {},
         {{"SpinUpEnclDelay", "SpinUpEnclDelay value range is from 0 to 255"}}},
        {"delay 255", -1, 0, none, none, 255, 0, {{"SpinUpEnclDelay", "255"}}, {}},
        {"off without a drive type", 0, 0, none, none, none, -1, {}, {{"-", "Supported options are UG,HS, or ALL"}}},
        {"on without a drive type", 1, 0, none, none, none, 0, {}, {}},
        {"a drive type beyond the three",
         1,
         4,
         none,
         none,
         none,
         -1,
         {},
         {{"PS", "Supported options are UG,HS, or ALL"}}},
        {"on for both",
         1,
         3,
         none,
         none,
         none,
         0,
         {{"SpinDown Unconfigured Drive", "On"}, {"SpinDown HotSpare", "On"}},
         {}},
        {"a range failure before a later success",
         -1,
         0,
         10,
         none,
         5,
         -1,
         {{"SpinUpEnclDelay", "5"}},
         {{"SpinDown Time", "SpinDown time value should be with in 30-1440 minutes"}}},
    };
    for (const Case& c : cases) {
        // A clean start for each case, so that a setting or a command count from the case before
        // cannot reach this one.
        startClean(simDefaultHostText());
        CtrlDataManager* m = manager();
        // The order matters: the properties are loaded first, processSetPSCmd then changes the
        // loaded record, and endCtrlPropUpdate sends it. Rows in ok therefore say that a value was
        // accepted, before anything was written.
        ASSERT_EQ(m->getQkCtrlProp(), 0);
        setDS ds;
        ds.ds_on = c.on;
        ds.type = c.type;
        ds.spinDownTime = c.time;
        ds.spinUpEnclDrvCnt = c.count;
        ds.spinUpEnclDelay = c.delay;
        json::Array ok, failed;
        // One refused value makes the result -1 without stopping the others. In the last case time
        // 10 is refused, delay 5 is still accepted, and both lists hold a row.
        EXPECT_EQ(m->processSetPSCmd(ds, ok, failed), c.result) << c.what;
        EXPECT_EQ(rowsOf(ok), c.ok) << c.what;
        EXPECT_EQ(rowsOf(failed), c.failed) << c.what;
        ASSERT_EQ(m->endCtrlPropUpdate(), 0) << c.what;
        // All accepted values travel in one write, and no write is sent when none was accepted.
        // Acceptance counts, not a difference: the default controller already reports 30 minutes,
        // yet setting 30 still expects one write. A partly failed request is written as well,
        // since its ok list is not empty.
        EXPECT_EQ(dcmds(0, QK8_DCMD_CTRL_PROPERTIES_SET), c.ok.empty() ? 0u : 1u) << c.what;
    }
}

TEST_F(SettingsTest, PowerSavingOfSettingsThatMayNotChange)
{
    // Locks two settings, each used by one half of the test: the hot spare flag by the request for
    // both drive types, the delay by the request after it.
    start(
        defaultWith("\"properties\": {",
                    "\"properties\": {\"locked\": [\"OnOffProperties.flags.enableSpinDownHS\", \"spinupEnclDelay\"],"));
    CtrlDataManager* m = manager();
    ASSERT_EQ(m->getQkCtrlProp(), 0);
    setDS both;
    both.ds_on = 1;
    both.type = 3;
    json::Array ok, failed;
    EXPECT_EQ(m->processSetPSCmd(both, ok, failed), -1);
    EXPECT_EQ(rowsOf(ok), (std::vector<Row>{{"SpinDown Unconfigured Drive", "On"}}));
    EXPECT_EQ(rowsOf(failed), (std::vector<Row>{{"SpinDown HotSpare", "Non-Modifiable property"}}));

    // The "On" accepted above is never sent, because that manager is replaced without a call to
    // endCtrlPropUpdate. The count of zero at the end depends on this.
    m = manager();
    ASSERT_EQ(m->getQkCtrlProp(), 0);
    setDS delay;
    delay.spinUpEnclDelay = 9;
    json::Array ok2, failed2;
    EXPECT_EQ(m->processSetPSCmd(delay, ok2, failed2), -1);
    EXPECT_EQ(rowsOf(failed2), (std::vector<Row>{{"SpinUpEnclDelay", "Non-Modifiable property"}}));
    // Ending an update in which nothing was accepted is a success, not an error.
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);
    EXPECT_EQ(dcmds(0, QK8_DCMD_CTRL_PROPERTIES_SET), 0u) << "nothing was marked changed";
}

// --- Energy pack ----------------------------------------------------------------------

TEST_F(SettingsTest, EnergyPackSectionsOfTheDefaultController)
{
    start(simDefaultHostText());
    CtrlDataManager* m = manager();
    json::Object status;
    ASSERT_EQ(m->getEPackStatusInfo(status), 0);
    const json::Array& info = status["Energy Pack Info"];
    ASSERT_EQ(info.Size(), 1u);
    const json::Object& pack = info[0];
    EXPECT_EQ(str(pack["Type"]), "Supercapacitor");
    EXPECT_EQ(str(pack["SubType"]), "None");
    EXPECT_EQ(num(pack["Voltage(mV)"]), 9500);
    EXPECT_EQ(num(pack["Temperature(C)"]), 35);
    EXPECT_EQ(str(pack["Status"]), "Need attention");  // two warnings, no error

    json::Object props;
    ASSERT_EQ(m->getEPackPropInfo(props), 0);
    EXPECT_EQ(textsOf(props["Status"]), (Members{{"Reason", "Charge Active,Learn Cycle Requested"}}));
    EXPECT_EQ(textsOf(props["Capabilities"]), (Members{{"Manual Learn", "Yes"}, {"Schedule Learn", "Unsupported"}}));
    EXPECT_TRUE(props.Find("Properties") == props.End());  // a supercapacitor has none

    json::Object vpd;
    // A member left from an earlier use of the object. getEPackVPDInfo must clear what it is
    // given, which the check for "stale" below proves.
    vpd["stale"] = json::String("x");
    ASSERT_EQ(m->getEPackVPDInfo(vpd), 0);
    // Read through a const reference, because the lookup on a non-const object can add a member,
    // as the assignment to "stale" just did.
    const json::Object& v = vpd;
    EXPECT_EQ(str(v["Manufacturer"]), "QTL");
    EXPECT_EQ(str(v["Date of Manufacture(yyyy/mm/dd)"]), "2023/03/14");
    // 4711 is 0x1267; with its two bytes exchanged it is 0x6712, which prints as 26386.
    EXPECT_EQ(str(v["Serial Number"]), "26386");  // 4711 stored with its bytes swapped
    EXPECT_EQ(num(v["Design Capacity(mF)"]), 270);
    EXPECT_EQ(str(v["Device Name"]), "QCAP05");
    EXPECT_TRUE(v.Find("stale") == v.End());
    EXPECT_TRUE(v.Find("PCB Version number") == v.End());  // not reported
    // The status and property sections were both built by now, yet one status request was sent:
    // the manager keeps the record after the first load.
    EXPECT_EQ(dcmds(0, QK8_DCMD_EPACK_STATUS_GET), 1u);
    EXPECT_EQ(dcmds(0, QK8_DCMD_EPACK_VPD_GET), 1u);

    bool present = false, manual = false;
    ASSERT_EQ(m->isEnergyPackPresent(&present), 0);
    EXPECT_TRUE(present);
    ASSERT_EQ(m->isManuaEPackLearnSupported(&manual), 0);
    EXPECT_TRUE(manual);
    // A supercapacitor learns by hand only; its properties take no learn mode.
    ASSERT_EQ(m->setEPackAutoLearnMode(1, QK8_ENERGY_PACK_TYPE_SUPERCAP), 0);
    // Both calls succeed although the mode does not apply to this type of pack, so the command
    // count is the one sign that nothing was written.
    EXPECT_EQ(m->setEPackProperties(), 0);
    EXPECT_EQ(dcmds(0, QK8_DCMD_EPACK_PROP_SET), 0u);
    // The learn cycle loads the controller information it needs first.
    EXPECT_EQ(manager()->startEnergyPackLearn(), 0);
}

TEST_F(SettingsTest, EnergyPackOfTheHbaAndAFailedLoad)
{
    start(simDefaultHostText(), {0, 1});
    // Starts as true, so the false expected below has to be written by the call.
    bool present = true;
    ASSERT_EQ(manager(1)->isEnergyPackPresent(&present), 0);
    EXPECT_FALSE(present);  // reported, and absent

    // The fault strikes the first status request and not the second, so one manager sees a failed
    // load followed by a good one.
    start(simHostOf(0, R"("controller": {"energyPack": {"type": "Battery"}},
                          "faults": {"dcmd": [{"opcode": "0x07010000", "fwStatus": 3}]})"));
    CtrlDataManager* m = manager();
    U8 type = 9;
    EXPECT_NE(m->getEnergyPackType(&type), 0);
    // On failure the output keeps the caller's value, here the 9 it started with.
    EXPECT_EQ(type, 9);
    EXPECT_EQ(m->getEnergyPackType(&type), 0);  // asked again
    EXPECT_EQ(type, QK8_ENERGY_PACK_TYPE_BATTERY);
    json::Object o;
    EXPECT_EQ(m->getEPackStatusInfo(o), 0);
    // Two requests are the failed one and its repeat. A failed load is not remembered, so the next
    // call asks again, while a good one is kept and serves getEPackStatusInfo without a third
    // request.
    EXPECT_EQ(dcmds(0, QK8_DCMD_EPACK_STATUS_GET), 2u);  // and kept since
}

TEST_F(SettingsTest, BatteryLearnModeIsReadBackByTheNextRun)
{
    // The next learn time is given as text and shown in hexadecimal: 946079999999 is 0xdc46c327ff,
    // which needs more than 32 bits, so a value cut to 32 bits on the way would fail the check
    // below.
    const std::string host = simHostOf(0, R"("controller": {"energyPack": {"type": "Battery", "autoLearnMode": 0,
        "learnUnits": ["Day"], "learnUnit": "Day", "learnEvery": 30, "nextLearnMs": "946079999999"}})");
    start(host);
    CtrlDataManager* m = manager();
    U8 type = 0, mode = 9;
    bool populated = false, modifiable = false;
    ASSERT_EQ(m->getEnergyPackType(&type), 0);
    ASSERT_EQ(m->getEPackAutoLearnMode(&mode, &populated, &modifiable), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(modifiable);
    json::Object props;
    ASSERT_EQ(m->getEPackPropInfo(props), 0);
    const json::Object& p = props["Properties"];
    EXPECT_EQ(str(p["Auto Learn Mode"]), "Auto");
    EXPECT_EQ(str(p["Next Learn Time(Milliseconds after boot)"]), "0xdc46c327ff");
    // Setting the mode comes first and setEPackProperties then writes the pack's properties; the
    // later run checks that the mode got there.
    ASSERT_EQ(m->setEPackAutoLearnMode(1, type), 0);
    ASSERT_EQ(m->setEPackProperties(), 0);

    // The same text and a plain start, so the simulated controller keeps what was written. The
    // description itself says mode 0, hence the 1 read below can come from that write alone.
    start(host);
    m = manager();
    ASSERT_EQ(m->getEPackAutoLearnMode(&mode, &populated, &modifiable), 0);
    EXPECT_EQ(mode, 1);
}

// --- Vital product data, controller-wide operations ------------------------------------

TEST_F(SettingsTest, VitalProductDataOfTheDefaultControllers)
{
    start(simDefaultHostText(), {0, 1});
    json::Object vpd;
    std::string message;
    ASSERT_EQ(manager()->getVpdInfo(vpd, message), 0);
    Members members = textsOf(vpd);
    // ASSERT, because the members are then read by index. Their order is part of what is checked.
    ASSERT_EQ(members.size(), 5u);
    EXPECT_EQ(members[0], (std::pair<std::string, std::string>{"Product Name", "SAS/SATA/NVMe RAID Controller"}));
    EXPECT_EQ(members[1], (std::pair<std::string, std::string>{"PN", "ZR-VRD-A01"}));
    EXPECT_EQ(members[2], (std::pair<std::string, std::string>{"EC", "A02"}));
    EXPECT_EQ(members[3], (std::pair<std::string, std::string>{"SN", "SV34A1Q0007"}));
    EXPECT_EQ(members[4].first, "RV");
    // Of the "RV" value the length alone is checked, not the text.
    EXPECT_EQ(members[4].second.size(), 4u);
    EXPECT_TRUE(message.empty());

    json::Object none;
    CtrlDataManager* hba = manager(1);
    // The failure is reported in three places that must agree: the result, the message passed back
    // and the manager's errTypeStr. The object stays empty.
    EXPECT_EQ(hba->getVpdInfo(none, message), -1);
    EXPECT_EQ(message, "VPD information is not programmed on this controller.");
    EXPECT_EQ(hba->errTypeStr, "CLI");
    EXPECT_TRUE(none.Empty());

    // A controller whose description keeps no data of its own has the firmware's,
    // checksum included.
    start(simHostOf(0, R"("controller": {"serialNumber": "SIMSER1"})"));
    json::Object own;
    ASSERT_EQ(manager()->getVpdInfo(own, message), 0);
    members = textsOf(own);
    ASSERT_EQ(members.size(), 4u);
    // One member fewer than on the default site, so the serial number stands at index 2 here
    // instead of 3.
    EXPECT_EQ(members[2], (std::pair<std::string, std::string>{"SN", "SIMSER1"}));
    EXPECT_EQ(members[3].first, "RV");
    EXPECT_EQ(members[3].second.size(), 4u);
}

TEST_F(SettingsTest, FactoryDefaultsAreWhatTheComparisonListed)
{
    // The bundled RAID controller with the repurpose taken away.
    std::string host = simDefaultHostText();
    const std::string repurpose = "\"adapterOperations.supportFactoryRepurpose\": 1";
    // ASSERT, because std::string::replace throws when it is given npos as its position.
    ASSERT_NE(host.find(repurpose), std::string::npos);
    host.replace(host.find(repurpose), repurpose.size(), "\"adapterOperations.supportFactoryRepurpose\": 0");
    // A clean start matters here: the comparison lists settings that differ from their defaults,
    // so one written by an earlier run would change the rows.
    startClean(host);
    CtrlDataManager* m = manager();
    json::Object diff;
    ASSERT_EQ(m->compDefaultCtrlProps(diff), 0);
    std::vector<std::string> members;
    for (json::Object::const_iterator it = diff.Begin(); it != diff.End(); ++it)
        members.push_back(it->name);
    EXPECT_EQ(members, (std::vector<std::string>{"Controller properties", "HDD Policies"}));
    const json::Array& rows = diff["Controller properties"];
    ASSERT_EQ(rows.Size(), 2u);
    EXPECT_EQ(textsOf(rows[0]),
              (Members{{"Ctrl Prop", "Rebuild Rate(%)"}, {"Current Value", "30"}, {"Default Value", "60"}}));
    EXPECT_EQ(textsOf(rows[1]),
              (Members{{"Ctrl Prop", "Replace Drive"}, {"Current Value", "Yes"}, {"Default Value", "No"}}));
    EXPECT_NE(m->setFactoryRepurpose(), 0);  // not offered by this controller
    ASSERT_EQ(m->setFactoryDefaults(false), 0);

    // Plain start keeps the restored settings, and a new manager reads them back. An empty
    // comparison then shows that the defaults covered both sections listed before.
    start(host);
    json::Object after;
    ASSERT_EQ(manager()->compDefaultCtrlProps(after), 0);
    EXPECT_TRUE(after.Empty());
}

TEST_F(SettingsTest, FlashEraseRows)
{
    struct Case {
        U32 units;
        long total, bad;
    } cases[] = {{0, 1000, 10}, {1, 1000, 10}, {3, 4000, 40}};
    for (const Case& c : cases) {
        start(simHostOf(0, R"("controller": {"staticInfo": {"adapterOperations.supportNVCacheErase": 1},
            "features": {"nvCache": {"capacity": 1000, "badBlocks": 10, "consumed": 5, "units": )" +
                               std::to_string(c.units) + "}}}"));
        json::Array rows;
        ASSERT_EQ(manager()->startFlashErase(rows), 0);
        ASSERT_EQ(rows.Size(), 3u);
        const json::Object &a = rows[0], &b = rows[1], &p = rows[2];
        EXPECT_EQ(str(a["Property"]), "NVCache Flash Capacity(MiB)");
        EXPECT_EQ(num(a["Value"]), c.total) << c.units;
        EXPECT_EQ(str(b["Property"]), "Bad Block Capacity(MiB)");
        EXPECT_EQ(num(b["Value"]), c.bad) << c.units;
        EXPECT_EQ(str(p["Property"]), "Allowable bad blocks consumed(%)");
        // A percentage, so it stays 5 whatever the number of units.
        EXPECT_EQ(num(p["Value"]), 5);
    }
    // A host without the erase support and cache described above: the request fails and leaves no
    // partial rows.
    start(simHostOf(0));
    json::Array rows;
    EXPECT_NE(manager()->startFlashErase(rows), 0);
    EXPECT_TRUE(rows.Empty());
}

TEST_F(SettingsTest, ConnectorsAndOperatingSystems)
{
    start(simDefaultHostText());
    CtrlDataManager* m = manager();
    bool found = false;
    // Filled with zeros, so the string comparison below has a terminated text to read even if the
    // call wrote nothing.
    char name[17] = {};
    U8 location = 9, type = 9, id = 9;
    ASSERT_EQ(m->getReceptacleInfo(1, &found, name, &location, &type, &id), 0);
    EXPECT_TRUE(found);
    EXPECT_STREQ(name, "C1");
    EXPECT_EQ(type, 1);
    EXPECT_EQ(id, 1);
    // A connector that does not exist is no error: the result is still 0 and found gives the
    // answer. It is reset first because the lookup before left it true.
    found = false;
    ASSERT_EQ(m->getReceptacleInfo(7, &found, name, &location, &type, &id), 0);
    EXPECT_FALSE(found);

    // The output has three values: 1 for an operating system found, 0 for none and 2 for unknown.
    // The return value is true for both 1 and 2, so a device that cannot be examined is treated
    // like one that holds a system.
    U8 exposed = 9;
    EXPECT_TRUE(m->isOSDriveOrLD(0, &exposed, 2));  // a GPT on virtual drive 0
    EXPECT_EQ(exposed, 1);
    EXPECT_FALSE(m->isOSDriveOrLD(1, &exposed, 2));
    EXPECT_EQ(exposed, 0);
    EXPECT_TRUE(m->isOSDriveOrLD(0x1234, &exposed, 3));  // no such device: cannot be answered
    EXPECT_EQ(exposed, 2);
}

// --- Query lists and drive power --------------------------------------------------------

TEST_F(SettingsTest, QueryTypesPowerStatesAndSlotPower)
{
    start(simDefaultHostText());
    CtrlDataManager* m = manager();
    EXPECT_TRUE(m->isQueryTypeSupported(QK8_QUERY_TYPE_AUTOCFG_EXECUTE_ONCE));
    EXPECT_TRUE(m->isQueryTypeSupported(QK8_QUERY_TYPE_PD_CTRL_FUNC_UNASSIGNED));
    EXPECT_TRUE(m->isQueryTypeSupported(QK8_QUERY_TYPE_LD_CTRL_FUNC_UNASSIGNED));
    EXPECT_FALSE(m->isQueryTypeSupported(QK8_QUERY_TYPE_PD_AU_CTRL_FUNC_CANDIDATE));
    EXPECT_FALSE(m->isQueryTypeSupported(200));  // beyond the types' bits

    // Drive 9 (unconfigured) is spun down; the bitmaps hold every id up to 256.
    U32 bytes = CtrlDataManager::persistentIdBitmapBytes(256);
    auto* asked = static_cast<QK8_BITMAP*>(qk8AllocRecord(bytes));
    asked->numberOfValidBits = 257;
    qk8BitmapSet(asked, 9);
    // The call allocates the result map and the caller frees it with qk8FreeRecord, as with the
    // other maps the manager hands out in these tests.
    QK8_BITMAP* done = nullptr;
    ASSERT_EQ(m->setPdPowerState(1, &asked, &done), 0);
    EXPECT_EQ(bitsOf(done), std::vector<U32>{9});
    qk8FreeRecord(done);
    qk8FreeRecord(asked);
    // The list names the drives a request of that type would change: for spin-up the
    // spun-down ones (11 is spun down in the description), for spin-down the
    // unconfigured drives, spares and JBODs still up; configured drives never.
    QK8_BITMAP* up = nullptr;
    ASSERT_EQ(m->getManualPowerStatePdList(0, &up), 0);
    // Drive 9 is listed because the request above spun it down, so this check depends on that step
    // having run first. For the same reason 9 is missing from the spin-down list below.
    EXPECT_EQ(bitsOf(up), (std::vector<U32>{9, 11}));
    EXPECT_EQ(up->numberOfValidBits, 257);
    qk8FreeRecord(up);
    QK8_BITMAP* down = nullptr;
    ASSERT_EQ(m->getManualPowerStatePdList(1, &down), 0);
    EXPECT_EQ(bitsOf(down), (std::vector<U32>{6, 7, 8, 12, 20}));
    qk8FreeRecord(down);

    // An enclosure whose reference cannot be read: nothing is sent to the slot.
    EXPECT_NE(m->setPdDfcState(99, 9, QK8_ENCL_SLOT_DFC_PD_POWER_OFF), 0);
    EXPECT_EQ(dcmds(0, QK8_DCMD_PD_DFC_POWER_STATE_SET), 0u);
    // Each change moves the enclosure's reference on; each request reads it afresh.
    EXPECT_EQ(m->setPdDfcState(252, 9, QK8_ENCL_SLOT_DFC_PD_POWER_OFF), 0);
    EXPECT_EQ(m->setPdDfcState(252, 9, QK8_ENCL_SLOT_DFC_PD_POWER_ON), 0);
    // Two, one for each change that worked; the request for enclosure 99 failed before anything
    // was sent.
    EXPECT_EQ(dcmds(0, QK8_DCMD_PD_DFC_POWER_STATE_SET), 2u);
}

// --- Auto-configuration and auto-assign -------------------------------------------------

TEST_F(SettingsTest, AutoConfigurationSectionAndLastingChange)
{
    const std::string host = simDefaultHostText();
    startClean(host);
    CtrlDataManager* m = manager();
    ASSERT_EQ(m->getAutoConfigInfo(), 0);
    std::vector<Members> rows;
    const json::Array& section = m->objObj["Auto-config Information"];
    for (json::Array::const_iterator e = section.Begin(); e != section.End(); ++e)
        rows.push_back(textsOf(*e));
    auto row = [](const char* key, const char* value) {
        return Members{{"Auto-config property", key}, {"Value", value}};
    };
    // The order of the rows is checked along with their texts, as is the order of the options
    // within one value.
    EXPECT_EQ(rows, (std::vector<Members>{row("Primary Auto-configure behavior", "UGood"),
                                          row("Secondary Auto-configure behavior", "None"),
                                          row("Default Auto-configure behavior", "UGood"),
                                          row("Supported Primary Auto-configure behavior", "UGood, JBOD, R0"),
                                          row("Supported Secondary Auto-configure behavior", "R0WB"),
                                          row("Supported Immediate Auto-configure behavior", "JBOD, R0, R0WB")}));
    U32 option = QK8_AUTOCFG_SINGLE_PD_R0;
    // Starts as true, so the false checked below must come from the call.
    bool notModifiable = true;
    EXPECT_TRUE(m->isUsrAutoCfgSupp(option, true, false, notModifiable));
    EXPECT_FALSE(notModifiable);

    QK8_AUTOCFG_PROPERTIES wanted{};
    wanted.primaryAutoCfgOption = QK8_AUTOCFG_SINGLE_PD_R0;
    QK8_BITMAP* succeeded = nullptr;
    // With the second flag false and no drive map this changes the lasting policy and names no
    // drives. The immediate form, in the next test, passes true together with a map.
    ASSERT_EQ(m->setAutoConfigInfo(false, false, false, &wanted, nullptr, &succeeded, false), 0);
    qk8FreeRecord(succeeded);

    start(host);
    m = manager();
    // manager() resets CtrlDataManager but not CLIHelper, so the helper's state from the first run
    // is dropped here before the section is built again.
    CLIHelper::resetForTest();
    ASSERT_EQ(m->getAutoConfigInfo(), 0);
    const json::Array& again = m->objObj["Auto-config Information"];
    EXPECT_EQ(textsOf(again[0]), row("Primary Auto-configure behavior", "R0"));
}

TEST_F(SettingsTest, ImmediateAutoConfigurationMakesTheDrivesItReports)
{
    const std::string host = simDefaultHostText();
    startClean(host);
    CtrlDataManager* m = manager();
    QK8_BITMAP* eligible = nullptr;
    ASSERT_EQ(m->getAutoConfigDriveList(QK8_AUTOCFG_SINGLE_PD_R0, &eligible), 0);
    EXPECT_EQ(bitsOf(eligible), (std::vector<U32>{6, 8, 9, 11}));
    // The eligible drives as the query gave them, a map of its own size.
    QK8_AUTOCFG_PROPERTIES wanted{};
    wanted.primaryAutoCfgOption = QK8_AUTOCFG_SINGLE_PD_R0;
    QK8_BITMAP* succeeded = nullptr;
    // The map from the query is passed on as it came, and the caller still owns it afterwards:
    // both it and the result map are freed below.
    ASSERT_EQ(m->setAutoConfigInfo(false, true, false, &wanted, &eligible, &succeeded, false), 0);
    EXPECT_EQ(bitsOf(succeeded), (std::vector<U32>{6, 8, 9, 11}));
    qk8FreeRecord(succeeded);
    qk8FreeRecord(eligible);

    start(host);
    U16 vds = 0;
    ASSERT_EQ(manager()->getVdCount(&vds), 0);
    EXPECT_EQ(vds, 8);  // the four of before and one for each drive
    QK8_BITMAP* left = nullptr;
    ASSERT_EQ(manager()->getAutoConfigDriveList(QK8_AUTOCFG_SINGLE_PD_R0, &left), 0);
    // The drives just used are no longer eligible. The query itself still succeeds, with nothing
    // in the list.
    EXPECT_TRUE(bitsOf(left).empty());
    qk8FreeRecord(left);
}

TEST_F(SettingsTest, AutoAssignSectionWithTheUnassignedObjects)
{
    const std::string host = simDefaultHostText();
    startClean(host);
    // Built here rather than by manager(), which does not set a personality. This controller is
    // destroyed when the test body ends, before TearDown runs.
    TestController c(0, ConfigDataManager::kRaidPersonality);
    CtrlDataManager* m = managerOf(c);
    ASSERT_EQ(m->getAutoAssignInfo(), 0);
    const json::Object& section = m->objObj["Function Auto Assign Information"];
    EXPECT_EQ(str(section["Auto Assign Policy"]), "Unassigned");
    EXPECT_EQ(str(section["Default Auto Assign Policy"]), "Unassigned");
    EXPECT_EQ(str(section["Supported Auto Assign Policy"]), "Unassigned, Supervisor, Weighted Round Robin");
    // No function owns anything yet: every virtual drive, by target id, with its state.
    const json::Array& vdRows = section["Unassigned VD Information"];
    std::vector<std::pair<long, std::string>> vds;
    for (json::Array::const_iterator e = vdRows.Begin(); e != vdRows.End(); ++e) {
        const json::Object& row = *e;
        vds.emplace_back(num(row["VD-ID"]), str(row["State"]));
    }
    EXPECT_EQ(vds, (std::vector<std::pair<long, std::string>>{{0, "Optl"}, {1, "Optl"}, {3, "Optl"}, {5, "Optl"}}));
    // Gives each drive as "EID:Slt/PID". The two numbers can differ: "252:10/11" is the drive in
    // slot 10 whose persistent id is 11. A section without the member gives an empty list rather
    // than a failed lookup.
    auto drives = [&](const json::Object& s) {
        std::vector<std::string> out;
        json::Object::const_iterator it = s.Find("Unassigned PD Information");
        if (it == s.End())
            return out;
        const json::Array& rows = it->element;
        for (json::Array::const_iterator e = rows.Begin(); e != rows.End(); ++e) {
            const json::Object& row = *e;
            out.push_back(str(row["EID:Slt"]) + "/" + std::to_string(num(row["PID"])));
        }
        return out;
    };
    std::vector<std::string> unassigned = drives(section);
    // In persistent id order, and none the configuration holds (members, spares).
    EXPECT_EQ(unassigned, (std::vector<std::string>{"252:6/6", "252:7/7", "252:8/8", "252:9/9", "252:10/11"}));

    EXPECT_TRUE(m->isUsrAutoAssignSupp(QK8_AUTO_ASSIGN_POLICY_SUPERVISOR));
    // 0 is the "Unassigned" policy, which counts as a supported choice; 4 lies outside the three
    // listed above.
    EXPECT_TRUE(m->isUsrAutoAssignSupp(0));
    EXPECT_FALSE(m->isUsrAutoAssignSupp(4));

    // Drive 6 goes to the supervisor at once; it is unassigned no more.
    U32 bytes = sizeof(QK8_API_HEADER) + CtrlDataManager::persistentIdBitmapBytes(256);
    auto* wanted = static_cast<QK8_BITMAP_BUFFER*>(qk8AllocRecord(bytes));
    qk8SetRegularHeader(wanted->header, bytes);
    wanted->bitmap.numberOfValidBits = 257;
    qk8BitmapSet(&wanted->bitmap, 6);
    QK8_BITMAP_BUFFER* assigned = nullptr;
    QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES policy{};
    policy.policy = QK8_AUTO_ASSIGN_POLICY_SUPERVISOR;
    ASSERT_EQ(m->setImmedAutoAssignInfo(&policy, &wanted, &assigned), 0);
    EXPECT_EQ(bitsOf(&assigned->bitmap), std::vector<U32>{6});
    qk8FreeRecord(assigned);
    qk8FreeRecord(wanted);
    // The defaults are the firmware's own record, not the policy asked for.
    ASSERT_EQ(m->setAutoAssignInfo(&policy, true), 0);
    // The same manager is used again, so what the two helpers hold from the first read is dropped.
    // The section is then built from the firmware's present state.
    CLIHelper::resetForTest();
    ConfigDataManager::resetForTest();
    ASSERT_EQ(m->getAutoAssignInfo(), 0);
    const json::Object& after = m->objObj["Function Auto Assign Information"];
    EXPECT_EQ(str(after["Auto Assign Policy"]), "Unassigned");
    std::vector<std::string> left = drives(after);
    // Five drives were listed before and drive 6 has gone, which leaves four.
    EXPECT_EQ(left.size(), 4u);
    EXPECT_TRUE(std::find(left.begin(), left.end(), "252:6/6") == left.end());
    // Leaves no configuration data of this test for the next one, since this fixture's own
    // TearDown clears just the controllers.
    ConfigDataManager::resetForTest();
}

}  // namespace
}  // namespace ctrltest

namespace ctrltest {
namespace {

// Pages of manufacturing page 1 shorter than their area: nothing is read past them.
TEST_F(SettingsTest, VitalProductDataOfShortPages)
{
    // A page of size 8 has a header and no data, so the read fails. The second page ends at byte
    // 20 and its data starts at 16, which leaves four bytes: three for the identifier's tag and
    // length, and one character, "A".
    struct Case {
        const char* what;
        std::string page;
        int status;
        Members members;
    } cases[] = {
        {"a header only", R"({"type": 1, "number": 1, "size": 8})", -1, {}},
        // The identifier claims 16 bytes; the page ends after one.
        {"an identifier cut by the page's end",
         R"({"type": 1, "number": 1, "size": 20, "hex@16": "82 10 00 41"})",
         0,
         {{"Product Name", "A"}}},
    };
    for (const Case& c : cases) {
        start(simHostOf(0, R"("overrides": {"pages": [)" + c.page + "]}"));
        json::Object vpd;
        std::string message;
        EXPECT_EQ(manager()->getVpdInfo(vpd, message), c.status) << c.what;
        Members members;
        // The raw dump is set aside and checked on its own below. The complete data in the earlier
        // tests comes without that member.
        for (json::Object::const_iterator it = vpd.Begin(); it != vpd.End(); ++it)
            if (it->name != "VPD Data")
                members.emplace_back(it->name, str(it->element));
        EXPECT_EQ(members, c.members) << c.what;
        if (c.status == 0) {
            // Shown raw: the bytes of the page, zeros where it has none.
            std::string dump = str(vpd["VPD Data"]);
            // Each byte is printed as two digits and a space, so 1536 characters are 512 bytes,
            // far more than the four the page holds.
            EXPECT_EQ(dump.size(), 1536u) << c.what;
            // Fifteen characters are five bytes: the four of the page, then the first zero filled
            // in after its end.
            EXPECT_EQ(dump.substr(0, 15), "82 10 00 41 00 ") << c.what;
        }
    }
}

}  // namespace
}  // namespace ctrltest
