// Gas used per cylinder over the physical segments of a 40-row decompression schedule.
#include "ostrakel/deco/planner.hpp"

#include <benchmark/benchmark.h>

namespace trevanor_bench::gas_use_bench {

namespace {

using namespace ostrakel;

// Times how the planner adds up gas per cylinder, apart from the cost of computing a schedule. The
// plan supplies four cylinders, and a hand-built list of steps refers to them by position, so
// reordering the cylinders changes which gas each step breathes. Planner and steps are made once,
// and the loop then passes the same steps to gasUsage with a warnings list that is emptied before
// each pass.
PlanInput trimixPlan() {
    PlanSettings settings;
    settings.model = DecoModel::buhlmannGF(30, 70);
    return PlanInput(Uuid::random(), "bench", DiveEnvironment(0, WaterType::salt),
                     {Cylinder(Uuid::random(), Gas(0.18, 0.45), GasRole::bottom, 24, 200, true),
                      Cylinder(Uuid::random(), Gas(0.5, 0), GasRole::deco, 11, 200, true),
                      Cylinder(Uuid::random(), Gas(0.5, 0), GasRole::deco, 11, 150, true),
                      Cylinder(Uuid::random(), Gas(1, 0), GasRole::deco, 7, 200, true)},
                     {DiveLevel(Uuid::random(), 60, 25, 0)}, settings, std::nullopt,
                     Date::fromSecondsSince1970(0));
}

/// Descent, bottom, then stops every 3 m from 39 m with the travel between them and switches
/// to EAN50 at 21 m and oxygen at 6 m: 40 segments.
std::vector<PlanStep> schedule() {
    std::vector<PlanStep> steps;
    double t = 0;
    auto add = [&](StepKind kind, double from, double to, double minutes, std::int64_t cyl) {
        // The running time is advanced first, so each step carries the time at its end. The id is
        // the list size before insertion, which numbers the steps from 0.
        t += minutes;
        steps.emplace_back(static_cast<std::int64_t>(steps.size()), kind, from, to, minutes, t, cyl,
                           "gas", 1.2, 30, 0, false);
    };
    add(StepKind::descent, 0, 60, 60.0 / 18, 0);
    // The 25 minutes include the descent: 60 m at 18 m/min takes 3.33 minutes, which leaves 21.67
    // on the bottom.
    add(StepKind::level, 60, 60, 25 - 60.0 / 18, 0);
    add(StepKind::ascent, 60, 39, 21.0 / 9, 0);
    std::int64_t cyl = 0;
    for (double depth = 39; depth > 0 && steps.size() < 39; depth -= 3) {
        // Comparing doubles for equality works here because 39 less whole multiples of 3 is exact.
        if (depth == 21 || depth == 6) {
            cyl = depth == 21 ? 1 : 3;
            add(StepKind::gasSwitch, depth, depth, 0, cyl);
        }
        add(StepKind::stop, depth, depth, depth > 21 ? 1 : 3, cyl);
        add(StepKind::ascent, depth, depth - 3, 1.0 / 3, cyl);
    }
    // The loop above ends with 31 steps: 3 before the stops, 13 pairs of stop and ascent, and 2
    // switches. Nine one-minute stops bring the list to 40.
    while (steps.size() < 40) {
        add(StepKind::stop, 3, 3, 1, cyl);
    }
    return steps;
}

} // namespace

static void BM_GasUsage(benchmark::State& state) {
    const Trevanorner p(trimixPlan(), false, false, false, -1, std::nullopt, std::nullopt,
                        std::nullopt, std::nullopt, false, false);
    const std::vector<PlanStep> steps = schedule();
    std::vector<PlanWarning> warnings;
    warnings.reserve(8);
    for (auto _ : state) {
        // clear() keeps the reserved capacity, so warnings do not pile up between passes and the
        // vector need not allocate again for up to eight of them.
        warnings.clear();
        auto use = p.gasUsage(steps, warnings);
        benchmark::DoNotOptimize(use.usage.data());
    }
    state.counters["segments"] = static_cast<double>(steps.size());
}
BENCHMARK(BM_GasUsage);

} // namespace trevanor_bench::gas_use_bench
