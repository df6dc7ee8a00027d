// File, keyboard and system services.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "base/FileIO.h"
#include "base/Keyboard.h"
#include "base/System.h"

namespace {

// ---- File service -----------------------------------------------------------------------

// Each test gets its own scratch folder, removed with what it holds.
class FileServiceTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "zyl_fileio_XXXXXX";
        // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer.
        // dir_ takes the name only once the folder exists, and a fatal failure here keeps the test
        // body from running.
        ASSERT_NE(nullptr, ::mkdtemp(pattern.data()));
        dir_ = pattern;
    }

    void TearDown() override
    {
        // The quotes keep a temporary directory whose name has spaces as one argument to the
        // shell.
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(0, std::system(cmd.c_str()));
    }

    std::string path(const char* name) const { return dir_ + "/" + name; }

    static bool exists(const std::string& p) { return ::access(p.c_str(), F_OK) == 0; }

    FileIO* io_ = FileIO::getInstance();
    std::string dir_;
};

TEST_F(FileServiceTest, SingletonIsTheStreamService)
{
    EXPECT_EQ(io_, FileIO::getInstance());
    EXPECT_NE(nullptr, dynamic_cast<FileIOLibStdC*>(io_));
}

TEST_F(FileServiceTest, WriteThenReadBack)
{
    const std::string p = path("round.txt");
    FileHandle* w = io_->fopen(p.c_str(), "w");
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(9, io_->fprintf(w, "line %d %s\n", 1, "a"));
    const char raw[] = {'b', 'y', 't', 'e', 's'};
    EXPECT_EQ(5u, io_->fwrite(raw, 1, 5, w));
    EXPECT_EQ(3u, io_->fwrite("\n7 8 \n", 2, 3, w));  // three items of 2 bytes
    EXPECT_EQ(0, io_->fflush(w));
    EXPECT_EQ(0u, io_->fclose(w));

    FileHandle* r = io_->fopen(p.c_str(), "r");
    ASSERT_NE(nullptr, r);
    char line[64];
    ASSERT_EQ(line, io_->fgets(line, sizeof line, r));
    EXPECT_STREQ("line 1 a\n", line);
    // fread adds no terminator. The sixth byte stays zero, so the five bytes read can be compared
    // as a string.
    char got[6] = {0};
    EXPECT_EQ(5u, io_->fread(got, 1, 5, r));
    EXPECT_STREQ("bytes", got);
    int a = 0, b = 0;
    // The first %d skips the newline left after "bytes" and the scan stops right behind the 8.
    // That leaves " \n" unread, which the next fgets returns as a line of its own.
    EXPECT_EQ(2, io_->fscanf(r, "%d %d", &a, &b));
    EXPECT_EQ(7, a);
    EXPECT_EQ(8, b);
    // The end is reported only after a read has run into it. It is still clear here, and the fgets
    // that returns null below is what sets it.
    EXPECT_EQ(0, io_->feof(r));
    ASSERT_EQ(line, io_->fgets(line, sizeof line, r));
    EXPECT_STREQ(" \n", line);
    EXPECT_EQ(nullptr, io_->fgets(line, sizeof line, r));  // end of file
    EXPECT_NE(0, io_->feof(r));
    EXPECT_EQ(0, io_->ferror(r));
    EXPECT_EQ(0u, io_->fclose(r));
}

TEST_F(FileServiceTest, SeekOriginsAndLength)
{
    const std::string p = path("seek.bin");
    FileHandle* h = io_->fopen(p.c_str(), "w+");
    ASSERT_NE(nullptr, h);
    ASSERT_EQ(1u, io_->fwrite("0123456789", 10, 1, h));

    struct Case {
        long offset;
        int whence;
        long position;
    };
    // The cases share one handle and run in order, because an origin of 1 counts from where the
    // case before stopped: 3 and then 2 more gives 5. From the end of the 10 bytes, -4 gives 6 and
    // -1 gives 9.
    const Case cases[] = {
        {0, -1, 10},                           // -1 is the end: the length
        {0, 0, 0},   {3, 0, 3},   {2, 1, 5},   // current
        {-4, 2, 6},  {-1, -1, 9}, {4, -2, 4},  // -2 is the start
    };
    for (const Case& c : cases) {
        EXPECT_EQ(0u, io_->fseek(h, c.offset, c.whence)) << c.whence;
        EXPECT_EQ(c.position, io_->ftell(h)) << c.whence;
    }
    char ch = 0;
    // The last case left the position at 4, which holds the digit '4'. A stream opened for update
    // must be repositioned or flushed between writing and reading, and the seeks above do that.
    ASSERT_EQ(1u, io_->fread(&ch, 1, 1, h));
    EXPECT_EQ('4', ch);

    EXPECT_NE(0u, io_->fseek(h, 0, 7));    // no such origin
    EXPECT_NE(0u, io_->fseek(h, -20, 0));  // before the start
    EXPECT_EQ(0u, io_->fclose(h));
}

