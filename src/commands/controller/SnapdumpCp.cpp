/*
 * Lists, fetches, requests and deletes a controller's snapdumps. process checks that the
 * controller supports them and passes the command to one handler. The handlers leave sections in
 * objObj and failure rows in arrStat, and report through their status. The fetching handler also
 * fills a text, and its status 1 stands for "nothing there", which process treats as success.
 * Options are worked through in the order given, and the limits on IDs, function numbers and fault
 * codes are tested before the controller is asked.
 */
#include "commands/controller/SnapdumpCp.h"

#include <string>
#include <utility>

#include "data/controller/CtrlDataManager.h"
#include "frontend/dispatch/CommandProcessor.h"
#include "grammar/CmdObject.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

constexpr U32 kHighestId = 255;
constexpr const char* kFaultCodeInvalid = "Fault code must be a hexadecimal number of at most 32 bits.";

std::string message(int id)
{
    return rows::words()->getCliMessage(id);
}

// The fault code typed: hexadecimal digits, "0x" before them or not, of at most 32
// bits. Anything else is refused rather than read up to its first stray character.
bool faultCodeOf(const std::string& text, U32* code)
{
    // The prefix is skipped only when something follows it. A bare "0x" is therefore read from its
    // first character and refused at the x.
    size_t at = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 2 : 0;
    // True only for an empty text, since a skipped prefix means at least three characters.
    if (at == text.size())
        return false;
    U64 value = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<U64>(digit);
        // Tested after each digit, so value is at most 32 bits before a shift and 36 after it, and
        // cannot overflow however long the text is. "100000000" is refused at its ninth digit,
        // while "0x00000000FF" gives 255, because leading zeros add nothing.
        if (value > 0xFFFFFFFFull)
            return false;
    }
    *code = static_cast<U32>(value);
    return true;
}

// Wraps a lone row in an array, so that a section has the same shape whether its rows were fetched
// or made here.
json::Array oneRow(json::Object row)
{
    json::Array rowsOf;
    rowsOf.Insert(std::move(row));
    return rowsOf;
}

}  // namespace

json::Object SnapdumpCp::formOpStat(int status, const std::string& operation, const std::string& text,
                                    const std::string& errType)
{
    json::Object row;
    row["Property"] = json::String(operation);
    row["Status"] = json::String(status != 0 ? "Failed" : "Success");
    row["ErrType"] = rows::textOrDash(errType);
    if (status != 0) {
        row["ErrCd"] = rows::errorNumber(status);
        row["ErrMsg"] = json::String(text);
    } else {
        // Dashes instead of missing keys keep the same five columns in success and failure rows.
        row["ErrCd"] = rows::dash();
        row["ErrMsg"] = rows::dash();
    }
    return row;
}

// Looks up the description first, because that call also fills errTypeStr, which the row needs.
json::Object SnapdumpCp::failureRow(int status, const std::string& operation)
{
    std::string text;
    getfwerrordescription(status, text, errTypeStr);
    return formOpStat(status, operation, text, errTypeStr);
}

int SnapdumpCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    DEBUG_LOG(3, "SnapdumpCp::process Entering token:%u", parsed->getTokenId());
    // Set anew on each run; handleGetSnapdump turns it off for the no-RTT-dump option and when
    // force is missing.
    isDriverDumpReq = true;
    bool supported = false;
    s.ctrl->isSnapdumpSupported(&supported);
    if (!supported) {
        return handleOutput(-1, message(CLI_CTRL_SNAPDUMP_SNAPDUMP_NOT_SUPPORTED));
    }
    int status = 0;
    bool partialErr = false;
    switch (parsed->getTokenId()) {
    case TOKEN_SHOW:
        status = handleShowSnapdump(s);
        if (status != 0) {
            opStat = message(CLI_CTRL_SNAPDUMP_SNAPDUMP_GET_INFO_FAIL);
            partialErr = true;
        }
        break;
    case TOKEN_SET:
        status = handleSetSnapdump(s);
        if (status != 0) {
            opStat = message(CLI_CTRL_SNAPDUMP_SNAPDUMP_SET_DATA_FAIL);
            partialErr = true;
        }
        break;
    case TOKEN_GET: {
        std::string text;
        status = handleGetSnapdump(s, text);
        // Status 1 comes with the text that no snapdump exists, which is an answer and not a
        // failure.
        if (status == 0 || status == 1) {
            return handleOutput(0, text);
        }
        // A text from the handler is more exact than the general one and takes precedence; rows
        // already in arrStat stay there as well.
        opStat = text.empty() ? message(CLI_CTRL_SNAPDUMP_SNAPDUMP_GET_DATA_FAIL) : text;
        return handleOutput(-1, opStat);
    }
    case TOKEN_DELETE:
        return handleDelete(s);
    default:
        break;
    }
    const int printed = handleOutput(partialErr ? status : 0, opStat);
    DEBUG_LOG(3, "SnapdumpCp::process Exiting retCode:%d", status);
    // A handler's failure status outranks the status of the output.
    return status != 0 ? status : printed;
}

