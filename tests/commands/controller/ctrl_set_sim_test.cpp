// The controller property command's rows run in process through the real facade and
// library to the simulated firmware, for what a command line cannot reach: option
// lists the grammar never makes, the program's OEM modes, and failures of the
// controller information behind a property.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/controller/CtrlRowTexts.h"
#include "commands/controller/CtrlSetProps.h"
#include "commands/controller/StCtPrCp.h"
#include "data/CtrlSimSupport.h"
#include "data/CtrlTestSupport.h"
#include "data/ShowTestSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "wire/Qk8Opcodes.h"

namespace {

using ctrlrowtext::Rows;
using Options = std::vector<std::pair<U16, std::string>>;

using ctrlrowtext::rowsOf;

std::string ok(const std::string& key, const std::string& value)
{
    return "Ctrl_Prop=" + key + "|Value=" + value;
}
std::string num(const std::string& key, long value)
{
    return "Ctrl_Prop=" + key + "|Value=#" + std::to_string(value);
}
std::string refused(const std::string& key, const std::string& message)
{
    return "Ctrl_Prop=" + key + "|Status=Failed|ErrType=CLI|ErrCd=#255|ErrMsg=" + message;
}

struct Outcome {
    Rows ok, err;
    int lastIndex = 0;  // where the option loop stood after the last property
    bool partial = false;
    int writeBack = 0;  // the write-back's status
};

class CtrlSetSimTest : public ctrltest::CtrlSimTest {
 protected:
    void TearDown() override
    {
        ConfigDataManager::freeList();
        ConfigDataManager::resetForTest();
        DriveDataManager::resetForTest();
        VolumeDataManager::resetForTest();
        Resource::resetForTest();
        isOEMkl = false;
        CtrlSimTest::TearDown();
    }

    // The options through the property table as the command's loop takes them.
    Outcome run(const Options& given, int wording = 0)
    {
        Resource::getInstance()->setOemString(wording);
        gResStr = Resource::getInstance();
        ctrltest::TestController controller(0);
        CtrlDataManager* ctrl = CtrlDataManager::getInstance(controller.get());
        ConfigDataManager* config = ConfigDataManager::getInstance(controller.get());
        UTILS::List<KeyValue*> list;
        std::vector<std::unique_ptr<KeyValue>> values;
        for (const auto& [token, text] : given) {
            values.push_back(std::make_unique<KeyValue>(token, text));
            list.push_back(values.back().get());
        }
        KeyValueAdapter options(list);
        StCtPrCp cp;
        CtrlSetRun r{cp, nullptr, nullptr, controller.get(), *ctrl, *config, options};
        for (r.index = 0; r.index < options.count(); ++r.index) {
            const CtrlSetProp* prop = findCtrlSetProp(options.get(r.index)->getKey());
            if (prop != nullptr) {
                ctrlSetRunProperty(r, *prop, *options.get(r.index));
            }
        }
        Outcome o{rowsOf(r.arrSuccess), rowsOf(r.arrErr), r.index, r.partialErr, ctrl->endCtrlPropUpdate()};
        return o;
    }
};

// A property that takes the next option finds none behind it: nothing past the list is
// read, and a missing type is a type it does not know.
TEST_F(CtrlSetSimTest, FollowerMissingAtTheEnd)
{
    startClean(simDefaultHostText(), {0});
    struct Case {
        Options options;
        Rows err;
    } cases[] = {
        {{{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_SMARTERROR, "on"}},
         {refused("Fail On Smart Error", "Invalid Drive Type")}},
        {{{TOKEN_SMART_POLL, "on"}}, {refused("SmartPoll", "Invalid Drive Type")}},
        {{{TOKEN_SMARTPOLLINTERVAL, "60"}}, {refused("SmartPollInterval", "Invalid Drive Type")}},
        // No type names no flag: nothing changes.
        {{{TOKEN_OCR, "on"}}, {}},
        {{{TOKEN_REPLACE_DRIVE, "on"}}, {}},
    };
    for (const Case& c : cases) {
        Outcome o = run(c.options);
        EXPECT_TRUE(o.ok.empty());
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.lastIndex, static_cast<int>(c.options.size()));
    }
}

// A follower is consumed: it is never taken as a property of its own.
TEST_F(CtrlSetSimTest, FollowerConsumed)
{
    startClean(simDefaultHostText(), {0});
    // A type option whose key names a property would be handled if it were not consumed.
    Outcome o = run({{TOKEN_SMART_POLL, "on"}, {TOKEN_REBUILDRATE, "raid"}, {TOKEN_CCRATE, "40"}});
    EXPECT_EQ(o.ok, (Rows{ok("SmartPoll-RAID PDs", "On"), num("Consistency Check Rate(%)", 40)}));
    EXPECT_TRUE(o.err.empty());
}

