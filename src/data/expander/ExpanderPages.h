#pragma once
// The configuration page names and the hex dump the expander reports share.
#include <cstdio>

#include "base/Types.h"

struct __CONST_TO_STRING {
    U32 Type;
    const char* Msg;
};
// Ended by a row without text.
extern const __CONST_TO_STRING sExpanderConfigPages[];

// The text of the first row of `Type`; PtrUnknown when there is none.
const char* getConstSting(const __CONST_TO_STRING* Items, U32 Type, const char* PtrUnknown);
// Whole words: four little-endian words and their characters per line; any other
// size: eight bytes per line.
void dumpHexMemory(const U8* PtrBuffer, U32 Size, U32 StartAddress, FILE* tfp);
