#pragma once
// A full disk for the length of a scope: a file size limit, inherited by programs run
// meanwhile, so that a write past it fails as on a full file system.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

// While it lives, files of this process cannot grow past `bytes`: a write beyond fails
// (the signal that would end the process is ignored meanwhile, unless `keepSignal`, for
// a program run meanwhile that must survive the limit by itself).
class FileSizeLimit {
 public:
    explicit FileSizeLimit(rlim_t bytes, bool keepSignal = false)
        : previous_(std::signal(SIGXFSZ, keepSignal ? SIG_DFL : SIG_IGN))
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
