/*
 * Changes properties of virtual drives, driven by a table with one rule per property. For each
 * drive, process walks the options behind the targets, begins an update for each property and
 * hands it to setProperty, which checks support and modifiability, sets the value and ends the
 * update. Unmap options go on to setUnmap, which can write two of them together. Outcomes become
 * rows in arrStat, and the returned Next says whether to go on with the next option, the next
 * drive or not at all. The members partial_, stopStatus_ and writeThroughNote_ carry what the
 * final status and message need.
 */
#include "commands/vdrive/SetVdPropCp.h"

#include <cctype>
#include <cstring>
#include <span>
#include <utility>

#include "commands/vdrive/VdTargets.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"
#include "wire/Ak8Types.h"
#include "wire/qk8/LogicalDrive.h"

// A keyword value of a property: its token, the text its rows show, the code it
// stands for, and the message of a failed write when it has one of its own.
struct VdPropertyWord {
    U16 token;
    const char* text;
    U8 code;
    // 0 means that the rule's own message is used.
    int failMessage = 0;
};

// Keyword properties are driven wholly by the rule's words, change and set. Name and CacheBypass
// have their own branch in setProperty, and the two unmap kinds are handed to setUnmap.
enum class VdPropertyKind : U8 { Keyword, Name, Unmap, WsUnmap, CacheBypass };

// One property: the capability the controller must report (and the message when it
// does not), the field whose modifiable mask is tested, the values and the change
// they make, the setter, the "Property" label and the message of a failed write.
struct VdPropertyRule {
    U16 token;
    VdPropertyKind kind;
    const char* label;
    // Null means that setProperty asks nothing. The unmap rules leave it null because setUnmap
    // gets both capabilities from one query.
    int (CtrlDataManager::*capability)(bool*);
    int unsupported;
    bool flashRule;  // the drive cache of an all-flash drive may change only where allowed
    // Null for the unmap rules, which return from setProperty before it would be called.
    int (*current)(VirtualDisk& vd, U8* value, bool* modifiable);
    // A view, so it must point at arrays that outlive the rule, as the constants below do.
    std::span<const VdPropertyWord> words;
    // Builds the new field from the current one and the keyword's code, so that properties sharing
    // a field leave each other's bits alone.
    U8 (*change)(U8 current, U8 code);
    int (VirtualDisk::*set)(U8);
    int failMessage;
};

