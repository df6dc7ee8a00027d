// Every command processor starts through its base's begin (or cpBegin, for a helper
// that works through the processor's CLIHelper): it finds the parsed command, its
// options and the managers the processor declares, and answers a missing one in one
// way. A processor that finds them itself has a prologue of its own, and a helper that
// fetches a manager again beside the start is a second way to reach it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The finding for a processor source's text, or "": it looks up its start itself.
std::string prologueOf(const std::string& text)
{
    static const std::regex kOwn(
        R"re(\bcp(FindStart|LookUp|LookUpMore)\s*\(|dynamic_cast<\s*CmdObject\s*\*\s*>\s*\(\s*parsed\s*\))re");
    std::smatch m;
    return std::regex_search(text, m, kOwn) ? m.str() : "";
}

// The first data-manager lookup of its own in a source's text, or "".
std::string managerLookUpOf(const std::string& text)
{
    if (text.find("getInstance") == std::string::npos) {
        return "";
    }
    static const std::regex kLookUp(R"re(\b\w*DataManager\s*::\s*getInstance\s*\()re");
    std::smatch m;
    return std::regex_search(text, m, kLookUp) ? m.str() : "";
}

}  // namespace

TEST(ProcessorStartTest, NoProcessorWritesItsOwnPrologue)
{
    int scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZYL_SOURCE_DIR) / "src" / "commands")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp") {
            continue;
        }
        ++scanned;
        const std::string file = fs::relative(entry.path(), ZYL_SOURCE_DIR).generic_string();
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string found = prologueOf(text.str());
        EXPECT_TRUE(found.empty()) << file << ": a prologue of its own (" << found << "); start with begin";
        const std::string lookUp = managerLookUpOf(text.str());
        EXPECT_TRUE(lookUp.empty())
            << file << ": looks a data manager up itself (" << lookUp
            << "); take it from the CpStart that begin filled (name it in begin's needs, or add it at a later "
               "step with beginMore, or cpMoreManagers where its absence is answered otherwise), and pass the "
               "CpStart or the manager to the helper";
    }
    EXPECT_GT(scanned, 100) << "the scan read too little of src/commands";
}

TEST(ProcessorStartTest, CheckerFindsAPrologueOfItsOwn)
{
    struct Case {
        const char* text;
        bool found;
    } cases[] = {
        {"    if (!cpFindStart(cpController, parsed, cpneeds::kCtrl, s)) {", true},
        {"    if (cpLookUp(cpController, parsed, cpneeds::kCtrl, s, {})) {", true},
        {"    const auto lack = cpLookUpMore(s, cpneeds::kConfig, {});", true},
        {"    if (const int failure = cpBegin(out, cpController, parsed, cpneeds::kCtrl, s)) {", false},
        {"    if (const int failure = beginMore(s, cpneeds::kConfig, {})) {", false},
        {"    CmdObject* cmd = dynamic_cast<CmdObject*>(parsed);", true},
        {"    auto* c = dynamic_cast< CmdObject * >( parsed );", true},
        {"    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {", false},
        {"    auto* other = dynamic_cast<CmdObject*>(copy);", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!prologueOf(c.text).empty(), c.found) << c.text;
    }
}

TEST(ProcessorStartTest, CheckerFindsAManagerLookedUpBesideTheStart)
{
    struct Case {
        const char* text;
        bool found;
    } cases[] = {
        {"    ConfigDataManager* config = ConfigDataManager::getInstance(controller);", true},
        {"    if (CtrlDataManager* ctrl = CtrlDataManager::getInstance(s.controller)) {", true},
        {"    auto* m = ExpanderDataManager :: getInstance (c);", true},
        {"    ConfigDataManager* config = s.config;", false},
        {"    cpMoreManagers(s, cpneeds::kConfig);", false},
        {"    Resource* words = Resource::getInstance();", false},
        {"    ArkLIBFacadeCtrl::getInstance()->getControllerInfo(id, &info);", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!managerLookUpOf(c.text).empty(), c.found) << c.text;
    }
}
