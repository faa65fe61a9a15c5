// A computed cave dive read back: the verdict with its fixes, the what-if table, and the track
// of a very long dive sampled the way the playback and the red-zone bands read it.
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/cave/timeline/vizu_what_if.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/date.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace trevanor_bench::vizu_dive_bench {

namespace {

using namespace ostrakel;

Uuid cylinderId(std::uint8_t n) {
    return Uuid(Uuid::Bytes{0xC0, 0xFF, 0xEE, 0, 0, 0, 0x40, 0, 0x80, 0, 0, 0, 0, 0, 0, n});
}

/// Eight points over 700 m to 30 m with a stage dropped at P3: a plan that grades red on its
/// 12 L back gas, so the fix search has work to do.
PlanInput fixturePlan() {
    VizuPlan cave;
    for (int i = 0; i < 8; ++i) {
        cave.points.push_back(VizuPoint{
            .id = fmt::format("P{}", i), .distanceM = 100.0 * i, .depthM = 6.0 + 24.0 * i / 7});
    }
    cave.stages = {VizuStage{.cylinderId = cylinderId(1).text(), .dropPointId = "P3"}};
    PlanInput input(Uuid::random(), "Bench", DiveEnvironment(0, WaterType::fresh),
                    {Cylinder(cylinderId(0), Gas::air, GasRole::bottom, 12, 200, true),
                     Cylinder(cylinderId(1), Gas::nitrox(32), GasRole::bottom, 11.1, 207, true),
                     Cylinder(cylinderId(2), Gas::nitrox(50), GasRole::deco, 7, 207, true)},
                    {}, PlanSettings{}, std::nullopt, Date::now());
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    input.vizu = std::move(cave);
    return Vizu::withCompiledLevels(input);
}

void BM_VerdictWithFixes(benchmark::State& state) {
    const PlanInput input = fixturePlan();
    for (auto _ : state) {
        const auto result = Vizu::plan(input, {.checks = false, .rockBottom = true});
        const auto track = VizuTrack::of(result);
        if (!track) {
            state.SkipWithError("the fixture plan has no track");
            return;
        }
        benchmark::DoNotOptimize(VizuVerdict::shown(*track, result));
        benchmark::DoNotOptimize(VizuVerdict::fixes(input, 40));
    }
}
BENCHMARK(BM_VerdictWithFixes)->Unit(benchmark::kMillisecond);

/// The table as the cave sheet builds it: the screen's checked result handed in, four threads.
void BM_WhatIfTable(benchmark::State& state) {
    const PlanInput input = fixturePlan();
    const auto base = Vizu::plan(input, {.checks = true});
    if (base.error) {
        state.SkipWithError(base.error->c_str());
        return;
    }
    const auto threads = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuWhatIf::table(input, &base, std::nullopt, {}, threads));
    }
}
BENCHMARK(BM_WhatIfTable)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A through-trip of 2,000 minutes along 16 points, longer than the planner accepts, so its
/// run is laid out by hand: one step a minute on the back gas. Every sample of the red bands
/// and a playback frame every 0.1 minute ask for the gas of every cylinder at that time.
void BM_TrackLongThroughTrip(benchmark::State& state) {
    PlanInput input = fixturePlan();
    VizuPlan& cave = input.vizu.mutate();
    cave.stages.clear();
    cave.points.clear();
    for (int i = 0; i < 16; ++i) {
        cave.points.push_back(
            VizuPoint{.id = fmt::format("P{}", i), .distanceM = 1000.0 * i, .depthM = 6});
    }
    cave.routeKind = VizuRouteKind::traverse;
    const auto short_ = Vizu::plan(fixturePlan(), {.checks = false, .rockBottom = true});
    if (short_.error) {
        state.SkipWithError(short_.error->c_str());
        return;
    }
    VizuRoute::Compiled compiled = VizuRoute::compile(input, cave);
    input.levels = compiled.levels;
    const double totalMin = 2000;
    const auto levels = static_cast<double>(compiled.levels.size());
    std::vector<double> levelEnd;
    for (std::size_t i = 0; i < compiled.levels.size(); ++i) {
        levelEnd.push_back(totalMin * static_cast<double>(i + 1) / levels);
    }
    std::vector<PlanStep> steps;
    std::vector<double> litres;
    for (int m = 1; m <= 2000; ++m) {
        steps.emplace_back(m, StepKind::level, 6.0, 6.0, 1.0, static_cast<double>(m), 0, "Air", 0.0,
                           0.0, 0.0, false);
        litres.push_back(32);
    }
    PlanResult plan = Planning::failure(input, "");
    plan.error.reset();
    plan.runtimeMin = totalMin;
    auto run =
        std::make_shared<const Vizu::Run>(input, compiled, plan, steps, litres, levelEnd, -1.0);
    Vizu::VizuResult result = short_;
    result.plan = plan;
    result.input = input;
    result.source = input;
    result.mainRun = run;
    result.turn.reset();
    result.stages.clear();
    result.through = VizuThrough::Info{.valid = true};
    for (auto _ : state) {
        const VizuTrack track(input, input, run, result);
        benchmark::DoNotOptimize(track.redIntervals(0.5));
        for (double t = 0; t < track.totalMin(); t += 0.1) {
            benchmark::DoNotOptimize(track.at(t));
        }
    }
}
BENCHMARK(BM_TrackLongThroughTrip)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::vizu_dive_bench
