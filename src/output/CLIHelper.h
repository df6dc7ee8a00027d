#pragma once
// The result side of every command processor: the per-command output state, the output
// document ("Command Status" and "Response Data") and its printing by the run's writer.
#include <string>

#include "base/Types.h"
#include "output/json/Elements.h"

class ControllerId;
class Controller;
struct QK8_CTRL_FUNC_INFO;
struct QK8_CTRL_FUNC_PROPERTIES;
union AK8_HOST_DIAG_BUFFER_TRIGGER_DATA;

// True when the command addresses its controller by SAS address; set by the front end.
extern bool isSASObjController;

class CLIHelper {
 public:
    CLIHelper();
    virtual ~CLIHelper();

    static CLIHelper* getInstance();

    int handleOutput(int retCode, std::string opStat);
    // False when the document did not reach the output file of the "logfile" option
    // (reported on standard output as writeDocument does): the run then failed.
    bool buildnPrintObj(json::Object& objStat, json::Object& objObj);
    void write(json::Object& objStat);
    void setError(int retCode, std::string opStat);

    // Writes one document like write. When the output file of the "logfile" option
    // could not be made, the rest of the run goes to standard output and a second
    // document there says so, naming `controller` (null: none); returns false then.
    static bool writeDocument(json::Object& document, const char* controller, bool safeMode);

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

