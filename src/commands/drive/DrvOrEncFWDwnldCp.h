#pragma once
// Writes a firmware image to drives (one after the other, or all at once through the
// controller's mirrored drive I/O) or to enclosures through their SES devices, by
// WRITE BUFFER in one of four download modes, framed by the controller's prepare and
// complete commands.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class Controller;
namespace json {
class Object;
}
struct QK8_REF_ARRAY;
struct QK8_PD_IO_STATUS_ARRAY;

class DrvOrEncFWDwnldCp : public CpOf<DrvOrEncFWDwnldCp> {
 public:
    static constexpr const char* kCpName = "DrvOrEncFWDwnldCp";
    static constexpr U16 kCpId = TOKEN_CPID_PD_FW_DOWNLOAD;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    DrvOrEncFWDwnldCp();
    int process(CpController* cpController, ParsedObject* parsed) override;
    ~DrvOrEncFWDwnldCp() override {}

    // One target: 0, or the failing status after adding the target's failure row.
    int issueDriveOrEnclosureFWDownload(DriveDataManager* m, U8 downloadMode, U16 timeout, std::string fileName,
                                        U16 enclId, U16 slot, U16 devicePid, U32 deviceRef, bool isEnclosure,
                                        U16 interfaceType, std::string errText, bool activateNow, bool prepare,
                                        U8 bufferId);
    // All drives of the reference array at once: 0, 2 (some drives failed; the table
    // says which), -1 or a status.
    int issueParallelDriveFWDownload(DriveDataManager* m, ConfigDataManager* config, QK8_REF_ARRAY** refs,
                                     U8 downloadMode, bool prepare, std::string fileName, std::string errText,
                                     bool activateNow, U16 timeout);
    // The per-drive table of a status array holding `bytes` bytes: the status of the
    // last failing drive, 0 when none failed.
    int displayParallelErrorTable(ConfigDataManager* config, QK8_PD_IO_STATUS_ARRAY** status, U32 bytes);

    bool isPrepareDone = false;
    U32 chunkSize = 32768;

 private:
    struct Run;
    int driveFlow(Run& run);
    int parallelFlow(Run& run);
    int enclosureFlow(Run& run);
    // The failure row of a target.
    void targetRow(int status, const std::string& text, const std::string& type);
    int frameCommand(DriveDataManager* m, U8 type, U32 ref, U16 timeout, QK8_REF_ARRAY* refs);
    // A reading of the target that failed: its row with the response's text, else the
    // catalogue's `fallback`; the command fails.
    void readFailedRow(Run& run, int status, int fallback);
    // The prepare of one target; false after its failure row.
    bool prepareTarget(Run& run, U32 ref, bool cliFallback);
    // The complete command a prepared target owes, unless mode E stores the image only;
    // false after its failure row (which says so when the target `kept` its image).
    bool completeTarget(Run& run, U32 ref, bool kept);
    // After a failed download and the complete that followed it, when the drive now runs
    // another revision than `before`: a refused activation's row becomes the row of a drive
    // done that names the refusal (the command's status is what it was before the drive);
    // a failed transfer's row also names the waiting image the drive now runs.
    void activatedByComplete(Run& run, U16 pid, const std::string& before, int overallBefore);
    // After the complete of a parallel download: the table again, each failed drive that now
    // runs another revision than `before` shown as done with its refusal named when it is
    // one of the `activated`, else failed and naming the waiting image it now runs; the
    // command's status and description follow it.
    void tableAfterTheComplete(Run& run, const std::map<U16, std::string>& before, const std::set<U16>& activated,
                               int overallBefore, std::string& description);
    // The message of a drive whose refused activation the complete made: the refusal, and
    // the revision it runs.
    static std::string activatedText(const std::string& refusal, const std::string& revision);
    void activatedRow(json::Object& row, const std::string& refusal, const std::string& revision);
    static std::string waitingText(const std::string& revision);
    // The ending: on success the rows under `section` too.
    int finish(Run& run, const char* section);

    // The target being written: its row text and persistent id (0xFFFF: an enclosure).
    char object_[64] = {};
    U16 objectPid_ = 0xFFFF;
    // The last row written.
    struct LastRow {
        int status = 0;
        std::string text, type;
    } lastRow_;
    // The status array the parallel table was last shown from, and the drives the
    // complete activated after their activation was refused, with the revision they run.
    std::vector<U8> shownTable_;
    struct Activated {
        std::string revision;
        bool activation = false;  // its activation was refused, rather than its transfer
    };
    std::map<U16, Activated> activatedBy_;
    // The code of the prepare for all drives that a mode 7 transfer had refused, else 0.
    int refusedPrepare_ = 0;
};
