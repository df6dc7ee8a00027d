// The drive status command end to end: every progress form on the SAS, SATA and NVMe
// drives of the default host and on a host whose operations stand still (rebuild,
// copyback, clear, erase, sanitize, patrol read, reconfiguration, per LUN and
// namespace, suspended, completed), the capability refusals, the phy error counters,
// key ids, power-on hours, SMART data, telemetry logs and SMART information, and the
// drives' injected faults; text and JSON, whole output and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("drive_status", {
                                                        {"EraseRefused", "drive_ops/EraseUnsupported"},
                                                        {"DefaultReconfigRefused", "drive_ops/ReconfigUnsupported"},
                                                        {"KeyIdRefused", "drive_ops/ReprovisionWithoutSecurity"},
                                                    });

struct DriveStatusCase {
    const char* name;
    std::string host;
    std::vector<std::string> args;
    int exitStatus;
    std::vector<std::vector<std::string>> before{};  // runs first, over the same state
};

void PrintTo(const DriveStatusCase& c, std::ostream* os)
{
    *os << c.name;
}

class DriveStatusE2eTest : public ::testing::TestWithParam<DriveStatusCase> {};

TEST_P(DriveStatusE2eTest, WholeOutputAndExitStatus)
{
    expectCaseRun("drive_status", GetParam());
}

// A device fault of drive `device` on the default host's first controller.
std::string withDeviceFault(const std::string& fault)
{
    return sampleHostWith("default", "\"instance\": 0,",
                          "\"instance\": 0, \"faults\": {\"devices\": [" + fault + "]},");
}

std::string progressHost()
{
    return sampleHost("drive-progress");
}

