// Every sample host in a run of the program, showing what it exists for, and hosts
// that cannot be read failing the program's start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"
#include "platform/HostJson.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("samplehosts",
                                    {
                                        {"DefaultSite", "dispatch/AllControllers"},
                                        {"FaultedAdapterIsUnrecoverable", "dispatch/UnrecoverableController"},
                                    });

std::string sample(const char* name)
{
    return std::string(ZYL_SOURCE_DIR) + "/platform/hosts/" + name;
}

std::string status(const char* controller, const char* result, const std::string& description)
{
    std::string s = "CLI Version = 08.018.003.0014 July 15, 2026\nOperating system = OS\n";
    if (controller != nullptr)
        s += std::string("Controller = ") + controller + "\n";
    return s + "Status = " + result + "\nDescription = " + description + "\n\n";
}

RunResult run(const ScratchFolder& dir, const std::string& host, const std::vector<std::string>& args)
{
    std::vector<std::string> full = args;
    full.push_back("nolog");
    return runProgram(dir, full, {"ZYLCLI2_HOST=" + host}, 0, true);
}

RunResult run(const std::string& host, const std::vector<std::string>& args)
{
    ScratchFolder dir;
    return run(dir, host, args);
}

struct SampleCase {
    const char* name;
    const char* host;
    std::vector<std::string> args;
    int exitStatus;
};

void PrintTo(const SampleCase& c, std::ostream* os)
{
    *os << c.name;
}

class SampleHostE2eTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleHostE2eTest, RunShowsWhatTheHostIsFor)
{
    const SampleCase& c = GetParam();
    RunResult r = run(sample(c.host), c.args);
    EXPECT_EQ(r.status, c.exitStatus);
    expectWholeOutput("samplehosts", c.name, c.args, withoutOs(r.out));
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, SampleHostE2eTest,
    ::testing::Values(
        // Three controllers: the RAID controller, the HBA and the one behind the host
        // NVMe driver.
        SampleCase{"DefaultSite", "default.json", {"/call", "download", "file=fw.rom", "fwtype=2"}, 255},
        // Instances 0, 2 and 5 become controllers 0, 1 and 2.
        SampleCase{"GappedInstancesAreNumberedDensely",
                   "gapped-instances.json",
                   {"/call", "download", "file=fw.rom", "fwtype=2"},
                   255},
        SampleCase{"GappedInstanceFiveIsControllerTwo",
                   "gapped-instances.json",
                   {"/c3", "download", "file=fw.rom", "fwtype=2"},
                   255},
        // An OEM 3 controller is served (an OEM 2 one would be left out).
        SampleCase{
            "Oem3ControllerIsServed", "oem3-controller.json", {"/c0", "download", "file=fw.rom", "fwtype=2"}, 255},
        SampleCase{"BatteryControllerIsServed",
                   "battery-controller.json",
                   {"/c0", "download", "file=fw.rom", "fwtype=2"},
                   255},
        // A RAID 1 member being rebuilt; the host's drive outside any enclosure is in no
        // enclosure's list.
        SampleCase{"DriveBeingRebuilt", "loose-drive.json", {"/c0/eall/sall", "show"}, 0},
        // The drive outside every enclosure, by the name the controller's lists give it.
        SampleCase{"DriveOutsideEnclosuresByItsListedName", "loose-drive.json", {"/c0/e0/s0", "show"}, 0},
        SampleCase{"NoDriveOutsideEnclosuresInThatSlot", "loose-drive.json", {"/c0/e0/s1", "show"}, 255},
        // Driver calls that never reach the driver are a communication failure.
        SampleCase{"FailingDriverIsACommunicationFailure",
                   "failing-driver.json",
                   {"/c0", "download", "file=fw.rom", "fwtype=2"},
                   255},
        SampleCase{"FaultedAdapterIsUnrecoverable",
                   "faulted-adapter.json",
                   {"/c0", "download", "file=fw.rom", "fwtype=2"},
                   255},
        // The firmware's hardware error names the drive in its extended status.
        SampleCase{
            "FirmwareStatusIsReported", "firmware-status.json", {"/c0", "download", "file=fw.rom", "fwtype=2"}, 255}),
    [](const auto& info) { return std::string(info.param.name); });

