// Copying, writing and reading a cave plan of realistic size (the engine copies plans often).
#include "ostrakel/caveplan/vizu_plan.hpp"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace trevanor_bench::vizu_plan_bench {

namespace {

std::string numbered(const char* stem, int i) {
    std::string text = stem;
    text += std::to_string(i);
    return text;
}

// Fills each part of the plan that owns memory, such as strings, vectors and nested lists, so that
// copying and converting have real work to do. The points run from 0 to 975 m and from 3 to 22.5 m
// deep.
ostrakel::VizuPlan samplePlan() {
    using namespace ostrakel;
    VizuPlan plan;
    for (int i = 0; i < 40; ++i) {
        plan.points.push_back(VizuPoint{.id = numbered("P", i),
                                        .name = i % 5 == 0 ? numbered("Station ", i) : "",
                                        .distanceM = 25.0 * i,
                                        .depthM = 3.0 + 0.5 * i,
                                        .x = 20.0 * i,
                                        .y = -3.0 * i});
    }
    // The drop points name ids made in the loop above: P10 lies at 250 m and P20 at 500 m.
    plan.stages = {VizuStage{.cylinderId = "C1", .dropPointId = "P10"},
                   VizuStage{.cylinderId = "C2", .dropPointId = "P20"}};
    plan.lineMarks = {50, 150, 450};
    VizuNav nav{.profileId = "profile", .vizuName = "Cave"};
    for (int i = 0; i < 400; ++i) {
        nav.path.push_back(VizuNavXY{2.5 * i, 2.0 * i, -0.3 * i, 3.0 + 0.05 * i});
    }
    plan.nav = std::move(nav);
    // The count and value form of the constructor: two equal divers, each with one cylinder.
    plan.team = std::vector<VizuDiver>(
        2, VizuDiver{.sacLpm = 18, .cylinders = {TeamCylinder{.gas = {0.32, 0}}}});
    return plan;
}

void BM_VizuPlanCopy(benchmark::State& state) {
    const auto plan = samplePlan();
    for (auto _ : state) {
        // The copy lives for one iteration, so the time includes freeing it as well as making it.
        auto copy = plan;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_VizuPlanCopy);

void BM_VizuPlanWrite(benchmark::State& state) {
    const auto plan = samplePlan();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::toJson(plan));
    }
}
BENCHMARK(BM_VizuPlanWrite);

void BM_VizuPlanRead(benchmark::State& state) {
    // Converted once before the loop, so only the reading is timed. The type_identity argument
    // below carries no data; it tells fromJson which type to produce.
    const nlohmann::json json = ostrakel::toJson(samplePlan());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ostrakel::fromJson(json, std::type_identity<ostrakel::VizuPlan>{}));
    }
}
BENCHMARK(BM_VizuPlanRead);

} // namespace

} // namespace trevanor_bench::vizu_plan_bench
