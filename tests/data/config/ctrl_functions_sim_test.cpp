// The controller functions through the library to the simulated multi-function host:
// the function rows of both writers, the maps with their free units, the map changes
// and their descriptions, the profiles and the choice of one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/CtrlSimSupport.h"
#include "data/ShowTestSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Writer.h"
#include "wire/Qk8Opcodes.h"

namespace ctrltest {
namespace {

using showtest::has;
using showtest::keysOf;
using showtest::numberAt;
using showtest::textAt;

std::string multiFunctionHost()
{
    FILE* f = fopen((std::string(ZYL_SOURCE_DIR) + "/platform/hosts/multi-function.json").c_str(), "rb");
    std::string text;
    char chunk[4096];
    for (size_t n; f && (n = fread(chunk, 1, sizeof chunk, f)) > 0;)
        text.append(chunk, n);
    if (f)
        fclose(f);
    return text;
}

// Options as the grammar gives them: token and text value, in order.
struct Options {
    UTILS::List<KeyValue*> list;
    explicit Options(std::initializer_list<std::pair<U16, std::string>> values)
        : Options(std::vector<std::pair<U16, std::string>>(values))
    {
    }
    explicit Options(const std::vector<std::pair<U16, std::string>>& values)
    {
        for (const auto& [token, value] : values)
            list.add(new KeyValue(token, value));
    }
    ~Options()
    {
        for (U32 i = 0; i < list.getCount(); ++i)
            delete list.get(i);
    }
    KeyValueAdapter adapter() { return KeyValueAdapter(list); }
};

class FunctionsSimTest : public CtrlSimTest {
 protected:
    void SetUp() override
    {
        CtrlSimTest::SetUp();
        ConfigDataManager::resetForTest();
        DriveDataManager::resetForTest();
        VolumeDataManager::resetForTest();
        start(multiFunctionHost());
    }
    void TearDown() override
    {
        json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
        ConfigDataManager::resetForTest();
        DriveDataManager::resetForTest();
        VolumeDataManager::resetForTest();
        CtrlSimTest::TearDown();
    }
    CtrlDataManager* m() { return managerOf(c); }
    TestController c{0};
};

TEST_F(FunctionsSimTest, ListQueries)
{
    EXPECT_TRUE(m()->isMultiFunctionSupported());
    U16 count = 0;
    ASSERT_EQ(m()->getCtrlFunctionCount(&count), 0);
    // The function the profile does not present is not counted.
    EXPECT_EQ(count, 3);
    U8 id = 77;
    ASSERT_EQ(m()->getCtrlFunctionIDByIndex(2, &id), 0);
    EXPECT_EQ(id, 2);
    id = 77;
    ASSERT_EQ(m()->getCtrlFunctionIDByIndex(3, &id), 0);  // past the end: kept
    EXPECT_EQ(id, 77);
    EXPECT_TRUE(m()->isCtrlFunctionEnabled(1));
    EXPECT_FALSE(m()->isCtrlFunctionEnabled(9));
    EXPECT_EQ(dcmds(0, QK8_DCMD_CTRL_FUNC_INFO_GET), 1u);
}

TEST_F(FunctionsSimTest, AllFunctionsLeaveOutTheUnreportedOne)
{
    Options none({});
    json::Array errors;
    ASSERT_EQ(m()->getCtrlFunctionInfo(none.adapter(), 255, errors, false), 0);
    const json::Array& rows = m()->objObj["Controller Function Information"];
    ASSERT_EQ(rows.Size(), 3u);
    EXPECT_EQ(showtest::compact(static_cast<const json::Object&>(rows[0])),
              R"({"FuncID" : 0, "PCI-Info" : "0000:03:00:0", "State" : "Enabled", "Supervisor" : "Yes", )"
              R"("IsCurrent" : "Yes", "FuncType" : "MPI", "Name" : "mpi0", "SerialNo" : "MF4C2W00027"})");
    EXPECT_EQ(textAt(rows[2], "FuncType"), "NVMe");
    EXPECT_TRUE(errors.Empty());
}

TEST_F(FunctionsSimTest, FunctionsAskedForByIdWithOneMissing)
{
    // Function 3 is not in the list: asked for by id it is not found, like 7.
    Options ids({{TOKEN_OBJ_FUNC, "1"}, {TOKEN_OBJ_FUNC, "7"}, {TOKEN_OBJ_FUNC, "3"}});
    json::Array errors;
    EXPECT_EQ(m()->getCtrlFunctionInfo(ids.adapter(), 1, errors, false), -1);
    const json::Array& rows = m()->objObj["Controller Function Information"];
    ASSERT_EQ(rows.Size(), 1u);
    EXPECT_EQ(numberAt(rows[0], "FuncID"), 1);
    ASSERT_EQ(errors.Size(), 2u);
    EXPECT_EQ(numberAt(errors[0], "FunctionID"), 7);
    EXPECT_EQ(textAt(errors[0], "ErrMsg"), "Function ID not found.");
    EXPECT_EQ(numberAt(errors[1], "FunctionID"), 3);
}

TEST_F(FunctionsSimTest, DetailInBothWriters)
{
    // The writer is a process-wide setting: each half names its own.
    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    Options none({});
    json::Array errors;
    ASSERT_EQ(m()->getCtrlFunctionInfo(none.adapter(), 255, errors, true), 0);
    const json::Array& functions = m()->objObj["Controller Function Information"];
    ASSERT_EQ(functions.Size(), 3u);
    // Each function holds only its own maps.
    EXPECT_EQ(keysOf(functions[0]),
              (std::vector<std::string>{"Function Info", "Function Properties", "LD Map Information"}));
    EXPECT_EQ(keysOf(functions[1]),
              (std::vector<std::string>{"Function Info", "Function Properties", "PD Map Information"}));
    EXPECT_EQ(keysOf(functions[2]), (std::vector<std::string>{"Function Info", "Function Properties"}));

    CtrlDataManager::resetForTest();
    json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
    TestController text(0);
    CtrlDataManager* t = managerOf(text);
    t->objObj.Clear();  // the response data is the command's, shared by its managers
    char ctrl[] = "c0";
    CLIHelper::setCtrlSasAddr(ctrl);
    ASSERT_EQ(t->getCtrlFunctionInfo(none.adapter(), 255, errors, true), 0);
    EXPECT_FALSE(has(t->objObj, "Controller Function Information"));
    const std::vector<std::string> keys = keysOf(t->objObj);
    for (const char* k : {"Function 0 Properties", "Function 0 VD Map Info", "Function 1 PD Map Info"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "Function 2 PD Map Info"), keys.end());
}

TEST_F(FunctionsSimTest, MapSectionListsFreeUnitsOnce)
{
    Options all({{TOKEN_OBJ_FUNC_ALL, "1"}});
    json::Array errors;
    int maps = 0;
    ASSERT_EQ(m()->getCtrlFunctionMapInfo(all.adapter(), errors, maps), 0);
    EXPECT_EQ(maps, 2);
    EXPECT_EQ(keysOf(m()->objObj),
              (std::vector<std::string>{"Controller Function VD Information", "VD allowed map Information",
                                        "Controller Function PD Information", "PD allowed map Information"}));
    const json::Array& free = m()->objObj["PD allowed map Information"];
    EXPECT_EQ(free.Size(), 1u);  // the drive neither a function nor the configuration holds
}

// A function asked for without any map is an error row beside one that has a map;
// alone, it is no error: no map is present.
TEST_F(FunctionsSimTest, FunctionWithoutMap)
{
    struct Ask {
        std::vector<std::pair<U16, std::string>> options;
        int result;
        int maps;
        size_t rows;
    };
    const Ask asks[] = {
        {{{TOKEN_OBJ_FUNC, "2"}}, 0, 0, 0},
        {{{TOKEN_OBJ_FUNC, "1"}, {TOKEN_OBJ_FUNC, "2"}}, -1, 1, 1},
        {{{TOKEN_OBJ_FUNC, "2"}, {TOKEN_OBJ_FUNC, "9"}}, -1, 0, 1},
    };
    for (const Ask& a : asks) {
        CtrlDataManager::resetForTest();
        TestController again(0);
        Options o(a.options);
        json::Array rows;
        int maps = 0;
        EXPECT_EQ(managerOf(again)->getCtrlFunctionMapInfo(o.adapter(), rows, maps), a.result);
        EXPECT_EQ(maps, a.maps);
        ASSERT_EQ(rows.Size(), a.rows);
        if (a.rows == 1) {
            EXPECT_EQ(textAt(rows[0], "ErrMsg"), a.maps == 0 ? "Function ID not found." : "Function Map not found.");
        }
    }
}

TEST_F(FunctionsSimTest, MapChangesAndTheirDescriptions)
{
    // Drive 40:3 to function 2, a drive that is not there is a row of its own.
    Options add({{TOKEN_ADD, "1"},
                 {TOKEN_DG, "2"},
                 {TOKEN_OBJ_ENCLOSURE, "40"},
                 {TOKEN_OBJ_PD, "9"},
                 {TOKEN_OBJ_ENCLOSURE, "40"},
                 {TOKEN_OBJ_PD, "3"}});
    std::string text;
    ASSERT_EQ(m()->setCtrlFunctionMapInfo(2, add.adapter(), text), 0);
    EXPECT_EQ(text, "Drives - 40:3");
    ASSERT_EQ(m()->arrStat.Size(), 1u);
    EXPECT_EQ(textAt(m()->arrStat[0], "ErrMsg"), "Failed to access PD");
    // A later run sees it, and removing all of function 2's drives names it.
    start(multiFunctionHost());
    CtrlDataManager::resetForTest();
    ConfigDataManager::resetForTest();
    TestController next(0);
    Options removeAll({{TOKEN_REMOVE, "1"}, {TOKEN_OBJ_PD, std::to_string(TOKEN_OBJ_ALL)}});
    ASSERT_EQ(managerOf(next)->setCtrlFunctionMapInfo(2, removeAll.adapter(), text), 0);
    EXPECT_EQ(text, "Drives - 40:3");
    // Adding all sends the free units as they came, with no description.
    Options addAll({{TOKEN_ADD, "1"}, {TOKEN_OBJ_PD, std::to_string(TOKEN_OBJ_ALL)}});
    text = "before";
    ASSERT_EQ(managerOf(next)->setCtrlFunctionMapInfo(2, addAll.adapter(), text), 0);
    EXPECT_EQ(text, "");
    Options addVds({{TOKEN_ADD, "1"}, {TOKEN_OBJ_VD, std::to_string(TOKEN_OBJ_ALL)}});
    text = "before";
    ASSERT_EQ(managerOf(next)->setCtrlFunctionMapInfo(2, addVds.adapter(), text), 0);
    EXPECT_EQ(text, "");
}

TEST_F(FunctionsSimTest, ProfilesShownAndChosen)
{
    ASSERT_EQ(m()->getCtrlFunctionProfileInfo(), 0);
    const json::Array& rows = m()->objObj["Function Profile Information"];
    // The first profile presents one kind of function, the others two.
    ASSERT_EQ(rows.Size(), 5u);
    EXPECT_EQ(numberAt(rows[1], "ProfileID "), 2);
    EXPECT_EQ(numberAt(rows[2], "ProfileID "), 2);
    EXPECT_EQ(textAt(rows[2], "FuncType"), "NVMe");
    EXPECT_EQ(textAt(rows[1], "IsCurrent"), "Yes");
    const unsigned reads = dcmds(0, QK8_DCMD_FUNC_PROFILE_INFO_GET);
    Options big({{TOKEN_FUNC_PROFILE, "300"}});
    EXPECT_EQ(m()->setCtrlFunctionProfileInfo(big.adapter()), 20676);
    EXPECT_EQ(dcmds(0, QK8_DCMD_FUNC_PROFILE_INFO_GET), reads);
    EXPECT_EQ(dcmds(0, QK8_DCMD_FUNC_PROFILE_SELECT), 0u);
    Options absent({{TOKEN_FUNC_PROFILE, "9"}});
    EXPECT_EQ(m()->setCtrlFunctionProfileInfo(absent.adapter()), 20676);
    Options three({{TOKEN_FUNC_PROFILE, "3"}, {TOKEN_FORCE, "1"}});
    EXPECT_EQ(m()->setCtrlFunctionProfileInfo(three.adapter()), 0);
    EXPECT_EQ(dcmds(0, QK8_DCMD_FUNC_PROFILE_SELECT), 1u);
}

}  // namespace
}  // namespace ctrltest
