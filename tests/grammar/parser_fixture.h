#pragma once
// Runs one command line through the lexer and a parser (the program's or the probe
// grammar of parser_probe.y) and keeps what the parse produced, releasing everything
// the parse allocated when the case ends.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CmdObject.h"
#include "KeyValue.h"
#include "LexerInterface.h"
#include "Parser.h"
#include "families/DriveLists.h"

int probeparse(void* scanner);

namespace parsertest {

using Options = std::vector<std::pair<int, std::string>>;

// The line as the command manager hands it over: each argument followed by a blank,
// and every slash before the first "=" set between blanks.
inline std::string normalise(const std::string& typed) {
  std::string out;
  bool seenEqual = false;
  for (char c : typed + " ") {
    if (c == '=') seenEqual = true;
    if (!seenEqual && (c == '/' || c == '\\')) {
      out += ' ';
      out += c;
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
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

inline Options optionsOf(CmdObject& cmd) {
  Options out;
  for (KeyValue* kv : *cmd.getAttributeList()) out.emplace_back(kv->getKey(), kv->getValue());
  return out;
}

// Parses `typed` (normalised first unless `raw`) with `parse`.
inline Outcome parseLine(const std::string& typed, ParseFunction parse = &probeparse,
                         bool raw = false) {
  std::string line = raw ? typed : normalise(typed);
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  CmdObject cmd;
  char* error = nullptr;
  TokenList* tokens = tokenizeWith(parse, buffer.data(), &cmd, &error);
  Outcome out;
  out.accepted = tokens != nullptr;
  if (error != nullptr) out.error = error;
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

inline Outcome parseProgram(const std::string& typed) { return parseLine(typed, &npparse); }

// Every case starts from the state of a new process.
class ParserTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    resetLexerStateForTest();
    isOEMQuor = false;
    delete[] yyerror_string;
    yyerror_string = nullptr;
    releaseRunOptions();
    drivelist::resetForTest();
  }
};

}  // namespace parsertest
