// The state file: a change made by one run is seen by the next, two runs changing
// it at once lose nothing, and a state file that is corrupt, not a regular file or
// not ours is reported and never followed.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/SimFixture.h"
#include "platform/sim/StateFile.h"
#include "platform/sim/dev/SimDevices.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Properties.h"
#include "wire/qk8/Status.h"

namespace {

// The firmware's answer to a change it cannot keep: a hardware error (of its flash).
constexpr U16 kUnkept = QK8_DCMD_STAT_HW_ERROR;

const std::string kHost =
    simHostOf(0, R"("controller": {"reference": "0x00010000", "properties": {"values": {"rebuildRate": 11}}})");

class StateFileTest : public SimFixture {
 protected:
    std::string state() const { return dir_ + "/host.state"; }
    // Reads the properties; false when the firmware refused.
    bool properties(HvkMgmtHandle h, QK8_CTRL_PROPERTIES& p, U8 instance = 0)
    {
        Dcmd d(QK8_DCMD_CTRL_PROPERTIES_GET, 2, instance);
        d.read({sizeof p});
        EXPECT_EQ(d.send(h), 0);
        memcpy(&p, d.reads[0].data(), sizeof p);
        return d.response()->fwStatus == 0;
    }
    // Writes the properties; the firmware status.
    // The firmware's status of the change; `iocStatus` gets the reply's IOC status.
    U16 setProperties(HvkMgmtHandle h, QK8_CTRL_PROPERTIES p, U8 instance = 0, U16* iocStatus = nullptr)
    {
        Dcmd d(QK8_DCMD_CTRL_PROPERTIES_SET, 2, instance);
        d.add(AK8_BUF_TYPE_DATA_OUT, &p, sizeof p);
        EXPECT_EQ(d.send(h), 0);
        if (iocStatus != nullptr)
            *iocStatus = d.reply.status.IOCStatus;
        return d.response()->fwStatus;
    }
    // Changes one property as an administrator's command does: read, change, set,
    // and read again when another run got there first.
    void change(HvkMgmtHandle h, U8 QK8_CTRL_PROPERTIES::*field, U8 value)
    {
        for (int attempt = 0; attempt < 200; ++attempt) {
            QK8_CTRL_PROPERTIES p;
            ASSERT_TRUE(properties(h, p));
            p.*field = value;
            U16 status = setProperties(h, p);
            if (status == 0)
                return;
            ASSERT_EQ(status, QK8_DCMD_STAT_INVALID_SEQUENCE_NUMBER);
        }
        FAIL() << "no change went through";
    }
    // A change of controller 0 while controller 1, changed earlier in this run, holds
    // what `spoil` made of its model: refused with `why` on standard error, the file
    // left as it was, and the change not made in this run either.
    void expectChangeRefusedWhileOtherHolds(void (*spoil)(SimController&), const std::string& why)
    {
        const std::string keys =
            R"("controller": {"reference": "0x00010000", "properties": {"values": {"rebuildRate": 11}}})";
        load(simHost(simInstance(0, keys) + "," + simInstance(1, keys)), state());
        HvkMgmtHandle h0 = open(0), h1 = open(1);
        QK8_CTRL_PROPERTIES p;
        ASSERT_TRUE(properties(h1, p, 1));
        p.rebuildRate = 20;
        ASSERT_EQ(setProperties(h1, p, 1), 0);
        const std::string saved = slurp(state());
        {
            std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
            spoil(SimHost::instance().find(1)->ctrl);
        }
        ASSERT_TRUE(properties(h0, p));
        p.rebuildRate = 21;
        testing::internal::CaptureStderr();
        EXPECT_EQ(setProperties(h0, p), kUnkept);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(why + "; not written; the change is refused"), std::string::npos) << err;
        EXPECT_EQ(slurp(state()), saved);
        ASSERT_TRUE(properties(h0, p));
        EXPECT_EQ(p.rebuildRate, 11);
    }
};

