// Value helpers of the rule actions: decimal texts and size-to-blocks conversion.
#include <climits>
#include <cstdio>

#include "base/StringUtils.h"
#include "grammar/Parser.h"
#include "grammar/TokenNumbers.h"

namespace {

char g_tostrBuffer[64];
char g_sizeBuffer[64];

// Unit code of a size unit token; anything else counts as MB.
unsigned short unitCode(int unit)
{
    switch (unit) {
    case TOKEN_SZ_KB:
        return 0;
    case TOKEN_SZ_KIB:
        return 1;
    case TOKEN_SZ_MB:
        return 2;
    case TOKEN_SZ_MIB:
        return 3;
    case TOKEN_SZ_GB:
        return 4;
    case TOKEN_SZ_GIB:
        return 5;
    case TOKEN_SZ_TB:
        return 6;
    case TOKEN_SZ_TIB:
        return 7;
    default:
        return 2;
    }
}

}  // namespace

char* tostr(int val)
{
    return tostr(val, g_tostrBuffer);
}

char* tostr(int val, char* buff)
{
    std::snprintf(buff, 12, "%d", val);
    return buff;
}

char* sizeConvert(char* size, int unit)
{
    unsigned long long whole = 0;
    unsigned int thousandths = 0;
    if (ConvertDecimaltoInt(size, &whole, &thousandths) != CONV_OK)
        return nullptr;
    unsigned long long blocks = 0;
    if (ConvertSztoBlocks(unitCode(unit), whole, thousandths, thousandths != 0, &blocks) != CONV_OK) {
        return nullptr;
    }
    // The count is written signed; one past LLONG_MAX would print negative.
    if (blocks > static_cast<unsigned long long>(LLONG_MAX))
        return nullptr;
    std::snprintf(g_sizeBuffer, sizeof g_sizeBuffer, "%lld", static_cast<long long>(blocks));
    return g_sizeBuffer;
}
