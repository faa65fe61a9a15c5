// The cave engine: checked open-circuit and rebreather plans, and the per-point work of a long
// line. Profiles put most of the time in the planner runs themselves (tissue loading and
// ceilings about half, allocation of run records about a sixth); the engine's own bookkeeping
// around them is a few percent, so fewer runs, not faster engine code, is what would pay.
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/date.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace trevanor_bench::vizu_engine_bench {

namespace {

using namespace ostrakel;

Uuid cylinderId(std::uint8_t n) {
    return Uuid(Uuid::Bytes{0xC0, 0xFF, 0xEE, 0, 0, 0, 0x40, 0, 0x80, 0, 0, 0, 0, 0, 0, n});
}

VizuPlan lineOf(int points, double spacingM) {
    VizuPlan cave;
    for (int i = 0; i < points; ++i) {
        cave.points.push_back(
            VizuPoint{.id = fmt::format("P{}", i),
                      .distanceM = spacingM * i,
                      .depthM = 6.0 + 30.0 * i / std::max(points - 1, 1) + 3.0 * ((i * 7) % 3)});
    }
    return cave;
}

PlanInput inputOf(std::vector<Cylinder> cylinders, VizuPlan cave, BreathingMode mode) {
    PlanInput input(Uuid::random(), "Bench", DiveEnvironment(0, WaterType::fresh),
                    std::move(cylinders), {}, PlanSettings{}, std::nullopt, Date::now());
    input.settings.mode = mode;
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    input.vizu = std::move(cave);
    return input;
}

/// Twelve points over 550 m to about 40 m, two stages dropped along the way, a deco gas.
PlanInput openCircuit12() {
    VizuPlan cave = lineOf(12, 50);
    cave.stages = {VizuStage{.cylinderId = cylinderId(1).text(), .dropPointId = "P3"},
                   VizuStage{.cylinderId = cylinderId(2).text(), .dropPointId = "P7"}};
    return inputOf({Cylinder(cylinderId(0), Gas::trimix(21, 35), GasRole::bottom, 24, 232, true),
                    Cylinder(cylinderId(1), Gas::nitrox(32), GasRole::bottom, 11.1, 207, true),
                    Cylinder(cylinderId(2), Gas::nitrox(32), GasRole::bottom, 11.1, 207, true),
                    Cylinder(cylinderId(3), Gas::nitrox(50), GasRole::deco, 7, 207, true)},
                   cave, BreathingMode::oc);
}

/// A rebreather on the same line with two bailout gases and a bailout stage.
PlanInput rebreather12() {
    VizuPlan cave = lineOf(12, 50);
    cave.stages = {VizuStage{.cylinderId = cylinderId(3).text(), .dropPointId = "P5"}};
    return inputOf(
        {Cylinder(cylinderId(0), Gas::trimix(18, 45), GasRole::diluent, 3, 200, true),
         Cylinder(cylinderId(1), Gas::trimix(21, 35), GasRole::bailout, 11.1, 207, true),
         Cylinder(cylinderId(2), Gas::nitrox(50), GasRole::bailout, 7, 207, true),
         Cylinder(cylinderId(3), Gas::trimix(21, 35), GasRole::bailout, 11.1, 207, true)},
        cave, BreathingMode::ccr);
}

/// Runs `input` once to refuse a plan the engine cannot calculate, then measures it.
template <class Calculate>
void measure(benchmark::State& state, const PlanInput& input, Calculate calculate) {
    if (const auto first = calculate(input); first.error) {
        state.SkipWithError(first.error->c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(calculate(input));
    }
}

void BM_CaveOpenCircuit12Checked(benchmark::State& state) {
    measure(state, openCircuit12(),
            [](const PlanInput& p) { return Vizu::plan(p, {.checks = true}); });
}
BENCHMARK(BM_CaveOpenCircuit12Checked)->Unit(benchmark::kMillisecond);

void BM_CaveOpenCircuit12Quick(benchmark::State& state) {
    measure(state, openCircuit12(), [](const PlanInput& p) { return Vizu::plan(p); });
}
BENCHMARK(BM_CaveOpenCircuit12Quick)->Unit(benchmark::kMillisecond);

void BM_CaveRebreather12Checked(benchmark::State& state) {
    measure(state, rebreather12(),
            [](const PlanInput& p) { return Vizu::plan(p, {.checks = true}); });
}
BENCHMARK(BM_CaveRebreather12Checked)->Unit(benchmark::kMillisecond);

/// A cave plan holds at most 31 points (and the planner 64 levels), so a 500-point line is
/// refused at once; the longest line the engine calculates is measured instead, unchecked.
void BM_CaveLine31Unchecked(benchmark::State& state) {
    const PlanInput input =
        inputOf({Cylinder(cylinderId(0), Gas::trimix(21, 35), GasRole::bottom, 40, 300, true)},
                lineOf(31, 40), BreathingMode::oc);
    measure(state, input, [](const PlanInput& p) { return Vizu::plan(p); });
}
BENCHMARK(BM_CaveLine31Unchecked)->Unit(benchmark::kMillisecond);

void BM_CaveLine500Refused(benchmark::State& state) {
    const PlanInput input =
        inputOf({Cylinder(cylinderId(0), Gas::trimix(21, 35), GasRole::bottom, 40, 300, true)},
                lineOf(500, 4), BreathingMode::oc);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Vizu::plan(input));
    }
}
BENCHMARK(BM_CaveLine500Refused)->Unit(benchmark::kMillisecond);

/// The line compiled into planner levels scales with the points even where the engine refuses
/// to calculate it; this is that part of a 500-point line.
void BM_CaveLine500Compile(benchmark::State& state) {
    const PlanInput input =
        inputOf({Cylinder(cylinderId(0), Gas::trimix(21, 35), GasRole::bottom, 40, 300, true)},
                lineOf(500, 4), BreathingMode::oc);
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuRoute::compile(input, *input.vizu));
    }
}
BENCHMARK(BM_CaveLine500Compile)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace trevanor_bench::vizu_engine_bench