std::vector<DriveStatusCase> cases()
{
    const std::string def = sampleHost("default");
    const std::string prog = progressHost();
    std::vector<DriveStatusCase> all;
    // Every progress form on the SAS (252:10), SATA (252:6, 252:7) and NVMe (252:8)
    // drives of the default host, and on every drive of the still host.
    const char* forms[] = {"rebuild", "clear", "erase", "replacedrive", "patrolread"};
    static std::vector<std::string> names;
    names.reserve(64);
    for (const char* f : forms) {
        std::string base = f;
        base[0] = static_cast<char>(toupper(base[0]));
        for (const char* suffix : {"", "J"}) {
            names.push_back("Default" + base + suffix);
            std::vector<std::string> args = {"/c0/e252/s6-8,10", "show", f};
            if (*suffix)
                args.push_back("J");
            all.push_back({names.back().c_str(), def, args, 0});
            names.push_back("Still" + base + suffix);
            args[0] = "/c0/e252/sall";
            all.push_back({names.back().c_str(), prog, args, 0});
        }
    }
    std::vector<DriveStatusCase> more = {
        {"StillReconfig", prog, {"/c0/e252/sall", "show", "reconfig"}, 0},
        {"StillReconfigJ", prog, {"/c0/e252/sall", "show", "reconfig", "J"}, 0},
        {"StillPrWord", prog, {"/c0/e252/s5", "show", "pr"}, 0},
        {"DefaultReconfigRefused",
         sampleHostWith("default", "\"pdOperations.supportNVMeReconfigure\": 1",
                        "\"pdOperations.supportNVMeReconfigure\": 0"),
         {"/c0/e252/s8", "show", "reconfig"},
         255},
        {"RebuildRefusedWithoutVds",
         sampleHostWith("drive-progress", "\"supportedFWConfig.maxLDs\": 64", "\"supportedFWConfig.maxLDs\": 0"),
         {"/c0/e252/s0", "show", "rebuild"},
         255},
        {"ReplaceRefusedWithoutVds",
         sampleHostWith("drive-progress", "\"supportedFWConfig.maxLDs\": 64", "\"supportedFWConfig.maxLDs\": 0"),
         {"/c0/e252/s1", "show", "replacedrive"},
         255},
        {"ClearWithoutVds",
         sampleHostWith("drive-progress", "\"supportedFWConfig.maxLDs\": 64", "\"supportedFWConfig.maxLDs\": 0"),
         {"/c0/e252/s2", "show", "clear"},
         0},
        {"EraseRefused",
         sampleHostWith("drive-progress", "\"pdOperations.supportPDSecureErase\": 1",
                        "\"pdOperations.supportPDSecureErase\": 0"),
         {"/c0/e252/s3,11", "show", "erase"},
         255},
        {"PatrolReadRefused",
         sampleHostWith("drive-progress", "\"adapterOperations.supportPatrolRead\": 1",
                        "\"adapterOperations.supportPatrolRead\": 0"),
         {"/c0/e252/s5", "show", "patrolread"},
         255},
        {"RebuildOneMissing", prog, {"/c0/e252/s0,12", "show", "rebuild"}, 255},
        {"RebuildNoDrive", prog, {"/c0/e252/s13", "show", "rebuild", "J"}, 255},
        {"ProgressReadFails",
         sampleHostWith("drive-progress", "\"instance\": 0,",
                        "\"instance\": 0, \"faults\": {\"dcmd\": [{\"opcode\": \"0x02060100\", \"fwStatus\": 3, "
                        "\"times\": 99}]},"),
         {"/c0/e252/s0-1", "show", "rebuild"},
         6},
        // Phy error counters: a SATA log, an NVMe drive refused, a SAS page of two phys.
        {"PhyErrorCounters", def, {"/c0/e252/s6,8,10", "show", "phyerrorcounters"}, 255},
        {"PhyErrorCountersJ", def, {"/c0/e252/s6,8,10", "show", "phyerrorcounters", "J"}, 255},
        {"PhyErrorCountersSas", def, {"/c0/e252/s10", "show", "phyerrorcounters"}, 0},
        {"PhyPageOfAnotherProtocol",
         withDeviceFault("{\"device\": 11, \"opcode\": \"0x4D\", \"page\": \"0x18\", \"patch\": {\"at\": 0, "
                         "\"bytes\": [\"0x19\"]}}"),
         {"/c0/e252/s6,10", "show", "phyerrorcounters"},
         255},
        {"PhyCountersReadFails",
         withDeviceFault(
             "{\"device\": 6, \"opcode\": \"0x85\", \"page\": \"0x11\", \"sense\": {\"key\": 11, \"asc\": 0, "
             "\"ascq\": 0}}"),
         {"/c0/e252/s6,10", "show", "phyerrorcounters"},
         255},
        // Key ids.
        {"KeyIdRefused",
         sampleHostWith("default", "\"adapterOperations.supportVaultin\": 1",
                        "\"adapterOperations.supportVaultin\": 0"),
         {"/c0/e252/s10", "show", "security", "keyid"},
         255},
        {"KeyId", prog, {"/c0/e252/s10-11", "show", "security", "keyid"}, 11},
        {"KeyIdJ", prog, {"/c0/e252/s11", "show", "security", "keyid", "J"}, 0},
        // A self-encrypting drive that is not secured has a key id of none.
        {"KeyIdUnsecuredSed", def, {"/c0/e252/s8", "show", "security", "keyid"}, 0},
        // Power-on hours.
        {"PohIgnoreSelfTest", def, {"/c0/e252/s10", "show", "poh", "ignoreselftest"}, 0},
        {"PohIgnoreSelfTestJ", def, {"/c0/e252/s10", "show", "poh", "ignoreselftest", "J"}, 0},
        {"PohWithSelfTest", def, {"/c0/e252/s10", "show", "poh"}, 0},
        {"PohWithSelfTestJ", def, {"/c0/e252/s10", "show", "poh", "J"}, 0},
        // SMART data.
        {"SmartData", def, {"/c0/e252/s6,10", "show", "smart"}, 0},
        {"SmartDataJ", def, {"/c0/e252/s6,10", "show", "smart", "J"}, 0},
        {"SmartDataReadFails",
         withDeviceFault("{\"device\": 11, \"opcode\": \"0x4D\", \"page\": \"0x2F\", \"sense\": {\"key\": 5, \"asc\": "
                         "\"0x24\", \"ascq\": 0}}"),
         {"/c0/e252/s6,10", "show", "smart"},
         2},
        // SMART switched off: the drive refuses the read for its state, at once.
        {"SmartDataSmartOff", def, {"/c0/e252/s7", "show", "smart"}, 2, {{"/c0/e252/s7", "set", "smartstate=off"}}},
        {"SmartDataSmartOffJ",
         def,
         {"/c0/e252/s7", "show", "smart", "J"},
         2,
         {{"/c0/e252/s7", "set", "smartstate=off"}}},
        // Telemetry logs: the refusals before any drive is read, the drive's rows.
        {"TelemetryLogPage9", def, {"/c0/e252/s8", "show", "telemetrylogs", "logpage=9", "file=t.bin"}, 255},
        {"TelemetryNoBlocks",
         def,
         {"/c0/e252/s8", "show", "telemetrylogs", "logpage=7", "noofblocks=0", "file=t.bin"},
         255},
        {"TelemetryTwoDrives", def, {"/c0/e252/s8-9", "show", "telemetrylogs", "logpage=7", "file=t.bin"}, 255},
        {"TelemetrySata", def, {"/c0/e252/s6", "show", "telemetrylogs", "logpage=7", "file=t.bin"}, 255},
        {"TelemetryLessThanAsked",
         def,
         {"/c0/e252/s8", "show", "telemetrylogs", "logpage=8", "noofblocks=200", "file=t.bin"},
         255},
        {"TelemetryWritten", def, {"/c0/e252/s8", "show", "telemetrylogs", "logpage=7", "file=t.bin"}, 0},
        {"TelemetryWrittenJ", def, {"/c0/e252/s8", "show", "telemetrylogs", "logpage=8", "file=t.bin", "J"}, 0},
        {"TelemetryLogEmpty",
         withDeviceFault("{\"device\": 8, \"opcode\": 2, \"page\": 7, \"patch\": {\"at\": 12, \"bytes\": [0, 0]}}"),
         {"/c0/e252/s8", "show", "telemetrylogs", "logpage=7", "file=t.bin"},
         255},
        // SMART information of each kind of drive.
        {"SmartInformation", def, {"/c0/e252/s6-8,10", "show", "smartinformation"}, 0},
        {"SmartInformationJ", def, {"/c0/e252/s6-8,10", "show", "smartinformation", "J"}, 0},
        {"SmartInformationSasModePageFails",
         withDeviceFault("{\"device\": 11, \"opcode\": \"0x1A\", \"page\": \"0x1C\", \"sense\": {\"key\": 5, \"asc\": "
                         "\"0x24\", \"ascq\": 0}}"),
         {"/c0/e252/s8,10", "show", "smartinformation"},
         2},
        {"SmartInformationSasStartStopFails",
         withDeviceFault("{\"device\": 11, \"opcode\": \"0x4D\", \"page\": \"0x0E\", \"sense\": {\"key\": 5, \"asc\": "
                         "\"0x24\", \"ascq\": 0}}"),
         {"/c0/e252/s10", "show", "smartinformation"},
         2},
        {"SmartInformationSasSelfTestLogFails",
         withDeviceFault("{\"device\": 11, \"opcode\": \"0x4D\", \"page\": \"0x10\", \"sense\": {\"key\": 5, \"asc\": "
                         "\"0x24\", \"ascq\": 0}}"),
         {"/c0/e252/s10", "show", "smartinformation"},
         2},
        {"SmartInformationSataIdentifyFails",
         withDeviceFault("{\"device\": 6, \"opcode\": \"0x85\", \"page\": \"0xEC\", \"sense\": {\"key\": 11, \"asc\": "
                         "0, \"ascq\": 0}}"),
         {"/c0/e252/s6", "show", "smartinformation"},
         2},
        {"SmartInformationSataSelectiveLogFails",
         withDeviceFault("{\"device\": 6, \"opcode\": \"0x85\", \"page\": 9, \"sense\": {\"key\": 11, \"asc\": 0, "
                         "\"ascq\": 0}}"),
         {"/c0/e252/s6", "show", "smartinformation"},
         2},
        {"SmartInformationSataSmartOff",
         sampleHostWith("default", "\"rpm\": 7200,\n            \"health\": {",
                        "\"rpm\": 7200,\n            \"health\": {\"smartEnabled\": false,"),
         {"/c0/e252/s6", "show", "smartinformation"},
         0},
        {"SmartInformationNvmeHealthFails",
         withDeviceFault("{\"device\": 8, \"opcode\": 2, \"page\": 2, \"iocStatus\": \"0x0004\"}"),
         {"/c0/e252/s8,10", "show", "smartinformation"},
         4},
    };
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

INSTANTIATE_TEST_SUITE_P(Runs, DriveStatusE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<DriveStatusCase>& info) {
                             return std::string(info.param.name);
                         });

