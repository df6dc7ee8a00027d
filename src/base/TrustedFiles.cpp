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

void takeBackLog(const char* path, const OpenedOutput& opened, U64 lengthBefore)
{
    if (opened.ownsContent || path == nullptr) {
        discardOutput(path, opened);
        return;
    }
    const int fd = ::open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat st;
    if (fstat(fd, &st) == 0 && static_cast<U64>(st.st_dev) == opened.device &&
        static_cast<U64>(st.st_ino) == opened.inode && static_cast<U64>(st.st_size) > lengthBefore)
        if (ftruncate(fd, static_cast<off_t>(lengthBefore)) != 0) {
            // Nothing more can be done for it: the run's failure is reported as it is.
        }
    ::close(fd);
}

namespace {

// A name beside `path` for the file that is to take its place: in the same folder, so
// that the rename neither copies nor crosses a file system.
std::string tempNameBeside(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // A long name would leave no room for the marks that make the name unique.
    return folder + "." + (base.size() <= 200 ? base : std::string("zylcli2")) + ".XXXXXX";
}

// Puts `temp` in the place of `path` when nothing is there: never over a file that came
// meanwhile.
bool renameToFreeName(const char* temp, const char* path)
{
    if (::renameat2(AT_FDCWD, temp, AT_FDCWD, path, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(temp, path) != 0)
        return false;
    ::unlink(temp);
    return true;
}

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

bool RequestedOutput::open(const char* path, bool append)
{
    finish(false);
    if (path == nullptr || *path == '\0')
        return false;
    append_ = append;
    path_ = path;
    temp_.clear();
    int fd = -1;
    struct stat st {};
    if (append) {
        OpenedOutput opened;
        fd = openOwnLogFile(path, &opened);
        if (fd < 0 || fstat(fd, &st) != 0) {
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        existed_ = !opened.ownsContent;
        lengthBefore_ = existed_ ? static_cast<U64>(st.st_size) : 0;
    } else {
        struct stat before;
        existed_ = lstat(path, &before) == 0;
        if (!existed_ && errno != ENOENT)
            return false;
        // A FIFO, device, directory, link or file not ours is never opened at all; one
        // that is ours is opened once, so that only a file this run may write is replaced.
        if (existed_) {
            const int probe = openOwnLogFile(path);
            if (probe < 0)
                return false;
            const bool same = fstat(probe, &st) == 0 && st.st_dev == before.st_dev && st.st_ino == before.st_ino;
            ::close(probe);
            if (!same)
                return false;
        }
        std::string temp = tempNameBeside(path_);
        // Made 0600 and only as a new file: nothing planted under the name is taken.
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        temp_ = temp;
        struct stat made;
        if (fstat(fd, &made) != 0) {
            ::close(fd);
            ::unlink(temp_.c_str());
            return false;
        }
        tempDevice_ = static_cast<U64>(made.st_dev);
        tempInode_ = static_cast<U64>(made.st_ino);
        if (existed_) {
            // The file keeps its mode and, where this user may give it, its owner.
            const bool kept =
                fchmod(fd, st.st_mode & 07777) == 0 &&
                ((st.st_uid == geteuid() && st.st_gid == getegid()) || fchown(fd, st.st_uid, st.st_gid) == 0);
            static_cast<void>(kept);
        }
    }
    device_ = static_cast<U64>(st.st_dev);
    inode_ = static_cast<U64>(st.st_ino);
    stream_ = fdopen(fd, append ? "a" : "wb");
    if (stream_ == nullptr) {
        ::close(fd);
        if (append)
            takeBackLog(path_.c_str(), {!existed_, device_, inode_}, lengthBefore_);
        else
            ::unlink(temp_.c_str());
        return false;
    }
    return true;
}

FileHandle* RequestedOutput::handle()
{
    if (stream_ != nullptr && handle_ == nullptr) {
        handle_ = new FileHandleLibStdC();
        handle_->setFp(stream_);
    }
    return handle_;
}

bool RequestedOutput::write(const void* bytes, std::size_t count)
{
    return stream_ != nullptr && (count == 0 || std::fwrite(bytes, 1, count, stream_) == count);
}

bool RequestedOutput::commit()
{
    if (append_)
        return true;
    // Only the file this run wrote goes into place, and only over the file that was
    // looked at: a name swapped in meanwhile is left alone.
    struct stat now;
    if (lstat(temp_.c_str(), &now) != 0 || static_cast<U64>(now.st_dev) != tempDevice_ ||
        static_cast<U64>(now.st_ino) != tempInode_)
        return false;
    if (!existed_)
        return renameToFreeName(temp_.c_str(), path_.c_str());
    return lstat(path_.c_str(), &now) == 0 && static_cast<U64>(now.st_dev) == device_ &&
           static_cast<U64>(now.st_ino) == inode_ && S_ISREG(now.st_mode) &&
           ::rename(temp_.c_str(), path_.c_str()) == 0;
}

bool RequestedOutput::finish(bool whole)
{
    if (stream_ == nullptr)
        return false;
    FILE* f = stream_;
    stream_ = nullptr;
    if (handle_ != nullptr) {
        handle_->setFp(nullptr);
        delete handle_;
        handle_ = nullptr;
    }
    const bool written = std::ferror(f) == 0 && std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    const bool kept = written && closed && whole && commit();
    if (!kept) {
        if (append_)
            takeBackLog(path_.c_str(), {!existed_, device_, inode_}, lengthBefore_);
        else
            ::unlink(temp_.c_str());
    }
    return kept;
}

int writeOwnOutputFile(const char* path, const void* bytes, std::size_t count)
{
    RequestedOutput out;
    if (!out.open(path, false))
        return -1;
    const bool written = out.write(bytes, count);
    return out.finish(written) ? 0 : -2;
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
