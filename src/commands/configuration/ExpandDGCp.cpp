#include "commands/configuration/ExpandDGCp.h"

#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/controller/CtrlDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

constexpr U16 kNoPid = 0xFFFF;

// The first array of the group whose state reads and which is present; null for none.
Array* firstPresentArray(DiskGroup* dg)
{
    ReArrayList* arrays = nullptr;
    if (dg == nullptr || dg->getArrayList(&arrays) != 0 || arrays == nullptr) {
        return nullptr;
    }
    for (U16 i = 0; i < arrays->getCount(); ++i) {
        bool missing = true;
        Array* array = arrays->get(i);
        if (array != nullptr && array->isArrMissing(&missing) == 0 && !missing) {
            return array;
        }
    }
    return nullptr;
}

}  // namespace

void ExpandDGCp::crtDtldStatus(U16 dgNumber, int retVal, std::string opStat, json::Object& objStat, std::string errType)
{
    objStat.Clear();
    objStat["DG"] = json::Number(dgNumber);
    rows::resultColumns(objStat, retVal, errType, opStat);
}

int ExpandDGCp::returnStatus(int retCode, std::string opStat)
{
    if (opStat.empty()) {
        opStat = cfgMessage(retCode == 0 ? CLI_STAT_DG_EXPAND_SUCCESSFUL : CLI_STAT_DG_EXPAND_FAILED);
    }
    return recordForDispatch(retCode, opStat);
}

int ExpandDGCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    Controller* controller = s.controller;
    KeyValueAdapter& options = *s.options;
    bool supported = false;
    if (s.ctrl->isArrayResizeSupported(&supported) != 0 || !supported) {
        return printNow(-1, cfgMessage(CLI_CTRL_ARRAY_RESIZE_NOT_SUPPORTED));
    }
    if (const int failure = beginMore(s, cpneeds::kConfig, {{cpneeds::kConfig, CLI_FAILED_TO_GET_CONFIG_INSTANCE}})) {
        return failure;
    }
    ConfigDataManager* config = s.config;
    if (const int status = config->updateConfig(controller, false, false, true, false, false)) {
        std::string text, type;
        getfwerrordescription(status, text, type);
        json::Object row;
        formOpStat(status, "ExpandDG", text, row, type, "", kNoPid);
        arrStat.Insert(std::move(row));
        return printNow(-1, cfgMessage(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    DgList* groups = config->getDgList();
    const U32 count = groups != nullptr ? groups->getCount() : 0;
    const CfgTargets targets = cfgTargets(options, TOKEN_OBJ_DG, "DALL");
    if (count == 0) {
        return printNow(-1, cfgMessage(CLI_STAT_DG_NOT_FOUND));
    }
    SplFlag = true;
    const size_t passes = targets.all ? count : targets.numbers.size();
    bool failed = false;
    json::Object row;
    for (size_t i = 0; i < passes; ++i) {
        const U64 g = targets.all ? i : targets.numbers[i];
        if (g >= count) {
            crtDtldStatus(static_cast<U16>(g), -1, "Not found", row, "CLI");
            arrStat.Insert(row);
            failed = true;
            continue;
        }
        Array* array = firstPresentArray(groups->get(static_cast<U16>(g)));
        if (array == nullptr) {
            continue;
        }
        if (const int status = array->reSizeArray()) {
            std::string text, type;
            getfwerrordescription(status, text, type);
            crtDtldStatus(static_cast<U16>(g), status, text, row, type);
            failed = true;
        } else {
            crtDtldStatus(static_cast<U16>(g), 0, "-", row, "-");
        }
        arrStat.Insert(row);
    }
    return failed ? printNow(-1, cfgMessage(CLI_STAT_DG_EXPAND_FAILED))
                  : printNow(0, cfgMessage(CLI_STAT_DG_EXPAND_SUCCESSFUL));
}
