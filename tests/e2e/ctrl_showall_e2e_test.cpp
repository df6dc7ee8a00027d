// The controller show-all command and the detailed controller log end to end on the
// sample hosts: every section of a controller in step order, the wording-3 keys, failed
// steps (one row, the latest; a status whose low byte is 0 still fails), every
// controller at once, and the log's headless results; text and JSON, whole output and
// exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("ctrl_showall", {
                                                        {"BusyHost", "dispatch/BusyNamedController"},
                                                    });

// The bundled host whose controller `instance` answers the DCMDs of `faults` so.
std::string defaultHostFailing(int instance, const std::string& faults)
{
    const std::string at = "\"instance\": " + std::to_string(instance) + ",";
    return defaultHostWith(at, at + R"( "faults": {"dcmd": [)" + faults + "]},");
}

// The personality and the properties reads of controller 1 refused (firmware statuses
// 3 and 4): the status and the properties steps fail, in that order.
std::string twoFailedSteps()
{
    return defaultHostFailing(1, R"({"opcode": "0x010a0100", "fwStatus": 3, "times": 99},
                                    {"opcode": "0x01020100", "fwStatus": 4, "times": 99})");
}

// Controller 1's properties read answers a status whose low byte is 0 (status 1, a
// reason and no extended status).
std::string lowByteZero()
{
    return defaultHostFailing(1,
                              R"({"opcode": "0x01020100", "fwStatus": 1, "fwExtStatus0": "0x01020100", "times": 99})");
}

struct ShowAllCase {
    const char* name;
    std::string host;
    std::vector<std::string> args;
    int exitStatus;
};

void PrintTo(const ShowAllCase& c, std::ostream* os)
{
    *os << c.name;
}

class CtrlShowAllE2eTest : public ::testing::TestWithParam<ShowAllCase> {};

TEST_P(CtrlShowAllE2eTest, WholeOutputAndExitStatus)
{
    expectCaseRun("ctrl_showall", GetParam(), E2eTime::kSystemTime);
}

std::vector<ShowAllCase> cases()
{
    return {
        {"C0ShowAll", defaultHost(), {"/c0", "show", "all"}, kShowAllExit},
        {"C0ShowAllJ", defaultHost(), {"/c0", "show", "all", "J"}, kShowAllExit},
        {"C1ShowAll", defaultHost(), {"/c1", "show", "all"}, kShowAllExit},
        {"C1ShowAllJ", defaultHost(), {"/c1", "show", "all", "J"}, kShowAllExit},
        // Wording 3: "Drive" and "Volume" in the operation keys and the sections' texts.
        {"Oem3ShowAll", sampleHost("oem3-controller"), {"/c0", "show", "all"}, kShowAllExit},
        // Platform security: the security protocol's summary, and the secure boot state
        // with the key held in IO unit page 17.
        {"PlatformSecurityShowAll", sampleHost("platform-security"), {"/c0", "show", "all"}, kShowAllExit},
        {"PlatformSecurityShowAllJ", sampleHost("platform-security"), {"/c0", "show", "all", "J"}, kShowAllExit},
        // Three functions shown (the fourth is not reported), and secure boot with raw
        // digests.
        {"MultiFunctionShowAll", sampleHost("multi-function"), {"/c0", "show", "all"}, kShowAllExit},
        {"MultiFunctionShowAllJ", sampleHost("multi-function"), {"/c0", "show", "all", "J"}, kShowAllExit},
        // A busy controller on the host: the front end refuses before the processor runs.
        {"BusyHost", sampleHost("busy-multifunction"), {"/c0", "show", "all"}, 255},
        // Safe mode: every section, and the description says so.
        {"SafeModeShowAll", sampleHost("safe-mode"), {"/c1", "show", "all"}, kShowAllExit},
        {"TwoFailedStepsLeaveTheLaterRow", twoFailedSteps(), {"/c1", "show", "all"}, 1},
        {"TwoFailedStepsLeaveTheLaterRowJ", twoFailedSteps(), {"/c1", "show", "all", "J"}, 1},
        {"StatusWithLowByteZeroFails", lowByteZero(), {"/c1", "show", "all"}, 1},
        // The HBA supports snapdumps and holds none.
        {"C1Kivlog", defaultHost(), {"/c1", "show", "kivlog"}, kShowAllExit},
        {"C1KivlogJ", defaultHost(), {"/c1", "show", "kivlog", "J"}, kShowAllExit},
        // Phys, lanes and their counters: a wide port, a disabled phy, three links; the
        // RAID controller lists and saves its two snapdumps.
        {"C0Kivlog", defaultHost(), {"/c0", "show", "kivlog"}, kShowAllExit},
        {"C0KivlogJ", defaultHost(), {"/c0", "show", "kivlog", "J"}, kShowAllExit},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, CtrlShowAllE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ShowAllCase>& info) {
                             return std::string(info.param.name);
                         });

