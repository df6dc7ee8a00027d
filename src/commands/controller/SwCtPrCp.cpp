#include "commands/controller/SwCtPrCp.h"

#include <cstring>
#include <string>
#include <utility>

#include "commands/configuration/ForeignCp.h"
#include "commands/controller/CtrlPropWalk.h"
#include "commands/controller/CtrlShowRows.h"
#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "model/Controller.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

// The options that are no property: the controller object and the log options.
bool isPropertyOption(U16 token)
{
    return token != TOKEN_OBJ_CONTROLLER && token != TOKEN_OBJ_SAS && token != TOKEN_LOG_FILE && token != TOKEN_NOLOG;
}

// The plain show runs on the same working state as the property walk (managers,
// options, failure flag).
using PlainShow = CtrlPropWalk;

struct PlainStep {
    int (*run)(PlainShow& s);
    int messageId;  // the text of a failure the library gives none for
};

int foreignConfiguration(PlainShow& s)
{
    ForeignCp* foreign = ForeignCp::create(s.controller->getControllerType());
    if (foreign == nullptr) {
        return 0;
    }
    int status = foreign->showForeign(s.controller, &s.ctrl, &s.config, s.options);
    delete foreign;
    return status;
}

// Only a pack that is there is read; a failed presence test is no failure.
int energyPack(PlainShow& s)
{
    bool present = false;
    if (s.ctrl.isEnergyPackPresent(&present) != 0 || !present) {
        return 0;
    }
    return s.ctrl.getEPackStatusInfo(s.cp.objObj);
}

// In output order; the first is the basic block, without which the show ends.
constexpr PlainStep kPlainSteps[] = {
    {[](PlainShow& s) { return s.ctrl.readBasicCtrlInfo(s.cp.objObj); }, CLI_FAILED_TO_READ_CTRL_INFO},
    {foreignConfiguration, CLI_CTRL_INFO_FRN_FAIL},
    {[](PlainShow& s) { return s.config.getDGInfo(s.cp.objObj); }, CLI_CTRL_DG_GET_FAIL},
    {[](PlainShow& s) { return s.volumes.readBasicVolumeInfo(s.cp.objObj); }, CLI_CTRL_VD_GET_FAIL},
    {[](PlainShow& s) { return s.drives.getMissingDrvTable(s.cp.objObj); }, CLI_CTRL_PD_GET_FAIL_MSNG},
    {[](PlainShow& s) { return s.drives.readBasicDriveInfo(s.cp.objObj); }, CLI_CTRL_PD_GET_FAIL},
    {[](PlainShow& s) { return s.drives.readBasicEnclInfo(s.cp.objObj); }, CLI_CTRL_ENCL_GET_FAIL},
    {energyPack, CLI_CTRL_EP_GET_FAIL},
};

// A failed step's row replaces the detailed status: only the latest failure is shown.
void stepFailed(PlainShow& s, int status, int messageId)
{
    json::Object row;
    ctrlrows::replaceDetailedStatus(s.cp, status, nullptr, messageId, s.cp.errTypeStr, row);
    s.failed = true;
}

int plainShow(PlainShow& show)
{
    SwCtPrCp& cp = show.cp;
    for (const PlainStep& step : kPlainSteps) {
        const int status = step.run(show);
        if (status == 0) {
            continue;
        }
        stepFailed(show, status, step.messageId);
        if (&step == &kPlainSteps[0]) {
            // The dispatcher writes the result. A status whose low byte is 0 still
            // fails: the command then reports 255.
            const U8 code = static_cast<U8>(status);
            return code != 0 ? code : 255;
        }
    }
    if (!show.failed) {
        json::Object row;
        cp.crtDtldStatus(0, "", row, "CLI");
        cp.arrStat.Insert(std::move(row));
    }
    cp.takeReasonCodeDescription();
    return cp.handleOutput(show.failed ? 255 : 0, "");
}

int propertyWalk(CtrlPropWalk& walk)
{
    SwCtPrCp& cp = walk.cp;
    KeyValueAdapter& options = walk.options;
    for (int i = 0; i < options.count(); ++i) {
        const U16 token = options.get(i)->getKey();
        if (!isPropertyOption(token)) {
            continue;
        }
        memset(walk.scratch, 0, 100);
        memset(walk.scratch2, 0, 100);
        const CtrlPropCase* found = findCtrlPropCase(token);
        if (found == nullptr) {
            continue;
        }
        found->run(walk, *found);
        if (walk.ended) {
            return walk.result;
        }
    }
    cp.arrStat = walk.err;
    if (!walk.ok.Empty()) {
        cp.objObj["Controller Properties"] = walk.ok;
    }
    return cp.handleOutput(walk.failed ? 255 : 0, walk.description);
}

}  // namespace

int SwCtPrCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kAllManagers, s)) {
        return failure;
    }
    KeyValueAdapter& options = *s.options;
    bool properties = false;
    for (int i = 0; i < options.count() && !properties; ++i) {
        properties = isPropertyOption(options.get(i)->getKey());
    }
    CtrlPropWalk state{*this, s.controller, *s.ctrl, *s.drives, *s.volumes, *s.config, options};
    return properties ? propertyWalk(state) : plainShow(state);
}

void SwCtPrCp::crtDtldStatus(int status, std::string message, json::Object& row, std::string errType)
{
    ctrlrows::detailedStatus(status, message, row, errType);
}

void SwCtPrCp::formOpStat(int status, std::string key, std::string text, json::Object& row, std::string errType)
{
    ctrlrows::propertyStatus(status, key, text, row, errType);
}

void SwCtPrCp::formOpValueStat(std::string key, long value, json::Object& row)
{
    ctrlrows::propertyValue(key, value, row);
}
