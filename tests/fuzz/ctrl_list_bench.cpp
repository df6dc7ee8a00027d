// The library's controller records with many driver instances: ordering the controller
// list by PCI address and looking every controller up by id and by position, as each
// command does for every controller. Run: bench_ctrllist --benchmark_repetitions=10
#include <benchmark/benchmark.h>

#include <vector>

#include "arklib/Ak8Library.h"
#include "arklib/Ak8System.h"
#include "arklib/Ak8Transport.h"

namespace {

// n records whose PCI addresses run against their discovery order.
void addRecords(U32 n)
{
    ak8ResetForTest();
    initializeSystem();
    initializeMutexes();
    for (U32 i = 0; i < n; ++i) {
        AK8_CONTROLLER_T rec{};
        initializeCtrl(&rec);
        rec.m_id = i;
        rec.ctrlHandle = i;
        rec.segment = static_cast<U8>((n - 1 - i) / 256);
        rec.bus = static_cast<U8>((n - 1 - i) % 256);
        rec.device = static_cast<U8>(i * 7 % 32);
        rec.function = static_cast<U8>(i % 8);
        addSystemCtrl(&rec);
        ctrlCleanUp(&rec);
    }
}

void BM_SortControllerList(benchmark::State& state)
{
    const U32 n = static_cast<U32>(state.range(0));
    addRecords(n);
    std::vector<_AK8_CTRL_INFO_T> entries(n);
    for (auto _ : state) {
        for (U32 i = 0; i < n; ++i)
            entries[i].uID = i;
        benchmark::DoNotOptimize(SortCtrlListBasedOnBDF(entries.data(), n));
    }
    state.SetComplexityN(n);
    ak8ResetForTest();
}
BENCHMARK(BM_SortControllerList)->RangeMultiplier(4)->Range(16, 1024)->Complexity()->Unit(benchmark::kMicrosecond);

void BM_LookUpEveryController(benchmark::State& state)
{
    const U32 n = static_cast<U32>(state.range(0));
    addRecords(n);
    for (auto _ : state) {
        for (U32 i = 0; i < n; ++i) {
            AK8_CONTROLLER_T* byId = nullptr;
            AK8_CONTROLLER_T* byPosition = nullptr;
            getSystemCtrl(i, &byId);
            getSystemCtrlByPosition(i, &byPosition);
            benchmark::DoNotOptimize(isCtrlIdValid(i));
            benchmark::DoNotOptimize(byId);
            benchmark::DoNotOptimize(byPosition);
        }
    }
    state.SetComplexityN(n);
    ak8ResetForTest();
}
BENCHMARK(BM_LookUpEveryController)->RangeMultiplier(4)->Range(16, 1024)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
