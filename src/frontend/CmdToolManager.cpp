#include "frontend/CmdToolManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/Allocator.h"
#include "base/System.h"
#include "frontend/CliVersion.h"
#include "frontend/CommandLine.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "grammar/Parser.h"
#include "grammar/TokenNumbers.h"
#include "grammar/Tokenizer.h"
#include "output/CLIHelper.h"
#include "output/CtPrint.h"
#include "output/json/Writer.h"
#include "output/messages/Resource.h"

const char* const kEnvelopeOpening =
    "<?xml version=\"1.0\"?><output xmlns:hvxcli=\"zylcli\">\n<list type=\"string\">\n<string>\n";
const char* const kEnvelopeClosing = "</string></list></output>";

namespace {

constexpr int kNoLogFileMessage = 4122;

const char kSafeModeText[] =
    "At least one controller is in safe mode;only limited operations are supported.To exit safe "
    "mode,Correct the problem and reboot your computer.";

// The event listing prints its events as it reads them, as text, and its document after
// them: a run of it is text from its first document on, whatever the format asked, so
// that no controller written before it (one not found) is JSON.
bool listsEventsAsText(CmdObject* cmdObj)
{
    if (cmdObj->getCmdProcessorID() != TOKEN_CPID_CTRL_EVNT_INFO || cmdObj->getTokenId() != TOKEN_SHOW ||
        cmdObj->getAttributeList() == nullptr) {
        return false;
    }
    // The sequence numbers are answered before the listing would start, in the format asked.
    return KeyValueAdapter(*cmdObj->getAttributeList()).count(TOKEN_EVENTLOG_INFO) == 0;
}

// Until the dispatch layer registers itself no command can run.
int refuseCommands(ArrayList<ParsedObject*>* list)
{
    CmdToolManager* manager = CmdToolManager::getInstance();
    int status = 0;
    for (U16 i = 0; i < list->getCount(); ++i) {
        ParsedObject* obj = list->get(i);
        status =
            manager->handleOutput(-1, "Un-supported command.", obj->getDisplayControllerId(), obj->getSasAddr(), false);
    }
    return status;
}

CmdToolManager::Dispatch g_dispatch = refuseCommands;

// The envelope bypasses the writers' cache and switches but shares their stream, so
// that everything reaches standard output in order. The stream is flushed only after
// the closing (and before a page wait): a short document leaves in one write.
void writeEnvelope(const char* text)
{
    std::FILE* out = json::Writer::screen();
    if (out != stdout) {
        std::fflush(stdout);
    }
    std::fputs(text, out);
}

void closeEnvelope()
{
    writeEnvelope(kEnvelopeClosing);
    std::fflush(json::Writer::screen());
}

// Out of memory: end the document as it stands, allocating nothing.
void closeDocumentOnOutOfMemory()
{
    json::Writer::closeFrame();
    closeEnvelope();
}

}  // namespace

int CmdToolManager::closeRun(int status)
{
    setOutOfMemoryCloser(nullptr);
    // The paging printer keeps its last text until a document follows; a command that
    // writes none after its text (the version banner) would otherwise lose it.
    OsCtPrint* printer = OsCtPrint::getInstance();
    printer->print("", true);
    if (printer->hasPendingFileText()) {
        json::Writer::is_log_file_option_selected = false;
        int reported = handleOutput(-1, Resource::getInstance()->getCliMessage(kNoLogFileMessage), 255, nullptr, false);
        if (status == 0) {
            status = reported;
        }
    }
    json::Writer::closeFrame();
    closeEnvelope();
    // A log this run made and could not write whole is not left behind cut.
    const std::string log = printer->getFileName();
    if (DriveFull && !log.empty()) {
        discardCutRunLog(log);
    }
    return status;
}

CmdToolManager* CmdToolManager::getInstance()
{
    static CmdToolManager instance;
    return &instance;
}

void CmdToolManager::setDispatch(Dispatch dispatch)
{
    g_dispatch = dispatch != nullptr ? dispatch : refuseCommands;
}

int CmdToolManager::createCmdString(char* inputStr, std::string& outputStr)
{
    outputStr = cmdline::normalise(inputStr != nullptr ? inputStr : "", _gnpcliHelp);
    return 0;
}

