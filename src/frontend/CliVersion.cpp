#include "frontend/CliVersion.h"

#include <cstdio>

#include "frontend/OemSignature.h"

void getCliVersion(char* buf, unsigned long len)
{
    std::snprintf(buf, len, "%s", cliversion::versionText(g_isOEMKLE()).c_str());
}
