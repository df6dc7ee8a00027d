// The table of every command processor, in registration order. A row without a
// creator names a processor this build does not have yet: its commands get
// "Un-supported command." from the command-side controller.
#include "commands/CpRegistry.h"

#include "commands/configuration/AddVDCp.h"
#include "commands/configuration/CpDelVD.h"
#include "commands/configuration/CpShowDgrp.h"
#include "commands/configuration/ExpandDGCp.h"
#include "commands/configuration/ExpandVdCp.h"
#include "commands/configuration/ForeignCp.h"
#include "commands/configuration/ShwFreespaceCp.h"
#include "commands/controller/AutoAssignCp.h"
#include "commands/controller/AutoCfgCp.h"
#include "commands/controller/CmpCtPrCp.h"
#include "commands/controller/CtPhyCp.h"
#include "commands/controller/CtrlFlashCp.h"
#include "commands/controller/CtrlFunc.h"
#include "commands/controller/CtrlGetStatusCp.h"
#include "commands/controller/CtrlRestartCp.h"
#include "commands/controller/DPMStatCp.h"
#include "commands/controller/DebugTokenCp.h"
#include "commands/controller/DelCtrlActivationCp.h"
#include "commands/controller/DiagBufferCp.h"
#include "commands/controller/FlashEraseCp.h"
#include "commands/controller/GetImageCp.h"
#include "commands/controller/GetTermlogCp.h"
#include "commands/controller/PatrolReadCp.h"
#include "commands/controller/PersonalityCp.h"
#include "commands/controller/PreservedCacheCp.h"
#include "commands/controller/ScrtyCp.h"
#include "commands/controller/SidCredMgmtCp.h"
#include "commands/controller/SnapdumpCp.h"
#include "commands/controller/SpdmSecurityCp.h"
#include "commands/controller/StCtPrCp.h"
#include "commands/controller/StEPackCp.h"
#include "commands/controller/StFactCp.h"
#include "commands/controller/StFactRepCp.h"
#include "commands/controller/StartDiagCp.h"
#include "commands/controller/SvnInfoMgmtCp.h"
#include "commands/controller/SwCtAlCp.h"
#include "commands/controller/SwCtPrCp.h"
#include "commands/controller/SwEPackCp.h"
#include "commands/controller/SwEvtCp.h"
#include "commands/controller/SwKivLogCp.h"
#include "commands/controller/SwStCcCp.h"
#include "commands/controller/SwStPRCp.h"
#include "commands/drive/AddHSPCp.h"
#include "commands/drive/DeleteHSPCp.h"
#include "commands/drive/DrvDfcState.h"
#include "commands/drive/DrvOrEncFWDwnldCp.h"
#include "commands/drive/DrvPowerStateCp.h"
#include "commands/drive/DrvReconfigCp.h"
#include "commands/drive/DrvRecoveryCp.h"
#include "commands/drive/InsertDrvCp.h"
#include "commands/drive/PauseDrvOps.h"
#include "commands/drive/ResetDrvPhyErrorCcounters.h"
#include "commands/drive/ResumeDrvOps.h"
#include "commands/drive/SetDrvStateCp.h"
#include "commands/drive/ShowDriveCp.h"
#include "commands/drive/ShowDrvOpStatus.h"
#include "commands/drive/StartDrvOps.h"
#include "commands/drive/StopDrvOps.h"
#include "commands/enclosure/SetEnclCp.h"
#include "commands/enclosure/ShowEncInfoCp.h"
#include "commands/help/HelpCp.h"
#include "commands/system/AppVersionCp.h"
#include "commands/system/ShowSystemCp.h"
#include "commands/system/SystemGetCp.h"
#include "commands/vdrive/BbmtCp.h"
#include "commands/vdrive/ResumeVdOpCp.h"
#include "commands/vdrive/SetDgCp.h"
#include "commands/vdrive/SetVdPropCp.h"
#include "commands/vdrive/ShowVdInfoCp.h"
#include "commands/vdrive/StartVdOpCp.h"
#include "commands/vdrive/StopVdOpCp.h"
#include "commands/vdrive/SuspendVdOpCp.h"
#include "frontend/dispatch/CpFactory.h"
#include "grammar/TokenNumbers.h"

namespace {

using cptype::kAny;
constexpr U8 T0 = cptype::kNoController;
constexpr U8 T17 = cptype::kRaid;
constexpr U8 T18 = cptype::kHba;

}  // namespace

