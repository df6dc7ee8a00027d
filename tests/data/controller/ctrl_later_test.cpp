// The function read not built yet answers a failure and leaves a failure row of its
// own, so that its caller shows no empty section.
#include <functional>
#include <string>

#include "data/CtrlTestSupport.h"
#include "data/ShowTestSupport.h"
#include "grammar/KeyValue.h"

namespace ctrltest {
namespace {

class CtrlLaterTest : public CtrlTest {};

TEST_F(CtrlLaterTest, FunctionReadFailsWithItsOwnRow)
{
    UTILS::List<KeyValue*> list;
    KeyValueAdapter options(list);
    for (unsigned char id : {static_cast<unsigned char>(255), static_cast<unsigned char>(2)}) {
        json::Array failures;
        EXPECT_EQ(manager()->getCtrlFunctionInfo(options, id, failures, false), -1);
        ASSERT_EQ(failures.Size(), 1u);
        const json::Object& row = failures[0];
        EXPECT_EQ(showtest::textAt(row, "Prop"), "Function Info");
        EXPECT_EQ(showtest::textAt(row, "Status"), "Failed");
        // All functions (255) name no function id; one function names its own.
        EXPECT_EQ(showtest::has(row, "FunctionID"), id != 255);
    }
}

}  // namespace
}  // namespace ctrltest
