#pragma once
// One fuzz input: the bytes up to the first NUL as a command line, run through the
// lexer and both grammars (the program's and the test grammar with the path probes),
// once as typed and once as the command manager normalises it. Everything a parse
// allocates is released, so a leak report means the parser or lexer leaked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/CommandLine.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "grammar/LexerInterface.h"
#include "grammar/Parser.h"

int probeparse(void* scanner);

namespace parserfuzz {

// Returns false when the outcome breaks the entry's contract: a token list and a
// message together, or neither.
inline bool parseOnce(ParseFunction parse, const std::string& line)
{
    resetLexerStateForTest();
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    CmdObject cmd;
    char* error = nullptr;
    TokenList* tokens = tokenizeWith(parse, buffer.data(), &cmd, &error);
    const bool sound = (tokens != nullptr) != (error != nullptr);
    delete[] error;
    destroyTokenList(tokens);
    releaseRunOptions();
    return sound;
}

inline bool runInput(const std::uint8_t* data, std::size_t size)
{
    std::string line;
    for (std::size_t i = 0; i < size && data[i] != 0; ++i)
        line += static_cast<char>(data[i]);
    const std::string normalised = cmdline::normalise(line + " ", false);
    bool sound = true;
    for (ParseFunction parse : {static_cast<ParseFunction>(&npparse), &probeparse}) {
        sound = parseOnce(parse, line) && sound;
        sound = parseOnce(parse, normalised) && sound;
    }
    resetLexerStateForTest();
    return sound;
}

}  // namespace parserfuzz
