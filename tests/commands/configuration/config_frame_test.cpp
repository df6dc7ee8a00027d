// The frame of the configuration processors: the objects an object path selects, and
// the registration each built class gives itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/configuration/AddVDCp.h"
#include "commands/configuration/ConfigCp.h"
#include "commands/configuration/ShwFreespaceCp.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"

namespace {

// Checks how cfgTargets turns the options of one object token into a selection, and which
// controller type and command token two processors register for. A TargetCase becomes a KeyValue
// list behind an adapter, and the answer is compared with its all flag and its numbers. The
// factories are called directly, so that test needs no controller.
struct TargetCase {
    const char* name;
    std::vector<std::string> values;  // TOKEN_OBJ_VD options in list order
    bool all;
    std::vector<U64> numbers;
};

TEST(ConfigFrameTest, TargetsOfTheObjectPath)
{
    // A "vall" behind a number does not select everything: it keeps its place and is read as 0, so
    // {"1", "vall"} gives {1, 0}. 65536 does not fit 16 bits and must come back uncut.
    const std::vector<TargetCase> cases = {
        {"AllInAnyCase", {"vAlL"}, true, {}},
        {"AllUpperCase", {"VALL"}, true, {}},
        {"OneNumberPerOption", {"0", "2", "3"}, false, {0, 2, 3}},
        {"NumberKeptAsTyped", {"65536"}, false, {65536}},
        {"AllOnlyAsTheFirst", {"1", "vall"}, false, {1, 0}},
        {"None", {}, false, {}},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        UTILS::List<KeyValue*> list;
        std::vector<std::unique_ptr<KeyValue>> owned;
        // The 7 must neither appear in the numbers nor count as the first option, or the two "all"
        // cases would fail.
        owned.push_back(std::make_unique<KeyValue>(TOKEN_OBJ_DG, "7"));  // another object's option
        list.add(owned.back().get());
        for (const std::string& v : c.values) {
            owned.push_back(std::make_unique<KeyValue>(TOKEN_OBJ_VD, v));
            list.add(owned.back().get());
        }
        KeyValueAdapter options(list);
        const CfgTargets t = cfgTargets(options, TOKEN_OBJ_VD, "VALL");
        EXPECT_EQ(t.all, c.all);
        EXPECT_EQ(t.numbers, c.numbers);
    }
}

TEST(ConfigFrameTest, EachClassAcceptsTheRaidControllerOnly)
{
    for (U16 type : {U16(0), U16(17), U16(18), U16(5)}) {
        std::unique_ptr<AddVDCp> add(AddVDCp::create(type));
        std::unique_ptr<ShwFreespaceCp> free(ShwFreespaceCp::create(type));
        EXPECT_EQ(add != nullptr, type == 17) << type;
        EXPECT_EQ(free != nullptr, type == 17) << type;
    }
    std::unique_ptr<ArrayList<unsigned short>> ids(AddVDCp::getSupportedTokenId());
    ASSERT_EQ(ids->getCount(), 1);
    EXPECT_EQ(ids->get(0), TOKEN_CPID_ADD_VD);
    ids.reset(ShwFreespaceCp::getSupportedTokenId());
    ASSERT_EQ(ids->getCount(), 1);
    EXPECT_EQ(ids->get(0), TOKEN_CPID_SHOW_FREESPACE);
}

}  // namespace
