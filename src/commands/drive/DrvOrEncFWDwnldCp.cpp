/*
 * Downloads a firmware image to drives, singly or in parallel, or to enclosures through their SES
 * device, and reports what became of each target. process checks the options, file and sizes,
 * refreshes the configuration and hands one Run to driveFlow, which may pass it to parallelFlow,
 * or to enclosureFlow. A prepare goes before the activating step and a complete after it;
 * isPrepareDone remembers that a complete is owed and has to be cleared before each target.
 * object_ and objectPid_ name the current target and must be set before targetRow is called.
 */
#include "commands/drive/DrvOrEncFWDwnldCp.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "base/FileIO.h"
#include "base/TrustedFiles.h"
#include "commands/drive/DrvOpsFrame.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/enclosure/EnclosureInfo.h"
#include "facade/ArkLIBFacade.h"
#include "facade/response/ResponseHandler.h"
#include "frontend/dispatch/CpController.h"
#include "output/json/Elements.h"
#include "output/json/Writer.h"
#include "output/messages/CliStatus.h"
#include "output/messages/CtMessage.h"
#include "output/messages/Resource.h"
#include "wire/qk8/Common.h"
#include "wire/qk8/DriveOps.h"

namespace {

using drvops::message;

// Internal download modes and what they write.
enum : U8 { kMode7 = 0, kMode5 = 1, kModeE = 2, kModeF = 3, kNoMode = 255 };
// These are the mode codes handed to the mirrored transfer. The internal numbers above differ
// (kMode7 is 0, kModeE is 2), so one must not be passed for the other.
constexpr U8 kWriteBufferMode7 = 0x07, kWriteBufferModeE = 0x0E;
constexpr U16 kPrepareTimeout = 60;
constexpr U8 kPrepare = 0, kComplete = 1;
constexpr U32 kAllDriveRefs = 0xFFFFFFFF;
constexpr U32 kAllDrivesComplete = 0xFFFF;
constexpr U16 kNoPid = 0xFFFF;
constexpr U16 kNoSlot = 0xFFFF;
constexpr U8 kEnclosureInterface = 0xFF;
constexpr int kGenericFailure = 255;
// 7 << 3 is 0x38, bits 3 to 5 of an array header's info. parallelFlow sets them in the reference
// array, and answered() wants all three in the status array.
constexpr U8 kRefArrayStatusBits = 7 << 3;
constexpr U8 kCheckCondition = 2;
constexpr U16 kIocDataUnderrun = 0x45;

// A drive's entry whose IOC status is a failure (an underrun is the short answer the
// transfer allows).
bool iocFailed(const QK8_PD_IO_STATUS& e)
{
    return e.IOCStatus != 0 && e.IOCStatus != kIocDataUnderrun;
}
// The quotient is 4194303: that many KiB are 4294966272 bytes and still fit, while one more gives
// 2^32 and wraps to 0.
constexpr U32 kMaxChunkKiB = 0xFFFFFFFFu / 1024;  // beyond it the chunk's bytes wrap
constexpr const char* kParallelText = "Parallel Drive Firmware Download";
// The complete command's counterpart of "Prepare for download failed.".
constexpr const char* kCompleteFailedText = "Complete for download failed.";
constexpr const char* kActivatedByCompleteText = "Complete for download activated the image: the drive runs ";
constexpr const char* kWaitingActivatedText =
    "Complete for download activated the image that was waiting: the drive runs ";

// A failing status kept in the one byte of the command's status: its low byte, or
// 255 where that byte alone would read as success.
int lowByte(int status)
{
    if (status == 0) {
        return 0;
    }
    // 0x0105 gives 5; 0x0200 has an empty low byte and gives 255; -1 gives 255 as well.
    return (status & 0xFF) != 0 ? (status & 0xFF) : kGenericFailure;
}

bool plainText()
{
    return json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
}

void progressLine(int id)
{
    // Other writers skip the line, since loose text would break up their structured output.
    if (plainText()) {
        PRINT_MESSAGE(1, (message(id) + "\n").c_str());
    }
}

// A status array as the library hands it over, with the bytes it was made with.
struct StatusArray {
    // Owned by this struct and freed with it. `bytes` must always describe the array `p` points
    // to, because the table code uses it to decide how many entries may be read.
    QK8_PD_IO_STATUS_ARRAY* p = nullptr;
    U32 bytes = 0;
    ~StatusArray() { qk8FreeRecord(p); }
    // The caller's own array for n references: the header, n entries and a spare one.
    void build(const QK8_REF_ARRAY* refs)
    {
        const U16 n = refs->arrayHeader.availableNumberOfElements;
        // For 3 references this is 3 * 16 + 24 = 72 bytes, the 24 being the header and the spare
        // entry.
        bytes = n * 16u + 24u;
        p = static_cast<QK8_PD_IO_STATUS_ARRAY*>(qk8AllocRecord(bytes));
        p->arrayHeader.availableNumberOfElements = n;
        p->arrayHeader.numberOfArrayElements = n;
        // Each entry starts with its drive's reference, so an answer can be matched to a drive by
        // id and not by position.
        for (U16 i = 0; i < n; ++i) {
            p->_pdIoStatusArray[i].ref = refs->refArray[i];
        }
    }
    // The array a mirrored transfer made in place of the one it was given, for n drives.
    void adopt(QK8_PD_IO_STATUS_ARRAY* made, U16 n)
    {
        // The same pointer means nothing was replaced; freeing it would leave `p` pointing at
        // released memory.
        if (made == p) {
            return;
        }
        qk8FreeRecord(p);
        p = made;
        // A replacement array is counted without the spare entry, and a null one as 0 bytes.
        bytes = made != nullptr ? static_cast<U32>(sizeof(QK8_ARRAY_HEADER) + n * sizeof(QK8_PD_IO_STATUS)) : 0;
    }
};

// Whether the firmware answered drive by drive into the array: a request refused as a
// whole leaves it unmarked, and its zeroed entries say nothing of any drive.
bool answered(const QK8_PD_IO_STATUS_ARRAY* a)
{
    return a != nullptr && (a->arrayHeader.info & kRefArrayStatusBits) == kRefArrayStatusBits;
}

}  // namespace

