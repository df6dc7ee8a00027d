// SEAM: the foreign-configuration commands come with later work. Until then the foreign
// view answers like a controller without foreign drives: 0, nothing added.
#include "commands/configuration/ForeignCp.h"

ForeignCp* ForeignCp::create(unsigned short controllerType)
{
    return controllerType == 17 || controllerType == 18 ? new ForeignCp() : nullptr;
}

int ForeignCp::process_show(Controller* controller, KeyValueAdapter& options, bool show)
{
    (void)controller;
    (void)options;
    (void)show;
    return 0;
}
