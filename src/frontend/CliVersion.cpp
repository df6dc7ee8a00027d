#include "frontend/CliVersion.h"

#include <cstring>

#include "frontend/OemSignature.h"

void getCliVersion(char* buf, unsigned long len)
{
    if (buf == nullptr || len == 0) {
        return;
    }
    static const char version[] = "08.018.000.0014 July 15, 2026";
    // A short buffer gets the start of the text, still terminated.
    unsigned long n = sizeof version - 1 < len - 1 ? sizeof version - 1 : len - 1;
    std::memcpy(buf, version, n);
    buf[n] = '\0';
    if (g_isOEMKLE() && n > 9) {
        buf[9] = '3';  // the Kle build reports 003 in the third group
    }
}
