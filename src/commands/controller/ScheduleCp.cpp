/*
 * Runs one show or set of a schedule on one controller, with everything that differs between the
 * two commands taken from the function pointers, texts and flags of a ScheduleTwin. runSchedule
 * obtains the managers, asks the twin whether the schedule is supported and passes control to a
 * ScheduleRun. A show turns cached values into rows; a set checks and applies the options in order
 * and calls writeBack once after them. Good results gather in props_ and failures in out_.arrStat.
 * finish publishes the first and derives the status from the second, so one command can report
 * both.
 */
#include "commands/controller/ScheduleCp.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "data/config/ConfigDataManager.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "grammar/TokenNumbers.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"
#include "wire/qk8/Schedule.h"

namespace {

constexpr U8 kModeOff = 0, kModeOn = 1;
// The units are separate bits, so one byte can carry a set of them: 6 is hours and days. unitsText
// tests the bits, while unitKey expects exactly one.
constexpr U8 kUnitNone = 1, kUnitHour = 2, kUnitDay = 4, kUnitWeek = 8;
constexpr U8 kSsdOn = 1, kSsdOff = 0;
// Year, month, day and hour, in that order; setStart receives them one option at a time.
constexpr int kStartParts = 4;
constexpr int kMinYear = 2000;
constexpr int kLastHour = 23;
constexpr size_t kListTextMax = 2047;
const char* const kStartSetKey = "Next Start time(LocalTime yyyy/mm/dd hh:mm:sec)";
// Indexed by the state number; the last entry serves all states from 4 upwards.
const char* const kCcStates[] = {"Stopped", "Ready", "Active", "Aborted", "Unknown"};

std::string message(int id)
{
    // A std::string must not be built from a null pointer, so an id without a text becomes an
    // empty message.
    const char* text = rows::words()->getCliMessage(id);
    return text != nullptr ? text : "";
}

std::string withWord(const char* format, const char* word)
{
    // snprintf cuts the result at 199 characters. The format may hold one %s and no other
    // conversion, since a single word is passed.
    char text[200] = {};
    std::snprintf(text, sizeof text, format, word);
    return text;
}

std::string upper(std::string text)
{
    for (char& c : text) {
        // toupper is undefined for negative values, which a plain char above 127 can be; hence the
        // detour through unsigned char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// "Execution Frequency(hours)" and its like; empty for a unit without a name (such a row
// is left out).
std::string unitKey(const char* prefix, U8 unit)
{
    // Compares the whole byte, so a combination such as 6, or kUnitNone, has no name and yields an
    // empty key.
    const char* name = unit == kUnitHour ? "hours" : unit == kUnitDay ? "days" : unit == kUnitWeek ? "weeks" : nullptr;
    return name != nullptr ? std::string(prefix) + "(" + name + ")" : std::string();
}

std::string unitsText(U8 units)
{
    std::string text;
    const std::pair<U8, const char*> names[] = {{kUnitHour, "Hours"}, {kUnitDay, "Days"}, {kUnitWeek, "Weeks"}};
    // The table fixes the order of the names: 12 gives "Days, Weeks". A mask with none of the
    // three bits, kUnitNone included, gives "None".
    for (const auto& [bit, name] : names) {
        if (units & bit) {
            text += (text.empty() ? "" : ", ") + std::string(name);
        }
    }
    return text.empty() ? "None" : text;
}

std::string idsText(const IdList& ids, const char* format)
{
    std::string text;
    for (U16 i = 0; i < ids.getCount(); ++i) {
        char one[16] = {};
        std::snprintf(one, sizeof one, format, ids.get(i));
        if (i)
            text += ',';
        text += one;
    }
    return text;
}

bool validTime(const int part[kStartParts])
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = part[0], month = part[1], day = part[2], hour = part[3];
    // Month has to be proven 1 to 12 here because it indexes the table below. The upper limit of
    // the day depends on the month and is checked afterwards.
    if (year < kMinYear || month < 1 || month > 12 || day < 1 || hour > kLastHour || hour < 0) {
        return false;
    }
    if (month == 2) {
        // Gregorian rule: 2024 and 2000 have a 29 February, 2100 has not.
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        return day <= 28 || (day == 29 && leap);
    }
    // April, for example, looks up days[3], which is 30, so 31 April is refused.
    return day <= days[month - 1];
}

// One command on one controller: its rows, its properties section and the twin's texts.
class ScheduleRun {
 public:
    // ctrl_ and controller_ are copied from start at once, so cpBegin must have filled it before.
    // The start itself stays a reference because set() has further managers added to it later.
    ScheduleRun(CLIHelper& out, const ScheduleTwin& twin, CpStart& start)
        : out_(out), twin_(twin), start_(start), ctrl_(start.ctrl), controller_(start.controller)
    {
    }

    int show();
    int set(KeyValueAdapter& options);
    void unsupported() { failure(twin_.supportKey, -1, message(twin_.supportMessage), "CLI"); }

 private:
    void value(const std::string& key, const std::string& text)
    {
        json::Object row;
        row[twin_.propertyKey] = json::String(key);
        row["Value"] = json::String(text);
        props_.Insert(std::move(row));
    }
    void number(const std::string& key, long n)
    {
        json::Object row;
        row[twin_.propertyKey] = json::String(key);
        row["Value"] = json::Number(n);
        props_.Insert(std::move(row));
    }
    // Adds to out_.arrStat, not to props_. A single row there is enough to make finish return -1.
    void failure(const std::string& key, int status, const std::string& text, const std::string& type)
    {
        json::Object row;
        row[twin_.propertyKey] = json::String(key);
        if (twin_.failureValueDash) {
            row["Value"] = rows::dash();
        }
        row["Status"] = json::String("Failed");
        row["ErrType"] = rows::textOrDash(type);
        row["ErrCd"] = rows::errorNumber(status);
        row["ErrMsg"] = json::String(text);
        out_.arrStat.Insert(std::move(row));
    }
    // A failure described by the last response (the type "CLI" when `cliType`).
    void described(const std::string& key, int status, bool cliType = false)
    {
        std::string text;
        // The description belongs to the last response, so this has to follow the failing call
        // before another request replaces it. It also fills out_.errTypeStr, which the row below
        // uses unless the type is forced to "CLI".
        out_.getfwerrordescription(status, text, out_.errTypeStr);
        failure(key, status, text, cliType ? std::string("CLI") : out_.errTypeStr);
    }
    void catalogue(const std::string& key, int id) { failure(key, -1, message(id), "CLI"); }
    // The read-and-check step: true when the option may change the value.
    // The flag is read through its pointer, after the read has set it.
    bool modifiable(const std::string& key, int status, const U8* isModifiable)
    {
        // The status comes first: after a failed read the flag still holds the caller's initial 0,
        // or nothing meaningful, and the read error is the better explanation.
        if (status != 0) {
            described(key, status);
            return false;
        }
        if (!*isModifiable) {
            catalogue(key, CLI_STAT_NON_MOD_PROP);
            return false;
        }
        return true;
    }
    // Reads one list of ids and adds either its row or a failure row. ok reports the read alone,
    // so an empty list, shown as "None", still counts as read.
    void showList(const std::string& key, int (*read)(CtrlDataManager*, IdList*), bool* ok = nullptr)
    {
        IdList ids(16);
        const int status = read(ctrl_, &ids);
        if (ok != nullptr) {
            *ok = status == 0;
        }
        if (status != 0) {
            described(key, status);
            return;
        }
        value(key, ids.getCount() ? idsText(ids, "%u") : "None");
    }
    void showState();
    void setMode(KeyValueAdapter& options, bool mayChange);
    void setStart(KeyValue* option);
    void setSsd(KeyValue* option);
    void setVdList(KeyValueAdapter& options, KeyValue* option, bool exclude);
    void setExec(KeyValueAdapter& options, int at);
    int factory();
    void setMaxCount(KeyValue* option);
    int finish(bool written);

    CLIHelper& out_;
    const ScheduleTwin& twin_;
    CpStart& start_;  // a change adds the configuration's and the volumes' managers
    CtrlDataManager* ctrl_;
    Controller* controller_;
    json::Array props_;
    int startCount_ = 0;
    int startParts_[kStartParts] = {};
};

int ScheduleRun::show()
{
    U8 mode = 0, pop = 0, mod = 0;
    // Stays off when the mode cannot be read or is not populated, which rules out "Continuous"
    // further down.
    U8 modeSeen = 0;
    if (const int status = twin_.getMode(ctrl_, &mode, &pop, &mod)) {
        described("Mode", status);
    } else if (pop) {
        modeSeen = mode;
        value("Mode", mode == kModeOff ? "Off" : mode == kModeOn ? "On" : twin_.otherModeText);
    }
    U8 units = 0;
    // A failed read merely leaves this row out; it adds no failure and does not affect the status.
    if (twin_.getUnits(ctrl_, &units, &pop) == 0 && pop) {
        value("Supported Units", unitsText(units));
    }
    U32 n = 0, factoryValue = 0;
    U8 unit = 0, unitPop = 0, unitMod = 0;
    if (const int status = twin_.getExec(ctrl_, &n, &unit, &pop, &mod, &unitPop, &unitMod, &factoryValue)) {
        described("Execution Frequency", status);
    } else if (pop && unitPop) {
        // Unit 1, mode on and a value of 0 together mean a schedule without pauses. Other values
        // with unit 1 get no row, because unitKey has no name for it.
        if (unit == kUnitNone && modeSeen == kModeOn && n == 0) {
            value("Execution Frequency", "Continuous");
        } else if (!unitKey("Execution Frequency", unit).empty()) {
            number(unitKey("Execution Frequency", unit), n);
        }
    }
    if (const int status = twin_.getClear(ctrl_, &n, &unit, &pop, &mod)) {
        described(twin_.clearFailKey, status);
    } else if (pop && !unitKey("Clear Frequency", unit).empty()) {
        number(unitKey("Clear Frequency", unit), n);
    }
    bool enhanced = false;
    // The maximum exists with enhanced scheduling alone. If that query fails, the row is skipped
    // without a failure.
    if (ctrl_->isEnhancedSchedulingSupported(&enhanced) == 0 && enhanced) {
        if (const int status = twin_.getMax(ctrl_, &n, &unit, &pop, &mod)) {
            described(twin_.maxFailKey, status);
        } else if (pop && !unitKey("Max Frequency", unit).empty()) {
            number(unitKey("Max Frequency", unit), n);
        }
    }
    // This and the next rows are lambdas because the two layouts below print the same rows in
    // different orders.
    auto iterations = [&]() {
        U32 count = 0;
        if (const int status = twin_.getIterations(ctrl_, &count)) {
            described(twin_.iterationsKey, status);
        } else {
            number(twin_.iterationsKey, static_cast<long>(count));
        }
    };
    auto start = [&]() {
        char text[64] = {};
        bool afterBoot = false;
        if (const int status = twin_.getStart(ctrl_, text, &pop, &mod, &afterBoot)) {
            described(twin_.startLocalKey, status);
        } else if (pop) {
            // The same text goes under a different key when the start is counted from boot instead
            // of given in local time.
            value(afterBoot ? twin_.startBootKey : twin_.startLocalKey, text);
        }
    };
    U16 maxCount = 0;
    const int maxStatus = twin_.getMaxCount(ctrl_, &maxCount, &pop, &mod);
    const std::string maxKey = twin_.patrolRows ? withWord("Max Concurrent %s", rows::words()->STR_PD_OBJ)
                                                : withWord("Max %ss", rows::words()->STR_VD_OBJ);
    auto maxRow = [&]() {
        if (maxStatus != 0) {
            described(maxKey, maxStatus);
        } else if (pop && twin_.patrolRows) {
            value(maxKey, std::to_string(maxCount));
        } else if (pop) {
            number(maxKey, maxCount);
        }
    };
    if (twin_.patrolRows) {
        iterations();
        maxRow();
        start();
        U8 ssd = 0, options = 0;
        bool ssdPop = false, ssdMod = false;
        ctrl_->getSSDPatrolReadState(&ssd, &ssdPop, &ssdMod);
        // The row needs three things: a populated SSD state, that state being nonzero, and a
        // populated option byte. Otherwise it is left out without a failure.
        if (ssdPop && ssd && ctrl_->getSSDPrStatus(&options, &pop, &mod) == 0 && pop) {
            value("Include SSD", (options & kSsdOn) ? "On" : "Off");
        }
        showState();
    } else {
        start();
        maxRow();
        showState();
        iterations();
        U16 done = 0;
        const std::string doneKey = withWord("Number of %s completed", rows::words()->STR_VD_OBJ);
        if (const int status = twin_.getDone(ctrl_, &done)) {
            described(doneKey, status);
        } else {
            number(doneKey, done);
        }
    }
    const char* listWord = twin_.listWordVd ? rows::words()->STR_VD_OBJ : rows::words()->STR_PD_OBJ;
    showList(withWord(twin_.lastListKey, listWord), twin_.getLast);
    showList(withWord(twin_.currentListKey, listWord), twin_.getCurrent);
    // finish publishes the property section on the strength of this read. If the excluded list
    // cannot be read, the rows gathered above are dropped and the failure rows remain.
    bool excludedRead = false;
    showList(withWord("Excluded %ss", rows::words()->STR_VD_OBJ), twin_.getExcluded, &excludedRead);
    return finish(excludedRead);
}

void ScheduleRun::showState()
{
    // 255 lies outside the known states, so a state that the read leaves unset is shown as
    // "Unknown".
    U8 state = 255;
    if (const int status = twin_.getState(ctrl_, &state)) {
        described("Current State", status);
        return;
    }
    if (!twin_.patrolRows) {
        // States 0 to 3 pick their own name; 4 or 200 both pick entry 4, "Unknown".
        value("Current State", kCcStates[state < 4 ? state : 4]);
        return;
    }
    std::string text = "Unknown";
    if (state == QK8_PR_STATE_STOPPED) {
        text = "Stopped";
    } else if (state == QK8_PR_STATE_READY) {
        text = "Ready";
    } else if (state == QK8_PR_STATE_ACTIVE) {
        U16 done = 0;
        // The count is an extra here: when it cannot be read, the text says so and no failure row
        // is added.
        text = twin_.getDone(ctrl_, &done) == 0 ? "Active " + std::to_string(done) : "Active (Unknown)";
    } else if (state == QK8_PR_STATE_SUSPENDED) {
        text = "Suspended";
    } else if (state == QK8_PR_STATE_ABORTED) {
        text = "Aborted";
    }
    value("Current State", text);
}

// The section and the status are independent: with written true and one failed option, the
// successful rows are still published and the result is -1.
int ScheduleRun::finish(bool written)
{
    if (!props_.Empty() && written) {
        out_.objObj[twin_.sectionKey] = std::move(props_);
    }
    return out_.arrStat.Empty() ? 0 : -1;
}

int ScheduleRun::set(KeyValueAdapter& options)
{
    // These managers are obtained here because show does without them. The call fills start_ in
    // place, and both pointers are checked before an option is applied.
    cpMoreManagers(start_, cpneeds::kConfig | cpneeds::kVolumes);
    ConfigDataManager* config = start_.config;
    if (config == nullptr) {
        return out_.handleOutput(-1, message(CLI_FAILED_TO_GET_CONFIG_INSTANCE));
    }
    if (start_.volumes == nullptr) {
        return out_.handleOutput(-1, message(CLI_FAILED_TO_GET_DMINSTANCE));
    }
    if (twin_.refreshAndReadModeFirst) {
        // Brings the cached configuration up to date before the mode and the virtual drives are
        // looked at. A failure ends the command with nothing changed.
        if (const int status = config->updateConfig(controller_, false, false, true, false, false)) {
            described("ConsistencyCheck", status);
            return out_.handleOutput(status, message(CLI_FAILED_TO_GET_CONFIGURATION));
        }
    }
    // Compares each excluded number with each included one before any setter runs, so a
    // contradiction leaves the schedule untouched. With 1,2 excluded and 2,3 included, the command
    // stops at 2.
    for (int e = 0; e < options(TOKEN_OBJ_VD_EXCLUDE); ++e) {
        for (int i = 0; i < options(TOKEN_OBJ_VD_INCLUDE); ++i) {
            const int number = *options(TOKEN_OBJ_VD_EXCLUDE, e);
            if (number == static_cast<int>(*options(TOKEN_OBJ_VD_INCLUDE, i))) {
                char text[200] = {};
                std::snprintf(text, sizeof text, "%s %d cannot be both included and excluded.",
                              rows::words()->STR_VD_OBJ, number);
                return out_.handleOutput(-1, text);
            }
        }
    }
    bool modeModifiable = false;
    if (twin_.refreshAndReadModeFirst) {
        U8 mode = 0, pop = 0, mod = 0;
        // For such a twin the mode is read once, ahead of the options; setMode then relies on the
        // flag kept here. A failed read returns before the first option and before writeBack.
        if (const int status = twin_.getMode(ctrl_, &mode, &pop, &mod)) {
            described("Consistency Check", status);
            return status;
        }
        modeModifiable = mod != 0;
    }
    // The options act in the order given. Tokens that belong to another option, such as the units
    // after an execution frequency, fall through to default.
    for (int i = 0; i < options(); ++i) {
        KeyValue* option = options[static_cast<unsigned>(i)];
        switch (option->getKey()) {
        case TOKEN_MODE:
            setMode(options, modeModifiable);
            break;
        case TOKEN_STARTTIME:
            setStart(option);
            break;
        case TOKEN_EXCLUDE_VD:
            setVdList(options, option, true);
            break;
        case TOKEN_INCLUDE_VD:
            setVdList(options, option, false);
            break;
        case TOKEN_FACTORY:
            // A nonzero result leaves at once, so writeBack is not reached and the changes of
            // earlier options are not written by this command.
            if (const int stop = factory()) {
                return stop;
            }
            break;
        case TOKEN_EXEC_FREQUENCY:
            // Needs the position, not just the option, because the number and its unit are in the
            // option that follows.
            setExec(options, i);
            break;
        case TOKEN_MAXCONCURRENT_PD:
        case TOKEN_MAX_VD:
            // True when token and twin agree: the drive count for a twin with patrolOptions, the
            // virtual drive count for one without. The other pairings are ignored.
            if (twin_.patrolOptions == (option->getKey() == TOKEN_MAXCONCURRENT_PD)) {
                setMaxCount(option);
            }
            break;
        case TOKEN_INCLUDESSDS:
            if (twin_.patrolOptions) {
                setSsd(option);
            }
            break;
        default:
            break;
        }
    }
    // The setters before this point worked on the cached schedule; this sends it in one go. It
    // runs even if some options failed, so the accepted ones still take effect.
    const int written = twin_.writeBack(ctrl_);
    if (written != 0) {
        described(twin_.writeBackKey, written, twin_.writeBackCliType);
    }
    // After a failed write the section is withheld, since its rows would report values the
    // controller did not take.
    return finish(written == 0);
}

void ScheduleRun::setMode(KeyValueAdapter& options, bool mayChange)
{
    // Without the early read the mode is checked here, just before the change; otherwise the flag
    // found by set() decides.
    if (!twin_.refreshAndReadModeFirst) {
        U8 mode = 0, pop = 0, mod = 0;
        if (!modifiable("Mode", twin_.getMode(ctrl_, &mode, &pop, &mod), &mod)) {
            return;
        }
    } else if (!mayChange) {
        catalogue("Mode", CLI_STAT_NON_MOD_PROP);
        return;
    }
    const int word = *options(TOKEN_MODE, 0);
    // Any other word changes nothing and leaves no row.
    if (word != TOKEN_ON && word != TOKEN_OFF) {
        return;
    }
    if (const int status = twin_.setMode(ctrl_, word == TOKEN_ON ? kModeOn : kModeOff)) {
        described("Mode", status);
    } else {
        value("Mode", word == TOKEN_ON ? "On" : "Off");
    }
}

// Called once per part of the time. startParts_ and startCount_ keep the parts between calls, and
// the time is set when the fourth arrives.
void ScheduleRun::setStart(KeyValue* option)
{
    char text[64] = {};
    U8 pop = 0, mod = 0;
    bool afterBoot = false;
    if (!modifiable(kStartSetKey, twin_.getStart(ctrl_, text, &pop, &mod, &afterBoot), &mod)) {
        return;
    }
    if (startCount_ >= kStartParts) {
        ++startCount_;  // the parts of a second start time are counted and dropped
        return;
    }
    startParts_[startCount_++] = static_cast<int>(option->getIntValue());
    // An incomplete time, with fewer than four parts, sets nothing.
    if (startCount_ != kStartParts) {
        return;
    }
    if (!validTime(startParts_)) {
        failure(kStartSetKey, -1, "Invalid Time", "CLI");
        return;
    }
    tm at{};
    // tm counts years from 1900 and months from 0: 2024, 3, 5, 7 becomes 124, 2, 5, 7. Minutes and
    // seconds stay 0 from the initialiser.
    at.tm_year = startParts_[0] - 1900;
    at.tm_mon = startParts_[1] - 1;
    at.tm_mday = startParts_[2];
    at.tm_hour = startParts_[3];
    if (const int status = twin_.setStart(ctrl_, &at)) {
        described(kStartSetKey, status);
        return;
    }
    char shown[32] = {};
    std::snprintf(shown, sizeof shown, "%04d/%02d/%02d %02d:00:00", startParts_[0], startParts_[1], startParts_[2],
                  startParts_[3]);
    value(kStartSetKey, shown);
}

void ScheduleRun::setSsd(KeyValue* option)
{
    const char* key = "Include SSD";
    U8 options = 0, pop = 0, mod = 0;
    if (!modifiable(key, ctrl_->getSSDPrStatus(&options, &pop, &mod), &mod)) {
        return;
    }
    // Case does not matter, and any text other than "on" selects the off branch.
    const bool on = upper(option->getValue()) == "ON";
    int status = 0;
    // Switching on sets the controller's property first and the schedule's option only if that
    // succeeded; switching off goes in the reverse order. The option is thus not turned on while
    // the property was refused.
    if (on) {
        U8 flag = 1;
        status = ctrl_->setSSDPatrolReadState(&flag);
        ctrl_->endCtrlPropUpdate();
        ctrl_->beginCtrlPropUpdate();
        if (status == 0) {
            status = ctrl_->setSSDPrStatus(kSsdOn);
        }
    } else {
        status = ctrl_->setSSDPrStatus(kSsdOff);
        U8 flag = 0;
        ctrl_->setSSDPatrolReadState(&flag);
        ctrl_->endCtrlPropUpdate();
    }
    if (status != 0) {
        described(key, status);
    } else {
        value(key, on ? "On" : "Off");
    }
}

void ScheduleRun::setVdList(KeyValueAdapter& options, KeyValue* option, bool exclude)
{
    const std::string key = withWord(exclude ? twin_.excludeKey : twin_.includeKey, rows::words()->STR_VD_OBJ);
    ConfigDataManager* config = start_.config;
    VolumeDataManager* volumes = start_.volumes;
    int count = 0;
    // Some twins refuse the option outright when there are no virtual drives. The others carry on
    // with an empty list, though a null list is refused for both.
    if (twin_.refuseWithoutVds && (config->getVDCount(&count) != 0 || count == 0)) {
        catalogue(key, CLI_STAT_VD_NOT_CONFIG);
        return;
    }
    VdList* vds = config->getVdList();
    if (vds == nullptr || (twin_.refuseWithoutVds && vds->getCount() == 0)) {
        catalogue(key, CLI_STAT_VD_NOT_CONFIG);
        return;
    }
    // Picks the exclude or include setter of the twin once, so that both uses below share it.
    auto change = [&](const IdList* ids) { return (exclude ? twin_.setExcluded : twin_.setIncluded)(ctrl_, ids); };
    // "none" in any case hands the setter an empty list, which is the deliberate way to send one.
    if (upper(option->getValue()) == "NONE") {
        IdList none(1);
        if (const int status = change(&none)) {
            described(key + "(None)", status);
        } else {
            value(key, "None");
        }
        return;
    }
    const int token = exclude ? TOKEN_OBJ_VD_EXCLUDE : TOKEN_OBJ_VD_INCLUDE;
    IdList ids(16);
    for (int i = 0; i < options(token); ++i) {
        const U32 number = *options(token, i);
        char numbered[32] = {};
        std::snprintf(numbered, sizeof numbered, "(%d)", static_cast<int>(number));
        VirtualDisk* found = nullptr;
        // The range test must precede the cast: 65537 would otherwise be cut to 1 and name a
        // different drive.
        const bool valid = number <= 0xFFFF && volumes->isTargetIdValid(static_cast<U16>(number), false);
        for (U16 v = 0; valid && v < vds->getCount(); ++v) {
            // List entries may be null, and the cast gives null for an id of another kind; both
            // are passed over.
            auto* id = vds->get(v) != nullptr ? dynamic_cast<VdId*>(vds->get(v)->getId()) : nullptr;
            if (id != nullptr && id->getDisplayId() == number) {
                found = vds->get(v);
            }
        }
        if (found == nullptr) {
            catalogue(key + numbered, CLI_VD_INVLD_NUM);
            // Here the twins differ: a valid number without a drive either abandons the whole
            // option before its setter is called, or is reported and skipped while the rest is
            // applied.
            if (valid && twin_.unknownNumberEndsOption) {
                return;
            }
            continue;
        }
        // Users give display numbers, but the setter and the result row work with target ids. The
        // cast cannot yield null, as found is set only after it succeeded.
        ids.add(dynamic_cast<VdId*>(found->getId())->getTargetId());
    }
    // When no number survived, the setter is not called, because an empty list would have the
    // meaning of "none".
    if (ids.getCount() == 0) {
        return;
    }
    if (const int status = change(&ids)) {
        described(key, status);
    } else {
        value(key, idsText(ids, "%u").substr(0, kListTextMax));
    }
}

void ScheduleRun::setExec(KeyValueAdapter& options, int at)
{
    U32 n = 0, factoryValue = 0;
    U8 unit = 0, pop = 0, mod = 0, unitPop = 0, unitMod = 0;
    if (!modifiable(twin_.execKeyBeforeUnit,
                    twin_.getExec(ctrl_, &n, &unit, &pop, &mod, &unitPop, &unitMod, &factoryValue), &mod)) {
        return;
    }
    KeyValue* next = options[static_cast<unsigned>(at + 1)];
    if (next == nullptr) {
        return;
    }
    // The next option supplies both parts: its key is the unit and its value the number. A days
    // option with 3 gives the key "Execution Frequency(days)" and the value 3.
    const U8 wanted = next->getKey() == TOKEN_HOURS   ? kUnitHour
                      : next->getKey() == TOKEN_DAYS  ? kUnitDay
                      : next->getKey() == TOKEN_WEEKS ? kUnitWeek
                                                      : 0;
    if (wanted == 0) {
        return;
    }
    const std::string key = unitKey("Execution Frequency", wanted);
    const U64 value = *next;
    std::string refused;
    // The setter can refuse a value with a text of its own; that text is preferred to the
    // description of the last response.
    if (const int status = twin_.setExec(ctrl_, value, wanted, &refused)) {
        if (!refused.empty()) {
            failure(key, status, refused, "CLI");
        } else {
            described(key, status);
        }
        return;
    }
    // A value of 0 is reported as the factory value read before the change: with a factory value
    // of 168, asking for 0 shows 168.
    number(key, value == 0 ? static_cast<long>(factoryValue) : static_cast<long>(value));
}

int ScheduleRun::factory()
{
    bool enhanced = false;
    if (ctrl_->isEnhancedSchedulingSupported(&enhanced) != 0 || !enhanced) {
        return out_.handleOutput(-1, message(CLI_CTRL_ENHANCED_SCHEDULE_NOT_SUPPORTED));
    }
    if (const int status = twin_.factory(ctrl_)) {
        // A failure is recorded as a row, yet the method returns 0, so the remaining options and
        // the write-back still run.
        described("Factory Defaults", status, true);
    } else {
        value("Factory Defaults", "Success");
    }
    return 0;
}

void ScheduleRun::setMaxCount(KeyValue* option)
{
    U16 current = 0;
    U8 pop = 0, mod = 0;
    const std::string key = twin_.patrolOptions ? withWord("Max Concurrent %s", rows::words()->STR_PD_OBJ)
                                                : withWord("Max %ss", rows::words()->STR_VD_OBJ);
    if (!modifiable(key, twin_.getMaxCount(ctrl_, &current, &pop, &mod), &mod)) {
        return;
    }
    // The mask is provisional. For 65536 it gives 0, but that input is refused below before wanted
    // is used.
    U16 wanted = static_cast<U16>(option->getIntValue() & 0xFFFF);
    if (twin_.patrolOptions) {
        const U32 n = option->getIntValue();
        U16 most = 0;
        // Without a known limit, most is 0 and the range test below refuses every count.
        if (ctrl_->getMaxAllowedPD(&most) != 0) {
            most = 0;
        }
        if (n < 1 || n > most) {
            char text[200] = {};
            std::snprintf(text, sizeof text, message(CLI_CTRL_SET_PR_PD_RANGE).c_str(), most);
            failure(key, -1, text, "CLI");
            return;
        }
        wanted = static_cast<U16>(n);
    } else if (option->getIntValue() > 0xFFFF) {
        // The count is a 16-bit field: a larger one would be stored cut short.
        failure(key, -1, withWord("Valid range for Max %ss is from 0 to 65535.", rows::words()->STR_VD_OBJ), "CLI");
        return;
    }
    if (const int status = twin_.setMaxCount(ctrl_, wanted)) {
        described(key, status);
    } else {
        number(key, wanted);
    }
}

}  // namespace

int runSchedule(CLIHelper& out, const ScheduleTwin& twin, CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    // A nonzero result means the preparation failed, and it is returned before s is used.
    if (const int failure = cpBegin(out, cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    CtrlDataManager* ctrl = s.ctrl;
    CmdObject* cmd = s.cmd;
    KeyValueAdapter& options = *s.options;
    // run keeps references to s, twin and out, so they have to outlive it. A set also changes s
    // through that reference.
    ScheduleRun run(out, twin, s);
    bool supported = false;
    // Remains -1 for an unsupported controller, where unsupported() adds the row but returns no
    // status.
    int status = -1;
    twin.supported(ctrl, &supported);
    if (!supported) {
        run.unsupported();
    } else {
        // Any token other than show is treated as a set.
        status = cmd->getTokenId() == TOKEN_SHOW ? run.show() : run.set(options);
    }
    return out.handleOutput(status, "");
}