int CmdToolManager::handleOutput(int retCode, std::string opStat, U8 adpDisplayId, char* strSAS, bool inSafeMode)
{
    return report(retCode, opStat, adpDisplayId != 255 ? adpDisplayId : -1, strSAS, inSafeMode);
}

int CmdToolManager::handleOutputForNumber(int retCode, std::string opStat, unsigned number)
{
    // 255 is the display id of no controller: the report names none.
    return report(retCode, opStat, number != 255 ? static_cast<int>(number) : -1, nullptr, false);
}

int CmdToolManager::report(int retCode, const std::string& opStat, int number, const char* strSAS, bool inSafeMode)
{
    char version[100] = "";
    getCliVersion(version, sizeof version);
    char osText[256] = "Unknown";
    System::getInstance()->getOSVersion(osText);

    json::Object status;
    status["CLI Version"] = json::String(version);
    status["Operating system"] = json::String(osText);
    // A controller addressed by SAS address whose address is not known is named by its
    // number: an empty name would leave the report without its controller.
    bool bySas = isSASObjController && strSAS != nullptr && strSAS[0] != '\0';
    std::string objectText;
    if (number >= 0) {
        std::string name = bySas ? std::string(strSAS) : std::to_string(number);
        status["Controller"] = json::String(name);
        objectText = (bySas ? "sas" : "c") + name;
    }
    status["Status"] = json::String(retCode != 0 ? "Failure" : "Success");
    std::string description;
    if (!opStat.empty()) {
        description = inSafeMode ? std::string(kSafeModeText) + " " + opStat : opStat;
    } else {
        description = inSafeMode ? kSafeModeText : "None";
    }
    if (description.size() > 2047) {
        description.resize(2047);
    }
    status["Description"] = json::String(description);

    json::Object document;
    document["Command Status"] = std::move(status);
    bool delivered = CLIHelper::writeDocument(document, number >= 0 ? objectText.c_str() : nullptr, inSafeMode);
    // A document that did not reach the log file is a failure of the run.
    return delivered || retCode != 0 ? retCode : -1;
}

int CmdToolManager::handleTokens(TokenList* tokenListPtr)
{
    int result = 0;
    U16 count = tokenListPtr->getCount();
    for (U16 i = 0; i < count; ++i) {
        Token* token = tokenListPtr->get(i);
        switch (token->getTokenId()) {
        case TOKEN_PAGE: {
            token->setProcessedFlag(true);
            if (i + 1 >= count) {
                CtPrint::getInstance()->setPageBreakLineCount(24);
                break;
            }
            Token* next = tokenListPtr->get(++i);
            next->setProcessedFlag(true);
            Token* numberToken = nullptr;
            if (next->getTokenId() == TOKEN_NUMBER) {
                numberToken = next;
            } else if (next->getTokenId() == TOKEN_EQUAL && i + 1 < count) {
                numberToken = tokenListPtr->get(++i);
                numberToken->setProcessedFlag(true);
            }
            auto* value = numberToken != nullptr ? dynamic_cast<TokenValueInt*>(numberToken->getTokenValue()) : nullptr;
            if (value != nullptr) {
                CtPrint::getInstance()->setPageBreakLineCount(static_cast<U8>(value->getValue()));
            } else {
                result = -1;
            }
            break;
        }
        case TOKEN_SET_LOG_FILE_NAME: {
            token->setProcessedFlag(true);
            if (i + 1 >= count) {
                DISABLE_SCREEN_OUTPUT();
                break;
            }
            Token* next = tokenListPtr->get(++i);
            next->setProcessedFlag(true);
            if (next->getTokenId() == TOKEN_ALPHANUM_CONSTANT && next->getTokenValue() != nullptr) {
                CtPrint::getInstance()->setFileName(next->getTokenValue()->toString());
                DISABLE_SCREEN_OUTPUT();
            } else {
                result = -1;
            }
            break;
        }
        case TOKEN_NOLOG:
            token->setProcessedFlag(true);
            DISABLE_FILE_OUTPUT();
            break;
        default:
            break;
        }
    }
    return result;
}

