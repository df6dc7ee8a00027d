/*
 * Runs the help command: process resolves the addressed controller to a list index, collects the
 * user's tags, then makes one pass per controller. A pass loads the controller's records into the
 * snapshot, fetches the process-wide help table, lets predictVerbose choose between short and
 * detailed view, and prints the matching entries. The table comes from help_entries.def, which is
 * included once to count the entries and once to construct them. The members helpCtrlID (255 means
 * no controller), token_C_All, isSASObjController and _strSASaddr steer the stages, and process
 * rewrites them on the way, so the order of its steps matters.
 */
#include "commands/help/HelpCp.h"

#include <strings.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "data/controller/CtrlDataManager.h"
#include "frontend/CliVersion.h"
#include "frontend/CommandLine.h"
#include "frontend/dispatch/CpController.h"
#include "frontend/dispatch/CpControllerMgmt.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "model/ControllerId.h"
#include "output/CLIHelper.h"
#include "output/CtPrint.h"
#include "output/DebugFileLogger.h"
#include "output/json/Writer.h"

namespace {

// Constant-initialised and trivially destroyed, so it is still usable when the static table
// releases its entries at exit.
std::atomic<long> gLiveTagLists{0};

// Each table row expands to +1, so three rows give 0 +1 +1 +1 = 3. The storage size and the
// release loop both depend on this number.
constexpr size_t kEntryCount = 0
#define HELP_ENTRY(...) +1
#include "commands/help/help_entries.def"
#undef HELP_ENTRY
    ;

// Builds the entries in place, in table order.
void buildEntries(HelpCp::HelpNode* nodes)
{
#define HELP_TAGS(...) HelpCp::htags(__VA_ARGS__)
// Placement new puts each entry at its own pos. The positions must cover 0 to kEntryCount - 1
// exactly once, because ~HelpDb destroys every slot in that range.
#define HELP_ENTRY(pos, tags, text, supported, oem, caseId, strMod) \
    new (&nodes[pos]) HelpCp::HelpNode(tags, text, supported, oem, caseId, strMod);
#include "commands/help/help_entries.def"
#undef HELP_ENTRY
#undef HELP_TAGS
}

// The table: built once by its constructor, released in reverse order at exit.
struct HelpDb {
    // Raw aligned storage, since HelpNode has neither a default constructor nor a copy and has to
    // be constructed where it stays.
    alignas(HelpCp::HelpNode) unsigned char bytes[kEntryCount * sizeof(HelpCp::HelpNode)];
    // std::launder is needed to reach the objects that placement new created inside the byte
    // array.
    HelpCp::HelpNode* nodes() { return std::launder(reinterpret_cast<HelpCp::HelpNode*>(bytes)); }
    HelpDb() { buildEntries(nodes()); }
    ~HelpDb()
    {
        // The test decrements an unsigned index before the body uses it: with three entries the
        // body sees 2, 1, 0 and the loop ends without wrapping into it.
        for (size_t i = kEntryCount; i-- > 0;) {
            nodes()[i].~HelpNode();
        }
    }
};

// The "%s" marks are not printf conversions: print_translate_oem_names searches for them and puts
// the program name there, so their number is free to change.
const char kHelpHelp[] =
    "help - lists all the commands with their usage. E.g. %s help\n"
    "<command> help - gives details about a particular command. E.g. %s add help\n"
    "\n"
    "List of commands:\n"
    "\n"
    "Commands   Description\n"
    "-------------------------------------------------------------------\n"
    "add        Adds/creates a new element to controller like VD,Spare..etc\n"
    "delete     Deletes an element like VD,Spare\n"
    "show       Displays information about an element\n"
    "set        Set a particular value to a property \n"
    "get        Get a particular value to a property \n"
    "compare    Compares particular value to a property\n"
    "start      Start background operation\n"
    "stop       Stop background operation\n"
    "suspend    Suspend background operation\n"
    "resume     Resume background operation\n"
    "download   Downloads file to given device\n"
    "expand     expands size of given drive\n"
    "insert     inserts new drive for missing\n"
    "/cx        Controller specific commands\n"
    "/sasx      Controller specific commands(with SasAddress)\n"
    "/ex        Enclosure specific commands\n"
    "/sx        Slot/PD specific commands\n"
    "/vx        Virtual drive specific commands\n"
    "/dx        Drive group specific commands\n"
    "/fall      Foreign configuration specific commands\n"
    "/px        Phy specific commands\n"
    "/ep  \t\tEnergy-Pack commands\n"
    "logfile\tLogs the output to user given file. If file name is not specified it logs to ZylCLI2.log\n"
    "Other aliases : freespace \n"
    "\n"
    "Use a combination of commands to filter the output of help further.\n"
    "E.g. '%s cx show help' displays all the show operations on cx.\n"
    "Use verbose for detailed description E.g. '%s add  verbose help'\n"
    "Use 'page[=x]' as the last option in all the commands to set the page break.\n"
    "X=lines per page. E.g. '%s help page=10'\n"
    "Use J as the last option to print the command output in JSON format\n"
    "Command options must be entered in the same order as displayed in the help of \n"
    "the respective commands.\n";

bool contains(HelpCp::TAGS_LIST& list, unsigned int tag)
{
    return list.find(tag) != list.end();
}

Controller* controllerAt(ArrayList<CpController*>* list, U32 index)
{
    // The list takes a 16-bit index. An empty slot gives null, which callers have to expect.
    CpController* cp = list->get(static_cast<U16>(index));
    return cp != nullptr ? cp->getController() : nullptr;
}

}  // namespace