// The documents of a JSON run.
nlohmann::json documents(const RunResult& r)
{
    return nlohmann::json::parse(documentText(withSystemTime(r.out))).at("Controllers");
}

TEST(CtrlShowAllE2eFormsTest, NoforeignLeavesEveryOtherStep)
{
    // "noforeign" leaves out the foreign view alone: on a host without foreign drives
    // the view adds nothing, so the sections and the status are the same.
    for (const char* ctrl : {"/c0", "/c1"}) {
        std::vector<std::string> plain = {ctrl, "show", "all", "J"};
        std::vector<std::string> noforeign = {ctrl, "show", "all", "noforeign", "J"};
        ScratchFolder dir;
        RunResult a = runOnHost(dir, defaultHost(), plain);
        RunResult b = runOnHost(dir, defaultHost(), noforeign);
        EXPECT_EQ(a.status, kShowAllExit) << ctrl;
        EXPECT_EQ(b.status, 0) << ctrl;
        const nlohmann::json withForeign = documents(a).at(0), without = documents(b).at(0);
        EXPECT_EQ(without.at("Response Data"), withForeign.at("Response Data")) << ctrl;
        EXPECT_EQ(withForeign.at("Command Status"), without.at("Command Status")) << ctrl;
        EXPECT_EQ(without.at("Command Status").at("Status"), "Success") << ctrl;
        EXPECT_FALSE(without.at("Command Status").contains("Detailed Status")) << ctrl;
    }
}

TEST(CtrlShowAllE2eFormsTest, EveryControllerGetsItsOwnRun)
{
    // Controller 0 fails a step; the next controller's result is its own.
    const std::string host = defaultHostFailing(0, R"({"opcode": "0x01020100", "fwStatus": 4, "times": 99})");
    ScratchFolder dir;
    nlohmann::json all = documents(runOnHost(dir, host, {"/call", "show", "all", "J"}));
    ASSERT_EQ(all.size(), 3u);
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string ctrl = "/c" + std::to_string(i);
        // The failed step fails controller 0 alone.
        EXPECT_EQ(all[i].at("Command Status").at("Status"), i == 0 ? "Failure" : "Success") << ctrl;
        nlohmann::json one = documents(runOnHost(dir, host, {ctrl, "show", "all", "J"}));
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(all[i], one[0]) << ctrl;
    }
}

TEST(CtrlShowAllE2eFormsTest, ControllerBehindTheHostNvmeDriverReadsItsPciInformation)
{
    // The bus step reads the function's configuration space through the host NVMe
    // driver that owns it: the address is the one the plain show gives.
    ScratchFolder dir;
    RunResult r = runOnHost(dir, defaultHost(), {"/c2", "show", "all", "J"});
    EXPECT_EQ(r.status, 0);
    nlohmann::json doc = documents(r).at(0);
    EXPECT_EQ(doc.at("Command Status").at("Status"), "Success");
    EXPECT_FALSE(doc.at("Command Status").contains("Detailed Status"));
    const nlohmann::json& host = doc.at("Response Data").at("HostInterface");
    EXPECT_EQ(host.at("PCIe Link Width"), "X8 Lane(s)");
    nlohmann::json plain = documents(runOnHost(dir, defaultHost(), {"/c2", "show", "J"})).at(0);
    EXPECT_EQ(host.at("PCI Address"), plain.at("Response Data").at("PCI Address"));
    EXPECT_EQ(host.at("PCI Address"), "00:86:00:1");
}

// The names of the files in a run's working directory, but for the simulated host's
// state (what the controller keeps of its own work, not what the run wrote).
std::set<std::string> filesIn(const ScratchFolder& dir)
{
    std::set<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        if (name != "host.state" && name != "host.state.lock" && name != "host.state.mark")
            files.insert(name);
    }
    return files;
}

