/*
 * Keeps one process-wide reader pointer and passes every read to it, emptying the caller's lines
 * first in either case.
 */
#include "platform/HvkKernelLog.h"

namespace {
int (*gReader)(std::vector<HvkKernelLogLine>&) = nullptr;
}  // namespace

int HvkKernelLog_Read(std::vector<HvkKernelLogLine>& lines)
{
    lines.clear();
    return gReader != nullptr ? gReader(lines) : -1;
}

void hvkKernelLogInstall(int (*reader)(std::vector<HvkKernelLogLine>& lines))
{
    gReader = reader;
}
