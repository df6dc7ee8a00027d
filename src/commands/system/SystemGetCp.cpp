/*
 * Collects a support log tree on disk: a folder for each usable controller, filled step by step,
 * and the kernel's driver lines at the top. createFolderWithIndexPrefix sets folderName and
 * folderUsable_, which the steps that follow read, so it must run before them. Printed documents
 * go through the JSON writer between redirectTo and endDocument; raw data goes through replaceFile
 * and closeCollected. Steps return a status that collectOtc combines, while failure_ keeps the
 * words of the first failure for the closing message.
 */
#include "commands/system/SystemGetCp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "base/TrustedFiles.h"
#include "commands/controller/SwCtAlCp.h"
#include "commands/system/OtcSteps.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/enclosure/EnclosureInfo.h"
#include "facade/ArkLIBFacadeDiag.h"
#include "frontend/dispatch/CpController.h"
#include "frontend/dispatch/CpControllerMgmt.h"
#include "grammar/KeyValue.h"
#include "model/ControllerId.h"
#include "output/CtPrint.h"
#include "output/DebugFileLogger.h"
#include "output/json/Writer.h"
#include "output/messages/CtMessage.h"
#include "platform/HvkKernelLog.h"
#include "wire/Ak8DiagRecords.h"

namespace {

// Longest path accepted, without its terminator. It bounds the folder option and the built path,
// and it is the only check before createFolderWithIndexPrefix copies into folderName.
constexpr size_t kMaxFolderPath = 511;
constexpr U8 kTraceBuffer = 1;
constexpr U8 kAppImage = 1, kPrimaryCopy = 0;

// The format must take exactly one int. A result longer than 255 characters is cut.
std::string format(const char* f, int a)
{
    char text[256];
    snprintf(text, sizeof text, f, a);
    return text;
}

TriModeCtrlId* identityOf(CpController* cp)
{
    Controller* c = cp != nullptr ? cp->getController() : nullptr;
    return c != nullptr ? static_cast<TriModeCtrlId*>(c->getControllerId()) : nullptr;
}

// Finds the word in any mix of cases: "MPI3MR0: reset" matches at once, while "mpt3sas" fails at
// its third letter.
bool containsMpi3(const std::string& text)
{
    static const char kWord[] = "mpi3";
    // Written as an addition because size() is unsigned: size() - 4 would wrap to a huge number
    // for a text shorter than four characters.
    for (size_t i = 0; i + 4 <= text.size(); ++i) {
        size_t k = 0;
        // The cast keeps bytes above 127 from reaching tolower as negative values, which is
        // undefined.
        while (k < 4 && std::tolower(static_cast<unsigned char>(text[i + k])) == kWord[k]) {
            ++k;
        }
        if (k == 4) {
            return true;
        }
    }
    return false;
}

}  // namespace

int SystemGetCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kNone, s)) {
        return failure;
    }
    KeyValueAdapter& o = *s.options;
    // Stays 0 when neither option below is given, so such a run succeeds without doing anything.
    overallStat = 0;
    if (o(TOKEN_RTTDUMP)) {
        return handleOutput(-1, "Un-supported command");
    }
    if (o(TOKEN_OTC)) {
        overallStat = collectOtc(parsed, o);
    }
    return overallStat;
}

