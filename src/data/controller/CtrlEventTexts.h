#pragma once
// The pure pieces of the event texts, shared with their tests.
#include <string>

#include "base/Types.h"

// "0x%llx" of a value.
std::string eventHex(U64 value);
// The LUN/NSID text of a drive unit: the LUN id from the first two LUN bytes
// (peripheral or flat addressing; other methods give none) and a non-zero namespace;
// empty when there is neither.
std::string eventLunNsidText(U64 lun, U32 ns);
// Percent complete of a 16-bit progress value (65535 is 100).
int eventCompletion(U16 progress);
