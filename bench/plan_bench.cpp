// A whole plan: 60 m for 25 minutes on Tx18/45 with EAN50 and oxygen, profile and no-stop time
// on, under GF 30/70 and under VPM-B +2, with the first read of its profile, and without one;
// the long and the shallow VPM-B dive; and the recomputation the application runs on every edit of
// a rebreather plan.
#include "ostrakel/deco/planner.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"

#include "bench_plans.hpp"
#include "bench_work.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace trevanor_bench::plan_bench {

namespace {

using bench_plans::trimixPlan;

using namespace ostrakel;

/// `plan` is called once per iteration. The profile length of one more plan shows as
/// `samples`, read after the counters: the samples inside stays and travels are taken when a
/// result's profile is first read, which `BM_PlanAndProfile` times.
template <typename Plan> void timedPlans(benchmark::State& state, Plan&& plan) {
    const bench_work::Meter meter;
    for (auto _ : state) {
        PlanResult result = plan();
        benchmark::DoNotOptimize(result);
        if (result.error) {
            state.SkipWithError(result.error->c_str());
            return;
        }
    }
    meter.report(state);
    state.counters["samples"] = static_cast<double>(plan().profile().size());
}

void planBench(benchmark::State& state, const PlanInput& input) {
    timedPlans(state, [&] { return Planning::plan(input); });
}

} // namespace

static void BM_Plan(benchmark::State& state, DecoModel model) {
    planBench(state, trimixPlan(model));
}
BENCHMARK_CAPTURE(BM_Plan, buhlmann, DecoModel::buhlmannGF(30, 70))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, vpmB, DecoModel::vpmB(2))->Unit(benchmark::kMicrosecond);

// The plan and the first read of its profile, as a screen that draws the chart asks for it.
static void BM_PlanAndProfile(benchmark::State& state, DecoModel model) {
    const PlanInput input = trimixPlan(model);
    timedPlans(state, [&] {
        PlanResult result = Planning::plan(input);
        benchmark::DoNotOptimize(result.profile().data());
        return result;
    });
}
BENCHMARK_CAPTURE(BM_PlanAndProfile, buhlmann, DecoModel::buhlmannGF(30, 70))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlanAndProfile, vpmB, DecoModel::vpmB(2))->Unit(benchmark::kMicrosecond);

// The same plan without its ten-second profile, as a per-minute planner that draws none works:
// the schedule's own tissue updates and ceilings, apart from those of the profile's samples.
static void BM_PlanWithoutProfile(benchmark::State& state, DecoModel model) {
    const Trevanorner planner(trimixPlan(model), false, false, false, -1, std::nullopt,
                              std::nullopt, std::nullopt, std::nullopt, true, false);
    timedPlans(state, [&] { return planner.plan(); });
}
BENCHMARK_CAPTURE(BM_PlanWithoutProfile, buhlmann, DecoModel::buhlmannGF(30, 70))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlanWithoutProfile, vpmB, DecoModel::vpmB(2))->Unit(benchmark::kMicrosecond);

// 120 minutes at 60 m: long stops, many VPM-B passes.
static void BM_Plan_Long(benchmark::State& state, DecoModel model) {
    planBench(state, trimixPlan(model, 60, 120));
}
BENCHMARK_CAPTURE(BM_Plan_Long, vpmB, DecoModel::vpmB(2))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan_Long, buhlmann, DecoModel::buhlmannGF(30, 70))
    ->Unit(benchmark::kMicrosecond);

// 30 m for 25 minutes: a short ascent, so the fixed costs of a plan show.
static void BM_Plan_30m(benchmark::State& state, DecoModel model) {
    planBench(state, trimixPlan(model, 30, 25));
}
BENCHMARK_CAPTURE(BM_Plan_30m, vpmB, DecoModel::vpmB(2))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan_30m, buhlmann, DecoModel::buhlmannGF(30, 70))
    ->Unit(benchmark::kMicrosecond);

// 30 minutes at 6 m on air: the no-stop time at the bottom is never reached.
static void BM_Plan_Shallow(benchmark::State& state) {
    PlanSettings settings;
    settings.model = DecoModel::vpmB(2);
    planBench(state, PlanInput(Uuid::random(), "bench", DiveEnvironment(0, WaterType::salt),
                               {Cylinder(Uuid::random(), Gas::air, GasRole::bottom, 12, 200, true)},
                               {DiveLevel(Uuid::random(), 6, 30, 0)}, settings, std::nullopt,
                               Date::fromSecondsSince1970(0)));
}
BENCHMARK(BM_Plan_Shallow)->Unit(benchmark::kMicrosecond);

// 40 minutes at 18 m on air with the safety stop: the stop changes the schedule's ascent, so the
// no-stop time is searched from the bottom on its own.
static void BM_Plan_NoStop(benchmark::State& state, DecoModel model) {
    PlanSettings settings;
    settings.model = model;
    planBench(state, PlanInput(Uuid::random(), "bench", DiveEnvironment(0, WaterType::salt),
                               {Cylinder(Uuid::random(), Gas::air, GasRole::bottom, 12, 200, true)},
                               {DiveLevel(Uuid::random(), 18, 40, 0)}, settings, std::nullopt,
                               Date::fromSecondsSince1970(0)));
}
BENCHMARK_CAPTURE(BM_Plan_NoStop, vpmB, DecoModel::vpmB(2))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan_NoStop, buhlmann, DecoModel::buhlmannGF(30, 70))
    ->Unit(benchmark::kMicrosecond);

// What one edit of the rebreather sample costs: the plan and the bailout plan with the other
// scenario compared.
static void BM_RecomputeCcr(benchmark::State& state) {
    const PlanInput input = PlanInput::sampleCCR();
    const bench_work::Meter meter;
    for (auto _ : state) {
        PlanResult result = Planning::plan(input);
        auto bailout = Planning::bailout(input, true);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(bailout);
        if (result.error || !bailout || bailout->error) {
            state.SkipWithError("the sample did not plan");
            break;
        }
    }
    meter.report(state);
}
BENCHMARK(BM_RecomputeCcr)->Unit(benchmark::kMicrosecond);

// The ascent alone from the end of the bottom, as the no-stop search and the run call it.
static void BM_Ascent(benchmark::State& state, DecoModel model) {
    const Trevanorner p(trimixPlan(model), false, false, false, -1, std::nullopt, std::nullopt,
                        std::nullopt, std::nullopt, true, true);
    Trevanorner::Sim sim;
    sim.state = TissueState(p.surfacePressure(), p.wv, p.vpm);
    p.travel(sim, 60, p.settings.descentRate, false, true);
    p.stay(sim, 25 - sim.t, false);
    Trevanorner::Recorder recorder;
    recorder.profileOn = true;
    const bench_work::Meter meter;
    for (auto _ : state) {
        auto outcome = p.runAscent(sim, 60, recorder, true);
        benchmark::DoNotOptimize(outcome);
    }
    meter.report(state);
}
BENCHMARK_CAPTURE(BM_Ascent, buhlmann, DecoModel::buhlmannGF(30, 70))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Ascent, vpmB, DecoModel::vpmB(2))->Unit(benchmark::kMicrosecond);

} // namespace trevanor_bench::plan_bench
