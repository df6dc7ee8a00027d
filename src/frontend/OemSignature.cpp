/*
 * Decides whether an OEM id is honoured by looking it up in a constant signature block, whose
 * operation byte picks between all, include and exclude. The build-wide form passes its own block
 * to the general check, so both follow one rule.
 */
#include "frontend/OemSignature.h"

// Operation 3 with the single id 2: every OEM but the Quor OEM is honoured.
const OemSignatureBlock g_oemSignature = {
    {'Z', 'Y', 'L', 'C', 'L', 'I', '2', '-', 'O', 'E', 'M', '-', 'S', 'I', 'G', 'N',
     'A', 'T', 'U', 'R', 'E', '-', 'B', 'L', 'O', 'C', 'K', '-', 'V', '0', '0', '1'},
    3,
    {2,   0xFF, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
     ' ', ' ',  ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
    {'Z', 'Y', 'L', 'C', 'L', 'I', '2', '-', 'O', 'E', 'M', '-', 'S', 'I', 'G', 'N',
     'A', 'T', 'U', 'R', 'E', '-', 'B', 'L', 'O', 'C', 'K', '-', 'V', '0', '0', '1'},
};

bool isOEMHonouredBy(const OemSignatureBlock& block, U8 oem)
{
    if (block.operation == 1) {
        return true;
    }
    for (unsigned i = 0; i < sizeof block.oemIds && block.oemIds[i] != 0xFF; ++i) {
        if (block.oemIds[i] == oem) {
            return block.operation != 3;
        }
    }
    // Reached when no entry matched: with the block above, id 5 answers true here, while id 2
    // matched the first entry and answered false.
    return block.operation == 3;
}

bool g_isOEMHonoured(U8 oem)
{
    return isOEMHonouredBy(g_oemSignature, oem);
}

bool g_isOEMKLE()
{
    return true;
}
