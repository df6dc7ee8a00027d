// STAND-IN until the controller show command's frame is merged: drop this file then.
#include "commands/controller/SwCtPrCp.h"

int SwCtPrCp::process(CpController*, ParsedObject*)
{
    return 0;
}
