// The state file: JSON with a format version and the model of each changed
// controller, written to a temporary file created exclusively and renamed over the
// old one, under a lock file beside it.
#include "platform/sim/StateFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sim/model/JsonIo.h"

namespace {

constexpr const char* kFormat = "zylcli2-state";
constexpr U32 kVersion = 1;
constexpr size_t kMaxControllers = 64;

bool ours(const struct stat& st)
{
    return st.st_uid == geteuid() || st.st_uid == 0;
}

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

SimStateFile::~SimStateFile()
{
    if (lockFd_ >= 0)
        close(lockFd_);
}

bool SimStateFile::lock(std::string& why)
{
    if (depth_ > 0) {
        ++depth_;
        return true;
    }
    std::string lockPath = path_ + ".lock";
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        why = std::string("lock file cannot be opened: ") + strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !ours(st)) {
        close(fd);
        why = "lock file is not a regular file of ours";
        return false;
    }
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            why = std::string("lock cannot be taken: ") + strerror(errno);
            close(fd);
            return false;
        }
    }
    lockFd_ = fd;
    depth_ = 1;
    return true;
}

void SimStateFile::unlock()
{
    if (depth_ == 0 || --depth_ > 0)
        return;
    flock(lockFd_, LOCK_UN);
    close(lockFd_);
    lockFd_ = -1;
}

bool SimStateFile::read(std::map<U32, SimController>& out, std::string& why) const
{
    out.clear();
    struct stat st;
    if (lstat(path_.c_str(), &st) != 0 && errno == ENOENT)
        return true;
    std::string text;
    if (!simReadRegularFile(path_, kSimJsonFileLimit, text, why))
        return false;
    SimDoc doc;
    if (!simParseJson(std::move(text), doc, why))
        return false;
    SimJsonIn in(doc.root(), "", why);
    if (!in.top(kFormat, kVersion, {"format", "version", "controllers"}))
        return false;
    std::vector<U32> unused;
    return in.list("controllers", kMaxControllers, unused, [&](const SimJsonIn& e, U32& instance, size_t) {
        if (!e.object({"instance", "model"}))
            return false;
        if (!e.has("instance"))
            return e.fail("an entry needs its instance");
        SimController c;
        if (!e.num("instance", instance, 1023) || !simControllerFromJson(e.at("model"), c))
            return false;
        // Two models of one controller: which one is its state cannot be told.
        return out.emplace(instance, std::move(c)).second ||
               e.failAt("instance", "instance " + std::to_string(instance) + " given twice");
    });
}

bool SimStateFile::write(const std::map<U32, SimController>& all, std::string& why) const
{
    struct stat st;
    if (lstat(path_.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || !ours(st))) {
        why = "is not a regular file of ours; not written";
        return false;
    }
    SimJson controllers = SimJson::array();
    for (const auto& [instance, c] : all)
        controllers.push_back({{"instance", instance}, {"model", simControllerToJson(c)}});
    SimJson j = {{"format", kFormat}, {"version", kVersion}, {"controllers", controllers}};
    std::string text = j.dump(1) + "\n";
    // The next run would refuse it, and with it every change it holds, earlier ones too.
    if (text.size() > kSimJsonFileLimit) {
        why = "would be larger than " + std::to_string(kSimJsonFileLimit) + " bytes; not written";
        return false;
    }
    std::string tmp = path_ + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) {
        why = std::string("cannot be written: ") + strerror(errno);
        return false;
    }
    bool ok = fchmod(fd, 0600) == 0 && writeAll(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(tmp.c_str(), path_.c_str()) != 0) {
        why = std::string("cannot be written: ") + strerror(errno);
        unlink(tmp.c_str());
        return false;
    }
    return true;
}
