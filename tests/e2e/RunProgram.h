#pragma once
// Runs the built zylcli2 as its own process in a scratch folder.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

// The host's time of every run (2026/07/15 10:20:30.500 UTC), unless a case names its own.
inline constexpr const char* kE2eHostMs = "1784110830500";
inline constexpr unsigned long long kE2eHostMsValue = 1784110830500ull;

struct RunResult {
    std::string out;
    std::string err;  // when asked for
    int status = -1;
};

// Where a run's standard output goes: the pipe the result reads, or a place that loses
// it (a device that is always full, no stream at all, a file of the scratch folder the
// run may not grow past `limit` bytes).
struct OutputPlace {
    enum Kind { Pipe, FullDevice, Closed, LimitedFile } kind = Pipe;
    const char* file = nullptr;
    rlim_t limit = 0;
};

// A run that takes longer than `timeoutSeconds` (0: no limit) is ended and reports
// status -1, as every run that does not exit by itself.
inline RunResult runProgram(const ScratchFolder& dir, const std::vector<std::string>& args,
                            const std::vector<std::string>& env = {}, unsigned timeoutSeconds = 0,
                            bool captureErr = false, OutputPlace place = {})
{
    int pipeFd[2];
    int errFd[2] = {-1, -1};
    RunResult result;
    if (::pipe(pipeFd) != 0 || (captureErr && ::pipe(errFd) != 0)) {
        return result;
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        // Standard input is never a terminal: a page wait ends at once.
        int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            ::close(devNull);
        }
        if (place.kind == OutputPlace::Pipe) {
            ::dup2(pipeFd[1], STDOUT_FILENO);
        } else if (place.kind == OutputPlace::Closed) {
            ::close(STDOUT_FILENO);
        } else {
            const std::string path =
                place.kind == OutputPlace::FullDevice ? std::string("/dev/full") : dir.path() + "/" + place.file;
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) {
                std::_Exit(126);
            }
            ::close(fd);
            if (place.kind == OutputPlace::LimitedFile) {
                const rlimit limit = {place.limit, place.limit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
        }
        ::close(pipeFd[0]);
        ::close(pipeFd[1]);
        if (captureErr) {
            ::dup2(errFd[1], STDERR_FILENO);
            ::close(errFd[0]);
            ::close(errFd[1]);
        }
        if (::chdir(dir.path().c_str()) != 0) {
            std::_Exit(127);
        }
        ::setenv("TZ", "UTC", 1);
        ::setenv("ZYLCLI2_STATE", (dir.path() + "/host.state").c_str(), 1);
        // The host's time stands in every run, so that what a run prints of the clock
        // is the same each time; a case moves it (or empties it for the real clock).
        ::setenv("ZYLCLI2_SIM_NOW", kE2eHostMs, 1);
        for (const std::string& e : env) {
            ::putenv(const_cast<char*>(e.c_str()));
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(ZYL_PROGRAM));
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        // The alarm outlives exec: a program that hangs is killed by it.
        ::alarm(timeoutSeconds);
        ::execv(ZYL_PROGRAM, argv.data());
        std::_Exit(127);
    }
    ::close(pipeFd[1]);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0) {
        result.out.append(buf, static_cast<size_t>(n));
    }
    ::close(pipeFd[0]);
    if (captureErr) {
        ::close(errFd[1]);
        while ((n = ::read(errFd[0], buf, sizeof buf)) > 0) {
            result.err.append(buf, static_cast<size_t>(n));
        }
        ::close(errFd[0]);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return result;
}

inline const char* envelopeOpening()
{
    return "<?xml version=\"1.0\"?><output xmlns:hvxcli=\"zylcli\">\n<list type=\"string\">\n<string>\n";
}
