#include "commands/controller/CtrlFunc.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"
#include "wire/ControllerFunctionRecords.h"

namespace {

constexpr U8 kNoFunction = 255;
constexpr int kOn = 516;  // TOKEN_ON, as the grammar stores "on"

std::string message(int id)
{
    return rows::words()->getCliMessage(id);
}

// One command: what the frame carries to the common ending.
struct FuncRun {
    CLIHelper& out;
    CtrlDataManager& ctrl;
    CpStart& start;  // a step that reads the configuration adds its manager
    KeyValueAdapter& options;
    U8 funcId = kNoFunction;
    bool all = false;
    int status = 0;
    std::string description{};
    json::Array results{}, failures{};

    // A branch that ends with a catalogue message.
    int endWith(int id) { return out.handleOutput(-1, message(id)); }

    int ending()
    {
        if (!results.Empty()) {
            out.objObj["Controller Properties"] = std::move(results);
        }
        if (!failures.Empty()) {
            out.arrStat = std::move(failures);
        }
        return out.handleOutput(status, description);
    }

    void row(json::Array& to, U8 id, int code, const char* label, const std::string& text, const std::string& type)
    {
        json::Object r;
        out.formFuncStat(id, code, label, text, r, type);
        to.Insert(std::move(r));
    }

    std::string errorText(int code, std::string* type = nullptr)
    {
        std::string text, ignored;
        out.getfwerrordescription(code, text, type != nullptr ? *type : ignored);
        return text;
    }

