/*
 * Shows or changes the controller's personality. process asks for support first, then branches on
 * the command token: show reads the details, and any other token goes to setPersonalityInfo, which
 * begins anew from the same arguments and fills arrStat or objObj itself. Failures become status
 * rows, with the firmware's description as their text when the firmware gave the status.
 */
#include "commands/controller/PersonalityCp.h"

#include <cstdio>
#include <utility>

#include "data/controller/CtrlDataManager.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

constexpr const char kLabel[] = "Personality";

}  // namespace

int PersonalityCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "PersonalityCp::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    json::Array rowsOut;
    int status = 0;
    bool supported = false;
    const int query = s.ctrl->isPersonalitySupported(&supported);
    // The flag is tested and not the query's status. It starts false, so a query that fails
    // without setting it is refused too; the row carries the query's status while the command's
    // status becomes -1.
    if (!supported) {
        json::Object row;
        formOpStat(query, kLabel, rows::words()->getCliMessage(CLI_CTRL_PERSONALITY_FEATURE_NOT_SUPPORTED), row, "CLI",
                   "", 0xFFFF);
        rowsOut.Insert(std::move(row));
        status = -1;
    } else if (s.cmd->getTokenId() == TOKEN_SHOW) {
        status = s.ctrl->getCtrlPersonalityInfo();
        if (status != 0) {
            std::string text;
            getfwerrordescription(status, text, errTypeStr);
            json::Object row;
            formOpStat(status, "Personality Details", text, row, errTypeStr, "", 0xFFFF);
            rowsOut.Insert(std::move(row));
        }
    } else {
        status = setPersonalityInfo(cpController, parsed);
    }
    // arrStat may already hold a row added by setPersonalityInfo, and moving an empty array over
    // it would lose that row.
    if (!rowsOut.Empty()) {
        arrStat = std::move(rowsOut);
    }
    return handleOutput(status, "");
}

int PersonalityCp::setPersonalityInfo(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "PersonalityCp::setPersonalityInfo Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    const KeyValueAdapter& options = *s.options;
    KeyValue* idOption = options.get(TOKEN_ID, 0);
    // Without the option the id is 0, which is sent like a given value.
    const U32 id = idOption != nullptr ? idOption->getIntValue() : 0;
    // A refusal adds one row to arrStat and returns what handleOutput gives for the status.
    auto refused = [&](int status, const std::string& text, const std::string& type) {
        json::Object row;
        formOpStat(status, kLabel, text, row, type, "", 0xFFFF);
        arrStat.Insert(std::move(row));
        return handleOutput(status, "");
    };
    // An id of 65535 still goes to the controller; 65536 is refused before a request is sent.
    if (id > 0xFFFF) {
        return refused(-1, "Invalid parameter", "CLI");
    }
    const U8 force = static_cast<U8>(options(TOKEN_FORCE));
    int status = s.ctrl->setPersonality(id, force);
    if (status != 0) {
        std::string text;
        getfwerrordescription(status, text, errTypeStr);
        return refused(status, text, errTypeStr);
    }
    std::string description;
    getfwerrordescription(0, description, errTypeStr);
    // The change stands; a name that cannot be read does not take that back.
    char name[33] = {};
    if (s.ctrl->getPersonalityName(static_cast<U8>(id), name) != 0) {
        snprintf(name, sizeof name, "Unknown");
    }
    char text[64];
    // With id 5 and an unreadable name the text is 5 (Unknown). The longest case, five digits, a
    // 32-character name, a space, two brackets and the null, takes 41 bytes, so 64 is enough.
    snprintf(text, sizeof text, "%u (%s)", id, name);
    json::Object row;
    formOpStat(0, kLabel, text, row, "", "", 0xFFFF);
    json::Array section;
    section.Insert(std::move(row));
    objObj["Controller Properties"] = std::move(section);
    return handleOutput(0, description);
}