int SystemGetCp::collectOtc(ParsedObject* parsed, KeyValueAdapter& o)
{
    std::string folder = "cli_logs";
    if (o(TOKEN_FOLDER)) {
        folder = o(TOKEN_FOLDER, 0)->getValue();
        // A longer path would have to be cut, and the tree would land elsewhere.
        if (folder.empty() || folder.size() > kMaxFolderPath) {
            return handleOutput(-1, "Folder Name is not valid");
        }
    }
    // Later paths add their own slash, so "/tmp/logs//" becomes "/tmp/logs". The length test keeps
    // a lone "/" from turning into an empty name.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    collectionFolder_ = folder;
    CpCtrlMgmtPtr = CpControllerMgmt::getInstance();
    cpControllerListPtr = CpCtrlMgmtPtr->getAllCpControllers(parsed);
    otc::progressOfRun(json::WriterFactory::getWriterType() == json::WriterFactory::JSONWriter);
    // These switches are static and outlive this object, so they are put back at the end of the
    // collection. Code added between here and there must not return early.
    json::Writer::is_log_file_option_selected = true;
    json::Writer::setDocumentsInOwnFiles(true);
    // The result is not tested here: createFolderWithIndexPrefix and processEventsLogs each check
    // the folder again before they write into it.
    otc::makeOwnDirectory(folder);
    // Statuses are combined with OR, so the value is nonzero once a step failed but need not be
    // any step's own code: 1 and 2 give 3. The cause is therefore told by failure_.
    int status = 0;
    const U16 count = cpControllerListPtr != nullptr ? cpControllerListPtr->getCount() : 0;
    // ctrlIndex is the position in the list and names the folder. A skipped controller leaves a
    // gap: with the second of three busy, the folders are 0-HBA and 2-HBA.
    for (ctrlIndex = 0; ctrlIndex < count; ++ctrlIndex) {
        CpController* cp = cpControllerListPtr->get(ctrlIndex);
        TriModeCtrlId* id = identityOf(cp);
        if (id == nullptr || id->getAdapterStatus() == kAdapterBusy || id->getInitRetCode() != 0) {
            continue;
        }
        cp->enterOutputState();
        PrintOtcObj();
        otc::progress(format("\nExecuting the tasks for the Controller Device Index %d..\n", ctrlIndex));
        createFolderWithIndexPrefix(ctrlIndex, folder, false, 0);
        status |= runStep("1. Capturing Controller Information...\n",
                          [&] { return processShowAll(cp, cp->getParsedObject()); });
        status |=
            runStep("2. Capturing Phy Information...\n", [&] { return processPhyInfo(cp, cp->getParsedObject()); });
        // This controller's managers, found as begin finds them.
        CpStart each;
        each.controller = cp->getController();
        cpMoreManagers(each, cpneeds::kCtrl);
        status |= runStep("3. Capturing Configuration Pages...\n", [&] { return processCfgDumpAll(each.ctrl); });
        status |= runStep("4. Capturing the Host Trace Buffer...\n", [&] { return processHTB(each.ctrl); });
        status |= runStep("5. Capturing the snapdump logs...\n", [&] { return processSnapdump(each.ctrl); });
        if (status != 0) {
            otc::progress("\n");
        }
        status |= runStep("6. Capturing the flash image...\n", [&] { return processImageUpload(each.ctrl); });
        // The drive manager is asked for only now, after the six steps that do without it.
        cpMoreManagers(each, cpneeds::kDrives);
        if (DriveDataManager* drives = each.drives) {
            ArrayList<CLI_ENCL_INFO*> list(4);
            if (drives->getAllEnclosureList(&list) == 0) {
                const int topology = drives->formExpanderTopology();
                DEBUG_LOG(3, "SystemGetCp::collectOtc expander topology status %d", topology);
                status |= processEnclosures(*drives, list, ctrlIndex);
            }
            // Runs even when the enclosure query failed, so entries it had already added are
            // released too.
            deleteElements(list);
        }
    }
    // The driver log belongs to no controller. Emptying the name keeps noteStepFailure from
    // blaming the folder of the last one.
    folderName[0] = '\0';
    status |= runStep("\nCapturing the driver logs...\n\n", [&] { return processEventsLogs(folder); });
    // Ends whatever the writer still holds while the file switches are on; a document lost here
    // still fails the run.
    status |= endDocument(0);
    json::Writer::setDocumentsInOwnFiles(false);
    json::Writer::is_log_file_option_selected = false;
    otc::progressOfRun(false);
    CLIHelper::setctrlId(nullptr);
    // The first failure is named: a file not written whole, so that it is not taken for
    // complete, a folder that could not be used, or the step that failed.
    return handleOutput(status, "OTC " + failure_);
}

SystemGetCp::~SystemGetCp()
{
    deleteWithElements(cpControllerListPtr);
}

// For index 0 in "cli_logs" the path is "cli_logs/0-HBA/", and for its enclosure 2
// "cli_logs/0-HBA/2-Enclosure". Only the first form ends in a slash, which redirectTo relies on
// and pathInFolder does not.
int SystemGetCp::createFolderWithIndexPrefix(int index, std::string folder, bool isExpander, unsigned short expIndex)
{
    char path[1024];
    if (isExpander) {
        snprintf(path, sizeof path, "%s/%d-%s/%d-%s", folder.c_str(), index, "HBA", expIndex, "Enclosure");
    } else {
        snprintf(path, sizeof path, "%s/%d-%s/", folder.c_str(), index, "HBA");
    }
    // Cleared first, so a refusal below cannot leave the previous folder's permission standing for
    // this one.
    folderUsable_ = false;
    // Refused rather than cut: a cut path names another folder.
    if (strlen(path) > kMaxFolderPath) {
        folderName[0] = '\0';
        return -1;
    }
    // The name is stored before the folder is made, so a step that fails because the folder is
    // unusable can still be reported with its path. The added byte is the terminator.
    memcpy(folderName, path, strlen(path) + 1);
    std::string refused;
    folderUsable_ = otc::makeOwnDirectories(folder, path, &refused);
    if (!folderUsable_) {
        noteFailure("Folder could not be used: " + refused);
    }
    return folderUsable_ ? 0 : -1;
}

