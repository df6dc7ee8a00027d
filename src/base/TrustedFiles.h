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
// created it, or emptied it), so that one not written whole can be taken back without
// touching what was there before.
struct OpenedOutput {
    bool ownsContent = false;
    U64 device = 0, inode = 0;
};

// Removes the file of `opened` when all it holds is this run's and `path` still names
// it; a file appended to keeps what it held and what reached it.
void discardOutput(const char* path, const OpenedOutput& opened);

// Opens a log for appending: an existing file only when it is ours, a missing one is
// created with mode 0600. Returns the (blocking) descriptor, or -1 when the file may not
// be used; a refused file is left as it was. `opened`, when given, says what was taken.
int openOwnLogFile(const char* path, OpenedOutput* opened = nullptr);

// Opens a file the run writes whole on a user's request (a dump named on the command
// line) by the log's rule: no final link is followed, an existing file is taken only
// when it is ours and then emptied, a missing one is created with mode 0600. Returns
// the descriptor, or -1 when the file may not be used; a refused file is left as it was.
int openOwnOutputFile(const char* path, OpenedOutput* opened = nullptr);

// Closes a stream written whole to `path`: false when a write, the last flush or the
// close failed, and the file is then removed (while the name still names it).
bool closeWholeStream(FILE* f, const char* path);

// Writes `count` bytes as the whole of a file by openOwnOutputFile's rule. 0 when they are
// all on the file and it closed; -1 when the file may not be used (it is left as it was);
// -2 when a write or the close failed (the file is removed).
int writeOwnOutputFile(const char* path, const void* bytes, std::size_t count);

// The same two opens as a handle of the file service (FileIO): appended to, or emptied
// first. Null when the file may not be used.
class FileHandle;
FileHandle* openOwnFileHandle(const char* path, bool append, OpenedOutput* opened = nullptr);

// Closes a handle that was written to: false when any write, the last flush or the
// close failed, so a full disk is never taken for a complete file.
bool closeWrittenFileHandle(FileHandle* handle);

// A file written on a user's request through the file service, appended to or replaced.
// finish(true) closes it and answers whether all of it reached the file; a failure, an
// unfinished listing (finish(false)) or one left open when the holder goes takes back
// what this run made (discardOutput).
class RequestedOutput {
 public:
    RequestedOutput() = default;
    RequestedOutput(const RequestedOutput&) = delete;
    RequestedOutput& operator=(const RequestedOutput&) = delete;
    ~RequestedOutput() { finish(false); }

    // False when the file may not be used (it is left as it was).
    bool open(const char* path, bool append);
    FileHandle* handle() const { return handle_; }
    bool finish(bool whole);

 private:
    FileHandle* handle_ = nullptr;
    std::string path_;
    OpenedOutput opened_;
};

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
