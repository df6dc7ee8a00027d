// Every command processor starts through its base's begin: it finds the parsed
// command, its options and the managers the processor declares, and answers a missing
// one in one way. A processor that finds them itself has a prologue of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The processors whose prologue is still their own, to be moved onto begin; a file
// leaves this list when it moves, and the test fails on one that has moved but stays.
const std::set<std::string> kOwnPrologue = {
    "src/commands/configuration/AddVDCp.cpp",
    "src/commands/configuration/CpDelVD.cpp",
    "src/commands/configuration/ExpandDGCp.cpp",
    "src/commands/configuration/ExpandVdCp.cpp",
    "src/commands/configuration/ForeignCp.cpp",
    "src/commands/controller/CtPhyCp.cpp",
    "src/commands/controller/DiagBufferCp.cpp",
    "src/commands/controller/PatrolReadCp.cpp",
    "src/commands/controller/PreservedCacheCp.cpp",
    "src/commands/controller/ScheduleCp.cpp",
    "src/commands/help/HelpCp.cpp",
    "src/commands/system/ShowSystemCp.cpp",
    "src/commands/system/SystemGetCp.cpp",
    "src/commands/vdrive/VdOperationCp.cpp",
};

// The finding for a processor source's text, or "": it looks up its start itself.
std::string prologueOf(const std::string& text)
{
    static const std::regex kOwn(R"re(\bcpFindStart\s*\(|dynamic_cast<\s*CmdObject\s*\*\s*>\s*\(\s*parsed\s*\))re");
    std::smatch m;
    return std::regex_search(text, m, kOwn) ? m.str() : "";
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
        if (kOwnPrologue.count(file) != 0) {
            EXPECT_FALSE(found.empty()) << file << " starts through begin now: take it off the list";
        } else {
            EXPECT_TRUE(found.empty()) << file << ": a prologue of its own (" << found << "); start with begin";
        }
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
        {"    CmdObject* cmd = dynamic_cast<CmdObject*>(parsed);", true},
        {"    auto* c = dynamic_cast< CmdObject * >( parsed );", true},
        {"    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {", false},
        {"    auto* other = dynamic_cast<CmdObject*>(copy);", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!prologueOf(c.text).empty(), c.found) << c.text;
    }
}
