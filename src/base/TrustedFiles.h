#pragma once
// The files a run reads and writes in folders that other users may write: configuration
// files that steer a privileged run, and the logs it appends to. Nothing that is not a
// regular file is ever opened in a way that can block, no symbolic link is followed, and
// an existing log is written only when it is the running user's own.
#include <cstdio>
#include <string>

#include "base/Types.h"

// A log file of ours: a regular file (not a link) owned by the running user or by root,
// with a single link. A missing file is not ours. What was seen of it goes to `seen` when
// given, so the caller need not look again.
struct stat;
bool isOwnLogFile(const char* path, struct stat* seen = nullptr);

// The name is free for a new log, or names a log of ours (rotation may replace it).
bool mayReplaceLogFile(const char* path);

// Which file an open for writing took, and whether all it holds is this run's (the open
// created it), so that one not written whole can be taken back without touching what was
// there before.
struct OpenedOutput {
    bool ownsContent = false;
    U64 device = 0, inode = 0;
};

// Removes the file of `opened` when all it holds is this run's and `path` still names it.
void discardOutput(const char* path, const OpenedOutput& opened);

// Opens a log for appending: an existing file only when it is ours, a missing one is
// created with mode 0600. Returns the (blocking) descriptor, or -1 when the file may not
// be used; a refused file is left as it was. `opened`, when given, says what was taken.
int openOwnLogFile(const char* path, OpenedOutput* opened = nullptr);

// The one writer of a file the user asked for (named on the command line, or named for
// it by the command). A file replaced is written beside it under a temporary name and
// takes its place only once it is whole, with the mode of the file it replaces; a file
// appended to is cut back to the length it had when the run fails; a file the run made
// and could not finish is removed. So a file is either whole or as it was before the
// run. finish(true) ends it and answers whether all of it reached the file; a failure,
// finish(false) or a holder that goes while it is open takes back what this run made.
class FileHandle;
class FileHandleLibStdC;
class RequestedOutput {
 public:
    RequestedOutput() = default;
    RequestedOutput(const RequestedOutput&) = delete;
    RequestedOutput& operator=(const RequestedOutput&) = delete;
    ~RequestedOutput() { finish(false); }

    // False when the file may not be used (it is left as it was): a link, a FIFO or
    // another file not ours in its place, or a folder that is missing or not writable.
    bool open(const char* path, bool append);
    FILE* stream() const { return stream_; }
    // The same stream as a handle of the file service; it lives until finish.
    FileHandle* handle();
    // True when all `count` bytes were taken.
    bool write(const void* bytes, std::size_t count);
    bool finish(bool whole);

 private:
    bool commit();

    FILE* stream_ = nullptr;
    FileHandleLibStdC* handle_ = nullptr;
    std::string path_, temp_;
    bool append_ = false, existed_ = false;
    U64 device_ = 0, inode_ = 0, lengthBefore_ = 0;  // the file named
    U64 tempDevice_ = 0, tempInode_ = 0;             // the file that is to replace it
};

// Writes `count` bytes as the whole of a file through RequestedOutput. 0 when they are
// all on the file; -1 when the file may not be used (it is left as it was); -2 when a
// write failed (the file is as it was before).
int writeOwnOutputFile(const char* path, const void* bytes, std::size_t count);

// Takes back what this run appended to a log opened by openOwnLogFile: a log the open
// made is removed, one that was there is cut back to `lengthBefore` bytes, while `path`
// still names the file that was opened.
void takeBackLog(const char* path, const OpenedOutput& opened, U64 lengthBefore);

// Opens a configuration file for reading when it may steer the run: a regular file, not
// a link (symbolic or hard), owned by the running user or root and writable by nobody
// else. Null otherwise.
FILE* openTrustedConfigFile(const char* path);

// Lines longer than this are read to their end and skipped whole: a cut line could turn
// its tail, or a shortened value, into a setting.
constexpr std::size_t kConfigLineMax = 4096;

// The next line of `f` that is not too long, whole, with its line end when it has one.
// False at the end of the file.
bool readConfigLine(FILE* f, std::string& line);

// Reads a whole file that the user named for reading (a firmware package): only a
// regular file is opened at all, so a FIFO or device never blocks the run or feels the
// open. An empty file, one of `limit` bytes or more and one that cannot be read to its
// full length are refused. Returns the bytes in a new[] buffer with their count in
// *size, or null (*size untouched).
U8* readWholeRegularFile(const char* path, U64 limit, U64* size);

// Opens a file the user named for reading (a key file): only a regular file, opened
// without blocking, so a FIFO or device named in its place never holds the run. Null
// otherwise.
FILE* openRegularFileToRead(const char* path);

// The same open as a handle of the file service (FileIO), for binary reading.
FileHandle* openRegularFileHandle(const char* path);

// What a name given for reading names: a regular file, nothing at all, or something that
// is never opened (a FIFO, a device, a directory).
enum class NamedFile { Regular, Missing, NotRegular };
NamedFile namedFileKind(const char* path);

// The one answer to an input file named that is not a regular file.
std::string notRegularFileText(const std::string& path);
// The one answer to an input file larger than `most` bytes, refused before it is read.
std::string fileTooLargeText(U64 most);

// A key file is a few short lines: a larger file is no key file.
constexpr U64 kKeyFileMostBytes = 65536;
