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
#include "support/FileSizeLimit.h"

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
