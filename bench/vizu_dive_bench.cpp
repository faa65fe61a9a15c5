// A computed cave dive read back: the verdict with its fixes, the what-if table, and the track
// of a very long dive sampled the way the playback and the red-zone bands read it.
#include "ostrakel/cave/vizu_calc.hpp"
#include "ostrakel/cave/vizu_plan.hpp"
#include "ostrakel/cave/vizu_preparation.hpp"
#include "ostrakel/cave/vizu_track.hpp"
#include "ostrakel/cave/vizu_verdict.hpp"
#include "ostrakel/cave/vizu_what_if.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/date.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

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

/// A dive of about 2,000 minutes, read as a through-trip: every sample of the red bands and a
/// playback frame every 0.1 minute ask for the gas of every cylinder at that time.
void BM_TrackLongThroughTrip(benchmark::State& state) {
    PlanInput input = fixturePlan();
    input.vizu.mutate().targetHoldMin = 1800;
    input = Vizu::withCompiledLevels(input);
    auto result = Vizu::plan(input, {.checks = false, .rockBottom = true});
    if (result.error) {
        state.SkipWithError(result.error->c_str());
        return;
    }
    result.through = VizuThrough::Info{.valid = true};
    for (auto _ : state) {
        const auto track = VizuTrack::of(result);
        benchmark::DoNotOptimize(track->redIntervals(0.5));
        for (double t = 0; t < track->totalMin(); t += 0.1) {
            benchmark::DoNotOptimize(track->at(t));
        }
    }
    state.counters["totalMin"] = result.plan.runtimeMin;
}
BENCHMARK(BM_TrackLongThroughTrip)->Unit(benchmark::kMillisecond);

} // namespace
