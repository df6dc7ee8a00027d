#include "base/TrustedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>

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

void discardOutput(const char* path, const OpenedOutput& opened)
{
    struct stat named;
    if (opened.ownsContent && path && lstat(path, &named) == 0 && static_cast<U64>(named.st_dev) == opened.device &&
        static_cast<U64>(named.st_ino) == opened.inode)
        ::unlink(path);
}

int openOwnLogFile(const char* path, OpenedOutput* opened)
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
    if (opened)
        *opened = {!existed, static_cast<U64>(st.st_dev), static_cast<U64>(st.st_ino)};
    return fd;
}

int openOwnOutputFile(const char* path, OpenedOutput* opened)
{
    int fd = openOwnLogFile(path, opened);
    // Emptied only once the descriptor is known to be ours.
    if (fd >= 0 && ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    if (fd >= 0 && opened)
        opened->ownsContent = true;
    return fd;
}

namespace {

// Removes `path` while it still names the file that was opened (seen as `opened`): a name
// swapped in meanwhile is left alone.
void removeIfStill(const char* path, bool known, const struct stat& opened)
{
    discardOutput(path, {known, static_cast<U64>(opened.st_dev), static_cast<U64>(opened.st_ino)});
}

// Closes `fd`; true when it was `written` whole and closed, else the file is removed.
bool finishOutput(const char* path, int fd, bool written)
{
    struct stat opened;
    const bool known = fstat(fd, &opened) == 0;
    if (::close(fd) == 0 && written)
        return true;
    removeIfStill(path, known, opened);
    return false;
}

}  // namespace

bool closeWholeStream(FILE* f, const char* path)
{
    if (!f)
        return false;
    const bool written = std::ferror(f) == 0 && std::fflush(f) == 0;
    struct stat opened;
    const bool known = fstat(fileno(f), &opened) == 0;
    if (std::fclose(f) == 0 && written)
        return true;
    removeIfStill(path, known, opened);
    return false;
}

int writeOwnOutputFile(const char* path, const void* bytes, std::size_t count)
{
    const int fd = openOwnOutputFile(path);
    if (fd < 0)
        return -1;
    const U8* next = static_cast<const U8*>(bytes);
    std::size_t left = count;
    bool written = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            written = false;
            break;
        }
        next += n;
        left -= static_cast<std::size_t>(n);
    }
    return finishOutput(path, fd, written) ? 0 : -2;
}

namespace {

// A handle of the file service owning the descriptor (closed when it cannot be made).
FileHandle* handleOf(int fd, const char* mode)
{
    FILE* fp = fd >= 0 ? fdopen(fd, mode) : nullptr;
    if (fp == nullptr) {
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    FileHandleLibStdC* h = new FileHandleLibStdC();
    h->setFp(fp);
    return h;
}

}  // namespace

FileHandle* openOwnFileHandle(const char* path, bool append, OpenedOutput* opened)
{
    return handleOf(append ? openOwnLogFile(path, opened) : openOwnOutputFile(path, opened), append ? "a" : "wb");
}

bool closeWrittenFileHandle(FileHandle* handle)
{
    FileIO* io = FileIO::getInstance();
    const bool written = io->ferror(handle) == 0 && io->fflush(handle) == 0;
    return io->fclose(handle) == 0 && written;
}

bool RequestedOutput::open(const char* path, bool append)
{
    finish(false);
    opened_ = {};
    handle_ = path ? openOwnFileHandle(path, append, &opened_) : nullptr;
    path_ = handle_ ? path : "";
    return handle_ != nullptr;
}

bool RequestedOutput::finish(bool whole)
{
    if (handle_ == nullptr)
        return false;
    FileHandle* handle = handle_;
    handle_ = nullptr;
    const bool written = closeWrittenFileHandle(handle) && whole;
    if (!written)
        discardOutput(path_.c_str(), opened_);
    return written;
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

FileHandle* openRegularFileHandle(const char* path)
{
    struct stat st;
    return handleOf(openRegular(path, st), "rb");
}

NamedFile namedFileKind(const char* path)
{
    struct stat st;
    if (!path || stat(path, &st) != 0)
        return NamedFile::Missing;
    return S_ISREG(st.st_mode) ? NamedFile::Regular : NamedFile::NotRegular;
}

std::string notRegularFileText(const std::string& path)
{
    return "Source file is not a regular file. Name " + path;
}

std::string fileTooLargeText(U64 most)
{
    return "File size is more than " + std::to_string(most) + " bytes";
}
