#include "commands/controller/StFactCp.h"

#include <utility>

#include "commands/controller/FactoryRequest.h"
#include "data/controller/CtrlDataManager.h"
#include "grammar/KeyValue.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"

int StFactCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "StFactCp::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    static constexpr FactoryRequest kRequest{"Factory Defaults", CLI_CTRL_SET_FACTORY_DEFAULTS_SUCCESS, true};
    json::Array rowsOut;
    int status = 0;
    const bool resetProfile = (*s.options)(TOKEN_PROFILE) > 0;
    if (factoryCapability(*this, *s.ctrl, kRequest.label, &CtrlDataManager::isFactoryDefaultsSetSupported,
                          CLI_CTRL_FACTORY_DEFAULTS_SET_NOT_SUPPORTED, rowsOut, &status) &&
        (!resetProfile ||
         factoryCapability(*this, *s.ctrl, kRequest.label, &CtrlDataManager::isFactoryDefaultsRestProfileSupported,
                           CLI_CTRL_FACTORY_DEFAULTS_RESET_PROF_NOT_SUPP, rowsOut, &status))) {
        return factoryAnswer(*this, kRequest, s.ctrl->setFactoryDefaults(resetProfile), rowsOut);
    }
    arrStat = std::move(rowsOut);
    return handleOutput(status, "");
}
