#pragma once
#include "base/Types.h"

// The build's OEM signature block: which OEM ids this build honours.
struct OemSignatureBlock {
    char marker[32];
    U8 operation;   // 1 all honoured, 3 exclude list, anything else include list
    U8 oemIds[24];  // 0xFF ends the list early
    char markerAgain[32];
};
static_assert(sizeof(OemSignatureBlock) == 89, "the signature block is 89 bytes");

extern const OemSignatureBlock g_oemSignature;

// Decides against a given block; the global forms use the build's own block.
bool isOEMHonouredBy(const OemSignatureBlock& block, U8 oem);
bool g_isOEMHonoured(U8 oem);
bool g_isOEMKLE();
