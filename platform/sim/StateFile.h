#pragma once
// The state file: the whole model of every controller that a run changed, so that a
// later run sees what an earlier one did. Runs that overlap serialise on its lock;
// it is replaced, never written in place, and only when it is a regular file of the
// running user (or root).
#include <map>
#include <string>

#include "platform/sim/model/CtrlModel.h"

class SimStateFile {
 public:
    explicit SimStateFile(std::string path) : path_(std::move(path)) {}
    ~SimStateFile();
    SimStateFile(const SimStateFile&) = delete;
    SimStateFile& operator=(const SimStateFile&) = delete;

    const std::string& path() const { return path_; }
    // Takes the lock shared by every run over this state file (nested calls count).
    bool lock(std::string& why);
    void unlock();
    // The controllers the file holds, by driver instance; a missing file holds none.
    bool read(std::map<U32, SimController>& out, std::string& why) const;
    // Replaces the file with these controllers.
    bool write(const std::map<U32, SimController>& all, std::string& why) const;

 private:
    std::string path_;
    int lockFd_ = -1;
    int depth_ = 0;
};
