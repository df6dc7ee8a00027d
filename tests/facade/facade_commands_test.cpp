// The facade's row of each library command it sends (kAk8FacadeCommands) against the
// facade's sources and the code lists: every code the facade names has one row, and each
// row's name, type and code are those of the code lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "wire/Ak8Requests.h"

namespace fs = std::filesystem;

namespace {

// A command is known by its type and its number together: findings compares both, so a row with
// the right number under another type is still a wrong row.
struct Code {
    U8 cmdType;
    U16 cmd;
};

// The codes of the four code lists of a header text, by name.
std::map<std::string, Code> codesOf(const std::string& header)
{
    // An enum whose name is not a key here is skipped, so a new code list has to be added to this
    // map before its codes count.
    const std::map<std::string, U8> typeOfList = {{"AK8_LIB_CMD", AK8_LIB_CMD_TYPE},
                                                  {"AK8_CTRL_CMD", AK8_CTRL_CMD_TYPE},
                                                  {"AK8_PASSTHRU_CMD", AK8_PASSTHRU_CMD_TYPE},
                                                  {"AK8_EVENT_CMD", AK8_EVENT_CMD_TYPE}};
    // The body runs to the first closing brace, and only enums declared with U16 as underlying
    // type match.
    static const std::regex list(R"re(enum\s+(\w+)\s*:\s*U16\s*\{([^}]*)\})re");
    // An enumerator is collected only with an explicit number. The hexadecimal choice stands first
    // because the decimal one would take just the 0 of 0x102.
    static const std::regex value(R"re((AK8_\w+)\s*=\s*(0x[0-9A-Fa-f]+|\d+))re");
    std::map<std::string, Code> codes;
    for (auto l = std::sregex_iterator(header.begin(), header.end(), list); l != std::sregex_iterator(); ++l) {
        const auto type = typeOfList.find((*l)[1].str());
        if (type == typeOfList.end()) {
            continue;
        }
        // The body needs a string of its own: the iterator below keeps positions into it and must
        // not outlive it.
        const std::string body = (*l)[2].str();
        for (auto v = std::sregex_iterator(body.begin(), body.end(), value); v != std::sregex_iterator(); ++v) {
            // Base 0 lets the prefix decide, so 0x102 gives 258 and 3 gives 3. A name met twice
            // keeps its last value.
            codes[(*v)[1].str()] = {type->second, static_cast<U16>(std::stoul((*v)[2].str(), nullptr, 0))};
        }
    }
    return codes;
}

// What is wrong between the rows, the code lists and the texts of the facade's sources.
std::vector<std::string> findings(const std::map<std::string, Code>& codes, const std::string& facade,
                                  const std::vector<AK8_COMMAND_ENTRY>& rows)
{
    // The names sent are gathered first, then each row is checked by itself, and last the rows are
    // counted per sent name. One mistake in a row should give one finding, which is what the cases
    // of the second test count on.
    std::vector<std::string> found;
    std::set<std::string> sent;
    // The match takes the whole word, so a code is not found inside a longer name. Words such as
    // AK8_CTRL_CMD_TYPE match too and drop out below because they are no code of the lists.
    static const std::regex word(R"re(\bAK8_\w+\b)re");
    for (auto w = std::sregex_iterator(facade.begin(), facade.end(), word); w != std::sregex_iterator(); ++w) {
        if (codes.count(w->str()) != 0) {
            sent.insert(w->str());
        }
    }
    std::map<std::string, int> rowsOf;
    for (const AK8_COMMAND_ENTRY& row : rows) {
        const std::string name = row.name;
        // Counted before the checks, so a row with a wrong code still counts as its name's row and
        // is not reported a second time as missing.
        ++rowsOf[name];
        const auto code = codes.find(name);
        if (code == codes.end()) {
            found.push_back(name + ": a row for no code of the lists");
            // A name outside the lists has nothing to compare with and cannot be in the sent set
            // either, so going on would only repeat the finding.
            continue;
        }
        if (code->second.cmdType != row.cmdType || code->second.cmd != row.cmd) {
            found.push_back(name + ": the row's type or code is another code's");
        }
        if (sent.count(name) == 0) {
            found.push_back(name + ": a row for a code the facade does not send");
        }
        // Each facade method the row names is one the facade defines.
        std::string methods = row.method;
        // The row's method text may name several methods or none; a text without a facade method,
        // such as "x", gives no finding here. The search is for the qualified name directly
        // followed by an opening parenthesis.
        static const std::regex method(R"re(\bArkLIBFacade\w*::\w+)re");
        for (auto m = std::sregex_iterator(methods.begin(), methods.end(), method); m != std::sregex_iterator(); ++m) {
            if (facade.find(m->str() + "(") == std::string::npos) {
                found.push_back(name + ": names " + m->str() + ", which the facade does not define");
            }
        }
    }
    for (const std::string& name : sent) {
        // A name without a row is entered here with 0 and reported as "0 rows". Two rows for one
        // name give a single finding, since the loop goes over names and not rows.
        if (rowsOf[name] != 1) {
            found.push_back(name + ": sent by the facade, " + std::to_string(rowsOf[name]) + " rows");
        }
    }
    return found;
}

std::string textOf(const fs::path& path)
{
    // A file that cannot be opened gives an empty text and no error, which is why the caller
    // checks the number of codes it read.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(FacadeCommandsTest, EveryCodeTheFacadeSendsHasOneRow)
{
    const auto codes = codesOf(textOf(fs::path(ZYL_SOURCE_DIR) / "src/wire/Ak8Requests.h"));
    // Stops here with one clear message; without codes, each row would be reported as a row for no
    // code.
    ASSERT_GT(codes.size(), 40u) << "the code lists were not read";
    // The sources are joined into one text because a row's method may be defined in another file
    // than the one that names its code.
    std::string facade;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZYL_SOURCE_DIR) / "src/facade")) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
            facade += textOf(entry.path());
        }
    }
    const std::vector<AK8_COMMAND_ENTRY> rows(std::begin(kAk8FacadeCommands), std::end(kAk8FacadeCommands));
    for (const std::string& finding : findings(codes, facade, rows)) {
        ADD_FAILURE() << finding;
    }
}