// ---- the entries ------------------------------------------------------------------

HelpCp::htags::htags(U32 count, ...)
{
    va_list args;
    va_start(args, count);
    for (U32 i = 0; i < count; ++i) {
        // Variadic arguments carry no type or number, so count must equal the tags that follow and
        // each must be passed as an unsigned int or a non-negative int.
        tags.push_back(va_arg(args, unsigned int));
    }
    va_end(args);
    ++gLiveTagLists;
}

HelpCp::htags::htags(const htags& other) : tags(other.tags)
{
    // Copies are counted too, because the destructor counts down for every object, including the
    // temporaries made when an entry's tags are passed by value.
    ++gLiveTagLists;
}

HelpCp::htags::~htags()
{
    --gLiveTagLists;
}

long HelpCp::htags::liveLists()
{
    return gLiveTagLists.load();
}

// The shorter constructors all end in the six-argument one, filling what is left out with 0 or
// false, meaning no condition.
HelpCp::HelpNode::HelpNode(htags t, const char* s) : HelpNode(t, s, 0, 0, 0, false) {}
HelpCp::HelpNode::HelpNode(htags t, const char* s, U32 supportedToken) : HelpNode(t, s, supportedToken, 0, 0, false) {}
HelpCp::HelpNode::HelpNode(htags t, const char* s, U32 supportedToken, U32 oem)
    : HelpNode(t, s, supportedToken, oem, 0, false)
{
}
HelpCp::HelpNode::HelpNode(htags t, const char* s, U32 supportedToken, U32 oem, U32 caseId)
    : HelpNode(t, s, supportedToken, oem, caseId, false)
{
}
HelpCp::HelpNode::HelpNode(htags t, const char* s, U32 supportedToken, U32 oem, U32 caseId, bool strMod)
    : tags(t), str(s), supported_token(supportedToken), OEM(oem), cmdHelpId(caseId), isStrModNeeded(strMod)
{
}

HelpCp::HelpNode* HelpCp::CreateHelpDB()
{
    // A function-local static is built once even with concurrent first calls. Later HelpCp objects
    // only point at the same table, so none of them may free it.
    static HelpDb db;
    // This is a size in bytes; entryCount divides it by the size of one entry.
    helpdbsz = sizeof db.bytes;
    helpdb = db.nodes();
    return helpdb;
}

// ---- the command ------------------------------------------------------------------

bool (*HelpCp::oemHonoured)(U8 oem) = &CpControllerMgmt::isOEMHonoured;

