#pragma once
// The state file: the whole model of every controller that a run changed, so that a
// later run sees what an earlier one did. Changes of runs that overlap serialise on its
// lock (reads need none: a replaced file is whole); it is replaced, never written in
// place, and only when it is a regular file of the running user (or root).
#include <sys/stat.h>

#include <map>
#include <set>
#include <string>

#include "platform/sim/model/CtrlModel.h"

// What `<state>.mark` keeps of a controller: the latest work time a read saw, and when
// its history began, for one the state does not hold (0: none).
struct SimMark {
    U64 ms = 0, origin = 0;
};

class SimStateFile {
 public:
    explicit SimStateFile(std::string path) : path_(std::move(path)) {}
    ~SimStateFile();
    SimStateFile(const SimStateFile&) = delete;
    SimStateFile& operator=(const SimStateFile&) = delete;

    const std::string& path() const { return path_; }
    // The host description the state belongs to, by the digest of its text (worked out
    // only when a file is read or written): a file that names another is not read, and
    // each file written names it.
    void belongsTo(std::string description)
    {
        description_ = std::move(description);
        described_ = true;
        digest_.clear();
    }
    // The last read failed because the file belongs to another host description.
    bool ofAnotherHost() const { return anotherHost_; }
    // Takes the lock `<state>.lock` shared by every run that changes this state file
    // (nested calls count); false, with the lock file and why, when the name cannot hold
    // a state of ours or another run holds the lock for longer than a change waits. A run
    // waits once: after a wait that ran out, a lock is taken only when it is free at once.
    // Without `wait`, only a lock free at once is taken, and a held one counts for nothing
    // later (a read that keeps what it saw never holds up the run).
    bool lock(std::string& why, bool wait = true);
    // The last lock failed because another run held it all the time it waited.
    bool heldElsewhere() const { return heldElsewhere_; }
    void unlock();
    // The controllers the file holds, by driver instance; a missing file holds none.
    // Only a regular file of the running user or root is read, never through a link.
    bool read(std::map<U32, SimController>& out, std::string& why) const;
    // Replaces the file with these controllers (under the lock), removing what runs
    // killed while writing left behind; a state that read() would refuse is not written.
    bool write(const std::map<U32, SimController>& all, std::string& why) const;
    // The latest work time a run that changed nothing saw of a controller (under the lock):
    // kept in `<state>.mark`, a few bytes beside the state, so that a read need not rewrite
    // the state. A read of the state takes the later of its controller's own mark and this
    // one; a state written holds them, and their lines go. Of a controller the state does
    // not hold, `origin` is when its history began (the work time its description's
    // operations took their start), kept with the description's digest until a state
    // holds it.
    bool keepMark(U32 instance, U64 ms, U64 origin, std::string& why) const;
    // The file is the one the last read found (the same file, size and time, or missing
    // both times); `held` is whether that read held the instance.
    bool unchangedSinceRead(U32 instance, bool& held) const;
    // The marks `<state>.mark` holds by driver instance; none when it is missing, not a
    // regular file of ours or not of our form (a mark only holds progress, so none is safe).
    // An origin kept for another description is none.
    std::map<U32, SimMark> readMarks() const;

 private:
    // Whether the name may hold our state: missing, or a regular file of ours.
    bool usablePath(std::string& why) const;
    bool parse(std::string text, std::map<U32, SimController>& out, std::string& why) const;
    void removeLeftovers() const;
    std::string markPath() const { return path_ + ".mark"; }
    std::string markText(const std::map<U32, SimMark>& marks) const;
    // Writes `text` to a new file created beside the state and renames it to `target`.
    bool replace(const std::string& target, const std::string& text, bool durable, std::string& why) const;

    std::string path_;
    const std::string& digest() const;

    std::string description_;
    bool described_ = false;
    mutable std::string digest_;
    mutable bool anotherHost_ = false;
    int lockFd_ = -1;
    int depth_ = 0;
    bool heldElsewhere_ = false;
    bool waitedOut_ = false;  // a wait of this run ran out
    // What the last read found: the file's identity, and the instances it held.
    struct Seen {
        bool valid = false, missing = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        long long mtimeNs = 0;
        std::set<U32> held;
    };
    mutable Seen seen_;
};
