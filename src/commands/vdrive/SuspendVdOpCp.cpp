#include "commands/vdrive/SuspendVdOpCp.h"

#include "commands/vdrive/VdTargets.h"
#include "data/config/VirtualDisk.h"
#include "output/messages/CliStatus.h"

namespace {

using VD = VirtualDisk;
constexpr VdOperation kOperations[] = {
    {TOKEN_CURRENT, "CURRENT", "CURRENT", &VD::suspendCurrent, CLI_OPER_PAUSE_CURR_FAILED,
     CLI_VD_PAUSE_CURRENT_SUCCESS},
    {TOKEN_CC, "CC", "CC", &VD::suspendCC, CLI_VD_PAUSE_CC_FAIL, CLI_VD_PAUSE_CC_SUCCESS},
    {TOKEN_BGI, "BGI", "BGI", &VD::suspendBGI, CLI_VD_PAUSE_BGI_FAIL, CLI_VD_PAUSE_BGI_SUCCESS},
    {TOKEN_INIT, "INIT", "INIT", &VD::suspendInit, CLI_VD_PAUSE_INIT_FAIL, CLI_VD_PAUSE_INIT_SUCCESS},
};

}  // namespace

int vdSortFuncSusp(VirtualDisk** first, VirtualDisk** second)
{
    return vdCompareDisplayIds(*first, *second);
}

const VdOperationCommand& SuspendVdOpCp::command()
{
    static const VdOperationCommand c{kOperations, CLI_VD_PAUSE_SUCCESS, true, CLI_STAT_SUSPEND_NOT_SUPPORTED,
                                      true,        vdSortFuncSusp};
    return c;
}
