/*
 * Answers the system commands that name no controller, each with a JSON document that carries its
 * own status block. runCommand picks one path from the options: the controller count, the contents
 * of a firmware package, or the system summary. Every path starts objStat with getHeadline, has
 * CtError add the status, and hands both objects to print. A document that cannot be delivered is
 * remembered in documentLost, which process turns into a failure once the command has run. The
 * summary depends on cpControllerListPtr being filled first, and its legend on the ctrlOEM value
 * its function loop leaves behind.
 */
#include "commands/system/ShowSystemCp.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/StringUtils.h"
#include "base/System.h"
#include "data/Qk8Walk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlShowText.h"
#include "facade/ArkLIBFacadeFunction.h"
#include "facade/ArkLIBFacadeImage.h"
#include "frontend/CliVersion.h"
#include "frontend/dispatch/CpController.h"
#include "frontend/dispatch/CpControllerMgmt.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "model/ControllerExplorer.h"
#include "model/ControllerId.h"
#include "output/CtError.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "wire/Ak8ImageRecords.h"
#include "wire/ControllerFunctionRecords.h"

using ctrlshow::fieldText;
using ctrlshow::securityVersionText;

namespace {

const char kUnsupported[] = "Un-supported command";
const char kInvalidImage[] = "Invalid image";

// Looks up a message by number, preferring the global resource object and falling back to the
// singleton while that is null. A missing text becomes an empty string, because building a
// std::string from a null pointer is undefined.
std::string catalogue(int id)
{
    Resource* words = gResStr != nullptr ? gResStr : Resource::getInstance();
    const char* text = words->getCliMessage(id);
    return text != nullptr ? std::string(text) : std::string();
}

// A serial number cleaned as the firmware's texts are; "-" when the firmware gave none.
std::string serialText(const U8* serial)
{
    if (serial[0] == 0) {
        return "-";
    }
    // One byte more than the 32 passed below, all zeroed, so the text is terminated even when the
    // serial number fills its whole field.
    char text[33] = {};
    handleUT8CharArray(reinterpret_cast<const char*>(serial), 32, text, 0);
    return text;
}

// The command's status as the run's: a failure whose low byte is 0 would otherwise
// leave the program as a success.
int runStatus(U32 status)
{
    // An exit status keeps only its low byte: 0x0100 would end the program with 0, so it becomes
    // -1, which ends it with 255. A status such as 0x0103 passes unchanged.
    return status != 0 && (status & 0xFF) == 0 ? -1 : static_cast<int>(status);
}

// Gives null when any link from the dispatcher entry to the identity is missing, so callers test
// one pointer. The downcast is unchecked: every controller reached here must carry a
// TriModeCtrlId.
TriModeCtrlId* identityOf(CpController* cp)
{
    Controller* controller = cp != nullptr ? cp->getController() : nullptr;
    return controller != nullptr ? static_cast<TriModeCtrlId*>(controller->getControllerId()) : nullptr;
}

// The controller's function arrays, released with this object.
struct FunctionInfo {
    // Both pointers must stay declared ahead of status. Members are initialised in declaration
    // order, and the call that initialises status fills these two; declared after it, their
    // nullptr initialisers would wipe the results and leak the arrays.
    QK8_CTRL_FUNC_INFO_ARRAY* functions = nullptr;
    QK8_CTRL_FUNC_INFO_ARRAY* populated = nullptr;
    U32 status;
    explicit FunctionInfo(U32 ctrlId)
        : status(ArkLIBFacadeFunction::getInstance()->getControllerFunctionInfo(ctrlId, &functions, &populated, nullptr,
                                                                                nullptr))
    {
    }
    ~FunctionInfo()
    {
        qk8FreeRecord(functions);
        qk8FreeRecord(populated);
    }
    // Not copyable, since two objects holding the same arrays would free them twice.
    FunctionInfo(const FunctionInfo&) = delete;
    FunctionInfo& operator=(const FunctionInfo&) = delete;
};

// The package's records as the library hands them out, released with this object.
struct PackageRecords {
    // Both pointers are filled through their addresses by readFileComponentImageDetails. The
    // destructor releases them on every return of ShowFirmwareImage, so rows must be built from
    // them before that method ends.
    _AK8_FLASH_COMPONENT_INFO_LIST_T* list = nullptr;
    _AK8_CI_MANIFEST_DETAILS_T* manifest = nullptr;
    ~PackageRecords()
    {
        qk8FreeRecord(list);
        qk8FreeRecord(manifest);
    }
};

}  // namespace