void CmdToolManager::selectControllers(CmdObject* cmdObj, bool dummyParse, ArrayList<ParsedObject*>* list,
                                       bool* refused)
{
    KeyValueAdapter options(*cmdObj->getAttributeList());
    int c = options.count(TOKEN_OBJ_CONTROLLER);
    int s = options.count(TOKEN_OBJ_SAS);
    if ((c == 0 && s == 0) || dummyParse) {
        list->add(cmdObj);
        return;
    }
    for (int i = 0; i < c || i < s; ++i) {
        U32 number = 0;
        std::string sasText;
        if (s > 0 && options.get(TOKEN_OBJ_SAS, 0)->getIntValue() == TOKEN_OBJ_ALL) {
            number = ParsedObject::DISPLAY_ALL_CONTROLLERS;
            token_C_All = true;
            isSASObjController = true;
        } else if (s > 0) {
            KeyValue* sas = options.get(TOKEN_OBJ_SAS, i);
            sasText = sas != nullptr ? sas->getValue().substr(0, 99) : std::string();
            isSASObjController = true;
        } else if (options.get(TOKEN_OBJ_CONTROLLER, 0)->getIntValue() == TOKEN_OBJ_ALL) {
            number = ParsedObject::DISPLAY_ALL_CONTROLLERS;
            token_C_All = true;
        } else {
            KeyValue* ctrl = options.get(TOKEN_OBJ_CONTROLLER, i);
            number = ctrl != nullptr ? ctrl->getIntValue() : 0;
        }
        bool typedNumber = c > 0 && !token_C_All;
        if (typedNumber && number > 512) {
            char text[64];
            std::snprintf(text, sizeof text, "Controller %u not found ", number);
            handleOutput(-1, text, static_cast<U8>(number), nullptr, false);
            *refused = true;
            continue;
        }
        // A typed 252, 254 or 255 would otherwise become a display id with a fixed
        // meaning (252 acts on every controller): the dispatch reports it as absent,
        // in its place among the typed numbers.
        if (typedNumber && isReservedDisplayId(number)) {
            auto* copy = new CmdObject(cmdObj, static_cast<U8>(number));
            copy->setNamesNoController();
            list->add(copy);
            continue;
        }
        if (c > 0) {
            list->add(new CmdObject(cmdObj, static_cast<U8>(number)));
        } else {
            list->add(new CmdObject(cmdObj, sasText.c_str()));
        }
    }
}

int CmdToolManager::process(const std::string& cliOption, CmdObject* cmdObjPtr)
{
    DISABLE_FILE_OUTPUT();
    isNPCLI_ = false;
    writeEnvelope(kEnvelopeOpening);
    // Running out of memory from here on still ends the document it has begun.
    setOutOfMemoryCloser(closeDocumentOnOutOfMemory);

    CmdObject defaultObject;
    CmdObject* cmdObj = cmdObjPtr != nullptr ? cmdObjPtr : &defaultObject;
    auto* tokenizer = new Tokenizer();
    char* errorText = nullptr;
    TokenList* tokens = tokenizer->tokenize(cliOption, cmdObj, &errorText);
    if (errorText != nullptr) {
        handleOutput(-1, errorText, 255, nullptr, false);
        delete[] errorText;
        delete tokenizer;
        return closeRun(-1);
    }
    if (tokens == nullptr) {
        delete tokenizer;
        return closeRun(-1);
    }
    handleTokens(tokens);
    isNPCLI_ = true;
    bool dummyParse = tokenizer->isDummyParse();
    delete tokenizer;

    json::WriterFactory::setWriterType(listsEventsAsText(cmdObj) ? json::WriterFactory::LegacyWriter
                                                                 : cmdObj->getPrinterType());
    json::Writer::lines_done = 0;
    json::Writer::lines_per_page = cmdObj->getprinterpagesize();

    ArrayList<ParsedObject*> parsedObjects(4);
    KeyValueAdapter options(*cmdObj->getAttributeList());
    if (options.count(TOKEN_LOG_FILE) > 0) {
        ENABLE_FILE_OUTPUT();
        json::Writer::fileName = options.get(TOKEN_LOG_FILE, 0)->getValue();
        CtPrint::getInstance()->setFileName(json::Writer::fileName);
        json::Writer::is_log_file_option_selected = true;
        DISABLE_SCREEN_OUTPUT();
    }
    bool refused = false;
    selectControllers(cmdObj, dummyParse, &parsedObjects, &refused);

    int status = g_dispatch(&parsedObjects);
    if (refused && status == 0) {
        status = -1;
    }
    for (U16 i = 0; i < parsedObjects.getCount(); ++i) {
        if (parsedObjects.get(i) != cmdObj) {
            delete parsedObjects.get(i);
        }
    }
    return closeRun(status);
}
