#pragma once
// The flash tables of both expander families.
#include "base/Types.h"

// The Tivrel boot region while its table is being printed; empty between reports.
extern U8* gptrFirmware;

// The name of a flash region type ("Unknown" for types above 10).
const char* joxiGetRegionTypeAsString(U32 Type);