// A drive as the views show it: its state and status in the drive list with its row of a
// progress form, and the state of its drive group's virtual drive ("none": in no group).
struct Seen {
    std::string drive, status, group;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os)
{
    *os << s.drive << ": " << s.status << ", group " << s.group;
}

// The still host runs each operation on a drive in the state it needs, and its views
// agree: a drive a show finds rebuilding is being rebuilt in the drive list and its
// drive group's virtual drive is degraded (a completed rebuild's drive is online again);
// a copy runs from an online member of an optimal group onto a drive held for it,
// which is in no group; a patrol read runs on an online member of an optimal group.
TEST(DriveStatusStillHost, OperationsRunOnDrivesInTheStateTheyNeed)
{
    ScratchFolder dir;
    auto response = [&](std::vector<std::string> args) {
        args.push_back("J");
        RunResult r = runOnHost(dir, progressHost(), args);
        EXPECT_EQ(r.status, 0) << r.out;
        return nlohmann::json::parse(documentText(r.out)).at("Controllers").at(0).at("Response Data");
    };
    std::map<std::string, nlohmann::json> drives;
    const nlohmann::json list = response({"/c0/eall/sall", "show"});
    for (const nlohmann::json& row : list.at("Drive Information"))
        drives[row.at("EID:Slt")] = row;
    std::map<int, std::string> groupStates;
    const nlohmann::json vds = response({"/c0/vall", "show"});
    for (const nlohmann::json& vd : vds.at("Virtual Drives"))
        groupStates[std::stoi(vd.at("DG/VD").get<std::string>())] = vd.at("State");
    // The drives whose own row of a progress form is not idle, with their status there.
    auto running = [&](const char* form) {
        std::map<std::string, std::string> out;
        const nlohmann::json rows = response({"/c0/e252/sall", "show", form});
        for (const nlohmann::json& row : rows)
            if (!row.contains("LUN/NSID") && row.at("Status") != "Not in progress")
                out[row.at("EID:Slt")] = row.at("Status");
        return out;
    };
    auto groupOf = [&](const std::string& drive) {
        const nlohmann::json& dg = drives.at(drive).at("DG");
        return dg.is_number() ? groupStates.at(dg.get<int>()) : std::string("none");
    };
    auto seen = [&](const std::map<std::string, std::string>& rows) {
        std::vector<Seen> out;
        for (const auto& [drive, status] : rows)
            out.push_back({drive,
                           drives.at(drive).at("State").get<std::string>() + " " +
                               drives.at(drive).at("Status").get<std::string>() + " " + status,
                           groupOf(drive)});
        return out;
    };
    EXPECT_EQ(seen(running("rebuild")), (std::vector<Seen>{{"252:0", "Conf Rebuild In Progress", "Dgrd"},
                                                           {"252:7", "Conf Rebuild Suspended", "Dgrd"},
                                                           {"252:8", "Conf Online Completed", "Optl"},
                                                           {"252:9", "Conf Rebuild In Progress", "Dgrd"}}));
    EXPECT_EQ(seen(running("replacedrive")), (std::vector<Seen>{{"252:1", "Conf Online In Progress", "Optl"},
                                                                {"252:17", "Conf Replace In Progress", "none"}}));
    EXPECT_EQ(seen(running("patrolread")), (std::vector<Seen>{{"252:5", "Conf Online In Progress", "Optl"}}));
    // What runs on unconfigured drives stays on them.
    for (const char* form : {"clear", "erase", "reconfig"})
        for (const Seen& s : seen(running(form)))
            EXPECT_EQ(s.status.substr(0, 6), "UConf ") << form << " " << s.drive;
    // The two drives of the copy name each other as partners; a drive in no copy names none.
    auto partner = [&](const char* slot) {
        const nlohmann::json all = response({std::string("/c0/e252/s") + slot, "show", "all"});
        const nlohmann::json& lu =
            all.at("Drives List").at(0).at("Drive Detailed Information").at("LU/NS 0/- Properties");
        return lu.contains("Replace Drive Partner ID") ? lu.at("Replace Drive Partner ID").get<int>() : -1;
    };
    EXPECT_EQ(partner("1"), 17);
    EXPECT_EQ(partner("17"), 1);
    EXPECT_EQ(partner("5"), -1);
}