TEST(FacadeCommandsTest, CheckerFindsEachWrongRow)
{
    // The third code is left out of the facade text below, so that a row can be right by the lists
    // and still be for a code not sent.
    const auto codes = codesOf(
        "enum AK8_LIB_CMD : U16 {\n    AK8_GET_CTRL_LIST = 3,\n};\n"
        "enum AK8_CTRL_CMD : U16 {\n    AK8_GET_PCI_INFO = 0x102,\n"
        "    AK8_RESET_ADAPTER = 0x107,\n};\n");
    ASSERT_EQ(codes.size(), 3u);
    // One code is passed as an argument and the other assigned to a field: the checker looks for
    // names and does not care how they are used.
    const std::string facade =
        "int ArkLIBFacade::getPCIInfo(U32 id) { send(AK8_CTRL_CMD_TYPE, AK8_GET_PCI_INFO); }\n"
        "int ArkLIBFacade::list() { block->cmd = AK8_GET_CTRL_LIST; }\n";
    const AK8_COMMAND_ENTRY pci = {AK8_CTRL_CMD_TYPE, 0x102, "AK8_GET_PCI_INFO", "ArkLIBFacade::getPCIInfo"};
    const AK8_COMMAND_ENTRY list = {AK8_LIB_CMD_TYPE, 3, "AK8_GET_CTRL_LIST", "ArkLIBFacade::list"};
    struct Case {
        const char* what;
        std::vector<AK8_COMMAND_ENTRY> rows;
        size_t findings;
    } cases[] = {
        {"one row each", {pci, list}, 0},
        {"a sent code without a row", {pci}, 1},
        {"a sent code with two rows", {pci, pci, list}, 1},
        {"a row with another code",
         {{AK8_CTRL_CMD_TYPE, 0x107, "AK8_GET_PCI_INFO", "ArkLIBFacade::getPCIInfo"}, list},
         1},
        {"a row with another type",
         {{AK8_LIB_CMD_TYPE, 0x102, "AK8_GET_PCI_INFO", "ArkLIBFacade::getPCIInfo"}, list},
         1},
        {"a row for a code not sent", {pci, list, {AK8_CTRL_CMD_TYPE, 0x107, "AK8_RESET_ADAPTER", "x"}}, 1},
        {"a row for no code", {pci, list, {AK8_CTRL_CMD_TYPE, 0x1FF, "AK8_GET_NOTHING", "x"}}, 1},
        {"a method the facade lacks",
         {{AK8_CTRL_CMD_TYPE, 0x102, "AK8_GET_PCI_INFO", "ArkLIBFacade::getPci"}, list},
         1},
    };
    // For example, the row naming getPci has a matching type and code and counts as the one row of
    // its name, so only the search for "ArkLIBFacade::getPci(" fails and the total is 1.
    for (const Case& c : cases) {
        EXPECT_EQ(findings(codes, facade, c.rows).size(), c.findings) << c.what;
    }
}
