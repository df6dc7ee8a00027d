// The state file: JSON with a format version and the model of each changed
// controller, written to a temporary file created exclusively and renamed over the
// old one, under a lock file beside it.
#include "platform/sim/StateFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <thread>

#include "platform/sim/model/Activity.h"
#include "platform/sim/model/JsonIo.h"

namespace {

constexpr const char* kFormat = "zylcli2-state";
constexpr const char* kMarkFormat = "zylcli2-mark 1";
constexpr U32 kVersion = 1;
constexpr size_t kMaxControllers = 64;
// A change waits this long for a run that holds the lock (a stopped command holds it
// for ever), then fails; once a wait ran out, the run's later changes only try the lock
// (a command over many objects would otherwise wait this long for each).
constexpr auto kLockWait = std::chrono::seconds(3);
constexpr auto kLockPoll = std::chrono::milliseconds(10);
// A temporary file this old was left by a run killed before it renamed it.
constexpr time_t kLeftoverSeconds = 600;

// A number in plain decimal digits, at most `max`.
bool decimal(std::string_view text, U64 max, U64& out)
{
    out = 0;
    if (text.empty() || text.size() > 20)
        return false;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return false;
        const U64 digit = static_cast<U64>(ch - '0');
        if (out > (max - digit) / 10)
            return false;
        out = out * 10 + digit;
    }
    return true;
}

long long nanosOf(const struct stat& st)
{
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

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

bool SimStateFile::usablePath(std::string& why) const
{
    struct stat st;
    if (lstat(path_.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode) && ours(st))
            return true;
        why = "is not a regular file of ours";
        return false;
    }
    if (errno == ENOENT && !path_.empty() && path_.back() != '/')
        return true;
    why = errno == ENOENT ? "names a folder" : std::string("cannot be used: ") + strerror(errno);
    return false;
}

bool SimStateFile::lock(std::string& why, bool wait)
{
    heldElsewhere_ = false;
    if (depth_ > 0) {
        ++depth_;
        return true;
    }
    // Nothing is made beside a name that can hold no state of ours (a folder, "/").
    if (!usablePath(why))
        return false;
    std::string lockPath = path_ + ".lock";
    std::string named = "lock file '" + simQuotePath(lockPath) + "'";
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        why = named + " cannot be opened: " + strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !ours(st)) {
        close(fd);
        why = named + " is not a regular file of ours";
        return false;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + (waitedOut_ || !wait ? std::chrono::seconds(0) : kLockWait);
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            why = named + " cannot be locked: " + strerror(errno);
            close(fd);
            return false;
        }
        if (!wait) {
            why = named + " is held by another run";
            close(fd);
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            why = named + (waitedOut_ ? std::string(" is still held by another run (this run waited once)")
                                      : " is held by another run (waited " +
                                            std::to_string(std::chrono::seconds(kLockWait).count()) + " seconds)");
            close(fd);
            heldElsewhere_ = true;
            waitedOut_ = true;
            return false;
        }
        std::this_thread::sleep_for(kLockPoll);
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
    anotherHost_ = false;
    seen_ = Seen{};
    struct stat st;
    if (lstat(path_.c_str(), &st) != 0 && errno == ENOENT) {
        seen_.valid = seen_.missing = true;
        return true;
    }
    std::string text;
    // Trusted only as the writer trusts it: another user's file, or one a link leads
    // to, must not decide what this run sees.
    if (!simReadRegularFile(path_, kSimJsonFileLimit, text, why, true))
        return false;
    if (!parse(std::move(text), out, why))
        return false;
    // A replaced file is a new one: its identity tells whether a later read would find
    // anything else.
    seen_ = {true, false, st.st_dev, st.st_ino, st.st_size, nanosOf(st), {}};
    for (const auto& [instance, c] : out)
        seen_.held.insert(instance);
    for (const auto& [instance, m] : readMarks())
        if (auto it = out.find(instance); it != out.end())
            it->second.workMarkMs = std::max(it->second.workMarkMs, m.ms);
    return true;
}

bool SimStateFile::unchangedSinceRead(U32 instance, bool& held) const
{
    struct stat st;
    const bool missing = lstat(path_.c_str(), &st) != 0 && errno == ENOENT;
    if (!seen_.valid || missing != seen_.missing ||
        (!missing && (st.st_dev != seen_.dev || st.st_ino != seen_.ino || st.st_size != seen_.size ||
                      nanosOf(st) != seen_.mtimeNs)))
        return false;
    held = seen_.held.count(instance) != 0;
    return true;
}

std::map<U32, SimMark> SimStateFile::readMarks() const
{
    std::map<U32, SimMark> marks;
    std::string text, why;
    struct stat st;
    if (lstat(markPath().c_str(), &st) != 0 || !simReadRegularFile(markPath(), 64 << 10, text, why, true))
        return marks;
    const std::string head = std::string(kMarkFormat) + "\n";
    if (text.compare(0, head.size(), head) != 0)
        return marks;
    size_t at = head.size();
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return {};
        std::string_view line = std::string_view(text).substr(at, end - at);
        std::vector<std::string_view> fields;
        for (size_t blank; (blank = line.find(' ')) != std::string_view::npos; line.remove_prefix(blank + 1))
            fields.push_back(line.substr(0, blank));
        fields.push_back(line);
        U64 instance = 0, ms = 0, origin = 0;
        // Only what keepMark writes: plain numbers, the times ones a clock gives, an origin
        // with the digest of its description.
        if ((fields.size() != 2 && fields.size() != 4) || !decimal(fields[0], 0xFFFFFFFF, instance) ||
            !decimal(fields[1], kSimLatestMs, ms) ||
            (fields.size() == 4 && (!decimal(fields[2], kSimLatestMs, origin) || !origin)))
            return {};
        SimMark& m = marks[static_cast<U32>(instance)];
        m.ms = std::max(m.ms, ms);
        if (fields.size() == 4 && fields[3] == digest() && !m.origin)
            m.origin = origin;
        at = end + 1;
    }
    return marks;
}

