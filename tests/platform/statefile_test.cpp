// The state file: a change made by one run is seen by the next, two runs changing
// it at once lose nothing, and a state file that is corrupt, not a regular file or
// not ours is reported and never followed.
#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/SimFixture.h"
#include "platform/sim/StateFile.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Properties.h"

namespace {

const std::string kHost =
    simHostOf(0, R"("controller": {"reference": "0x00010000", "properties": {"values": {"rebuildRate": 11}}})");

class StateFileTest : public SimFixture {
 protected:
    std::string state() const { return dir_ + "/host.state"; }
    // Reads the properties; false when the firmware refused.
    bool properties(HvkMgmtHandle h, QK8_CTRL_PROPERTIES& p)
    {
        Dcmd d(QK8_DCMD_CTRL_PROPERTIES_GET, 2);
        d.read({sizeof p});
        EXPECT_EQ(d.send(h), 0);
        memcpy(&p, d.reads[0].data(), sizeof p);
        return d.response()->fwStatus == 0;
    }
    // Writes the properties; the firmware status.
    U16 setProperties(HvkMgmtHandle h, QK8_CTRL_PROPERTIES p)
    {
        Dcmd d(QK8_DCMD_CTRL_PROPERTIES_SET, 2);
        d.add(AK8_BUF_TYPE_DATA_OUT, &p, sizeof p);
        EXPECT_EQ(d.send(h), 0);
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

TEST_F(StateFileTest, AStateFileThatIsNotOursIsNeverWritten)
{
    // A link in place of the state file: the change is refused to the file, and the
    // file it points at stays as it was.
    std::string target = dir_ + "/elsewhere";
    std::ofstream(target) << "keep";
    ASSERT_EQ(symlink(target.c_str(), state().c_str()), 0);
    testing::internal::CaptureStderr();
    load(kHost, state());
    HvkMgmtHandle h = open(0);
    QK8_CTRL_PROPERTIES p;
    ASSERT_TRUE(properties(h, p));
    p.rebuildRate = 50;
    EXPECT_EQ(setProperties(h, p), 0);  // the controller took it; the file is not ours
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("not a regular file of ours"), std::string::npos) << err;
    EXPECT_EQ(slurp(target), "keep");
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
    EXPECT_EQ(setProperties(h, p), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("lock file cannot be opened"), std::string::npos);
    EXPECT_EQ(slurp(target), "keep");
    EXPECT_FALSE(std::filesystem::exists(state()));
}

}  // namespace