namespace {

// Both write cache bits, cleared together, so that a change from AWB to WB also drops the "always"
// bit.
constexpr U8 kWriteCacheBits = QK8_LD_CACHE_WRITE_BACK | QK8_LD_CACHE_WRITE_CACHE_ALWAYS;
constexpr U8 kMediaFlash = 2;
constexpr size_t kMaxName = 15;
constexpr int kAlert = QK8_DCMD_STAT_OK_WITH_ALERT;

// Gives a three-argument getter the signature that a rule's current member needs. The getter is a
// template argument, so a plain function pointer is enough for the table; the populated flag is
// dropped.
template <int (VirtualDisk::*Get)(U8*, bool*, bool*)>
int field(VirtualDisk& vd, U8* value, bool* modifiable)
{
    bool populated = false;
    return (vd.*Get)(value, &populated, modifiable);
}

// Asks just whether the name may be changed. A name does not fit the one-byte value, which is set
// to 0.
int nameField(VirtualDisk& vd, U8* value, bool* modifiable)
{
    char* name = nullptr;
    bool populated = false;
    *value = 0;
    return vd.getName(&name, &populated, modifiable);
}

// Replaces the write bits and keeps the rest: WT has code 0, so it clears both write bits while
// read ahead stays as it was.
U8 writeCache(U8 current, U8 code)
{
    return static_cast<U8>((current & ~kWriteCacheBits) | code);
}

// The counterpart for the read ahead bit; the write bits stay as they were.
U8 readCache(U8 current, U8 code)
{
    return static_cast<U8>((current & ~QK8_LD_CACHE_READ_AHEAD) | code);
}

// For fields that hold nothing but the one property, so the current value does not matter.
U8 whole(U8, U8 code)
{
    return code;
}

// FWB has the text and code of AWB, so its rows read "AWB".
constexpr VdPropertyWord kWriteCacheWords[] = {
    {TOKEN_WB, "WB", QK8_LD_CACHE_WRITE_BACK},
    {TOKEN_AWB, "AWB", kWriteCacheBits},
    {TOKEN_FWB, "AWB", kWriteCacheBits},
    {TOKEN_WT, "WT", 0},
};
constexpr VdPropertyWord kReadCacheWords[] = {
    {TOKEN_RA, "RA", QK8_LD_CACHE_READ_AHEAD},
    {TOKEN_RAN, "NoRA", 0},
};
constexpr VdPropertyWord kDriveCacheWords[] = {
    {TOKEN_ON, "On", QK8_PD_WRITE_CACHE_ENABLE},
    {TOKEN_OFF, "Off", QK8_PD_WRITE_CACHE_DISABLE},
    {TOKEN_DEFAULT, "Default", QK8_PD_WRITE_CACHE_UNCHANGED},
};
constexpr VdPropertyWord kPowerSaveWords[] = {
    {TOKEN_DEFAULT, "Default", QK8_LD_PS_POLICY_CTRL_DEFAULT},
    {TOKEN_NONE, "None", QK8_LD_PS_POLICY_NONE},
};
// The field is "no background initialisation".
constexpr VdPropertyWord kAutoBgiWords[] = {
    {TOKEN_ON, "On", 0, CLI_VD_SET_EN_BGI_FAIL},
    {TOKEN_OFF, "Off", 1, CLI_VD_SET_DIS_BGI_FAIL},
};
// Shared by the two unmap rules.
constexpr VdPropertyWord kOnOffWords[] = {
    {TOKEN_ON, "On", 1},
    {TOKEN_OFF, "Off", 0},
};

// Cache bypass: the upper-cased text, its mode and its size code.
struct CacheBypassValue {
    const char* text;
    U8 mode;
    U8 size;
};
// The size code rises by one with each doubling, from 64 as 0 to 1024 as 4. ALL, NONE and 64 share
// size 0 and differ by their mode.
constexpr CacheBypassValue kCacheBypass[] = {
    {"ALL", 2, 0}, {"NONE", 0, 0}, {"64", 1, 0}, {"128", 1, 1}, {"256", 1, 2}, {"512", 1, 3}, {"1024", 1, 4},
};

using K = VdPropertyKind;
using CDM = CtrlDataManager;
using VD = VirtualDisk;
// The write and read cache rules use the same getter and setter, which is why their change
// functions mask bits where the other keyword rules replace the whole value.
const VdPropertyRule kRules[] = {
    {TOKEN_WRITE_CACHE, K::Keyword, "Write Cache Policy", &CDM::isLdWritePolicyChangeSupported, CLI_VD_UNSUPPORTED_OPER,
     false, field<&VD::getDefaultCachePolicy>, kWriteCacheWords, writeCache, &VD::setCurrentCachePolicy,
     CLI_VD_SET_PROP_FAIL},
    {TOKEN_RC, K::Keyword, "Read Cache Policy", &CDM::isLdReadPolicyChangeSupported, CLI_VD_UNSUPPORTED_OPER, false,
     field<&VD::getDefaultCachePolicy>, kReadCacheWords, readCache, &VD::setCurrentCachePolicy, CLI_VD_SET_CACHE_FAIL},
    {TOKEN_PDCACHE, K::Keyword, "Drive Write Cache Policy", &CDM::isLdDiscCachePolicyChangeSupported,
     CLI_VD_UNSUPPORTED_OPER, true, field<&VD::getDiskCachePolicy>, kDriveCacheWords, whole, &VD::setDiskCachePolicy,
     CLI_VD_SET_PROP_FAIL},
    {TOKEN_NAME, K::Name, "Name", nullptr, 0, false, nameField, {}, nullptr, nullptr, CLI_VD_SET_PROP_FAIL},
    {TOKEN_PS, K::Keyword, "Power Saving Policy", nullptr, 0, false, field<&VD::getPowerPolicy>, kPowerSaveWords, whole,
     &VD::setPowerPolicy, CLI_VD_SET_PROP_FAIL},
    {TOKEN_AUTOBGI, K::Keyword, "Auto BGI", nullptr, 0, false, field<&VD::getNoBgi>, kAutoBgiWords, whole,
     &VD::setNoBgi, CLI_VD_SET_PROP_FAIL},
    {TOKEN_UNMAP, K::Unmap, "Unmap", nullptr, CLI_VD_UNMAP_NOT_SUPPORTED, false, nullptr, kOnOffWords, whole,
     &VD::setScsiUnmap, CLI_VD_UNMAP_SET_FAIL},
    {TOKEN_WSUNMAP, K::WsUnmap, "Writesame Unmap", nullptr, CLI_VD_WUNMAP_NOT_SUPPORTED, false, nullptr, kOnOffWords,
     whole, &VD::setWSUnmap, CLI_VD_WUNMAP_SET_FAIL},
    {TOKEN_CACHEBYPASS,
     K::CacheBypass,
     "Cachebypass",
     &CDM::isCbsupported,
     CLI_VD_CACHEBYPASS_NOT_SUPPORTED,
     false,
     field<&VD::getCachebypassMode>,
     {},
     nullptr,
     nullptr,
     CLI_VD_CACHEBYPASS_SET_FAIL},
};

// Null for a token that is no property, which is how process skips other options. setUnmap uses
// the result unchecked, as both of its tokens are in the table.
const VdPropertyRule* ruleOf(U16 token)
{
    for (const VdPropertyRule& r : kRules) {
        if (r.token == token) {
            return &r;
        }
    }
    return nullptr;
}

// The keyword value of an option: its text is the keyword's token number.
const VdPropertyWord* wordOf(const VdPropertyRule& rule, KeyValue& option)
{
    // Rules without words, such as the name, always give null here.
    const U32 token = static_cast<U32>(option);
    for (const VdPropertyWord& w : rule.words) {
        if (w.token == token) {
            return &w;
        }
    }
    return nullptr;
}

std::string upper(std::string text)
{
    for (char& c : text) {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, which a plain char can hold.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

U16 targetIdOf(VirtualDisk& vd)
{
    auto* id = dynamic_cast<VdId*>(vd.getId());
    return id != nullptr ? id->getTargetId() : 0;
}

}  // namespace

void SetVdPropCp::crtDtldStatus(U16 ldNumber, std::string label, std::string value, int code, std::string message,
                                json::Object& objStat, std::string errType)
{
    objStat[rows::words()->STR_VD_OBJ] = json::Number(ldNumber);
    objStat["Property"] = rows::textOrDash(label);
    objStat["Value"] = rows::textOrDash(value);
    // Code 2 is the firmware's "done, with an alert" only when the firmware gave it: an IOC
    // or driver status 2 is a failure of its own.
    const bool alert = code == kAlert && errType == "DCMD";
    // Code 2 with type "DCMD" gives "Success" but still shows its code and text; code 2 with
    // another type gives "Failed".
    objStat["Status"] = json::String(code == 0 || alert ? "Success" : "Failed");
    if (code != 0) {
        objStat["ErrType"] = rows::textOrDash(errType);
        objStat["ErrCd"] = rows::errorNumber(code);
        objStat["ErrMsg"] = json::String(message);
    } else {
        objStat["ErrType"] = rows::dash();
        objStat["ErrCd"] = rows::dash();
        objStat["ErrMsg"] = rows::textOrDash(message);
    }
}

// A non-zero code marks the run as partial, even one that crtDtldStatus shows as an alert, so a
// caller that wants an alert to count as success has to pass 0.
void SetVdPropCp::row(U16 ld, const std::string& label, const std::string& value, int code, const std::string& message,
                      const std::string& type)
{
    json::Object r;
    crtDtldStatus(ld, label, value, code, message, r, type);
    arrStat.Insert(std::move(r));
    if (code != 0) {
        partial_ = true;
    }
}

// For a status that came back from a request: its description is used when there is one, otherwise
// the given message.
void SetVdPropCp::responseRow(U16 ld, const std::string& label, const std::string& value, int status, int message)
{
    std::string text, type;
    getfwerrordescription(status, text, type);
    row(ld, label, value, status, text.empty() ? cfgMessage(message) : text, type);
}

// Returns true when the change must not go on, with the row already written. That covers a failed
// query too, since without an answer the rule cannot be checked.
bool SetVdPropCp::flashRuleRefuses(CpStart& s, VirtualDisk& vd, U16 ld, const std::string& label)
{
    bool allowed = false;
    if (const int status = s.ctrl->isLDSSDDiskCacheChangeSupported(&allowed)) {
        responseRow(ld, label, "", status, CLI_VD_SET_PDCACHE_FAIL);
        return true;
    }
    ArrayList<PhysicalDevice*> drives(4);
    // Refreshes the configuration before the drives of this virtual drive are looked up in it.
    int status = s.config->updateConfig(s.controller, true, false, false, false, false);
    if (status == 0) {
        status = s.config->getPdListInLd(&drives, targetIdOf(vd));
    }
    if (status != 0) {
        responseRow(ld, label, "", status, CLI_VD_SET_PDCACHE_FAIL);
        return true;
    }
    // Stays true while the drives read as flash. Media codes 2, 2, 0 end the loop at the third
    // drive with false, and a null or unreadable drive does the same. An empty list counts as all
    // flash.
    bool flash = true;
    for (U16 i = 0; i < drives.getCount() && flash; ++i) {
        U8 medium = 0;
        flash = drives.get(i) != nullptr && drives.get(i)->getPhyDeviceType(&medium) == 0 && medium == kMediaFlash;
    }
    if (flash && !allowed) {
        row(ld, label, "", -1, cfgMessage(CLI_VD_SET_SSD_VD_DISK_CACHE_NOT_SUPPORTED), "CLI");
        return true;
    }
    return false;
}

// Handles an unmap option and, if a writesame unmap option follows directly, both in one update.
// The index is the loop counter of process, passed by reference, so moving it here consumes the
// second option.
SetVdPropCp::Next SetVdPropCp::setUnmap(CpStart& s, VirtualDisk& vd, U16 ld, bool scsi, KeyValueAdapter& options,
                                        int& index)
{
    bool unmap = false, wsUnmap = false;
    if (const int status = s.ctrl->doesCtrlSupportUnmap(&unmap, &wsUnmap)) {
        // process returns this status when it sees Next::Stop.
        stopStatus_ = status;
        return Next::Stop;
    }
    const VdPropertyRule& rule = *ruleOf(scsi ? TOKEN_UNMAP : TOKEN_WSUNMAP);
    const VdPropertyWord* word = wordOf(rule, *options[static_cast<unsigned>(index)]);
    if (word == nullptr) {
        return Next::Option;
    }
    const std::string value = word->text;
    if (!(scsi ? unmap : wsUnmap)) {
        row(ld, rule.label, value, -1, cfgMessage(rule.unsupported), "CLI");
        return Next::Option;
    }
    std::string label = rule.label;
    KeyValue* next = index + 1 < options.count() ? options[static_cast<unsigned>(index + 1)] : nullptr;
    const bool pair = scsi && next != nullptr && next->getKey() == TOKEN_WSUNMAP;
    if (pair) {
        // With unmap at index 3 and writesame unmap at 4, this moves to 4 and the loop of process
        // goes on at 5, so the second option is not handled twice.
        ++index;
        // Returns before a setter is called, so when the second half is unsupported the first is
        // not changed either.
        if (!wsUnmap) {
            row(ld, "WSUnmap", value, -1, cfgMessage(CLI_VD_WUNMAP_NOT_SUPPORTED), "CLI");
            return Next::Option;
        }
        label = "Unmap/Writesame unmap";
    }
    (vd.*rule.set)(word->code);
    // Both values are set before the one endUpdate below, so they travel together and share a row.
    if (pair) {
        if (const VdPropertyWord* second = wordOf(*ruleOf(TOKEN_WSUNMAP), *next)) {
            vd.setWSUnmap(second->code);
        }
    }
    const int status = vd.endUpdate();
    std::string text, type;
    // Read straight after endUpdate, since it tells of the latest response. The type is what
    // separates an alert from another source's status 2.
    lastResponse(type, text);
    // Only the firmware's own status 2 is "done, with an alert": an IOC that is busy, or a
    // driver status 2, kept nothing.
    if (status != 0 && (status != kAlert || type != "DCMD")) {
        responseRow(ld, label, value, status, rule.failMessage);
        return Next::Option;
    }
    // An alert is passed on as code 0, so it does not mark the run as partial; its text still
    // appears as the message.
    row(ld, label, value, 0, status == kAlert ? text : "", "-");
    return Next::Option;
}

// Applies one option to a drive on which process has begun an update. The checks run in order,
// support, flash rule, modifiability and then the value, and endUpdate is reached after all have
// passed. Most refusals cost just this option.
SetVdPropCp::Next SetVdPropCp::setProperty(CpStart& s, VirtualDisk& vd, U16 ld, const VdPropertyRule& rule,
                                           KeyValueAdapter& options, int& index)
{
    if (rule.kind == K::Unmap || rule.kind == K::WsUnmap) {
        return setUnmap(s, vd, ld, rule.kind == K::Unmap, options, index);
    }
    KeyValue& option = *options[static_cast<unsigned>(index)];
    // Upper-cased once for both the lookup and the rows, so "all" matches "ALL" and is shown that
    // way.
    const std::string bypass = rule.kind == K::CacheBypass ? upper(option.getValue()) : "";
    if (rule.capability != nullptr) {
        bool supported = false;
        // A failed query counts the same as a missing capability.
        if ((s.ctrl->*rule.capability)(&supported) != 0 || !supported) {
            row(ld, rule.label, bypass, -1, cfgMessage(rule.unsupported), "CLI");
            return Next::Option;
        }
    }
    const VdPropertyWord* word = rule.kind == K::Keyword ? wordOf(rule, option) : nullptr;
    // "Default" leaves the drives' caches unchanged, so the flash rule does not apply to it.
    if (rule.flashRule && word != nullptr && word->code != QK8_PD_WRITE_CACHE_UNCHANGED &&
        flashRuleRefuses(s, vd, ld, rule.label)) {
        return Next::Option;
    }
    U8 current = 0;
    bool modifiable = false;
    // The result is not tested. The flag starts false, so a getter that leaves it unset ends in
    // the refusal below; the value read is the base for the rule's change function.
    rule.current(vd, &current, &modifiable);
    if (!modifiable) {
        row(ld, rule.label, bypass, -1, cfgMessage(CLI_STAT_NON_MOD_PROP), "CLI");
        return Next::Option;
    }
    std::string value;
    if (rule.kind == K::Name) {
        // More than one name ends the whole command, not just this drive, with -1 as its status.
        if (options(TOKEN_NAME) > 1) {
            row(ld, rule.label, options(TOKEN_NAME, 1)->getValue(), -1, cfgMessage(CLI_VD_NAME_MULTIPLES), "CLI");
            stopStatus_ = -1;
            return Next::Stop;
        }
        value = option.getValue();
        // 15 characters pass, 16 are refused.
        if (value.size() > kMaxName) {
            row(ld, rule.label, "", -1, cfgMessage(CLI_VD_NAME_EXCEED), "CLI");
            return Next::Option;
        }
        // Zeroed and two bytes longer than the longest name, so the text is terminated although
        // strncpy adds no zero to a full copy.
        char name[kMaxName + 2] = {};
        std::strncpy(name, value.c_str(), kMaxName);
        if (isValidCharArrayRange(name, kMaxName + 1, 1) == 0) {
            row(ld, rule.label, "", -1, cfgMessage(CLI_STAT_INVALID_CHARACTERS_VD_NAME), "CLI");
            return Next::Option;
        }
        vd.setName(name);
    } else if (rule.kind == K::CacheBypass) {
        const CacheBypassValue* chosen = nullptr;
        for (const CacheBypassValue& v : kCacheBypass) {
            if (bypass == v.text) {
                chosen = &v;
            }
        }
        if (chosen == nullptr) {
            row(ld, rule.label, bypass, -1, "Invalid CacheByPass value", "CLI");
            // A bad value gives up this drive's remaining options; the next drive is still
            // handled.
            return Next::Drive;
        }
        value = bypass;
        vd.setCbbypass(chosen->size, chosen->mode);
    } else {
        // A keyword outside the rule's words adds no row and sets nothing.
        if (word == nullptr) {
            return Next::Option;
        }
        value = word->text;
        (vd.*rule.set)(rule.change(current, word->code));
    }
    // The setters' results are not looked at; this status decides the row. A keyword with a
    // message of its own, such as Auto BGI "On", takes precedence over the rule's.
    if (const int status = vd.endUpdate()) {
        responseRow(ld, rule.label, value, status,
                    word != nullptr && word->failMessage != 0 ? word->failMessage : rule.failMessage);
        return Next::Option;
    }
    row(ld, rule.label, value, 0, "", "-");
    // WB may be accepted while the drive does not run in write-back. The policy is read again, and
    // if its write-back bit is clear, or the read fails and leaves 0, the final message says so.
    // AWB and FWB are not checked.
    if (rule.token == TOKEN_WRITE_CACHE && word != nullptr && word->token == TOKEN_WB) {
        U8 running = 0;
        if (vd.getUpdatedCachePolicy(&running) != 0) {
            running = 0;
        }
        if ((running & QK8_LD_CACHE_WRITE_BACK) == 0) {
            writeThroughNote_ = true;
        }
    }
    return Next::Option;
}

int SetVdPropCp::process(CpController* cpController, ParsedObject* parsed)
{
    SplFlag = true;
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kVolumes | cpneeds::kConfig, s,
                                  {{cpneeds::kConfig, CLI_FAILED_TO_GET_CONFIG_INSTANCE},
                                   {cpneeds::kCtrl | cpneeds::kVolumes, CLI_FAILED_TO_GET_CONFIGURATION}})) {
        return failure;
    }
    KeyValueAdapter& o = *s.options;
    // Builds the list that getVdList returns next, so it has to come first.
    if (const int status = s.config->createVDList(false)) {
        return printNow(status, cfgMessage(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    VdList* list = s.config->getVdList();
    const U16 count = list != nullptr ? list->getCount() : 0;
    const CfgTargets targets = cfgTargets(o, TOKEN_OBJ_VD, "VALL");
    if (targets.all && count == 0) {
        return printNow(-1, cfgMessage(CLI_STAT_VD_NOT_CONFIG));
    }
    ConfigDataManager::sortVdList(list);
    const size_t n = targets.all ? count : targets.numbers.size();
    // The target entries come first among the options: one controller and one drive entry make the
    // properties start at index 2.
    const int firstProperty = o(TOKEN_OBJ_CONTROLLER) + o(TOKEN_OBJ_VD);
    for (size_t i = 0; i < n; ++i) {
        const U64 number = targets.all ? vdDisplayId(list->get(static_cast<U16>(i))) : targets.numbers[i];
        const U16 ld = static_cast<U16>(number);
        // The full number is tested before the cut one is used, since 65537 would otherwise pass
        // as drive 1.
        if (!targets.all && (number > 0xFFFF || !s.volumes->isTargetIdValid(ld, false))) {
            row(ld, "", "", -1, cfgMessage(CLI_VD_INVLD_NUM), "CLI");
            continue;
        }
        VirtualDisk* vd = vdByDisplayId(list, number);
        if (vd == nullptr) {
            // A number that the volume manager accepts but the list lacks ends the command, and
            // later drives are not touched.
            return printNow(-1, "");
        }
        Next next = Next::Option;
        // setUnmap may move k past a second option. The loop also ends when a result other than
        // Next::Option comes back.
        for (int k = firstProperty; k < o.count() && next == Next::Option; ++k) {
            const VdPropertyRule* rule = ruleOf(o[static_cast<unsigned>(k)]->getKey());
            if (rule == nullptr) {
                continue;
            }
            // Each property has its own update, so one that was written stays even if a later one
            // fails. A failure here costs this property alone.
            if (const int status = vd->beginUpdate()) {
                responseRow(ld, "", "", status, CLI_VD_GET_PROP_FAIL);
                continue;
            }
            next = setProperty(s, *vd, ld, *rule, o, k);
        }
        // Next::Drive needs no test: the inner loop has already ended and the outer one goes on.
        if (next == Next::Stop) {
            return stopStatus_;
        }
    }
    // The write-through note is independent of failures and can come with status 0.
    return printNow(partial_ ? 1 : 0, writeThroughNote_ ? cfgMessage(CLI_VD_IN_WT_MODE) : "");
}