TEST(CtrlShowAllE2eKivlogTest, SnapshotDumpsSupportedAndNoneListed)
{
    // Controller 1 supports snapshot dumps and stores none: one row says so, no file.
    ScratchFolder dir;
    RunResult r = runOnHost(dir, defaultHost(), {"/c1", "show", "kivlog", "J"});
    EXPECT_EQ(r.status, kShowAllExit);
    nlohmann::json docs = documents(r);
    ASSERT_GE(docs.size(), 2u);
    EXPECT_EQ(docs[0].at("Command Status").at("Status"), "Success");
    for (size_t i = 1; i < docs.size(); ++i) {
        EXPECT_FALSE(docs[i].at("Command Status").contains("CLI Version")) << i;
        EXPECT_FALSE(docs[i].at("Command Status").contains("Status")) << i;
    }
    // Drives, enclosures, the phys and their error counters, snapshot dumps; the
    // section's write is the last result.
    std::vector<std::string> sections;
    for (size_t i = 1; i < docs.size(); ++i) {
        const nlohmann::json& data = docs[i].value("Response Data", nlohmann::json::object());
        sections.push_back(data.is_array() ? "drives" : data.empty() ? "" : data.begin().key());
    }
    EXPECT_EQ(sections, (std::vector<std::string>{"drives", "Enclosure Information", "SAS Phy Information",
                                                  "SAS Phyerrorcounters Information", "Snapdump Information"}));
    EXPECT_EQ(docs.back().at("Response Data").at("Snapdump Information"),
              nlohmann::json::parse(R"([{"Prop": "Snapdump", "Description": "No Snapdumps present."}])"));
    // The run leaves nothing in its working directory but the host it was given.
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{"test.host"}));
}

TEST(CtrlShowAllE2eKivlogTest, StoredSnapshotDumpsAreListedAndSavedWhole)
{
    // Controller 0 stores dump 3 (0x8001 bytes, 1000 ms after boot: two pieces) and
    // dump 7 (8192 bytes, taken on demand at a calendar time); byte i of dump d is
    // (i + d) mod 251. Both forms save both, named after the SAS address, the id and
    // the time stamp.
    for (const char* form : {"", "J"}) {
        ScratchFolder dir;
        std::vector<std::string> args = {"/c0", "show", "kivlog"};
        if (*form)
            args.push_back(form);
        RunResult r = runOnHost(dir, defaultHost(), args);
        EXPECT_EQ(r.status, kShowAllExit) << form;
        const std::string prefix = "snapdump_0X52E5A1B000000010_id";
        const std::string first = prefix + "3_0x3e8.zip", second = prefix + "7_20260715101500.zip";
        EXPECT_EQ(filesIn(dir), (std::set<std::string>{"test.host", first, second})) << form;
        for (const auto& [name, id, size] : {std::tuple{first, 3, 0x8001}, std::tuple{second, 7, 8192}}) {
            std::ifstream in(dir.path() + "/" + name, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            ASSERT_EQ(bytes.size(), static_cast<size_t>(size)) << name;
            size_t wrong = 0;
            for (size_t i = 0; i < bytes.size(); ++i)
                wrong += static_cast<unsigned char>(bytes[i]) != (i + id) % 251;
            EXPECT_EQ(wrong, 0u) << name;
        }
    }
}

TEST(CtrlShowAllE2eKivlogTest, PhysLanesAndCountersInJson)
{
    ScratchFolder dir;
    RunResult r = runOnHost(dir, defaultHost(), {"/c0", "show", "kivlog", "J"});
    EXPECT_EQ(r.status, kShowAllExit);
    nlohmann::json sas, counterFailures, pcie;
    for (const nlohmann::json& doc : documents(r)) {
        const nlohmann::json data = doc.value("Response Data", nlohmann::json::object());
        if (!data.is_object())
            continue;
        if (data.contains("SAS Phy Information"))
            sas = data.at("SAS Phy Information");
        if (data.contains("SAS Phyerrorcounters Failure Information"))
            counterFailures = data;
        if (data.contains("PCIe Lane Information"))
            pcie = data;
    }
    ASSERT_EQ(sas.size(), 8u);
    EXPECT_EQ(sas[0], nlohmann::json::parse(R"({"PhyNum": 0, "PortNum": 0, "LinkNum": 0, "State": "On",
        "NegSpeed": "12.0Gb/s", "MinSpeed": "6.0Gb/s", "MaxSpeed": "22.5Gb/s",
        "SupportedSpeeds": "6.0Gb/s,12.0Gb/s,22.5Gb/s", "ConnName": "C0", "SASAddress": "0x52e5a1b000000052",
        "DevType": "Edge Expander"})"));
    EXPECT_EQ(sas[7].at("State"), "Off");
    EXPECT_EQ(sas[7].at("PortNum"), "-");
    EXPECT_EQ(counterFailures.at("SAS Phyerrorcounters Failure Information"),
              nlohmann::json::parse(R"([{"PhyNum": 7, "Status": "Failed", "ErrType": "CLI", "ErrCd": 255,
                                         "ErrMsg": "SAS Phy is disabled"}])"));
    EXPECT_EQ(counterFailures.at("SAS Phyerrorcounters Information")[0],
              nlohmann::json::parse(R"({"PhyNum": 0, "InvalDwdCnt": 12, "RungDispartyErrCnt": 7,
                                        "LosOfDwrdSynCnt": 1, "PhyResetPrbCnt": 0})"));
    ASSERT_EQ(pcie.at("PCIe Lane Information").size(), 8u);
    EXPECT_EQ(pcie.at("PCIe Lane Information")[4].at("WWID"), "0x52e5a0a1b2c30080");  // drive 252:8 behind it
    const nlohmann::json& links = pcie.at("PCIe Phyerrorcounters");
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[1], nlohmann::json::parse(R"({"LinkNum": 1, "RecErrCnt": 3, "RecovCnt": 2,
        "CorrErrMsgCnt": 1, "NonFatalErrMsgCnt": 0, "FatalErrMsgCnt": 0, "NonFatalErrCnt": 0, "FatalErrCnt": 0,
        "BadDLLPCnt": 0, "BadTLPCnt": 0})"));
}

