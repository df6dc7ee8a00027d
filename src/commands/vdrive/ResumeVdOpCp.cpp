/*
 * Supplies the resume command as data for its base class: a table of operations, the messages and
 * the sort function, handed out through command().
 */
#include "commands/vdrive/ResumeVdOpCp.h"

#include "commands/vdrive/VdTargets.h"
#include "data/config/VirtualDisk.h"
#include "output/messages/CliStatus.h"

namespace {

using VD = VirtualDisk;
// A row ties an operation's token to the member function that resumes it and to its failure and
// success messages.
constexpr VdOperation kOperations[] = {
    {TOKEN_CC, "CC", "CC", &VD::resumeCC, CLI_VD_RESUME_CC_FAIL, CLI_VD_RESUME_CC_SUCCESS},
    {TOKEN_CURRENT, "CURRENT", "CURRENT", &VD::resumeCurrent, CLI_OPER_RESUME_CURR_FAILED, CLI_VD_RESUME_CURR_SUCCESS},
    {TOKEN_BGI, "BGI", "BGI", &VD::resumeBGI, CLI_VD_RESUME_BGI_FAIL, CLI_VD_RESUME_BGI_SUCCESS},
    {TOKEN_INIT, "INIT", "INIT", &VD::resumeInit, CLI_VD_RESUME_INIT_FAIL, CLI_VD_RESUME_INIT_SUCCESS},
};

}  // namespace

int vdSortFuncResm(VirtualDisk** first, VirtualDisk** second)
{
    return vdCompareDisplayIds(*first, *second);
}

const VdOperationCommand& ResumeVdOpCp::command()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const VdOperationCommand c{kOperations, CLI_VD_RESUME_SUCCESS, true, CLI_STAT_RESUME_NOT_SUPPORTED,
                                      false,       vdSortFuncResm};
    return c;
}