    // The shows' failures of 20548 and 20549 count as the processor's own.
    static int shownStatus(int code)
    {
        return code == CLI_CTRL_MF_ID_NOT_FOUND || code == CLI_CTRL_MF_ID_MAP_NOT_FOUND ? -1 : code;
    }
};

int showFunctions(FuncRun& r)
{
    r.status = r.ctrl.getCtrlFunctionInfo(r.options, r.funcId, r.failures, r.options(TOKEN_ALL) > 0);
    if (r.status != 0) {
        r.description = r.errorText(r.status);
    }
    return r.ending();
}

int showMap(FuncRun& r)
{
    int maps = 0;
    r.status = r.ctrl.getCtrlFunctionMapInfo(r.options, r.failures, maps);
    if (maps == 0) {
        r.description = message(CLI_CTRL_MF_NO_MAPS_FOUND);
    }
    if (r.status != 0) {
        r.description = r.errorText(r.status);
    }
    return r.ending();
}

int changeMap(FuncRun& r)
{
    std::string devices;
    r.status = r.ctrl.setCtrlFunctionMapInfo(r.funcId, r.options, devices);
    if (r.status != 0) {
        r.description = r.errorText(r.status);
    } else {
        r.row(r.results, r.funcId, 0, "Controller Function Map", devices, "");
        r.description.clear();
    }
    if (!r.out.arrStat.Empty()) {
        r.status = -1;
    }
    return r.ending();
}

// Whether `value` may be a reporting device: a drive of any enclosure or a virtual
// drive; a failure row (and false) when it is not or the configuration cannot be read.
bool deviceKnown(FuncRun& r, U8 id, const char* label, U32 value)
{
    cpMoreManagers(r.start, cpneeds::kConfig);
    ConfigDataManager* config = r.start.config;
    if (config == nullptr) {
        r.row(r.failures, id, -1, label, message(CLI_FAILED_TO_GET_CONFIG_INSTANCE), "CLI");
        return false;
    }
    if (config->updateConfig(r.start.controller, false, false, true, false, false) != 0) {
        r.row(r.failures, id, -1, label, "Failed to get Config details", "CLI");
        return false;
    }
    if (value == 0xFFFF || config->searchPd(static_cast<U16>(value), 0xFFFF) != nullptr ||
        config->searchVd(static_cast<U16>(value))) {
        return true;
    }
    r.row(r.failures, id, -1, label, "Device not found.", "CLI");
    return false;
}

// The one property the command names, changed in the function's values; false, with
// a failure row, when it may not be.
bool changeProperty(FuncRun& r, U8 id, const char* label, QK8_CTRL_FUNC_PROPERTIES& values,
                    const QK8_CTRL_FUNC_PROPERTIES& modifiable, std::string& shown)
{
    const KeyValueAdapter& o = r.options;
    auto locked = [&] {
        r.row(r.failures, id, -1, label, message(CLI_STAT_NON_MOD_PROP), "CLI");
        return false;
    };
    if (KeyValue* state = o(TOKEN_STATE, 0)) {
        if (!modifiable.status.isEnabled) {
            return locked();
        }
        values.status.isEnabled = static_cast<int>(*state) == kOn;
        shown = values.status.isEnabled ? "ON" : "OFF";
    } else if (KeyValue* io = o(TOKEN_IO_CAPABLE, 0)) {
        if (!modifiable.status.isIOCapable) {
            return locked();
        }
        values.status.isIOCapable = static_cast<int>(*io) == kOn;
        shown = values.status.isIOCapable ? "ON" : "OFF";
    } else if (KeyValue* name = o(TOKEN_NAME, 0)) {
        if (modifiable.name[0] == 0) {
            return locked();
        }
        const std::string text = name->getValue();
        const int refusal = text.size() >= sizeof values.name ? CLI_CTRL_MF_NAME_EXCEED : 0;
        // Printable characters without blanks, as a controller name: a function keeps
        // only what reads back exactly as it was typed.
        bool invalid = false;
        for (unsigned char c : text) {
            invalid = invalid || c < 33 || c > 126;
        }
        if (refusal != 0 || invalid) {
            r.description = message(refusal != 0 ? refusal : CLI_STAT_INVALID_CHARACTERS_FUNC_NAME);
            r.row(r.failures, id, -1, label, r.description, "CLI");
            return false;
        }
        memset(values.name, 0, sizeof values.name);
        memcpy(values.name, text.data(), text.size());
        shown = text;
    } else if (KeyValue* first = o(TOKEN_FIRSTDEVICEID, 0)) {
        if (modifiable.firstDevicePersistentId == 0) {
            return locked();
        }
        const int value = static_cast<int>(*first);
        // Below 1 as well as above 16 bits: no persistent id.
        if (value < 1 || value > 65535) {
            r.row(r.failures, id, -1, label, "Valid range is from 1 to 65535.", "CLI");
            return false;
        }
        if (!deviceKnown(r, id, label, static_cast<U32>(value))) {
            return false;
        }
        values.firstDevicePersistentId = static_cast<U16>(value);
        shown = std::to_string(value);
    }
    return true;
}

int setProperty(FuncRun& r)
{
    const KeyValueAdapter& o = r.options;
    if (o(TOKEN_NAME) > 1) {
        r.description = message(CLI_VD_NAME_MULTIPLES);
        return r.out.handleOutput(-1, r.description);
    }
    U16 count = 0;
    if (o(TOKEN_OBJ_FUNC) > 0) {
        count = static_cast<U16>(o(TOKEN_OBJ_FUNC));
    } else if (r.all) {
        r.ctrl.getCtrlFunctionCount(&count);
    }
    const char* label = o(TOKEN_STATE) > 0           ? "State"
                        : o(TOKEN_IO_CAPABLE) > 0    ? "IO Capable"
                        : o(TOKEN_NAME) > 0          ? "Name"
                        : o(TOKEN_FIRSTDEVICEID) > 0 ? "First Reporting Device Persistent Id"
                                                     : "";
    for (U16 i = 0; i < count; ++i) {
        U8 id = kNoFunction;
        if (r.all) {
            r.ctrl.getCtrlFunctionIDByIndex(static_cast<U8>(i), &id);
        } else {
            id = static_cast<U8>(*o(TOKEN_OBJ_FUNC, i));
        }
        QK8_CTRL_FUNC_PROPERTIES values{}, populated{}, modifiable{};
        if (const int read = r.ctrl.getCtrlFunctionProperty(id, &values, &populated, &modifiable)) {
            std::string type;
            const std::string text = r.errorText(read, &type);
            r.row(r.failures, id, read, label, text, type);
            r.status = -1;
            continue;
        }
        std::string shown;
        if (!changeProperty(r, id, label, values, modifiable, shown)) {
            r.status = -1;
            continue;
        }
        if (const int written = r.ctrl.setCtrlFunctionProperty(&values)) {
            std::string type;
            const std::string text = r.errorText(written, &type);
            r.status = written;
            r.row(r.failures, id, written, label, text, type);
            continue;
        }
        r.row(r.results, id, 0, label, shown, "");
    }
    return r.ending();
}

int showProfiles(FuncRun& r, bool profiles)
{
    if (!profiles) {
        return r.endWith(CLI_CTRL_MULTIFUNC_PROFILE_NOT_SUPPORTED);
    }
    if (const int read = r.ctrl.getCtrlFunctionProfileInfo()) {
        std::string type;
        const std::string text = r.errorText(read, &type);
        r.status = FuncRun::shownStatus(read);
        r.row(r.failures, kNoFunction, r.status, "Function Profile Info", text, type);
    }
    return r.ending();
}

int setProfile(FuncRun& r, bool profiles)
{
    if (!profiles) {
        return r.endWith(CLI_CTRL_MULTIFUNC_PROFILE_NOT_SUPPORTED);
    }
    int status = r.ctrl.setCtrlFunctionProfileInfo(r.options);
    std::string type;
    const std::string text = r.errorText(status, &type);
    if (CLIHelper::isAdvisory(status, true)) {
        status = 0;
    }
    if (status != 0) {
        r.row(r.failures, kNoFunction, status, "Function Profile", text, type);
        r.out.arrStat = std::move(r.failures);
        return r.out.handleOutput(status, "");
    }
    return r.out.handleOutput(0, text.empty() ? "Function profile change is successful" : text);
}

// The key-encryption-key slots and the debug state: one object each.
int showDetails(FuncRun& r, int (CtrlDataManager::*supported)(bool*), int unsupported,
                int (CtrlDataManager::*read)(json::Object&), const char* label, const char* section,
                bool anyFailureIsOwn)
{
    bool flag = false;
    if ((r.ctrl.*supported)(&flag) != 0 || !flag) {
        return r.endWith(unsupported);
    }
    json::Object details;
    if (const int status = (r.ctrl.*read)(details)) {
        std::string type;
        const std::string text = r.errorText(status, &type);
        r.status = anyFailureIsOwn ? -1 : FuncRun::shownStatus(status);
        r.row(r.failures, kNoFunction, r.status, label, text, type);
    } else if (!details.Empty()) {
        r.out.objObj[section] = std::move(details);
    }
    return r.ending();
}

int rekey(FuncRun& r)
{
    bool flag = false;
    if (r.ctrl.isKekHmacInfoSupported(&flag) != 0 || !flag) {
        return r.endWith(CLI_CTRL_KEK_HMAC_NOT_SUPP);
    }
    int status = r.ctrl.setHmacRekey();
    std::string type;
    const std::string text = r.errorText(status, &type);
    if (CLIHelper::isAdvisory(status, false)) {
        status = 0;
    }
    if (status != 0) {
        json::Object row;
        r.out.formOpStat(status, "KEK HMAC Rekey", text, row, type, "", 0xFFFF);
        r.out.arrStat.Insert(std::move(row));
        return r.out.handleOutput(status, "KEK and HMAC salt update failed.");
    }
    return r.out.handleOutput(0, message(CLI_CTRL_KAK_HMAC_SUCC));
}

}  // namespace

