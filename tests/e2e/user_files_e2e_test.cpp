// Files the user names on the command line of a run that may be privileged: what the
// program writes never goes through a planted link or into a file not its own, never
// blocks on a FIFO and is made private; a file it reads is a regular file or is refused
// at once; a write that a full disk stops makes the command a failure and leaves the
// file whole or as it was; and no byte of the command line ends the run or reaches the document.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"
#include "output/messages/CliStatus.h"
#include "support/FileSizeLimit.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("user_files",
                                    {
                                        {"SetSnapdumpDebugFileFifo", "ctrl_maintenance/SnapdumpSetEnhancedNoFile"},
                                        {"ControllerImageOnePastItsBound", "ControllerImageOf3GiB"},
                                        {"DebugTokenFifo", "DownloadFromFifo"},
                                        {"DriveImageFifo", "DownloadFromFifo"},
                                        {"EnclosureImageFifo", "DownloadFromFifo"},
                                        {"ForeignKeyFileFifo", "DownloadFromFifo"},
                                        {"SecurityKeyFileFifo", "DownloadFromFifo"},
                                        {"SpdmImportFifo", "DownloadFromFifo"},
                                        {"EventsAppendedToFullDisk", "EventsToFullDisk"},
                                        {"ForeignDeleteKeyFileOf5GiB", "KeyFileOf5GiB"},
                                        {"ForeignImportKeyFileOf5GiB", "KeyFileOf5GiB"},
                                        {"ForeignKeyFileOf5GiB", "KeyFileOf5GiB"},
                                        {"LogFileAppendedToFullDisk", "LogFileToFullDisk"},
                                        {"TermlogAppendedToFullDisk", "TermlogToFullDisk"},
                                    });

// A run that waits on a FIFO is killed here; the slowest run (a collection under the
// sanitizers on a loaded machine) takes well under it.
constexpr unsigned kKillAfterSeconds = 120;
constexpr double kPromptSeconds = 10.0;

// The whole output of a run, the operating system's text replaced; status -1 when killed.
struct TimedRun {
    RunResult result;
    double seconds;
};

TimedRun timedRunOn(const ScratchFolder& dir, const std::string& host, std::vector<std::string> args)
{
    dir.write("test.host", host);
    args.push_back("nolog");
    const auto start = std::chrono::steady_clock::now();
    RunResult r = runProgram(dir, args, {"ZYLCLI2_HOST=" + dir.path() + "/test.host"}, kKillAfterSeconds);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    r.out = withoutOs(r.out);
    return {r, took.count()};
}

