// The contingency table of a trimix dive: one full plan per (depth, time) variant.
#include "ostrakel/deco/planning_variants.hpp"
#include "ostrakel/deco/planning_variants_internal.hpp"

#include "bench_plans.hpp"

#include <benchmark/benchmark.h>

namespace trevanor_bench::contingency_bench {

namespace {

using namespace ostrakel;

const std::vector<double> depthDeltas = {0, 3, 6};
const std::vector<double> timeDeltas = {0, 5, 10};

} // namespace

// The 3 × 3 table the planner screen shows, on `range(0)` threads (1: one after another).
static void BM_ContingencyGrid(benchmark::State& state, DecoModel model) {
    const PlanInput input = bench_plans::trimixPlan(model, 50, 25, 230);
    const auto threads = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        auto rows = detail::contingencies(input, depthDeltas, timeDeltas, false, threads);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(depthDeltas.size() * timeDeltas.size()));
}
BENCHMARK_CAPTURE(BM_ContingencyGrid, buhlmann, DecoModel::buhlmannGF(30, 70))
    ->Arg(1)
    ->Arg(2)
    ->Arg(detail::variantThreads)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ContingencyGrid, vpmB, DecoModel::vpmB(2))
    ->Arg(1)
    ->Arg(2)
    ->Arg(detail::variantThreads)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same table through the public entry (its default thread count).
static void BM_ContingencyGridPublic(benchmark::State& state) {
    const PlanInput input = bench_plans::trimixPlan(DecoModel::vpmB(2), 50, 25, 230);
    for (auto _ : state) {
        auto rows = Planning::contingencies(input, depthDeltas, timeDeltas, false);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_ContingencyGridPublic)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace trevanor_bench::contingency_bench
