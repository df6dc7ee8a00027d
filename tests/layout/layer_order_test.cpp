// The layer order of the tree: every include of src/ and platform/ names a file by its
// path from the source root (or the repository root) and never reaches up the order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "layout/IncludeScan.h"

namespace fs = std::filesystem;

namespace {

// Lowest first. The second chain stands on the first; a layer may include itself and
// every layer before it, unless it is listed in kOnlyBelow.
const std::vector<std::string> kLowChain = {"base", "wire", "output", "grammar"};
// A layer's rank is its place in both chains put end to end: base is 0, grammar 3, platform 4 and
// app 11. Inserting a layer here therefore lets all later ones include it, save those held by
// kOnlyBelow.
const std::vector<std::string> kHighChain = {"platform", "arklib",   "facade",   "model",
                                             "data",     "frontend", "commands", "app"};
// For a layer listed here the set replaces the comparison of ranks. By rank, platform (4) could
// include output (2) and grammar (3); the set leaves it base and wire. The layer itself need not
// be listed, as checkInclude accepts that case earlier.
const std::map<std::string, std::set<std::string>> kOnlyBelow = {{"platform", {"base", "wire"}}, {"wire", {"base"}}};

// Findings in folders that other work owns at present, reported there rather than
// mended here. Each entry must still occur, so that it leaves this list once mended.
const std::set<std::pair<std::string, std::string>> kReportedElsewhere = {
    {"platform/sim/DefaultHost.cpp", "DefaultHost.inc"},  // generated into the build folder
};

// Writes the chain as the architecture document has to state it, for example "base < wire < output
// < grammar".
std::string join(const std::vector<std::string>& chain)
{
    std::string text;
    for (const std::string& layer : chain) {
        text += (text.empty() ? "" : " < ") + layer;
    }
    return text;
}

// Gives -1 for a name in neither chain, which layerOfPath uses to tell a layer from another
// folder.
int rankOf(const std::string& layer)
{
    std::vector<std::string> all = kLowChain;
    all.insert(all.end(), kHighChain.begin(), kHighChain.end());
    auto it = std::find(all.begin(), all.end(), layer);
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

// "src/<layer>/..." or "platform/..." -> the layer; "" outside the layers.
std::string layerOfPath(const std::string& path)
{
    std::string first = path.substr(0, path.find('/'));
    if (first == "platform") {
        return first;
    }
    if (first == "src") {
        // Steps over "src/". The path must go on past "src" with a slash, since substr throws when
        // its start lies beyond the end; the callers pass a file's path or "src/" joined with a
        // name.
        std::string rest = path.substr(4);
        std::string layer = rest.substr(0, rest.find('/'));
        // "src/data/Registry.h" gives "data". A file directly in src/ has no further slash and
        // belongs to no layer, and platform is refused here because that layer lies at the
        // repository root.
        return rankOf(layer) >= 0 && layer != "platform" && rest.find('/') != std::string::npos ? layer : "";
    }
    return "";
}

// Refuses an empty name, a leading or doubled slash, and the parts "." and "..". This has to be
// asked before `exists`: the file system would resolve "facade/../data/Registry.h" and so accept a
// path not spelled from the root.
bool plainPath(const std::string& name)
{
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
    }
    return !name.empty();
}

// What the checker knows of the disk comes through here, so the last test can run it on a made-up
// list of files.
struct Tree {
    std::function<bool(const std::string&)> exists;  // by path from the repository root
    std::set<std::string> generatedGrammarHeaders;   // bare names, as the grammar includes them
};

// The finding for one include of `file` (path from the repository root), or "".
std::string checkInclude(const Tree& tree, const std::string& file, const std::string& name, bool angle = false)
{
    const std::string from = layerOfPath(file);
    const std::string where = file + ": include " + (angle ? "<" + name + ">" : "\"" + name + "\"");
    std::string to;
    // Asked first because these headers are made outside the source tree, where `exists` would not
    // find them. After that a path from src/ is tried before one from the repository root.
    if (tree.generatedGrammarHeaders.count(name) != 0) {
        to = "grammar";
    } else if (plainPath(name) && tree.exists("src/" + name)) {
        to = layerOfPath("src/" + name);
    } else if (plainPath(name) && tree.exists(name)) {
        to = layerOfPath(name);
    } else {
        // The including file's own folder is not searched: "CtPrint.h" named from src/output ends
        // here, though the file lies beside it.
        return where + " names no file by its path from src/ or the repository root (layer " + from + ")";
    }
    // Must come before the comparison with `from`: for a file that is in no layer itself, two
    // empty names would be equal and the include would pass.
    if (to.empty()) {
        return where + " names a file in no layer (layer " + from + " includes outside the layers)";
    }
    if (to == from) {
        return "";
    }
    auto only = kOnlyBelow.find(from);
    // Output including grammar compares 3 < 2 and is refused. A file in no layer has rank -1,
    // below which nothing lies, so it may include no layer.
    bool allowed = only != kOnlyBelow.end() ? only->second.count(to) != 0 : rankOf(to) < rankOf(from);
    if (!allowed) {
        return where + " goes up the layer order: layer " + from + " may not include layer " + to;
    }
    return "";
}

// Kept for accepted includes too, with an empty finding, so the number of entries tells how much
// of the tree was read.
struct Found {
    std::string file;
    std::string name;
    std::string finding;
};

std::vector<Found> scanTree(const fs::path& root, const Tree& tree)
{
    std::vector<Found> found;
    for (const char* top : {"src", "platform"}) {
        layout::forEachInclude(root, top, [&](const layout::IncludeLine& l) {
            // A project header named in angle brackets is an edge all the same.
            if (!l.angle) {
                found.push_back({l.file, l.name, checkInclude(tree, l.file, l.name)});
            } else if (plainPath(l.name) && !layerOfPath("src/" + l.name).empty() && tree.exists("src/" + l.name)) {
                // System headers such as <vector> do not get this far, because "src/vector" lies
                // in no layer. The last argument makes the finding show the name in angle
                // brackets, as the source has it.
                found.push_back({l.file, l.name, checkInclude(tree, l.file, l.name, true)});
            }
        });
    }
    return found;
}

Tree realTree()
{
    Tree tree;
    const fs::path root = ZYL_SOURCE_DIR;
    // `root` is captured by value: the function object leaves with the returned tree, after the
    // local path is gone.
    tree.exists = [root](const std::string& path) { return fs::is_regular_file(root / path); };
    const fs::path generated = ZYL_GRAMMAR_GENERATED_DIR;
    // Iterating over a missing folder would throw. Skipping it leaves the set empty, and the test
    // then stops with a message that the headers are not built.
    if (fs::is_directory(generated)) {
        for (const auto& entry : fs::directory_iterator(generated)) {
            if (entry.is_regular_file() && entry.path().extension() == ".h") {
                tree.generatedGrammarHeaders.insert(entry.path().filename().string());
            }
        }
    }
    return tree;
}

TEST(LayerOrderTest, EveryIncludeOfTheTreeNamesItsFileAndKeepsTheOrder)
{
    const Tree tree = realTree();
    // Stops the test at once: without these names, each include of a generated header would be
    // reported as naming no file.
    ASSERT_FALSE(tree.generatedGrammarHeaders.empty()) << "the grammar's generated headers are not built";
    std::vector<Found> found = scanTree(ZYL_SOURCE_DIR, tree);
    ASSERT_GT(found.size(), 100U) << "the scan read too little of the tree";
    std::set<std::pair<std::string, std::string>> reported;
    for (const Found& f : found) {
        if (f.finding.empty()) {
            continue;
        }
        // The exception holds for one include of one file, so another fault in the same file is
        // still reported.
        if (kReportedElsewhere.count({f.file, f.name}) != 0) {
            reported.insert({f.file, f.name});
            continue;
        }
        ADD_FAILURE() << f.finding;
    }
    // An entry that did not turn up as a finding fails the test, whether its include was corrected
    // or removed, so the list cannot keep stale exceptions.
    for (const auto& entry : kReportedElsewhere) {
        EXPECT_EQ(reported.count(entry), 1U)
            << entry.first << ": include \"" << entry.second << "\" is mended: take it off the list";
    }
}

TEST(LayerOrderTest, ArchitectureDocumentStatesTheOrderChecked)
{
    std::ifstream in(fs::path(ZYL_SOURCE_DIR) / "docs" / "architecture.md");
    std::stringstream text;
    text << in.rdbuf();
    // The document must hold both chains in this exact spelling, joined by "; " and unbroken by a
    // line end. A document that cannot be read gives an empty text and fails as well.
    const std::string order = join(kLowChain) + "; " + join(kHighChain);
    EXPECT_NE(text.str().find(order), std::string::npos) << "docs/architecture.md does not state: " << order;
}

TEST(LayerOrderTest, CheckerFindsEachKindOfFault)
{
    const std::set<std::string> files = {
        "src/base/Types.h",        "src/wire/Qk8Records.h",     "src/output/CtPrint.h",   "src/grammar/Token.h",
        "src/arklib/Ak8Library.h", "src/facade/ArkLIBFacade.h", "src/data/Registry.h",    "src/frontend/CmdTool.h",
        "src/app/Composition.h",   "platform/HvkMgmt.h",        "platform/sim/SimHost.h", "tests/support/Scratch.h",
        "src/commands/system/X.h"};
    Tree tree;
    // Captures `files` by reference, which holds because the set is declared before `tree` and
    // outlives it.
    tree.exists = [&files](const std::string& path) { return files.count(path) != 0; };
    tree.generatedGrammarHeaders = {"grammar.h"};
    struct Case {
        const char* file;
        const char* include;
        const char* finding;  // a piece of the message, "" when allowed
    } cases[] = {
        {"src/output/CtPrint.cpp", "base/Types.h", ""},
        {"src/output/CtPrint.cpp", "output/CtPrint.h", ""},
        {"src/frontend/CmdTool.cpp", "grammar/Token.h", ""},
        {"src/arklib/Ak8Entry.cpp", "platform/HvkMgmt.h", ""},
        {"src/app/main.cpp", "src/app/Composition.h", ""},
        {"src/grammar/lexer.l", "grammar.h", ""},
        {"src/wire/Qk8Records.h", "base/Types.h", ""},
        {"platform/sim/SimHost.cpp", "wire/Qk8Records.h", ""},
        {"platform/sim/SimHost.cpp", "platform/sim/SimHost.h", ""},
        {"src/output/CtPrint.cpp", "grammar/Token.h", "layer output may not include layer grammar"},
        {"src/grammar/Token.cpp", "arklib/Ak8Library.h", "layer grammar may not include layer arklib"},
        {"src/data/Registry.cpp", "frontend/CmdTool.h", "layer data may not include layer frontend"},
        {"src/frontend/CmdTool.cpp", "commands/system/X.h", "layer frontend may not include layer commands"},
        {"platform/HvkMgmt.cpp", "output/CtPrint.h", "layer platform may not include layer output"},
        {"platform/HvkMgmt.cpp", "arklib/Ak8Library.h", "layer platform may not include layer arklib"},
        {"src/wire/Qk8Records.h", "output/CtPrint.h", "layer wire may not include layer output"},
        {"src/wire/Qk8Records.h", "platform/HvkMgmt.h", "layer wire may not include layer platform"},
        {"src/output/CtPrint.cpp", "platform/HvkMgmt.h", "layer output may not include layer platform"},
        {"src/base/Types.cpp", "grammar.h", "layer base may not include layer grammar"},
        {"src/output/CtPrint.cpp", "CtPrint.h", "names no file"},
        {"src/commands/system/X.cpp", "system/X.h", "names no file"},
        {"src/facade/A.cpp", "facade/../data/Registry.h", "names no file"},
        {"platform/sim/SimHost.cpp", "DefaultHost.inc", "names no file"},
        {"src/app/main.cpp", "tests/support/Scratch.h", "names a file in no layer"},
    };
    for (const Case& c : cases) {
        std::string finding = checkInclude(tree, c.file, c.include);
        SCOPED_TRACE(std::string(c.file) + " -> " + c.include + ": " + finding);
        // The empty piece needs its own branch: find("") succeeds in whatever text it is given, so
        // an allowed include with a finding would pass unnoticed.
        if (*c.finding == '\0') {
            EXPECT_EQ(finding, "");
        } else {
            EXPECT_NE(finding.find(c.finding), std::string::npos);
            // rfind at position 0 requires the message to begin with the file and the include, so
            // that a reader of the failure sees at once where to look.
            EXPECT_EQ(finding.rfind(std::string(c.file) + ": include \"" + c.include + "\"", 0), 0U);
        }
    }
}

}  // namespace