int CtrlFunc::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "CtrlFunc::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    KeyValueAdapter& o = *s.options;
    FuncRun r{*this, *s.ctrl, s, o};
    if (o(TOKEN_OBJ_FUNC_ALL) > 0) {
        r.all = true;
    } else if (o(TOKEN_OBJ_FUNC) > 0) {
        r.funcId = static_cast<U8>(*o(TOKEN_OBJ_FUNC, 0));
    }
    const bool multi = s.ctrl->isMultiFunctionSupported();
    bool profiles = false;
    s.ctrl->isFunctionProfileMgmtSupported(&profiles);
    const U16 verb = s.cmd->getTokenId();
    // The function forms need a multi-function controller.
    auto functions = [&](int (*branch)(FuncRun&)) {
        return multi ? branch(r) : r.endWith(CLI_CTRL_MULTIFUNC_FEATURE_NOT_SUPPORTED);
    };
    if (verb == TOKEN_SHOW && o(TOKEN_MAP) > 0) {
        return functions(showMap);
    }
    if (verb == TOKEN_SHOW && o(TOKEN_FUNC_PROFILE) > 0) {
        return showProfiles(r, profiles);
    }
    if (verb == TOKEN_SHOW && o(TOKEN_KEKINFO) > 0) {
        return showDetails(r, &CtrlDataManager::isKekHmacInfoSupported, CLI_CTRL_KEK_HMAC_NOT_SUPP,
                           &CtrlDataManager::getKekHmacDetails, "KEK Info", "KEK and HMAC salt management Details",
                           false);
    }
    if (verb == TOKEN_SHOW && o(TOKEN_DEBUGINFO) > 0) {
        return showDetails(r, &CtrlDataManager::isDebugStateInfoSupported, CLI_CTRL_DEBUG_INFO_NOT_SUPP,
                           &CtrlDataManager::getDebugPortStateDetails, "DEBUG Info", "Debug state and Port Details",
                           true);
    }
    if (verb == TOKEN_SHOW) {
        return functions(showFunctions);
    }
    if (o(TOKEN_ADD) > 0 || o(TOKEN_REMOVE) > 0) {
        return functions(changeMap);
    }
    if (verb == TOKEN_SET && o(TOKEN_FUNC_PROFILE) > 0) {
        return setProfile(r, profiles);
    }
    if (verb == TOKEN_SET) {
        return functions(setProperty);
    }
    if (verb == TOKEN_KEKREKEY) {
        return rekey(r);
    }
    return r.ending();
}
