// SEAM: see ForeignShowLater.h.
#include "commands/controller/ForeignShowLater.h"

#include "frontend/dispatch/CommandProcessor.h"

ForeignCp* ForeignCp::create(unsigned short controllerType)
{
    // Controller types other than RAID and HBA give null, so a caller must test the pointer before
    // it calls process_show.
    return cptype::accepts(cptype::kRaid | cptype::kHba, controllerType) ? new ForeignCp() : nullptr;
}

int ForeignCp::process_show(Controller* controller, KeyValueAdapter& options, bool show)
{
    (void)controller;
    (void)options;
    (void)show;
    return -1;
}