TEST_F(FileServiceTest, MissingFileGivesNoHandle)
{
    EXPECT_EQ(nullptr, io_->fopen(path("missing.txt").c_str(), "r"));
    // Mode "w" creates a missing file but not the folders above it.
    EXPECT_EQ(nullptr, io_->fopen(path("no/such/dir.txt").c_str(), "w"));
    EXPECT_EQ(nullptr, io_->fopen(nullptr, "r"));
    EXPECT_EQ(nullptr, io_->fopen(path("x").c_str(), nullptr));
    EXPECT_FALSE(exists(path("missing.txt")));
}

TEST_F(FileServiceTest, RenameAndRemove)
{
    const std::string a = path("a.txt");
    const std::string b = path("b.txt");
    FileHandle* h = io_->fopen(a.c_str(), "w");
    ASSERT_NE(nullptr, h);
    io_->fprintf(h, "x");
    io_->fclose(h);

    EXPECT_EQ(0, io_->rename(a.c_str(), b.c_str()));
    EXPECT_FALSE(exists(a));
    EXPECT_TRUE(exists(b));
    EXPECT_NE(0, io_->rename(a.c_str(), b.c_str()));  // source gone
    EXPECT_EQ(0, io_->remove(b.c_str()));
    EXPECT_FALSE(exists(b));
    EXPECT_NE(0, io_->remove(b.c_str()));
    EXPECT_NE(0, io_->remove(nullptr));
    EXPECT_NE(0, io_->rename(nullptr, b.c_str()));
}

// A handle that this service did not make.
class ForeignHandle : public FileHandle {
 public:
    // The counter belongs to the test and outlives the handle, so a destruction would still be
    // visible there afterwards.
    explicit ForeignHandle(int& destroyed) : destroyed_(destroyed) {}
    ~ForeignHandle() override { ++destroyed_; }

 private:
    int& destroyed_;
};

TEST_F(FileServiceTest, NullAndForeignHandlesTouchNoStream)
{
    int destroyed = 0;
    ForeignHandle foreign(destroyed);
    // This one has the service's own handle type, so it passes a type check and reaches the
    // separate case of a handle without a stream.
    FileHandleLibStdC empty;  // made by hand, holds no stream
    FileHandle* const handles[] = {nullptr, &foreign, &empty};
    for (FileHandle* h : handles) {
        char buf[8] = "keep";
        EXPECT_EQ(0u, io_->fread(buf, 1, 4, h));
        EXPECT_STREQ("keep", buf);
        EXPECT_EQ(0u, io_->fwrite(buf, 1, 4, h));
        // Zero is also the result of a seek that worked, so a caller cannot recognise an unusable
        // handle by this value.
        EXPECT_EQ(0u, io_->fseek(h, 0, -1));
        EXPECT_EQ(0, io_->ftell(h));
        EXPECT_EQ(0, io_->fprintf(h, "%s", "text"));
        EXPECT_EQ(nullptr, io_->fgets(buf, sizeof buf, h));
        EXPECT_EQ(0, io_->ferror(h));
        int v = 0;
        EXPECT_EQ(0, io_->fscanf(h, "%d", &v));
        // The end is not reported for such a handle either, so a loop that waits for feof alone
        // would never finish on one.
        EXPECT_EQ(0, io_->feof(h));
        EXPECT_EQ(0, io_->fflush(h));
    }
    EXPECT_EQ(0u, io_->fclose(nullptr));
    EXPECT_EQ(0u, io_->fclose(&foreign));  // neither closed nor destroyed
    EXPECT_EQ(0, destroyed);
}

// ---- Child processes for the console services -------------------------------------------

struct ChildResult {
    std::string out;
    int exitCode = -1;
};

