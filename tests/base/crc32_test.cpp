// The checksum taken eight bytes at a time must be the one taken byte by byte, for
// every length and start, and the standard one for the usual check text.
#include <gtest/gtest.h>

#include <vector>

#include "base/Crc32.h"

namespace {

U32 bytewise(U32 c, const U8* data, U32 length)
{
    for (U32 i = 0; i < length; ++i)
        c = (c >> 8) ^ crc32::kTable[(c ^ data[i]) & 0xFF];
    return c;
}

TEST(Crc32Test, EightAtATimeAsByteByByte)
{
    std::vector<U8> data(80);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<U8>(i * 37 + 11);
    for (U32 start = 0; start < 8; ++start)
        for (U32 length = 0; start + length <= data.size(); ++length)
            for (U32 seed : {0u, 0xFFFFFFFFu, 0x12345678u})
                EXPECT_EQ(crc32::update(seed, data.data() + start, length), bytewise(seed, data.data() + start, length))
                    << start << " " << length << " " << seed;
}

TEST(Crc32Test, CheckValue)
{
    const U8 text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(~crc32::update(0xFFFFFFFFu, text, sizeof text), 0xCBF43926u);
}

}  // namespace