int SnapdumpCp::handleDelete(CpStart& s)
{
    // The enhanced snapdump is cleared without the capability query and the force option that the
    // full delete asks for.
    if (s.options->count(TOKEN_ENHANCED) > 0) {
        const int status = s.ctrl->clearEnhancedSnapdump();
        if (status == 0) {
            return handleOutput(0, message(CLI_CTRL_SNAPDUMP_ENHANCED_CLEAR_SUCCESSFUL));
        }
        arrStat.Insert(failureRow(status, "Enhanced Snapdump delete"));
        return status;
    }
    bool clearAll = false;
    // Refuses only on a clear "no"; when the query itself fails, the command goes on and
    // clearAllSnapdump gives the final status.
    if (s.ctrl->isClearAllSnapdumpSupported(&clearAll) == 0 && !clearAll) {
        arrStat.Insert(formOpStat(-1, "Snapdump delete", message(CLI_CTRL_SNAPDUMP_DEL_SNAPDUMP_NOT_SUPPORTED), "CLI"));
        return -1;
    }
    // Comes after the capability test, so nobody is asked for force on a controller that would
    // refuse anyway.
    if (s.options->count(TOKEN_FORCE) == 0) {
        return handleOutput(-1, message(CLI_CTRL_SNAPDUMP_DEL_SNAPDUMP_FORCE_OPTION_NEEDED));
    }
    const int status = s.ctrl->clearAllSnapdump();
    if (status == 0) {
        return handleOutput(0, message(CLI_CTRL_SNAPDUMP_DEL_SNAPDUMP_SUCCESS));
    }
    arrStat.Insert(failureRow(status, "Snapdump delete"));
    return status;
}

int SnapdumpCp::handleShowSnapdump(CpStart& s)
{
    json::Array list;
    U32 count = 0;
    const int status = s.ctrl->getSnapdumpInfo(&list, &count);
    if (status == 0 && count == 0) {
        return handleOutput(0, message(CLI_CTRL_NO_SNAPDUMP));
    }
    if (status == 0 && !list.Empty()) {
        objObj["SnapDump Details"] = std::move(list);
        return 0;
    }
    arrStat.Insert(failureRow(status, "Snapdump Details"));
    return status;
}

int SnapdumpCp::handleSetSnapdump(CpStart& s)
{
    bool supported = false;
    // process looks only at the answer of this query; here a failing query is reported with its
    // own description.
    if (const int status = s.ctrl->isSnapdumpSupported(&supported)) {
        std::string text;
        getfwerrordescription(status, text, errTypeStr);
        return handleOutput(status, text);
    }
    if (!supported) {
        arrStat.Insert(formOpStat(-1, "Set Snapdump", message(CLI_CTRL_SNAPDUMP_SNAPDUMP_NOT_SUPPORTED), "CLI"));
        return -1;
    }
    KeyValue* fault = s.options->get(TOKEN_FAULT_CODE, 0);
    U32 faultCode = 0;
    // The null test has to come first. faultCodeOf reports success apart from the value because 0
    // is a valid code.
    if (fault == nullptr || !faultCodeOf(fault->getValue(), &faultCode)) {
        arrStat.Insert(formOpStat(-1, "Set Snapdump", kFaultCodeInvalid, "CLI"));
        return -1;
    }
    DEBUG_LOG(3, "SnapdumpCp::handleSetSnapdump faultCode:%u", faultCode);
    KeyValue* debugFile = s.options->get(TOKEN_DEBUG_FILE, 0);
    if (debugFile == nullptr || debugFile->getValue().empty()) {
        return handleOutput(-1, message(CLI_STAT_FILE_NOT_GIVEN));
    }
    json::Array result;
    const int status = s.ctrl->setEnhancedSnapdump(faultCode, debugFile->getValue(), &result);
    if (status == 0) {
        return handleOutput(0, message(CLI_CTRL_SNAPDUMP_ENHANCED_SET_SUCCESSFUL));
    }
    // Rows filled in by the call are shown as they are; a row is built from the status only when
    // there are none.
    objObj["Enhanced Snapdump Status"] =
        result.Empty() ? oneRow(failureRow(status, "Enhanced Snapdump Info")) : std::move(result);
    // Nonzero is enough for process to mark the command as failed; the firmware status itself is
    // not passed up.
    return 1;
}

