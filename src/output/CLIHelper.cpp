#include "output/CLIHelper.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "base/System.h"
#include "base/Wipe.h"
#include "output/CtError.h"
#include "output/CtPrint.h"
#include "output/json/Writer.h"
#include "output/messages/Resource.h"

bool isSASObjController = false;

int CLIHelper::errorCode = 0;
bool CLIHelper::errorHandled = false;
bool CLIHelper::documentLost = false;
bool CLIHelper::KivLogCmd = false;
bool CLIHelper::SplFlag = false;
U8 CLIHelper::resetStatus = 0;
U16 CLIHelper::doneWithInfo = 0;
U8 CLIHelper::ctrlId = 0;
bool CLIHelper::NoCtrlCase = false;
Controller* CLIHelper::controllerPtr_ = nullptr;
bool CLIHelper::inSafeMode = false;
bool CLIHelper::compatibilityWarning = false;
U32 CLIHelper::adapterStatus_ = 0;
char CLIHelper::strSasAddr_[20] = {};
char CLIHelper::strCtrlIDOrSasAddr_[30] = {};

namespace {

void systemOSVersion(char* buf)
{
    System::getInstance()->getOSVersion(buf);
}

// Catalogue texts with the edition's words, copied out of the catalogue's one buffer.
std::string message(int id)
{
    Resource* resource = gResStr != nullptr ? gResStr : Resource::getInstance();
    const char* text = resource->getCliMessage(id);
    return text != nullptr ? std::string(text) : std::string();
}

const int MSG_SAFE_MODE = 2312;
const int MSG_NOT_COMPATIBLE = 20524;
const int MSG_REBOOT_NEEDED = 20544;
const int MSG_RESET_NEEDED = 20545;
const int MSG_NO_LOG_FILE = 4122;
const int MSG_WRONG_PATH = 4123;

bool isPosixSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

U8 (*CLIHelper::displayIdHook)(ControllerId*) = nullptr;
int (*CLIHelper::safeModeHook)(Controller*, bool*) = nullptr;
void (*CLIHelper::cliVersionHook)(char*, unsigned long) = nullptr;
void (*CLIHelper::osVersionHook)(char*) = systemOSVersion;

// The holders may be needed by a static object constructed before the writer module's
// own start-up ran; gConstructor runs only once whoever calls it first.
CLIHelper::CLIHelper()
    : errorDesc((gConstructor(), *g__errorDesc)),
      OprStr(*g__OprStr),
      errTypeStr(*g__errTypeStr),
      cmdDescription(*g__cmdDescription),
      msgStr(),
      arrStat(*g__arrStat),
      arrObjObj(*g__arrObjObj),
      objObj(*g__objObj)
{
}

CLIHelper::~CLIHelper() {}

CLIHelper* CLIHelper::getInstance()
{
    static CLIHelper* instance = new CLIHelper();
    return instance;
}

int CLIHelper::handleOutput(int retCode, std::string opStat)
{
    // Whatever the paging printer still holds reaches its file before the document.
    CtPrint::getInstance()->print("", true);

    char version[100] = "";
    if (cliVersionHook != nullptr) {
        cliVersionHook(version, sizeof(version));
    }
    char osVersion[256] = "Unknown";
    if (osVersionHook != nullptr) {
        osVersionHook(osVersion);
    }
    json::Object headline;
    json::Object document;
    // The printer's or the writer's output file could not be made: whatever the
    // command's own result, the run failed.
    bool lost = false;

    if (!KivLogCmd) {
        headline["CLI Version"] = json::String(version);
        headline["Operating system"] = json::String(osVersion);
        if (errorHandled) {
            return retCode;
        }
        if (!NoCtrlCase) {
            headline["Controller"] = json::String(strSasAddr_);
        }

        bool safe = false;
        bool compat = false;
        if (adapterStatus_ == 0) {
            safe = getSafeModeStatus();
            compat = compatibilityWarning;
        }
        std::string safeNote = safe ? message(MSG_SAFE_MODE) : std::string();
        std::string compatNote = compat ? message(MSG_NOT_COMPATIBLE) : std::string();
        std::string resetNote;
        if (resetStatus == 3) {
            resetNote = message(MSG_RESET_NEEDED);
        } else if (resetStatus == 2) {
            resetNote = message(MSG_REBOOT_NEEDED);
        }

        std::string description;
        if (errorCase) {
            lost = true;
            errorCase = false;
            json::Writer::is_log_file_option_selected = false;
            headline["Status"] = json::String("Failure");
            // The command ran all the same: what it says of what it did stays beside the
            // failure, so that a change made is never hidden by the lost file.
            std::string own = !opStat.empty()   ? opStat
                              : !OprStr.empty() ? OprStr + (retCode != 0 ? " Failed." : " Succeeded.")
                                                : std::string();
            own += cmdDescription;
            if (own.empty()) {
                own = changeMade;
            }
            description = safeNote + compatNote + resetNote + message(MSG_NO_LOG_FILE) + (own.empty() ? "" : " " + own);
            headline["Description"] = json::String(description);
            document["Command Status"] = headline;
        } else {
            headline["Status"] = json::String(retCode == 0 ? "Success" : "Failure");
            if (!opStat.empty()) {
                description = safeNote + resetNote + compatNote + opStat;
            } else if (!OprStr.empty()) {
                description = safeNote + resetNote + compatNote + OprStr + (retCode != 0 ? " Failed." : " Succeeded.");
            }
            description += cmdDescription;
            if (description.empty()) {
                // The compatibility note alone does not make a description.
                description = safeNote + resetNote;
            }
            headline["Description"] = json::String(description.empty() ? std::string("None") : description);
        }
    }

    if (!arrStat.Empty() && (retCode != 0 || SplFlag)) {
        headline["Detailed Status"] = arrStat;
    }
    document["Command Status"] = std::move(headline);
    // The response data is lent to the document while it is written rather than
    // copied into it, and given back afterwards.
    json::Object* lentObject = nullptr;
    json::Array* lentArray = nullptr;
    if (!objObj.Empty()) {
        lentObject = &static_cast<json::Object&>(document["Response Data"]);
        lentObject->swap(objObj);
    } else if (!arrObjObj.Empty()) {
        lentArray = &static_cast<json::Array&>(document["Response Data"]);
        lentArray->swap(arrObjObj);
    }
    // The detailed-log path skipped the check above: a printer file that could not be
    // made is reported after its document.
    bool printerFailed = KivLogCmd && errorCase;
    const char* object = NoCtrlCase ? nullptr : strCtrlIDOrSasAddr_;
    bool written = writeDocument(document, object, inSafeMode);
    if (lentObject != nullptr) {
        lentObject->swap(objObj);
    } else if (lentArray != nullptr) {
        lentArray->swap(arrObjObj);
    }
    if (!written) {
        lost = true;
    } else if (printerFailed) {
        reportLostFile(object, inSafeMode);
        lost = true;
    }

    errorHandled = true;
    resetStatus = 0;
    cmdDescription.clear();
    documentLost = documentLost || lost;
    return lost && retCode == 0 ? -1 : retCode;
}

bool CLIHelper::buildnPrintObj(json::Object& objStat, json::Object& objObjIn)
{
    json::Object document;
    document["Command Status"] = objStat;
    if (!objObjIn.Empty()) {
        document["Response Data"] = objObjIn;
    }
    bool written = writeDocument(document, NoCtrlCase ? nullptr : strCtrlIDOrSasAddr_, inSafeMode);
    errorHandled = true;
    return written;
}

void CLIHelper::write(json::Object& objStat)
{
    json::Writer::Write(objStat);
    json::Writer::closeOutputFile();
}

bool CLIHelper::writeDocument(json::Object& document, const char* controller, bool safeMode)
{
    // Only a failure of this write counts: an earlier one left errorCase set for the
    // descriptions of later documents.
    bool earlier = errorCase;
    errorCase = false;
    json::Writer::Write(document);
    json::Writer::closeOutputFile();
    bool failed = errorCase;
    errorCase = earlier || failed;
    if (!failed) {
        return true;
    }
    // A command that puts its documents into files of their own learns of the loss
    // from the status; standard output keeps only what that command prints there.
    if (!json::Writer::documentsInOwnFiles()) {
        reportLostFile(controller, safeMode);
    }
    return false;
}

void CLIHelper::reportLostFile(const char* controller, bool safeMode)
{
    json::Writer::is_log_file_option_selected = false;
    json::Object headline;
    if (controller != nullptr) {
        headline["Controller"] = json::String(controller);
    }
    headline["Status"] = json::String("Failure");
    headline["Description"] =
        json::String(safeMode ? message(MSG_SAFE_MODE) + " " + message(MSG_WRONG_PATH) : message(MSG_WRONG_PATH));
    json::Object report;
    report["Command Status"] = std::move(headline);
    json::Writer::Write(report);
}

void CLIHelper::setError(int retCode, std::string opStat)
{
    errorCode = retCode;
    if (!opStat.empty()) {
        errorDesc = opStat;
    }
}

void CLIHelper::setctrlId(ControllerId* id)
{
    if (id != nullptr) {
        ctrlId = displayIdHook != nullptr ? displayIdHook(id) : 0;
    } else {
        NoCtrlCase = true;
    }
    std::snprintf(strSasAddr_, sizeof(strSasAddr_), "%d", ctrlId);
}

void CLIHelper::setCtrlSasAddr(char* sasAddr)
{
    // A controller whose address is not known keeps its number as its name.
    if (isSASObjController && sasAddr != nullptr && sasAddr[0] != '\0') {
        const char* text = sasAddr != nullptr ? sasAddr : "";
        std::snprintf(strSasAddr_, sizeof(strSasAddr_), "%s", text);
        std::snprintf(strCtrlIDOrSasAddr_, sizeof(strCtrlIDOrSasAddr_), "sas%s", text);
    } else {
        std::snprintf(strCtrlIDOrSasAddr_, sizeof(strCtrlIDOrSasAddr_), "c%d", ctrlId);
    }
}

bool CLIHelper::getSafeModeStatus()
{
    if (controllerPtr_ == nullptr || safeModeHook == nullptr) {
        return false;
    }
    bool safeMode = false;
    if (safeModeHook(controllerPtr_, &safeMode) != 0) {
        return false;
    }
    return safeMode;
}

void CLIHelper::PrintOtcObj()
{
    objObj.Clear();
    arrStat.Clear();
    errorHandled = false;
    SplFlag = false;
    json::Writer::fileName.clear();
}

char* CLIHelper::ltrim(char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    char* p = text;
    while (*p != '\0' && isPosixSpace(*p)) {
        ++p;
    }
    if (p != text) {
        std::memmove(text, p, std::strlen(p) + 1);
    }
    return text;
}

char* CLIHelper::rtrim(char* stringPtr)
{
    if (stringPtr == nullptr) {
        return nullptr;
    }
    std::size_t len = std::strlen(stringPtr);
    // The first character always stays.
    for (std::size_t i = len; i > 1 && isPosixSpace(stringPtr[i - 1]); --i) {
        stringPtr[i - 1] = '\0';
    }
    return stringPtr;
}

char* CLIHelper::trim(char* text)
{
    return ltrim(rtrim(text));
}

int CLIHelper::isValidCharArrayRange(char* data, U32 maxBytes, U8 charType)
{
    char copy[1024] = {};
    if (data != nullptr) {
        U32 limit = maxBytes < sizeof(copy) - 1 ? maxBytes : static_cast<U32>(sizeof(copy) - 1);
        std::strncpy(copy, data, limit);
    }
    // The text may be a key: its copy does not outlive the check.
    const auto valid = [&]() {
        for (const char* p = copy; *p != '\0'; ++p) {
            signed char c = static_cast<signed char>(*p);
            bool ok = true;
            switch (charType) {
            case 0:
                ok = c >= 0x20 && c <= 0x7E;
                break;
            case 1:
                ok = c > 0x20 && c != 0x7F;
                break;
            case 2:
                ok = c >= 0x20 && c != 0x7F;
                break;
            default:
                break;
            }
            if (!ok) {
                return 0;
            }
        }
        return 1;
    }();
    wipeBytes(copy, sizeof copy);
    return valid;
}

const char* CLIHelper::getEncAlgorithmName(U8 encAlgo, int* keySize)
{
    struct Algorithm {
        const char* name;
        int keyBytes;  // 0: the key size is left as it is
    };
    static const Algorithm algorithms[] = {
        {"Unused", 0},    {"RSA256", 32},   {"RSA512", 64},     {"RSA1024", 128},   {"RSA2048", 256},
        {"RSA4096", 512}, {"RSA3072", 384}, {"ECDSA_P256", 32}, {"ECDSA_P384", 48}, {"ECDSA_P521", 66},
        {"LMS_HSS", 0},   {"ML_DSA_87", 0}, {"ML_DSA_65", 0},   {"ML_DSA_44", 0},
    };
    if (encAlgo >= sizeof(algorithms) / sizeof(algorithms[0])) {
        return "-";
    }
    const Algorithm& algorithm = algorithms[encAlgo];
    if (algorithm.keyBytes != 0 && keySize != nullptr) {
        *keySize = algorithm.keyBytes;
    }
    return algorithm.name;
}

const char* CLIHelper::getAutoAssignPolicyName(U8 policy)
{
    switch (policy) {
    case 0:
        return "Unassigned";
    case 1:
        return "Supervisor";
    case 2:
        return "Weighted Round Robin";
    default:
        return "Unknown";
    }
}

const char* CLIHelper::getCacheBypassIOSize(U8 bypassSize)
{
    static const char* const sizes[] = {"64KiB", "128KiB", "256KiB", "512KiB", "1024KiB"};
    return bypassSize < 5 ? sizes[bypassSize] : "-";
}

int CLIHelper::BuildJsonResponse(int retCode, std::string opStat, json::Object& objObjIn, json::Object& objStat)
{
    CtError::getInstance()->buildStatusJson(retCode, opStat, objObjIn, objStat, false);
    return retCode;
}

int CLIHelper::BuildnPrntJsonResponse(int retCode, std::string opStat, json::Object& objObjIn, json::Object& objStat)
{
    BuildJsonResponse(retCode, opStat, objObjIn, objStat);
    json::Writer::Write(objStat);
    return retCode;
}

bool CLIHelper::isAdvisory(int status, bool powerCycleCounts)
{
    constexpr int kFirmwareHalted = 34, kPowerCycleRequired = 64;
    if (status != kFirmwareHalted && !(powerCycleCounts && status == kPowerCycleRequired)) {
        return false;
    }
    return doneWithInfo == status;
}

void CLIHelper::resetForTest()
{
    gConstructor();
    errorCode = 0;
    errorHandled = false;
    documentLost = false;
    KivLogCmd = false;
    SplFlag = false;
    resetStatus = 0;
    doneWithInfo = 0;
    ctrlId = 0;
    NoCtrlCase = false;
    controllerPtr_ = nullptr;
    inSafeMode = false;
    compatibilityWarning = false;
    adapterStatus_ = 0;
    std::memset(strSasAddr_, 0, sizeof(strSasAddr_));
    std::memset(strCtrlIDOrSasAddr_, 0, sizeof(strCtrlIDOrSasAddr_));
    g__errorDesc->clear();
    g__OprStr->clear();
    g__errTypeStr->clear();
    g__cmdDescription->clear();
    g__arrStat->Clear();
    g__objObj->Clear();
    g__arrObjObj->Clear();
    g__arrDriveStatus->Clear();
    displayIdHook = nullptr;
    safeModeHook = nullptr;
    cliVersionHook = nullptr;
    osVersionHook = systemOSVersion;
    isSASObjController = false;
    errorCase = false;
}

int sortU16ListFunc(U16* a, U16* b)
{
    return static_cast<int>(*a) - static_cast<int>(*b);
}

int sortU8ListFunc(U8* a, U8* b)
{
    return static_cast<int>(*a) - static_cast<int>(*b);
}
