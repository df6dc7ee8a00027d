// The security and function reads not built yet answer a failure and add nothing, so
// that their callers show their failure rows instead of an empty section; the function
// read also leaves a failure row of its own.
#include <functional>
#include <string>

#include "data/CtrlTestSupport.h"
#include "data/ShowTestSupport.h"
#include "grammar/KeyValue.h"

namespace ctrltest {
namespace {

class CtrlLaterTest : public CtrlTest {};

TEST_F(CtrlLaterTest, SecurityReadsFailAndAddNothing)
{
    using Read = std::function<int(CtrlDataManager&, json::Object&)>;
    const struct {
        const char* name;
        Read read;
    } cases[] = {
        {"platform security", [](CtrlDataManager& m, json::Object& o) { return m.getPlatformSecurityInfo(o, true); }},
        {"secure boot", [](CtrlDataManager& m, json::Object& o) { return m.getSecureBootDetails(o, true); }},
        {"EKMS", [](CtrlDataManager& m, json::Object& o) { return m.getSecureEKMSDetails(o); }},
        {"KEK and HMAC", [](CtrlDataManager& m, json::Object& o) { return m.getKekHmacDetails(o); }},
        {"debug port", [](CtrlDataManager& m, json::Object& o) { return m.getDebugPortStateDetails(o); }},
        {"SID ownership", [](CtrlDataManager& m, json::Object& o) { return m.getCtrlSIDOwnershipInfo(o, true); }},
        {"SVN", [](CtrlDataManager& m, json::Object& o) { return m.getCtrlSVNMgmtInfo(o); }},
    };
    for (const auto& c : cases) {
        json::Object section;
        EXPECT_EQ(c.read(*manager(), section), -1) << c.name;
        EXPECT_TRUE(section.Empty()) << c.name;
    }
}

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