TEST_F(StateFileTest, AChangeOfOneRunIsSeenByTheNext)
{
    load(kHost, state());
    HvkMgmtHandle h = open(0);
    QK8_CTRL_PROPERTIES p;
    ASSERT_TRUE(properties(h, p));
    EXPECT_EQ(p.rebuildRate, 11);
    p.rebuildRate = 42;
    ASSERT_EQ(setProperties(h, p), 0);
    // A stale reference is refused with the controller's sequence number.
    p.rebuildRate = 43;
    Dcmd stale(QK8_DCMD_CTRL_PROPERTIES_SET, 2);
    stale.add(AK8_BUF_TYPE_DATA_OUT, &p, sizeof p);
    ASSERT_EQ(stale.send(h), 0);
    EXPECT_EQ(stale.response()->fwStatus, QK8_DCMD_STAT_INVALID_SEQUENCE_NUMBER);
    EXPECT_EQ(stale.response()->fwExtStatus0 & 0xFFFF, 2u);
    // The next run over the same state file.
    SimHost::instance().reset();
    load(kHost, state());
    ASSERT_TRUE(properties(open(0), p));
    EXPECT_EQ(p.rebuildRate, 42);
    EXPECT_EQ(p.ref.qkCtrlRef.seqNum, 2);
    struct stat st;
    ASSERT_EQ(stat(state().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Without the state file the description's values come back.
    SimHost::instance().reset();
    load(kHost, "");
    ASSERT_TRUE(properties(open(0), p));
    EXPECT_EQ(p.rebuildRate, 11);
    // Nothing but the state file and its lock was left in the folder.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
        EXPECT_TRUE(e.path() == state() || e.path() == state() + ".lock") << e.path();
        ++files;
    }
    EXPECT_EQ(files, 2);
}

TEST_F(StateFileTest, TwoRunsChangingAtOnceLoseNothing)
{
    // Two processes, each changing its own property many times.
    constexpr int kRounds = 30;
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = fork();
        ASSERT_GE(children[k], 0);
        if (children[k] == 0) {
            SimHost::instance().reset();
            std::string error;
            if (!SimHost::instance().loadText(kHost, state(), &error))
                _exit(2);
            HvkMgmtHandle h = open(0);
            for (int i = 1; i <= kRounds; ++i)
                change(h, k == 0 ? &QK8_CTRL_PROPERTIES::patrolReadRate : &QK8_CTRL_PROPERTIES::ccRate,
                       static_cast<U8>(i));
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
    }
    for (pid_t c : children) {
        int status = 0;
        waitpid(c, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SimHost::instance().reset();
    load(kHost, state());
    QK8_CTRL_PROPERTIES p;
    ASSERT_TRUE(properties(open(0), p));
    EXPECT_EQ(p.patrolReadRate, kRounds);
    EXPECT_EQ(p.ccRate, kRounds);
    EXPECT_EQ(p.rebuildRate, 11);
    EXPECT_EQ(p.ref.qkCtrlRef.seqNum, 1 + 2 * kRounds);  // every change moved it on once
}

TEST_F(StateFileTest, CorruptOrForeignStateIsReportedAndTheDescriptionUsed)
{
    const char* corrupt[] = {
        "garbage\n",
        R"({"format": "zylcli2-state", "version": 2, "controllers": []})",
        R"({"format": "zylcli2-state", "version": 1, "controllers": [{"instance": 0, "model": {"drives": [{}]}}]})",
        R"({"format": "zylcli2-state", "version": 1, "controllers": [{"model": {}}]})",
    };
    for (const char* text : corrupt) {
        SimHost::instance().reset();
        std::ofstream(state()) << text;
        testing::internal::CaptureStderr();
        load(kHost, state());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("is corrupt or unreadable"), std::string::npos) << text;
        EXPECT_NE(err.find("the description is used"), std::string::npos) << text;
        QK8_CTRL_PROPERTIES p;
        ASSERT_TRUE(properties(open(0), p));
        EXPECT_EQ(p.rebuildRate, 11) << text;
    }
    // Neither a directory nor a FIFO is read (a FIFO would block the run).
    std::filesystem::remove(state());
    ASSERT_EQ(mkfifo(state().c_str(), 0600), 0);
    SimHost::instance().reset();
    testing::internal::CaptureStderr();
    load(kHost, state());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is not a regular file"), std::string::npos);
}

TEST_F(StateFileTest, AControllerGivenTwiceIsReportedWithItsPlace)
{
    std::ofstream(state()) << R"({"format": "zylcli2-state", "version": 1, "controllers": [)"
                              R"({"instance": 0, "model": {"properties": {"values": {"rebuildRate": 22}}}},)"
                              R"({"instance": 0, "model": {"properties": {"values": {"rebuildRate": 33}}}}]})";
    testing::internal::CaptureStderr();
    load(kHost, state());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(state()), std::string::npos) << err;
    EXPECT_NE(err.find("controllers[1].instance: instance 0 given twice"), std::string::npos) << err;
    QK8_CTRL_PROPERTIES p;
    ASSERT_TRUE(properties(open(0), p));
    EXPECT_EQ(p.rebuildRate, 11);
}

TEST_F(StateFileTest, AStateTooLargeToBeReadAgainIsNotWritten)
{
    // The reader refuses a file above its limit: written, it would lose every change it
    // holds at the next run, those of earlier runs included.
    SimStateFile file(state());
    std::string why;
    SimController small;
    ASSERT_TRUE(file.write({{0, small}}, why)) << why;
    SimController big;
    big.drives.resize(8000);
    EXPECT_FALSE(file.write({{0, small}, {1, big}}, why));
    EXPECT_NE(why.find("larger than 4194304 bytes; not written"), std::string::npos) << why;
    std::map<U32, SimController> back;
    ASSERT_TRUE(file.read(back, why)) << why;
    EXPECT_EQ(back.size(), 1u);
    EXPECT_EQ(back.count(0), 1u);
}

// A drive of the controller's own under the controller's key, which holds none: a
// model the reader refuses.
void secureUnderAbsentKey(SimController& c)
{
    c.drives.resize(1);
    SimDrive& d = c.drives[0];
    d.sizeBlocks = 1000;
    d.security.sedCapable = d.security.secured = d.security.fwManaged = true;
}

TEST_F(StateFileTest, AModelItsReaderRefusesIsNotWritten)
{
    // Written, it would lose every change the file holds at the next run.
    SimStateFile file(state());
    std::string why;
    ASSERT_TRUE(file.write({{0, SimController{}}}, why)) << why;
    const std::string saved = slurp(state());
    SimController refused;
    secureUnderAbsentKey(refused);
    EXPECT_FALSE(file.write({{0, refused}}, why));
    EXPECT_EQ(why,
              "would not be read back (controllers[0].model: drives[0].security.fwManaged: secured under the "
              "controller's key, which holds none); not written");
    EXPECT_EQ(slurp(state()), saved);
    // Through the firmware: the change that would write it is refused.
    SimHost::instance().reset();
    std::filesystem::remove(state());
    expectChangeRefusedWhileOtherHolds(secureUnderAbsentKey, "which holds none)");
}

TEST_F(StateFileTest, AStateBelongsToTheDescriptionItWasMadeOn)
{
    const std::string other =
        simHostOf(0, R"("controller": {"reference": "0x00010000", "properties": {"values": {"rebuildRate": 12}}})");
    load(kHost, state());
    QK8_CTRL_PROPERTIES p;
    ASSERT_TRUE(properties(open(0), p));
    p.rebuildRate = 42;
    ASSERT_EQ(setProperties(open(0), p), 0);
    const std::string saved = slurp(state());
    EXPECT_NE(saved.find("\"description\": \"" + simTextDigest(kHost) + "\""), std::string::npos) << saved;
    // On another description: refused at the start and at each change, the file untouched.
    SimHost::instance().reset();
    testing::internal::CaptureStderr();
    load(other, state());
    HvkMgmtHandle h = open(0);
    ASSERT_TRUE(properties(h, p));
    EXPECT_EQ(p.rebuildRate, 12);
    p.rebuildRate = 60;
    EXPECT_EQ(setProperties(h, p), kUnkept);
    ASSERT_TRUE(properties(h, p));
    EXPECT_EQ(p.rebuildRate, 12);
    const std::string path = "host state file '" + state() + "' ";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              path +
                  "belongs to another host description; the description is used and changes are refused while it "
                  "stands\n" +
                  path + "belongs to another host description; it is left as it is; the change is refused\n");
    EXPECT_EQ(slurp(state()), saved);
    // Nothing of it is lost for its own description.
    SimHost::instance().reset();
    load(kHost, state());
    ASSERT_TRUE(properties(open(0), p));
    EXPECT_EQ(p.rebuildRate, 42);
}

