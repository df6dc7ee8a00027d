// The registration table against the grammar that makes the command ids and against
// the processor classes that serve them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "commands/CpRegistry.h"
#include "frontend/dispatch/CpController.h"
#include "frontend/dispatch/CpFactory.h"
#include "grammar/CmdObject.h"
#include "grammar/TokenNumbers.h"

namespace fs = std::filesystem;

namespace {

// Labels a row in failure messages; a row without a class is told apart by its id.
std::string nameOf(const CpRegistryRow& row)
{
    return row.className != nullptr ? row.className : "(no processor) " + std::to_string(row.id);
}

// Every command id the grammar's actions set, read from the grammar's own sources (the
// rule file, the lexer and the family fragments the program is built from), by the
// numbers of the token table. An action whose id is not a plain token name fails.
std::set<U16> idsTheGrammarMakes()
{
    // Inverts the token table, from name to number; numbers without a name are skipped.
    std::map<std::string, int> numbers;
    for (int n = 0; n <= TOKEN_NUMBER_MAX; ++n) {
        if (tokenName(n) != nullptr) {
            numbers[tokenName(n)] = n;
        }
    }
    std::set<U16> ids;
    const std::regex call(R"re(setCmdProcessorID\s*\(([^()]*)\))re");
    const std::regex plainId(R"re(\s*(TOKEN_CPID_\w+)\s*)re");
    unsigned files = 0;
    for (const fs::path& dir : {fs::path(ZYL_SOURCE_DIR) / "src" / "grammar", fs::path(ZYL_GRAMMAR_FAMILIES_DIR)}) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            const std::string stem = entry.path().stem().string();
            // CmdObject is the class that has setCmdProcessorID, so a definition there would match
            // the call pattern with a parameter where a token name is expected.
            if (!entry.is_regular_file() || (ext != ".y" && ext != ".l" && ext != ".cpp") || stem == "CmdObject") {
                continue;
            }
            ++files;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The regex iterators point into this string, so it needs a name that outlives the
            // loop; a temporary would leave them dangling.
            const std::string all = text.str();
            for (std::sregex_iterator it(all.begin(), all.end(), call), end; it != end; ++it) {
                std::smatch id;
                const std::string arg = (*it)[1];
                // The whole argument must be one token name, blanks around it allowed. The count
                // check matters too: for an unknown name, numbers[] below would insert 0 and
                // report it as an id.
                if (!std::regex_match(arg, id, plainId) || numbers.count(id[1]) == 0) {
                    ADD_FAILURE() << entry.path() << ": an id the test cannot read: " << arg;
                    continue;
                }
                ids.insert(static_cast<U16>(numbers[id[1]]));
            }
        }
    }
    // Guards against a wrong directory: at least four files must have been read over both
    // directories together.
    EXPECT_GT(files, 3U) << "the grammar's sources were not found";
    return ids;
}

// Checks both directions: each row's id must be made by the grammar, and each made id must have
// one row. An id without a row reads as 0 from the map and a duplicated one as 2, so both fail.
TEST(CpRegistryTest, EveryIdTheGrammarMakesHasExactlyOneRow)
{
    const std::set<U16> made = idsTheGrammarMakes();
    ASSERT_FALSE(made.empty());
    std::map<U16, int> rows;
    for (unsigned i = 0; i < kCpRegistryCount; ++i) {
        ++rows[kCpRegistry[i].id];
        EXPECT_EQ(made.count(kCpRegistry[i].id), 1U) << nameOf(kCpRegistry[i]) << ": no command makes its id";
    }
    for (U16 id : made) {
        EXPECT_EQ(rows[id], 1) << tokenName(id);
    }
}

// A command-side controller that answers the given type.
class TypedController : public CpController {
 public:
    TypedController(U16 type, ParsedObject* parsed) : CpController(nullptr, parsed), type_(type) {}
    U16 getCpControllerType() override { return type_; }

 private:
    U16 type_;
};

// The factory is shared through getInstance, so it is reset on both sides of a test to keep
// registrations from leaking into others.
class CpRegistryFactoryTest : public testing::Test {
 protected:
    void SetUp() override { CpFactory::resetForTest(); }
    void TearDown() override { CpFactory::resetForTest(); }
};

