// The rock-bottom turn search over a line, and the open-circuit stage layout search at its
// largest: eight sizes, six stages.
#include "ostrakel/cave/route/vizu_rock_bottom.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/date.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace trevanor_bench::vizu_stage_advice_bench {

namespace {

using namespace ostrakel;

Uuid cylinderId(std::uint8_t n) {
    return Uuid(Uuid::Bytes{0xC0, 0xFF, 0xEE, 0, 0, 0, 0x40, 0, 0x80, 0, 0, 0, 0, 0, 0, n});
}

PlanInput lineInput(int points, double spacingM, double backL) {
    VizuPlan cave;
    for (int i = 0; i < points; ++i) {
        cave.points.push_back(VizuPoint{.id = fmt::format("P{}", i),
                                        .distanceM = spacingM * i,
                                        .depthM = 6.0 + 24.0 * i / std::max(points - 1, 1)});
    }
    PlanInput input(Uuid::random(), "Bench", DiveEnvironment(0, WaterType::fresh),
                    {Cylinder(cylinderId(0), Gas::air, GasRole::bottom, backL, 200, true)}, {},
                    PlanSettings{}, std::nullopt, Date::now());
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    input.vizu = std::move(cave);
    return input;
}

/// Six points over 300 m where the out-of-gas scenarios limit the turn.
void BM_RockBottomTurn(benchmark::State& state) {
    const auto ready = Vizu::prepared(lineInput(6, 60, 12));
    if (!ready.input) {
        state.SkipWithError(ready.error.value_or("not prepared").c_str());
        return;
    }
    const PlanInput& prepared = *ready.input;
    const VizuPlan& cave = *prepared.vizu;
    const auto back = VizuRoute::bottomCylinder(prepared, cave);
    const auto stages = VizuRoute::stageCylinders(prepared, cave);
    std::optional<double> turn;
    for (auto _ : state) {
        turn = VizuRockBottom::turnM(prepared, cave, back, stages, std::nullopt, {});
        benchmark::DoNotOptimize(turn);
    }
    state.counters["turnM"] = turn.value_or(-1);
}
BENCHMARK(BM_RockBottomTurn)->Unit(benchmark::kMillisecond);

/// Eight sizes of which no set of six reaches: every sequence length is searched.
void BM_LayoutSearchNothingReaches(benchmark::State& state) {
    PlanInput input = lineInput(12, 250, 12);
    std::vector<StageSize> sizes;
    for (int i = 0; i < 8; ++i) {
        sizes.push_back({3.0 + 1.2 * i, 200.0 + 4 * i});
    }
    input.vizu.mutate().stageSizes = sizes;
    const VizuStageAdvisor::InProfile profile(input, *input.vizu, 20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            VizuStageAdvisor::searchOc(profile, *input.vizu, sizes, StageRule::thirds, 800, 6));
    }
}
BENCHMARK(BM_LayoutSearchNothingReaches)->Unit(benchmark::kMillisecond);

/// The whole open-circuit advice of a plan that needs several stages.
void BM_AdviseOpenCircuit(benchmark::State& state) {
    const PlanInput input = lineInput(12, 60, 12);
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuStageAdvisor::advise(input));
    }
}
BENCHMARK(BM_AdviseOpenCircuit)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::vizu_stage_advice_bench