// A refusal names the state file by its whole path, however long: the user removes
// that file.
TEST_F(StateFileTest, ARefusalNamesTheWholePathOfTheState)
{
    const std::string longState = dir_ + "/a-folder-named-well-past-forty-characters-of-path/host.state";
    std::filesystem::create_directories(std::filesystem::path(longState).parent_path());
    load(kHost, longState);
    QK8_CTRL_PROPERTIES p;
    ASSERT_TRUE(properties(open(0), p));
    p.rebuildRate = 42;
    ASSERT_EQ(setProperties(open(0), p), 0);
    SimHost::instance().reset();
    testing::internal::CaptureStderr();
    load(simHostOf(0, R"("controller": {"reference": "0x00010000"})"), longState);
    HvkMgmtHandle h = open(0);
    ASSERT_TRUE(properties(h, p));
    EXPECT_EQ(setProperties(h, p), kUnkept);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("host state file '" + longState +
                       "' belongs to another host description; it is left as it "
                       "is; the change is refused\n"),
              std::string::npos)
        << err;
}

TEST_F(StateFileTest, AStateThatNamesNoDescriptionIsTakenAndThenNamesIt)
{
    // Files written before states named their description.
    std::ofstream(state()) << R"({"format": "zylcli2-state", "version": 1, "controllers": [)"
                              R"({"instance": 0, "model": {"properties": {"values": {"rebuildRate": 22}}}}]})";
    load(kHost, state());
    QK8_CTRL_PROPERTIES p;
    ASSERT_TRUE(properties(open(0), p));
    EXPECT_EQ(p.rebuildRate, 22);
    p.rebuildRate = 23;
    ASSERT_EQ(setProperties(open(0), p), 0);
    EXPECT_NE(slurp(state()).find("\"description\": \"" + simTextDigest(kHost) + "\""), std::string::npos);
}

