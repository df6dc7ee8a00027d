#include "commands/controller/StCtPrCp.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "commands/controller/CtrlSetProps.h"
#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

// After the loop: the one write-back and what it says of the command.
void writeBack(CtrlSetRun& run, std::string& opStat)
{
    StCtPrCp& cp = run.cp;
    run.retCode = run.ctrl.endCtrlPropUpdate();
    std::string text;
    if (CLIHelper::isAdvisory(run.retCode, false)) {
        // Done, with information: the response's text describes the command.
        cp.getfwerrordescription(run.retCode, text, cp.errTypeStr);
        opStat = text;
        run.retCode = 0;
    } else if (run.retCode != 0) {
        cp.getfwerrordescription(run.retCode, text, cp.errTypeStr);
        if (text.empty()) {
            text = rows::words()->getCliMessage(CLI_CTRL_SET_FAIL);
            cp.errTypeStr = "CLI";
        }
        opStat = text;
        json::Object row;
        cp.formOpStat(run.retCode, run.tokenAttr, text, row, cp.errTypeStr);
        run.arrErr.Insert(std::move(row));
        run.partialErr = true;
    }
    if (run.retCode == 0 && (CLIHelper::resetStatus == 2 || CLIHelper::resetStatus == 3)) {
        cp.getfwerrordescription(0, text, cp.errTypeStr);
        opStat = text;
        CLIHelper::resetStatus = 0;
    }
}

}  // namespace

int StCtPrCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "StCtPrCp::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kVolumes | cpneeds::kConfig, s,
                                  {{cpneeds::kConfig, CLI_FAILED_TO_GET_CONFIG_INSTANCE},
                                   {cpneeds::kVolumes, CLI_FAILED_TO_GET_DMINSTANCE}})) {
        return failure;
    }
    ConfigDataManager* config = s.config;
    int status = s.ctrl->getQkCtrlProp();
    if (status != 0) {
        std::string errorMsg;
        getfwerrordescription(status, errorMsg, errTypeStr);
        return handleOutput(status, errorMsg);
    }

    KeyValueAdapter& options = *s.options;
    CtrlSetRun run{*this, cpController, parsed, s.controller, *s.ctrl, *config, options};
    const int count = options.count();
    for (run.index = 0; run.index < count; ++run.index) {
        KeyValue* option = options.get(run.index);
        const CtrlSetProp* prop = findCtrlSetProp(option->getKey());
        if (prop == nullptr) {
            continue;
        }
        ctrlSetRunProperty(run, *prop, *option);
    }

    std::string opStat;
    writeBack(run, opStat);
    if (!run.arrErr.Empty()) {
        arrStat = run.arrErr;
    }
    if (!run.arrSuccess.Empty() && run.retCode == 0) {
        objObj["Controller Properties"] = run.arrSuccess;
    } else if (!run.arrSent.Empty()) {
        objObj["Controller Properties"] = run.arrSent;
    }
    DEBUG_LOG(3, "StCtPrCp::process Exiting partialErr:%d", run.partialErr);
    return handleOutput(run.partialErr ? 1 : 0, opStat);
}

void StCtPrCp::formOpStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType)
{
    objStat["Ctrl_Prop"] = json::String(key);
    if (retCode == 0) {
        objStat["Value"] = json::String(msg);
        return;
    }
    objStat["Status"] = json::String("Failed");
    objStat["ErrType"] = rows::textOrDash(errType);
    objStat["ErrCd"] = rows::errorNumber(retCode);
    objStat["ErrMsg"] = rows::textOrDash(msg);
}

void StCtPrCp::formOpValueStat(std::string key, int value, json::Object& objStat)
{
    objStat["Ctrl_Prop"] = json::String(key);
    objStat["Value"] = json::Number(static_cast<long>(value));
}

void StCtPrCp::insertTokenAndValueToArrayObj(json::Array& array, std::string token, std::string value)
{
    json::Object row;
    formOpStat(0, std::move(token), std::move(value), row, "-");
    array.Insert(std::move(row));
}

int StCtPrCp::handleSetPSCommand(CpController* cpController, ParsedObject* parsed, json::Array& arrSuccess,
                                 json::Array& arrErr)
{
    DEBUG_LOG(3, "StCtPrCp::handleSetPSCommand Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    const KeyValueAdapter& options = *s.options;
    setDS request;
    if (KeyValue* ps = ctrlSetFirst(options, TOKEN_PS)) {
        const std::string word = ctrlSetUpper(ps->getValue());
        request.ds_on = word == "ON" ? 1 : word == "OFF" ? 0 : -1;
    }
    if (options.count(TOKEN_ENBL_UG) > 0) {
        request.type = 1;
    } else if (options.count(TOKEN_PS_HOTSPARE) > 0) {
        request.type = 2;
    } else if (options.count(TOKEN_ALL) > 0) {
        request.type = 3;
    }
    if (KeyValue* o = ctrlSetFirst(options, TOKEN_SPINDOWNTIME)) {
        request.spinDownTime = o->getIntValue();
    }
    if (KeyValue* o = ctrlSetFirst(options, TOKEN_SPINUPENCDRVCNT)) {
        request.spinUpEnclDrvCnt = o->getIntValue();
    }
    if (KeyValue* o = ctrlSetFirst(options, TOKEN_SPINUPENCDELAY)) {
        request.spinUpEnclDelay = o->getIntValue();
    }
    DEBUG_LOG(4,
              "StCtPrCp::handleSetPSCommand dsCmdFull.ds_on=%d, dsCmdFull.spinDownTime=%d, "
              "dsCmdFull.spinUpEncDelay=%d, dsCmdFull.spinUpEncDrvCnt=%d",
              request.ds_on, static_cast<int>(request.spinDownTime), static_cast<int>(request.spinUpEnclDelay),
              static_cast<int>(request.spinUpEnclDrvCnt));
    const int retCode = s.ctrl->processSetPSCmd(request, arrSuccess, arrErr);
    DEBUG_LOG(4, "StCtPrCp::handleSetPSCommand - processSetPSCmd - retCode:%d", retCode);
    return retCode;
}

void StCtPrCp::setAndClearPDSpindownProperties(bool typeDirect, U16 typeDirectOffset, bool typeNonDirect,
                                               U16 typeNonDirectOffset, U16* setValue, json::Array& arrSuccess,
                                               std::string directString, std::string nonDirectString, bool setFlag)
{
    const std::string value = setFlag ? "ON" : "OFF";
    auto apply = [&](U16 bit, const std::string& label) {
        *setValue = setFlag ? static_cast<U16>(*setValue | bit) : static_cast<U16>(*setValue & ~bit);
        insertTokenAndValueToArrayObj(arrSuccess, label, value);
    };
    if (typeDirect) {
        apply(typeDirectOffset, directString);
    } else if (typeNonDirect) {
        apply(typeNonDirectOffset, nonDirectString);
    } else {
        apply(typeDirectOffset, directString);
        apply(typeNonDirectOffset, nonDirectString);
    }
}