// The same with the files of the run unable to grow past `bytes`, as on a full disk or
// under `ulimit -f`: the signal a write past the limit raises is left as a shell leaves
// it, so that the program has to survive it by itself.
RunResult runWithFullDisk(const ScratchFolder& dir, const std::string& host, std::vector<std::string> args,
                          rlim_t bytes)
{
    dir.write("test.host", host);
    args.push_back("nolog");
    RunResult r;
    {
        FileSizeLimit full(bytes, true);
        r = runProgram(dir, args, {"ZYLCLI2_HOST=" + dir.path() + "/test.host"}, kKillAfterSeconds);
    }
    r.out = withoutOs(r.out);
    return r;
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// ---- writers -------------------------------------------------------------------------

struct WriterCase {
    const char* name;
    const char* host;  // sample host
    std::vector<std::string> args;
    std::vector<std::pair<const char*, const char*>> files;  // written before the run
};

void PrintTo(const WriterCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every writer is given the file "out".
const WriterCase kWriters[] = {
    {"SpdmGet", "platform-security", {"/c0", "get", "security", "spdm", "slotgroup=0", "slot=0", "file=out"}, {}},
    {"SpdmExport",
     "platform-security",
     {"/c0", "export", "security", "spdm", "slotgroup=0", "slot=2", "subject=subject.txt", "file=out"},
     {{"subject.txt", "CN=ctrl01\n"}}},
    {"CcInconEvents", "default", {"/c0", "show", "events", "type=ccincon", "vd=0,1", "file=out"}, {}},
};

enum class Plant { Symlink, DanglingSymlink, HardLink, OtherOwner, Fifo };

const char* plantName(Plant p)
{
    switch (p) {
    case Plant::Symlink:
        return "Symlink";
    case Plant::DanglingSymlink:
        return "DanglingSymlink";
    case Plant::HardLink:
        return "HardLink";
    case Plant::OtherOwner:
        return "OtherOwner";
    default:
        return "Fifo";
    }
}

class PlantedOutputTest : public ::testing::TestWithParam<std::tuple<WriterCase, Plant>> {};

TEST_P(PlantedOutputTest, RefusedAtOnceAndThePlantedFileLeftAlone)
{
    const auto& [c, plant] = GetParam();
    ScratchFolder dir, outside;
    for (const auto& [name, text] : c.files)
        dir.write(name, text);
    const std::string out = dir.path() + "/out", target = outside.path() + "/target";
    const std::string theirs = "root:x:0:0:root:/root:/bin/sh\n";
    switch (plant) {
    case Plant::Symlink:
        outside.write("target", theirs);
        ASSERT_EQ(::symlink(target.c_str(), out.c_str()), 0);
        break;
    case Plant::DanglingSymlink:
        ASSERT_EQ(::symlink(target.c_str(), out.c_str()), 0);
        break;
    case Plant::HardLink:
        outside.write("target", theirs);
        ASSERT_EQ(::link(target.c_str(), out.c_str()), 0);
        break;
    case Plant::OtherOwner:
        dir.write("out", theirs, 0666);
        // Only root can give a file away; another user's file cannot be made otherwise.
        if (::chown(out.c_str(), 65534, 65534) != 0)
            GTEST_SKIP() << "a file of another user cannot be made here";
        break;
    case Plant::Fifo:
        ASSERT_EQ(::mkfifo(out.c_str(), 0666), 0);
        break;
    }
    TimedRun run = timedRunOn(dir, sampleHost(c.host), c.args);
    EXPECT_LT(run.seconds, kPromptSeconds);
    EXPECT_EQ(run.result.status, 255);
    // The same refusal whatever was planted.
    expectWholeOutput("user_files", (std::string(c.name) + "Refused").c_str(), c.args, run.result.out);
    struct stat st {};
    ASSERT_EQ(::lstat(out.c_str(), &st), 0);
    switch (plant) {
    case Plant::Symlink:
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(outside.read("target"), theirs);
        break;
    case Plant::DanglingSymlink:
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_FALSE(exists(target));
        break;
    case Plant::HardLink:
        EXPECT_EQ(st.st_nlink, 2u);
        EXPECT_EQ(outside.read("target"), theirs);
        break;
    case Plant::OtherOwner:
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(dir.read("out"), theirs);
        break;
    case Plant::Fifo:
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, PlantedOutputTest,
                         ::testing::Combine(::testing::ValuesIn(kWriters),
                                            ::testing::Values(Plant::Symlink, Plant::DanglingSymlink, Plant::HardLink,
                                                              Plant::OtherOwner, Plant::Fifo)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + plantName(std::get<1>(info.param));
                         });

class NewOutputFileTest : public ::testing::TestWithParam<WriterCase> {};

// A file the program makes is the running user's alone.
TEST_P(NewOutputFileTest, MadePrivate)
{
    const WriterCase& c = GetParam();
    ScratchFolder dir;
    for (const auto& [name, text] : c.files)
        dir.write(name, text);
    TimedRun run = timedRunOn(dir, sampleHost(c.host), c.args);
    EXPECT_EQ(run.result.status, 0) << run.result.out;
    EXPECT_EQ(modeOf(dir.path() + "/out"), 0600u);
}

INSTANTIATE_TEST_SUITE_P(Writers, NewOutputFileTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a full disk ------------------------------------------------------------------------

struct FullDiskCase {
    const char* name;
    std::string host;
    std::vector<std::string> args;
    rlim_t room;                   // bytes a file may hold
    const char* partial;           // a file that must not be left, or null
    const char* description;       // the failure's description
    const char* before = nullptr;  // what `partial` held before the run: it is appended to and kept as it was
    int status = 255;              // the exit status
};

void PrintTo(const FullDiskCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kNoControllers = R"({"format": "zylcli2-host", "version": 1, "instances": [],
    "kernelLog": [{"time": 1798279200, "text": "mpi3: no adapters"}]})";

class FullDiskTest : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDiskTest, WriteThatFailsFailsTheCommand)
{
    const FullDiskCase& c = GetParam();
    ScratchFolder dir;
    if (c.before != nullptr)
        dir.write(c.partial, c.before);
    RunResult r = runWithFullDisk(dir, c.host, c.args, c.room);
    EXPECT_EQ(r.status, c.status);
    expectWholeOutput("user_files", c.name, c.args, r.out);
    EXPECT_NE(r.out.find(std::string("Description = ") + c.description + "\n"), std::string::npos) << r.out;
    if (c.partial == nullptr) {
        return;
    }
    // A file the run made and could not write whole is taken back; one it appended to
    // holds what it held, and nothing of this run.
    if (c.before == nullptr) {
        EXPECT_FALSE(exists(dir.path() + "/" + c.partial)) << c.partial;
    } else {
        EXPECT_EQ(dir.read(c.partial), c.before);
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, FullDiskTest,
                         ::testing::Values(
                             // 2,481 bytes of events: the first 1,024 reach the file.
                             FullDiskCase{"EventsToFullDisk",
                                          sampleHost("event-log"),
                                          {"/c0", "show", "events", "file=events.txt"},
                                          1024,
                                          "events.txt",
                                          "File write failed."},
                             FullDiskCase{"EventsAppendedToFullDisk",
                                          sampleHost("event-log"),
                                          {"/c0", "show", "events", "file=events.txt"},
                                          1024,
                                          "events.txt",
                                          "File write failed.",
                                          "earlier listing\n"},
                             FullDiskCase{"LatestEventsToFullDisk",
                                          sampleHost("event-log"),
                                          {"/c0", "show", "events", "type=latest=5", "file=events.txt"},
                                          256,
                                          "events.txt",
                                          "None"},
                             FullDiskCase{"CcInconEventsToFullDisk",
                                          sampleHost("default"),
                                          {"/c0", "show", "events", "type=ccincon", "vd=0,1", "file=events.txt"},
                                          0,
                                          "events.txt",
                                          "File write failed."},
                             // 4,608 bytes of the drive's log.
                             FullDiskCase{"TelemetryLogToFullDisk",
                                          sampleHost("default"),
                                          {"/c0/e252/s8", "show", "telemetrylogs", "logpage=7", "file=log.bin"},
                                          1024,
                                          "log.bin",
                                          "Show Drive Information Failed.",
                                          nullptr,
                                          CLI_CTRL_LOG_FILE_FAIL & 0xFF},
                             FullDiskCase{"LogFileToFullDisk",
                                          sampleHost("default"),
                                          {"/c0", "show", "logfile=out.txt"},
                                          1024,
                                          "out.txt",
                                          "Destination Path given is wrong."},
                             FullDiskCase{"LogFileAppendedToFullDisk",
                                          sampleHost("default"),
                                          {"/c0", "show", "logfile=out.txt"},
                                          1024,
                                          "out.txt",
                                          "Destination Path given is wrong.",
                                          "an earlier run\n"},
                             // The terminal log's upload, into a new file and appended to one.
                             FullDiskCase{"TermlogToFullDisk",
                                          sampleHost("default"),
                                          {"/c0", "show", "termlog", "file=term.log"},
                                          0,
                                          "term.log",
                                          "Writing the termLog to the file failed."},
                             FullDiskCase{"TermlogAppendedToFullDisk",
                                          sampleHost("default"),
                                          {"/c0", "show", "termlog", "file=term.log"},
                                          64,
                                          "term.log",
                                          "Writing the termLog to the file failed.",
                                          "an earlier log\n"},
                             FullDiskCase{"SpdmGetToFullDisk",
                                          sampleHost("platform-security"),
                                          {"/c0", "get", "security", "spdm", "slotgroup=0", "slot=0", "file=chain.pem"},
                                          8,
                                          "chain.pem",
                                          "Failed to write CSR data to the file."},
                             FullDiskCase{"OtcDriverLogToFullDisk",
                                          kNoControllers,
                                          {"get", "otc"},
                                          0,
                                          "cli_logs/driver_logs.txt",
                                          "OTC File write failed: cli_logs/driver_logs.txt"},
                             // The collection names the first of its files that could not be
                             // written whole: the show all (24,966 bytes, an appended document),
                             // the host trace buffer (60 KiB) and the flash image (256 KiB), each
                             // taken back.
                             FullDiskCase{"OtcShowAllToFullDisk",
                                          sampleHost("default"),
                                          {"get", "otc"},
                                          4096,
                                          "cli_logs/0-HBA/show_all.txt",
                                          "OTC File write failed: cli_logs/0-HBA/show_all.txt"},
                             FullDiskCase{"OtcTraceBufferToFullDisk",
                                          sampleHost("default"),
                                          {"get", "otc"},
                                          40 * 1024,
                                          "cli_logs/0-HBA/htb.bin",
                                          "OTC File write failed: cli_logs/0-HBA/htb.bin"},
                             FullDiskCase{"OtcFlashImageToFullDisk",
                                          sampleHost("default"),
                                          {"get", "otc"},
                                          64 * 1024,
                                          "cli_logs/0-HBA/fw.bin",
                                          "OTC File write failed: cli_logs/0-HBA/fw.bin"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- one writer ---------------------------------------------------------------------------

// A writer of a file the user asked for. "@" in an argument is the file's path; a
// writer that names its file itself writes `fixed` in the working folder.
struct UserFileCase {
    const char* name;
    const char* host;
    std::vector<std::string> args;
    bool appends;
    rlim_t room;           // a file-size limit the whole file does not fit under
    const char* failText;  // what the run under the limit says of the write
    const char* fixed = nullptr;
    std::vector<std::pair<const char*, const char*>> inputs = {};
    long long wholeBytes = -1;  // the whole file's length, where it is known
};

void PrintTo(const UserFileCase& c, std::ostream* os)
{
    *os << c.name;
}

const UserFileCase kUserFiles[] = {
    {"Snapdump",
     "default",
     {"/c0", "get", "snapdump", "id=3"},
     false,
     8192,
     "Error writing snapdump data to file",
     "snapdump_0X52E5A1B000000010_id3_0x3e8.zip",
     {},
     32769},
    {"TelemetryLog",
     "default",
     {"/c0/e252/s8", "show", "telemetrylogs", "logpage=7", "file=@"},
     false,
     1024,
     "Could not generate log file.",
     nullptr,
     {},
     4608},
    {"DbGetTrace",
     "default",
     {"/c0", "db", "get", "type=trace", "offset=0", "size=16384", "file=@"},
     false,
     8192,
     "Writing the Diagnostic buffer to the file failed.",
     nullptr,
     {},
     16384},
    {"SpdmGet",
     "platform-security",
     {"/c0", "get", "security", "spdm", "slotgroup=0", "slot=0", "file=@"},
     false,
     8,
     "Failed to write CSR data to the file."},
    {"SpdmExport",
     "platform-security",
     {"/c0", "export", "security", "spdm", "slotgroup=0", "slot=2", "subject=subject.txt", "file=@"},
     false,
     8,
     "Failed to write CSR data to the file.",
     nullptr,
     {{"subject.txt", "CN=ctrl01\n"}}},
    {"Events", "event-log", {"/c0", "show", "events", "file=@"}, true, 1024, "File write failed."},
    {"CcInconEvents",
     "default",
     {"/c0", "show", "events", "type=ccincon", "vd=0,1", "file=@"},
     true,
     32,
     "File write failed."},
    {"Termlog", "default", {"/c0", "show", "termlog", "file=@"}, true, 64, "Writing the termLog to the file failed."},
    {"LogFile", "default", {"/c0", "show", "logfile=@"}, true, 1024, "Destination Path given is wrong."},
};

const char kEarlier[] = "what the file held before this run\n";

// The names in `dir`, the run's own bookkeeping left out.
std::set<std::string> namesIn(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n != "test.host" && n.rfind("host.state", 0) != 0)
            names.insert(n);
    }
    return names;
}

std::vector<std::string> argsFor(const UserFileCase& c, const std::string& file)
{
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
        if (const size_t at = a.find('@'); at != std::string::npos)
            a.replace(at, 1, file);
    return args;
}

// The test process in a mount namespace of its own (root only), so that it can give a
// run a small device or a read-only folder and look at what the run left there.
bool ownMounts()
{
    static const bool own = geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return own;
}

// A folder nobody may write while it lives: a read-only mount for root (whom modes do
// not stop), its mode otherwise.
class ReadOnlyFolder {
 public:
    explicit ReadOnlyFolder(const std::string& path) : path_(path)
    {
        if (ownMounts()) {
            mounted_ = ::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                       ::mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
            ready_ = mounted_;
        } else {
            ready_ = geteuid() != 0 && ::chmod(path.c_str(), 0555) == 0;
        }
    }
    ~ReadOnlyFolder()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
        else
            ::chmod(path_.c_str(), 0700);
    }
    bool ready() const { return ready_; }

 private:
    std::string path_;
    bool mounted_ = false, ready_ = false;
};

class UserFileTest : public ::testing::TestWithParam<UserFileCase> {
 protected:
    // One run in a fresh folder with `before` in the file first (null: no file) and the
    // files of the run limited to `limit` bytes (0: no limit).
    struct Outcome {
        RunResult run;
        bool present;
        std::string bytes;
        std::set<std::string> names;
    };
    Outcome runOnce(const char* before, rlim_t limit)
    {
        const UserFileCase& c = GetParam();
        ScratchFolder dir;
        for (const auto& [name, text] : c.inputs)
            dir.write(name, text);
        const std::string file = c.fixed != nullptr ? c.fixed : "o.bin";
        if (before != nullptr)
            dir.write(file, before);
        const std::vector<std::string> args = argsFor(c, file);
        RunResult r = limit == 0 ? timedRunOn(dir, sampleHost(c.host), args).result
                                 : runWithFullDisk(dir, sampleHost(c.host), args, limit);
        Outcome o{r, exists(dir.path() + "/" + file), "", namesIn(dir.path())};
        if (o.present)
            o.bytes = dir.read(file);
        return o;
    }
};

// With room the file is whole (new, replaced or appended to); under a file-size limit it
// is as it was before the run (or not there), and nothing of the run is left beside it.
TEST_P(UserFileTest, WholeOrAsItWas)
{
    const UserFileCase& c = GetParam();
    std::set<std::string> expectedNames;
    for (const auto& [name, text] : c.inputs)
        expectedNames.insert(name);
    const std::string file = c.fixed != nullptr ? c.fixed : "o.bin";

    const Outcome made = runOnce(nullptr, 0);
    ASSERT_EQ(made.run.status, 0) << made.run.out;
    ASSERT_TRUE(made.present);
    if (c.wholeBytes >= 0) {
        EXPECT_EQ(static_cast<long long>(made.bytes.size()), c.wholeBytes);
    }
    ASSERT_GT(made.bytes.size(), c.room) << "the limit must cut the file";
    std::set<std::string> withFile = expectedNames;
    withFile.insert(file);
    EXPECT_EQ(made.names, withFile);

    const Outcome onto = runOnce(kEarlier, 0);
    EXPECT_EQ(onto.run.status, 0) << onto.run.out;
    // A log of the run names the host's clock, which moves between the runs.
    EXPECT_EQ(withSystemTime(onto.bytes), withSystemTime(c.appends ? kEarlier + made.bytes : made.bytes));
    EXPECT_EQ(onto.names, withFile);

    const Outcome cut = runOnce(nullptr, c.room);
    EXPECT_NE(cut.run.status, 0) << cut.run.out;
    EXPECT_NE(cut.run.status, -1);
    EXPECT_NE(cut.run.out.find(c.failText), std::string::npos) << cut.run.out;
    EXPECT_FALSE(cut.present) << cut.bytes.size() << " bytes left";
    EXPECT_EQ(cut.names, expectedNames);

    const Outcome kept = runOnce(kEarlier, c.room);
    EXPECT_NE(kept.run.status, 0) << kept.run.out;
    EXPECT_NE(kept.run.out.find(c.failText), std::string::npos) << kept.run.out;
    EXPECT_TRUE(kept.present);
    EXPECT_EQ(kept.bytes, kEarlier);
    EXPECT_EQ(kept.names, withFile);
}

// A folder that is missing or that may not be written: a failure, and the folder as it was.
TEST_P(UserFileTest, MissingOrReadOnlyFolder)
{
    const UserFileCase& c = GetParam();
    if (c.fixed != nullptr)
        GTEST_SKIP() << "the file is named in the working folder";
    {
        ScratchFolder dir;
        for (const auto& [name, text] : c.inputs)
            dir.write(name, text);
        TimedRun run = timedRunOn(dir, sampleHost(c.host), argsFor(c, "missing/o.bin"));
        EXPECT_NE(run.result.status, 0) << run.result.out;
        EXPECT_NE(run.result.status, -1);
        EXPECT_FALSE(exists(dir.path() + "/missing"));
    }
    for (const char* before : {static_cast<const char*>(nullptr), kEarlier}) {
        ScratchFolder dir;
        for (const auto& [name, text] : c.inputs)
            dir.write(name, text);
        ASSERT_EQ(::mkdir((dir.path() + "/ro").c_str(), 0700), 0);
        if (before != nullptr)
            dir.write("ro/o.bin", before);
        RunResult r;
        {
            ReadOnlyFolder ro(dir.path() + "/ro");
            if (!ro.ready())
                GTEST_SKIP() << "no folder can be made read-only here";
            r = timedRunOn(dir, sampleHost(c.host), argsFor(c, "ro/o.bin")).result;
        }
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_NE(r.status, -1);
        const std::set<std::string> names = namesIn(dir.path() + "/ro");
        if (before == nullptr) {
            EXPECT_TRUE(names.empty());
        } else {
            EXPECT_EQ(names, std::set<std::string>{"o.bin"});
            EXPECT_EQ(dir.read("ro/o.bin"), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, UserFileTest, ::testing::ValuesIn(kUserFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The collection on a small device: every file it leaves is whole, the failure names the
// first file that could not be written whole, what came before stays, and a later run
// reads the state the collection kept.
TEST(SmallDeviceTest, CollectionLeavesOnlyWholeFiles)
{
    if (!ownMounts())
        GTEST_SKIP() << "a small device needs a mount of its own";
    ScratchFolder dir;
    const std::string small = dir.path() + "/small";
    ASSERT_EQ(::mkdir(small.c_str(), 0700), 0);
    ASSERT_EQ(::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k,mode=0700"), 0);
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};

    // The whole collection, with room, for the files' bytes: under a name as long.
    ScratchFolder roomy;
    ASSERT_EQ(::mkdir((roomy.path() + "/small").c_str(), 0700), 0);
    const RunResult whole =
        timedRunOn(roomy, sampleHost("default"), {"get", "otc", "folder=" + roomy.path() + "/small/c"}).result;
    ASSERT_EQ(whole.status, 0) << whole.out;

    const RunResult r = timedRunOn(dir, sampleHost("default"), {"get", "otc", "folder=" + small + "/c"}).result;
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, -1);
    const std::string says = "Description = OTC File write failed: " + small + "/c/";
    const size_t at = r.out.find(says);
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string lost = r.out.substr(at + says.size(), r.out.find('\n', at) - at - says.size());
    EXPECT_FALSE(exists(small + "/c/" + lost)) << lost;
    size_t files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(small + "/c")) {
        if (!e.is_regular_file())
            continue;
        const std::string rel = std::filesystem::relative(e.path(), small + "/c").string();
        ++files;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ifstream ref(roomy.path() + "/small/c/" + rel, std::ios::binary);
        ASSERT_TRUE(ref.good()) << rel << " is no file of the collection";
        const std::string full((std::istreambuf_iterator<char>(ref)), std::istreambuf_iterator<char>());
        // Whole: as long as the collection with room made it (a listing of the clock may differ).
        EXPECT_EQ(bytes.size(), full.size()) << rel;
        EXPECT_FALSE(bytes.empty()) << rel;
        if (rel.find(".zip") != std::string::npos || rel.find(".bin") != std::string::npos) {
            EXPECT_EQ(bytes, full) << rel;
        }
    }
    EXPECT_GT(files, 0u) << "what came before the failure stays";

    // A later run reads the state back as the collection left it.
    const RunResult later = timedRunOn(dir, sampleHost("default"), {"/c0", "show"}).result;
    const RunResult reference = timedRunOn(roomy, sampleHost("default"), {"/c0", "show"}).result;
    EXPECT_EQ(later.status, reference.status);
    EXPECT_EQ(withSystemTime(later.out), withSystemTime(reference.out));  // the host's clock moves between the runs
}

// ---- readers ------------------------------------------------------------------------------

struct ReaderCase {
    const char* name;
    std::vector<std::string> args;  // "fifo" names the FIFO
    const char* host = "default";   // sample host
    bool saysNotRegular = true;     // the answer names the file as no regular file
};

void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class FifoInputTest : public ::testing::TestWithParam<ReaderCase> {};

// Refused at once, and with the one reason of a file that is not a regular file
// wherever the command's own text allows it: not that it is missing, empty or unreadable.
TEST_P(FifoInputTest, RefusedAtOnce)
{
    const ReaderCase& c = GetParam();
    ScratchFolder dir;
    ASSERT_EQ(::mkfifo((dir.path() + "/fifo").c_str(), 0600), 0);
    TimedRun run = timedRunOn(dir, sampleHost(c.host), c.args);
    EXPECT_LT(run.seconds, kPromptSeconds);
    EXPECT_NE(run.result.status, 0);
    EXPECT_NE(run.result.status, -1);
    EXPECT_EQ(run.result.out.find("Source file is not a regular file. Name ") != std::string::npos, c.saysNotRegular)
        << run.result.out;
    expectWholeOutput("user_files", c.name, c.args, run.result.out);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, FifoInputTest,
    ::testing::Values(ReaderCase{"DownloadFromFifo", {"/c0", "download", "file=fifo"}},
                      // Standard input is said to be no file, not called missing.
                      ReaderCase{"DownloadFromStandardInput", {"/c0", "download", "file=/dev/stdin"}},
                      // The snapdump's debug file has a row text of its own.
                      ReaderCase{"SetSnapdumpDebugFileFifo",
                                 {"/c0", "set", "snapdump", "faultcode=1", "debugfile=fifo"},
                                 "default",
                                 false},
                      ReaderCase{"OndemandSnapdumpDebugFileFifo",
                                 {"/c0", "get", "snapdump", "ondemand", "debugfile=fifo"},
                                 "default",
                                 false},
                      ReaderCase{"SecurityKeyFileFifo", {"/c0", "set", "security", "file=fifo"}},
                      ReaderCase{"ForeignKeyFileFifo", {"/c0/fall", "show", "file=fifo"}},
                      ReaderCase{"DebugTokenFifo", {"/c0", "set", "debugtoken", "file=fifo"}},
                      ReaderCase{"DriveImageFifo", {"/c0/e252/s0", "download", "file=fifo", "mode=7"}},
                      ReaderCase{"EnclosureImageFifo", {"/c0/e252", "download", "file=fifo", "mode=7"}},
                      ReaderCase{"ShowPackageFifo", {"show", "file=fifo"}},
                      ReaderCase{"SpdmImportFifo",
                                 {"/c0", "import", "security", "spdm", "slotgroup=0", "slot=2", "file=fifo"},
                                 "platform-security"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- sizes --------------------------------------------------------------------------------

struct SizeCase {
    const char* name;
    const char* host;
    std::vector<std::string> args;  // "big" names a sparse file of `bytes`
    long long bytes;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileSizeTest : public ::testing::TestWithParam<SizeCase> {};

// A file too large for its use is refused for its size, at once, without being read.
TEST_P(FileSizeTest, RefusedForItsSize)
{
    const SizeCase& c = GetParam();
    ScratchFolder dir;
    dir.write("big", "");
    ASSERT_EQ(::truncate((dir.path() + "/big").c_str(), c.bytes), 0);
    TimedRun run = timedRunOn(dir, sampleHost(c.host), c.args);
    EXPECT_LT(run.seconds, kPromptSeconds);
    EXPECT_EQ(run.result.status, 255);
    expectWholeOutput("user_files", c.name, c.args, run.result.out);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FileSizeTest,
    ::testing::Values(
        SizeCase{"DriveImageOf2GiB", "fw-download", {"/c0/e240/s0-1", "download", "file=big", "mode=7"}, 1ll << 31},
        SizeCase{"KeyFileOf5GiB", "default", {"/c0", "set", "security", "file=big"}, 5ll << 30},
        SizeCase{"KeyFileOneBytePastItsBound", "default", {"/c0", "set", "security", "file=big"}, 65537},
        // No controller's package comes near these: refused before a byte is read.
        SizeCase{"ControllerImageOf3GiB", "default", {"/c0", "download", "file=big"}, 3ll << 30},
        SizeCase{"ControllerImageOnePastItsBound", "default", {"/c0", "download", "file=big"}, (256ll << 20) + 1},
        SizeCase{"ShownPackageOf3GiB", "default", {"show", "file=big"}, 3ll << 30},
        SizeCase{"ForeignKeyFileOf5GiB", "default", {"/c0/fall", "show", "file=big"}, 5ll << 30},
        SizeCase{"ForeignImportKeyFileOf5GiB", "default", {"/c0/fall", "import", "file=big"}, 5ll << 30},
        SizeCase{"ForeignDeleteKeyFileOf5GiB", "default", {"/c0/fall", "delete", "file=big"}, 5ll << 30}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
