// The table of every command processor, in registration order. A row without a
// creator names a processor this build does not have yet: its commands get
// "Un-supported command." from the command-side controller.
#include "commands/CpRegistry.h"

#include <cstring>

#include "commands/show/AppVersionCp.h"
#include "frontend/dispatch/CpFactory.h"

namespace {

constexpr U8 kAnyType = 0xFF;

// Accepted controller types of a row, as a bit set: 0 (no controller), 17, 18.
constexpr U8 T0 = 1;
constexpr U8 T17 = 2;
constexpr U8 T18 = 4;

}  // namespace

const CpRegistryRow kCpRegistry[] = {
    {"SystemGetCp", 66, T0, nullptr},
    {"ShowSystemCp", 15, T0, nullptr},
    {"SwCtPrCp", 14, T17 | T18, nullptr},
    {"SwCtAlCp", 46, T17 | T18, nullptr},
    {"StCtPrCp", 26, T17 | T18, nullptr},
    {"HelpCp", 3, kAnyType, nullptr},
    {"ForeignCp", 30, T17 | T18, nullptr},
    {"SwEvtCp", 9, T17 | T18, nullptr},
    {"StartDiagCp", 52, T17 | T18, nullptr},
    {"ShwFreespaceCp", 7, T17, nullptr},
    {"SwEPackCp", 28, T17 | T18, nullptr},
    {"StEPackCp", 69, T17 | T18, nullptr},
    {"CmpCtPrCp", 67, T17 | T18, nullptr},
    {"SwKivLogCp", 79, T17 | T18, nullptr},
    {"StrtCtrP", 12, T17 | T18, nullptr},
    {"StopCtrP", 10, T17 | T18, nullptr},
    {"ResCtrP", 8, T17 | T18, nullptr},
    {"SusCtrP", 11, T17 | T18, nullptr},
    {"PreservedCacheCp", 45, T17, nullptr},
    {"ScrtyCp", 41, T17 | T18, nullptr},
    {"CtrlRestartCp", 49, T17 | T18, nullptr},
    {"CtrlGetStatusCp", 70, T17 | T18, nullptr},
    {"DelCtrlActivationCp", 78, T17 | T18, nullptr},
    {"CtrlFlashCp", 58, T17 | T18, nullptr},
    {"SnapdumpCp", 65, T17 | T18, nullptr},
    {"GetImageCp", 57, T17 | T18, nullptr},
    {"SpdmSecurityCp", 68, T17 | T18, nullptr},
    {"StFactCp", 71, T17 | T18, nullptr},
    {"SwStPRCp", 73, T17 | T18, nullptr},
    {"SwStCcCp", 72, T17 | T18, nullptr},
    {"PersonalityCp", 74, T17 | T18, nullptr},
    {"AutoCfgCp", 75, T17 | T18, nullptr},
    {"CtPhyCp", 62, T17 | T18, nullptr},
    {"StFactRepCp", 87, T17 | T18, nullptr},
    {"AutoAssignCp", 88, T17 | T18, nullptr},
    {"SidCredMgmtCp", 89, T17 | T18, nullptr},
    {"SvnInfoMgmtCp", 90, T17 | T18, nullptr},
    {"DebugTokenCp", 92, T17 | T18, nullptr},
    {"DiagBufferCp", 83, T17 | T18, nullptr},
    {"GetTermlogCp", 86, T17 | T18, nullptr},
    {"CtrlFunc", 81, T17 | T18, nullptr},
    {"CpDelVD", 6, T17, nullptr},
    {"ShowVdInfoCp", 25, T17, nullptr},
    {"AddVDCp", 4, T17, nullptr},
    {"StartVdOpCp", 35, T17, nullptr},
    {"StopVdOpCp", 36, T17, nullptr},
    {"SuspendVdOpCp", 37, T17, nullptr},
    {"ResumeVdOpCp", 38, T17, nullptr},
    {"SetVdPropCp", 33, T17, nullptr},
    {"ExpandVdCp", 42, T17, nullptr},
    {"SetDgCp", 34, T17, nullptr},
    {"CpShowDgrp", 5, T17, nullptr},
    {"BbmtCp", 54, T17, nullptr},
    {"ExpandDGCp", 76, T17, nullptr},
    {"SetDrvStateCp", 31, T17 | T18, nullptr},
    {"StartDrvOps", 20, T17 | T18, nullptr},
    {"StopDrvOps", 21, T17 | T18, nullptr},
    {"PauseDrvOps", 22, T17, nullptr},
    {"ResumeDrvOps", 23, T17, nullptr},
    {"ShowDrvOpStatus", 19, T17 | T18, nullptr},
    {"ShowDriveCp", 16, T17 | T18, nullptr},
    {"ShowEncInfoCp", 24, T17 | T18, nullptr},
    {"DrvOrEncFWDwnldCp", 43, T17 | T18, nullptr},
    {"ResetDrvPhyErrorCcounters", 50, T17 | T18, nullptr},
    {"InsertDrvCp", 32, T17, nullptr},
    {"DrvRecoveryCp", 77, T17 | T18, nullptr},
    {"DPMStatCp", 80, T17 | T18, nullptr},
    {"DrvPowerStateCp", 82, T17 | T18, nullptr},
    {"SetEnclCp", 84, T17 | T18, nullptr},
    {"DrvReconfigCp", 85, T17 | T18, nullptr},
    {"DrvDfcState", 91, T17 | T18, nullptr},
    {"DeleteHSPCp", 18, T17, nullptr},
    {"AddHSPCp", 17, T17, nullptr},
    {"FlashEraseCp", 48, T17 | T18, nullptr},
};
const unsigned kCpRegistryCount = sizeof(kCpRegistry) / sizeof(kCpRegistry[0]);

bool cpRegistryRowAccepts(const CpRegistryRow& row, U16 controllerType)
{
    if (row.types == kAnyType) {
        return true;
    }
    return (controllerType == 0 && (row.types & T0) != 0) || (controllerType == 17 && (row.types & T17) != 0) ||
           (controllerType == 18 && (row.types & T18) != 0);
}

void registerGenericCmdPro()
{
    for (unsigned i = 0; i < kCpRegistryCount; ++i) {
        if (kCpRegistry[i].enter != nullptr) {
            kCpRegistry[i].enter();
        }
    }
}

void registerAllCmdPro()
{
    CpRegistration<AppVersionCp> version;
    registerGenericCmdPro();
}