// What one command works with.
struct DrvOrEncFWDwnldCp::Run {
    // One Run lives through the whole command. `o` points into `s`, and `list` borrows a local of
    // driveFlow, so a Run must not be copied or outlive that call.
    CpStart s;
    KeyValueAdapter* o = nullptr;
    DriveDataManager* drives = nullptr;
    CtrlDataManager* ctrl = nullptr;
    int overall = 0;
    bool activateNow = false;
    bool parallel = false;
    // Cleared by driveFlow alone, for the no-prepare option; enclosures are always prepared.
    bool prepare = true;
    bool chunkGiven = false;
    // Stays 255 until a known mode is read, which is how process notices a missing or unknown one.
    U8 mode = kNoMode;
    U16 timeout = kPrepareTimeout;
    std::string fileName;
    U32 maxTransfer = 0;
    U8 bufferId = 0;
    ArrayList<PhysicalDevice*>* list = nullptr;
    // Rows of targets done whole, and of targets whose image was kept but whose
    // complete was not.
    unsigned long doneRows = 0;
    unsigned long uncompletedRows = 0;
    // A prepared target owes the complete, unless mode E stores the image only.
    bool completes() const { return mode != kModeE || activateNow; }
};

DrvOrEncFWDwnldCp::DrvOrEncFWDwnldCp()
{
    OprStr = "Firmware Download";
}

int DrvOrEncFWDwnldCp::frameCommand(DriveDataManager* m, U8 type, U32 ref, U16 timeout, QK8_REF_ARRAY* refs)
{
    // Prepare and complete both pass through here. A single target is named by its reference with
    // `refs` null; a parallel prepare passes the array together with the all-drives value. Without
    // a manager the answer is -1.
    return m != nullptr ? m->issueDriveFWDownloadCommand(type, ref, timeout, refs) : -1;
}

void DrvOrEncFWDwnldCp::targetRow(int status, const std::string& text, const std::string& type)
{
    // Remembered so that activatedByComplete can take this row back and write it anew with other
    // words.
    lastRow_ = {status, text, type};
    std::string copy = text;
    buildDrvCmdStatus(object_, objectPid_, copy.data(), type, status);
}

void DrvOrEncFWDwnldCp::readFailedRow(Run& run, int status, int fallback)
{
    // The command ends with 255, while the row keeps the status of the read that failed.
    run.overall = kGenericFailure;
    std::string text, type;
    getfwerrordescription(status, text, type);
    if (text.empty()) {
        text = message(fallback);
        type = "CLI";
    }
    targetRow(status, text, type);
}

bool DrvOrEncFWDwnldCp::prepareTarget(Run& run, U32 ref, bool cliFallback)
{
    // Cleared first, so that a refused prepare leaves no complete owed.
    isPrepareDone = false;
    const int status = frameCommand(run.drives, kPrepare, ref, run.timeout, nullptr);
    if (status != 0) {
        run.overall = kGenericFailure;
        std::string text, type;
        getfwerrordescription(status, text, type);
        if (text.empty()) {
            text = message(CLI_STAT_DRV_PREP_FAIL);
            // Enclosures pass true and get "CLI" with the fallback text; drives keep the error
            // type of the response.
            type = cliFallback ? "CLI" : type;
        }
        targetRow(status, text, type);
        return false;
    }
    isPrepareDone = true;
    return true;
}

// Sends the complete if one is owed. True means that nothing failed, which includes the case that
// nothing was owed. `kept` says that the target took the image: a failed complete then makes the
// target's only row, otherwise it adds a row of its own.
bool DrvOrEncFWDwnldCp::completeTarget(Run& run, U32 ref, bool kept)
{
    // Nothing is sent without a prepare taken, nor in mode E when the image is only stored.
    if (!isPrepareDone || !run.completes()) {
        return true;
    }
    const int status = frameCommand(run.drives, kComplete, ref, 0, nullptr);
    if (status == 0) {
        return true;
    }
    run.overall = lowByte(status);
    char text[512] = {};
    std::string type;
    getFWErrorMsg(static_cast<U32>(status), text, type);
    if (!kept) {
        targetRow(status, text, type);
        return false;
    }
    // The target runs the image it took: its one row says so and names the step lost.
    std::string said = OprStr + " Succeeded. " + kCompleteFailedText;
    if (text[0] != '\0') {
        said += std::string(" ") + text;
    }
    // The row carries the failing status although its text says the download succeeded; the count
    // below lets finish tell this case from a lost download.
    targetRow(status, said, type);
    ++run.uncompletedRows;
    return false;
}

// Called after a failed transfer whose complete was taken. If the drive's revision has changed,
// the complete activated an image, and the failure row is rewritten to say so. In modes E and F, a
// drive on revision A that refused its activation but now runs B counts as done, and `overall`
// goes back to its value before this drive. In other modes the row stays a failure and only gains
// the remark.
void DrvOrEncFWDwnldCp::activatedByComplete(Run& run, U16 pid, const std::string& before, int overallBefore)
{
    std::string after;
    // An unreadable or unchanged revision proves no activation, and without a row there is nothing
    // to rewrite.
    if (run.drives->readDeviceRevision(pid, after) != 0 || after == before || arrStat.Empty()) {
        return;
    }
    // Copied before the row is erased, because targetRow overwrites lastRow_.
    const LastRow failed = lastRow_;
    // The drive's failure row is the last one; removing it keeps one row per drive, which the
    // counting in finish relies on.
    arrStat.Erase(arrStat.End() - 1);
    if (run.mode == kModeF || run.mode == kModeE) {
        // The drive runs the image its activation was for: its row says so, and names the
        // activation refused.
        run.overall = overallBefore;
        targetRow(0, activatedText(failed.text, after), "CLI");
        ++run.doneRows;
        return;
    }
    // The download failed, but the drive runs an image that waited from before.
    targetRow(failed.status, failed.text + " " + waitingText(after), failed.type);
}

std::string DrvOrEncFWDwnldCp::waitingText(const std::string& revision)
{
    return kWaitingActivatedText + revision + ".";
}

std::string DrvOrEncFWDwnldCp::activatedText(const std::string& refusal, const std::string& revision)
{
    const std::string refused = message(CLI_STAT_ENCL_MODE_F_ACT_FAIL);
    // When the refusal is already the fixed sentence it is used once; otherwise it follows that
    // sentence as the reason.
    return (refusal == refused ? refused : refused + " " + refusal) + " " + kActivatedByCompleteText + revision + ".";
}

void DrvOrEncFWDwnldCp::activatedRow(json::Object& row, const std::string& refusal, const std::string& revision)
{
    // The same fields as a table row of displayParallelErrorTable, with "-" as the code like its
    // other success rows.
    row["Status"] = json::String("Success");
    row["ErrType"] = json::String("CLI");
    row["ErrCd"] = json::String("-");
    row["ErrMsg"] = json::String(activatedText(refusal, revision));
}

