#pragma once
// The system command "get": "get otc" collects in one run the diagnostic data of every
// controller of the host (show all, phys, a dump of its configuration pages, its host
// trace buffer, snapdumps and firmware image, the reports of its enclosures' expanders)
// and the driver's lines of the kernel log into one folder tree; "get rttdump" is
// refused. The tree is written for a run as root in folders others may reach: its
// directories are the running user's own and private, its files are made afresh.
#include <cstdio>
#include <functional>
#include <string>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class CpController;
class CpControllerMgmt;
struct CLI_ENCL_INFO;
class RequestedOutput;
class DriveDataManager;

class SystemGetCp : public CpOf<SystemGetCp> {
 public:
    static constexpr const char* kCpName = "SystemGetCp";
    static constexpr U16 kCpId = TOKEN_CPID_SYSTEM_GET;
    static constexpr U8 kCpTypes = cptype::kNoController;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~SystemGetCp() override;

    int collectOtc(ParsedObject* parsed, KeyValueAdapter& o);
    // folder/index-HBA/ or folder/index-HBA/expIndex-Enclosure into folderName, made
    // with its missing parents; -1 when it cannot be made or used (a path longer than
    // 511 characters, a link, a folder of another user or one others may write).
    int createFolderWithIndexPrefix(int index, std::string folder, bool isExpander, unsigned short expIndex);

    int processShowAll(CpController* cpController, ParsedObject* parsed);
    int processPhyInfo(CpController* cpController, ParsedObject* parsed);
    int processCfgDumpAll(CtrlDataManager* m);
    int processHTB(CtrlDataManager* m);
    int processSnapdump(CtrlDataManager* m);
    int processImageUpload(CtrlDataManager* m);
    int processEventsLogs(std::string folder);

    U16 ctrlIndex = 0;
    int overallStat = 0;
    CpControllerMgmt* CpCtrlMgmtPtr = nullptr;
    ArrayList<CpController*>* cpControllerListPtr = nullptr;
    char folderName[512] = {};

    // Opens a file of the current folder for writing afresh through `out`: a link or
    // other entry not ours planted there is removed, an earlier file of ours stays until
    // the whole new one replaces it. Null when the folder could not be made or used, or
    // the file not made.
    FILE* replaceFile(const std::string& name, RequestedOutput& out);

 private:
    // The enclosure steps of one controller over its enclosure records, and the
    // reports of one enclosure into its folder.
    int processEnclosures(DriveDataManager& drives, ArrayList<CLI_ENCL_INFO*>& list, int index);
    int enclosureReports(DriveDataManager& drives, const CLI_ENCL_INFO& e, bool sas4, bool sas35);
    // The appended document of a step: written into the folder's `name`.
    void redirectTo(const std::string& name);
    // Ends a step's document: the appended file closed, the shared output state
    // cleared. A document lost on its way to its file fails its step (-1 for a status
    // 0), not the next one, and is named in the result.
    int endDocument(int status);

    // Ends a file of the collection written whole: -1 when a write, the flush or the
    // close failed (the file is then as it was and, the first time, named in the result).
    int closeCollected(RequestedOutput& out, const std::string& path);
    // Keeps the first file of the collection that could not be written whole.
    void noteLost(const std::string& path);
    // Keeps the collection's first failure, as its result names it after "OTC ".
    void noteFailure(const std::string& what);
    // Prints a step's progress line and runs it; a step that fails is named by its line
    // and its folder, unless an earlier failure was.
    int runStep(const char* line, const std::function<int()>& step);
    void noteStepFailure(const char* line);
    std::string pathInFolder(const std::string& name) const;

    std::string collectionFolder_;
    bool folderUsable_ = false;
    std::string failure_;
    std::string document_;  // the file the step's document is appended to, while it is
};