    // Status rows of operations on properties, drives and virtual drives
    // (rows/StatusRows.cpp), and the texts of the last error that fill them.
    void formOpStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType,
                    std::string driveStr, U16 pdPid);
    void buildDrvCmdStatus(char* PtrDrvNumStr, U16 drivePID, char* PtrCmdDescStr, std::string errType, int statusCode);
    void crtDtldStatusForLdOp(U16 ldNumber, std::string VdProp, int retCode, std::string opStat, json::Object& objStat,
                              std::string errType);
    void getfwerrordescription(int error, std::string& returnMsg, std::string& errType);
    // PtrStatStr holds at least 512 bytes.
    void getFWErrorMsg(U32 statCode, char* PtrStatStr, std::string& errType);
    // PtrStatStr holds at least 200 bytes; the reason is reported once.
    void getReasonCodeMsg(char* PtrStatStr);
    // The last SCSI failure's reason-code description, when there is one, becomes the
    // command description; true when it did.
    bool takeReasonCodeDescription();

    // Phy and link rows (rows/PhyRows.cpp). 255 in a phy, port or link byte means all.
    void formLinkStateOpStat(int retCode, U8 linkNum, U16 phyNum, std::string state, std::string msg,
                             json::Object& objStat, std::string errType);
    void formPhySetOpStat(int retCode, U8 portNum, U16 phyNum, std::string state, std::string msg,
                          json::Object& objStat, std::string errType);
    void formPhyStateOpStat(int retCode, U8 portNum, std::string state, std::string msg, json::Object& objStat,
                            std::string errType);
    void formPhySpeedShowOpStat(int retCode, U8 phyNum, std::string speed, std::string msg, json::Object& objStat,
                                std::string errType);
    void formPCIePhySpeedShowOpStat(int retCode, U8 linkNum, std::string speed, std::string msg, json::Object& objStat,
                                    std::string errType);
    void formPhyShowOpStat(int retCode, U16 phyNum, std::string msg, json::Object& objStat, std::string errType);
    void formPhyResetOpStat(int retCode, U16 phyNum, std::string msg, json::Object& objStat, std::string errType);

    // Snapdump, personality, comparison, enclosure, driver RTT and auto-configuration
    // rows (rows/SnapdumpRows.cpp).
    void formSnapdumpInfoOpStat(std::string snapdumpTime, U32 snapDumpSizeInBytes, U16 snapDumpId,
                                U8 snapDumpTriggerType, json::Object& objStat, bool isMsAfterBoot);
    void formPersonalityInfoOpStat(int personalityId, std::string personalityName, bool isCurrent, bool isRequested,
                                   bool isMutable, bool isMutableWithForce, json::Object& objStat);
    void formSnapdumpOpStat(U16 snapDumpId, U32 errCode, std::string errMsg, json::Object& objStat,
                            std::string errType);
    void formCompareOpStat(bool isNumric, json::Object& objStat, std::string key, U32 currVal, U32 defVal,
                           std::string currValStr, std::string defValStr, bool israte);
    void enclDetailedErrStatus(U16 EncNumber, int retCode, std::string partialErrStat, json::Object& objStat,
                               std::string errType);
    int buildDriverRTTCmdStatus(int ctrlId, int statusCode, std::string errMsg, std::string errType);
    void formAutoCfgStat(std::string key, std::string msg, json::Object& objStat);

    // Host diagnostic buffer and driver trigger rows (rows/DiagBufferRows.cpp).
    void formDiagBufferQueryObj(json::Object& objStat, U8 bufType, U8 bufStatus, U8 bufTriggerType, U16 bufSize,
                                U8 trigFormat, AK8_HOST_DIAG_BUFFER_TRIGGER_DATA trigData);
    void formDiagEventObj(json::Object& objStat, int index, U8 flags, U8 event);
    void formDiagScsiObj(json::Object& objStat, int index, U8 flags, U8 senseKey, U8 asc, U8 ascq);
    void formDiagMpiObj(json::Object& objStat, int index, U8 flags, U32 iocLogInfo, U16 iocstatus);

    // Controller-function rows (rows/FunctionRows.cpp). Function id 255 names no function.
    void formFuncInfoOpStat(json::Object& objStat, QK8_CTRL_FUNC_INFO* currInfo, QK8_CTRL_FUNC_INFO* popInfo);
    void formFuncDetInfoOpStat(json::Object& objStat, QK8_CTRL_FUNC_INFO* currInfo, QK8_CTRL_FUNC_INFO* popInfo,
                               QK8_CTRL_FUNC_PROPERTIES funcProp, QK8_CTRL_FUNC_PROPERTIES popFuncProp);
    void formLDFuncMapOpStat(json::Object& objStat, U8 funcId, bool state, U16 ldid, std::string ldstate, bool mgmt);
    void formVDFuncRefOpStat(json::Object& objStat, U16 ldid, std::string ldstate);
    void formPDFuncMapOpStat(json::Object& objStat, U8 funcId, bool state, std::string drv, U16 pdid,
                             std::string pdstate, bool mgmt, bool auLvlAssoc, U32 nsID, U64 lunValue);
    void formPDFuncRefOpStat(json::Object& objStat, std::string drv, U16 pdid, std::string pdstate);
    void formProfInfoOpStat(U16 profId, bool isCurrent, bool isReq, bool isSelect, bool isSelectFrc, U8 dmhi,
                            U8 funcType, U8 minFunc, U8 maxFunc, U16 queue, U8 strtFuncID, U8 maxSingleJBODCtrlFunc,
                            bool isDefault, json::Object& objStat);
    void formFuncMapStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType,
                         std::string driveStr, U16 pid);
    void formFuncStat(U16 ctrlFuncID, int retCode, std::string key, std::string msg, json::Object& objStat,
                      std::string errType);

    std::string& errorDesc;
    std::string& OprStr;
    std::string& errTypeStr;
    std::string& cmdDescription;
    // What a change did when its answer has no words of its own ("None"): said only beside
    // a lost log file, whose failure would otherwise hide the change.
    std::string changeMade;
    char msgStr[200];
    json::Array& arrStat;
    json::Array& arrObjObj;
    json::Object& objObj;

    static int errorCode;
    static bool errorHandled;
    // A document of the command could not be written (cleared with errorHandled when a
    // command starts): the command has failed, whatever status its processor returns.
    static bool documentLost;
    static bool KivLogCmd;
    static bool SplFlag;
    static U8 resetStatus;
    // The extended status of the last controller request answered "done, with
    // information"; 0 after any other answer. The request layer keeps it.
    static U16 doneWithInfo;
    // True when a request's status is the advisory the last answer carried (34, and
    // 64 when the command counts it): the change was made. Any other status, 2 and 3
    // included (their advisory answers come back as 0 with resetStatus), is a failure.
    static bool isAdvisory(int status, bool powerCycleCounts);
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
    // The second document: on standard output, the output file could not be made.
    static void reportLostFile(const char* controller, bool safeMode);

    CLIHelper(const CLIHelper&) = delete;
    CLIHelper& operator=(const CLIHelper&) = delete;
};

int sortU16ListFunc(U16* a, U16* b);
int sortU8ListFunc(U8* a, U8* b);