// With helpdbsz at 0, entryCount is 0, so loops over the table do nothing until CreateHelpDB has
// run.
HelpCp::HelpCp() : helpdb(nullptr), helpdbsz(0), hlpMsgStr(), CpCtrlMgmtPtr(nullptr), cpControllerListPtr(nullptr) {}

HelpCp::~HelpCp()
{
    deleteWithElements(cpControllerListPtr);
}

const char* HelpCp::binaryname(bool caps)
{
    if (oemHonoured(1)) {
        return caps ? "ZylCli2" : "zylcli2";
    }
    return caps ? "TevCli2" : "tevcli2";
}

bool HelpCp::isTagsInNode(TAGS_LIST& tgs, HelpNode& nd)
{
    // The user's tags must be a subset of the entry's: {A, B} matches an entry tagged {A, B, C},
    // but not one tagged {A, C}. TOKEN_ASTERIX is skipped and so fits any entry, and an empty list
    // matches every entry.
    for (auto it = tgs.begin(); it != tgs.end(); ++it) {
        if (*it != TOKEN_ASTERIX && !contains(nd.tags.tags, *it)) {
            return false;
        }
    }
    return true;
}

bool HelpCp::isHelpSyntax(HelpNode& nd)
{
    return contains(nd.tags.tags, TOKEN_TAG_CMDSYTX);
}

bool HelpCp::isDetailed(TAGS_LIST& tgs)
{
    return contains(tgs, TOKEN_TAG_DETAILED);
}

bool HelpCp::predictVerbose(TAGS_LIST& tgs, bool* changedToDet)
{
    // Counting stops at the second match, since only none, one or several has to be told apart.
    size_t matches = 0;
    for (size_t i = 0; i < entryCount() && matches < 2; ++i) {
        if (!isNotSupported(helpdb[i]) && isTagsInNode(tgs, helpdb[i])) {
            ++matches;
        }
    }
    if (matches != 1) {
        return false;
    }
    // Only a syntax request is switched. Without that tag the list and changedToDet stay as they
    // were, though the result is still true.
    auto it = tgs.find(TOKEN_TAG_CMDSYTX);
    if (it != tgs.end()) {
        *it = TOKEN_TAG_DETAILED;
        *changedToDet = true;
    }
    return true;
}

bool HelpCp::removeVerbose(TAGS_LIST& tgs)
{
    // Reverses the switch made by predictVerbose. Process calls it only when changedToDet is set,
    // so a detailed view the user asked for is kept.
    auto it = tgs.find(TOKEN_TAG_DETAILED);
    if (it != tgs.end()) {
        *it = TOKEN_TAG_CMDSYTX;
    }
    return true;
}

void HelpCp::print_translate_oem_names(const char* t_str, bool needMod)
{
    // The copy must live until the end of the function, because text points into it unless
    // getHelpMessage supplied its own buffer.
    std::string copy = t_str;
    const char* text = needMod ? getHelpMessage(copy.c_str()) : copy.c_str();
    const char* name = binaryname(false);
    // Every part goes out through "%s": a "%" of the text is printed as it stands.
    for (const char* at = std::strstr(text, "%s"); at != nullptr; at = std::strstr(text, "%s")) {
        // For "E.g. %s help" this writes "E.g. ", then the name, and leaves " help" for the final
        // write. A mark at the very start has no text before it, so nothing is written for it.
        if (at != text) {
            json::Writer::printf("%s", std::string(text, static_cast<size_t>(at - text)).c_str());
        }
        json::Writer::printf("%s", name);
        text = at + 2;
    }
    if (*text != '\0') {
        json::Writer::printf("%s", text);
    }
}

void HelpCp::printHelpHelp()
{
    print_translate_oem_names(kHelpHelp, false);
}