// A change made through that name is what a later run lists under it.
TEST(SampleHostE2eLooseDriveTest, ChangeByTheListedNameShowsUnderIt)
{
    const std::string host = sample("loose-drive.json");
    ScratchFolder dir;
    RunResult added = run(dir, host, {"/c0/e0/s0", "add", "hotspare"});
    ASSERT_EQ(added.status, 0) << added.out;
    nlohmann::json doc = nlohmann::json::parse(documentText(run(dir, host, {"/c0", "show", "J"}).out), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << doc.dump();
    const nlohmann::json& rows = doc["Controllers"][0]["Response Data"]["PD LIST"];
    const auto loose = std::find_if(rows.begin(), rows.end(),
                                    [](const nlohmann::json& row) { return row.value("EID:Slt", "") == "0:0"; });
    ASSERT_NE(loose, rows.end()) << rows.dump();
    EXPECT_EQ(loose->value("PID", nlohmann::json()), 6);
    EXPECT_EQ(loose->value("State", ""), "GHS");
}

TEST(SampleHostE2eSlowTest, SlowRepliesAreWaitedFor)
{
    auto start = std::chrono::steady_clock::now();
    RunResult r = run(sample("slow-reply.json"), {"/c0", "download", "file=fw.rom", "fwtype=2"});
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(withoutOs(r.out), envelopeOpening() + status("0", "Failure", kUnsupported) + "\n" + kEnd);
    // Discovery alone makes several requests of 250 ms each.
    EXPECT_GE(took, std::chrono::milliseconds(1000));
}

struct BadHostCase {
    const char* name;
    std::string file;  // written into the scratch folder; empty: `path` as it is
    std::string path;
    std::string said;  // on standard error
};

class BadHostE2eTest : public ::testing::TestWithParam<BadHostCase> {};

void PrintTo(const BadHostCase& c, std::ostream* os)
{
    *os << c.name;
}

// A host that cannot be read or parsed is a failed library start, never an empty
// system reported as success.
TEST_P(BadHostE2eTest, LibraryStartFailsWithTheReasonOnStandardError)
{
    const BadHostCase& c = GetParam();
    ScratchFolder dir;
    std::string path = c.path;
    if (!c.file.empty()) {
        dir.write("test.json", c.file);
        path = dir.path() + "/test.json";
    }
    for (const char* form : {"text", "J"}) {
        std::vector<std::string> args = {"/call", "download", "file=fw.rom", "fwtype=2", "nolog"};
        if (std::string(form) == "J")
            args.insert(args.end() - 1, "J");
        RunResult r = runProgram(dir, args, {"ZYLCLI2_HOST=" + path}, 0, true);
        EXPECT_EQ(r.status, 255) << form;
        EXPECT_NE(r.out.find("Failure"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Initialization failed"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("No Controller found"), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_LT(r.err.size(), 400u) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, BadHostE2eTest,
                         ::testing::Values(BadHostCase{"UnknownKey", simHostOf(0, R"("bogus": 1)"), "",
                                                       "instances[0]: unknown key \"bogus\""},
                                           BadHostCase{"NotJson", "[instance 0]\n", "", "line 1, column 3"},
                                           BadHostCase{"Missing", "", "/nonexistent/host.json", "cannot be opened"},
                                           BadHostCase{"Device", "", "/dev/zero", "is not a regular file"},
                                           BadHostCase{"Directory", "", "/tmp", "is not a regular file"},
                                           BadHostCase{"LongGarbage", std::string(100000, 'x'), "",
                                                       "line 1, column 2: syntax error"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- every sample host agrees with itself ------------------------------------------------

// The response of each controller of a run in J, by controller number; in the state of
// `in` when given, else in a fresh one.
std::map<std::string, nlohmann::json> responses(const std::string& host, std::vector<std::string> args,
                                                const ScratchFolder* in = nullptr)
{
    args.push_back("J");
    RunResult r = in ? run(*in, host, args) : run(host, args);
    std::map<std::string, nlohmann::json> out;
    nlohmann::json doc = nlohmann::json::parse(documentText(r.out), nullptr, false);
    if (!doc.is_object() || !doc.contains("Controllers"))
        return out;
    for (const nlohmann::json& c : doc["Controllers"]) {
        const nlohmann::json& status = c.value("Command Status", nlohmann::json::object());
        out[status.value("Controller", "")] = c.value("Response Data", nlohmann::json::object());
    }
    return out;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return s;
}

size_t rowsInState(const nlohmann::json& show, const char* state)
{
    size_t n = 0;
    for (const nlohmann::json& row : show.value("PD LIST", nlohmann::json::array()))
        n += row.value("State", "") == state;
    return n;
}

// The first value under `key` anywhere in a document.
const nlohmann::json* findKey(const nlohmann::json& doc, const std::string& key)
{
    if (doc.is_object()) {
        if (doc.contains(key))
            return &doc[key];
        for (const auto& [k, v] : doc.items())
            if (const nlohmann::json* found = findKey(v, key))
                return found;
    } else if (doc.is_array()) {
        for (const nlohmann::json& v : doc)
            if (const nlohmann::json* found = findKey(v, key))
                return found;
    }
    return nullptr;
}

// Each free extent listed can be taken: a little of it goes to a new virtual drive of
// its group's level and strip (a run of its own, which keeps nothing). Groups of one
// span; the spanned ones are tested end to end.
void expectFreeSpaceTaken(const std::string& host, const std::string& ctrl)
{
    const std::string at = host + " /c" + ctrl;
    // The documents stay alive while the rows found in them are read.
    const nlohmann::json free = responses(host, {"/c" + ctrl, "show", "freespace"})[ctrl];
    const nlohmann::json* rows = findKey(free, "Free Space Details");
    if (!rows || !rows->is_array())
        return;
    for (const nlohmann::json& row : *rows) {
        const std::string dg = std::to_string(row.value("DG", -1));
        const nlohmann::json group = responses(host, {"/c" + ctrl + "/d" + dg, "show"})[ctrl];
        const nlohmann::json* topology = findKey(group, "TOPOLOGY");
        const nlohmann::json after =
            row.contains("AftrVD") && row["AftrVD"].is_number()
                ? responses(host, {"/c" + ctrl + "/v" + std::to_string(row["AftrVD"].get<int>()), "show", "all"})[ctrl]
                : nlohmann::json();
        const nlohmann::json* vd = findKey(after, "Strip Size");
        if (!topology || !topology->is_array() || topology->empty() || !vd)
            continue;
        const std::string level = (*topology)[0].value("Type", "");
        std::string drives;
        bool spanned = false;
        // A member's row and span are numbers; a missing row reads "-".
        for (const nlohmann::json& t : *topology) {
            if (t.value("Type", "") != "DRIVE" || !t.contains("Row") || !t["Row"].is_number())
                continue;
            spanned = spanned || (t.contains("Span") && t["Span"] != 0);
            drives += (drives.empty() ? "" : ",") + t.value("EID:Slot", "");
        }
        if (spanned || level.rfind("RAID", 0) != 0)
            continue;
        const std::string strip = vd->get<std::string>().substr(0, vd->get<std::string>().find(' '));
        RunResult r = run(
            host, {"/c" + ctrl, "add", "vd", "r" + level.substr(4), "size=1GiB", "drives=" + drives, "strip=" + strip});
        EXPECT_EQ(r.status, 0) << at << " free space of DG " << dg << " listed, yet not taken:\n" << r.out;
    }
}

// The virtual drives' levels among the levels the controller supports, and no array
// holding more of them than the limit it reports.
void expectVdsWithinWhatIsSupported(const std::string& at, const nlohmann::json& show)
{
    const nlohmann::json* vds = findKey(show, "VD LIST");
    if (!vds || !vds->is_array())
        return;
    const nlohmann::json* levels = findKey(show, "Supported RAID Levels");
    const nlohmann::json* perArray = findKey(show, "Max VDs Per Array");
    std::string supported = levels && levels->is_string() ? ", " + levels->get<std::string>() + "," : "";
    std::map<std::string, long> onGroup;
    for (const nlohmann::json& vd : *vds) {
        const std::string type = vd.value("TYPE", "");
        if (levels) {
            EXPECT_NE(supported.find(" " + type + ","), std::string::npos) << at << " " << vd.dump();
        }
        const std::string dgvd = vd.value("DG/VD", "");
        ++onGroup[dgvd.substr(0, dgvd.find('/'))];
    }
    for (const auto& [group, count] : onGroup) {
        if (perArray && perArray->is_number()) {
            EXPECT_LE(count, perArray->get<long>()) << at << " DG " << group;
        }
    }
}

// A drive of the controller's own secured under a key names the key the controller
// holds (foreign drives name the keys of the controller they come from).
void expectKeyIdsOfTheKey(const std::string& host, const std::string& ctrl)
{
    const std::string at = host + " /c" + ctrl;
    const nlohmann::json drives = responses(host, {"/c" + ctrl + "/eall/sall", "show"})[ctrl];
    std::set<std::string> foreign;
    if (const nlohmann::json* rows = findKey(drives, "Drive Information"); rows && rows->is_array())
        for (const nlohmann::json& row : *rows)
            if (row.value("DG", nlohmann::json()) == "F")
                foreign.insert(row.value("EID:Slt", ""));
    const nlohmann::json keys = responses(host, {"/c" + ctrl + "/eall/sall", "show", "security", "keyid"})[ctrl];
    const nlohmann::json own = responses(host, {"/c" + ctrl, "show", "security", "keyid"})[ctrl];
    std::string held;
    if (const nlohmann::json* op = findKey(own, "Security Operation"); op && op->is_array() && !op->empty())
        held = (*op)[0].value("Description", "");
    if (!keys.is_array())
        return;
    for (const nlohmann::json& row : keys) {
        const std::string id = row.value("Key-ID", "-");
        if (id != "-" && !foreign.count(row.value("EID:Slt", ""))) {
            EXPECT_EQ(id, held) << at << " " << row.dump();
        }
    }
}

// The rows of a document whose status is `status`.
void rowsWithStatus(const nlohmann::json& doc, const char* status, std::vector<nlohmann::json>& out)
{
    if (doc.is_object() && doc.value("Status", nlohmann::json()) == status)
        out.push_back(doc);
    if (doc.is_object() || doc.is_array())
        for (const nlohmann::json& v : doc)
            rowsWithStatus(v, status, out);
}

// An operation the controller shows suspended is one it can resume: it supports
// suspending and resuming them, and a resume of it is taken.
void expectSuspendedResumable(const std::string& host, const std::string& ctrl, const nlohmann::json& ops)
{
    const std::string c = "/c" + ctrl;
    const struct {
        std::string object, operation;
    } views[] = {{c + "/eall/sall", "rebuild"},
                 {c + "/eall/sall", "copyback"},
                 {c + "/vall", "cc"},
                 {c + "/vall", "init"},
                 {c + "/vall", "bgi"}};
    for (const auto& v : views) {
        std::vector<nlohmann::json> suspended;
        rowsWithStatus(responses(host, {v.object, "show", v.operation})[ctrl], "Suspended", suspended);
        for (const nlohmann::json& row : suspended) {
            EXPECT_EQ(ops.value("Support Operation Suspend Resume", ""), "Yes")
                << host << " " << v.object << " show " << v.operation << " holds " << row.dump();
            std::string object = c + "/v" + std::to_string(row.value("VD", -1));
            if (row.contains("EID:Slt")) {
                const std::string at = row["EID:Slt"].get<std::string>();
                object = c + "/e" + at.substr(0, at.find(':')) + "/s" + at.substr(at.find(':') + 1);
            }
            RunResult r = run(host, {object, "resume", v.operation});
            EXPECT_EQ(r.status, 0) << host << " " << object << " resume " << v.operation << "\n" << r.out;
        }
    }
}

bool anyRequested(const nlohmann::json& rows)
{
    return std::any_of(rows.begin(), rows.end(),
                       [](const nlohmann::json& row) { return row.value("IsRequested", "") == "Yes"; });
}

// The changes a controller shows waiting for a reset against the requests its lists
// name: a personality or function profile listed as requested, a SID credential asked
// for other than the current one; any of them asks for a reset.
void expectPendingAsRequested(const std::string& host, const std::string& ctrl, const nlohmann::json& status,
                              const ScratchFolder* in = nullptr)
{
    const std::string at = host + " /c" + ctrl;
    const std::string c = "/c" + ctrl;
    bool pending = false;
    if (status.contains("Personality Change Pending")) {
        const nlohmann::json list = responses(host, {c, "show", "personality"}, in)[ctrl];
        const bool requested = anyRequested(list.value("Available Personality Information", nlohmann::json::array()));
        EXPECT_EQ(status["Personality Change Pending"] == "Yes", requested) << at;
        pending = pending || requested;
    }
    if (status.contains("Profile Change Pending")) {
        const nlohmann::json list = responses(host, {c, "show", "functionprofile"}, in)[ctrl];
        const bool requested = anyRequested(list.value("Function Profile Information", nlohmann::json::array()));
        EXPECT_EQ(status["Profile Change Pending"] == "Yes", requested) << at;
        pending = pending || requested;
    }
    if (status.contains("SID Credential Change Pending")) {
        const nlohmann::json sid = responses(host, {c, "show", "sidownership"}, in)[ctrl].value(
            "Manage SID Ownership", nlohmann::json::object());
        const std::string requested = sid.value("Requested SID Credential", "None");
        const std::string current = sid.value("Current SID Credential", "");
        const bool shown = status["SID Credential Change Pending"] == "Yes";
        // The list names only a requested FW credential.
        if (requested == "FW" && current != "FW") {
            EXPECT_TRUE(shown) << at;
        }
        if (shown) {
            EXPECT_NE(requested, current) << at;
        }
        pending = pending || shown;
    }
    if (pending && status.contains("Controller Reset Required")) {
        EXPECT_EQ(status["Controller Reset Required"], "Yes") << at;
    }
}

// Every drive the controller's show lists is found by a drive command under the name
// the list gives it, one command per enclosure naming all its slots.
void expectDriveNamesAddressTheDrives(const std::string& host, const std::string& ctrl, const nlohmann::json& show)
{
    const std::string at = host + " /c" + ctrl;
    std::map<std::string, std::map<std::string, nlohmann::json>> listed;  // enclosure -> slot -> PID
    for (const nlohmann::json& row : show.value("PD LIST", nlohmann::json::array())) {
        const std::string name = row.value("EID:Slt", "");
        const size_t colon = name.find(':');
        if (colon == std::string::npos || name.substr(colon + 1) == "-" || name.substr(0, colon) == "-")
            continue;
        listed[name.substr(0, colon)][name.substr(colon + 1)] = row.value("PID", nlohmann::json());
    }
    for (const auto& [encl, slots] : listed) {
        std::string path = "/c" + ctrl + "/e" + encl + "/s";
        for (const auto& [slot, pid] : slots)
            path += (path.back() == 's' ? "" : ",") + slot;
        const nlohmann::json found = responses(host, {path, "show"})[ctrl];
        std::map<std::string, nlohmann::json> got;
        for (const nlohmann::json& row : found.value("Drive Information", nlohmann::json::array())) {
            const std::string name = row.value("EID:Slt", "");
            got[name.substr(name.find(':') + 1)] = row.value("PID", nlohmann::json());
        }
        EXPECT_EQ(got, slots) << at << " " << path << " show\n" << found.dump();
    }
}

// Each controller's views of one host: the system overview against its show, its
// limits and support bits against its objects, its pending changes against its request
// lists, and the address of each expander its phys attach to against the addresses its
// enclosures are reached at.
void expectViewsAgree(const std::string& host, const std::string& ctrl, const nlohmann::json& overview)
{
    const std::string at = host + " /c" + ctrl;
    nlohmann::json show = responses(host, {"/c" + ctrl, "show", "all"})[ctrl];
    expectVdsWithinWhatIsSupported(at, show);
    expectKeyIdsOfTheKey(host, ctrl);
    // A host whose firmware answers are replaced on purpose (an enclosure list that
    // arrives broken, say) shows what it was told to.
    std::ifstream description(host);
    const nlohmann::json described = nlohmann::json::parse(description, nullptr, false);
    if (!findKey(described, "overrides"))
        expectDriveNamesAddressTheDrives(host, ctrl, show);
    if (show.contains("Physical Drives")) {
        EXPECT_EQ(overview.value("PD(s)", nlohmann::json()), show["Physical Drives"]) << at;
    }
    if (show.contains("Virtual Drives") && overview.value("VD(s)", nlohmann::json()).is_number()) {
        EXPECT_EQ(overview["VD(s)"], show["Virtual Drives"]) << at;
    }
    const nlohmann::json& limits = show.value("Max. Supported Config", nlohmann::json::object());
    const long vds = show.value("Virtual Drives", 0L);
    // A firmware that reports no limits at all (every one 0) is a host of its own.
    const bool limitsReported =
        limits.value("Max Number of VDs", 0L) != 0 || limits.value("Max Number of Physical Drives", 0L) != 0;
    if (vds > 0 && limitsReported) {
        EXPECT_GE(limits.value("Max Number of VDs", 0L), vds) << at;
        EXPECT_GE(limits.value("Max Number of Physical Drives", 0L), show.value("Physical Drives", 0L)) << at;
        EXPECT_GE(limits.value("Max Dedicated HSPs", 0L), static_cast<long>(rowsInState(show, "DHS"))) << at;
        EXPECT_GE(limits.value("Max Global HSPs", 0L), static_cast<long>(rowsInState(show, "GHS"))) << at;
    }
    const nlohmann::json& ops = show.value("Supported Controller operations", nlohmann::json::object());
    if (ops.contains("Support Energy Pack")) {
        const bool fitted = show.value("HwCfg", nlohmann::json::object()).value("Energy Pack", "") == "Present";
        EXPECT_EQ(ops["Support Energy Pack"] == "Yes", fitted) << at;
        EXPECT_EQ(ops.value("Support Energy Pack VPD", ""), ops["Support Energy Pack"]) << at;
    }
    expectPendingAsRequested(host, ctrl, show.value("Status", nlohmann::json::object()));
    expectSuspendedResumable(host, ctrl, ops);
    std::set<std::string> reached;
    nlohmann::json enclosures = responses(host, {"/c" + ctrl + "/eall", "show", "all"})[ctrl];
    for (const nlohmann::json& e : enclosures.value("Enclosures", nlohmann::json::array()))
        for (const auto& [key, section] : e.items())
            if (section.is_object())
                for (const nlohmann::json& a : section.value("EnclSasAddress", nlohmann::json::array()))
                    reached.insert(lower(a.value("SAS address", "")));
    expectFreeSpaceTaken(host, ctrl);
    nlohmann::json phys = responses(host, {"/c" + ctrl + "/pall", "show"})[ctrl];
    for (const nlohmann::json& phy : phys.value("SAS Phy Information", nlohmann::json::array())) {
        if (phy.value("DevType", "").find("Expander") != std::string::npos) {
            EXPECT_TRUE(reached.count(lower(phy.value("SASAddress", "")))) << at << " phy " << phy.dump();
        }
    }
}

class SampleHostViewsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleHostViewsTest, EveryControllerAgreesWithItself)
{
    const std::string host = sample(GetParam().c_str());
    nlohmann::json system = responses(host, {"show"})[""];
    const nlohmann::json rows = system.value("System Overview", nlohmann::json::array());
    // A controller in a bad adapter state has a placeholder row and no views.
    for (const nlohmann::json& row : rows) {
        if (row.value("Ctrl", nlohmann::json()).is_number())
            expectViewsAgree(host, std::to_string(row["Ctrl"].get<int>()), row);
    }
}

const char* const kPendingRows[] = {"Personality Change Pending", "Profile Change Pending",
                                    "SID Credential Change Pending", "Controller Reset Required"};

nlohmann::json statusOf(const std::string& host, const std::string& ctrl, const ScratchFolder& dir)
{
    return responses(host, {"/c" + ctrl, "show", "all"}, &dir)[ctrl].value("Status", nlohmann::json::object());
}

// The first row of a list that is not current and may be chosen without force.
std::string choosable(const nlohmann::json& rows, const char* id, const char* mayChoose)
{
    for (const nlohmann::json& row : rows)
        if (row.value("IsCurrent", "") == "No" && row.value(mayChoose, "") == "Yes" && row.contains(id))
            return std::to_string(row[id].get<int>());
    return "";
}

// Each request for the next start that a controller's lists offer, asked for in one
// state: while held its pending flags agree with the lists, and a reset takes them all.
TEST_P(SampleHostViewsTest, RequestsArePendingUntilAReset)
{
    const std::string host = sample(GetParam().c_str());
    ScratchFolder dir;
    const nlohmann::json rows = responses(host, {"show"}, &dir)[""].value("System Overview", nlohmann::json::array());
    for (const nlohmann::json& row : rows) {
        if (!row.value("Ctrl", nlohmann::json()).is_number())
            continue;
        const std::string ctrl = std::to_string(row["Ctrl"].get<int>());
        const std::string c = "/c" + ctrl, at = host + " " + c;
        const nlohmann::json before = statusOf(host, ctrl, dir);
        bool asked = false;
        if (before.contains("Personality Change Pending")) {
            const std::string id = choosable(responses(host, {c, "show", "personality"}, &dir)[ctrl].value(
                                                 "Available Personality Information", nlohmann::json::array()),
                                             "ID", "IsMutable");
            asked = (!id.empty() && run(dir, host, {c, "set", "personality", "id=" + id}).status == 0) || asked;
        }
        if (before.contains("Profile Change Pending")) {
            const std::string id = choosable(responses(host, {c, "show", "functionprofile"}, &dir)[ctrl].value(
                                                 "Function Profile Information", nlohmann::json::array()),
                                             "ProfileID ", "Selectable");
            asked =
                (!id.empty() && run(dir, host, {c, "set", "functionprofile", "profileid=" + id}).status == 0) || asked;
        }
        if (before.contains("SID Credential Change Pending")) {
            const nlohmann::json sid = responses(host, {c, "show", "sidownership"}, &dir)[ctrl].value(
                "Manage SID Ownership", nlohmann::json::object());
            asked = (sid.value("Current SID Credential", "FW") != "FW" &&
                     run(dir, host, {c, "set", "sidownership=FW"}).status == 0) ||
                    asked;
        }
        const nlohmann::json held = statusOf(host, ctrl, dir);
        expectPendingAsRequested(host, ctrl, held, &dir);
        if (!asked)
            continue;
        EXPECT_EQ(held.value("Controller Reset Required", "Yes"), "Yes") << at;
        ASSERT_EQ(run(dir, host, {c, "reset"}).status, 0) << at;
        const nlohmann::json taken = statusOf(host, ctrl, dir);
        for (const char* pending : kPendingRows) {
            if (taken.contains(pending)) {
                EXPECT_EQ(taken[pending], "No") << at << " " << pending;
            }
        }
        expectPendingAsRequested(host, ctrl, taken, &dir);
    }
}

// Changes on every controller of a sample host, in turn over one state: each run after
// a change reads the state, and none is refused on standard error (a state that a later
// run could not read, or that could not be written).
TEST_P(SampleHostViewsTest, ChangeSequencesLeaveAStateEveryLaterRunReads)
{
    const std::string host = sample(GetParam().c_str());
    const std::vector<std::vector<std::string>> changes = {
        {"/fall", "import", "securitykey=ForeignKey#1", "keyid=FOREIGN-KEY-ID"},
        {"/fall", "delete"},
        {"", "set", "rebuildrate=35"},
        {"/fall", "delete", "securitykey=ForeignKey#1", "keyid=FOREIGN-KEY-ID"},
    };
    ScratchFolder dir;
    const nlohmann::json rows = responses(host, {"show"}, &dir)[""].value("System Overview", nlohmann::json::array());
    for (const nlohmann::json& row : rows) {
        if (!row.value("Ctrl", nlohmann::json()).is_number())
            continue;
        const std::string c = "/c" + std::to_string(row["Ctrl"].get<int>());
        for (const std::vector<std::string>& change : changes) {
            std::vector<std::string> args(change.begin() + 1, change.end());
            args.insert(args.begin(), c + change[0]);
            const RunResult r = run(dir, host, args);
            EXPECT_EQ(r.err.find("host state file"), std::string::npos)
                << host << " " << args[0] << " " << args[1] << "\n"
                << r.err;
        }
        const RunResult r = run(dir, host, {c, "show"});
        EXPECT_EQ(r.err.find("host state file"), std::string::npos) << host << " " << c << "\n" << r.err;
    }
}

std::vector<std::string> sampleHosts()
{
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(std::string(ZYL_SOURCE_DIR) + "/platform/hosts"))
        if (f.path().extension() == ".json")
            names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Hosts, SampleHostViewsTest, ::testing::ValuesIn(sampleHosts()), [](const auto& info) {
    std::string name = info.param.substr(0, info.param.size() - 5);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

}  // namespace
