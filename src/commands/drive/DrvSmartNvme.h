#pragma once
// What an NVMe drive's SMART / Health Information log page means: the members of its
// SMART information, in page order.
#include "base/Types.h"
#include "output/json/Elements.h"

// `log`: the 512-byte log page.
void nvmeSmartMembers(const U8* log, json::Object& info);
