// The planner's innermost work: travel with profile sampling, one ascent feasibility test and a
// slow rise inside a cave.
#include "ostrakel/deco/planner.hpp"

#include "bench_plans.hpp"
#include "bench_work.hpp"

#include <benchmark/benchmark.h>

namespace trevanor_bench::planner_bench {

namespace {

using bench_plans::trimixPlan;

using namespace ostrakel;

Trevanorner makePlanner(DecoModel model) {
    return Trevanorner(trimixPlan(model, 60, 25, 200, false), false, false, false, -1, std::nullopt,
                       std::nullopt, std::nullopt, std::nullopt, true, true);
}

Trevanorner::Sim surface(const Trevanorner& p) {
    Trevanorner::Sim sim;
    sim.state = TissueState(p.surfacePressure(), p.wv, p.vpm);
    return sim;
}

/// 20 minutes at 60 m on Tx18/45, ready for the ascent.
Trevanorner::Sim bottom(const Trevanorner& p) {
    auto sim = surface(p);
    p.travel(sim, 60, 18, false, true);
    p.stay(sim, 20, false);
    return sim;
}

} // namespace

// The descent of a 60 m dive at 18 m/min: profile samples every ten seconds, then the travel.
static void BM_TravelWithSampling(benchmark::State& state, DecoModel model) {
    const auto p = makePlanner(model);
    const auto start = surface(p);
    Trevanorner::Recorder rec;
    rec.profileOn = true;
    const bench_work::Meter meter;
    for (auto _ : state) {
        auto sim = start;
        rec.profile.clear();
        p.sampleTravel(sim, 60, 18, 0, rec);
        p.travel(sim, 60, 18, false, true);
        benchmark::DoNotOptimize(sim);
        benchmark::DoNotOptimize(rec.profile.data());
    }
    meter.report(state);
    // The samples of one descent, so allocations per sample read straight off.
    state.counters["samples"] = static_cast<double>(rec.profile.size());
}
BENCHMARK_CAPTURE(BM_TravelWithSampling, buhlmann, DecoModel::buhlmannGF(30, 70));
BENCHMARK_CAPTURE(BM_TravelWithSampling, vpmB, DecoModel::vpmB(2));

// One ascent step's question: may the diver rise 3 m from 21 m now?
static void BM_CanAscend(benchmark::State& state, DecoModel model) {
    const auto p = makePlanner(model);
    auto sim = bottom(p);
    p.travel(sim, 21, 9, true, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.canAscend(sim, 18, 9, 24, false));
    }
}
BENCHMARK_CAPTURE(BM_CanAscend, buhlmann, DecoModel::buhlmannGF(30, 70));
BENCHMARK_CAPTURE(BM_CanAscend, vpmB, DecoModel::vpmB(2));

// The gas choice at every ascent step.
static void BM_BetterGasAndNextStop(benchmark::State& state) {
    const auto p = makePlanner(DecoModel::buhlmannGF(30, 70));
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.betterGas(21, 0));
        benchmark::DoNotOptimize(p.nextStop(24, 0));
    }
}
BENCHMARK(BM_BetterGasAndNextStop);

// A cave leg rising at 1 m/min from 30 m to 6 m on air after 15 minutes, which the diver could
// still surface directly after: at each stop depth of the rise the leg asks again whether he
// still could.
static void BM_SlowCaveRise(benchmark::State& state) {
    const Uuid airId(Uuid::Bytes{0xC0, 0xFF, 0xEE, 0, 0, 0, 0x40, 0, 0x80, 0, 0, 0, 0, 0, 0, 1});
    PlanSettings settings;
    settings.model = DecoModel::buhlmannGF(30, 85);
    const PlanInput input(
        Uuid::random(), "Bench", DiveEnvironment(0, WaterType::fresh),
        {Cylinder(airId, Gas::air, GasRole::bottom, 12, 200, true)},
        {DiveLevel(Uuid::random(), 30, 15, 0), DiveLevel(Uuid::random(), 6, 1, 0, 1.0, 1)},
        settings, std::nullopt, Date::fromSecondsSince1970(0));
    const Trevanorner p(input, false, false, false, -1, std::nullopt, std::nullopt, std::nullopt,
                        std::nullopt, true, true);
    auto start = surface(p);
    p.travel(start, 30, 18, false, true);
    p.stay(start, 15, false);
    Trevanorner::Sim sim;
    for (auto _ : state) {
        sim = start;
        *p.vizuState = {};
        Trevanorner::Recorder rec;
        rec.profileOn = true;
        std::vector<PlanWarning> warnings;
        benchmark::DoNotOptimize(p.vizuLeg(sim, p.input.levels[1], rec, warnings, 0));
        benchmark::DoNotOptimize(rec.steps.data());
    }
}
BENCHMARK(BM_SlowCaveRise)->Unit(benchmark::kMicrosecond);

} // namespace trevanor_bench::planner_bench
