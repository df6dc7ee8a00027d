/*
 * Guards the standard streams at both ends of a run: the start fills closed descriptors, the
 * finish checks that the output got through. The two share gOutputClosed, so the start must run
 * first: writes to /dev/null succeed, and only the flag then tells that the output went nowhere.
 */
#include "frontend/StandardOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace stdoutput {
namespace {

bool gOutputClosed = false;

}  // namespace

void holdStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        // Only EBADF means the descriptor is closed; one that fails otherwise is left alone.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        if (fd == STDOUT_FILENO) {
            gOutputClosed = true;
        }
        // The lower numbers are open by now: the lowest free number is this one.
        const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

int finishStandardOutput(int exitStatus, const std::string& program)
{
    // Cleared so that an old error is not given as the reason when the flush succeeds but ferror
    // reports an earlier failed write.
    errno = 0;
    const bool flushFailed = std::fflush(stdout) != 0;
    const int flushError = errno;
    if (!gOutputClosed && !flushFailed && std::ferror(stdout) == 0) {
        return exitStatus;
    }
    const int reason = gOutputClosed ? EBADF : flushError;
    std::string text = program + ": the output could not be written whole to standard output";
    if (reason != 0) {
        text += std::string(" (") + std::strerror(reason) + ")";
    }
    // Only the low byte of the status reaches the caller.
    text += ". The command ran to its end with exit status " + std::to_string(exitStatus & 0xFF) +
            ": what it changed, if anything, stays changed.\n";
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    return exitStatus != 0 ? exitStatus : 255;
}

}  // namespace stdoutput