TEST_F(CtrlSetSimTest, ExpansionRateLabelByTheOemMode)
{
    startClean(simDefaultHostText(), {0});
    EXPECT_EQ(run({{TOKEN_OCERATE, "40"}}).ok, Rows{num("OCE Rate(%)", 40)});
    isOEMkl = true;
    EXPECT_EQ(run({{TOKEN_OCERATE, "40"}}).ok, Rows{num("Expansion Rate(%)", 40)});
    EXPECT_EQ(run({{TOKEN_OCERATE, "0"}}, 3).err,
              Rows{refused("Transformation Rate(%)",
                           "Valid range for Online Capacity Transformation Rate is from 1 to 100.")});
}

// Labels and messages in the volume wording.
TEST_F(CtrlSetSimTest, LabelsInTheVolumeWording)
{
    startClean(simDefaultHostText(), {0});
    Outcome o = run({{TOKEN_SMARTERROR, "on"},
                     {TOKEN_PD_TYPE, "raid"},
                     {TOKEN_PDTEMPPOLL, "off"},
                     {TOKEN_HDDSPINDOWN, "none"},
                     {TOKEN_SPINUPDRVCNT, "241"},
                     {TOKEN_JBODLEDMGMT, "on"}},
                    3);
    EXPECT_EQ(o.ok, (Rows{ok("Fail On Smart Error-RAID Drives", "On"), ok("Drive Temperature Poll", "Off"),
                          ok("HDD Drive Spindown at shutdown", "NONE"), ok("JBOD SES Management", "On")}));
    EXPECT_EQ(o.err, Rows{refused("Spinup Drive Count", "Valid range for Spinup Drive Count is from 0 to 240.")});
}

// An unreadable controller information is that failure, not a missing capability.
TEST_F(CtrlSetSimTest, UnreadableControllerInformation)
{
    std::string host = simDefaultHostText();
    host.replace(host.find("\"instance\": 0,"), 14,
                 "\"instance\": 0,\n      \"faults\": {\"dcmd\": [{\"opcode\": \"0x01010000\", \"fwStatus\": 4, "
                 "\"times\": 100}]},");
    startClean(host, {0});
    for (U16 token : {TOKEN_PDFAILEVENT_OPT, TOKEN_SESVPDASSOCIATION}) {
        Outcome o = run({{token, "lun"}, {TOKEN_DETECTION_TYPE, "1"}});
        ASSERT_EQ(o.err.size(), 1u);
        EXPECT_NE(o.err[0].find("|ErrCd=#4|"), std::string::npos) << o.err[0];
        EXPECT_EQ(o.err[0].find("not support"), std::string::npos) << o.err[0];
        EXPECT_TRUE(o.ok.empty());
    }
}

// Nothing changed: no request; changes: one.
TEST_F(CtrlSetSimTest, OneWriteBackOrNone)
{
    startClean(simDefaultHostText(), {0});
    EXPECT_EQ(run({{TOKEN_REBUILDRATE, "0"}, {TOKEN_CCRATE, "101"}}).writeBack, 0);
    EXPECT_EQ(dcmds(0, QK8_DCMD_CTRL_PROPERTIES_SET), 0u);
    EXPECT_EQ(run({{TOKEN_REBUILDRATE, "20"}, {TOKEN_CCRATE, "40"}, {TOKEN_AUTOREBUILD, "off"}}).writeBack, 0);
    EXPECT_EQ(dcmds(0, QK8_DCMD_CTRL_PROPERTIES_SET), 1u);
}

TEST(CtrlSetTime, Refusals)
{
    struct Case {
        int year, month, day, hour, minute, second;
        int message;
    } cases[] = {
        {2000, 1, 1, 0, 0, 0, 0},
        {2026, 12, 31, 24, 60, 60, 0},  // the upper limits pass
        {1999, 12, 31, 23, 59, 59, CLI_CTRL_INVALID_YEAR},
        {1999, 13, 0, 0, 0, 0, CLI_CTRL_INVALID_YEAR},  // the year first
        {2026, 13, 1, 0, 0, 0, CLI_CTRL_INVALID_TIME},
        {2026, 0, 1, 0, 0, 0, CLI_CTRL_INVALID_TIME},
        {2026, 1, 32, 0, 0, 0, CLI_CTRL_INVALID_TIME},
        {2026, 1, 0, 0, 0, 0, CLI_CTRL_INVALID_TIME},
        {2026, 1, 1, 25, 0, 0, CLI_CTRL_INVALID_TIME},
        {2026, 1, 1, -1, 0, 0, CLI_CTRL_INVALID_TIME},
        {2026, 1, 1, 0, 61, 0, CLI_CTRL_INVALID_TIME},
        {2026, 1, 1, 0, 0, 61, CLI_CTRL_INVALID_TIME},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ctrlSetTimeRefusal(c.year, c.month, c.day, c.hour, c.minute, c.second), c.message)
            << c.year << "/" << c.month << "/" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
    }
}

}  // namespace
