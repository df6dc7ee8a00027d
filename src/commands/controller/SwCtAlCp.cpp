#include "commands/controller/SwCtAlCp.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "commands/configuration/ForeignCp.h"
#include "commands/controller/CtrlShowRows.h"
#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "model/Controller.h"
#include "model/ControllerId.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

bool SwCtAlCp::partialErr = false;

namespace {

// What the steps of one run work on.
struct ShowAllRun {
    ShowAllRun(CpStart& s, json::Array& f)
        : controller(s.controller),
          ctrl(s.ctrl),
          drives(s.drives),
          volumes(s.volumes),
          config(s.config),
          options(*s.options),
          funcErr(f)
    {
    }

    Controller* controller;
    CtrlDataManager* ctrl;
    DriveDataManager* drives;
    VolumeDataManager* volumes;
    ConfigDataManager* config;
    U16 controllerType = 0;
    KeyValueAdapter& options;
    json::Array& funcErr;
    std::unique_ptr<ForeignCp> foreign;
};

// A capability query: its status, and its answer in *yield (preset 0). The step runs
// only on an answer of exactly 1.
using Gate = int (*)(ShowAllRun&, U8* yield);
// A section step fills `section` (the bus step also `second`); a tail step is handed
// the response object itself.
using Step = int (*)(ShowAllRun&, json::Object& section, json::Object& second);

enum : U8 {
    kGateStatusKept = 1,   // the gate's status becomes the step status
    kGateMustSucceed = 2,  // the gate must also return 0
    kOnlyOnSuccess = 4,    // the section is shown only when its step succeeded
    kNoRow = 8,            // a failure adds no row and leaves the failure flag alone
};

struct ShowAllStep {
    Step step;
    Gate gate;  // null: the step always runs
    U8 flags;
    const char* key;              // null: a tail step, writing into the response itself
    const char* Resource::*word;  // fills the key's "%s"
    const char* secondKey;        // the bus step's device-interface section
    int message;                  // catalogue text of a failure without library text
    const char* fixedText;        // instead of a catalogue text
};

template <int (CtrlDataManager::*Op)(json::Object&)>
int ctrlSection(ShowAllRun& r, json::Object& section, json::Object&)
{
    return (r.ctrl->*Op)(section);
}

template <int (CtrlDataManager::*Check)(bool*)>
int ctrlGate(ShowAllRun& r, U8* yield)
{
    bool supported = false;
    int status = (r.ctrl->*Check)(&supported);
    *yield = supported ? 1 : 0;
    return status;
}

int spdmGate(ShowAllRun& r, U8* yield)
{
    return r.ctrl->isSPDMSupported(yield);
}

// The foreign processor is made even when "noforeign" keeps it from running.
int foreignGate(ShowAllRun& r, U8* yield)
{
    r.foreign.reset(ForeignCp::create(r.controllerType));
    *yield = r.foreign != nullptr && r.options(TOKEN_NO_FOREIGN) == 0 ? 1 : 0;
    return 0;
}

int multiFunctionGate(ShowAllRun& r, U8* yield)
{
    *yield = r.ctrl->isMultiFunctionSupported() ? 1 : 0;
    return 0;
}

constexpr const char* Resource::*kNoWord = nullptr;

const ShowAllStep kSteps[] = {
    {ctrlSection<&CtrlDataManager::getBasics>, nullptr, 0, "Basics", kNoWord, nullptr, CLI_CTRL_INFO_GET_FAIL, nullptr},
    {ctrlSection<&CtrlDataManager::getVersion>, nullptr, 0, "Version", kNoWord, nullptr, CLI_CTRL_INFO_VER_FAIL,
     nullptr},
    {[](ShowAllRun& r, json::Object& host, json::Object& device) { return r.ctrl->readCtrlBus(host, device); }, nullptr,
     0, "HostInterface", kNoWord, "DeviceInterface", CLI_CTRL_INFO_BUS_FAIL, nullptr},
    {ctrlSection<&CtrlDataManager::getShowStatus>, nullptr, 0, "Status", kNoWord, nullptr, CLI_CTRL_INFO_STATUS_FAIL,
     nullptr},
    {ctrlSection<&CtrlDataManager::getShowSupportedAdpOperations>, nullptr, 0, "Supported Controller operations",
     kNoWord, nullptr, CLI_CTRL_SUPP_OPER_FAIL, nullptr},
    {ctrlSection<&CtrlDataManager::getSecureEKMSDetails>, nullptr, kOnlyOnSuccess, "External Key Management", kNoWord,
     nullptr, 0, "Failed to get EKMS details"},
    {ctrlSection<&CtrlDataManager::getShowSupportedPDOperations>, nullptr, 0, "Supported %s operations",
     &Resource::STR_PD_OBJ, nullptr, CLI_CTRL_PD_OPER_FAIL, nullptr},
    {ctrlSection<&CtrlDataManager::getShowSupportedVDOperations>, nullptr, 0, "Supported %s operations",
     &Resource::STR_VD_OBJ, nullptr, CLI_CTRL_VD_OPER_FAIL, nullptr},
    {ctrlSection<&CtrlDataManager::getShowHwConfig>, nullptr, 0, "HwCfg", kNoWord, nullptr, CLI_CTRL_HW_GET_FAIL,
     nullptr},
    {ctrlSection<&CtrlDataManager::getShowMaxConfig>, nullptr, 0, "Max. Supported Config", kNoWord, nullptr,
     CLI_CTRL_MAX_CFG_GET_FAIL, nullptr},
    {ctrlSection<&CtrlDataManager::getShowProperties>, nullptr, 0, "Properties", kNoWord, nullptr,
     CLI_CTRL_INFO_POL_FAIL, nullptr},
    {ctrlSection<&CtrlDataManager::getShowCapabilities>, nullptr, 0, "Capabilities", kNoWord, nullptr,
     CLI_CTRL_INFO_CAPABILITY_FAIL, nullptr},
    {ctrlSection<&CtrlDataManager::getBadBlockCount>, ctrlGate<&CtrlDataManager::isNVCacheInfoGetSupported>,
     kGateStatusKept | kGateMustSucceed | kOnlyOnSuccess | kNoRow, "NVCache Information", kNoWord, nullptr, 0, nullptr},
    {ctrlSection<&CtrlDataManager::getShowNextSchdTask>, ctrlGate<&CtrlDataManager::isPatrolReadSupported>,
     kGateStatusKept | kGateMustSucceed, "Scheduled Tasks", kNoWord, nullptr, CLI_CTRL_INFO_SCH_FAIL, nullptr},
    {[](ShowAllRun& r, json::Object& section, json::Object&) { return r.ctrl->getSecureBootDetails(section, false); },
     nullptr, 0, "Secure Boot Details", kNoWord, nullptr, CLI_CTRL_SECURE_BOOT_FAIL, nullptr},
    {ctrlSection<&CtrlDataManager::getKekHmacDetails>, ctrlGate<&CtrlDataManager::isKekHmacInfoSupported>,
     kGateStatusKept, "KEK and HMAC salt management Details", kNoWord, nullptr, CLI_CTRL_KAK_HMAC_FAIL, nullptr},
    {ctrlSection<&CtrlDataManager::getDebugPortStateDetails>, ctrlGate<&CtrlDataManager::isDebugStateInfoSupported>,
     kGateStatusKept, "Current Debug State settings", kNoWord, nullptr, CLI_CTRL_DEBUG_PORT_FAIL, nullptr},
    {[](ShowAllRun& r, json::Object& section, json::Object&) {
         return r.ctrl->getPlatformSecurityInfo(section, false);
     },
     spdmGate, kGateStatusKept, "Security Protocol Details", kNoWord, nullptr, CLI_CTRL_PSEC_SPDM_FAIL, nullptr},
    {[](ShowAllRun& r, json::Object& section, json::Object&) {
         return r.ctrl->getCtrlSIDOwnershipInfo(section, false);
     },
     ctrlGate<&CtrlDataManager::isSIDOwnershipMgmtSupported>, 0, "Manage SID Ownership", kNoWord, nullptr,
     CLI_CTRL_SID_OWNERSHIP_INFO_FAIL, nullptr},
    {ctrlSection<&CtrlDataManager::getCtrlSVNMgmtInfo>, ctrlGate<&CtrlDataManager::isSVNMgmtSupported>, 0,
     "Security Version Number Information", kNoWord, nullptr, CLI_CTRL_SVNINFO_GET_FAIL, nullptr},

    {[](ShowAllRun& r, json::Object&, json::Object&) {
         return r.foreign->showForeign(r.controller, r.ctrl, r.config, r.options);
     },
     foreignGate, 0, nullptr, kNoWord, nullptr, CLI_CTRL_INFO_FRN_FAIL, nullptr},
    {[](ShowAllRun& r, json::Object& response, json::Object&) { return r.config->getDGInfo(response); }, nullptr, 0,
     nullptr, kNoWord, nullptr, CLI_CTRL_DG_GET_FAIL, nullptr},
    {[](ShowAllRun& r, json::Object& response, json::Object&) { return r.volumes->readBasicVolumeInfo(response); },
     nullptr, 0, nullptr, kNoWord, nullptr, CLI_CTRL_VD_GET_FAIL, nullptr},
    {[](ShowAllRun& r, json::Object& response, json::Object&) { return r.drives->getMissingDrvTable(response); },
     nullptr, 0, nullptr, kNoWord, nullptr, CLI_CTRL_PD_GET_FAIL_MSNG, nullptr},
    {[](ShowAllRun& r, json::Object& response, json::Object&) { return r.volumes->readVolumeProgressInfo(response); },
     nullptr, 0, nullptr, kNoWord, nullptr, CLI_CTRL_VD_GET_FAIL, nullptr},
    {[](ShowAllRun& r, json::Object& response, json::Object&) { return r.drives->readBasicDriveInfo(response); },
     nullptr, 0, nullptr, kNoWord, nullptr, CLI_CTRL_PD_GET_FAIL, nullptr},
    {[](ShowAllRun& r, json::Object& response, json::Object&) { return r.drives->readDriveProgInfo(response); },
     nullptr, 0, nullptr, kNoWord, nullptr, CLI_CTRL_PD_GET_FAIL, nullptr},
    {[](ShowAllRun& r, json::Object& response, json::Object&) { return r.drives->readBasicEnclInfo(response); },
     nullptr, 0, nullptr, kNoWord, nullptr, CLI_CTRL_ENCL_GET_FAIL, nullptr},
    {[](ShowAllRun& r, json::Object& response, json::Object&) { return r.ctrl->getEPackStatusInfo(response); },
     ctrlGate<&CtrlDataManager::isEnergyPackPresent>, kGateStatusKept, nullptr, kNoWord, nullptr, CLI_CTRL_EP_GET_FAIL,
     nullptr},
    // Its own failure rows go into the processor's unprinted array.
    {[](ShowAllRun& r, json::Object&, json::Object&) {
         return r.ctrl->getCtrlFunctionInfo(r.options, 255, r.funcErr, false);
     },
     multiFunctionGate, kNoRow, nullptr, kNoWord, nullptr, 0, nullptr},
};

}  // namespace