// Adds a slash only where one is missing, so it serves both folder forms. With an empty folderName
// the bare file name comes back.
std::string SystemGetCp::pathInFolder(const std::string& name) const
{
    std::string path = folderName;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path + name;
}

// Null means either that the folder is unusable or that the file could not be made; callers treat
// both as a failed step.
FILE* SystemGetCp::replaceFile(const std::string& name, RequestedOutput& out)
{
    if (!folderUsable_) {
        return nullptr;
    }
    return otc::replaceOwnFile(pathInFolder(name), out);
}

int SystemGetCp::closeCollected(RequestedOutput& out, const std::string& path)
{
    if (out.finish(true)) {
        return 0;
    }
    noteLost(path);
    return -1;
}

void SystemGetCp::noteLost(const std::string& path)
{
    noteFailure("File write failed: " + path);
}

void SystemGetCp::noteFailure(const std::string& what)
{
    // Only the first failure is kept. A step that notes a lost file itself thus wins over the
    // general text runStep adds after it returns.
    if (failure_.empty()) {
        failure_ = what;
    }
}

int SystemGetCp::runStep(const char* line, const std::function<int()>& step)
{
    otc::progress(line);
    const int status = step();
    if (status != 0) {
        noteStepFailure(line);
    }
    return status;
}

// "5. Capturing the snapdump logs...\n" for the first controller is noted as "Capturing the
// snapdump logs failed: cli_logs/0-HBA/".
void SystemGetCp::noteStepFailure(const char* line)
{
    // The progress line's words, without its number, dots and line ends.
    std::string name = line;
    name.erase(0, name.find_first_not_of("\n 0123456789."));
    name.erase(name.find_last_not_of(".\n") + 1);
    noteFailure(name + " failed" + (folderName[0] != '\0' ? std::string(": ") + folderName : std::string()));
}

void SystemGetCp::redirectTo(const std::string& name)
{
    // On again: a document that could not reach its file turns it off.
    json::Writer::is_log_file_option_selected = true;
    // Joined without a separator, so folderName must be a controller folder with its closing
    // slash. document_ keeps the path for endDocument, which may have to discard the file.
    json::Writer::fileName = std::string(folderName) + name;
    document_ = json::Writer::fileName;
}

// Must follow each redirectTo, on failure as well. The flush and close come before errorCase is
// read, so trouble during them still counts, and the flag is then cleared for the next document.
int SystemGetCp::endDocument(int status)
{
    json::Writer::flush_string_buff();
    json::Writer::closeOutputFile();
    const bool lost = errorCase;
    errorCase = false;
    // A document cut short is taken back: the collection keeps only whole files.
    if (lost) {
        discardCutRunLog(document_);
        noteLost(document_);
    }
    document_.clear();
    PrintOtcObj();
    // A step's own failure is passed on as it is; a lost document only turns a success into -1.
    return lost && status == 0 ? -1 : status;
}

int SystemGetCp::processShowAll(CpController* cpController, ParsedObject* parsed)
{
    // Tested before the redirect: with an empty folderName the document would land in the working
    // directory.
    if (!folderUsable_) {
        return -1;
    }
    redirectTo("show_all.txt");
    // Remains -1 when no command object exists for this controller type; endDocument runs either
    // way to end the redirection.
    int status = -1;
    if (SwCtAlCp* p = SwCtAlCp::create(cpController->getCpControllerType())) {
        status = p->process(cpController, parsed);
        delete p;
    }
    return endDocument(status);
}

int SystemGetCp::processPhyInfo(CpController* cpController, ParsedObject* parsed)
{
    if (!folderUsable_) {
        return -1;
    }
    redirectTo("phy_info.txt");
    const int status = otc::phyListing(cpController, parsed);
    if (status == 0) {
        // phyListing only fills the shared response; this call prints it into the redirected file.
        // A failed listing is not printed here.
        handleOutput(0, "");
    }
    return endDocument(status);
}

int SystemGetCp::processCfgDumpAll(CtrlDataManager* m)
{
    RequestedOutput out;
    FILE* f = replaceFile("config_pages.txt", out);
    if (f == nullptr) {
        return -1;
    }
    if (m != nullptr) {
        otc::dumpConfigPages(*m, f);
    }
    return closeCollected(out, pathInFolder("config_pages.txt"));
}

