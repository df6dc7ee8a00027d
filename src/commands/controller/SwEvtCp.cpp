#include "commands/controller/SwEvtCp.h"

#include <cctype>
#include <string>
#include <utility>

#include "commands/controller/MaintenanceRows.h"
#include "data/controller/CtrlDataManager.h"
#include "grammar/CmdObject.h"
#include "output/DebugFileLogger.h"
#include "output/json/Writer.h"
#include "output/messages/CliStatus.h"

namespace {

constexpr maintenance::RowKeys kKeys{"Method", "Status", false};

// The type words of "show events" with their option codes, in the order they are tried.
const struct {
    const char* word;
    U8 code;
} kTypes[] = {
    {"SINCEREBOOT", 1}, {"SINCESHUTDOWN", 2}, {"INCLUDEDELETED", 3},   {"GETEVENTS", 4},
    {"BLOCKING", 65},   {"NONBLOCKING", 66},  {"LASTACKNOWLEDGED", 9},
};

constexpr U16 kAllLocales = 0xFFFF;
constexpr U16 kBlockingBootLocale = 256;
constexpr U16 kNonBlockingBootLocale = 512;
constexpr U16 kVdLocale = 1;

std::string upper(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The class of the filter: the last class key present, in this order, wins.
U8 eventClass(const KeyValueAdapter& options)
{
    const struct {
        int token;
        U8 eventClass;
    } kClasses[] = {{TOKEN_PRINFO, 2}, {TOKEN_EVENT_WARNING, 3}, {TOKEN_EVENT_CRITICAL, 4}, {TOKEN_EVENT_FATAL, 5}};
    U8 chosen = 0;
    for (const auto& c : kClasses) {
        if (options.count(c.token) > 0) {
            chosen = c.eventClass;
        }
    }
    return chosen;
}

std::string filePath(const KeyValueAdapter& options)
{
    KeyValue* file = options.get(TOKEN_FILEPATH, 0);
    return file != nullptr ? file->getValue() : std::string();
}

U16 localeOf(U8 code)
{
    if (code == 65 || code == 9) {
        return kBlockingBootLocale;
    }
    return code == 66 ? kNonBlockingBootLocale : kAllLocales;
}

}  // namespace

int SwEvtCp::finish(json::Array& failures, json::Array& success, bool partialErr, const std::string& description,
                    int last)
{
    arrStat = std::move(failures);
    if (arrStat.Empty() && !success.Empty()) {
        objObj["Event Information"] = std::move(success);
    }
    const int printed = handleOutput(partialErr ? 1 : 0, description);
    DEBUG_LOG(3, "SwEvtCp::process Exiting retCode:%d", last);
    return last != 0 ? last : printed;
}

int SwEvtCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    DEBUG_LOG(3, "SwEvtCp::process Entering token:%u", parsed->getTokenId());
    json::Array failures;
    json::Array success;
    std::string description;
    int last = 0;
    switch (parsed->getTokenId()) {
    case TOKEN_DELETE:
        last = s.ctrl->clearEventLog();
        if (last != 0) {
            getfwerrordescription(last, description, errTypeStr);
            failures.Insert(maintenance::statusRow(kKeys, "DeleteEvents", last, errTypeStr, description));
        } else {
            success.Insert(maintenance::statusRow(kKeys, "DeleteEvents", 0, "", ""));
        }
        return finish(failures, success, last != 0, description, last);
    case TOKEN_ACK: {
        errTypeStr = "CLI";
        KeyValue* seq = s.options->get(TOKEN_SEQNUM, 0);
        last = s.ctrl->ackEvent(seq != nullptr ? seq->getIntValue() : 0, &description);
        if (last != 0) {
            std::string message = description;
            if (message.empty()) {
                getfwerrordescription(last, message, errTypeStr);
                if (message.empty()) {
                    message = "Failed to Acknowledge event";
                }
            }
            failures.Insert(maintenance::statusRow(kKeys, "AckEvents", last, errTypeStr, message));
        } else {
            success.Insert(maintenance::statusRow(kKeys, "AckEvents", 0, "", ""));
        }
        return finish(failures, success, last != 0, description, last);
    }
    case TOKEN_SHOW:
        return showEvents(s);
    default:
        return finish(failures, success, false, description, last);
    }
}

