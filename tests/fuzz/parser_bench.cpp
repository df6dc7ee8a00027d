// Time to tokenize and parse one representative command line (lexer + grammar +
// option list), per line, and to read the options of long drive ranges.
// Run: bench_parser --benchmark_repetitions=10
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "grammar/LexerInterface.h"
#include "grammar/Parser.h"
#include "grammar/TokenNumbers.h"

int probeparse(void* scanner);

namespace {

struct Line {
    const char* text;  // as the command manager hands it over
    bool probe;        // needs the probe commands of the test grammar
};

const Line kLines[] = {
    {" v ", false},
    {" version J ", false},
    {" logfile ", false},
    {" page ", false},
    {" / c0 show ", false},
    {" / call show J ", false},
    {" / c0 / e252 / s3 show ", false},
    {" / c0 , 1 / e252 / s3-5,7 show nolog ", false},
    {" / c0 / eall / sall show page=30 ", false},
    {" / c0 / v0-7 show ", false},
    {" / sas0x52e5a1b0000272c0,0x52e5a1b0000272c1 show ", false},
    {" / c0 / p0,1,200 show ", false},
    {" stop name=alpha,beta,gamma ", true},
    {" expand 1.5 gib ", true},
};

void parseOne(const Line& line)
{
    resetLexerStateForTest();
    std::string copy = line.text;
    CmdObject cmd;
    char* error = nullptr;
    TokenList* tokens = tokenizeWith(line.probe ? &probeparse : &npparse, copy.data(), &cmd, &error);
    benchmark::DoNotOptimize(tokens);
    delete[] error;
    destroyTokenList(tokens);
    releaseRunOptions();
}

void BM_ParseLine(benchmark::State& state)
{
    const Line& line = kLines[state.range(0)];
    state.SetLabel(line.text);
    for (auto _ : state)
        parseOne(line);
}
BENCHMARK(BM_ParseLine)->DenseRange(0, static_cast<int>(sizeof kLines / sizeof kLines[0]) - 1);

// The whole set once per iteration; items are lines, so the rate is lines per second.
void BM_ParseAllLines(benchmark::State& state)
{
    for (auto _ : state) {
        for (const Line& line : kLines)
            parseOne(line);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sizeof kLines / sizeof kLines[0]));
}
BENCHMARK(BM_ParseAllLines);

// Drive ranges of 65535 slots and long drive lists, parsed with the program's grammar,
// then every option read by position and by key as the dispatch and the processors read them.
const char* const kLongLines[] = {
    " / c0 / e252 / s0-65534 show ",
    " / c0 / e0-65534 / s0-65534 show ",
};

// Four drive lists of 128 KB each in one command.
std::string fourLongDriveLists()
{
    std::string list = " drives = 252:0";
    for (int slot = 1; list.size() < 128 * 1024; ++slot)
        list += "," + std::to_string(slot % 60000);
    return " / c0 add vd r0" + list + list + list + list + " ";
}

void BM_LongRangeLine(benchmark::State& state)
{
    static const std::string kDriveLists = fourLongDriveLists();
    const char* text = state.range(0) < 2 ? kLongLines[state.range(0)] : kDriveLists.c_str();
    state.SetLabel(state.range(0) < 2 ? text : "four drives= lists of 128 KB");
    for (auto _ : state) {
        resetLexerStateForTest();
        std::string copy = text;
        CmdObject cmd;
        char* error = nullptr;
        TokenList* tokens = tokenizeWith(&npparse, copy.data(), &cmd, &error);
        KeyValueAdapter options(*cmd.getAttributeList());
        size_t seen = 0;
        for (int k = 0; k < options.count(); ++k)
            seen += options.get(k) != nullptr;
        for (int key : {TOKEN_OBJ_SLOT, TOKEN_OBJ_ENCLOSURE, TOKEN_OBJ_PD}) {
            int n = options.count(key);
            for (int i = 0; i < n; ++i)
                seen += options.get(key, i) != nullptr;
        }
        benchmark::DoNotOptimize(seen);
        delete[] error;
        destroyTokenList(tokens);
        releaseRunOptions();
    }
}
BENCHMARK(BM_LongRangeLine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
