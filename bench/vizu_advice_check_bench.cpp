// Stage advice graded against the plan Apply all builds: the walked 700 m line, whose own
// layout fails and a later one passes, and a line on which no layout passes; the verdict's
// fixes and a community card, which take the same advice.
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/timeline/vizu_advice_check.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/community/vizu_card_calc.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/date.hpp"

#include <benchmark/benchmark.h>

namespace trevanor_bench::vizu_advice_check_bench {

namespace {

using namespace ostrakel;

/// Entry at 5 m, 700 m in at 21 m, a twin 12 L set of Tx21/35 at 200 bar.
PlanInput walkedLine(double pairFactor) {
    VizuPlan cave;
    const double points[][2] = {{0, 5}, {350, 15}, {700, 21}};
    int n = 0;
    for (const auto& [distanceM, depthM] : points) {
        cave.points.push_back(
            VizuPoint{.id = "P" + std::to_string(n++), .distanceM = distanceM, .depthM = depthM});
    }
    cave.outOfGas.pairFactor = pairFactor;
    const Uuid back(Uuid::Bytes{0xC0, 0xFF, 0xEE, 0, 0, 0, 0x40, 0, 0x80, 0, 0, 0, 0, 0, 0, 1});
    PlanInput input(Uuid::random(), "Bench", DiveEnvironment(0, WaterType::fresh),
                    {Cylinder(back, Gas::trimix(21, 35), GasRole::bottom, 24, 200, true)}, {},
                    PlanSettings{}, std::nullopt, Date::now());
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    input.vizu = std::move(cave);
    return input;
}

/// The advisor's own layout and its one grade: what the screen ran before the search.
void BM_AdviceOwnLayoutGraded(benchmark::State& state) {
    const PlanInput input = walkedLine(2);
    for (auto _ : state) {
        const auto advice = VizuStageAdvisor::advise(input);
        benchmark::DoNotOptimize(VizuAdviceCheck::check(advice, input));
    }
}
BENCHMARK(BM_AdviceOwnLayoutGraded)->Unit(benchmark::kMillisecond);

/// The walked line: the own layout fails, the search grades layouts until one passes.
void BM_AdvicePassingLayout(benchmark::State& state) {
    const PlanInput input = walkedLine(2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            VizuAdviceCheck::advise(input, std::nullopt, std::nullopt, std::nullopt));
    }
}
BENCHMARK(BM_AdvicePassingLayout)->Unit(benchmark::kMillisecond);

/// A pair breathing three rates: every distinct layout is graded and none passes.
void BM_AdviceNoLayoutPasses(benchmark::State& state) {
    const PlanInput input = walkedLine(3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            VizuAdviceCheck::advise(input, std::nullopt, std::nullopt, std::nullopt));
    }
}
BENCHMARK(BM_AdviceNoLayoutPasses)->Unit(benchmark::kMillisecond);

/// The verdict's fixes of the walked line, whose stage fix takes the checked advice.
void BM_VerdictFixesWithStage(benchmark::State& state) {
    const PlanInput input = walkedLine(2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuVerdict::fixes(input, VizuVerdict::searchBudget));
    }
}
BENCHMARK(BM_VerdictFixesWithStage)->Unit(benchmark::kMillisecond);

/// A community card of the walked line calculated with the advised stages: the advice of the
/// route and of the staged plan, and the plan's own calculation.
void BM_CardWithStages(benchmark::State& state) {
    const PlanInput base = walkedLine(2);
    VizuCard card;
    card.id = "Card01abc";
    card.version = 1;
    card.name = "Bench";
    card.status = VizuCardStatus::community;
    card.entryDepthM = 5;
    card.points = {VizuCardPoint{.name = "Hall", .distanceM = 350, .depthM = 15},
                   VizuCardPoint{.name = "End", .distanceM = 700, .depthM = 21}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuCards::calculate(base, card, "p2", true, false));
    }
}
BENCHMARK(BM_CardWithStages)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::vizu_advice_check_bench
