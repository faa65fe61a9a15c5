// The no-stop table: one limit per depth and usable nitrox mix, on one thread and on the pool.
#include "ostrakel/deco/planner.hpp"
#include "ostrakel/deco/repetitive.hpp"
#include "ostrakel/deco/repetitive_internal.hpp"

#include <benchmark/benchmark.h>

namespace trevanor_bench::ndl_table_bench {

namespace {

using namespace ostrakel;

void tableBench(benchmark::State& state, DecoModel model) {
    PlanSettings settings;
    settings.model = model;
    const DiveEnvironment env(0, WaterType::salt);
    const auto threads = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Repetitive::detail::ndlTable(
            settings, env, std::nullopt, Repetitive::tableDepths, Repetitive::tableGases, threads));
    }
}

} // namespace

static void BM_NdlTable_Buhlmann(benchmark::State& state) {
    tableBench(state, DecoModel::buhlmannGF(30, 70));
}
BENCHMARK(BM_NdlTable_Buhlmann)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

static void BM_NdlTable_VpmB(benchmark::State& state) {
    tableBench(state, DecoModel::vpmB(2));
}
BENCHMARK(BM_NdlTable_VpmB)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

/// One limit alone: what each cell of the table costs, without the table around it.
static void BM_Ndl_Air18(benchmark::State& state) {
    PlanSettings settings;
    settings.model = DecoModel::buhlmannGF(30, 70);
    const DiveEnvironment env(0, WaterType::salt);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Trevanorner::ndl(18, Gas::air, settings, env, std::nullopt));
    }
}
BENCHMARK(BM_Ndl_Air18)->Unit(benchmark::kMicrosecond);

} // namespace trevanor_bench::ndl_table_bench
