// The program in a folder that another user may write, against a firmware that lies:
// planted files in place of every file it reads or writes, secrets spelled every way,
// a lying array header, and command lines and hosts that are long but must stay fast.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"
#include "platform/HostJson.h"
#include "support/FirmwareImage.h"

namespace fs = std::filesystem;

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("unkept_device", {
                                                         {"EnclosureDownloadDeferredBusy", "EnclosureDownloadBusy"},
                                                         {"EnclosureDownloadDeferredUnkept", "EnclosureDownloadUnkept"},
                                                     });

// Far more than any of these runs needs, even under the sanitizers on a loaded machine;
// a hang (a FIFO, a lock waited on for ever) is killed at this point.
constexpr unsigned kKillAfterSeconds = 120;
// Under the sanitizers a run of the sample host takes a fraction of a second of the
// processor: a bound on its own processor time, whatever else loads the machine.
constexpr double kRunBoundSeconds = 10.0;

struct TimedRun {
    RunResult result;
    double seconds;     // wall time: catches a run that waits (a FIFO, a lock)
    double cpuSeconds;  // the program's own processor time: catches work that grows too fast,
                        // whatever else loads the machine
};

double childCpuSeconds()
{
    struct rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

TimedRun timedRun(const ScratchFolder& dir, const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {})
{
    double cpuBefore = childCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    RunResult r = runProgram(dir, args, env, kKillAfterSeconds);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {r, took.count(), childCpuSeconds() - cpuBefore};
}

// Writes the default host with `instance0` (members of its first instance) added and
// returns the setting that names it.
std::string defaultHostAdding(const ScratchFolder& dir, const std::string& instance0)
{
    const std::string at = "\"instance\": 0,";
    dir.write("changed.host", defaultHostWith(at, at + " " + instance0 + ","));
    return "ZYLCLI2_HOST=" + dir.path() + "/changed.host";
}

// Members of an instance that answer one buffer of a DCMD with a raw record of fields.
std::string rawDcmdBuffer(const std::string& opcode, const std::string& buffer, const std::string& fields)
{
    return R"("overrides": {"dcmd": [{"opcode": ")" + opcode + R"(", "buffers": {")" + buffer +
           R"(": {"kind": "raw", )" + fields + "}}}]}";
}

bool exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// ---- planted files ---------------------------------------------------------------

enum class Plant { Fifo, Symlink, HardLink, OtherOwner, Directory };
enum class Role { ToolConfig, LibraryConfig, ToolLog, LibraryLog, LibraryRotated, ToolRotated };

const char* plantName(Plant p)
{
    switch (p) {
    case Plant::Fifo:
        return "Fifo";
    case Plant::Symlink:
        return "Symlink";
    case Plant::HardLink:
        return "HardLink";
    case Plant::OtherOwner:
        return "OtherOwner";
    default:
        return "Directory";
    }
}

struct RoleSetup {
    const char* name;
    const char* file;     // the name the planted file takes
    const char* content;  // what a planted file holds
    // Trusted files of our own that make the program reach the planted name.
    std::vector<std::pair<const char*, std::string>> ours;
};

RoleSetup setupOf(Role r)
{
    switch (r) {
    case Role::ToolConfig:
        return {"ToolConfig", "zylcli2conf.ini", "LOGFILENAME=planted.log\n", {}};
    case Role::LibraryConfig:
        return {"LibraryConfig", "arklib8conf.ini", "DEBUGLEVEL=2\nDEBUGLOGFILENAME=planted.txt\n", {}};
    case Role::ToolLog:
        return {"ToolLog", "zylcli2.log", "theirs\n", {}};
    case Role::LibraryLog:
        return {"LibraryLog", "arklib8debug.txt", "theirs\n", {{"arklib8conf.ini", "DEBUGLEVEL=2\n"}}};
    case Role::LibraryRotated:
        // Our log is over its 1 KiB limit, so the first line rotates it onto the planted name.
        return {"LibraryRotated",
                "arklib8debug.txt.1",
                "theirs\n",
                {{"arklib8conf.ini", "DEBUGLEVEL=2\nROTATELOGSIZE=1\nDEBUGLOGFILECOUNT=2\n"},
                 {"arklib8debug.txt", std::string(2048, 'o')}}};
    default:
        return {"ToolRotated",
                "zylcli2.log.1",
                "theirs\n",
                {{"zylcli2conf.ini", "ROTATELOGSIZE=0\n"}, {"zylcli2.log", "ours\n"}}};
    }
}

class PlantedFileTest : public ::testing::TestWithParam<std::tuple<Role, Plant>> {
 protected:
    void plant(const RoleSetup& s, Plant p)
    {
        const std::string at = dir_.path() + "/" + s.file;
        target_ = outside_.path() + "/target";
        switch (p) {
        case Plant::Fifo:
            ASSERT_EQ(mkfifo(at.c_str(), 0666), 0);
            break;
        case Plant::Symlink:
            outside_.write("target", s.content);
            ASSERT_EQ(symlink(target_.c_str(), at.c_str()), 0);
            break;
        case Plant::HardLink:
            outside_.write("target", s.content);
            ASSERT_EQ(link(target_.c_str(), at.c_str()), 0);
            break;
        case Plant::OtherOwner:
            dir_.write(s.file, s.content, 0644);
            ASSERT_EQ(chown(at.c_str(), 65534, 65534), 0);
            break;
        case Plant::Directory:
            ASSERT_EQ(mkdir(at.c_str(), 0777), 0);
            break;
        }
    }

    // The planted file is exactly as it was planted.
    void expectUntouched(const RoleSetup& s, Plant p)
    {
        const std::string at = dir_.path() + "/" + s.file;
        struct stat st;
        ASSERT_EQ(lstat(at.c_str(), &st), 0);
        switch (p) {
        case Plant::Fifo:
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
            break;
        case Plant::Symlink:
            EXPECT_TRUE(S_ISLNK(st.st_mode));
            EXPECT_EQ(outside_.read("target"), s.content);
            break;
        case Plant::HardLink:
            EXPECT_EQ(st.st_nlink, 2u);
            EXPECT_EQ(outside_.read("target"), s.content);
            break;
        case Plant::OtherOwner:
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(dir_.read(s.file), s.content);
            break;
        case Plant::Directory:
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_TRUE(fs::is_empty(at));
            break;
        }
    }

    ScratchFolder dir_;
    ScratchFolder outside_;
    std::string target_;
};

