/*
 * Does the common command start, then leaves all drive work to runDrvBgTwin, steered by the
 * kDrvSuspendTwin descriptor.
 */
#include "commands/drive/PauseDrvOps.h"

#include "commands/drive/DrvSuspendResume.h"

int PauseDrvOps::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kDrives, s)) {
        return failure;
    }
    return runDrvBgTwin(*this, s, kDrvSuspendTwin);
}
