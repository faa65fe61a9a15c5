// Offering targets of a large imported survey, opening a route from it, and the back gas card.
#include "ostrakel/cave/engine/vizu_back_gas.hpp"
#include "ostrakel/cave/network/vizu_entry.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>

namespace trevanor_bench::vizu_entry_bench {

namespace {

using namespace ostrakel;

/// 5,000 stations: a main line of 2,500 with plan coordinates and a side line of 49 stations
/// every 50, a few restrictions and markers on the way.
VizuProfile survey() {
    // Builds a main line E, M1 to M2499 joined end to end, then hangs 51 side lines of 49 stations
    // on it: 2,500 + 51 * 49 = 4,999 stations. Nothing is random, so each call gives the same
    // survey and runs can be compared.
    VizuProfile p;
    p.id = "BIG";
    p.name = "Big survey";
    p.stations.push_back(VizuStation{.id = "E", .depthM = 4, .x = 0.0, .y = 0.0, .entrance = true});
    std::string previous = "E";
    for (int i = 1; i < 2500; ++i) {
        VizuStation s{.id = fmt::format("M{}", i),
                      .depthM = 10 + 15 * std::sin(i / 40.0),
                      .x = 8.0 * i,
                      .y = 20 * std::cos(i / 30.0)};
        // 97 and 61 first share a multiple at 5,917, beyond the last i of 2,499, so no station
        // gets both features. This gives 25 restrictions and 40 markers.
        if (i % 97 == 0) {
            s.features.push_back(VizuFeature{.kind = VizuFeatureKind::restriction});
        }
        if (i % 61 == 0) {
            s.features.push_back(VizuFeature{.kind = VizuFeatureKind::marker});
        }
        // The leg has to be added while s.id is still intact, as s is moved into the stations
        // below.
        p.legs.push_back(VizuLeg{.from = previous, .to = s.id, .lengthM = 8.2});
        previous = s.id;
        p.stations.push_back(std::move(s));
    }
    for (int b = 0; b < 51; ++b) {
        // The last side line starts at 25 + 48 * 50 = 2425, so each one joins a main line station
        // that exists.
        std::string from = fmt::format("M{}", 25 + 48 * b);
        for (int k = 1; k < 50 && p.stations.size() < 5000; ++k) {
            const std::string id = fmt::format("B{}.{}", b, k);
            p.stations.push_back(VizuStation{
                .id = id, .depthM = 20 + 0.3 * k, .x = 8.0 * (25 + 48 * b), .y = 6.0 * k});
            p.legs.push_back(
                VizuLeg{.from = from, .to = id, .lengthM = 6, .line = fmt::format("B{}", b)});
            from = id;
        }
    }
    return p;
}

// Replaces the cave part of the sample plan with one descending leg of 300 m; only the depth of
// its target varies.
PlanInput cavePlan(double deepestM) {
    PlanInput input = PlanInput::sampleTech();
    VizuPlan cave;
    cave.points = {VizuPoint{.distanceM = 0, .depthM = 5, .kind = VizuPointKind::entry},
                   VizuPoint{.distanceM = 300, .depthM = deepestM, .kind = VizuPointKind::target}};
    input.vizu = std::move(cave);
    return input;
}

void BM_VizuEntryTargets(benchmark::State& state) {
    // Built before the loop, so the cost of making the survey stays out of the timing.
    const VizuProfile p = survey();
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuEntry::targets(p));
    }
}
BENCHMARK(BM_VizuEntryTargets)->Unit(benchmark::kMillisecond);

void BM_VizuEntryOpen(benchmark::State& state) {
    const VizuProfile p = survey();
    const PlanInput input = cavePlan(30);
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuEntry::open(input, p));
    }
}
BENCHMARK(BM_VizuEntryOpen)->Unit(benchmark::kMillisecond);

void BM_VizuBackGas(benchmark::State& state) {
    // range(0) is the target depth in metres, 40 or 80 as registered below.
    const PlanInput input = cavePlan(static_cast<double>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuFix181Cards::backGas(input, false));
    }
}
BENCHMARK(BM_VizuBackGas)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::vizu_entry_bench
