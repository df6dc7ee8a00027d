/*
 * Runs one background operation request, suspend or resume, on a selection of drives. The two
 * tables hold what differs between the commands, and a single function does the work: it asks the
 * controller for the capability, has the drives selected, picks the operation from the options and
 * sends the request drive by drive.
 */
#include "commands/drive/DrvSuspendResume.h"

#include <string>

#include "commands/drive/DrvOpsFrame.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/messages/CliStatus.h"

// Order matters in this table and the next: the first word present in the options is used and the
// others are ignored.
const DrvBgTwin kDrvSuspendTwin = {
    CLI_STAT_SUSPEND_NOT_SUPPORTED,
    {
        {TOKEN_REBUILD, CLI_STAT_DRV_PAU_RBLD, &PhysicalDevice::suspendRebuild},
        {TOKEN_CURRENT, CLI_STAT_DRV_PAU_CURR_OPER, &PhysicalDevice::suspendCurrent},
        {TOKEN_REPLACE_DRIVE, CLI_STAT_DRV_PAU_CB, &PhysicalDevice::suspendCopyback},
    },
};

const DrvBgTwin kDrvResumeTwin = {
    CLI_STAT_RESUME_NOT_SUPPORTED,
    {
        {TOKEN_REBUILD, CLI_STAT_DRV_RES_RBLD, &PhysicalDevice::resumeRebuild},
        {TOKEN_CURRENT, CLI_STAT_DRV_RES_CURR_OPER, &PhysicalDevice::resumeCurrent},
        {TOKEN_REPLACE_DRIVE, CLI_STAT_DRV_RES_CB_OPER, &PhysicalDevice::resumeCopyback},
    },
};

int runDrvBgTwin(CLIHelper& out, const CpStart& s, const DrvBgTwin& twin)
{
    bool supported = false;
    const int asked = s.ctrl->isSuspendResumeBGOpsSupported(&supported);
    // A failed query is reported with its own code and description, apart from a controller that
    // answers "not supported".
    if (asked != 0) {
        std::string text, type;
        out.getfwerrordescription(asked, text, type);
        return out.handleOutput(asked, text);
    }
    if (!supported) {
        return out.handleOutput(-1, drvops::message(twin.unsupported));
    }
    ArrayList<PhysicalDevice*> list(4);
    // Kept whole: a failing status is never narrowed.
    int overall = 0;
    if (auto ended = drvops::frame(out, s, list, overall, false)) {
        return *ended;
    }
    const KeyValueAdapter& o = *s.options;
    const DrvBgOp* op = drvops::firstPresent(twin.ops, o);
    // The operation is chosen once for the whole run. Without a matching word `op` is null and no
    // drive receives a request.
    for (U16 i = 0; op != nullptr && i < list.getCount(); ++i) {
        PhysicalDevice* pd = list.get(i);
        drvops::DriveName d;
        if (!drvops::name(pd, d)) {
            continue;
        }
        // Set before the result row for each drive, so the row can carry the operation's name.
        out.OprStr = drvops::message(op->message);
        // The outer parentheses are needed, as a call binds tighter than `->*`.
        drvops::resultRow(out, d, (pd->*op->run)(), overall);
    }
    return out.handleOutput(overall, "");
}