const CpRegistryRow kCpRegistry[] = {
    cpBuiltRow<AppVersionCp, CpRegistration>(),
    cpBuiltRow<SystemGetCp>(),
    cpBuiltRow<ShowSystemCp>(),
    cpBuiltRow<SwCtPrCp>(),
    cpBuiltRow<SwCtAlCp>(),
    cpBuiltRow<StCtPrCp>(),
    cpBuiltRow<HelpCp>(),
    cpBuiltRow<ForeignCp>(),
    cpBuiltRow<SwEvtCp>(),
    cpBuiltRow<StartDiagCp>(),
    cpBuiltRow<ShwFreespaceCp>(),
    cpBuiltRow<SwEPackCp>(),
    cpBuiltRow<StEPackCp>(),
    cpBuiltRow<CmpCtPrCp>(),
    cpBuiltRow<SwKivLogCp>(),
    cpBuiltRow<StrtCtrP>(),
    cpBuiltRow<StopCtrP>(),
    cpBuiltRow<ResCtrP>(),
    cpBuiltRow<SusCtrP>(),
    cpBuiltRow<PreservedCacheCp>(),
    cpBuiltRow<ScrtyCp>(),
    cpBuiltRow<CtrlRestartCp>(),
    cpBuiltRow<CtrlGetStatusCp>(),
    cpBuiltRow<DelCtrlActivationCp>(),
    cpBuiltRow<CtrlFlashCp>(),
    cpBuiltRow<SnapdumpCp>(),
    cpBuiltRow<GetImageCp>(),
    cpBuiltRow<SpdmSecurityCp>(),
    cpBuiltRow<StFactCp>(),
    cpBuiltRow<SwStPRCp>(),
    cpBuiltRow<SwStCcCp>(),
    cpBuiltRow<PersonalityCp>(),
    cpBuiltRow<AutoCfgCp>(),
    cpBuiltRow<CtPhyCp>(),
    cpBuiltRow<StFactRepCp>(),
    cpBuiltRow<AutoAssignCp>(),
    cpBuiltRow<SidCredMgmtCp>(),
    cpBuiltRow<SvnInfoMgmtCp>(),
    cpBuiltRow<DebugTokenCp>(),
    cpBuiltRow<DiagBufferCp>(),
    cpBuiltRow<GetTermlogCp>(),
    cpBuiltRow<CtrlFunc>(),
    cpBuiltRow<CpDelVD>(),
    cpBuiltRow<ShowVdInfoCp>(),
    cpBuiltRow<AddVDCp>(),
    cpBuiltRow<StartVdOpCp>(),
    cpBuiltRow<StopVdOpCp>(),
    cpBuiltRow<SuspendVdOpCp>(),
    cpBuiltRow<ResumeVdOpCp>(),
    cpBuiltRow<SetVdPropCp>(),
    cpBuiltRow<ExpandVdCp>(),
    cpBuiltRow<SetDgCp>(),
    cpBuiltRow<CpShowDgrp>(),
    cpBuiltRow<BbmtCp>(),
    cpBuiltRow<ExpandDGCp>(),
    cpBuiltRow<SetDrvStateCp>(),
    cpBuiltRow<StartDrvOps>(),
    cpBuiltRow<StopDrvOps>(),
    cpBuiltRow<PauseDrvOps>(),
    cpBuiltRow<ResumeDrvOps>(),
    cpBuiltRow<ShowDrvOpStatus>(),
    cpBuiltRow<ShowDriveCp>(),
    cpBuiltRow<ShowEncInfoCp>(),
    cpBuiltRow<DrvOrEncFWDwnldCp>(),
    cpBuiltRow<ResetDrvPhyErrorCcounters>(),
    cpBuiltRow<InsertDrvCp>(),
    cpBuiltRow<DrvRecoveryCp>(),
    cpBuiltRow<DPMStatCp>(),
    cpBuiltRow<DrvPowerStateCp>(),
    cpBuiltRow<SetEnclCp>(),
    cpBuiltRow<DrvReconfigCp>(),
    cpBuiltRow<DrvDfcState>(),
    cpBuiltRow<DeleteHSPCp>(),
    cpBuiltRow<AddHSPCp>(),
    cpBuiltRow<FlashEraseCp>(),
    // Commands the grammar makes that no processor of this system serves.
    {nullptr, TOKEN_CPID_FACTORY_SET_PCILINKSPPED, 0, nullptr},
    {nullptr, TOKEN_CPID_GG_FLASH, 0, nullptr},
};
const unsigned kCpRegistryCount = sizeof(kCpRegistry) / sizeof(kCpRegistry[0]);

bool cpRegistryRowAccepts(const CpRegistryRow& row, U16 controllerType)
{
    return cptype::accepts(row.types, controllerType);
}

void registerGenericCmdPro()
{
    for (unsigned i = 1; i < kCpRegistryCount; ++i) {
        if (kCpRegistry[i].enter != nullptr) {
            kCpRegistry[i].enter();
        }
    }
}

void registerAllCmdPro()
{
    kCpRegistry[0].enter();
    registerGenericCmdPro();
}
