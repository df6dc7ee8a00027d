#include "commands/system/AppVersionCp.h"

#include <string>

#include "frontend/CliVersion.h"
#include "frontend/dispatch/CpController.h"
#include "frontend/dispatch/CpControllerMgmt.h"
#include "output/CtPrint.h"

#define CT_PRINT(text) CtPrint::getInstance()->print((text), false)

AppVersionCp* AppVersionCp::create(unsigned short controllerType)
{
    // The list is kept for the registry's contract; the version runs on every type.
    static ArrayList<unsigned short> supportedCtlTypeList(2);
    if (supportedCtlTypeList.getCount() == 0) {
        supportedCtlTypeList.add(0);
    }
    return cptype::accepts(kCpTypes, controllerType) ? new AppVersionCp() : nullptr;
}

ArrayList<unsigned short>* AppVersionCp::getSupportedTokenId()
{
    return cpSupportedTokenIds(kCpId);
}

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
