#include "frontend/CliVersion.h"

#include <cstdio>

#include "frontend/OemSignature.h"

void getCliVersion(char* buf, unsigned long len)
{
    if (buf == nullptr || len == 0) {
        return;
    }
    // A short buffer gets the start of the text, still terminated.
    std::snprintf(buf, len, "%s", cliversion::versionText(g_isOEMKLE()).c_str());
}