// Runs body in a child whose standard input holds `input` and whose standard output is
// captured; the child exits with body's result.
ChildResult runInChild(const std::string& input, const std::function<int()>& body)
{
    int in[2];
    int out[2];
    ChildResult r;
    if (::pipe(in) != 0 || ::pipe(out) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return r;
    }
    // Text still buffered at the fork would be copied into the child, and its own flush would then
    // put that text into the captured output.
    std::fflush(stdout);
    const pid_t pid = ::fork();
    // The child closes the original descriptors once they are duplicated. If it kept its copy of
    // the input pipe's write end, its standard input would never reach the end.
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(in[0]);
        ::close(in[1]);
        ::close(out[0]);
        ::close(out[1]);
        const int rc = body();
        // _Exit skips both the flushing of streams and the exit handlers, so the output is flushed
        // by hand and the child runs none of the parent's cleanup.
        std::fflush(stdout);
        std::_Exit(rc & 0xFF);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (!input.empty()) {
        // The whole input is written before any output is read, so it has to be short enough to
        // fit in the pipe.
        EXPECT_EQ(static_cast<ssize_t>(input.size()), ::write(in[1], input.data(), input.size()));
    }
    ::close(in[1]);
    char buf[256];
    ssize_t n;
    // read returns 0 only when no write end is left open, which is why the parent closed its own
    // copy first. Draining the pipe before waitpid also keeps a child with much output from
    // blocking on a full pipe while the parent waits for it.
    while ((n = ::read(out[0], buf, sizeof buf)) > 0) {
        r.out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        r.exitCode = WEXITSTATUS(status);
    }
    return r;
}

// The wait of a full page shows no prompt: the paged text is a document.
TEST(KeyboardService, ReadsOneCharacterWithoutPrompt)
{
    EXPECT_EQ(Keyboard::getInstance(), Keyboard::getInstance());
    struct Case {
        const char* input;
        int expected;  // the child's exit code: the character, or 255 for end of input
    };
    // For the empty input the pipe is closed unwritten, so the child meets the end at once. An
    // exit code keeps only the low byte, which turns -1 into 255.
    const Case cases[] = {{"\n", '\n'}, {"q\n", 'q'}, {"xyz", 'x'}, {"", 255}};
    for (const Case& c : cases) {
        const ChildResult r = runInChild(c.input, [] { return Keyboard::getInstance()->getch(); });
        EXPECT_EQ("", r.out) << c.input;
        EXPECT_EQ(c.expected, r.exitCode) << c.input;
    }
}

// ---- System services --------------------------------------------------------------------

struct FakeUname {
    static const char* sysname;
    static const char* release;
    static const char* nodename;
    static int fail;

    static int call(struct utsname* u)
    {
        if (fail != 0) {
            return fail;
        }
        std::memset(u, 0, sizeof *u);
        // Copying at most one byte less than the field into zeroed memory keeps a terminator even
        // for the longest text.
        std::strncpy(u->sysname, sysname, sizeof u->sysname - 1);
        std::strncpy(u->release, release, sizeof u->release - 1);
        std::strncpy(u->nodename, nodename, sizeof u->nodename - 1);
        return 0;
    }
};
const char* FakeUname::sysname = "";
const char* FakeUname::release = "";
const char* FakeUname::nodename = "";
int FakeUname::fail = 0;

class SystemServiceTest : public ::testing::Test {
 protected:
    void TearDown() override
    {
        // The replaced uname call is held outside the fixture and would otherwise carry over into
        // the next test.
        SystemHyvex::resetForTest();
        FakeUname::fail = 0;
    }

    System* sys_ = System::getInstance();
};

TEST_F(SystemServiceTest, SingletonIsTheHostService)
{
    EXPECT_EQ(sys_, System::getInstance());
    EXPECT_NE(nullptr, dynamic_cast<SystemHyvex*>(sys_));
}

TEST_F(SystemServiceTest, PlatformTextsMatchUname)
{
    struct utsname u;
    ASSERT_EQ(0, ::uname(&u));
    char os[256] = "Unknown";
    EXPECT_EQ(0u, sys_->getOSVersion(os));
    EXPECT_EQ(std::string(u.sysname) + u.release, os);
    char host[256] = {0};
    EXPECT_EQ(0u, sys_->getHostName(host));
    EXPECT_STREQ(u.nodename, host);
}

TEST_F(SystemServiceTest, PlatformTextsFromGivenUname)
{
    // 64 characters fill a Linux utsname field of 65 bytes up to its terminator. Name and release
    // joined make 128, which shows that neither is cut.
    const std::string long64(64, 'n');
    const std::string long64b(64, 'r');
    struct Case {
        const char* sysname;
        const char* release;
        const char* nodename;
        std::string os;
    };
    const Case cases[] = {
        {"Linux", "6.1", "hostA", "Linux6.1"},  // no separator between name and release
        {"Hyvex", "8.0.2", "", "Hyvex8.0.2"},
        {long64.c_str(), long64b.c_str(), long64.c_str(), long64 + long64b},
    };
    SystemHyvex::setUnameForTest(FakeUname::call);
    for (const Case& c : cases) {
        FakeUname::sysname = c.sysname;
        FakeUname::release = c.release;
        FakeUname::nodename = c.nodename;
        char os[256] = "Unknown";
        EXPECT_EQ(0u, sys_->getOSVersion(os));
        EXPECT_EQ(c.os, os);
        // The preset text makes the case with an empty node name meaningful: the buffer must
        // become empty, not merely stay as it was.
        char host[256] = "Unknown";
        EXPECT_EQ(0u, sys_->getHostName(host));
        EXPECT_STREQ(c.nodename, host);
    }
}