TEST_F(CpRegistryFactoryTest, BuiltRowsCarryTheIdAndTypesTheirClassIsRegisteredAndMadeFor)
{
    unsigned built = 0;
    for (unsigned i = 0; i < kCpRegistryCount; ++i) {
        const CpRegistryRow& row = kCpRegistry[i];
        if (row.enter == nullptr) {
            continue;
        }
        ++built;
        SCOPED_TRACE(nameOf(row));
        // Starts from an empty factory for each row, so the loop below sees this row's
        // registration alone.
        CpFactory::resetForTest();
        row.enter();
        CpFactory* factory = CpFactory::getInstance();
        for (U16 id = 0; id < CpFactory::MAX_FIRST_OPTION_TOKENS; ++id) {
            // isRegistered answers true for an id that is still free. After a row with id 5 is
            // entered, 5 must give false and 6 true.
            EXPECT_EQ(factory->isRegistered(id), id != row.id) << "id " << id;
        }
        for (U16 type : {0, 1, 4, 16, 17, 18, 19, 31, 255, 0xFFFF}) {
            CmdObject cmd;
            cmd.setCmdProcessorID(row.id);
            TypedController controller(type, &cmd);
            CommandProcessor* made = factory->create(&controller, &cmd);
            // The table's accepted types and the class's own creation must agree in both
            // directions: an object for an accepted type, null for any other.
            EXPECT_EQ(made != nullptr, cpRegistryRowAccepts(row, type)) << "type " << type;
            delete made;
            // cmd is a local object, so the controller gives up its pointer before it is
            // destroyed.
            controller.releaseParsedObject();
        }
    }
    // Without this, a table with no enterable row would pass unchecked.
    EXPECT_GE(built, 1U);
}

TEST(CpRegistryTableTest, EveryRowHasItsOwnIdAndTheTypesOfItsClass)
{
    std::set<U16> ids;
    // Tallies by which of the types 0, 17 and 18 a row accepts. The four groups exclude each
    // other, and the totals expected below, 2 + 2 + 20 + 51, make up the 75 processors, so no row
    // may have another combination.
    int any = 0, onlyGeneric = 0, onlyRaid = 0, raidAndHba = 0, processors = 0;
    for (unsigned i = 0; i < kCpRegistryCount; ++i) {
        const CpRegistryRow& row = kCpRegistry[i];
        EXPECT_TRUE(ids.insert(row.id).second) << nameOf(row);
        EXPECT_GE(row.id, 3) << nameOf(row);
        EXPECT_LE(row.id, 92) << nameOf(row);
        if (row.className == nullptr) {
            EXPECT_EQ(row.enter, nullptr) << nameOf(row);
            continue;
        }
        ++processors;
        bool t0 = cpRegistryRowAccepts(row, 0), t17 = cpRegistryRowAccepts(row, 17),
             t18 = cpRegistryRowAccepts(row, 18);
        // Type 4 stands for a type outside those three: only a row that accepts all of them may
        // accept it.
        EXPECT_FALSE(cpRegistryRowAccepts(row, 4) && !(t0 && t17 && t18)) << nameOf(row);
        any += t0 && t17 && t18;
        onlyGeneric += t0 && !t17 && !t18;
        onlyRaid += !t0 && t17 && !t18;
        raidAndHba += !t0 && t17 && t18;
    }
    EXPECT_EQ(kCpRegistry[0].id, TOKEN_CPID_APP_VERSION);  // registered first
    EXPECT_EQ(processors, 75);
    EXPECT_EQ(any, 2);  // the version and help commands
    EXPECT_EQ(onlyGeneric, 2);
    EXPECT_EQ(onlyRaid, 20);
    EXPECT_EQ(raidAndHba, 51);
    // Named in the numbering, made by no command and served by nothing.
    for (U16 missing : {13, 27, 29, 39, 40, 47, 51, 55, 59, 60, 63}) {
        EXPECT_EQ(ids.count(missing), 0U) << missing;
    }
    // Made by the grammar, served by nothing: "Un-supported command.".
    for (U16 unserved : {TOKEN_CPID_FACTORY_SET_PCILINKSPPED, TOKEN_CPID_GG_FLASH}) {
        // An id without a row passes here unnoticed; the grammar test above is what demands the
        // row.
        for (unsigned i = 0; i < kCpRegistryCount; ++i) {
            if (kCpRegistry[i].id == unserved) {
                EXPECT_EQ(kCpRegistry[i].className, nullptr) << unserved;
            }
        }
    }
}

}  // namespace
