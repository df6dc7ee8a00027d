// The walk over a counted firmware array that every configuration reader uses: only
// the elements that arrived, stepping by the firmware's element size, and nothing at
// all when that size cannot hold the element read.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/Qk8Walk.h"
#include "wire/qk8/Drive.h"

namespace {

// A header and room for `elements` elements of `stride` bytes, each element's first
// byte its index.
std::vector<U8> countedArray(U16 available, U16 filled, U16 stride, U16 elements)
{
    std::vector<U8> bytes(sizeof(QK8_ARRAY_HEADER) + static_cast<size_t>(stride) * elements, 0);
    QK8_ARRAY_HEADER h{};
    h.availableNumberOfElements = available;
    h.numberOfArrayElements = filled;
    h.sizeOfEachElementInBytes = stride;
    memcpy(bytes.data(), &h, sizeof h);
    for (U16 i = 0; stride != 0 && i < elements; ++i)
        bytes[sizeof h + static_cast<size_t>(i) * stride] = static_cast<U8>(i + 1);
    return bytes;
}

TEST(Qk8WalkTest, WalksOnlyWhatArrivedAtTheFirmwaresStride)
{
    struct Case {
        const char* name;
        U16 available, filled, stride;
        U16 count;  // elements walked
    } cases[] = {
        {"AsDeclared", 3, 3, 16, 3},
        {"FewerFilledThanAvailable", 4, 2, 16, 2},
        {"FewerAvailableThanFilled", 1, 3, 16, 1},
        {"WiderElementsOfANewerFirmware", 3, 3, 24, 3},
        {"StrideShorterThanTheElement", 3, 3, 12, 0},
        {"ZeroStride", 3, 3, 0, 0},
        {"Empty", 0, 0, 16, 0},
    };
    for (const Case& c : cases) {
        std::vector<U8> bytes = countedArray(c.available, c.filled, c.stride, 4);
        Qk8Walk<QK8_PD_AU_REF> walk(reinterpret_cast<QK8_ARRAY_HEADER*>(bytes.data()));
        ASSERT_EQ(walk.count(), c.count) << c.name;
        for (U16 i = 0; i < walk.count(); ++i)
            EXPECT_EQ(reinterpret_cast<const U8*>(walk.at(i))[0], i + 1) << c.name << " element " << i;
    }
}

TEST(Qk8WalkTest, AbsentArrayWalksNothing)
{
    Qk8Walk<QK8_PD_AU_REF> walk(static_cast<QK8_ARRAY_HEADER*>(nullptr));
    EXPECT_EQ(walk.count(), 0);
}

}  // namespace
