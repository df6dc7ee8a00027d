// The facade's requests are declared per family (facade/ArkLIBFacade<Family>.h) so that a
// new request rebuilds only the users of its family. Two ways lose that: a source that
// includes a family it does not use, and a request declared in the core header, which
// every caller includes.
// Whatever family class holds a request, its trace lines name it by the debug log's
// class, ArkLIBFacade or ArkLIBFacadeQK, which the log's readers look for: a trace that
// names its family's class, or a method other than the one it stands in, would read as
// another request.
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

// Reads the file in one piece. A path that does not open gives an empty text and no error, so the
// tests below either hold a floor on what they counted or fail on the empty text itself.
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
    // The (\w+) needs at least one character after ArkLIBFacade, so "facade/ArkLIBFacade.h", the
    // core header, is no family and gives no match; "facade/ArkLIBFacadeCtrl.h" gives "Ctrl".
    static const std::regex kInclude(R"re(#\s*include\s*"facade/ArkLIBFacade(\w+)\.h")re");
    // The include comes out as a whole line: its path holds the family's class name between a
    // slash and a dot, and left in place it would count as a use of itself. A string is taken from
    // its opening quote, so a // inside one does not start a comment.
    static const std::regex kNoise(R"re(#\s*include[^\n]*|//[^\n]*|"(?:[^"\\\n]|\\.)*")re");
    const std::string code = std::regex_replace(text, kNoise, "");
    std::vector<std::string> unused;
    // Walks the raw text, since the includes are already gone from `code`. The iterator points
    // into `text`, which the caller keeps alive for the call.
    for (auto m = std::sregex_iterator(text.begin(), text.end(), kInclude); m != std::sregex_iterator(); ++m) {
        // The closing \b keeps a longer name from passing for the family: ArkLIBFacadeCtrlX is no
        // use of Ctrl. The family comes from \w+, so it holds nothing the pattern would need
        // escaped.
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
    // The brace is part of the search, so a forward declaration "class ArkLIBFacade;" or a class
    // with a longer name is passed over. When the text is missing, the message returned stands in
    // the list as if it were a name, so the caller's test fails instead of passing with nothing
    // read.
    const size_t open = header.find("class ArkLIBFacade {");
    if (open == std::string::npos) {
        return {"class ArkLIBFacade not found"};
    }
    // Cuts the class at its protected part, which must be written with one leading space; without
    // one the section runs to the end of the header. Members below the cut, such as sendDcmd in
    // the sample further down, may stay in the core.
    const size_t end = header.find("\n protected:", open);
    const std::string section = header.substr(open, end == std::string::npos ? std::string::npos : end - open);
    // Matches a member that starts exactly four spaces in: a continuation line is indented deeper
    // and has a space where the type must begin. The optional static is skipped first, so that
    // "static ArkLIBFacade* getInstance(" yields getInstance.
    static const std::regex kMember(R"re(\n    (?:static\s+)?[\w:<>]+[*&]?\s+(\w+)\()re");
    std::set<std::string> seen;
    for (auto m = std::sregex_iterator(section.begin(), section.end(), kMember); m != std::sregex_iterator(); ++m) {
        const std::string name = (*m)[1].str();
        // `seen` lets an overloaded name be looked up and reported once. The lookup goes by name,
        // with the "(" closing it, so a definition of getEventLog( does not stand for getEvent,
        // and one in ArkLIBFacadeCtrl:: does not stand for the core's.
        if (seen.insert(name).second && coreSources.find("ArkLIBFacade::" + name + "(") == std::string::npos) {
            found.push_back(name);
        }
    }
    return found;
}

// Compares whole names, so a family class such as ArkLIBFacadeCtrl is refused although it begins
// the same way.
bool logClass(const std::string& name)
{
    return name == "ArkLIBFacade" || name == "ArkLIBFacadeQK";
}

// `traces` counts the faulty ones too: it shows that the scan met something, so a source without
// faults can be told from one where the pattern matched nothing.
struct TraceScan {
    int traces = 0;                   // the Trace objects met
    std::vector<std::string> faults;  // "<file>:<line>: ..."
};

// Every trace of one facade source: each text that starts with a class name ("Class::")
// names one of the log's two, and a Trace made from a text names the method it stands in
// (a Trace made from a name handed in is held by the texts its callers hand in).
TraceScan scanTraces(const std::string& file, const std::string& text)
{
    // A definition starts in the first column, while the statements of a body are indented, so a
    // call is not taken for one. From "int ArkLIBFacadeConfig::getLDInfo(int ctrlId," it takes
    // getLDInfo; the parameters may go on over further lines.
    static const std::regex kDefinition(R"re(^[A-Za-z_][^;]*?\bArkLIBFacade\w*::(\w+)\()re");
    // Holds the sequence )" itself, which would end a raw string without the "re" delimiter.
    static const std::regex kLiteral(R"re("((?:[^"\\]|\\.)*)")re");
    static const std::regex kNamed(R"re(^(\w+)::(\w+))re");
    // The argument is captured up to the first closing parenthesis, with its quotes when it is a
    // text; the tests on `argument` below rely on those quotes.
    static const std::regex kTrace(R"re(\bTrace\s+\w+\s*\(\s*([^)]*)\))re");
    // Used with regex_match, so the whole argument must be one identifier that starts with a
    // letter: `method` passes, `__func__` and "b" in quotes do not.
    static const std::regex kHandedIn(R"re([A-Za-z]\w*)re");
    TraceScan scan;
    std::istringstream lines(text);
    std::string line;
    // Holds until the next definition is met, so a trace several lines into a body is still
    // compared with the right name.
    std::string method;  // the function the line stands in
    // n grows on skipped lines as well, which keeps the position in a fault true to the source.
    for (int n = 1; std::getline(lines, line); ++n) {
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.compare(first, 2, "//") == 0) {
            continue;
        }
        const std::string at = file + ":" + std::to_string(n) + ": ";
        std::smatch m;
        // Must run before the trace is looked at: a body written on the same line as its
        // definition is then compared with its own method.
        if (std::regex_search(line, m, kDefinition)) {
            method = m[1];
        }
        // Looks at all texts of the line, not only a trace's, so log lines and names passed to a
        // helper are held to the two classes too.
        for (auto l = std::sregex_iterator(line.begin(), line.end(), kLiteral); l != std::sregex_iterator(); ++l) {
            const std::string literal = (*l)[1];
            std::smatch name;
            if (std::regex_search(literal, name, kNamed) && !logClass(name[1])) {
                scan.faults.push_back(at + "\"" + literal + "\" names " + name[1].str() +
                                      "; the debug log names a request ArkLIBFacade:: or ArkLIBFacadeQK::");
            }
        }
        // `m` is used again here; the method's name was copied out of it above.
        if (!std::regex_search(line, m, kTrace)) {
            continue;
        }
        ++scan.traces;
        const std::string argument = m[1];
        std::smatch name;
        // Drops the opening quote so that the ^ of kNamed falls on the class name. It stays empty
        // for an argument without quotes.
        const std::string quoted = argument.size() > 1 && argument.front() == '"' ? argument.substr(1) : "";
        if (!quoted.empty() && std::regex_search(quoted, name, kNamed)) {
            // Only the method is compared here, since a wrong class was already reported by the
            // loop over the texts and would otherwise be told twice. Case counts: getPciInfo is
            // not getPCIInfo.
            if (name[2] != method) {
                scan.faults.push_back(at + "the trace of " + method + " names " + name[2].str());
            }
        } else if (!std::regex_match(argument, kHandedIn)) {
            // Reached by `__func__`, by a text without a class and by an empty argument.
            scan.faults.push_back(at + "Trace(" + argument +
                                  ") names no class: write \"ArkLIBFacade::<method>\" or \"ArkLIBFacadeQK::<method>\"");
        }
    }
    return scan;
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
            // A plain search first, so the patterns run only on sources that mention the facade.
            // This test is itself among the sources read; its samples have a backslash before the
            // quote of an include, which keeps kInclude from matching them.
            if (text.find("facade/ArkLIBFacade") == std::string::npos) {
                continue;
            }
            // Counts source files, not families, and also those that name just the core header;
            // the floor below rests on this count.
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
    // A member is accepted when either of these two sources defines it. A further core source has
    // to be added here, or the members it defines are reported as requests.
    const std::string sources = textOf(facade / "ArkLIBFacade.cpp") + textOf(facade / "ArkLIBFacadeArrays.cpp");
    for (const std::string& name : coreRequests(textOf(facade / "ArkLIBFacade.h"), sources)) {
        ADD_FAILURE() << "src/facade/ArkLIBFacade.h declares " << name
                      << ", which the core's sources do not define: declare a request in its family's header";
    }
}

TEST(FacadeFamilyTest, CheckersFindWhatTheyLookFor)
{
    EXPECT_TRUE(unusedFamilies("#include \"facade/ArkLIBFacadeCtrl.h\"\nArkLIBFacadeCtrl::getInstance();").empty());
    // The name stands only in a comment and in a string, both of which are stripped, so the
    // include counts as unused.
    EXPECT_EQ(unusedFamilies("#include \"facade/ArkLIBFacadeCtrl.h\"\n// ArkLIBFacadeCtrl\nf(\"ArkLIBFacadeCtrl\");"),
              std::vector<std::string>{"Ctrl"});
    EXPECT_EQ(unusedFamilies("#include \"facade/ArkLIBFacadeCtrl.h\"\nArkLIBFacadeCtrlX::getInstance();"),
              std::vector<std::string>{"Ctrl"});
    EXPECT_TRUE(unusedFamilies("#include \"facade/ArkLIBFacade.h\"\nqk8FreeRecord(r);").empty());

    // getInstance and refuseReply are defined in the sample sources, sendDcmd is below the cut,
    // and getEventLog alone is left to report. Adding its definition then empties the list.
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

TEST(FacadeFamilyTest, EveryFamilyTracesByTheLogsClassNames)
{
    int families = 0;
    int traces = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(ZYL_SOURCE_DIR) / "src" / "facade")) {
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        // rfind with position 0 tests the start of the name only; other sources of the folder are
        // left out.
        if (!entry.is_regular_file() || name.rfind("ArkLIBFacade", 0) != 0 || (ext != ".cpp" && ext != ".h")) {
            continue;
        }
        ++families;
        // The folder is put before the name so that a fault reads as a path from the repository
        // root.
        const TraceScan scan = scanTraces("src/facade/" + name, textOf(entry.path()));
        traces += scan.traces;
        for (const std::string& fault : scan.faults) {
            ADD_FAILURE() << fault;
        }
    }
    EXPECT_GT(families, 30) << "the facade's sources were not read";
    EXPECT_GT(traces, 100) << "the scan found too few traces";
}

TEST(FacadeFamilyTest, TraceCheckerFindsAnotherClassOrMethod)
{
    struct Case {
        const char* what;
        const char* source;
        int traces;
        std::vector<std::string> faults;
    };
    // The positions in the expected faults follow from the \n in each sample: in "no class" the
    // second trace is on the seventh line. Changing a sample's line breaks moves them.
    const Case cases[] = {
        {"both log classes",
         "int ArkLIBFacadeCtrl::getPCIInfo(int ctrlId)\n{\n    Trace t(\"ArkLIBFacade::getPCIInfo\");\n}\n"
         "int ArkLIBFacadeConfig::getLDInfo(int ctrlId,\n                                  U16 id)\n{\n"
         "    Trace t(\"ArkLIBFacadeQK::getLDInfo\");\n    DEBUG_LOG(3, \"ArkLIBFacadeQK::getLDInfo - id %u\", "
         "id);\n}\n",
         2,
         {}},
        {"the family's class",
         "int ArkLIBFacadeCtrl::getPCIInfo(int ctrlId)\n{\n    Trace t(\"ArkLIBFacadeCtrl::getPCIInfo\");\n}\n",
         1,
         {"f.cpp:3: \"ArkLIBFacadeCtrl::getPCIInfo\" names ArkLIBFacadeCtrl; the debug log names a request "
          "ArkLIBFacade:: or ArkLIBFacadeQK::"}},
        {"another method",
         "int ArkLIBFacadeCtrl::getPCIInfo(int ctrlId)\n{\n    Trace t(\"ArkLIBFacade::getPciInfo\");\n}\n",
         1,
         {"f.cpp:3: the trace of getPCIInfo names getPciInfo"}},
        {"a log line of another class",
         "void ArkLIBFacadeCtrl::getList()\n{\n    DEBUG_LOG(3, \"ArkLIBFacadeCtrl::getList - Entering\");\n"
         "    sendDcmd(\"Facade::getList\", 0);\n}\n",
         0,
         {"f.cpp:3: \"ArkLIBFacadeCtrl::getList - Entering\" names ArkLIBFacadeCtrl; the debug log names a request "
          "ArkLIBFacade:: or ArkLIBFacadeQK::",
          "f.cpp:4: \"Facade::getList\" names Facade; the debug log names a request ArkLIBFacade:: or "
          "ArkLIBFacadeQK::"}},
        {"no class",
         "int ArkLIBFacadeCtrl::a()\n{\n    Trace t(__func__);\n}\nint ArkLIBFacadeCtrl::b()\n{\n    Trace "
         "t(\"b\");\n}\n",
         2,
         {"f.cpp:3: Trace(__func__) names no class: write \"ArkLIBFacade::<method>\" or "
          "\"ArkLIBFacadeQK::<method>\"",
          "f.cpp:7: Trace(\"b\") names no class: write \"ArkLIBFacade::<method>\" or \"ArkLIBFacadeQK::<method>\""}},
        {"a name handed in, its callers' texts held",
         "int ArkLIBFacadeSchedule::getProps(const char* method)\n{\n    Trace t(method);\n}\n"
         "int ArkLIBFacadeSchedule::getPr()\n{\n    return getProps(\"ArkLIBFacadeSchedule::getPr\");\n}\n",
         1,
         {"f.cpp:7: \"ArkLIBFacadeSchedule::getPr\" names ArkLIBFacadeSchedule; the debug log names a request "
          "ArkLIBFacade:: or ArkLIBFacadeQK::"}},
        {"comments and texts that name no class",
         "// ArkLIBFacadeCtrl::getPCIInfo is the one\nint ArkLIBFacadeCtrl::getPCIInfo(int ctrlId)\n{\n"
         "    Trace t(\"ArkLIBFacade::getPCIInfo\");\n    DEBUG_LOG(4, \"%s - count %u\", t.name, n);\n}\n",
         1,
         {}},
    };
    for (const Case& c : cases) {
        const TraceScan scan = scanTraces("f.cpp", c.source);
        EXPECT_EQ(scan.traces, c.traces) << c.what;
        // Compares order as well as content: faults come in the order of the source's lines.
        EXPECT_EQ(scan.faults, c.faults) << c.what;
    }
}
