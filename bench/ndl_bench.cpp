// The no-stop time left at the bottom: a straight-ascent test (ZH-L16C) for every minute counted,
// or a whole ascent (VPM-B) for each minute its search probes.
#include "ostrakel/deco/planner.hpp"

#include "bench_work.hpp"

#include <benchmark/benchmark.h>

namespace trevanor_bench::ndl_bench {

namespace {

using namespace ostrakel;

Trevanorner makePlanner(DecoModel model, Gas gas, double depth) {
    PlanSettings settings;
    settings.model = model;
    return Trevanorner(PlanInput(Uuid::random(), "bench", DiveEnvironment(0, WaterType::salt),
                                 {Cylinder(Uuid::random(), gas, GasRole::bottom, 24, 200, true)},
                                 {DiveLevel(Uuid::random(), depth, 20, 0)}, settings, std::nullopt,
                                 Date::fromSecondsSince1970(0)),
                       false, false, false, -1, std::nullopt, std::nullopt, std::nullopt,
                       std::nullopt, true, false);
}

/// Just arrived at the bottom after a descent at 18 m/min.
Trevanorner::Sim arrived(const Trevanorner& p, double depth) {
    Trevanorner::Sim sim;
    sim.state = TissueState(p.surfacePressure(), p.wv, p.vpm);
    p.travel(sim, depth, 18, false, true);
    return sim;
}

} // namespace

static void BM_NdlRemaining(benchmark::State& state, DecoModel model, Gas gas, double depth) {
    const auto p = makePlanner(model, gas, depth);
    const auto sim = arrived(p, depth);
    const bench_work::Meter meter;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.ndlRemaining(sim, depth));
    }
    meter.report(state);
}
BENCHMARK_CAPTURE(BM_NdlRemaining, air30_buhlmann, DecoModel::buhlmannGF(30, 70), Gas::air, 30.0);
BENCHMARK_CAPTURE(BM_NdlRemaining, air30_vpmB, DecoModel::vpmB(2), Gas::air, 30.0);
BENCHMARK_CAPTURE(BM_NdlRemaining, ean32_40_buhlmann, DecoModel::buhlmannGF(30, 70), Gas(0.32, 0),
                  40.0);
BENCHMARK_CAPTURE(BM_NdlRemaining, ean32_40_vpmB, DecoModel::vpmB(2), Gas(0.32, 0), 40.0);
// Shallow dives whose no-stop time is never reached: the count runs to its cap.
BENCHMARK_CAPTURE(BM_NdlRemaining, air6_vpmB, DecoModel::vpmB(2), Gas::air, 6.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NdlRemaining, ean32_10_vpmB, DecoModel::vpmB(2), Gas(0.32, 0), 10.0)
    ->Unit(benchmark::kMillisecond);

} // namespace trevanor_bench::ndl_bench