TEST_P(PlantedFileTest, RunEndsInTimeAndLeavesThePlantedFileAlone)
{
    const auto [role, kind] = GetParam();
    if (kind == Plant::OtherOwner && geteuid() != 0)
        GTEST_SKIP() << "another owner needs root";
    const RoleSetup s = setupOf(role);

    // The same command in a clean folder decides the status every run must end with.
    ScratchFolder clean;
    RunResult reference = runProgram(clean, {"/c0", "show", "events"}, {}, kKillAfterSeconds);

    for (const auto& [name, text] : s.ours)
        dir_.write(name, text);
    plant(s, kind);
    TimedRun run = timedRun(dir_, {"/c0", "show", "events"});
    EXPECT_LT(run.cpuSeconds, kRunBoundSeconds);
    EXPECT_NE(run.result.status, -1);
    EXPECT_EQ(run.result.status, reference.status) << run.result.out;
    EXPECT_EQ(run.result.out, reference.out);
    expectUntouched(s, kind);

    const std::string d = dir_.path() + "/";
    // A configuration file is read only when it is a regular file of ours or root's that
    // nobody else can write, and never through a link, a hard one (a second name of a
    // root-owned file elsewhere) included. Refused, the run goes on with the defaults.
    switch (role) {
    case Role::ToolConfig:
        EXPECT_FALSE(exists(d + "planted.log"));
        EXPECT_TRUE(exists(d + "zylcli2.log"));
        break;
    case Role::LibraryConfig:
        EXPECT_FALSE(exists(d + "planted.txt"));
        EXPECT_FALSE(exists(d + "arklib8debug.txt"));
        break;
    case Role::LibraryRotated:
        // Our log is not renamed over the planted name; its lines are dropped instead.
        EXPECT_EQ(dir_.read("arklib8debug.txt"), std::string(2048, 'o'));
        break;
    case Role::ToolRotated:
        // Our log is not rotated onto the planted name; it keeps growing instead.
        EXPECT_EQ(dir_.read("zylcli2.log").rfind("ours\n", 0), 0u);
        break;
    default:
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, PlantedFileTest,
                         ::testing::Combine(::testing::Values(Role::ToolConfig, Role::LibraryConfig, Role::ToolLog,
                                                              Role::LibraryLog, Role::LibraryRotated,
                                                              Role::ToolRotated),
                                            ::testing::Values(Plant::Fifo, Plant::Symlink, Plant::HardLink,
                                                              Plant::OtherOwner, Plant::Directory)),
                         [](const ::testing::TestParamInfo<std::tuple<Role, Plant>>& info) {
                             return std::string(setupOf(std::get<0>(info.param)).name) +
                                    plantName(std::get<1>(info.param));
                         });

TEST(PlantedFileTest, ConfigurationLinkToARootFileIsRefused)
{
    // /etc/hostname and its kin belong to root; a link to such a file is still a link.
    ScratchFolder dir;
    ScratchFolder root;
    root.write("conf", "LOGFILENAME=planted.log\n", 0644);
    if (geteuid() == 0) {
        ASSERT_EQ(chown((root.path() + "/conf").c_str(), 0, 0), 0);
    }
    ASSERT_EQ(symlink((root.path() + "/conf").c_str(), (dir.path() + "/zylcli2conf.ini").c_str()), 0);
    TimedRun run = timedRun(dir, {"/c0", "show", "events"});
    EXPECT_LT(run.cpuSeconds, kRunBoundSeconds);
    EXPECT_NE(run.result.status, -1);
    EXPECT_FALSE(exists(dir.path() + "/planted.log"));
    EXPECT_TRUE(exists(dir.path() + "/zylcli2.log"));
}

// ---- the state file ------------------------------------------------------------------

// What `set jbod` prints when the firmware cannot keep the change.
const char kUnkeptJbod[] = R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = Set PD JBOD Failed.

Detailed Status :
===============

---------------------------------------------------------------------------------------------------
EID:Slt PID Status ErrType ErrCd ErrMsg                                                            
---------------------------------------------------------------------------------------------------
252:6     6 Failed DCMD      0x7 The requested operation is not possible because of a flash error. 
---------------------------------------------------------------------------------------------------



</string></list></output>)zz";

// What `set jbod` and a VD rename print while another run holds the controller: the
// firmware cannot take the request now, and the row says so.
const char kBusyJbod[] = R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = Set PD JBOD Failed.

Detailed Status :
===============

---------------------------------------------------------------------------------------------
EID:Slt PID Status ErrType ErrCd ErrMsg                                                      
---------------------------------------------------------------------------------------------
252:6     6 Failed IOC       0x2 IOC Status: The IOC cannot process the request at this time 
---------------------------------------------------------------------------------------------



</string></list></output>)zz";

const char kBusyRename[] = R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = None

Detailed Status :
===============

---------------------------------------------------------------------------------------------------
VD Property Value Status ErrType ErrCd ErrMsg                                                      
---------------------------------------------------------------------------------------------------
 0 Name     abc   Failed IOC       0x2 IOC Status: The IOC cannot process the request at this time 
---------------------------------------------------------------------------------------------------



</string></list></output>)zz";

// Every name in a folder with its kind, and a regular file's bytes.
std::map<std::string, std::string> folderSnapshot(const std::string& path)
{
    std::map<std::string, std::string> seen;
    for (const auto& e : fs::directory_iterator(path)) {
        struct stat st;
        lstat(e.path().c_str(), &st);
        std::string what = std::to_string(st.st_mode & S_IFMT) + ":" + std::to_string(st.st_uid);
        if (S_ISREG(st.st_mode)) {
            std::ifstream in(e.path(), std::ios::binary);
            what += ":" + std::string(std::istreambuf_iterator<char>(in), {});
        }
        seen[e.path().filename()] = what;
    }
    return seen;
}

struct UnkeptCase {
    const char* name;
    // Plants what the run finds and returns the state file's name.
    std::string (*plant)(const ScratchFolder& dir, const ScratchFolder& outside);
    const char* why;  // in the message on standard error
    bool needsRoot = false;
    bool lockMade = false;  // the name holds a file of ours: its lock may be made beside it
};