// The list and the dispatcher entries in it belong to this object. The pointer is still null when
// begin refused the command, as the constructor set it.
ShowSystemCp::~ShowSystemCp()
{
    deleteWithElements(cpControllerListPtr);
}

int ShowSystemCp::process(CpController* cpController, ParsedObject* parsed)
{
    // documentLost is looked at only after the command has run, since print sets it along the way.
    // A failure the command already reports is kept.
    int status = runCommand(cpController, parsed);
    // A document lost to the output file of the "logfile" option fails the run.
    return documentLost && status == 0 ? -1 : status;
}

// The options are tested in a fixed order and the first match decides. "verify" stands before the
// file path, so a command that gives both is refused instead of listing the package.
int ShowSystemCp::runCommand(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kNone, s)) {
        return failure;
    }
    KeyValueAdapter& options = *s.options;
    CpCtrlMgmtPtr = CpControllerMgmt::getInstance();
    cpControllerListPtr = CpCtrlMgmtPtr->getAllCpControllers(parsed);
    // A null list counts as no controllers, which keeps the loops below from touching the pointer.
    U8 count = cpControllerListPtr != nullptr ? static_cast<U8>(cpControllerListPtr->getCount()) : 0;

    if (options(TOKEN_CTRL_CNT) > 0) {
        bool safeMode = false;
        // One controller in safe mode is enough for the status block, so the search stops at the
        // first.
        for (U8 i = 0; i < count && !safeMode; ++i) {
            TriModeCtrlId* id = identityOf(cpControllerListPtr->get(i));
            safeMode = id != nullptr && id->getSafeModeStatus() != 0;
        }
        PrintCtrlCount(count, safeMode);
        return 0;
    }
    if (options(TOKEN_VERIFY) > 0) {
        return handleOutput(-1, kUnsupported);
    }
    if (options(TOKEN_FILEPATH) > 0) {
        // A failure of -1 becomes 0xFFFFFFFF in the cast. Its low byte is not 0, so runStatus
        // hands it back as -1.
        return runStatus(static_cast<U32>(ShowFirmwareImage(options)));
    }
    if (options(TOKEN_SHOW) > 0) {
        return runStatus(ShowSystemSummary(count, parsed));
    }
    return handleOutput(-1, kUnsupported);
}

void ShowSystemCp::print(json::Object& objStat, json::Object& objResp)
{
    if (!buildnPrintObj(objStat, objResp)) {
        documentLost = true;
    }
}

void ShowSystemCp::getHeadline(json::Object& objStat)
{
    char version[100] = {};
    getCliVersion(version, sizeof version);
    // The result of getOSVersion is not tested here; the preset "Unknown" is what prints if the
    // call leaves the buffer untouched.
    char os[256] = "Unknown";
    System::getInstance()->getOSVersion(os);
    objStat["CLI Version"] = json::String(version);
    objStat["Operating system"] = json::String(os);
}

void ShowSystemCp::PrintCtrlCount(U8 ctrlCount, bool inSafeMode)
{
    json::Object objStat, none, objResp;
    getHeadline(objStat);
    CtError::getInstance()->buildStatusJson(0, "", none, objStat, inSafeMode);
    objResp["Controller Count"] = json::Number(ctrlCount);
    print(objStat, objResp);
}

// Only the library version decides the returned status. An unreadable host name or operating
// system merely leaves its entry out, and the operating system is not even asked for when the host
// name fails.
U32 ShowSystemCp::GetBasicSystemInfo(U8 ctrlCount, json::Object& objResp)
{
    objResp["Number of Controllers"] = json::Number(ctrlCount);
    char host[256] = {};
    if (System::getInstance()->getHostName(host) == 0) {
        objResp["Host Name"] = json::String(host);
        char os[256] = {};
        if (System::getInstance()->getOSVersion(os) == 0) {
            objResp["Operating System "] = json::String(os);
        }
    }
    // The record is passed by the address of its pointer, so the call may change it; the pointer
    // is released after the call whatever the status.
    auto* lib = static_cast<_AK8_LIBRARY_VER_T*>(qk8AllocRecord(sizeof(_AK8_LIBRARY_VER_T)));
    U32 status = static_cast<U32>(
        ArkLIBFacadeImage::getInstance()->readFlashComponentVersionInfo(-1, nullptr, nullptr, &lib, true));
    if (status == 0) {
        char text[256] = {};
        // The precision limits each of the five parts to four characters, so a part that fills its
        // field needs no terminator. The text is at most 20 characters long.
        snprintf(text, sizeof text, "%.4s%.4s%.4s%.4s%.4s", lib->major, lib->program, lib->minor, lib->patch,
                 lib->debug);
        objResp["AK8 Library Version"] = json::String(text);
    }
    qk8FreeRecord(lib);
    return status;
}

