#include "commands/system/AppVersionCp.h"

#include <string>

#include "frontend/CliVersion.h"
#include "frontend/dispatch/CpController.h"
#include "frontend/dispatch/CpControllerMgmt.h"
#include "output/CtPrint.h"

#define CT_PRINT(text) CtPrint::getInstance()->print((text), false)

std::string AppVersionCp::banner(const char* version)
{
    return cliversion::banner(
        CpControllerMgmt::isOEMHonoured(1) ? cliversion::kProgramName : cliversion::kQuorProgramName, version);
}

int AppVersionCp::process(CpController* cpController, ParsedObject* parsed)
{
    if (parsed == nullptr) {
        return -1;
    }
    if (cpController != nullptr && cpController->getController() != nullptr) {
        oem_ = 1;
    }
    char version[100] = {};
    getCliVersion(version, sizeof version);
    CT_PRINT(banner(version));
    return 0;
}