void PrintTo(const UnkeptCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string stateIn(const ScratchFolder& dir)
{
    return dir.path() + "/host.state";
}

std::string stateHolding(const ScratchFolder& dir, const std::string& text)
{
    dir.write("host.state", text);
    return stateIn(dir);
}

const std::string kStateHead = R"({"format": "zylcli2-state", "version": 1, "controllers": [)";

class UnkeptChangeTest : public ::testing::TestWithParam<UnkeptCase> {};

TEST_P(UnkeptChangeTest, FailsLeavesEveryFileAndTheNextRunAgrees)
{
    const UnkeptCase& c = GetParam();
    if (c.needsRoot && geteuid() != 0)
        GTEST_SKIP() << "needs root";
    ScratchFolder dir, outside;
    const std::string state = c.plant(dir, outside);
    const auto before = folderSnapshot(dir.path()), outsideBefore = folderSnapshot(outside.path());
    const bool rootLockBefore = exists("/.lock"), zeroLockBefore = exists("/dev/zero.lock");
    const std::vector<std::string> env = {"ZYLCLI2_STATE=" + state};
    RunResult r = runProgram(dir, {"/c0/e252/s6", "set", "jbod", "nolog"}, env, kKillAfterSeconds, true);
    EXPECT_EQ(r.status, 7);  // the flash error
    EXPECT_EQ(withoutOs(r.out), envelopeOpening() + withVersion(kUnkeptJbod));
    EXPECT_NE(r.err.find("; the change is refused\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    // Nothing was written, nothing made beside the name.
    auto after = folderSnapshot(dir.path());
    if (c.lockMade)
        after.erase("host.state.lock");
    EXPECT_EQ(after, before);
    EXPECT_EQ(folderSnapshot(outside.path()), outsideBefore);
    EXPECT_EQ(exists("/.lock"), rootLockBefore);
    EXPECT_EQ(exists("/dev/zero.lock"), zeroLockBefore);
    // The next run agrees with what the first reported: the drive is unconfigured still.
    RunResult next = runProgram(dir, {"/c0/e252/s6", "show", "nolog"}, env, kKillAfterSeconds, true);
    EXPECT_EQ(next.status, 0);
    EXPECT_NE(next.out.find("\n252:6     6 UConf Good"), std::string::npos) << next.out;
}

INSTANTIATE_TEST_SUITE_P(
    States, UnkeptChangeTest,
    ::testing::Values(
        UnkeptCase{"Symlink",
                   [](const ScratchFolder& dir, const ScratchFolder& outside) {
                       outside.write("state", kStateHead + "]}");
                       symlink((outside.path() + "/state").c_str(), stateIn(dir).c_str());
                       return stateIn(dir);
                   },
                   "is not a regular file of ours"},
        UnkeptCase{"OtherUsersFile",
                   [](const ScratchFolder& dir, const ScratchFolder&) {
                       std::string at = stateHolding(dir, kStateHead + "]}");
                       chown(at.c_str(), 65534, 65534);
                       return at;
                   },
                   "belongs to another user", true},
        UnkeptCase{"Fifo",
                   [](const ScratchFolder& dir, const ScratchFolder&) {
                       mkfifo(stateIn(dir).c_str(), 0600);
                       return stateIn(dir);
                   },
                   "is not a regular file"},
        UnkeptCase{"Directory",
                   [](const ScratchFolder& dir, const ScratchFolder&) {
                       mkdir(stateIn(dir).c_str(), 0700);
                       return stateIn(dir);
                   },
                   "is not a regular file of ours"},
        UnkeptCase{"DevZero", [](const ScratchFolder&, const ScratchFolder&) { return std::string("/dev/zero"); },
                   "is not a regular file of ours"},
        UnkeptCase{"Root", [](const ScratchFolder&, const ScratchFolder&) { return std::string("/"); },
                   "is not a regular file of ours"},
        UnkeptCase{"FolderMissing",
                   [](const ScratchFolder& dir, const ScratchFolder&) { return dir.path() + "/missing/host.state"; },
                   "cannot be opened: No such file or directory"},
        UnkeptCase{"LockFilePlanted",
                   [](const ScratchFolder& dir, const ScratchFolder& outside) {
                       outside.write("lock", "");
                       symlink((outside.path() + "/lock").c_str(), (stateIn(dir) + ".lock").c_str());
                       return stateIn(dir);
                   },
                   ".lock' cannot be opened"},
        UnkeptCase{"Corrupt",
                   [](const ScratchFolder& dir, const ScratchFolder&) { return stateHolding(dir, "{\"format\""); },
                   "cannot be read (line 1", false, true},
        UnkeptCase{"NewerVersion",
                   [](const ScratchFolder& dir, const ScratchFolder&) {
                       return stateHolding(dir, R"({"format": "zylcli2-state", "version": 2, "controllers": []})");
                   },
                   "cannot be read (", false, true},
        UnkeptCase{"UnknownKey",
                   [](const ScratchFolder& dir, const ScratchFolder&) {
                       return stateHolding(dir, kStateHead + R"(], "written": "later"})");
                   },
                   "unknown key \"written\"", false, true},
        UnkeptCase{"OverFourMebibytes",
                   [](const ScratchFolder& dir, const ScratchFolder&) {
                       return stateHolding(dir, kStateHead + "]" + std::string(4u << 20, ' ') + "}");
                   },
                   "is larger than 4194304 bytes", false, true},
        UnkeptCase{"OfAnotherHost",
                   [](const ScratchFolder& dir, const ScratchFolder&) {
                       return stateHolding(dir, R"({"format": "zylcli2-state", "version": 1, "description": ")" +
                                                    std::string(32, '0') + R"(", "controllers": []})");
                   },
                   "belongs to another host description; it is left as it is", false, true},
        UnkeptCase{"SixtyFiveControllers",
                   [](const ScratchFolder& dir, const ScratchFolder&) {
                       std::string text = kStateHead;
                       for (int i = 0; i < 65; ++i)
                           text +=
                               (i ? ",{\"instance\": " : "{\"instance\": ") + std::to_string(i) + ", \"model\": {}}";
                       return stateHolding(dir, text + "]}");
                   },
                   "cannot be read (", false, true}),
    [](const ::testing::TestParamInfo<UnkeptCase>& info) { return std::string(info.param.name); });

// A run on a sample host written into the scratch folder (as runOnHost), its standard
// error kept.
RunResult runKeepingErr(const ScratchFolder& dir, const std::string& host, std::vector<std::string> args)
{
    dir.write("test.host", host);
    args.push_back("nolog");
    RunResult r = runProgram(dir, args, {"ZYLCLI2_HOST=" + dir.path() + "/test.host"}, kKillAfterSeconds, true);
    r.out = withoutOs(r.out);
    return r;
}

// A state made on one sample host is refused on another, which shows its own
// description and takes no change; the file stays as it was, its own host still reads
// every change it holds.
TEST(StateOfAnotherHostTest, IsRefusedLeftAsItIsAndStillReadByItsOwn)
{
    ScratchFolder dir, fresh;
    ASSERT_EQ(runOnHost(dir, sampleHost("default"), {"/c0/v1", "del", "force"}).status, 0);
    const std::string saved = dir.read("host.state");
    const std::string refused = "host state file '" + stateIn(dir) + "' belongs to another host description";
    const std::vector<std::string> show = {"/c0/vall", "show"};
    RunResult other = runKeepingErr(dir, sampleHost("vd-ops"), show);
    EXPECT_EQ(other.err, refused + "; the description is used and changes are refused while it stands\n");
    EXPECT_EQ(other.out, runOnHost(fresh, sampleHost("vd-ops"), show).out);
    const std::vector<std::string> create = {"/c0", "add", "vd", "r0", "drives=70:7"};
    RunResult change = runKeepingErr(dir, sampleHost("vd-ops"), create);
    EXPECT_NE(change.err.find(refused + "; it is left as it is; the change is refused\n"), std::string::npos)
        << change.err;
    expectWholeOutput("hostile", "ChangeOnAnotherHostsState", create, change.out);
    EXPECT_EQ(dir.read("host.state"), saved);
    RunResult own = runKeepingErr(dir, sampleHost("default"), {"/c0/v1", "show"});
    EXPECT_EQ(own.err, "");
    EXPECT_NE(own.out.find("Invalid VD number"), std::string::npos) << own.out;
}

TEST(StateLockTest, AHeldLockEndsAChangeInTimeWhileShowsStillAnswer)
{
    ScratchFolder dir;
    int held = ::open((stateIn(dir) + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);  // a command stopped halfway through its change
    TimedRun show = timedRun(dir, {"/c0", "show", "nolog"});
    EXPECT_EQ(show.result.status, kPlainShowExit);
    EXPECT_LT(show.cpuSeconds, kRunBoundSeconds);
    double cpuBefore = childCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    RunResult change = runProgram(dir, {"/c0/e252/s6", "set", "jbod", "nolog"}, {}, kKillAfterSeconds, true);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(change.status, 2);  // the IOC status
    EXPECT_EQ(withoutOs(change.out), envelopeOpening() + withVersion(kBusyJbod));
    EXPECT_NE(change.err.find("host state file '" + stateIn(dir) + "': lock file '" + stateIn(dir) +
                              ".lock' is held by another run (waited 3 seconds); the change is refused\n"),
              std::string::npos)
        << change.err;
    EXPECT_LT(took.count(), kKillAfterSeconds);                  // it ends by itself
    EXPECT_LT(childCpuSeconds() - cpuBefore, kRunBoundSeconds);  // it waits, it does not spin
    RunResult rename = runProgram(dir, {"/c0/v0", "set", "name=abc", "nolog"}, {}, kKillAfterSeconds, true);
    EXPECT_EQ(rename.status, 1);
    EXPECT_EQ(withoutOs(rename.out), envelopeOpening() + withVersion(kBusyRename));
    ::close(held);
    RunResult after = runProgram(dir, {"/c0/e252/s6", "set", "jbod", "nolog"}, {}, kKillAfterSeconds);
    EXPECT_EQ(after.status, 0) << after.out;
    RunResult renamed = runProgram(dir, {"/c0/v0", "set", "name=abc", "nolog"}, {}, kKillAfterSeconds);
    EXPECT_EQ(renamed.status, 0) << renamed.out;
}

// A show that finds the controller at work on its own keeps what it saw, but never at
// the cost of its answer: with the state held by another run it waits for nothing, says
// nothing and keeps nothing; once the state is free the same show keeps its time, and of
// a controller no state holds yet when its history began, beside the state and no state.
TEST(StateLockTest, AShowKeepsWhatItSawOnlyWhenTheStateIsFree)
{
    ScratchFolder dir;
    const std::vector<std::string> checks = {"/c0/vall", "show", "cc"};  // two described checks run
    int held = ::open((stateIn(dir) + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    auto start = std::chrono::steady_clock::now();
    RunResult busy = runKeepingErr(dir, defaultHost(), checks);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(busy.status, 0) << busy.out;
    EXPECT_EQ(busy.err, "");
    EXPECT_LT(took.count(), 3.0);  // a change would wait 3 seconds
    EXPECT_FALSE(std::filesystem::exists(stateIn(dir)));
    EXPECT_FALSE(std::filesystem::exists(stateIn(dir) + ".mark"));
    ::close(held);
    RunResult kept = runKeepingErr(dir, defaultHost(), checks);
    EXPECT_EQ(kept.err, "");
    EXPECT_EQ(kept.out, busy.out);
    EXPECT_FALSE(std::filesystem::exists(stateIn(dir)));
    const std::string began = std::to_string(kE2eHostMsValue);
    EXPECT_EQ(dir.read("host.state.mark").rfind("zylcli2-mark 1\n0 " + began + " " + began + " ", 0), 0u)
        << dir.read("host.state.mark");
    // A minute later the checks have run on from then, and only the time is kept again.
    const std::vector<std::string> minute{"ZYLCLI2_HOST=" + dir.path() + "/test.host",
                                          "ZYLCLI2_SIM_NOW=" + std::to_string(kE2eHostMsValue + 60000)};
    RunResult later = runProgram(dir, {"/c0/vall", "show", "cc", "nolog"}, minute, kKillAfterSeconds, true);
    EXPECT_EQ(later.status, 0) << later.out;
    EXPECT_EQ(later.err, "");
    EXPECT_NE(later.out, kept.out);
    EXPECT_FALSE(std::filesystem::exists(stateIn(dir)));
    EXPECT_EQ(dir.read("host.state.mark")
                  .rfind("zylcli2-mark 1\n0 " + std::to_string(kE2eHostMsValue + 60000) + " " + began + " ", 0),
              0u)
        << dir.read("host.state.mark");
    // Once the state holds the controller, a read keeps only its time, beside the state.
    ASSERT_EQ(runProgram(dir, {"/c0/v0", "set", "name=abc", "nolog"}, minute, kKillAfterSeconds).status, 0);
    const std::string saved = dir.read("host.state");
    EXPECT_FALSE(std::filesystem::exists(stateIn(dir) + ".mark"));
    RunResult held60 = runProgram(dir, {"/c0/vall", "show", "cc", "nolog"}, minute, kKillAfterSeconds, true);
    EXPECT_EQ(held60.out, later.out);
    const std::vector<std::string> two{"ZYLCLI2_HOST=" + dir.path() + "/test.host",
                                       "ZYLCLI2_SIM_NOW=" + std::to_string(kE2eHostMsValue + 120000)};
    EXPECT_EQ(runProgram(dir, {"/c0/vall", "show", "cc", "nolog"}, two, kKillAfterSeconds, true).status, 0);
    EXPECT_EQ(dir.read("host.state"), saved);
    EXPECT_EQ(dir.read("host.state.mark"), "zylcli2-mark 1\n0 " + std::to_string(kE2eHostMsValue + 120000) + "\n");
}

// A command over many objects waits for a held lock once: the first object's change
// waits its time and is refused as busy, every later one is refused at once, and a
// later run finds nothing changed.
TEST(StateLockTest, ACommandOverManyObjectsWaitsOnce)
{
    const struct {
        const char* name;
        const char* host;
        std::vector<std::string> change;
        int exitStatus;
        std::vector<std::string> read;  // a later run that would show the change
    } cases[] = {
        // 16 drives: one wait, not 48 seconds.
        {"LocateEveryDriveBusy", "default", {"/c0/e252/sall", "start", "locate"}, 2, {"/c0/e252/sall", "show", "all"}},
        // 24 phys: one wait, not 72 seconds.
        {"PhyResetEveryPhyBusy",
         "topology",
         {"/c0/pall", "reset", "phyerrorcounters"},
         255,
         {"/c0/pall", "show", "all"}},
    };
    for (const auto& c : cases) {
        for (const bool json : {false, true}) {
            const std::string name = std::string(c.name) + (json ? "J" : "");
            SCOPED_TRACE(name);
            ScratchFolder dir;
            const std::string host = sampleHost(c.host);
            const std::string before = runKeepingErr(dir, host, c.read).out;
            int held = ::open((stateIn(dir) + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
            ASSERT_GE(held, 0);
            ASSERT_EQ(flock(held, LOCK_EX), 0);
            std::vector<std::string> args = c.change;
            if (json)
                args.push_back("J");
            const double cpuBefore = childCpuSeconds();
            auto start = std::chrono::steady_clock::now();
            RunResult busy = runKeepingErr(dir, host, args);
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            ::close(held);
            EXPECT_EQ(busy.status, c.exitStatus);
            expectWholeOutput("hostile", name.c_str(), args, busy.out);
            EXPECT_LT(took.count(), kKillAfterSeconds);  // it ends by itself
            EXPECT_LT(childCpuSeconds() - cpuBefore, kRunBoundSeconds);
            const std::string lock = "lock file '" + stateIn(dir) + ".lock'";
            size_t waited = 0, refused = 0;
            for (size_t at = 0;
                 (at = busy.err.find(lock + " is held by another run (waited 3 seconds)", at)) != std::string::npos;
                 ++at)
                ++waited;
            for (size_t at = 0; (at = busy.err.find(lock + " is still held by another run", at)) != std::string::npos;
                 ++at)
                ++refused;
            EXPECT_EQ(waited, 1u) << busy.err;
            EXPECT_GT(refused, 0u) << busy.err;
            EXPECT_EQ(runKeepingErr(dir, host, c.read).out, before);
        }
    }
}

// A drive or enclosure change that goes to the device (SCSI through the controller)
// and that the controller cannot keep fails with the reason, and a later run reads
// what it read before; the same change kept shows in that read.
using Witness =
    std::function<std::string(const ScratchFolder&, const std::string& host, const std::vector<std::string>& env)>;

// A later run of a read that shows the change.
Witness laterRead(std::vector<std::string> args)
{
    return [args](const ScratchFolder& dir, const std::string& host, const std::vector<std::string>& env) {
        return runOnHost(dir, host, args, env).out;
    };
}

// What the host kept of the enclosure's device, for a change no view shows (the tool
// sets the enclosure clock and never reads it; a deferred image shows only once
// activated): an entry of the folder's state file ("absent" without it).
Witness keptEntry(std::string key)
{
    return [key](const ScratchFolder& dir, const std::string&, const std::vector<std::string>&) {
        std::smatch m;
        const std::string state = dir.read("host.state");
        return std::regex_search(state, m, std::regex("\"" + key + "\": *(\"[^\"]*\"|[0-9]+)")) ? m[1].str() : "absent";
    };
}

struct UnkeptDeviceCase {
    const char* name;
    std::vector<std::string> change;
    Witness witness;
};

void PrintTo(const UnkeptDeviceCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnkeptDeviceChangeTest : public ::testing::TestWithParam<UnkeptDeviceCase> {};

TEST_P(UnkeptDeviceChangeTest, FailsWithItsReasonAndTheNextRunReadsNoChange)
{
    const UnkeptDeviceCase& c = GetParam();
    const std::string host = defaultHost();
    const std::string image = firmwareImage(100000, "N710");
    std::string unchanged;
    {
        ScratchFolder dir;
        unchanged = c.witness(dir, host, {});
        dir.write("fw.bin", image);
        EXPECT_EQ(runOnHost(dir, host, c.change).status, 0);
        EXPECT_NE(c.witness(dir, host, {}), unchanged);  // the read shows a kept change
    }
    {
        // Another run holds the controller for longer than a change waits.
        ScratchFolder dir;
        dir.write("fw.bin", image);
        int held = ::open((stateIn(dir) + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(held, 0);
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        RunResult busy = runOnHost(dir, host, c.change);
        ::close(held);
        EXPECT_NE(busy.status, 0);
        expectWholeOutput("unkept_device", (std::string(c.name) + "Busy").c_str(), c.change, busy.out);
        EXPECT_EQ(c.witness(dir, host, {}), unchanged);
    }
    {
        // The state cannot be kept at all.
        ScratchFolder dir;
        dir.write("fw.bin", image);
        ASSERT_EQ(mkfifo((dir.path() + "/fifo").c_str(), 0600), 0);
        const std::vector<std::string> env = {"ZYLCLI2_STATE=" + dir.path() + "/fifo"};
        RunResult unkept = runOnHost(dir, host, c.change, env);
        EXPECT_NE(unkept.status, 0);
        expectWholeOutput("unkept_device", (std::string(c.name) + "Unkept").c_str(), c.change, unkept.out);
        EXPECT_EQ(c.witness(dir, host, env), unchanged);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UnkeptDeviceChangeTest,
    ::testing::Values(
        UnkeptDeviceCase{
            "SmartOff", {"/c0/e252/s7", "set", "smartstate=off"}, laterRead({"/c0/e252/s7", "show", "smart"})},
        UnkeptDeviceCase{
            "SelfTestStart", {"/c0/e252/s6", "start", "smartselftest"}, laterRead({"/c0/e252/s6", "show", "smart"})},
        UnkeptDeviceCase{
            "SelfTestStop", {"/c0/e252/s7", "stop", "smartselftest"}, laterRead({"/c0/e252/s7", "show", "smart"})},
        UnkeptDeviceCase{"PhyCountersReset",
                         {"/c0/e252/s7", "reset", "phyerrorcounters"},
                         laterRead({"/c0/e252/s7", "show", "phyerrorcounters"})},
        UnkeptDeviceCase{"EnclosureTime", {"/c0/e252", "set", "time=systemtime"}, keptEntry("sesTimestamp")},
        UnkeptDeviceCase{"EnclosureTimeJ", {"/c0/e252", "set", "time=systemtime", "J"}, keptEntry("sesTimestamp")},
        // Saved at once: the SES device's revision in the enclosure's inquiry data.
        UnkeptDeviceCase{"EnclosureDownload",
                         {"/c0/e252", "download", "file=fw.bin", "mode=7"},
                         laterRead({"/c0/e252", "show", "all"})},
        UnkeptDeviceCase{"EnclosureDownloadDeferred",
                         {"/c0/e252", "download", "file=fw.bin", "mode=E"},
                         keptEntry("sesPendingRevision")}),
    [](const ::testing::TestParamInfo<UnkeptDeviceCase>& info) { return std::string(info.param.name); });

// An unmap change that the controller could not take while another run held it fails
// with the IOC's status, and a later run reads the unmap as it was; the same change
// later, the controller free, is kept.
struct BusyUnmapCase {
    const char* name;
    std::vector<std::vector<std::string>> before;  // kept first, the controller free
    std::vector<std::string> change;
    std::vector<std::string> read;  // the later run whose unmap lines show the change
};

void PrintTo(const BusyUnmapCase& c, std::ostream* os)
{
    *os << c.name;
}

// The unmap lines of a show.
std::string unmapLines(const ScratchFolder& dir, const std::vector<std::string>& read)
{
    std::istringstream out(runOnHost(dir, defaultHost(), read).out);
    std::string lines, line;
    while (std::getline(out, line)) {
        if (line.find("Unmap") != std::string::npos)
            lines += line + "\n";
    }
    return lines;
}

class BusyUnmapTest : public ::testing::TestWithParam<BusyUnmapCase> {};

TEST_P(BusyUnmapTest, FailsWithTheIocStatusAndTheNextRunReadsNoChange)
{
    const BusyUnmapCase& c = GetParam();
    ScratchFolder dir;
    for (const std::vector<std::string>& args : c.before)
        ASSERT_EQ(runOnHost(dir, defaultHost(), args).status, 0);
    const std::string unchanged = unmapLines(dir, c.read);
    ASSERT_NE(unchanged, "");
    int held = ::open((stateIn(dir) + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    RunResult busy = runOnHost(dir, defaultHost(), c.change);
    ::close(held);
    EXPECT_EQ(busy.status, 1);
    expectWholeOutput("busy_unmap", c.name, c.change, busy.out);
    EXPECT_EQ(unmapLines(dir, c.read), unchanged);
    EXPECT_EQ(runOnHost(dir, defaultHost(), c.change).status, 0);
    EXPECT_NE(unmapLines(dir, c.read), unchanged);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, BusyUnmapTest,
    ::testing::Values(BusyUnmapCase{"UnmapOn", {}, {"/c0/v1", "set", "unmap=on"}, {"/c0/v1", "show", "all"}},
                      BusyUnmapCase{"UnmapOnJ", {}, {"/c0/v1", "set", "unmap=on", "J"}, {"/c0/v1", "show", "all"}},
                      BusyUnmapCase{"UnmapOff",
                                    {{"/c0/v1", "set", "unmap=on"}},
                                    {"/c0/v1", "set", "unmap=off"},
                                    {"/c0/v1", "show", "all"}},
                      BusyUnmapCase{"WsUnmapOn", {}, {"/c0/v1", "set", "wsunmap=on"}, {"/c0/v1", "show", "all"}},
                      BusyUnmapCase{"WsUnmapOff",
                                    {{"/c0/v1", "set", "wsunmap=on"}},
                                    {"/c0/v1", "set", "wsunmap=off"},
                                    {"/c0/v1", "show", "all"}},
                      BusyUnmapCase{"EveryVdBoth",
                                    {{"/c0/vall", "set", "wsunmap=on"}},
                                    {"/c0/vall", "set", "unmap=on", "wsunmap=off"},
                                    {"/c0/vall", "show", "all"}}),
    [](const ::testing::TestParamInfo<BusyUnmapCase>& info) { return std::string(info.param.name); });

TEST(StateLeftoverTest, AKilledWritersTemporaryFileIsRemovedByTheNextChange)
{
    ScratchFolder dir;
    dir.write("host.state.k1LLd9", "{\"format\": \"zylcli2-st");  // cut short an hour ago
    struct timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir.path() + "/host.state.k1LLd9").c_str(), hourAgo, 0), 0);
    RunResult r = runProgram(dir, {"/c0/e252/s6", "set", "jbod", "nolog"}, {}, kKillAfterSeconds);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(exists(dir.path() + "/host.state.k1LLd9"));
    EXPECT_TRUE(exists(dir.path() + "/host.state"));
}

// ---- secrets ----------------------------------------------------------------------

struct SecretCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> secrets;
};

void PrintTo(const SecretCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kNbsp = "\xc2\xa0";

class SecretSpellingTest : public ::testing::TestWithParam<SecretCase> {};

TEST_P(SecretSpellingTest, NoFileWrittenHoldsTheSecret)
{
    ScratchFolder dir;
    // Both logs at their highest level, every message type of the library's included.
    dir.write("zylcli2conf.ini", "DEBUGLEVEL=4\n");
    dir.write("arklib8conf.ini", "DEBUGLEVEL=2\nDEBUGLEVEL2MASK=0\n");
    TimedRun run = timedRun(dir, GetParam().args);
    EXPECT_LT(run.cpuSeconds, kRunBoundSeconds);
    EXPECT_NE(run.result.status, -1);
    std::string files = dir.readAll();
    ASSERT_NE(files.find("CtMain::main processing for command="), std::string::npos) << files;
    for (const std::string& secret : GetParam().secrets)
        EXPECT_EQ(files.find(secret), std::string::npos) << secret << " found in\n" << files;
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, SecretSpellingTest,
    ::testing::Values(
        SecretCase{"Plain", {"/c0", "set", "security", "securitykey=Sk1Secret"}, {"Sk1Secret"}},
        SecretCase{"SeparateArguments", {"/c0", "set", "security", "securitykey", "=", "Sk2Secret"}, {"Sk2Secret"}},
        SecretCase{"NoSeparatorNextArgument", {"/c0", "set", "security", "securitykey", "Sk3Secret"}, {"Sk3Secret"}},
        SecretCase{"TabsAroundEquals", {"/c0", "set", "security", "securitykey\t=\tSk4Secret"}, {"Sk4Secret"}},
        SecretCase{"NoBreakSpaces",
                   {"/c0", "set", "security", "securitykey" + kNbsp + "=" + kNbsp + "Sk5Secret"},
                   {"Sk5Secret"}},
        SecretCase{"Quoted", {"/c0", "set", "security", "securitykey=\"Sk6Secret\""}, {"Sk6Secret"}},
        SecretCase{"DoubledQuotes", {"/c0", "set", "security", "securitykey=\"\"Sk7Secret\"\""}, {"Sk7Secret"}},
        SecretCase{"NoSeparator", {"/c0", "set", "security", "securitykeySk8Secret"}, {"Sk8Secret"}},
        SecretCase{"ValueWithBlanks",
                   {"/c0", "set", "security", "securitykey=Sk9Secret Tail9Secret"},
                   {"Sk9Secret", "Tail9Secret"}},
        SecretCase{"Colon", {"/c0", "set", "security", "passphrase:Pp10Secret"}, {"Pp10Secret"}},
        SecretCase{"WholeLineInOneArgument",
                   {"/c0 set security securitykey=Sk11Secret passphrase=Pp11Secret keyid=Kid11Secret"},
                   {"Sk11Secret", "Pp11Secret", "Kid11Secret"}},
        SecretCase{"Rekey",
                   {"/c0", "set", "security", "rekey", "oldsecuritykey=Old12Secret", "securitykey=New12Secret"},
                   {"Old12Secret", "New12Secret"}},
        SecretCase{
            "KeyIdSeparatorEndsItsArgument", {"/c0", "set", "security", "keyid =", "Kid13Secret"}, {"Kid13Secret"}},
        SecretCase{"UnlockKey", {"/c0/fall", "import", "unlockkey=Ul14Secret"}, {"Ul14Secret"}},
        SecretCase{"Psid", {"/c0/e252/s0", "start", "erase", "type=reprovision", "psid=Ps15Secret"}, {"Ps15Secret"}},
        SecretCase{"SystemKey", {"show", "key=K16Secret"}, {"K16Secret"}},
        SecretCase{"RefusedLine", {"/c0", "frobnicate", "passphrase = Pp17Secret"}, {"Pp17Secret"}},
        SecretCase{"UpperCase", {"/c0", "set", "security", "SECURITYKEY=Sk18Secret"}, {"Sk18Secret"}},
        SecretCase{"OldPassphrase", {"/c0", "set", "security", "oldpassphrase=Op19Secret"}, {"Op19Secret"}},
        SecretCase{
            "WhiteSpaceArgument", {"/c0", "set", "security", "passphrase", "\t=\t", "Pp20Secret"}, {"Pp20Secret"}},
        // Quoted values that the shell split at a blank: the grammar joins them again.
        SecretCase{"SplitQuotedKey", {"/c0", "set", "security", "securitykey=\"a", "b5ecretQ9\""}, {"b5ecretQ9"}},
        SecretCase{"SplitQuotedPassphrase",
                   {"/c0", "set", "security", "securitykey=Sk21Secret", "passphrase=\"p", "Pp21Secret\""},
                   {"Sk21Secret", "Pp21Secret"}},
        SecretCase{"SplitQuotedOverThreeArguments",
                   {"/c0", "set", "security", "securitykey=\"a", "b", "Sk22Secret\"", "J"},
                   {"Sk22Secret"}},
        SecretCase{"SplitQuotedForeignKey", {"/c0/fall", "import", "securitykey=\"f", "Fk23Secret\""}, {"Fk23Secret"}},
        SecretCase{"SplitQuotedPsid",
                   {"/c0/e252/s0", "start", "erase", "type=reprovision", "psid=\"p", "Ps24Secret\""},
                   {"Ps24Secret"}},
        SecretCase{
            "GluedPsid", {"/c0/e252/s0", "start", "erase", "type=reprovision", "oldpsid=Ps25Secret"}, {"Ps25Secret"}},
        // Glued to letters before it and followed by a byte that is no separator.
        SecretCase{"GluedPsidStrayByte",
                   {"/c0/e252/s8", "start", "erase", "type=reprovision", "oldpsid&=\"Sx35q#Zeta5992\""},
                   {"Sx35q", "Zeta5992"}},
        SecretCase{"GluedPsidControlByteInOneArgument",
                   {"/c0/e252/s8", "start", "erase", "type=reprovision", "oldpsid\x01 = \"Sx36q#Zeta5993\""},
                   {"Sx36q", "Zeta5993"}},
        // A quote left open up to the quote that opens the next secret's value.
        SecretCase{"UnclosedQuoteBeforeNextSecret",
                   {"/c0", "set", "security", "securitykey=\"Old26Secret", "passphrase=\"Pp26Secret\""},
                   {"Old26Secret", "Pp26Secret"}},
        SecretCase{
            "RekeyUnclosedQuotes",
            {"/c0", "set", "security", "rekey", "oldsecuritykey=\"Old27Secret", "securitykey=\"a", "New27Secret"},
            {"Old27Secret", "New27Secret"}},
        SecretCase{"UnclosedQuoteInOneArgument",
                   {"/c0 set security securitykey=\"Old28Secret passphrase=\"Pp28Secret\""},
                   {"Old28Secret", "Pp28Secret"}},
        // A quote after a backslash, or inside a word, leaves the quoted value open.
        SecretCase{"EscapedQuoteInsideQuotedKey",
                   {"/c0", "set", "security", "securitykey=\"Ab29\\\"c", "Kq7#Zeta29x\""},
                   {"Ab29", "Kq7#Zeta29x"}},
        SecretCase{"QuoteInsideAWord",
                   {"/c0", "set", "security", "passphrase=\"Pp30\"Secret", "Tail30Secret\""},
                   {"Pp30", "Tail30Secret"}}),
    [](const ::testing::TestParamInfo<SecretCase>& info) { return std::string(info.param.name); });

// ---- lying firmware ------------------------------------------------------------------

TEST(LyingFirmwareTest, ArrayHeaderClaimingFourGibibytesIsRefused)
{
    // The receptacle array (buffer 4 of the controller information) claims 65535
    // elements of 65535 bytes in an 8-byte reply.
    ScratchFolder dir;
    dir.write("lying.host", simHostOf(0, R"("adapter": {"pciDeviceId": "0x7E51", "states": [1]},
        "iocFacts": {"IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2},
        "overrides": {"dcmd": [{"opcode": "0x01010000", "buffers": {
            "2": {"size": 336, "u16@0": 1, "u32@4": 336, "u8@282": 1},
            "4": {"kind": "raw", "size": 8, "u16@0": "0x3A", "u16@2": 65535, "u16@4": 0, "u16@6": 65535}}}]})"));
    const std::string host = "ZYLCLI2_HOST=" + dir.path() + "/lying.host";
    TimedRun run = timedRun(dir, {"/c0", "show", "events", "nolog"}, {host});
    EXPECT_LT(run.cpuSeconds, kRunBoundSeconds);
    EXPECT_NE(run.result.status, -1);
    EXPECT_EQ(run.result.status, 255) << run.result.out;
    EXPECT_NE(run.result.out.find("Controller = 0\nStatus = Failure\nDescription = Invalid data buffer elements\n"),
              std::string::npos)
        << run.result.out;
    EXPECT_EQ(run.result.out.rfind("</string></list></output>"), run.result.out.size() - 25) << run.result.out;
}

TEST(LyingFirmwareTest, PathsAnnouncedBeyondThosePlacedAreNotRead)
{
    // The drive information's path array announces 63 paths of 32 bytes but places one:
    // the kept record holds what fits in a first pass, and the drive's detail reads only
    // the placed path (reading all 63 ran past the record).
    ScratchFolder dir;
    const std::string host = defaultHostAdding(
        dir,
        rawDcmdBuffer("0x02010000", "6", R"("size": 1024, "u16@0": "0x3A", "u16@2": 63, "u16@4": 1, "u16@6": 32)"));
    RunResult run = runProgram(dir, {"/c0/e252/s0", "show", "all", "nolog"}, {host}, 0, true);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Path Information"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.rfind("</string></list></output>"), run.out.size() - 25) << run.out;
}

// A counted array whose header is all 0xFF is not typed as an array, so no pass is sized
// from it; its counts (65535 elements of 65535 bytes) are refused before anything walks
// them (the slot map, enclosure list, receptacles and erase types were read far past
// their 1024-byte buffers).
struct UntypedHeaderCase {
    const char* name;
    const char* opcode;
    const char* buffer;
    std::vector<std::string> args;
    int status;
    const char* text;
};

void PrintTo(const UntypedHeaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class LyingFirmwareReplyTest : public ::testing::TestWithParam<UntypedHeaderCase> {};

TEST_P(LyingFirmwareReplyTest, UntypedArrayHeaderIsNotWalked)
{
    const UntypedHeaderCase& c = GetParam();
    std::string ones;
    for (int i = 0; i < 1024; ++i)
        ones += i ? " ff" : "ff";
    ScratchFolder dir;
    const std::string host = defaultHostAdding(dir, rawDcmdBuffer(c.opcode, c.buffer, R"("hex@0": ")" + ones + "\""));
    std::vector<std::string> args = c.args;
    args.push_back("nolog");
    RunResult run = runProgram(dir, args, {host}, kKillAfterSeconds, true);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_NE(run.out.find(c.text), std::string::npos) << run.out;
    EXPECT_EQ(run.out.rfind("</string></list></output>"), run.out.size() - 25) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Replies, LyingFirmwareReplyTest,
    ::testing::Values(
        UntypedHeaderCase{"SlotMap",
                          "0x05010000",
                          "3",
                          {"/c0/eall/sall", "show"},
                          20,
                          "PhysicalDrive Failed Library 0x10000014 Invalid data buffer elements"},
        UntypedHeaderCase{
            "Enclosures", "0x05010000", "2", {"/c0/eall", "show", "all"}, 255, "Could not retrieve enclosure list."},
        UntypedHeaderCase{"Receptacles",
                          "0x01010000",
                          "4",
                          {"/c0/eall", "show", "all"},
                          255,
                          "Status = Failure\nDescription = Invalid data buffer elements\n"},
        UntypedHeaderCase{"EraseTypes",
                          "0x020E0100",
                          "2",
                          {"/c0/e252/s0", "show", "all"},
                          0,
                          "Drive /c0/e252/s0 - Detailed Information :"}),
    [](const ::testing::TestParamInfo<UntypedHeaderCase>& info) { return std::string(info.param.name); });

TEST(LyingFirmwareTest, ReceptaclesSmallerThanTheirRecordAreNotRead)
{
    // 1,016 receptacles of one byte each fill the 1,024-byte buffer exactly; reading a
    // whole receptacle record at each one-byte step ran past it at the last one.
    ScratchFolder dir;
    const std::string host = defaultHostAdding(
        dir,
        rawDcmdBuffer("0x01010000", "4", R"("size": 1024, "u16@0": "0x3A", "u16@2": 1016, "u16@4": 1016, "u16@6": 1)"));
    RunResult run = runProgram(dir, {"/c0/eall", "show", "all", "nolog"}, {host}, kKillAfterSeconds, true);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.rfind("</string></list></output>"), run.out.size() - 25) << run.out;
}

// ---- long lists ---------------------------------------------------------------------

// Linear work for each: the sanitizer build runs them in well under this much processor
// time (wall time would measure the machine's load as well).
constexpr double kLongListBoundSeconds = 5.0;

TEST(LongListTest, DriveRangesOfSixtyFiveThousandSlots)
{
    for (const char* path : {"/c0/e252/s0-65534", "/c0/e0-65534/s0-65534"}) {
        ScratchFolder dir;
        TimedRun run = timedRun(dir, {path, "show", "nolog"});
        EXPECT_LT(run.cpuSeconds, kLongListBoundSeconds) << path;
        EXPECT_NE(run.result.status, -1) << path;
    }
}

TEST(LongListTest, FourDriveListsOfAHundredAndTwentyEightKibibytes)
{
    // Each further list used to count the command's options again, and the lexer's token
    // list grew four slots at a time through every item.
    std::string list = "drives=252:0";
    // One argument holds at most 128 KiB with its end mark.
    for (int slot = 1; list.size() < 128 * 1024 - 8; ++slot)
        list += "," + std::to_string(slot % 60000);
    ScratchFolder dir;
    TimedRun run = timedRun(dir, {"/c0", "add", "vd", "r0", list, list, list, list, "nolog"});
    EXPECT_LT(run.cpuSeconds, kLongListBoundSeconds);
    EXPECT_EQ(run.result.status, 1) << run.result.out;
    EXPECT_NE(run.result.out.find("Status = Failure\nDescription = Invalid object range or count \n"),
              std::string::npos)
        << run.result.out;
}

// The run's own peak resident memory in KiB and its exit status: measured in a child of
// ours whose only child is the run, so no earlier run's peak counts.
std::pair<long, int> peakOfRun(const ScratchFolder& dir, const std::vector<std::string>& args)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {-1, -1};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        RunResult r = runProgram(dir, args, {}, kKillAfterSeconds);
        struct rusage usage {};
        getrusage(RUSAGE_CHILDREN, &usage);
        long report[2] = {usage.ru_maxrss, r.status};
        ssize_t ignored = ::write(fds[1], report, sizeof report);
        (void)ignored;
        std::_Exit(0);
    }
    ::close(fds[1]);
    long report[2] = {-1, -1};
    ssize_t got = ::read(fds[0], report, sizeof report);
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return got == sizeof report ? std::pair<long, int>{report[0], static_cast<int>(report[1])}
                                : std::pair<long, int>{-1, -1};
}

TEST(LargeFileTest, PackageShownIsHeldInMemoryOnce)
{
    // The library validated a copy of the whole file it was handed.
    constexpr long kFileKiB = 256 * 1024;
    ScratchFolder dir;
    dir.write("small.bin", std::string(1024, '\0'));
    dir.write("large.bin", std::string(static_cast<size_t>(kFileKiB) * 1024, '\0'));
    auto [small, smallStatus] = peakOfRun(dir, {"show", "file=small.bin", "nolog"});
    auto [large, largeStatus] = peakOfRun(dir, {"show", "file=large.bin", "nolog"});
    ASSERT_GT(small, 0);
    EXPECT_EQ(largeStatus, smallStatus);
    EXPECT_LT(large - small, kFileKiB * 3 / 2) << "peak " << large << " KiB against " << small << " KiB";
}

TEST(LongListTest, ConfigurationWhoseRecordsRepeat)
{
    // Every array of the configuration read holds 200 elements, the last one repeated:
    // 200 VDs of one id, each matching all 200 spans of one array. A VD or spare is on
    // its array once and a VD asks each array once whether it is foreign; before, the
    // array's lists grew by the product of the counts and the foreign check by its cube.
    ScratchFolder dir;
    const std::string host = defaultHostAdding(dir, R"("faults": {"arrayCounts": {"0x04010000": 200}})");
    TimedRun run = timedRun(dir, {"/c0", "show", "nolog"}, {host});
    EXPECT_LT(run.cpuSeconds, kLongListBoundSeconds);
    EXPECT_NE(run.result.status, -1);
    EXPECT_EQ(run.result.out.rfind("</string></list></output>"), run.result.out.size() - 25) << run.result.out;
}

TEST(LongListTest, ThousandAndTwentyFourDriverInstances)
{
    // Every instance a controller that answers discovery, in an order its PCI addresses
    // (segment, bus, device, function) must rearrange.
    ScratchFolder dir;
    std::string instances;
    for (int i = 0; i < 1024; ++i) {
        if (i > 0)
            instances += ",";
        instances += simInstance(
            i, R"("adapter": {"pciDeviceId": "0x7E52", "pciBus": )" + std::to_string((1023 - i) % 256) +
                   R"(, "pciDevice": )" + std::to_string(i * 7 % 32) + R"(, "pciFunction": )" + std::to_string(i % 8) +
                   R"(, "pciSegment": )" + std::to_string(i / 256) +
                   R"(, "states": [1]}, "iocFacts": {"IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 0},
                      "controller": {"staticInfo": {"oem": 1}})");
    }
    std::string host = simHost(instances);
    dir.write("many.host", host);
    const std::string env = "ZYLCLI2_HOST=" + dir.path() + "/many.host";
    for (const char* path : {"/c0", "/call"}) {
        TimedRun run = timedRun(dir, {path, "show", "events", "nolog"}, {env});
        EXPECT_LT(run.cpuSeconds, kLongListBoundSeconds) << path;
        EXPECT_NE(run.result.status, -1) << path;
        EXPECT_EQ(run.result.out.find("Initialization failed"), std::string::npos) << run.result.out;
    }
}

}  // namespace
