#include "commands/controller/DiagBufferCp.h"

#include "base/StringUtils.h"
#include "data/controller/CtrlDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

constexpr U8 kTrace = 1, kFirmware = 2;
constexpr U8 kRelease = 1, kPause = 2, kResume = 3;
constexpr U8 kCurrent = 1, kDefault = 2, kNvsram = 3;

// The first of the options present gives its value; none gives `none`.
U8 firstOf(const KeyValueAdapter& options, std::initializer_list<std::pair<int, U8>> choices, U8 none)
{
    for (const auto& [token, value] : choices) {
        if (options(token) != 0) {
            return value;
        }
    }
    return none;
}

}  // namespace

int DiagBufferCp::parseArguements(KeyValueAdapter& options)
{
    diagType = firstOf(options, {{TOKEN_TRACE, kTrace}, {TOKEN_FW, kFirmware}}, diagType);
    diagAction =
        firstOf(options, {{TOKEN_RELEASE, kRelease}, {TOKEN_PAUSE, kPause}, {TOKEN_RESUME, kResume}}, diagAction);
    diagRegion =
        firstOf(options, {{TOKEN_CURRENT, kCurrent}, {TOKEN_DEFAULT, kDefault}, {TOKEN_NVSRAM, kNvsram}}, diagRegion);
    if (options(TOKEN_SIZE) != 0) {
        diagBufSize = *options(TOKEN_SIZE, 0);
        if (diagBufSize % 4 != 0) {
            return handleOutput(-1, "Size provided by user is not 4-byte aligned");
        }
    }
    if (options(TOKEN_OFFSET) != 0 && convStrU32(options(TOKEN_OFFSET, 0)->getValue().c_str(), &bufOffset) != CONV_OK) {
        return handleOutput(-1, "User specified Buffer Offset is invalid");
    }
    if (options(TOKEN_FILEPATH) != 0) {
        fileName = options(TOKEN_FILEPATH, 0)->getValue();
        if (fileName.empty()) {
            return handleOutput(-1, "File Name is not valid");
        }
    }
    return 0;
}

int DiagBufferCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    KeyValueAdapter& options = *s.options;
    if (parseArguements(options) != 0) {
        return -1;
    }
    CtrlDataManager* ctrl = s.ctrl;
    auto notAllocated = [&]() {
        return handleOutput(-1, rows::words()->getCliMessage(CLI_CTRL_DIAG_BUFF_NOT_ALLOCATED));
    };
    std::string text, errMsg;
    int status = 0;
    const bool trigger = options(TOKEN_TRIGGER) != 0;
    if (options(TOKEN_DB_REGISTER) != 0) {
        text = "Diagnostic buffer Register is successful";
        if (!ctrl->isDiagBufferAllocated(diagType)) {
            return notAllocated();
        }
        status = ctrl->issueDiagBufferRegister(diagType);
    } else if (options(TOKEN_DB_QUERY) != 0) {
        text = "Diagnostic buffer Query is successful";
        status = ctrl->getDiagBufferQuery(objObj, text);
    } else if (options(TOKEN_GET) != 0 && !trigger) {
        text = "Diagnostic buffer Get is successful";
        if (!ctrl->isDiagBufferAllocated(diagType)) {
            return notAllocated();
        }
        status = ctrl->getDiagBufferRead(diagType, bufOffset, diagBufSize, fileName, errMsg);
    } else if (options(TOKEN_DB_MANAGE) != 0) {
        text = "Diagnostic buffer manage is successful";
        status = ctrl->issueDiagBufferManage(diagType, diagAction, errMsg);
    } else if (options(TOKEN_DB_REFRESH) != 0) {
        text = "Diagnostic buffer refresh is successful";
        status = ctrl->issueDiagBufferRefresh(diagRegion);
    } else if (trigger && options(TOKEN_GET) != 0) {
        text = "Diagnostic buffer Trigger Get is successful";
        status = ctrl->getDiagTriggerElementInfo(options, errMsg);
        if (status == 0 && !errMsg.empty()) {
            text = errMsg;
        }
    } else if (trigger && options(TOKEN_DELETE) != 0) {
        text = "Diagnostic buffer Trigger Delete is successful";
        status = ctrl->deleteDiagTriggerElements(options, errMsg);
    } else if (trigger && options(TOKEN_SET) != 0) {
        text = "Diagnostic buffer Trigger Set is successful";
        status = ctrl->addDiagTriggerElement(options, errMsg);
    }
    if (status == -1 && !errMsg.empty()) {
        return handleOutput(-1, errMsg);
    }
    if (status != 0) {
        getfwerrordescription(status, text, errTypeStr);
    }
    return handleOutput(status, text);
}