void HelpCp::printEntries(TAGS_LIST& usrtags, bool isCtrlHelpOnly, bool isDet, bool* isSyntaxErrorPrinted, int* retVal)
{
    U32 match_count = 0;
    for (size_t i = 0; i < entryCount(); ++i) {
        HelpNode& entry = helpdb[i];
        if (isNotSupported(entry)) {
            continue;
        }
        // In controller-only help every syntax entry is shown whatever the user's tags are. An
        // entry meeting both conditions is still printed and counted once.
        if ((isCtrlHelpOnly && isHelpSyntax(entry)) || isTagsInNode(usrtags, entry)) {
            ++match_count;
            print_translate_oem_names(entry.str, entry.isStrModNeeded);
            if (isDet) {
                json::Writer::printf("\n\n");
            }
        }
    }
    // Supported entries alone are counted, so words that fit only hidden entries also end here,
    // with the general help and -1.
    if (match_count == 0 && !*isSyntaxErrorPrinted) {
        json::Writer::printf("\nCould not find help for the given combination of commands\n\n");
        printHelpHelp();
        *isSyntaxErrorPrinted = true;
        *retVal = -1;
    }
}

int HelpCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "Entering HelpCp::process helpCtrlID=%d, token_C_All=%d ", helpCtrlID, token_C_All ? 1 : 0);
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kNone, s)) {
        return failure;
    }
    int retVal = 0;

    // Stage 1: the controllers and the output.
    CpCtrlMgmtPtr = CpControllerMgmt::getInstance();
    // The controller lookup works on a clone, which leaves parsed itself untouched by it.
    ParsedObject* copy = parsed->clone();
    cpControllerListPtr = CpCtrlMgmtPtr->getAllCpControllers(copy);
    delete copy;
    KeyValueAdapter& options = *s.options;
    TAGS_LIST usrtags;
    // The output buffer is shared, so text left from earlier output is dropped before the first
    // write.
    json::Writer::outstr.clear();
    json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);

    // Counted in 32 bits: a host with more than 255 controllers still ends its passes.
    const U32 count = cpControllerListPtr != nullptr ? cpControllerListPtr->getCount() : 0;
    // Without controllers the selection is cleared, which leads to a single pass with no
    // controller heading.
    if (count == 0) {
        helpCtrlID = 255;
        token_C_All = false;
        isSASObjController = false;
    }
    // Valid numbers run from 0 to count - 1: with two controllers, 2 is reported as not found.
    // Help then continues as if no controller had been named.
    if (helpCtrlID != 255 && count <= static_cast<U32>(helpCtrlID)) {
        json::Writer::printf("Controller-%d not found\n", helpCtrlID);
        helpCtrlID = 255;
    }
    // Addressing all controllers overrides a given number and starts at 0. This comes after the
    // empty-host step, which has already cleared the flag if there is nothing to visit.
    if (token_C_All) {
        helpCtrlID = 0;
    }
    U32 j = 0;
    if (helpCtrlID != 255) {
        j = static_cast<U32>(helpCtrlID);
    }
    if (isSASObjController && cpControllerListPtr != nullptr) {
        for (U32 i = 0; i < count; ++i) {
            Controller* controller = controllerAt(cpControllerListPtr, i);
            U64 wwid = 0;
            if (controller == nullptr || CtrlDataManager::readCtrlSASAddress(controller, &wwid) != 0) {
                continue;
            }
            char text[32];
            // The format has no prefix and no leading zeros, so an address 0x5F00 becomes "5F00"
            // and matches "5f00" in _strSASaddr. Unreadable controllers are passed over.
            std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(wwid));
            if (strcasecmp(text, _strSASaddr) == 0) {
                helpCtrlID = controller->getControllerId()->getDisplayId();
                j = static_cast<U32>(helpCtrlID);
                break;
            }
        }
    }
    // Starts true for a chosen controller and can only be cleared by the tags below, so it must be
    // set after the address search.
    bool isCtrlHelpOnly = helpCtrlID != 255;
    if (isSASObjController && helpCtrlID == 255) {
        json::Writer::printf("Controller-%s not found\n", _strSASaddr);
    }

    // Stage 2: the user's tags.
    for (int ind = 0; ind < options.count(TOKEN_HELP_TAG); ++ind) {
        KeyValue* option = options.get(TOKEN_HELP_TAG, ind);
        unsigned int hlpTagID = option->getIntValue();
        DEBUG_LOG(3, "HelpCp::process index=%d hlpTagID=%d ", ind, hlpTagID);
        usrtags.push_back(hlpTagID);
        bool controllerWord = hlpTagID == TOKEN_TAG_CTRL || hlpTagID == TOKEN_TAG_SAS;
        bool viewWord = hlpTagID == TOKEN_TAG_DETAILED || hlpTagID == TOKEN_TAG_CMDSYTX;
        // Controller-only help survives just a controller word followed by view words. A
        // controller word and then TOKEN_TAG_DETAILED keeps it; any other word after the first
        // clears it.
        if ((ind == 0 && !controllerWord) || (ind > 0 && !viewWord)) {
            isCtrlHelpOnly = false;
        }
    }

    // Stage 3: one pass per controller.
    bool printBanner = false;
    // The body runs at least once, so help is printed even with no controller.
    do {
        bool isSyntaxErrorPrinted = false;
        bool changedToDet = false;
        if (cpControllerListPtr != nullptr && j < count && helpCtrlID != 255) {
            // This controller's manager, found as begin finds it.
            CpStart each;
            each.controller = controllerAt(cpControllerListPtr, j);
            cpMoreManagers(each, cpneeds::kCtrl);
            Controller* controller = each.controller;
            CtrlDataManager* ctrl = each.ctrl;
            if (ctrl != nullptr) {
                U64 wwid = 0;
                if (CtrlDataManager::readCtrlSASAddress(controller, &wwid) == 0) {
                    // Replaces the address the user typed, which is why the search above has to be
                    // finished by now. The heading below prints this text, and its line breaks are
                    // part of it.
                    std::snprintf(_strSASaddr, sizeof _strSASaddr, "0X%llX\n\n", static_cast<unsigned long long>(wwid));
                }
                auto* id = static_cast<TriModeCtrlId*>(controller->getControllerId());
                // Must come before predictVerbose and printEntries, whose support checks depend on
                // the chosen controller.
                retVal = loadSnapshot(ctrl, id->getCtrlId(), j);
            }
        }
        helpdb = CreateHelpDB();
        predictVerbose(usrtags, &changedToDet);
        // Read after predictVerbose, so that a switched view also gets the detailed spacing.
        bool isDet = isDetailed(usrtags);
        if (!printBanner) {
            char version[100] = {};
            getCliVersion(version, sizeof version);
            json::Writer::printf("%s", cliversion::banner(binaryname(true), version).c_str());
            printBanner = true;
        }
        if (token_C_All || helpCtrlID != 255) {
            if (isSASObjController) {
                json::Writer::printf("\n\nController : %s\n", _strSASaddr);
            } else {
                json::Writer::printf("\n\nController : %u\n", j);
            }
        } else {
            json::Writer::printf("\n\n");
        }
        // The general help replaces the table search, and the run returns -1 although the text was
        // printed.
        if (options.count(TOKEN_HELP_HELP) > 0) {
            printHelpHelp();
            isSyntaxErrorPrinted = true;
            retVal = -1;
        } else {
            printEntries(usrtags, isCtrlHelpOnly, isDet, &isSyntaxErrorPrinted, &retVal);
        }
        // Each controller may support a different set of entries, so the next pass has to predict
        // again from the user's own tags.
        if (changedToDet) {
            removeVerbose(usrtags);
        }
        json::Writer::pageprint();
        // With three controllers and token_C_All set, the passes use j = 0, 1 and 2; otherwise the
        // loop ends after one.
        ++j;
    } while (cpControllerListPtr != nullptr && j < count && token_C_All);

    if (errorCase) {
        // The help never reached the log file: the run says so on standard output, as
        // any command whose document was lost does.
        NoCtrlCase = true;
        return handleOutput(retVal, "");
    }
    errorHandled = true;
    return retVal;
}
