#include "frontend/CliVersion.h"

#include <cstring>

#include "frontend/OemSignature.h"

void getCliVersion(char* buf, unsigned long /*len*/)
{
    static const char version[] = "08.018.000.0014 July 15, 2026";
    std::memcpy(buf, version, sizeof version);
    if (g_isOEMKLE()) {
        buf[9] = '3';  // the Kle build reports 003 in the third group
    }
}
