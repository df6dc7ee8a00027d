/*
 * Saves the firmware's terminal log to a file or clears it, through diagnostic buffer requests.
 * Saving goes in the order pause, upload, resume, and the resume is sent whether or not the upload
 * worked. The buffer type that accepted the pause stays in diagType, so upload and resume address
 * the same buffer. Refused requests go through failed, which picks the text to show.
 */
#include "commands/controller/GetTermlogCp.h"

#include "data/controller/CtrlDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"
#include "wire/MpiWire.h"

namespace {

constexpr U8 kTtyBuffer = 0x30, kFdlBuffer = 0x20;
constexpr U8 kPause = 2, kResume = 3, kClear = 4;

}  // namespace

int GetTermlogCp::failed(int status, std::string errMsg, const char* fallback)
{
    if (errMsg.empty()) {
        getfwerrordescription(status, errMsg, errTypeStr);
    }
    return handleOutput(status, errMsg.empty() ? fallback : errMsg);
}

int GetTermlogCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    KeyValueAdapter& options = *s.options;
    CtrlDataManager* ctrl = s.ctrl;
    MPI3_IOC_FACTS_DATA facts{};
    if (ctrl->getIOCFactsData(&facts) != 0) {
        // Zeroed facts make DiagTtySize 0, so a controller whose facts cannot be read has its
        // delete refused as unsupported. Saving does not look at the facts.
        facts = MPI3_IOC_FACTS_DATA{};
    }
    std::string errMsg;
    if (options(TOKEN_DELETE) != 0) {
        if (facts.DiagTtySize == 0) {
            return handleOutput(-1, rows::words()->getCliMessage(CLI_UNSUPPORTED_CMD));
        }
        diagType = kTtyBuffer;
        diagAction = kClear;
        if (const int status = ctrl->issueDiagBufferManage(diagType, diagAction, errMsg)) {
            return failed(status, errMsg, "Failed to delete termlog");
        }
        return handleOutput(0, "Delete Termlog Success");
    }
    fileName = options(TOKEN_FILEPATH) != 0 ? options(TOKEN_FILEPATH, 0)->getValue() : std::string();
    if (fileName.empty()) {
        return handleOutput(-1, "File Name is not valid");
    }
    diagType = kTtyBuffer;
    diagAction = kPause;
    int status = ctrl->issueDiagBufferManage(diagType, diagAction, errMsg);
    if (status != 0) {
        // The pause failed for the first buffer type, so the second is tried. The old error text
        // is cleared first, or it could be shown for the second failure.
        diagType = kFdlBuffer;
        errMsg.clear();
        status = ctrl->issueDiagBufferManage(diagType, diagAction, errMsg);
        if (status != 0) {
            return failed(status, errMsg, "Failed to get termlog");
        }
    }
    const int uploaded = ctrl->issueDiagBufferUpload(diagType, fileName, errMsg);
    // The log keeps running whatever became of the copy; the upload's failure is the answer.
    diagAction = kResume;
    // A separate string keeps the text of a failed upload from being mixed with the resume's.
    std::string resumeMsg;
    const int resumed = ctrl->issueDiagBufferManage(diagType, diagAction, resumeMsg);
    if (uploaded != 0) {
        return failed(uploaded, errMsg, "Failed to get termlog");
    }
    if (resumed != 0) {
        return failed(resumed, resumeMsg, "Failed to get termlog");
    }
    return handleOutput(0, "Show termlog success");
}
