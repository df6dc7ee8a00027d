#pragma once
// The texts of the default virtual-drive policies, one helper per field, shared by the
// defaults section and the factory-default comparison so the two cannot drift apart.
#include <string>

#include "base/StringUtils.h"
#include "base/Types.h"

namespace ldtext {

// 0 "512Bytes"; codes 1 to 31 the size 2^(n-1) KiB; no size is named from code 32 on.
inline std::string stripSize(U32 code)
{
    constexpr U32 kStripCodes = 32;
    if (code == 0)
        return "512Bytes";
    if (code >= kStripCodes)
        return "-";
    char text[100] = {};
    ConvertSizetoUnits(1ull << (code - 1), text, 0);
    return text;
}

// 0 `whenDefault` (normally "Default"), 1 "Enabled", any other value "Disabled".
inline const char* diskCache(U32 code, const char* whenDefault = "Default")
{
    return code == 0 ? whenDefault : code == 1 ? "Enabled" : "Disabled";
}

inline const char* bypassMode(U32 code)
{
    static const char* const kModes[] = {"Cachebypass Not Performed For Any IOs",
                                         "Cachebypass Based on Cachebypass size", "Cachebypass All Write IOs"};
    return code < 3 ? kModes[code] : "None";
}

}  // namespace ldtext
