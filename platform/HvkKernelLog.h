#pragma once
// The host's kernel log as the platform gives it to the program: its lines in log
// order, each with the wall-clock time it was logged. Reading a real host's log needs
// privileges a storage tool should not ask for, so the host hands the lines over.
#include <string>
#include <vector>

#include "base/Types.h"

struct HvkKernelLogLine {
    U64 wallSeconds = 0;  // since 1970
    std::string text;
};

// 0 with the lines; -1 when the host offers no kernel log (no reader installed).
int HvkKernelLog_Read(std::vector<HvkKernelLogLine>& lines);

// The host's side: installs the reader (null: none, and every read fails).
void hvkKernelLogInstall(int (*reader)(std::vector<HvkKernelLogLine>& lines));
