#include "commands/controller/StFactRepCp.h"

#include <utility>

#include "commands/controller/FactoryRequest.h"
#include "data/controller/CtrlDataManager.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"

int StFactRepCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "StFactRepCp::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    static constexpr FactoryRequest kRequest{"Factory Repurpose", CLI_CTRL_SET_FACTORY_REPURPOSE_SUCCESS, false};
    json::Array rowsOut;
    int status = 0;
    if (factoryCapability(*this, *s.ctrl, kRequest.label, &CtrlDataManager::isFactoryRepurposeSupported,
                          CLI_CTRL_FACTORY_REPURPOSE_NOT_SUPPORTED, rowsOut, &status)) {
        return factoryAnswer(*this, kRequest, s.ctrl->setFactoryRepurpose(), rowsOut);
    }
    arrStat = std::move(rowsOut);
    return handleOutput(status, "");
}