// The telemetry file holds the log as the drive gives it from its first byte: the
// header block the drive answered (log identifier, the last blocks of its data
// areas) and its data blocks, as many as asked.
TEST(DriveStatusTelemetryFile, HoldsTheBlocksAsked)
{
    ScratchFolder dir;
    RunResult r = runOnHost(dir, sampleHost("default"),
                            {"/c0/e252/s8", "show", "telemetrylogs", "logpage=7", "noofblocks=3", "file=t.bin"});
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream in(dir.path() + "/t.bin", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 3u * 512);
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[12] | (bytes[13] << 8), 9);
    for (size_t i = 512; i < bytes.size(); ++i) {
        ASSERT_EQ(bytes[i], static_cast<unsigned char>(i * 7 + 7)) << i;
    }
}

// A SMART read refused while SMART is off is not asked again: the drive's state does not
// change by waiting (a drive that aborts is asked 30 times, a second apart).
TEST(DriveStatusSmartOff, TheReadIsRefusedAtOnce)
{
    ScratchFolder dir;
    ASSERT_EQ(runOnHost(dir, sampleHost("default"), {"/c0/e252/s7", "set", "smartstate=off"}).status, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runOnHost(dir, sampleHost("default"), {"/c0/e252/s7", "show", "smart"}).status, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