TEST_F(StateFileTest, AnEventLogKeepsTheNewestItsMemoryHolds)
{
    load(kHost, state());
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        SimEventLog& log = SimHost::instance().find(0)->ctrl.events;
        for (U32 seq = 1; seq <= SimEventLog::kMemory; ++seq) {
            SimEvent e;
            e.seq = seq;
            log.events.push_back(e);
        }
        log.nextSeq = SimEventLog::kMemory + 1;
    }
    // Each property change logs an event; the oldest go.
    HvkMgmtHandle h = open(0);
    for (U8 rate = 30; rate < 33; ++rate)
        change(h, &QK8_CTRL_PROPERTIES::rebuildRate, rate);
    SimHost::instance().reset();
    load(kHost, state());
    std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
    const SimEventLog& log = SimHost::instance().find(0)->ctrl.events;
    ASSERT_EQ(log.events.size(), SimEventLog::kMemory);
    EXPECT_EQ(log.events.front().seq, 4u);
    EXPECT_EQ(log.events.back().seq, SimEventLog::kMemory + 3);
}

TEST_F(StateFileTest, AStateFileThatIsNotOursIsNeverWrittenNorFollowed)
{
    // A link in place of the state file, to a state that would set the rate to 77: it is
    // not read, the change is refused, and the file it points at stays as it was.
    std::string target = dir_ + "/elsewhere";
    const std::string linked = R"({"format": "zylcli2-state", "version": 1, "controllers": [)"
                               R"({"instance": 0, "model": {"properties": {"values": {"rebuildRate": 77}}}}]})";
    std::ofstream(target) << linked;
    ASSERT_EQ(symlink(target.c_str(), state().c_str()), 0);
    testing::internal::CaptureStderr();
    load(kHost, state());
    HvkMgmtHandle h = open(0);
    QK8_CTRL_PROPERTIES p;
    ASSERT_TRUE(properties(h, p));
    EXPECT_EQ(p.rebuildRate, 11);
    p.rebuildRate = 50;
    EXPECT_EQ(setProperties(h, p), kUnkept);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("is a symbolic link"), std::string::npos) << err;
    EXPECT_NE(err.find("host state file '" + state() + "' is not a regular file of ours; the change is refused"),
              std::string::npos)
        << err;
    EXPECT_EQ(slurp(target), linked);
    ASSERT_TRUE(properties(h, p));
    EXPECT_EQ(p.rebuildRate, 11);
    // A lock file that is a link is not followed either.
    std::filesystem::remove(state());
    std::filesystem::remove(state() + ".lock");
    ASSERT_EQ(symlink(target.c_str(), (state() + ".lock").c_str()), 0);
    SimHost::instance().reset();
    load(kHost, state());
    h = open(0);
    ASSERT_TRUE(properties(h, p));
    p.rebuildRate = 51;
    testing::internal::CaptureStderr();
    EXPECT_EQ(setProperties(h, p), kUnkept);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("': lock file '" + state() + ".lock' cannot be opened"),
              std::string::npos);
    EXPECT_EQ(slurp(target), linked);
    EXPECT_FALSE(std::filesystem::exists(state()));
}

