#pragma once
// The system commands, which name no controller: the system summary ("show", "show
// all"), the controller count, the contents of a firmware package file ("show file=")
// and "verify", which this build does not support. They print their own status block.
#include <string>

#include "base/Types.h"
#include "commands/controller/ImageHandler.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class CpControllerMgmt;

class ShowSystemCp : public CpOf<ShowSystemCp> {
 public:
    static constexpr const char* kCpName = "ShowSystemCp";
    static constexpr U16 kCpId = TOKEN_CPID_SYSTEM_SHOW;
    static constexpr U8 kCpTypes = cptype::kNoController;

    ShowSystemCp()
        : CpCtrlMgmtPtr(nullptr), cpControllerListPtr(nullptr), ctrlOEM(0), fileBuffer(nullptr), documentLost(false)
    {
    }
    int process(CpController* cpController, ParsedObject* parsed) override;
    ~ShowSystemCp() override;

    void getHeadline(json::Object& objStat);
    void PrintCtrlCount(U8 ctrlCount, bool inSafeMode);
    U32 GetBasicSystemInfo(U8 ctrlCount, json::Object& objResp);
    U32 ShowSystemSummary(U8 ctrlCount, ParsedObject* parsed);
    std::string getCtrlLegends();
    int ShowFirmwareImage(KeyValueAdapter& options);

 private:
    ShowSystemCp(const ShowSystemCp&) = delete;
    ShowSystemCp& operator=(const ShowSystemCp&) = delete;

    // The command as the options choose it; process adds the fate of its documents.
    int runCommand(CpController* cpController, ParsedObject* parsed);
    // Prints a document with its own status block; notes when it was lost.
    void print(json::Object& objStat, json::Object& objResp);
    // The failure output of the package show: its status block and whatever the shared
    // response object holds.
    int printImageFailure(json::Object& objStat, const std::string& description, int status);

    CpControllerMgmt* CpCtrlMgmtPtr;
    ArrayList<CpController*>* cpControllerListPtr;
    U8 ctrlOEM;
    ImageHandler imgHandler;
    U8* fileBuffer;     // the package file, owned by imgHandler
    bool documentLost;  // a document did not reach the output file
};
