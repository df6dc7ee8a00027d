#pragma once
// Runs one command line through the lexer and a parser (the program's or the probe
// grammar of parser_probe.y) and keeps what the parse produced, releasing everything
// the parse allocated when the case ends.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "frontend/CommandLine.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "grammar/LexerInterface.h"
#include "grammar/Parser.h"
#include "grammar/families/DriveLists.h"

int probeparse(void* scanner);

namespace parsertest {

using Options = std::vector<std::pair<int, std::string>>;

// The line as the command manager hands it over: the typed line as one argument,
// followed by a blank, through the program's own normaliser.
inline std::string normalise(const std::string& typed)
{
    return cmdline::normalise(typed + " ", false);
}

struct Outcome {
    bool accepted = false;
    std::string error;  // the message of a failed parse
    Options options;    // in list order
    int tokenId = -1;
    int processorId = -1;
    int objType = -1;
    bool npcli = false;
    int printerType = -1;
    unsigned pageSize = 0;
};

inline Options optionsOf(CmdObject& cmd)
{
    Options out;
    for (KeyValue* kv : *cmd.getAttributeList())
        out.emplace_back(kv->getKey(), kv->getValue());
    return out;
}

// Parses `typed` (normalised first unless `raw`) with `parse`.
inline Outcome parseLine(const std::string& typed, ParseFunction parse = &probeparse, bool raw = false)
{
    std::string line = raw ? typed : normalise(typed);
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    CmdObject cmd;
    char* error = nullptr;
    TokenList* tokens = tokenizeWith(parse, buffer.data(), &cmd, &error);
    Outcome out;
    out.accepted = tokens != nullptr;
    if (error != nullptr)
        out.error = error;
    delete[] error;
    destroyTokenList(tokens);
    out.options = optionsOf(cmd);
    out.tokenId = cmd.getTokenId();
    out.processorId = cmd.getCmdProcessorID();
    out.objType = cmd.getObjType();
    out.npcli = cmd.isNPCLI();
    out.printerType = static_cast<int>(cmd.getPrinterType());
    out.pageSize = cmd.getprinterpagesize();
    releaseRunOptions();
    return out;
}

inline Outcome parseProgram(const std::string& typed)
{
    return parseLine(typed, &npparse);
}

// Every case starts from the state of a new process.
class ParserTest : public ::testing::Test {
 protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        resetLexerStateForTest();
        isOEMQuor = false;
        delete[] yyerror_string;
        yyerror_string = nullptr;
        releaseRunOptions();
        drivelist::resetForTest();
    }
};

// One accepted line of a family's table and what the parse must leave in the command.
struct AcceptedLine {
    const char* line;
    int tokenId;
    int processorId;
    int objType;
    Options options;    // after the path keys the suite adds, if any
    bool quor = false;  // parsed in the Quor edition
};
inline void PrintTo(const AcceptedLine& c, std::ostream* os)
{
    *os << c.line;
}

// One refused line and the message the parse ends with.
struct RefusedLine {
    const char* line;
    const char* message;
    bool quor = false;     // parsed in the Quor edition
    Options options = {};  // when given: what was appended before the parse stopped
    bool prefix = false;   // only the start of the message is fixed
};
inline void PrintTo(const RefusedLine& c, std::ostream* os)
{
    *os << c.line;
}

inline Options joined(const Options& head, const Options& tail)
{
    Options out = head;
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// Checks the parse of c.line: accepted, then token, processor, object type and the
// options in order, `pathKeys` first.
inline void checkAccepted(const Outcome& out, const AcceptedLine& c, const Options& pathKeys = {})
{
    ASSERT_TRUE(out.accepted) << c.line << ": " << out.error;
    EXPECT_EQ(out.tokenId, c.tokenId) << c.line;
    EXPECT_EQ(out.processorId, c.processorId) << c.line;
    EXPECT_EQ(out.objType, c.objType) << c.line;
    EXPECT_EQ(out.options, joined(pathKeys, c.options)) << c.line;
}

// Checks a refused parse of c.line: its message, and what it appended when the case
// says so (`pathKeys` first).
inline void checkRefused(const Outcome& out, const RefusedLine& c, const Options& pathKeys = {})
{
    EXPECT_FALSE(out.accepted) << c.line;
    if (c.prefix) {
        EXPECT_EQ(out.error.rfind(c.message, 0), 0u) << c.line << ": " << out.error;
    } else {
        EXPECT_EQ(out.error, c.message) << c.line;
    }
    if (!c.options.empty()) {
        EXPECT_EQ(out.options, joined(pathKeys, c.options)) << c.line;
    }
}

// Parses c.line with the program's grammar in c's edition and checks it.
inline void expectAccepted(const AcceptedLine& c, const Options& pathKeys = {})
{
    isOEMQuor = c.quor;
    checkAccepted(parseProgram(c.line), c, pathKeys);
}

inline void expectRefused(const RefusedLine& c, const Options& pathKeys = {})
{
    isOEMQuor = c.quor;
    checkRefused(parseProgram(c.line), c, pathKeys);
}

// The suites of the family tables derive from these.
class AcceptedLines : public ParserTest, public ::testing::WithParamInterface<AcceptedLine> {};
class RefusedLines : public ParserTest, public ::testing::WithParamInterface<RefusedLine> {};

}  // namespace parsertest