TEST(CtrlShowAllE2eKivlogTest, EveryVirtualDriveHasItsOwnDetailInJson)
{
    // A VD's detail has the same keys for every VD ("VD Info", "PDs", "VD Properties"):
    // gathered in one object, each VD replaced the one before and only the last was shown.
    ScratchFolder dir;
    nlohmann::json docs = documents(runOnHost(dir, defaultHost(), {"/c0", "show", "kivlog", "J"}));
    std::vector<std::string> shown;
    for (const nlohmann::json& doc : docs) {
        for (const nlohmann::json& vd : doc.value("Response Data", nlohmann::json::array())) {
            if (vd.is_object() && vd.contains("VD Info")) {
                shown.push_back(vd.at("VD Info").at("DG/VD"));
                EXPECT_TRUE(vd.contains("VD Properties")) << vd.dump();
            }
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0/0", "1/1", "2/3", "1/5"}));
}

TEST(CtrlShowAllE2eKivlogTest, FailedShowAllStepFailsTheLog)
{
    ScratchFolder dir;
    RunResult r = runOnHost(dir, twoFailedSteps(), {"/c1", "show", "kivlog", "J"});
    EXPECT_EQ(r.status, 1);
    nlohmann::json docs = documents(r);
    ASSERT_GE(docs.size(), 2u);
    EXPECT_EQ(docs[0].at("Command Status").at("Status"), "Failure");
    // The later sections still follow, without a headline.
    EXPECT_TRUE(docs[1].at("Response Data").is_array());
    EXPECT_FALSE(docs[1].at("Command Status").contains("Status"));
}

TEST(CtrlShowAllE2eKivlogTest, EveryControllersLogBeginsWithItsOwnHeadline)
{
    // Over all controllers each log begins with that controller's whole show-all
    // result, headline and status included, not only the first controller's.
    ScratchFolder dir;
    nlohmann::json docs = documents(runOnHost(dir, defaultHost(), {"/call", "show", "kivlog", "J"}));
    std::vector<nlohmann::json> showAlls;
    for (const nlohmann::json& doc : docs) {
        const nlohmann::json data = doc.value("Response Data", nlohmann::json::object());
        if (data.is_object() && data.contains("Basics"))
            showAlls.push_back(doc);
    }
    ASSERT_EQ(showAlls.size(), 3u);
    for (size_t i = 0; i < showAlls.size(); ++i) {
        const std::string ctrl = "/c" + std::to_string(i);
        EXPECT_EQ(showAlls[i].at("Command Status").value("Controller", ""), std::to_string(i)) << ctrl;
        nlohmann::json one = documents(runOnHost(dir, defaultHost(), {ctrl, "show", "all", "J"}));
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(showAlls[i], one[0]) << ctrl;
    }
}

TEST(CtrlShowAllE2eFormsTest, FailedNvCacheReadLeavesOutItsSectionAndNoRow)
{
    // Controller 1 supports the NV cache information, whose read is refused.
    ScratchFolder dir;
    RunResult r = runOnHost(dir, defaultHostFailing(1, R"({"opcode": "0x01070000", "fwStatus": 4, "times": 99})"),
                            {"/c1", "show", "all", "J"});
    // The refused read adds no failure row and fails nothing.
    EXPECT_EQ(r.status, 0);
    nlohmann::json doc = documents(r).at(0);
    EXPECT_FALSE(doc.at("Command Status").contains("Detailed Status"));
    EXPECT_FALSE(doc.at("Response Data").contains("NVCache Information"));
    EXPECT_TRUE(doc.at("Response Data").contains("Capabilities"));
}

TEST(CtrlShowAllE2eFormsTest, OutputFileThatCannotBeMadeFailsTheRun)
{
    for (const char* word : {"all", "kivlog"}) {
        ScratchFolder dir;
        RunResult r = runOnHost(dir, defaultHost(), {"/c1", "show", word, "logfile=missing/out.txt"});
        // The result itself succeeds, so the file's failure is the run's status.
        EXPECT_EQ(r.status, 255) << word;
        EXPECT_NE(r.out.find("Description = Could not generate log file.\n"), std::string::npos) << word;
    }
}

}  // namespace
