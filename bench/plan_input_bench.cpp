// Copying and comparing plans (planners, variants and screens copy them constantly), and the
// stored form of a plan result.
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"

#include <nlohmann/json.hpp>

#include "bench_plans.hpp"

#include <benchmark/benchmark.h>

namespace trevanor_bench::plan_input_bench {

namespace {

using bench_plans::cavePlan;

// Puts a result together by hand, without the planner, so its size stays the same when the planner
// changes: 40 steps, 600 profile samples and filled tissue lists.
ostrakel::PlanResult sampleResult() {
    using namespace ostrakel;
    std::vector<PlanStep> steps;
    std::vector<ProfilePoint> profile;
    // Depths fall by half a metre per step, from 30 m to 10.5 m, while the value `20 + i` climbs
    // from 20 to 59.
    for (int i = 0; i < 40; ++i) {
        steps.emplace_back(i, StepKind::stop, 30 - 0.5 * i, 30 - 0.5 * i, 1, 20 + i, 0, "Tx21/35",
                           1.1, 28, 27, false);
    }
    // Samples lie 0.1 apart, from 0 to 59.9. Each holds two lists of 16 numbers, 19,200 in all,
    // which makes the profile the bulk of the record.
    for (int i = 0; i < 600; ++i) {
        profile.emplace_back(0.1 * i, 30, 3, std::vector<double>(16, 1.1),
                             std::vector<double>(16, 0.4));
    }
    TissueState tissues;
    // Gives every listed array the same non-zero value; the loop takes pointers so that it fills
    // the members themselves and not copies.
    for (auto* list : {&tissues.pN2, &tissues.pHe, &tissues.maxCrushN2, &tissues.maxCrushHe,
                       &tissues.onsetTension, &tissues.regenRadiusN2, &tissues.regenRadiusHe,
                       &tissues.initialGradN2, &tissues.initialGradHe, &tissues.allowedGradN2,
                       &tissues.allowedGradHe}) {
        list->fill(0.5);
    }
    // Steps, profile and tissues are moved in, so none of them may be used after this.
    return PlanResult("ZHL-16C GF 30/70", std::move(steps), 60, 35, 30, 21, 0, 45, 24, 60,
                      {GasUsage(0, "Tx21/35", 2400, 100, 100, true)}, 0, 0, {}, std::move(profile),
                      std::move(tissues), std::vector<double>(16, 1.0),
                      std::vector<double>(16, 10.0), std::nullopt);
}

// The copy dies at the end of each pass, so its destruction is timed as well.
void BM_PlanInputCopy(benchmark::State& state) {
    const auto plan = cavePlan();
    for (auto _ : state) {
        auto copy = plan;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_PlanInputCopy);

// The plans are equal, so the comparison finds no difference to stop at early.
void BM_PlanInputEqual(benchmark::State& state) {
    const auto plan = cavePlan();
    const auto copy = plan;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plan == copy);
    }
}
BENCHMARK(BM_PlanInputEqual);

void BM_PlanInputHash(benchmark::State& state) {
    const auto plan = cavePlan();
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::hash<ostrakel::PlanInput>{}(plan));
    }
}
BENCHMARK(BM_PlanInputHash);

void BM_PlanResultWrite(benchmark::State& state) {
    const auto result = sampleResult();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::toJson(result));
    }
}
BENCHMARK(BM_PlanResultWrite);

// The JSON is made once, so only reading is timed.
void BM_PlanResultRead(benchmark::State& state) {
    const auto json = ostrakel::toJson(sampleResult());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::planResultFromJson(json));
    }
}
BENCHMARK(BM_PlanResultRead);

} // namespace

} // namespace trevanor_bench::plan_input_bench
