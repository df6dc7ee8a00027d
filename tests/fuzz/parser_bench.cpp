// Time to tokenize and parse one representative command line (lexer + grammar +
// option list), per line. Run: bench_parser --benchmark_repetitions=10
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "grammar/LexerInterface.h"
#include "grammar/Parser.h"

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
    {" / sas0x500605b0000272c0,0x500605b0000272c1 show ", false},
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

}  // namespace

BENCHMARK_MAIN();