// Builds the summary in three passes over the controllers: is one of them busy, then a row for
// each, then the current function of those that support several. A failure does not end the
// command; what could be read is still printed, together with the first failure's status and
// description.
U32 ShowSystemCp::ShowSystemSummary(U8 ctrlCount, ParsedObject* /*parsed*/)
{
    json::Object objStat, none, objResp, basic;
    getHeadline(objStat);
    json::Array overview, functionRows;
    std::string description;

    // The first failure is the command's: a later step that succeeds does not hide it.
    U32 status = GetBasicSystemInfo(ctrlCount, basic);
    if (status != 0) {
        std::string type;
        getfwerrordescription(static_cast<int>(status), description, type);
        if (description.empty()) {
            description = catalogue(CLI_HOST_INFO_FAIL);
        }
    }
    // With no controllers and no failure the basic facts are the whole document. With a failure
    // the code goes on: the loops find nothing to do, and the final status block reports it.
    if (status == 0 && ctrlCount == 0) {
        CtError::getInstance()->buildStatusJson(0, description, none, objStat, false);
        print(objStat, basic);
        return 0;
    }
    objResp += basic;
    // Takes a step's status only while no failure is held, and fetches its description at that
    // moment so the two stay paired. If the library version failed with 5 and a controller row
    // later fails with 9, the run still reports 5.
    auto noteFailure = [&](U32 stepStatus) {
        if (stepStatus == 0 || status != 0) {
            return;
        }
        status = stepStatus;
        std::string type;
        getfwerrordescription(static_cast<int>(status), description, type);
        if (description.empty()) {
            description = catalogue(CLI_FAILED_TO_READ_CTRL_INFO);
        }
    };

    // Needs a pass of its own, because one busy controller blanks the "Ctrl" column of every row,
    // those of earlier controllers included. With controller 0 operational and controller 1 busy,
    // both rows show "-".
    bool busy = false;
    for (U8 i = 0; i < ctrlCount && !busy; ++i) {
        TriModeCtrlId* id = identityOf(cpControllerListPtr->get(i));
        busy = id != nullptr && id->getAdapterStatus() == kAdapterBusy;
    }

    bool safeMode = false;
    for (U8 i = 0; i < ctrlCount; ++i) {
        CpStart each;  // this controller's manager, found as begin finds it
        each.controller = cpControllerListPtr->get(i)->getController();
        Controller* controller = each.controller;
        TriModeCtrlId* id = identityOf(cpControllerListPtr->get(i));
        if (id == nullptr) {
            continue;
        }
        if (id->getSafeModeStatus() != 0) {
            safeMode = true;
        }
        const U32 adapterState = id->getAdapterStatus();
        const U64 discovery = id->getInitRetCode();
        // cpMoreManagers works from each.controller, so that field must be set before this call.
        cpMoreManagers(each, cpneeds::kCtrl);
        CtrlDataManager* manager = each.ctrl;
        // One of three things is enough for a placeholder row: an adapter state other than
        // operational, a failed discovery, or an incompatibility.
        const bool bad =
            adapterState != kAdapterOperational || discovery != 0 || id->getCompatibilityErrorCondition() != 0;
        U32 pageStatus = 0;
        std::string sasText;
        // Only a placeholder row shows the address read here; an operational
        // controller's row reads its own.
        if (bad && discovery == 0) {
            // The address is read only when discovery succeeded, and a failed read is reported
            // through noteFailure below. An address of 0x5000ABCD would print as "0X5000ABCD"; the
            // longest, 16 digits, takes 19 bytes with prefix and terminator.
            U64 wwid = 0;
            pageStatus = static_cast<U32>(CtrlDataManager::readCtrlSASAddress(controller, &wwid));
            if (pageStatus == 0) {
                char text[24];
                snprintf(text, sizeof text, "0X%llX", static_cast<unsigned long long>(wwid));
                sasText = text;
            }
        }
        json::Object row;
        bool listed = true;
        if (bad) {
            noteFailure(pageStatus);
            if (adapterState == kAdapterBusy || busy) {
                row["Ctrl"] = json::String("-");
            } else {
                row["Ctrl"] = json::Number(id->getDisplayId());
            }
            row["Product Name"] = json::String("Unknown");
            row["SASAddress"] = json::String(!sasText.empty() ? sasText : std::string("-"));
            row["Personality"] = json::String("-");
            row["Status"] = json::String("Critical");
            row["PD(s)"] = json::String("-");
            row["VD(s)"] = json::String("-");
            row["VNOpt"] = json::String("-");
            row["EPack"] = json::String("-");
            if (isAnyMFCtrlPresent) {
                row["MF"] = json::String("-");
            }
            row["SerialNumber"] = json::String("-");
            // A controller function that answers is listed among the functions instead.
            FunctionInfo functions(id->getCtrlId());
            listed = !(functions.status == 0 && adapterState != kAdapterBusy);
        } else {
            // A controller without a manager counts as a failed row with status -1: it is reported
            // and left out of the table.
            U32 rowStatus = manager != nullptr ? static_cast<U32>(manager->getCtrlSummary(row)) : static_cast<U32>(-1);
            noteFailure(rowStatus);
            if (busy) {
                // Written after getCtrlSummary so that the dash replaces any index that call put
                // in the row.
                row["Ctrl"] = json::String("-");
            }
            listed = rowStatus == 0;
        }
        if (listed && !row.Empty()) {
            overview.Insert(row);
        }
    }
    if (!overview.Empty()) {
        objResp["System Overview"] = overview;
    }

    // Lists the function each controller is being used through. Controllers without multi-function
    // support, with a failed query or in the busy state give no row, and none of these skips
    // changes the status.
    for (U8 i = 0; i < ctrlCount; ++i) {
        TriModeCtrlId* id = identityOf(cpControllerListPtr->get(i));
        if (id == nullptr) {
            continue;
        }
        // Set before the support test, so every controller with an identity counts. The last one
        // in the list decides which legend getCtrlLegends picks.
        ctrlOEM = id->getCtrlOEM();
        if (!id->getMFSupp()) {
            continue;
        }
        FunctionInfo functions(id->getCtrlId());
        if (functions.status != 0 || id->getAdapterStatus() == kAdapterBusy) {
            continue;
        }
        Qk8Walk<QK8_CTRL_FUNC_INFO> walk(functions.functions);
        const QK8_CTRL_FUNC_INFO* current = nullptr;
        // Stops at the first function marked as current; a controller where none is marked gets no
        // row.
        for (U16 k = 0; k < walk.count() && current == nullptr; ++k) {
            if (walk.at(k)->status.isCurrentCtrlFunc) {
                current = walk.at(k);
            }
        }
        if (current == nullptr) {
            continue;
        }
        json::Object row;
        if (busy) {
            row["Ctrl"] = json::String("-");
        } else {
            row["Ctrl"] = json::Number(id->getDisplayId());
        }
        row["FunctionID"] = json::Number(current->ref.qkCtrlFuncRef.ctrlFuncId);
        row["Name"] = json::String(fieldText(current->name, sizeof current->name));
        row["SerialNumber"] = json::String(serialText(current->serialNumber));
        functionRows.Insert(std::move(row));
    }
    if (!functionRows.Empty()) {
        objResp["Controller Function IO Controllers"] = std::move(functionRows);
    }
    if (!overview.Empty()) {
        // The legend explains the columns of the overview, so it goes out only with that table. It
        // must be asked for after the loop above, which sets ctrlOEM.
        objResp["Legacy Message"] = json::String(getCtrlLegends());
    }

    CtError::getInstance()->buildStatusJson(static_cast<int>(status), description, none, objStat, safeMode);
    print(objStat, objResp);
    return status;
}

