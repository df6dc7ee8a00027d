// The facade's requests are declared per family (facade/ArkLIBFacade<Family>.h) so that a
// new request rebuilds only the users of its family. Two ways lose that: a source that
// includes a family it does not use, and a request declared in the core header, which
// every caller includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string textOf(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The families a source includes and names nowhere else (its includes, comments and
// strings left out).
std::vector<std::string> unusedFamilies(const std::string& text)
{
    static const std::regex kInclude(R"re(#\s*include\s*"facade/ArkLIBFacade(\w+)\.h")re");
    static const std::regex kNoise(R"re(#\s*include[^\n]*|//[^\n]*|"(?:[^"\\\n]|\\.)*")re");
    const std::string code = std::regex_replace(text, kNoise, "");
    std::vector<std::string> unused;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), kInclude); m != std::sregex_iterator(); ++m) {
        const std::regex use("\\bArkLIBFacade" + (*m)[1].str() + "\\b");
        if (!std::regex_search(code, use)) {
            unused.push_back((*m)[1].str());
        }
    }
    return unused;
}

// The public members the core header declares that the core's own sources do not define.
std::vector<std::string> coreRequests(const std::string& header, const std::string& coreSources)
{
    std::vector<std::string> found;
    const size_t open = header.find("class ArkLIBFacade {");
    if (open == std::string::npos) {
        return {"class ArkLIBFacade not found"};
    }
    const size_t end = header.find("\n protected:", open);
    const std::string section = header.substr(open, end == std::string::npos ? std::string::npos : end - open);
    static const std::regex kMember(R"re(\n    (?:static\s+)?[\w:<>]+[*&]?\s+(\w+)\()re");
    std::set<std::string> seen;
    for (auto m = std::sregex_iterator(section.begin(), section.end(), kMember); m != std::sregex_iterator(); ++m) {
        const std::string name = (*m)[1].str();
        if (seen.insert(name).second && coreSources.find("ArkLIBFacade::" + name + "(") == std::string::npos) {
            found.push_back(name);
        }
    }
    return found;
}

}  // namespace

TEST(FacadeFamilyTest, EachFamilyASourceIncludesIsOneItUses)
{
    int families = 0;
    for (const char* top : {"src", "tests", "platform"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZYL_SOURCE_DIR) / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
                continue;
            }
            const std::string text = textOf(entry.path());
            if (text.find("facade/ArkLIBFacade") == std::string::npos) {
                continue;
            }
            ++families;
            for (const std::string& family : unusedFamilies(text)) {
                ADD_FAILURE() << fs::relative(entry.path(), ZYL_SOURCE_DIR).generic_string()
                              << ": includes facade/ArkLIBFacade" << family << ".h and names nothing of ArkLIBFacade"
                              << family << "; a new request of that family would rebuild it";
            }
        }
    }
    EXPECT_GT(families, 50) << "the facade's callers were not read";
}

TEST(FacadeFamilyTest, TheCoreDeclaresNoRequest)
{
    const fs::path facade = fs::path(ZYL_SOURCE_DIR) / "src" / "facade";
    const std::string sources = textOf(facade / "ArkLIBFacade.cpp") + textOf(facade / "ArkLIBFacadeArrays.cpp");
    for (const std::string& name : coreRequests(textOf(facade / "ArkLIBFacade.h"), sources)) {
        ADD_FAILURE() << "src/facade/ArkLIBFacade.h declares " << name
                      << ", which the core's sources do not define: declare a request in its family's header";
    }
}

TEST(FacadeFamilyTest, CheckersFindWhatTheyLookFor)
{
    EXPECT_TRUE(unusedFamilies("#include \"facade/ArkLIBFacadeCtrl.h\"\nArkLIBFacadeCtrl::getInstance();").empty());
    EXPECT_EQ(unusedFamilies("#include \"facade/ArkLIBFacadeCtrl.h\"\n// ArkLIBFacadeCtrl\nf(\"ArkLIBFacadeCtrl\");"),
              std::vector<std::string>{"Ctrl"});
    EXPECT_EQ(unusedFamilies("#include \"facade/ArkLIBFacadeCtrl.h\"\nArkLIBFacadeCtrlX::getInstance();"),
              std::vector<std::string>{"Ctrl"});
    EXPECT_TRUE(unusedFamilies("#include \"facade/ArkLIBFacade.h\"\nqk8FreeRecord(r);").empty());

    const std::string header =
        "class ArkLIBFacade {\n public:\n    static ArkLIBFacade* getInstance();\n"
        "    int refuseReply(const char* method, U32 status);\n"
        "    int getEventLog(int ctrlId, _AK8_EVENT_IN* in);\n\n protected:\n    int sendDcmd(U32 ctrlId);\n};\n";
    const std::string sources =
        "ArkLIBFacade* ArkLIBFacade::getInstance()\nint ArkLIBFacade::refuseReply(const char* m, U32 s)\n"
        "int ArkLIBFacade::sendDcmd(U32 ctrlId)\n";
    EXPECT_EQ(coreRequests(header, sources), std::vector<std::string>{"getEventLog"});
    EXPECT_TRUE(coreRequests(header, sources + "int ArkLIBFacade::getEventLog(int c, _AK8_EVENT_IN* in)\n").empty());
}