void SwCtAlCp::crtDtldStatus(int retCode, std::string opStat, json::Object& objStat, std::string errType)
{
    ctrlrows::detailedStatus(retCode, opStat, objStat, errType);
}

int SwCtAlCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    partialErr = false;
    CpStart s;
    if (const int failure = begin(cpControllerPtr, parsedObjectPtr, cpneeds::kAllManagers, s)) {
        return failure;
    }
    ShowAllRun run(s, arrErr);
    Controller* controller = s.controller;
    ControllerId* id = controller->getControllerId();
    run.controllerType = id != nullptr ? id->getControllerType() : controller->getControllerType();

    // A status fails when it is not 0 as a whole; rows report its low byte.
    int status = 0;
    for (const ShowAllStep& s : kSteps) {
        if (s.gate != nullptr) {
            U8 yield = 0;
            int gateStatus = s.gate(run, &yield);
            if ((s.flags & kGateStatusKept) != 0) {
                status = gateStatus;
            }
            if (yield != 1 || ((s.flags & kGateMustSucceed) != 0 && gateStatus != 0)) {
                continue;
            }
        }
        json::Object section;
        json::Object second;
        status = s.step(run, s.key != nullptr ? section : objObj, second);
        if (s.key != nullptr) {
            char key[100];
            snprintf(key, sizeof key, s.key, s.word != nullptr ? rows::words()->*s.word : "");
            if (!section.Empty() && (status == 0 || (s.flags & kOnlyOnSuccess) == 0)) {
                objObj[key] = std::move(section);
            }
            if (s.secondKey != nullptr && !second.Empty()) {
                objObj[s.secondKey] = std::move(second);
            }
        }
        if (status == 0 || (s.flags & kNoRow) != 0) {
            continue;
        }
        std::string type;
        ctrlrows::replaceDetailedStatus(*this, status, s.fixedText, s.message, type, objResp);
        partialErr = true;
    }
    run.foreign.reset();

    if (!partialErr) {
        crtDtldStatus(status, "", objResp, "-");
        arrStat.Insert(objResp);
    }
    takeReasonCodeDescription();
    const int written = handleOutput(partialErr ? 1 : 0, "");
    // A result that says "Failure" exits non-zero, whatever the last step answered; so
    // does one whose output file could not be made.
    if (partialErr) {
        return 1;
    }
    if (written != 0) {
        return written;
    }
    return status == 0 ? 0 : ((status & 0xFF) != 0 ? status & 0xFF : 1);
}
