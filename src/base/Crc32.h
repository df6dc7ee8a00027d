#pragma once
// The reflected CRC-32 of polynomial 0xEDB88320 (ISO-HDLC), with our own table: the
// running value is neither seeded nor complemented here, callers choose both.
#include <array>

#include "base/Types.h"

namespace crc32 {

constexpr std::array<U32, 256> makeTable()
{
    std::array<U32, 256> t{};
    for (U32 i = 0; i < 256; ++i) {
        U32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
inline constexpr std::array<U32, 256> kTable = makeTable();

inline U32 update(U32 c, const U8* data, U32 length)
{
    for (U32 i = 0; i < length; ++i)
        c = (c >> 8) ^ kTable[(c ^ data[i]) & 0xFF];
    return c;
}

}  // namespace crc32
