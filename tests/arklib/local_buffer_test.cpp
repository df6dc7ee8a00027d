// The scratch memory of one request: zeroed as far as asked, on the stack or the
// heap by size, and (in a sanitizer build) nothing accessible behind the bytes asked
// for, while the stack room is given back whole when the buffer goes.
#include <gtest/gtest.h>

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "arklib/Ak8LocalBuffer.h"

namespace {

constexpr std::size_t kRoom = 40;

struct Seen {
    bool ok, zeroed, onStack, describedUsable, pastEndCaught;
};

// Fills what it was given with garbage first, so that a buffer reusing this stack
// room must zero it itself.
Seen look(std::size_t bytes)
{
    Ak8LocalBuffer<kRoom> b(bytes);
    Seen s{b.ok(), true, false, true, true};
    unsigned char* p = b.as();
    for (std::size_t i = 0; i < bytes; ++i)
        s.zeroed = s.zeroed && p[i] == 0;
    memset(p, 0xA5, bytes);
    auto at = reinterpret_cast<const unsigned char*>(&b);
    s.onStack = p >= at && p < at + sizeof b;
#if defined(__SANITIZE_ADDRESS__)
    s.describedUsable = __asan_region_is_poisoned(p, bytes) == nullptr;
    s.pastEndCaught = __asan_address_is_poisoned(p + bytes) != 0;
#endif
    return s;
}

// Uses the stack room the buffers had, byte by byte: a poisoning left behind would
// be reported here.
unsigned useStack()
{
    volatile unsigned char room[sizeof(Ak8LocalBuffer<kRoom>) + 64];
    unsigned sum = 0;
    for (std::size_t i = 0; i < sizeof room; ++i) {
        room[i] = static_cast<unsigned char>(i);
        sum += room[i];
    }
    return sum;
}

TEST(LocalBufferTest, ZeroedWhereverItLivesAndNothingBehindIt)
{
    const std::size_t sizes[] = {0, 1, 7, 8, 9, kRoom - 1, kRoom, kRoom + 1, 10 * kRoom, 1 << 20};
    for (int round = 0; round < 2; ++round) {
        for (std::size_t bytes : sizes) {
            SCOPED_TRACE(testing::Message() << bytes << " bytes");
            Seen s = look(bytes);
            EXPECT_TRUE(s.ok);
            EXPECT_TRUE(s.zeroed);
            EXPECT_EQ(s.onStack, bytes <= kRoom);
            EXPECT_TRUE(s.describedUsable);
            EXPECT_TRUE(s.pastEndCaught);
            EXPECT_GT(useStack(), 0u);
        }
    }
}

}  // namespace