// Ends the command for drives done one by one and for enclosures. With 2 rows done and 1
// uncompleted out of 3 rows the sum matches, and the text says that the download succeeded but the
// complete failed. One more row, say for a drive that was named but not found, makes 4 rows, and
// the description stays empty.
int DrvOrEncFWDwnldCp::finish(Run& run, const char* section)
{
    if (run.overall == 0 && !arrStat.Empty()) {
        objObj[section] = arrStat;
    }
    // Every target took its image and only completes were lost: the download is not
    // called failed.
    if (run.uncompletedRows != 0 && run.doneRows + run.uncompletedRows == arrStat.Size()) {
        return handleOutput(run.overall, OprStr + " Succeeded. " + kCompleteFailedText);
    }
    return handleOutput(run.overall, "");
}

// Checks everything that needs no target first, so a bad option, file or size ends the command
// before any firmware is sent. The managers are fetched in steps, each with its own failure text.
int DrvOrEncFWDwnldCp::process(CpController* cpController, ParsedObject* parsed)
{
    Run run;
    if (const int failure = begin(cpController, parsed, cpneeds::kNone, run.s)) {
        return failure;
    }
    CpStart& s = run.s;
    run.o = &*s.options;
    KeyValueAdapter& o = *run.o;
    if (!cpMoreManagers(s, cpneeds::kConfig)) {
        return handleOutput(-1, message(CLI_FAILED_TO_GET_CONFIG_INSTANCE));
    }
    ConfigDataManager* config = s.config;
    cpMoreManagers(s, cpneeds::kCtrl);
    run.ctrl = s.ctrl;
    if (run.ctrl == nullptr) {
        return handleOutput(-1, message(CLI_CTRL_MANAGER_INSTANCE_FAIL));
    }
    if (run.ctrl->getMaxDataTransferSize(&run.maxTransfer) == -1) {
        std::string text, type;
        getfwerrordescription(-1, text, type);
        return handleOutput(-1, text);
    }
    run.parallel = o(TOKEN_PARALLEL) != 0;
    run.chunkGiven = o(TOKEN_CHUNK_SIZE) != 0;
    if (run.chunkGiven) {
        // A chunk of no bytes, or one whose bytes do not fit 32 bits, would never move on.
        const U32 kib = *o(TOKEN_CHUNK_SIZE, 0);
        if (kib == 0 || kib > kMaxChunkKiB) {
            return handleOutput(-1, "Invalid chunk size.");
        }
        // Cannot wrap after the test above. chunkSize is a member because the transfers read it
        // and the flows may raise it.
        chunkSize = kib * 1024;
        // A parallel transfer has a limit of its own, tested in parallelFlow.
        if (chunkSize > run.maxTransfer && !run.parallel) {
            return handleOutput(-1, message(CLI_STAT_MAX_TRANSFER_SIZE_EXCEEDED));
        }
    }
    int fileLength = 0;
    if (o(TOKEN_FILEPATH)) {
        run.fileName = o(TOKEN_FILEPATH, 0)->getValue();
        // Only a regular file is opened: a FIFO or device would block or never end.
        if (namedFileKind(run.fileName.c_str()) == NamedFile::NotRegular) {
            return handleOutput(-1, notRegularFileText(run.fileName));
        }
        struct stat st {};
        FileHandle* f = nullptr;
        // A name that stat cannot resolve leaves the handle null and ends in the read failure text
        // below.
        if (::stat(run.fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            f = FileIO::getInstance()->fopen(run.fileName.c_str(), "rb");
        }
        if (f == nullptr) {
            return handleOutput(-1, message(CLI_STAT_FILE_READ_FAIL));
        }
        // Opened only to learn whether the file can be read; the transfers are given its name, not
        // this handle.
        FileIO::getInstance()->fclose(f);
        const int measured = run.ctrl->getFileLength(run.fileName, &fileLength);
        // An image past what a length can hold is refused for its size, not called empty.
        if (measured == CtrlDataManager::kFileTooLarge) {
            return handleOutput(-1, fileTooLargeText(0x7FFFFFFF));
        }
        if (measured != 0 || fileLength == 0) {
            return handleOutput(-1, message(CLI_STAT_FILE_EMPTY));
        }
    }
    if (o(TOKEN_MODE)) {
        switch (static_cast<U8>(*o(TOKEN_MODE, 0))) {
        // A mode value of 0 does not name a mode by itself: which lettered mode is meant comes
        // from a token of its own.
        case 0:
            if (o(TOKEN_MODE_E)) {
                run.mode = kModeE;
            } else if (o(TOKEN_MODE_F)) {
                run.mode = kModeF;
            } else {
                return handleOutput(-1, message(CLI_STAT_DRV_UNSP_MODE));
            }
            break;
        case 5:
            run.mode = kMode5;
            break;
        case 7:
            run.mode = kMode7;
            break;
        default:
            break;
        }
    }
    // Covers both a missing mode option and a number other than 0, 5 and 7, since either leaves
    // 255 in place.
    if (run.mode > kModeF) {
        return handleOutput(-1, message(CLI_STAT_DRV_UNSP_MODE));
    }
    if (run.chunkGiven && run.mode == kMode5) {
        return handleOutput(-1, message(CLI_STAT_DRV_UNSP_CHUNK_OPTION));
    }
    // Mode 5 sends the image in one piece, which is why it takes no chunk size and the whole file
    // has to fit one transfer.
    if (run.mode == kMode5) {
        if (run.ctrl->getFileLength(run.fileName, &fileLength) == -1) {
            return handleOutput(-1, message(CLI_STAT_FILE_READ_FAIL));
        }
        if (static_cast<U32>(fileLength) > run.maxTransfer) {
            return handleOutput(-1, message(CLI_STAT_MAX_TRANSFER_SIZE_EXCEEDED));
        }
    }
    if (o(TOKEN_ACTIVATENOW)) {
        run.activateNow = true;
        // Refused for modes 5 and F; later on only mode E looks at the flag.
        if (run.mode == kMode5 || run.mode == kModeF) {
            return handleOutput(-1, message(CLI_STAT_DRV_ACT_NOW_INVALID));
        }
    }
    if (!cpMoreManagers(s, cpneeds::kDrives)) {
        return handleOutput(-1, message(CLI_FAILED_TO_GET_DMINSTANCE));
    }
    run.drives = s.drives;
    // Has to come before the flows, as they look up drives and SES devices in this configuration.
    if (const int status = config->updateConfig(s.controller, false, true, false, false, false); status != 0) {
        drvops::propertyRow(*this, status, "Firmware Download", 0);
        return handleOutput(status, message(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    // A slot in the object path means drives; without one the path names enclosures.
    return o(TOKEN_OBJ_SLOT) ? driveFlow(run) : enclosureFlow(run);
}

// Takes the selected drives one at a time: read what the transfer needs, prepare, transfer,
// complete, row. A drive that fails a step gets its row and the loop goes on with the next. With
// the parallel option the whole list goes to parallelFlow instead.
int DrvOrEncFWDwnldCp::driveFlow(Run& run)
{
    KeyValueAdapter& o = *run.o;
    ArrayList<PhysicalDevice*> list(4);
    bool named = false;
    drvops::SelectionEnd end;
    end.prop = "FW Download";
    end.fallback = CLI_STAT_DRV_NOT_FND;
    if (auto ended = drvops::select(*this, run.s, list, named, end)) {
        return *ended;
    }
    // Drives named but not found already count as a failure, so the command cannot end with 0 even
    // if all others succeed.
    run.overall = named ? kGenericFailure : 0;
    run.list = &list;
    run.prepare = o(TOKEN_NOPREPARE) == 0;
    if (run.parallel) {
        return parallelFlow(run);
    }
    // Kept because a drive's minimum may raise chunkSize. If the default is 32 KiB and one drive
    // needs 64, that drive gets 64 and the next starts from 32 again.
    const U32 defaultChunk = chunkSize;
    progressLine(CLI_STAT_DRV_DWN_IN_PROG);
    for (U16 i = 0; i < list.getCount(); ++i) {
        PhysicalDevice* pd = list.get(i);
        chunkSize = defaultChunk;
        drvops::DriveName d;
        if (!drvops::name(pd, d)) {
            continue;
        }
        // The name is set before the reads below, since the row of a failed read already uses it.
        snprintf(object_, sizeof object_, "%s", d.text);
        objectPid_ = d.pid;
        U16 encl = 0, slot = 0;
        pd->getEnclDeviceId(&encl);
        pd->getSlotNumber(&slot);
        U32 ref = 0;
        if (const int status = pd->getDeviceRef(&ref); status != 0) {
            readFailedRow(run, status, CLI_STAT_DRV_GET_FAIL);
            continue;
        }
        U8 iface = 0;
        if (const int status = pd->getDeviceInterface(&iface); status != 0) {
            readFailedRow(run, status, CLI_STAT_DRV_GET_INFT_FAIL);
            continue;
        }
        U16 minKiB = 0;
        // A chunk size given by the user is never raised to the drive's minimum.
        if (!run.chunkGiven && pd->getSupportedMinChunkSize(&minKiB) == 0 && minKiB * 1024u > defaultChunk) {
            chunkSize = minKiB * 1024u;
        }
        // The complete activates an image waiting on the drive, one a refused activation
        // left or one from before: what the drive runs before and after tells.
        const bool completes = run.prepare && run.completes();
        std::string before;
        const bool known = completes && run.drives->readDeviceRevision(d.pid, before) == 0;
        const int overallBefore = run.overall;
        // Every target starts owing no complete: one left from the drive before must not
        // follow a transfer that failed before its own prepare.
        isPrepareDone = false;
        if ((run.mode == kMode5 || run.mode == kModeF) && run.prepare && !prepareTarget(run, ref, false)) {
            continue;
        }
        const bool sent =
            issueDriveOrEnclosureFWDownload(run.drives, run.mode, run.timeout, run.fileName, encl, slot, d.pid, ref,
                                            false, iface, "", run.activateNow, run.prepare, 0) == 0;
        if (!sent) {
            // The transfer call has written the failure row itself; only the command's status is
            // set here.
            run.overall = kGenericFailure;
        }
        // completeTarget answers true both for a complete that was taken and for one never owed;
        // this tells the two apart.
        const bool owed = isPrepareDone;
        // A drive's failed complete is reported as an enclosure's is; after a download the
        // drive kept, in the drive's one row.
        const bool completed = completeTarget(run, ref, sent);
        // If both steps went well the drive gets its success row. If the transfer failed but an
        // owed complete was taken, the revision is compared. If the complete failed,
        // completeTarget has written the row already.
        if (completed && sent) {
            targetRow(0, "-", "-");
            ++run.doneRows;
        } else if (completed && owed && known) {
            activatedByComplete(run, d.pid, before, overallBefore);
        }
    }
    return finish(run, "Drive Firmware Download ");
}

// Sends the image to all selected drives with shared commands. Unlike driveFlow, one chunk size,
// one prepare and one complete serve all of them, so the limits on size and number are checked
// before the first command. The transfer call builds the result table, which may be shown anew
// after the complete.
int DrvOrEncFWDwnldCp::parallelFlow(Run& run)
{
    CtrlDataManager* ctrl = run.ctrl;
    std::string description = kParallelText;
    progressLine(CLI_STAT_DRV_DWN_IN_PROG_PARALLEL);
    const bool replicated = ctrl->isParallelScsiIoDcmdSupported();
    // Without a prepare only the replicated transfer will do; with one, either of the two
    // capabilities is enough.
    if (!run.prepare && !replicated) {
        return handleOutput(-1, message(CLI_STAT_PARALLEL_SCSI_IO_NOT_SUPP));
    }
    if (!replicated && !ctrl->isParallelPdFwDownloadSupported()) {
        return handleOutput(-1, message(CLI_STAT_PARALLEL_SCSI_IO_NOT_SUPP));
    }
    U16 maxKiB = 0;
    ctrl->getMaxReplicateIODataLength(&maxKiB);
    // With a limit of 64 KiB a chunk of 128 KiB is refused. The limit starts at 0, so unless the
    // call fills it any chunk above 0 is refused.
    if (maxKiB * 1024u < chunkSize) {
        char text[256];
        snprintf(text, sizeof text, message(CLI_STAT_MAX_SCSI_IO_TNSFR_SIZE_EXCEEDED).c_str(),
                 static_cast<long>(maxKiB));
        return handleOutput(-1, text);
    }
    U8 maxParallel = 0, maxReplicated = 0;
    ctrl->getMaxParallelFwDwlndDrives(&maxParallel);
    ctrl->getMaxReplicateIOPDs(&maxReplicated);
    ArrayList<PhysicalDevice*>& list = *run.list;
    auto* refs =
        static_cast<QK8_REF_ARRAY*>(qk8AllocRecord(sizeof(QK8_ARRAY_HEADER) + 4u * std::max<U16>(list.getCount(), 1)));
    // The transfer may replace the array by the drives still taking part.
    std::unique_ptr<QK8_REF_ARRAY, void (*)(QK8_REF_ARRAY*)> owner(refs, [](QK8_REF_ARRAY* r) { qk8FreeRecord(r); });
    // Counts the references stored, not the drives looked at, so a skipped drive leaves no hole in
    // the array.
    U16 count = 0;
    for (U16 i = 0; i < list.getCount(); ++i) {
        PhysicalDevice* pd = list.get(i);
        drvops::DriveName d;
        if (!drvops::name(pd, d)) {
            continue;
        }
        U16 minKiB = 0;
        if (!run.chunkGiven && pd->getSupportedMinChunkSize(&minKiB) == 0 && minKiB != 0) {
            // All drives share one chunk size. The first may raise it to its own minimum; a later
            // drive that needs more than the shared size ends the command.
            if (i == 0) {
                chunkSize = std::max(chunkSize, minKiB * 1024u);
            } else if (minKiB * 1024u > chunkSize) {
                return handleOutput(-1, message(CLI_STAT_DRIVES_WITH_DIFF_CHUNKSIZE));
            }
        }
        snprintf(object_, sizeof object_, "%s", d.text);
        objectPid_ = d.pid;
        U32 ref = 0;
        if (const int status = pd->getDeviceRef(&ref); status != 0) {
            readFailedRow(run, status, CLI_STAT_DRV_GET_FAIL);
            continue;
        }
        QK8_REF r{};
        // The 32-bit reference is copied byte for byte into its wire form, whose persistentId is
        // used below to match answers to drives.
        memcpy(&r, &ref, sizeof r);
        refs->refArray[count++] = r;
    }
    // Without one readable reference there is nothing to send to.
    if (count == 0) {
        return handleOutput(-1, message(CLI_STAT_DRV_GET_FAIL));
    }
    // With a prepare both limits apply. For 10 drives, limits of 8 and 16 refuse the command and
    // name 8; without a prepare only the 16 counts and the 10 may go.
    const bool tooMany = run.prepare ? (maxParallel < count || maxReplicated < count) : maxReplicated < count;
    if (tooMany) {
        char text[256];
        const int most = run.prepare ? std::min(maxParallel, maxReplicated) : maxReplicated;
        snprintf(text, sizeof text, message(CLI_STAT_MAX_PARALLEL_DRVS_EXCEEDED).c_str(), most);
        return handleOutput(-1, text);
    }
    refs->arrayHeader.availableNumberOfElements = count;
    refs->arrayHeader.numberOfArrayElements = count;
    refs->arrayHeader.sizeOfEachElementInBytes = 4;
    refs->arrayHeader.info = static_cast<U16>((refs->arrayHeader.info & ~kRefArrayStatusBits) | kRefArrayStatusBits);
    // The complete activates the images waiting on the drives, those a refused activation
    // left or those from before: what each drive runs before and after tells.
    const bool completes = run.prepare && run.completes();
    // Stays empty when no complete will be sent, and an empty map later keeps the table from being
    // rebuilt.
    std::map<U16, std::string> before;
    for (U16 i = 0; completes && i < count; ++i) {
        const U16 pid = refs->refArray[i].qkDevRef.persistentId;
        if (std::string revision; run.drives->readDeviceRevision(pid, revision) == 0) {
            before[pid] = revision;
        }
    }
    const int overallBefore = run.overall;
    // A prepare for all drives refused ends the command with its own status and reason.
    auto prepareRefused = [&](int status) {
        std::string type;
        getfwerrordescription(status, description, type);
        return handleOutput(status, description);
    };
    // Modes 5 and F ready the drives before their one command; mode 7's transfer readies
    // them just before its last chunk.
    isPrepareDone = false;
    // The transfer call reports through these two members and not only by its result, so both
    // start clean.
    refusedPrepare_ = 0;
    if ((run.mode == kMode5 || run.mode == kModeF) && run.prepare) {
        if (const int status = frameCommand(run.drives, kPrepare, kAllDriveRefs, run.timeout, refs); status != 0) {
            return prepareRefused(status);
        }
        isPrepareDone = true;
    }
    // The transfer may free the array and put another in its place. Ownership is given up for the
    // call and taken back from whatever pointer it leaves; keeping it would free the old array
    // twice.
    QK8_REF_ARRAY* current = owner.release();
    const int result = issueParallelDriveFWDownload(run.drives, run.s.config, &current, run.mode, run.prepare,
                                                    run.fileName, description, run.activateNow, kPrepareTimeout);
    owner.reset(current);
    if (refusedPrepare_ != 0) {
        // Drives may already be readied although a prepare was refused, and they are still owed
        // the complete before the command ends.
        if (isPrepareDone) {
            frameCommand(run.drives, kComplete, kAllDrivesComplete, 0, nullptr);
        }
        return prepareRefused(refusedPrepare_);
    }
    // The drives an activation was sent to: a drive that left the transfer keeps its
    // transfer's failure, whatever the complete does.
    std::set<U16> activated;
    for (U16 i = 0; (run.mode == kModeF || run.mode == kModeE) && current != nullptr &&
                    i < current->arrayHeader.availableNumberOfElements;
         ++i) {
        activated.insert(current->refArray[i].qkDevRef.persistentId);
    }
    if (result != 0) {
        run.overall = lowByte(result);
        // For -1 no firmware text is looked up, and the description keeps its general wording.
        if (result != -1) {
            std::string type;
            getfwerrordescription(run.overall, description, type);
        }
    }
    // The complete is sent inside this condition. The tests behind it only decide whether the
    // table is looked at again, so moving them in front would leave prepared drives without their
    // complete.
    if (isPrepareDone && run.completes() && frameCommand(run.drives, kComplete, kAllDrivesComplete, 0, nullptr) == 0 &&
        !shownTable_.empty() && !before.empty()) {
        tableAfterTheComplete(run, before, activated, overallBefore, description);
    }
    return handleOutput(run.overall, description);
}

// Reads the saved status array again after the complete and notes each failed drive whose revision
// has changed, then has the table built a second time. A drive that failed on revision A and now
// runs B is noted with B and with whether an activation had been sent to it.
void DrvOrEncFWDwnldCp::tableAfterTheComplete(Run& run, const std::map<U16, std::string>& before,
                                              const std::set<U16>& activated, int overallBefore,
                                              std::string& description)
{
    const auto* a = reinterpret_cast<const QK8_PD_IO_STATUS_ARRAY*>(shownTable_.data());
    // The element size stated in the header may be larger than the struct but is never taken as
    // smaller, so a stated 0 cannot stall or divide by zero.
    const U32 stride = std::max<U32>(a->arrayHeader.sizeOfEachElementInBytes, sizeof(QK8_PD_IO_STATUS));
    const U32 entries = std::min<U32>(a->arrayHeader.availableNumberOfElements,
                                      static_cast<U32>((shownTable_.size() - sizeof(QK8_ARRAY_HEADER)) / stride));
    for (U32 i = 0; i < entries; ++i) {
        QK8_PD_IO_STATUS e{};
        // Copied out, because entries may lie further apart than the struct is long and plain
        // array indexing would then miss them.
        memcpy(&e, reinterpret_cast<const U8*>(a->_pdIoStatusArray) + i * stride, sizeof e);
        const U16 pid = e.ref.qkDevRef.persistentId;
        const auto was = before.find(pid);
        const bool failed = e.SCSIStatus != 0 || iocFailed(e);
        std::string now;
        if (failed && was != before.end() && run.drives->readDeviceRevision(pid, now) == 0 && now != was->second) {
            activatedBy_[pid] = {now, activated.count(pid) != 0};
        }
    }
    // Nothing changed, so the table already shown stands.
    if (activatedBy_.empty()) {
        return;
    }
    auto* table = reinterpret_cast<QK8_PD_IO_STATUS_ARRAY*>(shownTable_.data());
    // Replaces the table stored under the same key by the first call, this time with activatedBy_
    // filled.
    const int result = displayParallelErrorTable(run.s.config, &table, static_cast<U32>(shownTable_.size()));
    if (result == 0) {
        // No failure is left in the table, so the status goes back to what it was before the
        // transfer: 255 if some drives were named but not found, else 0.
        run.overall = overallBefore;
        description = kParallelText;
    } else {
        run.overall = lowByte(result);
    }
}

// Runs one parallel transfer in the given mode and turns the answers into rows. A result of 0 or 2
// with a marked status array means that the drives answered one by one, 2 when some of them
// failed; anything else is a refusal of the whole request. `*refs` may be replaced by a shorter
// array, which the caller then owns.
int DrvOrEncFWDwnldCp::issueParallelDriveFWDownload(DriveDataManager* m, ConfigDataManager* config,
                                                    QK8_REF_ARRAY** refs, U8 downloadMode, bool prepare,
                                                    std::string fileName, std::string errText, bool activateNow,
                                                    U16 timeout)
{
    if (m == nullptr) {
        return -1;
    }
    StatusArray status;
    status.build(*refs);
    // Taken before the transfer, since the reference array may shrink while the answers are still
    // sized by what was sent.
    const U16 sent = (*refs)->arrayHeader.availableNumberOfElements;
    int result = 0;
    switch (downloadMode) {
    case kModeF: {
        // The library gets a copy of the pointer, so the own array is not lost if another is put
        // in its place; adopt then sorts out which to free.
        QK8_PD_IO_STATUS_ARRAY* made = status.p;
        result = m->issue_ModeF_Parallel_Download(prepare, *refs, &made);
        status.adopt(made, sent);
        break;
    }
    case kModeE:
        // Stores the image without a prepare. Afterwards `*refs` holds the drives still taking
        // part, and the activation goes to them alone.
        result = m->issue_Mode_7_E_Parallel_Download(fileName, kWriteBufferModeE, false, refs, errText, &status.p,
                                                     chunkSize);
        // A result of 2 goes on as well: drives that took the image are activated even if others
        // failed, unless none is left.
        if ((result == 0 || result == 2) && activateNow && (*refs)->arrayHeader.availableNumberOfElements != 0) {
            bool activate = true;
            if (prepare) {
                if (const int prepared = m->issueDriveFWDownloadCommand(kPrepare, kAllDriveRefs, timeout, *refs);
                    prepared != 0) {
                    // The refusal becomes the command's result, and the stored images are not
                    // activated.
                    result = prepared;
                    std::string type;
                    getfwerrordescription(prepared, errText, type);
                    activate = false;
                } else {
                    isPrepareDone = true;
                }
            }
            if (activate) {
                const U16 left = (*refs)->arrayHeader.availableNumberOfElements;
                StatusArray second;
                second.build(*refs);
                QK8_PD_IO_STATUS_ARRAY* made = second.p;
                const int activated = m->issue_ModeF_Parallel_Download(prepare, *refs, &made);
                second.adopt(made, left);
                // An activation refused as a whole activated no drive: its reason is the
                // command's, and no drive reads as done.
                if ((activated != 0 && activated != 2) || !answered(second.p)) {
                    // An activation that reports 0 but marks no answers counts as failed and
                    // becomes -1.
                    result = activated != 0 ? activated : -1;
                    if (activated == 0) {
                        errText = message(CLI_STAT_ENCL_MODE_F_ACT_FAIL);
                    }
                } else {
                    result = activated;
                }
                // Each drive of the activation takes its answer; a drive that left the
                // download keeps the transfer's.
                if (result == 0 || result == 2) {
                    const U32 stride = std::max<U32>(second.p->arrayHeader.sizeOfEachElementInBytes, 16);
                    // Entries that fit in the array's bytes; together with the stated count this
                    // bounds the search below.
                    const U32 held = (second.bytes - sizeof(QK8_ARRAY_HEADER)) / stride;
                    const U32 answered = std::min<U32>(second.p->arrayHeader.availableNumberOfElements, held);
                    // Answers are matched by id because the positions differ: if drive B of A, B,
                    // C fails the transfer, the activation array holds A and C, and C moves from
                    // index 2 to 1. B finds no match and keeps its transfer status.
                    for (U16 i = 0; i < status.p->arrayHeader.availableNumberOfElements; ++i) {
                        QK8_PD_IO_STATUS& e = status.p->_pdIoStatusArray[i];
                        for (U32 j = 0; j < answered; ++j) {
                            QK8_PD_IO_STATUS a{};
                            memcpy(&a, reinterpret_cast<const U8*>(second.p->_pdIoStatusArray) + j * stride, sizeof a);
                            if (a.ref.qkDevRef.persistentId == e.ref.qkDevRef.persistentId) {
                                e.IOCLogInfo = a.IOCLogInfo;
                                e.IOCStatus = a.IOCStatus;
                                e.SCSIStatus = a.SCSIStatus;
                                e.senseKey = a.senseKey;
                                e.asc = a.asc;
                                e.ascq = a.ascq;
                                break;
                            }
                        }
                    }
                }
            }
        }
        break;
    case kMode7: {
        // Filled by the transfer: whether chunks were taken, and the status of the prepare if one
        // was sent.
        DriveDataManager::MirroredPrepare readying;
        readying.timeout = timeout;
        result = m->issue_Mode_7_E_Parallel_Download(fileName, kWriteBufferMode7, prepare, refs, errText, &status.p,
                                                     chunkSize, &readying);
        // Chunks taken with the prepare asked for leave the drives readied, as a prepare
        // taken does: either way the complete is owed.
        isPrepareDone = readying.chunkTaken || readying.status == 0;
        // A prepare that was never sent has no status. It does not equal 0 above, so it marks
        // nothing as done, and here it reads as 0, so it is not a refusal.
        if (readying.status.value_or(0) != 0) {
            refusedPrepare_ = *readying.status;
            return refusedPrepare_;
        }
        break;
    }
    case kMode5: {
        QK8_PD_IO_STATUS_ARRAY* made = status.p;
        result = m->issue_Mode5_Parallel_Download(prepare, fileName, *refs, errText, &made);
        status.adopt(made, sent);
        break;
    }
    default:
        break;
    }
    // Only answers drive by drive make rows; a code of 2 without them is the IOC's busy
    // status, not some drives failing.
    if ((result == 0 || result == 2) && answered(status.p)) {
        // A byte copy, because `status` is freed on return and tableAfterTheComplete needs the
        // answers later.
        shownTable_.assign(reinterpret_cast<const U8*>(status.p), reinterpret_cast<const U8*>(status.p) + status.bytes);
        return displayParallelErrorTable(config, &status.p, status.bytes);
    }
    // Reached with 0 only when no drive answered, which must not pass for success.
    if (result == 0) {
        result = -1;
    }
    // Rows already present, such as those of drives not found, are left alone; otherwise one row
    // with "-" for the drive carries the reason.
    if (arrStat.Empty()) {
        std::string type = "CLI";
        if (result != -1) {
            getfwerrordescription(result, errText, type);
        }
        char dash[] = "-";
        buildDrvCmdStatus(dash, kNoPid, errText.data(), type, result);
    }
    return result;
}

// Writes a row for each entry and answers the code of the last failing one, or 0. It can run twice
// in one command: first with activatedBy_ empty, then after the complete with the drives whose
// revision changed.
int DrvOrEncFWDwnldCp::displayParallelErrorTable(ConfigDataManager* config, QK8_PD_IO_STATUS_ARRAY** statusArray,
                                                 U32 bytes)
{
    SplFlag = true;
    int result = 0;
    json::Array rows;
    const QK8_PD_IO_STATUS_ARRAY* a = *statusArray;
    // Entries are read only inside the array's bytes, at least a whole entry apart.
    const U32 stride = std::max<U32>(a->arrayHeader.sizeOfEachElementInBytes, sizeof(QK8_PD_IO_STATUS));
    // The length is compared first because the unsigned subtraction would wrap for a shorter
    // array. With an 8-byte header and 16-byte entries, 72 bytes hold 4; a stated count of 3 then
    // limits the loop to 3.
    const U32 held = bytes > sizeof(QK8_ARRAY_HEADER) ? (bytes - sizeof(QK8_ARRAY_HEADER)) / stride : 0;
    const U32 entries = std::min<U32>(a->arrayHeader.availableNumberOfElements, held);
    for (U32 i = 0; i < entries; ++i) {
        QK8_PD_IO_STATUS e{};
        memcpy(&e, reinterpret_cast<const U8*>(a->_pdIoStatusArray) + i * stride, sizeof e);
        json::Object row;
        // Stays "-" when the configuration does not know the drive or its place cannot be read;
        // the row is written all the same.
        std::string drive = "-";
        PhysicalDevice* pd = config != nullptr ? config->searchPd(e.ref.qkDevRef.persistentId, 0xFFFF) : nullptr;
        U16 encl = 0, slot = 0;
        if (pd != nullptr && pd->getEnclDeviceId(&encl) == 0 && pd->getSlotNumber(&slot) == 0) {
            char text[32];
            snprintf(text, sizeof text, "%d:%d", encl, slot);
            drive = text;
        }
        row["Drive"] = json::String(drive);
        const bool scsiFailed = e.SCSIStatus != 0;
        // The SCSI status comes first, and the IOC status counts only when that is 0. An entry
        // with SCSI status 0 and an underrun is therefore a success.
        const bool ioc = !scsiFailed && iocFailed(e);
        std::string text, type;
        int code = 0;
        if (scsiFailed) {
            text = ResponseHandler::getSCSIStatusMsg(e.SCSIStatus);
            // The sense values are added for a check condition only, the status that sense data
            // belongs to.
            if (e.SCSIStatus == kCheckCondition) {
                char formatted[512];
                snprintf(formatted, sizeof formatted, "%s (Key/ASC/ASCQ:0x%x/0x%x/0x%x)", text.c_str(), e.senseKey,
                         e.asc, e.ascq);
                text = formatted;
            }
            type = "SCSI";
            code = e.SCSIStatus;
        } else if (ioc) {
            text = ResponseHandler::getIOCLogStatusText(e.IOCStatus);
            if (e.IOCLogInfo != 0) {
                char formatted[512];
                snprintf(formatted, sizeof formatted, "%s IOC LogInfo:0x%x", text.c_str(), e.IOCLogInfo);
                text = formatted;
            }
            type = "IOC";
            code = e.IOCStatus;
        }
        const auto activated = activatedBy_.find(e.ref.qkDevRef.persistentId);
        const bool changed = code != 0 && activated != activatedBy_.end();
        // A drive whose own activation was refused but that runs the new image becomes a success
        // row and leaves `result` alone. If no activation was sent to it, it stays a failure and
        // its text gains the remark.
        if (changed && activated->second.activation) {
            activatedRow(row, text, activated->second.revision);
        } else if (code != 0) {
            row["Status"] = json::String("Failure");
            row["ErrType"] = json::String(type);
            row["ErrCd"] = json::Number(code);
            row["ErrMsg"] = json::String(changed ? text + " " + waitingText(activated->second.revision) : text);
            result = code;
        } else {
            row["Status"] = json::String("Success");
            row["ErrType"] = json::String("-");
            row["ErrCd"] = json::String("-");
            row["ErrMsg"] = json::String("-");
        }
        rows.Insert(std::move(row));
    }
    objObj["Drive Firmware Download status"] = rows;
    return result;
}

// Sends the image to the named enclosures in turn, each through its SES device. An enclosure that
// is unknown or has no such device gets a row and the loop goes on. The no-prepare option is not
// looked at here.
int DrvOrEncFWDwnldCp::enclosureFlow(Run& run)
{
    KeyValueAdapter& o = *run.o;
    run.bufferId = o(TOKEN_BUFFERID) ? static_cast<U8>(*o(TOKEN_BUFFERID, 0)) : 0;
    ArrayList<CLI_ENCL_INFO*> enclosures(4);
    // Frees the list's elements on every way out. Being declared after `enclosures`, it is
    // destroyed before it, while the list still exists.
    struct Release {
        ArrayList<CLI_ENCL_INFO*>& l;
        ~Release() { deleteElements(l); }
    } release{enclosures};
    if (const int status = run.drives->getAllEnclosureList(&enclosures); status != 0) {
        std::string text, type;
        getfwerrordescription(status, text, type);
        return handleOutput(status, text);
    }
    const int count = o(TOKEN_OBJ_ENCLOSURE);
    for (int k = 0; k < count; ++k) {
        const U16 id = static_cast<U16>(*o(TOKEN_OBJ_ENCLOSURE, k));
        snprintf(object_, sizeof object_, "%d", id);
        // Rows name an enclosure by its id alone; the SES device's id is used only for the
        // commands.
        objectPid_ = kNoPid;
        const CLI_ENCL_INFO* found = nullptr;
        for (U16 i = 0; i < enclosures.getCount() && found == nullptr; ++i) {
            if (enclosures.get(i)->deviceId == id) {
                found = enclosures.get(i);
            }
        }
        auto refused = [&](const std::string& text, int status) {
            run.overall = kGenericFailure;
            targetRow(status, text, "CLI");
        };
        if (found == nullptr) {
            refused(message(CLI_STAT_ENCL_INVALID), -1);
            continue;
        }
        if (found->enclSesDeviceId == 0xFFFF) {
            refused("Enclosure does not have SES device", -1);
            continue;
        }
        PhysicalDevice* ses = run.s.config->getPd(found->enclSesDeviceId, 0xFFFF, 0xFFFF);
        if (ses == nullptr) {
            refused(message(CLI_STAT_DRV_GET_FAIL), -1);
            continue;
        }
        U32 ref = 0;
        if (const int status = ses->getDeviceRef(&ref); status != 0) {
            refused(message(CLI_STAT_DRV_GET_FAIL), status);
            continue;
        }
        isPrepareDone = false;
        // Modes 5 and F are prepared here, mode 7 within its transfer, and mode E only ahead of
        // its activation.
        if ((run.mode == kMode5 || run.mode == kModeF) && !prepareTarget(run, ref, true)) {
            continue;
        }
        progressLine(CLI_STAT_DRV_DWN_IN_PROG);
        if (issueDriveOrEnclosureFWDownload(run.drives, run.mode, run.timeout, run.fileName, id, kNoSlot,
                                            found->enclSesDeviceId, ref, true, kEnclosureInterface, "", run.activateNow,
                                            true, run.bufferId) != 0) {
            run.overall = kGenericFailure;
        } else {
            // Written before the complete is sent, so it speaks of the transfer alone.
            targetRow(0, message(CLI_STAT_ENCL_IN_PROGRESS), "CLI");
        }
        // False gives a failed complete a row of its own beside the one above. The counts that
        // finish compares are not raised for enclosures.
        completeTarget(run, ref, false);
    }
    return finish(run, "Enclosure Firmware Download ");
}

// Transfers the image to one target in the given mode. A failure writes its row here and its
// status is returned; a success writes none and leaves the row to the caller. In modes 7 and E the
// prepare is sent from here, and isPrepareDone tells the caller to follow with the complete.
int DrvOrEncFWDwnldCp::issueDriveOrEnclosureFWDownload(DriveDataManager* m, U8 downloadMode, U16 timeout,
                                                       std::string fileName, U16 enclId, U16 slot, U16 devicePid,
                                                       U32 deviceRef, bool isEnclosure, U16 interfaceType,
                                                       std::string errText, bool activateNow, bool prepare, U8 bufferId)
{
    if (isEnclosure) {
        snprintf(object_, sizeof object_, "%d", enclId);
        objectPid_ = kNoPid;
    } else {
        snprintf(object_, sizeof object_, "%d:%d", enclId, slot);
        objectPid_ = devicePid;
    }
    if (m == nullptr) {
        return -1;
    }
    // The row of a failure: the transfer's own text, else the response's, else the mode's.
    auto failed = [&](int status, int modeMessage, bool transferText) {
        std::string text, type;
        // The transfer calls fill errText. Prepare and activation failures pass false, so that
        // they are explained by the response to their own command.
        if (transferText && !errText.empty()) {
            text = errText;
            type = "CLI";
        } else {
            getfwerrordescription(status, text, type);
            if (text.empty()) {
                text = message(modeMessage);
                type = "CLI";
            }
        }
        targetRow(status, text, type);
        return status;
    };
    int status = 0;
    switch (downloadMode) {
    case kMode7:
        status = m->issue_Mode7_PDFWDownload(fileName, devicePid, static_cast<U8>(interfaceType), errText, deviceRef,
                                             timeout, prepare, bufferId, chunkSize);
        // Marked only when the whole transfer succeeded, as the single transfer reports its
        // prepare in no other way.
        if (status == 0 && prepare) {
            isPrepareDone = true;
        }
        return status != 0 ? failed(status, CLI_STAT_ENCL_MODE_7_FAIL, true) : 0;
    case kMode5:
        status = m->issue_Mode5_PDFWDownload(fileName, devicePid, static_cast<U8>(interfaceType), errText, bufferId);
        return status != 0 ? failed(status, CLI_STAT_ENCL_MODE_5_FAIL, true) : 0;
    case kModeE:
        status = m->issue_ModeE_PDFWDownload(fileName, devicePid, errText, bufferId, chunkSize);
        if (status != 0) {
            return failed(status, CLI_STAT_ENCL_MODE_E_FAIL, true);
        }
        // The image is only stored: no prepare is sent, and completes() answers false, so no
        // complete follows.
        if (!activateNow) {
            return 0;
        }
        if (prepare) {
            // Sent between storing and activating, since the activation is the step the target has
            // to be ready for.
            if (const int prepared = frameCommand(m, kPrepare, deviceRef, timeout, nullptr); prepared != 0) {
                return failed(prepared, CLI_STAT_DRV_PREP_FAIL, false);
            }
            isPrepareDone = true;
        }
        status = m->issue_ModeF_PDFWDownload(devicePid, bufferId);
        return status != 0 ? failed(status, CLI_STAT_ENCL_MODE_F_ACT_FAIL, false) : 0;
    case kModeF:
        // Sends no image, only the activation of one already stored, which is why no file name is
        // passed.
        status = m->issue_ModeF_PDFWDownload(devicePid, bufferId);
        return status != 0 ? failed(status, CLI_STAT_ENCL_MODE_F_FAIL, false) : 0;
    default:
        return 0;
    }
}