TEST_F(StateFileTest, AStateOfAnotherUserIsNotRead)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "another owner needs root";
    const std::string theirs = R"({"format": "zylcli2-state", "version": 1, "controllers": [)"
                               R"({"instance": 0, "model": {"properties": {"values": {"rebuildRate": 77}}}}]})";
    std::ofstream(state()) << theirs;
    ASSERT_EQ(chown(state().c_str(), 65534, 65534), 0);
    testing::internal::CaptureStderr();
    load(kHost, state());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("belongs to another user"), std::string::npos);
    QK8_CTRL_PROPERTIES p;
    ASSERT_TRUE(properties(open(0), p));
    EXPECT_EQ(p.rebuildRate, 11);
    EXPECT_EQ(slurp(state()), theirs);
}

TEST_F(StateFileTest, AnUnreadableStateIsLeftAsItIsAndChangesAreRefused)
{
    std::string large = R"({"format": "zylcli2-state", "version": 1, "controllers": [], "pad": ")";
    large += std::string(4u << 20, 'x') + "\"}";
    std::string many = R"({"format": "zylcli2-state", "version": 1, "controllers": [)";
    for (int i = 0; i < 65; ++i)
        many += (i ? "," : "") + std::string(R"({"instance": )") + std::to_string(i) + R"(, "model": {}})";
    many += "]}";
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"Corrupt", "garbage\n", "syntax error"},
        {"NewerVersion", R"({"format": "zylcli2-state", "version": 2, "controllers": []})", "version"},
        {"UnknownKey", R"({"format": "zylcli2-state", "version": 1, "controllers": [], "extra": 1})",
         "unknown key \"extra\""},
        {"OverFourMebibytes", large, "is larger than 4194304 bytes"},
        {"SixtyFiveControllers", many, "controllers"},
    };
    for (const Case& c : cases) {
        SimHost::instance().reset();
        std::ofstream(state(), std::ios::trunc) << c.text;
        testing::internal::CaptureStderr();
        load(kHost, state());
        HvkMgmtHandle h = open(0);
        QK8_CTRL_PROPERTIES p;
        ASSERT_TRUE(properties(h, p)) << c.name;
        EXPECT_EQ(p.rebuildRate, 11) << c.name;  // read-only requests use the description
        p.rebuildRate = 60;
        EXPECT_EQ(setProperties(h, p), kUnkept) << c.name;
        ASSERT_TRUE(properties(h, p)) << c.name;
        EXPECT_EQ(p.rebuildRate, 11) << c.name;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("changes are refused while it stands"), std::string::npos) << c.name << ": " << err;
        EXPECT_NE(err.find("host state file '" + state() + "' cannot be read ("), std::string::npos)
            << c.name << ": " << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << c.name << ": " << err;
        EXPECT_NE(err.find("it is left as it is; the change is refused"), std::string::npos) << c.name << ": " << err;
        EXPECT_TRUE(slurp(state()) == c.text) << c.name;
    }
}

TEST_F(StateFileTest, AHeldLockBoundsAChangeButNoRead)
{
    std::ofstream(state()) << R"({"format": "zylcli2-state", "version": 1, "controllers": [)"
                              R"({"instance": 0, "model": {"properties": {"values": {"rebuildRate": 33}}}}]})";
    // Another run holds the lock (a command stopped halfway through a change).
    int held = ::open((state() + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    auto start = std::chrono::steady_clock::now();
    load(kHost, state());
    HvkMgmtHandle h = open(0);
    QK8_CTRL_PROPERTIES p;
    ASSERT_TRUE(properties(h, p));
    EXPECT_EQ(p.rebuildRate, 33);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "a read waited for the lock";
    p.rebuildRate = 34;
    testing::internal::CaptureStderr();
    start = std::chrono::steady_clock::now();
    // The firmware cannot take the request now: the IOC is busy, the record unchanged.
    U16 ioc = 0;
    setProperties(h, p, 0, &ioc);
    EXPECT_EQ(ioc, MPI3_IOCSTATUS_BUSY);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::seconds(2));
    EXPECT_LT(waited, std::chrono::seconds(20));
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find(
            "': lock file '" + state() + ".lock' is held by another run (waited 3 seconds); the change is refused"),
        std::string::npos);
    // The run waited once: its next change while the lock is still held is refused as
    // busy at once, not after another wait.
    testing::internal::CaptureStderr();
    start = std::chrono::steady_clock::now();
    ioc = 0;
    setProperties(h, p, 0, &ioc);
    EXPECT_EQ(ioc, MPI3_IOCSTATUS_BUSY);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "a second wait";
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "': lock file '" + state() +
                  ".lock' is still held by another run (this run waited once); the change is refused"),
              std::string::npos);
    ::close(held);
    // Released, the change goes through.
    ASSERT_TRUE(properties(h, p));
    EXPECT_EQ(p.rebuildRate, 33);
    p.rebuildRate = 35;
    EXPECT_EQ(setProperties(h, p), 0);
}