bool SimStateFile::keepMark(U32 instance, U64 ms, U64 origin, std::string& why) const
{
    struct stat st;
    if (lstat(markPath().c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || !ours(st))) {
        why = "mark file is not a regular file of ours";
        return false;
    }
    std::map<U32, SimMark> marks = readMarks();
    SimMark& m = marks[instance];
    if (m.ms >= ms && (!origin || m.origin))
        return true;
    m.ms = std::max(m.ms, ms);
    if (!m.origin)
        m.origin = origin;
    // Losing a mark to a crash loses no configuration: it need not reach the disk first.
    return replace(markPath(), markText(marks), false, why);
}

std::string SimStateFile::markText(const std::map<U32, SimMark>& marks) const
{
    std::string text = kMarkFormat;
    text += '\n';
    for (const auto& [n, m] : marks) {
        std::string line = std::to_string(n);
        line += ' ';
        line += std::to_string(m.ms);
        if (m.origin) {
            line += ' ';
            line += std::to_string(m.origin);
            line += ' ';
            line += digest();
        }
        line += '\n';
        text += line;
    }
    return text;
}

bool SimStateFile::replace(const std::string& target, const std::string& text, bool durable, std::string& why) const
{
    removeLeftovers();
    std::string tmp = path_ + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) {
        why = std::string("cannot be written: ") + strerror(errno);
        return false;
    }
    bool ok = fchmod(fd, 0600) == 0 && writeAll(fd, text) && (!durable || fsync(fd) == 0);
    ok = close(fd) == 0 && ok;
    if (!ok || rename(tmp.c_str(), target.c_str()) != 0) {
        why = std::string("cannot be written: ") + strerror(errno);
        unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool SimStateFile::parse(std::string text, std::map<U32, SimController>& out, std::string& why) const
{
    SimDoc doc;
    if (!simParseJson(std::move(text), doc, why))
        return false;
    SimJsonIn in(doc.root(), "", why);
    if (!in.top(kFormat, kVersion, {"format", "version", "description", "controllers"}))
        return false;
    // A file written before states named their description is taken as this one's.
    std::string description;
    if (!in.text("description", description, 32))
        return false;
    if (!description.empty() && described_ && description != digest()) {
        anotherHost_ = true;
        why = "belongs to another host description";
        return false;
    }
    std::vector<U32> unused;
    return in.list("controllers", kMaxControllers, unused, [&](const SimJsonIn& e, U32& instance, size_t) {
        if (!e.object({"instance", "model"}))
            return false;
        if (!e.has("instance"))
            return e.fail("an entry needs its instance");
        SimController c;
        if (!e.num("instance", instance, 1023) || !simControllerFromJson(e.at("model"), c))
            return false;
        simStartDescribedOperations(c);  // a state's are started; of one written before, from now
        // Two models of one controller: which one is its state cannot be told.
        return out.emplace(instance, std::move(c)).second ||
               e.failAt("instance", "instance " + std::to_string(instance) + " given twice");
    });
}

const std::string& SimStateFile::digest() const
{
    if (digest_.empty())
        digest_ = simTextDigest(description_);
    return digest_;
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
    if (described_)
        j["description"] = digest();
    std::string text;
    try {
        text = j.dump(1) + "\n";
    } catch (const SimJson::type_error&) {
        // A text of the model that is not UTF-8 (a name given as raw bytes) cannot be
        // held by the document: the change is refused rather than the run ended.
        why = "would hold a text that is not UTF-8; not written";
        return false;
    }
    // The next run would refuse it, and with it every change it holds, earlier ones too.
    if (text.size() > kSimJsonFileLimit) {
        why = "would be larger than " + std::to_string(kSimJsonFileLimit) + " bytes; not written";
        return false;
    }
    // Nor is a model that its own reader refuses.
    std::map<U32, SimController> back;
    if (!parse(text, back, why)) {
        why = "would not be read back (" + why + "); not written";
        return false;
    }
    if (!replace(path_, text, true, why))
        return false;
    // The state holds every mark it was read with now; the marks of controllers it does
    // not hold stay.
    std::map<U32, SimMark> marks = readMarks();
    std::erase_if(marks, [&](const auto& m) { return all.count(m.first) != 0; });
    std::string ignored;
    if (marks.empty() || !replace(markPath(), markText(marks), false, ignored))
        unlink(markPath().c_str());
    return true;
}

void SimStateFile::removeLeftovers() const
{
    size_t slash = path_.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
    std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    DIR* d = opendir(folder.c_str());
    if (!d)
        return;
    const time_t now = time(nullptr);
    // Ours by name (the state's name, a dot and the six characters mkstemp chose), by
    // kind and owner, and by an age no run reaches.
    while (const dirent* e = readdir(d)) {
        std::string_view name = e->d_name;
        if (name.size() != base.size() + 7 || name.substr(0, base.size()) != base || name[base.size()] != '.')
            continue;
        std::string_view tail = name.substr(base.size() + 1);
        if (!std::all_of(tail.begin(), tail.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == geteuid() && now - st.st_mtime > kLeftoverSeconds)
            unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}
