#pragma once
// The result side of every command processor: the per-command output state, the output
// document ("Command Status" and "Response Data") and its printing by the run's writer.
#include <string>

#include "base/Types.h"
#include "output/json/Elements.h"

class ControllerId;
class Controller;

// True when the command addresses its controller by SAS address; set by the front end.
extern bool isSASObjController;

class CLIHelper
{
public:
    CLIHelper();
    virtual ~CLIHelper();

    static CLIHelper* getInstance();

    int handleOutput(int retCode, std::string opStat);
    void buildnPrintObj(json::Object& objStat, json::Object& objObj);
    void write(json::Object& objStat);
    void setError(int retCode, std::string opStat);

    static void setctrlId(ControllerId* id);
    static U8 getctrlId() { return ctrlId; }
    static void setController(Controller* controller) { controllerPtr_ = controller; }
    static void setCtrlSasAddr(char* sasAddr);
    static char* getSasAddr() { return strSasAddr_; }
    static char* getCtrlIDorSasAddr() { return strCtrlIDOrSasAddr_; }
    static void setCtrlSafeModeStatus(U8 safeMode) { inSafeMode = safeMode != 0; }
    static void setCtrlCompatibilityWarningCondition(U8 warning) { compatibilityWarning = warning != 0; }
    static void setCtrlStatus(U32 status) { adapterStatus_ = status; }
    static U32 getCtrlStatus() { return adapterStatus_; }
    static bool getCompatibilityWarningCondition() { return compatibilityWarning; }
    static bool getSafeModeStatus();

    void PrintOtcObj();

    static char* ltrim(char* text);
    static char* rtrim(char* stringPtr);
    static char* trim(char* text);
    static int isValidCharArrayRange(char* data, U32 maxBytes, U8 charType);
    static const char* getEncAlgorithmName(U8 encAlgo, int* keySize);
    static const char* getAutoAssignPolicyName(U8 policy);
    static const char* getCacheBypassIOSize(U8 bypassSize);

    int BuildJsonResponse(int retCode, std::string opStat, json::Object& objObj, json::Object& objStat);
    int BuildnPrntJsonResponse(int retCode, std::string opStat, json::Object& objObj, json::Object& objStat);

    std::string& errorDesc;
    std::string& OprStr;
    std::string& errTypeStr;
    std::string& cmdDescription;
    char msgStr[200];
    json::Array& arrStat;
    json::Array& arrObjObj;
    json::Object& objObj;

    static int errorCode;
    static bool errorHandled;
    static bool KivLogCmd;
    static bool SplFlag;
    static U8 resetStatus;
    static U8 ctrlId;
    static bool NoCtrlCase;
    static Controller* controllerPtr_;
    static bool inSafeMode;
    static bool compatibilityWarning;
    static U32 adapterStatus_;
    static char strSasAddr_[20];
    static char strCtrlIDOrSasAddr_[30];

    // Seams into the layers above this library, filled in by them at start-up.
    // Display number of a discovered controller (front end); unset: 0.
    static U8 (*displayIdHook)(ControllerId* id);
    // Fresh safe-mode read of the controller's data manager: 0 and *safeMode set, or the
    // failed read's status; unset: the controller counts as not in safe mode.
    static int (*safeModeHook)(Controller* controller, bool* safeMode);
    // The program's version text (show commands); unset: an empty text.
    static void (*cliVersionHook)(char* buf, unsigned long len);
    // The host's operating-system version (the system service by default; tests pin it).
    static void (*osVersionHook)(char* buf);

    // Test support only: every static back to its start value, holders emptied, the
    // version hooks restored.
    static void resetForTest();

private:
    CLIHelper(const CLIHelper&) = delete;
    CLIHelper& operator=(const CLIHelper&) = delete;
};

int sortU16ListFunc(U16* a, U16* b);
int sortU8ListFunc(U8* a, U8* b);