// A lock tried without waiting fails at once while another run holds it, and leaves the
// run's one wait for its first change.
TEST_F(StateFileTest, ALockTriedWithoutWaitingCostsNoWait)
{
    int held = ::open((state() + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    SimStateFile file(state());
    std::string why;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(file.lock(why, false));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(file.heldElsewhere());
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(file.lock(why));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_NE(why.find("(waited 3 seconds)"), std::string::npos) << why;
    ::close(held);
    EXPECT_TRUE(file.lock(why, false)) << why;
    file.unlock();
}

// A read keeps what it saw as a work mark beside the state: a later read takes the later
// of the two, a state written holds it and the mark file goes; a mark file that is not
// ours or not of our form is passed over, never followed nor trusted.
TEST_F(StateFileTest, AWorkMarkBesideTheStateIsTakenAndThenHeld)
{
    std::ofstream(state()) << R"({"format": "zylcli2-state", "version": 1, "controllers": [)"
                              R"({"instance": 0, "model": {"workMark": 5000}}, {"instance": 1, "model": {}}]})";
    SimStateFile file(state());
    std::string why;
    ASSERT_TRUE(file.lock(why)) << why;
    EXPECT_TRUE(file.keepMark(0, 9000, 0, why)) << why;
    EXPECT_TRUE(file.keepMark(0, 7000, 0, why)) << why;  // an earlier one changes nothing
    EXPECT_TRUE(file.keepMark(1, 3000, 0, why)) << why;
    std::map<U32, SimController> all;
    ASSERT_TRUE(file.read(all, why)) << why;
    EXPECT_EQ(all.at(0).workMarkMs, 9000u);
    EXPECT_EQ(all.at(1).workMarkMs, 3000u);
    bool held = false;
    EXPECT_TRUE(file.unchangedSinceRead(0, held));
    EXPECT_TRUE(held);
    EXPECT_TRUE(file.unchangedSinceRead(7, held));
    EXPECT_FALSE(held);
    ASSERT_TRUE(file.write(all, why)) << why;
    EXPECT_FALSE(file.unchangedSinceRead(0, held));  // replaced
    EXPECT_FALSE(std::filesystem::exists(state() + ".mark"));
    ASSERT_TRUE(file.read(all, why)) << why;
    EXPECT_EQ(all.at(0).workMarkMs, 9000u);
    // Malformed, and marks the program never writes: signed, past 64 bits or any clock,
    // padded, of an instance past 32 bits.
    for (const char* text :
         {"zylcli2-mark 1\n0 99999x\n", "zylcli2-mark 2\n0 99999\n", "0 99999\n", "zylcli2-mark 1\n0 99999",
          "zylcli2-mark 1\n0 -1\n", "zylcli2-mark 1\n0 18446744073709551615\n",
          "zylcli2-mark 1\n0 18446744073709551616\n", "zylcli2-mark 1\n0 253402300800000\n",
          "zylcli2-mark 1\n0 +99999\n", "zylcli2-mark 1\n0  99999\n", "zylcli2-mark 1\n 0 99999\n",
          "zylcli2-mark 1\n4294967296 99999\n", "zylcli2-mark 1\n-4294967296 99999\n", "zylcli2-mark 1\n0 \n"}) {
        std::ofstream(state() + ".mark") << text;
        ASSERT_TRUE(file.read(all, why)) << why;
        EXPECT_EQ(all.at(0).workMarkMs, 9000u) << text;
    }
    // The latest time a clock gives is taken.
    std::ofstream(state() + ".mark") << "zylcli2-mark 1\n0 253402300799999\n";
    ASSERT_TRUE(file.read(all, why)) << why;
    EXPECT_EQ(all.at(0).workMarkMs, kSimLatestMs);
    std::filesystem::remove(state() + ".mark");
    const std::string elsewhere = dir_ + "/elsewhere";
    std::ofstream(elsewhere) << "zylcli2-mark 1\n0 99999\n";
    std::filesystem::create_symlink(elsewhere, state() + ".mark");
    ASSERT_TRUE(file.read(all, why)) << why;
    EXPECT_EQ(all.at(0).workMarkMs, 9000u);
    EXPECT_FALSE(file.keepMark(0, 99999, 0, why));
    EXPECT_EQ(slurp(elsewhere), "zylcli2-mark 1\n0 99999\n");
    file.unlock();
}

// Of a controller the state does not hold the mark keeps when its history began, for its
// own description only, until a state written holds the controller.
TEST_F(StateFileTest, AMarkKeepsWhenTheHistoryOfAControllerNotHeldBegan)
{
    std::ofstream(state()) << R"({"format": "zylcli2-state", "version": 1, "controllers": [)"
                              R"({"instance": 0, "model": {"workMark": 5000}}]})";
    SimStateFile file(state());
    file.belongsTo("{\"the\": \"description\"}");
    std::string why;
    ASSERT_TRUE(file.lock(why)) << why;
    EXPECT_TRUE(file.keepMark(2, 9000, 4000, why)) << why;
    EXPECT_TRUE(file.keepMark(2, 9500, 4500, why)) << why;  // the first origin stands
    EXPECT_TRUE(file.keepMark(0, 6000, 0, why)) << why;
    std::map<U32, SimMark> marks = file.readMarks();
    EXPECT_EQ(marks[2].ms, 9500u);
    EXPECT_EQ(marks[2].origin, 4000u);
    EXPECT_EQ(marks[0].origin, 0u);
    // A state written holds controller 0: its line goes, controller 2's stays.
    std::map<U32, SimController> all;
    ASSERT_TRUE(file.read(all, why)) << why;
    ASSERT_TRUE(file.write(all, why)) << why;
    marks = file.readMarks();
    EXPECT_EQ(marks.count(0), 0u);
    EXPECT_EQ(marks[2].origin, 4000u);
    all[2] = SimController{};
    ASSERT_TRUE(file.write(all, why)) << why;
    EXPECT_FALSE(std::filesystem::exists(state() + ".mark"));
    // An origin kept for another description is none; a line of three fields is no mark.
    SimStateFile other(state());
    other.belongsTo("{\"another\": \"description\"}");
    ASSERT_TRUE(file.keepMark(3, 9000, 4000, why)) << why;
    EXPECT_EQ(other.readMarks()[3].origin, 0u);
    EXPECT_EQ(other.readMarks()[3].ms, 9000u);
    std::ofstream(state() + ".mark") << "zylcli2-mark 1\n3 9000 4000\n";
    EXPECT_TRUE(file.readMarks().empty());
    file.unlock();
}

// A state an earlier build wrote is read: what its patrol read cycles kept of their time,
// which their reads now hold, is passed over and not written again.
TEST_F(StateFileTest, AStateOfAnEarlierBuildIsRead)
{
    std::ofstream(state()) << R"({"format": "zylcli2-state", "version": 1, "controllers": [)"
                              R"({"instance": 0, "model": {"workMark": 5000,)"
                              R"( "features": {"patrolRead": {"state": 3, "ranSecs": 30}}}}]})";
    SimStateFile file(state());
    std::string why;
    std::map<U32, SimController> all;
    ASSERT_TRUE(file.read(all, why)) << why;
    EXPECT_EQ(all.at(0).features.patrolRead.state, 3);
    EXPECT_EQ(all.at(0).settledMs, 5000u);  // its history from its work mark on
    ASSERT_TRUE(file.lock(why)) << why;
    ASSERT_TRUE(file.write(all, why)) << why;
    file.unlock();
    EXPECT_EQ(slurp(state()).find("ranSecs"), std::string::npos);
}

// A state's work mark is a time a clock gave: one past any is refused as a bad key is.
TEST_F(StateFileTest, AWorkMarkNoClockGaveIsRefused)
{
    for (const char* mark : {"253402300800000", "\"18446744073709551615\"", "-1"}) {
        std::ofstream(state()) << R"({"format": "zylcli2-state", "version": 1, "controllers": [)"
                               << R"({"instance": 0, "model": {"workMark": )" << mark << "}}]}";
        SimStateFile file(state());
        std::string why;
        std::map<U32, SimController> all;
        EXPECT_FALSE(file.read(all, why)) << mark;
        EXPECT_NE(why.find("workMark"), std::string::npos) << mark << ": " << why;
    }
    std::ofstream(state()) << R"({"format": "zylcli2-state", "version": 1, "controllers": [)"
                           << R"({"instance": 0, "model": {"workMark": 253402300799999}}]})";
    SimStateFile file(state());
    std::string why;
    std::map<U32, SimController> all;
    ASSERT_TRUE(file.read(all, why)) << why;
    EXPECT_EQ(all.at(0).workMarkMs, kSimLatestMs);
}

TEST_F(StateFileTest, NamesThatCannotHoldAStateMakeNothingBesideThem)
{
    const std::string folder = dir_ + "/folder";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    for (const std::string& named : {folder, folder + "/", dir_ + "/missing/host.state", dir_ + "/fifo"}) {
        SimHost::instance().reset();
        testing::internal::CaptureStderr();
        load(kHost, named);
        HvkMgmtHandle h = open(0);
        QK8_CTRL_PROPERTIES p;
        ASSERT_TRUE(properties(h, p)) << named;
        p.rebuildRate = 70;
        EXPECT_EQ(setProperties(h, p), kUnkept) << named;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("the change is refused"), std::string::npos) << named;
    }
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"fifo", "folder"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(StateFileTest, AStateThatWouldGrowPastTheLimitRefusesTheChange)
{
    // Controller 1 has grown far past what a state holds.
    expectChangeRefusedWhileOtherHolds([](SimController& c) { c.drives.resize(8000); }, "larger than 4194304 bytes");
}

TEST_F(StateFileTest, TheDriversDeviceListIsMadeOnceAndAgainAfterAChange)
{
    load(simDefaultHostText(), state());
    HvkMgmtHandle h = open(0);
    auto targets = [&] {
        std::vector<AK8_DRV_TGT_ENTRY> room(64);
        AK8_DRV_TGT_INFO b{};
        b.bufferLength = static_cast<U32>(room.size() * sizeof(AK8_DRV_TGT_ENTRY));
        b.address = reinterpret_cast<uintptr_t>(room.data());
        EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_GET_ALL_TGT_INFO, 1, &b), 0);
        return b.numDevices;
    };
    // Made when the host came up (for the host's storage view), then asked for again and again.
    const U64 before = simDeviceListsMade();
    const U16 listed = targets();
    EXPECT_GT(listed, 0);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(targets(), listed);
    EXPECT_EQ(simDeviceListsMade(), before);
    QK8_CTRL_PROPERTIES p;
    ASSERT_TRUE(properties(h, p));
    p.rebuildRate = 13;
    ASSERT_EQ(setProperties(h, p), 0);
    EXPECT_EQ(targets(), listed);
    EXPECT_EQ(targets(), listed);
    EXPECT_EQ(simDeviceListsMade(), before + 1);
}

TEST_F(StateFileTest, TemporaryFilesOfKilledWritersAreRemoved)
{
    auto plant = [&](const std::string& name, time_t age) {
        std::string at = dir_ + "/" + name;
        std::ofstream(at) << "partial";
        struct timespec times[2] = {{time(nullptr) - age, 0}, {time(nullptr) - age, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, at.c_str(), times, 0), 0);
    };
    plant("host.state.aB3xY9", 3600);   // a writer killed an hour ago
    plant("host.state.Qq7Zz1", 5);      // one that may still be on its way
    plant("host.state.aB3xY", 3600);    // not a name mkstemp makes
    plant("other.state.aB3xY9", 3600);  // another state's
    load(kHost, state());
    HvkMgmtHandle h = open(0);
    QK8_CTRL_PROPERTIES p;
    ASSERT_TRUE(properties(h, p));
    p.rebuildRate = 12;
    ASSERT_EQ(setProperties(h, p), 0);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"host.state", "host.state.Qq7Zz1", "host.state.aB3xY", "host.state.lock",
                                              "other.state.aB3xY9"}));
}

}  // namespace
