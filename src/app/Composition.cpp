#include "app/Composition.h"

#include "commands/CpRegistry.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "facade/FacadeSend.h"
#include "facade/response/StatusParsers.h"
#include "frontend/CliVersion.h"
#include "frontend/CmdToolManager.h"
#include "frontend/dispatch/CpControllerMgmt.h"
#include "frontend/dispatch/CpFactory.h"
#include "model/ControllerExplorer.h"
#include "output/CLIHelper.h"
#include "platform/sim/SimHost.h"

void composeProgram()
{
    // The host the program runs against serves the host management interface.
    simHostInstall();
    // Every facade request goes through the explorer, which refuses them until the
    // library has been started.
    setFacadeLibCommand(VurEzezIrodererirEdezaror::facadeEntry);
    CpFactory::registrationHook = registerAllCmdPro;
    CpControllerMgmt::manufacturingPageHook = CtrlDataManager::readCtrlSASAddress;
    CmdToolManager::setDispatch(CpControllerMgmt::dispatchRun);
    CLIHelper::cliVersionHook = getCliVersion;
    CLIHelper::displayIdHook = CpControllerMgmt::displayIdOfIdentity;
    CLIHelper::safeModeHook = CtrlDataManager::readUpdatedSafeModeStatus;
    FirmwareFailuresParser::enclSlotLookup = DriveDataManager::enclSlotOfCommandDrive;
}
