#pragma once
// The reflected CRC-32 of polynomial 0xEDB88320 (ISO-HDLC), with our own table: the
// running value is neither seeded nor complemented here, callers choose both.
#include <array>

#include "base/ByteOrder.h"
#include "base/Types.h"

namespace crc32 {

// Eight tables: entry k of table j is the CRC of byte k followed by j zero bytes, so
// that eight bytes are taken in one step (a component image is checksummed whole).
constexpr std::array<std::array<U32, 256>, 8> makeTables()
{
    std::array<std::array<U32, 256>, 8> t{};
    for (U32 i = 0; i < 256; ++i) {
        U32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (size_t j = 1; j < 8; ++j)
        for (U32 i = 0; i < 256; ++i)
            t[j][i] = (t[j - 1][i] >> 8) ^ t[0][t[j - 1][i] & 0xFF];
    return t;
}
inline constexpr std::array<std::array<U32, 256>, 8> kTables = makeTables();
inline constexpr const std::array<U32, 256>& kTable = kTables[0];

inline U32 update(U32 c, const U8* data, U32 length)
{
    U32 i = 0;
    for (; i + 8 <= length; i += 8) {
        U32 lo = c ^ byteOrderLe32(data + i);
        U32 hi = byteOrderLe32(data + i + 4);
        c = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF] ^
            kTables[4][lo >> 24] ^ kTables[3][hi & 0xFF] ^ kTables[2][(hi >> 8) & 0xFF] ^
            kTables[1][(hi >> 16) & 0xFF] ^ kTables[0][hi >> 24];
    }
    for (; i < length; ++i)
        c = (c >> 8) ^ kTable[(c ^ data[i]) & 0xFF];
    return c;
}

}  // namespace crc32
