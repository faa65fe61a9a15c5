// Compiling a long cave line into dive levels, and the lookups the planner makes on it.
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/date.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace trevanor_bench::cave_compile_bench {

namespace {

using namespace ostrakel;

// Builds a synthetic cave plan and times route compilation, gas availability and validation on it.
// The plan comes in two shapes, out and back or traverse, chosen by one flag. Ids made from a
// small number are the same on each call, which lets a stage name its cylinder by text while the
// cylinder list is built separately.
Uuid cylinderId(std::uint8_t n) {
    return Uuid(Uuid::Bytes{0xC0, 0xFF, 0xEE, 0, 0, 0, 0x40, 0, 0x80, 0, 0, 0, 0, 0, 0, n});
}

/// A 40-point line with four stages dropped along it, a navigation reel and jumps every few
/// points; `traverse` loops it back over earlier places.
PlanInput longLine(bool traverse) {
    VizuPlan cave;
    // Distances run from 0 to 2340 m. Depths cycle through 6, 30, 54, 18 and 42 m, so neighbouring
    // points always differ in depth. Every fourth point sets its own speed.
    for (int i = 0; i < 40; ++i) {
        cave.points.push_back(
            VizuPoint{.id = fmt::format("P{}", i),
                      .distanceM = 60.0 * i,
                      .depthM = 6.0 + 12.0 * ((i * 7) % 5),
                      .speedMpm = i % 4 == 0 ? std::optional(10.0) : std::nullopt});
    }
    std::vector<Cylinder> cylinders{
        Cylinder(cylinderId(0), Gas::trimix(21, 35), GasRole::bottom, 24, 230, true)};
    // Stage s drops at point 7s, giving P7, P14, P21 and P28, and its cylinder sits at index s
    // because the bottom cylinder takes index 0.
    for (std::uint8_t s = 1; s <= 4; ++s) {
        cylinders.emplace_back(cylinderId(s), Gas::nitrox(32), GasRole::bottom, 11.1, 207, true);
        cave.stages.push_back(VizuStage{.cylinderId = cylinderId(s).text(),
                                        .dropPointId = fmt::format("P{}", s * 7)});
    }
    VizuNav nav{.primaryReel = true};
    for (int i = 3; i < 39; i += 6) {
        // Two centimetres past a point, so the jump never coincides with one: i = 3 gives 180.02
        // m, while P3 lies at 180 m.
        nav.jumps.push_back(VizuNavJump{.atM = 60.0 * i + 0.02});
    }
    cave.nav = std::move(nav);
    cave.manualJumps =
        std::vector<VizuJump>{{.id = "J1", .fromPointId = "P11", .toPointId = "P5"},
                              {.id = "J2", .fromPointId = "P30", .toPointId = "P33"}};
    if (traverse) {
        cave.routeKind = VizuRouteKind::traverse;
        for (int i = 25; i < 40; i += 3) {
            // Points 25, 28, 31, 34 and 37 are tied to the place 18 points earlier, so P25 repeats
            // P7.
            cave.points[static_cast<std::size_t>(i)].sameAs = fmt::format("P{}", i - 18);
        }
    }
    cave.targetHoldMin = traverse ? 0 : 10;
    PlanInput input(Uuid::random(), "Long line", DiveEnvironment(0, WaterType::fresh),
                    std::move(cylinders), {}, PlanSettings{}, std::nullopt, Date::now());
    input.vizu = std::move(cave);
    return input;
}

void BM_CompileOutAndBack40(benchmark::State& state) {
    const PlanInput input = longLine(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuRoute::compile(input, *input.vizu));
    }
}
BENCHMARK(BM_CompileOutAndBack40);

void BM_CompileOutAndBack40LostStage(benchmark::State& state) {
    const PlanInput input = longLine(false);
    const VizuRoute::StageSet lost{2};
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuRoute::compile(input, *input.vizu, 0.7, -20, 3, lost));
    }
}
BENCHMARK(BM_CompileOutAndBack40LostStage);

void BM_CompileTraverse40(benchmark::State& state) {
    const PlanInput input = longLine(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuRoute::compile(input, *input.vizu));
    }
}
BENCHMARK(BM_CompileTraverse40);

void BM_Availability40(benchmark::State& state) {
    PlanInput input = longLine(false);
    // longLine leaves the levels empty, so they are compiled once here, before availability is
    // timed on the filled plan.
    input.levels = VizuRoute::compile(input, *input.vizu).levels;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuRoute::availability(input, *input.vizu, {}));
    }
}
BENCHMARK(BM_Availability40);

void BM_Validation31(benchmark::State& state) {
    PlanInput input = longLine(false);
    // Keeps P0 to P30. Only the points are cut; stages and jumps stay as built for 40.
    input.vizu.mutate().points.resize(31);
    for (auto _ : state) {
        benchmark::DoNotOptimize(input.vizu->validationError());
    }
}
BENCHMARK(BM_Validation31);

} // namespace

} // namespace trevanor_bench::cave_compile_bench
