#include "commands/vdrive/StopVdOpCp.h"

#include "commands/vdrive/VdTargets.h"
#include "data/config/VirtualDisk.h"
#include "output/messages/CliStatus.h"

namespace {

using VD = VirtualDisk;
constexpr VdOperation kOperations[] = {
    {TOKEN_INIT, "INIT", "INIT", &VD::abortInit, CLI_VD_STOP_INIT_FAIL, CLI_VD_STOP_INIT_SUCCESS},
    {TOKEN_CC, "CC", "CC", &VD::abortCc, CLI_VD_STOP_CC_FAIL, CLI_VD_STOP_CC_SUCCESS},
    {TOKEN_BGI, "BGI", "BGI", &VD::abortBgi, CLI_VD_STOP_BGI_FAIL, CLI_VD_STOP_BGI_SUCCESS},
    {TOKEN_ERASE, "ERASE", "ERASE", &VD::stopSecureErase, CLI_VD_STOP_ERASE_FAIL, CLI_VD_STOP_ERASE_SUCCESS},
    {TOKEN_LOCATE, "LOCATE", "Locate", &VD::abortLocate, CLI_VD_STOP_LOCATE_FAIL, CLI_VD_STOP_LOCATE_SUCCESS},
};

}  // namespace

int vdSortFuncStop(VirtualDisk** first, VirtualDisk** second)
{
    return vdCompareDisplayIds(*first, *second);
}

const VdOperationCommand& StopVdOpCp::command()
{
    static const VdOperationCommand c{kOperations, CLI_VD_STOP_SUCCESS, false, 0, false, vdSortFuncStop};
    return c;
}