std::string ShowSystemCp::getCtrlLegends()
{
    // This value is tested first, so its wording with volumes wins even when a multi-function
    // controller is present. In the other two texts the presence of such a controller only adds
    // the MF entry.
    if (ctrlOEM == 3) {
        return "Ctrl=Adapter Index|PD(s)=Physical Drives|VD(s)=Volume(s)\nVNOpt=Volume Not Optimal|EPack=Energy "
               "Pack|Unkwn=Unknown|MF-Controller Function\n";
    }
    if (isAnyMFCtrlPresent) {
        return "Ctrl=Controller Index|PD(s)=Physical Drives|VD(s)=Virtual Drive(s)\nVNOpt=VD Not Optimal|EPack=Energy "
               "Pack|Unkwn=Unknown|MF-Controller Function\n";
    }
    return "Ctrl=Controller Index|PD(s)=Physical Drives|VD(s)=Virtual Drive(s)\nVNOpt=VD Not Optimal|EPack=Energy "
           "Pack|Unkwn=Unknown\n";
}

int ShowSystemCp::printImageFailure(json::Object& objStat, const std::string& description, int status)
{
    json::Object none;
    // The status block always carries -1, while the caller's more exact status is returned for the
    // run.
    CtError::getInstance()->buildStatusJson(-1, description, none, objStat, false);
    print(objStat, objObj);
    return status;
}