int SwEvtCp::showEvents(CpStart& s)
{
    const KeyValueAdapter& options = *s.options;
    json::Array failures;
    json::Array success;
    std::string description;
    std::string typeWord = "GETEVENTS";
    U8 code = 4;
    int latest = 0;
    for (int i = 0; i < options.count(); ++i) {
        KeyValue* option = options.get(i);
        switch (option->getKey()) {
        case TOKEN_EVENTLOG_INFO: {
            const int last = s.ctrl->getEventSeqInfo(objObj);
            if (last != 0) {
                std::string text;
                getfwerrordescription(last, text, errTypeStr);
                failures.Insert(maintenance::statusRow(kKeys, "EventSeqInfo", last, errTypeStr, text));
            } else {
                success.Insert(maintenance::statusRow(kKeys, "EventSeqInfo", 0, "", ""));
            }
            return finish(failures, success, last != 0, "", last);
        }
        case TOKEN_CLI_TYPE:
            typeWord = upper(option->getValue());
            for (const auto& t : kTypes) {
                if (typeWord == t.word) {
                    code = t.code;
                }
            }
            break;
        case TOKEN_LATEST:
            latest = static_cast<int>(*option);
            break;
        default:
            break;
        }
    }
    // The events are printed as they are read: the document that follows them is text too.
    json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
    const U8 wantedClass = eventClass(options);
    const std::string file = filePath(options);
    int last = 0;
    bool partialErr = false;
    bool known = false;
    for (const auto& t : kTypes) {
        known = known || typeWord == t.word;
    }
    if (known) {
        objObj["Events"] = json::String(typeWord);
        unsigned long long start = 0;
        last = s.ctrl->getSpecificEventSeqInfo(code, &start);
        if (last == 0) {
            last = s.ctrl->getEventDetail(start, localeOf(code), wantedClass, file, &description);
        }
        if (last == 0 || last == 1) {
            success.Insert(maintenance::statusRow(kKeys, "GetEvents", 0, "", ""));
        } else if (last == -1) {
            failures.Insert(maintenance::statusRow(kKeys, "GetEvents", last, errTypeStr, description));
            partialErr = true;
        } else {
            char text[512] = {};
            getFWErrorMsg(static_cast<U32>(last), text, errTypeStr);
            failures.Insert(maintenance::statusRow(kKeys, "GetEvents", last, errTypeStr, text));
            partialErr = true;
        }
    } else if (typeWord == "LATEST") {
        objObj["Latest Event"] = json::Number(static_cast<long>(latest));
        last = s.ctrl->getLatestEvents(wantedClass, latest, file);
        if (last == 0 || last == 1) {
            success.Insert(maintenance::statusRow(kKeys, "GetLatest", 0, "", ""));
        } else {
            failures.Insert(maintenance::statusRow(kKeys, "GetLatest", last, "CLI", "Latest failed"));
            partialErr = true;
        }
    } else if (typeWord == "CCINCON") {
        objObj["CCINCON"] = json::String(rows::words()->getCliMessage(CLI_CTRL_EVT_WITH_VD));
        last = s.ctrl->getCCInconsistentEvents(options, wantedClass, kVdLocale, file, &description);
        if (last == 0 || last == 1) {
            success.Insert(maintenance::statusRow(kKeys, "GetCCIncon", 0, "", ""));
        } else {
            if (!description.empty()) {
                errTypeStr = "CLI";
            } else {
                getfwerrordescription(last, description, errTypeStr);
            }
            failures.Insert(maintenance::statusRow(kKeys, "GetCCIncon", last, errTypeStr, description));
            partialErr = true;
        }
    }
    return finish(failures, success, partialErr, description, last);
}
