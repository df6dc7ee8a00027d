// The global allocator: exhausted memory ends the run with one message and status 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/Allocator.h"

// Under the address checker a refused allocation must come back as null (as it does from
// the C library) instead of stopping the checker; the test environment sets the same.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

namespace {

// Far beyond what any allocator grants; volatile so that no call is folded away.
volatile std::size_t gHuge = SIZE_MAX / 4;
void* volatile gSink = nullptr;

struct OomCase {
    const char* name;
    void (*allocate)();
};

const OomCase kOomCases[] = {
    {"OperatorNew", [] { gSink = ::operator new(gHuge); }},
    {"OperatorNewArray", [] { gSink = ::operator new[](gHuge); }},
    {"NothrowNew", [] { gSink = ::operator new(gHuge, std::nothrow); }},
    {"NewExpression", [] { gSink = new char[gHuge]; }},
    {"DoNew", [] { gSink = __donew__(gHuge); }},
};

std::string readFile(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[256];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
            text.append(buf, n);
        }
        std::fclose(f);
    }
    return text;
}

class OutOfMemory : public ::testing::TestWithParam<OomCase> {
 protected:
    void SetUp() override
    {
        // The same name in the death-test child, however the child is started.
        path_ = ::testing::TempDir() + "zyl_oom_" + GetParam().name + ".out";
        std::remove(path_.c_str());
    }
    void TearDown() override { std::remove(path_.c_str()); }

    std::string path_;
};

TEST_P(OutOfMemory, PrintsMessageOnStdoutAndExitsWithOne)
{
    // Death tests capture stderr only, so the child sends stdout to a file. Text still in
    // the stdout buffer must come out before the message, not be lost or follow it.
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) {
                std::_Exit(99);
            }
            std::fputs("pending|", stdout);
            GetParam().allocate();
            std::_Exit(98);  // the allocation must not return
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ("pending|Not enough memory to continue.\n\n", readFile(path_));
}

INSTANTIATE_TEST_SUITE_P(Forms, OutOfMemory, ::testing::ValuesIn(kOomCases),
                         [](const ::testing::TestParamInfo<OomCase>& info) { return std::string(info.param.name); });

TEST(Allocator, MessageIsOnFromProgramStart)
{
    EXPECT_EQ(1, __do_out_of_memory_print__);
}

TEST(Allocator, GrantedStorageIsUsableAndDistinct)
{
    // Zero-byte requests still give distinct, non-null storage.
    void* a = ::operator new(0);
    void* b = ::operator new(0);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_NE(a, b);
    ::operator delete(a);
    ::operator delete(b);

    const std::size_t sizes[] = {1, 7, 64, 4096, 1 << 20};
    for (std::size_t size : sizes) {
        char* p = new char[size];
        std::memset(p, 0x5A, size);
        EXPECT_EQ(0x5A, p[size - 1]);
        delete[] p;
    }
}

TEST(Allocator, DeletingNullDoesNothing)
{
    __dodelete__(nullptr);
    ::operator delete(nullptr);
    ::operator delete[](nullptr);
    ::operator delete (nullptr, std::size_t{16});
    ::operator delete[](nullptr, std::size_t{16});
    ::operator delete(nullptr, std::nothrow);
    int* none = nullptr;
    delete none;
    delete[] none;
    SUCCEED();
}

}  // namespace
