#include "base/TrustedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "base/FileIO.h"

namespace {

bool ownedByUsOrRoot(const struct stat& st)
{
    // Root first: a run as root then needs no further call.
    return st.st_uid == 0 || st.st_uid == geteuid();
}

bool isOwnLog(const struct stat& st)
{
    return S_ISREG(st.st_mode) && ownedByUsOrRoot(st) && st.st_nlink == 1;
}

// The same file as the one looked at before opening: a name swapped in between is refused.
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool isOwnLogFile(const char* path, struct stat* seen)
{
    struct stat st;
    if (!seen)
        seen = &st;
    return path && lstat(path, seen) == 0 && isOwnLog(*seen);
}

bool mayReplaceLogFile(const char* path)
{
    struct stat st;
    if (!path || lstat(path, &st) != 0)
        return path && errno == ENOENT;
    return isOwnLog(st);
}

int openOwnLogFile(const char* path)
{
    if (!path)
        return -1;
    struct stat before;
    bool existed = lstat(path, &before) == 0;
    // A FIFO, device, directory or link is never opened at all.
    if (existed && !isOwnLog(before))
        return -1;
    int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // A missing log is created only as a new file, so nothing planted meanwhile is taken.
    int fd = existed ? ::open(path, flags) : ::open(path, flags | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !isOwnLog(st) || (existed && !sameFile(before, st))) {
        ::close(fd);
        return -1;
    }
    // Blocking from here on; of the status flags it opened with, only append stays.
    fcntl(fd, F_SETFL, O_APPEND);
    return fd;
}

int openOwnOutputFile(const char* path)
{
    int fd = openOwnLogFile(path);
    // Emptied only once the descriptor is known to be ours.
    if (fd >= 0 && ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

FileHandle* openOwnFileHandle(const char* path, bool append)
{
    int fd = append ? openOwnLogFile(path) : openOwnOutputFile(path);
    FILE* fp = fd >= 0 ? fdopen(fd, append ? "a" : "wb") : nullptr;
    if (fp == nullptr) {
        if (fd >= 0) {
            ::close(fd);
        }
        return nullptr;
    }
    FileHandleLibStdC* h = new FileHandleLibStdC();
    h->setFp(fp);
    return h;
}

FILE* openTrustedConfigFile(const char* path)
{
    if (!path)
        return nullptr;
    struct stat before;
    if (lstat(path, &before) != 0 || !S_ISREG(before.st_mode))
        return nullptr;
    int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat st;
    // A second name is refused as the log opener refuses it: a hard link planted here can
    // name a root-owned file elsewhere that was never meant to steer this run.
    bool trusted = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && sameFile(before, st) && ownedByUsOrRoot(st) &&
                   st.st_nlink == 1 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    FILE* f = trusted ? fdopen(fd, "r") : nullptr;
    if (!f)
        ::close(fd);
    return f;
}

bool readConfigLine(FILE* f, std::string& line)
{
    for (;;) {
        line.clear();
        bool tooLong = false;
        int c = EOF;
        while ((c = std::getc(f)) != EOF) {
            if (!tooLong) {
                line.push_back(static_cast<char>(c));
                tooLong = line.size() > kConfigLineMax;
            }
            if (c == '\n')
                break;
        }
        if (!tooLong)
            return !line.empty();
        if (c == EOF)
            return false;
    }
}

namespace {

// A descriptor of the regular file named, opened without blocking, with its state; -1
// for anything else (a name swapped between the look and the open included).
int openRegular(const char* path, struct stat& st)
{
    struct stat before;
    if (!path || stat(path, &before) != 0 || !S_ISREG(before.st_mode))
        return -1;
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !sameFile(before, st)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

U8* readWholeRegularFile(const char* path, U64 limit, U64* size)
{
    if (!size)
        return nullptr;
    struct stat st;
    int fd = openRegular(path, st);
    if (fd < 0)
        return nullptr;
    U8* bytes = nullptr;
    if (st.st_size > 0 && static_cast<U64>(st.st_size) < limit) {
        const U64 length = static_cast<U64>(st.st_size);
        bytes = new (std::nothrow) U8[length];
        U64 done = 0;
        while (bytes != nullptr && done < length) {
            U64 chunk = length - done < (1u << 30) ? length - done : (1u << 30);
            ssize_t n = ::read(fd, bytes + done, chunk);
            if (n < 0 && errno == EINTR)
                continue;
            // A file that shrank since it was measured is not read whole.
            if (n <= 0) {
                delete[] bytes;
                bytes = nullptr;
                break;
            }
            done += static_cast<U64>(n);
        }
        if (bytes != nullptr)
            *size = length;
    }
    ::close(fd);
    return bytes;
}

FILE* openRegularFileToRead(const char* path)
{
    struct stat st;
    int fd = openRegular(path, st);
    if (fd < 0)
        return nullptr;
    FILE* f = fdopen(fd, "r");
    if (!f)
        ::close(fd);
    return f;
}