int SystemGetCp::processHTB(CtrlDataManager* m)
{
    U32 kib = 0;
    _AK8_HOST_DIAG_BUFFER_STATUS* list = nullptr;
    if (m != nullptr &&
        ArkLIBFacadeDiag::getInstance()->getDiagBufferQuery(static_cast<U32>(m->getTriModeCtrlId()), &list) == 0 &&
        list != nullptr) {
        // The smaller of the two counts is used, so a list that announces more buffers than it
        // holds is not read past its entries. The loop also stops after two.
        const U16 n = std::min(list->arrayHeader.availableNumberOfElements, list->arrayHeader.numberOfArrayElements);
        const _AK8_HOST_DIAG_BUFFERS* b = list->buffers;
        for (U16 i = 0; i < n && i < 2; ++i) {
            if (b[i].bufferType == kTraceBuffer) {
                kib = b[i].bufferSize;
                break;
            }
        }
    }
    qk8FreeRecord(list);
    std::string error;
    // The dump is written afresh: a link in its place goes first, an earlier dump stays
    // until a whole one replaces it.
    bool read = false;
    const std::string path = pathInFolder("htb.bin");
    // A nonzero size can only come from the query above, which needs a manager, so m is not null
    // here. The size is scaled by 1024: 64 asks for 65536 bytes.
    if (kib != 0 && folderUsable_) {
        otc::clearForeignEntry(path);
        read = m->getDiagBufferRead(kTraceBuffer, 0, kib * 1024, path, error) == 0;
    }
    // A controller without a trace buffer is told to the user but does not fail the collection.
    if (!read) {
        otc::progress("    Host trace Buffer not available\n");
    }
    // A buffer read and not written whole is a lost file of the collection.
    if (!read && error == CtrlDataManager::kDiagWriteFailed) {
        noteLost(path);
        return -1;
    }
    return 0;
}

int SystemGetCp::processSnapdump(CtrlDataManager* m)
{
    if (m == nullptr || !folderUsable_) {
        return -1;
    }
    // A controller without snapdumps has nothing to save: its step is passed over.
    bool supported = false;
    // The result is not tested: supported starts as false, so a query that leaves it alone counts
    // as no support.
    m->isSnapdumpSupported(&supported);
    if (!supported) {
        return 0;
    }
    json::Array rows;
    // This field lives in the manager, so a loss noted by an earlier call would otherwise be
    // reported again.
    m->snapdumpFileLost.clear();
    const int status = m->getAllSnapdumps(&rows, folderName);
    // A dump read and not written whole is a lost file of the collection.
    if (!m->snapdumpFileLost.empty()) {
        noteLost(m->snapdumpFileLost);
    }
    if (status == 0 && rows.Empty()) {
        otc::progress("    No Snapdumps present.\n");
    } else if (status != 0) {
        std::string text, type;
        getfwerrordescription(status, text, type);
        otc::progress(text);
    }
    PrintOtcObj();
    return status;
}

int SystemGetCp::processImageUpload(CtrlDataManager* m)
{
    RequestedOutput out;
    FILE* f = replaceFile("fw.bin", out);
    if (f == nullptr) {
        return -1;
    }
    const int status = m != nullptr ? m->getComponentImage(kAppImage, kPrimaryCopy, f) : -1;
    // A failure without a stream error means the image could not be read, so the new file is
    // dropped by finish(false). With a stream error the code goes on and closeCollected settles
    // it.
    if (status != 0 && std::ferror(f) == 0) {
        out.finish(false);
        otc::progress("    Firmware data not available\n");
        return status;
    }
    // What was read and not written whole is a lost file, not missing data.
    const int closed = closeCollected(out, pathInFolder("fw.bin"));
    return status != 0 ? status : closed;
}

int SystemGetCp::processEventsLogs(std::string folder)
{
    std::vector<HvkKernelLogLine> lines;
    if (HvkKernelLog_Read(lines) != 0) {
        // No reader on this host: said so, and the collection is not a success.
        otc::progress("    Kernel log not available on this host\n");
        return -1;
    }
    // Nothing written is no collection: the folder is named.
    if (!otc::ownPrivateDirectory(folder)) {
        noteFailure("Folder could not be used: " + folder);
        return -1;
    }
    const std::string path = folder + "/driver_logs.txt";
    RequestedOutput out;
    FILE* f = otc::replaceOwnFile(path, out);
    if (f == nullptr) {
        return 0;
    }
    for (const HvkKernelLogLine& l : lines) {
        if (!containsMpi3(l.text)) {
            continue;
        }
        const time_t t = static_cast<time_t>(l.wallSeconds);
        struct tm local {};
        // The "?" stays when the time cannot be converted, so the line is still written. Times are
        // in the host's local zone.
        char stamp[64] = "?";
        if (localtime_r(&t, &local) != nullptr) {
            strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y", &local);
        }
        fprintf(f, "[%s] %s\n", stamp, l.text.c_str());
    }
    return closeCollected(out, path);
}