// Reads the package into memory, has the library split it into records and prints a row per
// component. Each failure prints its own document through printImageFailure and returns nonzero.
int ShowSystemCp::ShowFirmwareImage(KeyValueAdapter& options)
{
    json::Object objStat;
    getHeadline(objStat);
    KeyValue* file = options.get(TOKEN_FILEPATH, 0);
    std::string fileName = file != nullptr ? file->getValue() : std::string();
    if (fileName.empty()) {
        return printImageFailure(objStat, catalogue(CLI_STAT_FILE_NOT_GIVEN), -1);
    }
    // imgHandler owns the buffer, so it is not freed here. The handler's file_size goes with it to
    // the library and must be taken after this read.
    fileBuffer = imgHandler.readFile2Buffer(fileName.c_str());
    if (fileBuffer == nullptr) {
        const std::string refusal = ImageHandler::refusalOf(fileName);
        return printImageFailure(objStat, refusal.empty() ? catalogue(CLI_STAT_FILE_READ_FAIL) : refusal, -1);
    }
    PackageRecords package;
    int status = ArkLIBFacadeImage::getInstance()->readFileComponentImageDetails(fileBuffer, imgHandler.file_size,
                                                                                 &package.list, &package.manifest);
    if (status != 0) {
        std::string description, type;
        getfwerrordescription(status, description, type);
        return printImageFailure(objStat, description, status);
    }

    json::Array images;
    U16 componentCount = 0;
    // Adds a row per component and records how many there were. Rows are built in the shared
    // objObj, which is cleared first so that nothing from the previous row remains.
    auto addRows = [&](const Qk8Walk<_AK8_FLASH_COMPONENT_INFO_T>& walk) {
        componentCount = walk.count();
        for (U16 i = 0; i < walk.count(); ++i) {
            const _AK8_FLASH_COMPONENT_INFO_T& c = *walk.at(i);
            objObj.Clear();
            objObj["Component"] = json::String(fieldText(c.name, sizeof c.name));
            objObj["Version"] = json::String(fieldText(c.buildVersion, sizeof c.buildVersion));
            objObj["SecurityVersionNumber"] = json::String(securityVersionText(c.securityVersion));
            images.Insert(objObj);
        }
    };
    // A manifest with a package version is preferred: it gives a "MANF" row and its own component
    // list. Without that version the plain list is used, even if a manifest record exists.
    if (package.manifest != nullptr && package.manifest->packageVersionPresent != 0) {
        objObj["Component"] = json::String("MANF");
        objObj["Version"] = json::String(
            fieldText(package.manifest->packageVersionString, sizeof package.manifest->packageVersionString));
        objObj["SecurityVersionNumber"] = json::String("N/A");
        images.Insert(objObj);
        addRows(Qk8Walk<_AK8_FLASH_COMPONENT_INFO_T>(&package.manifest->ak8FlashCompInfoList));
    } else if (package.list != nullptr) {
        addRows(Qk8Walk<_AK8_FLASH_COMPONENT_INFO_T>(package.list));
    }
    // The "MANF" row is not counted, so a package whose manifest lists no components is still
    // reported as invalid.
    if (componentCount == 0) {
        return printImageFailure(objStat, kInvalidImage, -1);
    }
    json::Object none, objResp;
    objResp["Image Overview"] = std::move(images);
    CtError::getInstance()->buildStatusJson(0, "", none, objStat, false);
    print(objStat, objResp);
    return 0;
}
