// The PCI location of the controller function the library reaches, from the
// firmware's controller function information.
#include "arklib/Ak8DeviceTestSupport.h"
#include "arklib/Ak8Transport.h"

using namespace ak8test;

namespace {

// The text in functions goes between the brackets of the host's "functions" array; bus, devFn and
// segment are the location expected from it.
struct FunctionCase {
    const char* what;
    const char* functions;
    U8 bus, devFn;
    U32 segment;
};

TEST_F(DeviceTest, CurrentFunctionGivesThePciLocation)
{
    // devFn holds the device number in its low five bits and the function number above them:
    // device 4, function 1 gives 4 | (1 << 5) = 0x24.
    const FunctionCase cases[] = {
        {"the second function is the current one",
         R"({"id": 0, "bus": "0x10", "device": 1, "function": 2, "segment": 3},
            {"id": 1, "bus": "0x86", "device": 4, "function": 1, "segment": 2, "current": true})",
         0x86, 4 | (1 << 5), 2},
        {"one function, current", R"({"id": 0, "bus": "0x33", "device": 2, "function": 0, "current": true})", 0x33, 2,
         0},
        {"one function, not current: nothing changes", R"({"id": 0, "bus": "0x33"})", 0xAA, 0xAA, 0xAAAAAAAA},
    };
    for (const FunctionCase& c : cases) {
        load(hostJson(true, {driveJson(0, "SAS", "HDD")}, std::string(R"("functions": [)") + c.functions + "]"));
        AK8_ADAPTER_INFO_T location;
        // The fill marks what the call leaves alone: with no current function the pattern must
        // survive, as the third case expects.
        memset(&location, 0xAA, sizeof location);
        ASSERT_EQ(getNVMeBDFForNSPF(0, &location), 0u) << c.what;
        AK8_DRV_ADAPTER_INFO view;
        memcpy(&view, location.bytes, sizeof location.bytes);
        EXPECT_EQ(view.pciBus, c.bus) << c.what;
        EXPECT_EQ(view.pciDevFunc, c.devFn) << c.what;
        EXPECT_EQ(view.pciSegment, c.segment) << c.what;
        TearDown();
        SetUp();
    }
    // Controller number 7 is refused by its status even though no output structure is given.
    EXPECT_EQ(getNVMeBDFForNSPF(7, nullptr), AK8_STATUS_INVALID_CTRL_ID);
}

}  // namespace