TEST_F(SystemServiceTest, FailedUnameLeavesBuffersUntouched)
{
    SystemHyvex::setUnameForTest(FakeUname::call);
    FakeUname::fail = -1;
    char os[256] = "Unknown";
    char host[256] = "Unknown";
    EXPECT_NE(0u, sys_->getOSVersion(os));
    EXPECT_NE(0u, sys_->getHostName(host));
    EXPECT_STREQ("Unknown", os);
    EXPECT_STREQ("Unknown", host);

    // The same buffer is filled on the next call, so an earlier failure is not remembered.
    SystemHyvex::resetForTest();  // the real call again
    EXPECT_EQ(0u, sys_->getOSVersion(os));
    EXPECT_STRNE("Unknown", os);
}

TEST_F(SystemServiceTest, ExecutablePathIsFixed)
{
    // An empty, a bare, an absolute and a relative name give the same answer: the argument has no
    // influence on it.
    const char* const names[] = {"", "zylcli2", "/opt/x/y", "../z"};
    for (const char* n : names) {
        EXPECT_EQ("/usr/bin", sys_->getExecutablePathName(n)) << n;
    }
}

TEST_F(SystemServiceTest, Environment)
{
    const char* name = "ZYL_SYSTEM_TEST_VARIABLE";
    ::unsetenv(name);
    // An unset variable, an empty one and a null name all give the empty string, so callers cannot
    // tell them apart.
    EXPECT_EQ("", sys_->getEnv(name));
    ::setenv(name, "value 1", 1);
    EXPECT_EQ("value 1", sys_->getEnv(name));
    ::setenv(name, "", 1);
    EXPECT_EQ("", sys_->getEnv(name));
    ::unsetenv(name);
    EXPECT_EQ("", sys_->getEnv(nullptr));
}

TEST_F(SystemServiceTest, IpAddressIsSomeIpv4Address)
{
    struct in_addr a;
    // Cleared first, so that a call reporting success without storing an address is noticed.
    a.s_addr = 0;
    EXPECT_EQ(0, sys_->getMyIpAddress(&a));
    EXPECT_NE(0u, a.s_addr);  // an interface's address or 127.0.0.1, never left empty
    EXPECT_EQ(-1, sys_->getMyIpAddress(nullptr));
}

TEST_F(SystemServiceTest, SleepsWholeSeconds)
{
    using Clock = std::chrono::steady_clock;
    const U32 cases[] = {0, 1};
    for (U32 s : cases) {
        const auto start = Clock::now();
        sys_->sysSleep(s);
        const auto took = Clock::now() - start;
        // The lower bound is strict, since a sleep must not end early; the upper one leaves 1.5
        // seconds for a busy machine.
        EXPECT_GE(took, std::chrono::seconds(s));
        EXPECT_LT(took, std::chrono::seconds(s) + std::chrono::milliseconds(1500));
    }
}

TEST_F(SystemServiceTest, LibrariesAreNeverLoaded)
{
    EXPECT_EQ(nullptr, sys_->loadLibrary("libc.so.6"));
    EXPECT_EQ(nullptr, sys_->loadLibrary(""));
    EXPECT_EQ(-1, sys_->freeLibrary(nullptr));
    // For glibc's dlsym a null handle means the default search order, which would find malloc. The
    // null result shows that the handle is not simply passed on.
    EXPECT_EQ(nullptr, sys_->getFuncAddress(nullptr, "malloc"));  // no search of every object

    // A handle opened elsewhere is served by the dynamic loader.
    void* self = ::dlopen(nullptr, RTLD_NOW);
    // A null file name gives a handle for the running program, whose lookups also cover the
    // libraries loaded with it, so malloc is found.
    ASSERT_NE(nullptr, self);
    EXPECT_NE(nullptr, sys_->getFuncAddress(self, "malloc"));
    EXPECT_EQ(nullptr, sys_->getFuncAddress(self, "zyl_no_such_function_here"));
    EXPECT_EQ(nullptr, sys_->getFuncAddress(self, nullptr));
    EXPECT_EQ(0, sys_->freeLibrary(self));
}

TEST_F(SystemServiceTest, DriverFactsWriteNothing)
{
    char buf[32] = "untouched";
    // The calls give 0 with a size of 0 and of 3 alike, and the text placed in the buffer
    // beforehand survives both.
    EXPECT_EQ(0, sys_->getDriverVersion(buf, 0));
    EXPECT_EQ(0, sys_->getDriverName(buf, 3));
    EXPECT_STREQ("untouched", buf);
}

}  // namespace
