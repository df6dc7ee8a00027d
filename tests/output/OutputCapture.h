#pragma once
// What the output writers print, caught in memory, and a clean output state per test.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "output/CLIHelper.h"
#include "output/CtPrint.h"
#include "output/json/Writer.h"
#include "output/messages/Resource.h"

class ScreenCapture {
 public:
    ScreenCapture() : buf_(nullptr), len_(0), stream_(open_memstream(&buf_, &len_)) {}
    ~ScreenCapture()
    {
        std::fclose(stream_);
        std::free(buf_);
    }
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    FILE* stream() { return stream_; }
    std::string text()
    {
        std::fflush(stream_);
        return std::string(buf_, len_);
    }

 private:
    char* buf_;
    size_t len_;
    FILE* stream_;
};

// While it lives, files of this process cannot grow past `bytes`: a write beyond fails
// (the signal that would end the process is ignored meanwhile).
class FileSizeLimit {
 public:
    explicit FileSizeLimit(rlim_t bytes) : previous_(std::signal(SIGXFSZ, SIG_IGN))
    {
        EXPECT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved_));
        struct rlimit tiny = saved_;
        tiny.rlim_cur = bytes;
        EXPECT_EQ(0, setrlimit(RLIMIT_FSIZE, &tiny));
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
    void (*previous_)(int);
    struct rlimit saved_ {};
};

// Every test starts from the state of a fresh run: text writer, no paging, no log file,
// empty holders, the paging printer writing nowhere, the default wording.
class OutputTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        json::Writer::resetForTest();
        CLIHelper::resetForTest();
        OsCtPrint::resetForTest();
        Resource::resetForTest();
        CtPrint::getInstance()->setDisplayValue(0);
        json::Writer::setScreenForTest(screen.stream());
    }
    void TearDown() override
    {
        json::Writer::resetForTest();
        CLIHelper::resetForTest();
        OsCtPrint::resetForTest();
    }

    std::string out() { return screen.text(); }

    ScreenCapture screen;
};