int SnapdumpCp::handleGetSnapdump(CpStart& s, std::string& text)
{
    const KeyValueAdapter& options = *s.options;
    int result = 0;
    // result is overwritten by each option that fetches, so the last of them decides the status
    // returned.
    for (int i = 0; i < options.count(); ++i) {
        KeyValue* option = options.get(i);
        json::Array fetched;
        switch (option->getKey()) {
        case TOKEN_NORTTDUMP:
            isDriverDumpReq = false;
            break;
        case TOKEN_ALL:
            result = s.ctrl->getAllSnapdumps(&fetched, nullptr);
            // Rows that came back are shown even if the status is not 0, and the status is still
            // returned. No rows with status 0 means that the controller holds none.
            if (!fetched.Empty()) {
                objObj["Snapdump Info"] = std::move(fetched);
            } else if (result == 0) {
                text = message(CLI_CTRL_NO_SNAPDUMP);
                return 1;
            } else {
                arrStat.Insert(failureRow(result, "Snapdump Info"));
            }
            break;
        case TOKEN_ID: {
            const U32 id = options.get(TOKEN_ID, 0)->getIntValue();
            // Compared before the cast to U16, which would turn 65537 into 1 and fetch the wrong
            // snapdump. 255 passes, 256 is refused.
            if (id > kHighestId) {
                return handleOutput(-1, message(CLI_CTRL_SNAPDUMP_ID_LIMIT_EXCEEDED));
            }
            result = s.ctrl->getSnapdumpById(static_cast<U16>(id), &fetched);
            if (!fetched.Empty()) {
                objObj["Snapdump Info"] = std::move(fetched);
            } else {
                arrStat.Insert(failureRow(result, "Snapdump Info"));
            }
            break;
        }
        case TOKEN_ONDEMAND: {
            // A debug file option selects the enhanced snapdump; the function, TTY and force tests
            // below concern only the default one.
            if (KeyValue* debugFile = options.get(TOKEN_DEBUG_FILE, 0)) {
                if (debugFile->getValue().empty()) {
                    return handleOutput(-1, message(CLI_STAT_FILE_NOT_GIVEN));
                }
                result = s.ctrl->getEnhancedOndemandSnapdump(debugFile->getValue(), &fetched);
                if (!fetched.Empty()) {
                    objObj["Enhanced OnDemand Snapdump Info"] = std::move(fetched);
                } else {
                    arrStat.Insert(failureRow(result, "Enhanced OnDemand Snapdump Info"));
                }
                break;
            }
            bool perFunction = false;
            bool extTty = false;
            s.ctrl->isFuncSpecificSnapdumpSupported(&perFunction);
            const int queried = s.ctrl->isExtTTYSnapdumpSupported(&extTty);
            const bool functions = options.count(TOKEN_OBJ_FUNC) > 0;
            if (queried == 0 && functions && !perFunction) {
                arrStat.Insert(formOpStat(-1, "OnDemand SnapdumpInfo",
                                          message(CLI_CTRL_SNAPDUMP_FUNC_SPEC_SNAPDUMP_NOT_SUPPORTED), "CLI"));
                return -1;
            }
            if (queried == 0 && options.count(TOKEN_EXT_TTY) > 0 && !extTty) {
                arrStat.Insert(formOpStat(-1, "OnDemand SnapdumpInfo",
                                          message(CLI_CTRL_SNAPDUMP_EXT_TTY_SNAPDUMP_NOT_SUPPORTED), "CLI"));
                return -1;
            }
            // Without force nothing is fetched: the text goes back to process, which ends the
            // command with it as a failure.
            if (options.count(TOKEN_FORCE) == 0) {
                isDriverDumpReq = false;
                text = message(CLI_CTRL_SNAPDUMP_ONDEMAND_HOST_IO_FORCE_NEEDED);
                return -1;
            }
            if (functions) {
                if (!s.ctrl->isMultiFunctionSupported()) {
                    text = message(CLI_STAT_MULTIFUNC_PFID_INVALID_OPT);
                    return -1;
                }
                unsigned short count = 0;
                s.ctrl->getCtrlFunctionCount(&count);
                // Checks the function numbers before fetching, so one bad number stops the request
                // as a whole. Numbers start at 0: with a count of 2, 0 and 1 pass and 2 is refused
                // by name. If no count is reported it stays 0 and refuses them all.
                for (int f = 0; f < options.count(TOKEN_OBJ_FUNC); ++f) {
                    const U32 number = options.get(TOKEN_OBJ_FUNC, f)->getIntValue();
                    if (number >= count) {
                        text = message(CLI_STAT_MULTIFUNC_PFID_INVALID) + " " + std::to_string(number);
                        return -1;
                    }
                }
            }
            result = s.ctrl->getDefaultOndemandSnapdump(&fetched, options);
            // The section is always written, with a single row built from the status when nothing
            // was fetched.
            objObj["OnDemand Snapdump Info"] =
                fetched.Empty() ? oneRow(failureRow(result, "OnDemand SnapdumpInfo")) : std::move(fetched);
            break;
        }
        default:
            break;
        }
    }
    // Still 0 if no option fetched anything, which process takes as success.
    return result;
}
