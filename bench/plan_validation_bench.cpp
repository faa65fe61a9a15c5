// The plan check in front of every planner run: the bailout advisor and the gas-set proposal
// ask it for every probe plan, and the screens for every edit.
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <benchmark/benchmark.h>

namespace trevanor_bench::plan_validation_bench {

namespace {

/// A rebreather plan at the limits of the counts: 32 cylinders, 64 levels.
ostrakel::PlanInput largeRebreatherPlan() {
    using namespace ostrakel;
    auto plan = PlanInput::sampleCCR();
    plan.cylinders.reserve(32);
    while (plan.cylinders.size() < 32) {
        plan.cylinders.emplace_back(Uuid::random(), Gas(0.5, 0), GasRole::bailout, 11.1, 200, true);
    }
    plan.levels.clear();
    for (int i = 0; i < 64; ++i) {
        plan.levels.emplace_back(Uuid::random(), 60, 10, 0);
    }
    return plan;
}

} // namespace

static void BM_ValidateSample(benchmark::State& state) {
    const auto plan = ostrakel::PlanInput::sampleTech();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::validationError(plan));
    }
}
BENCHMARK(BM_ValidateSample);

static void BM_ValidateLargeRebreatherPlan(benchmark::State& state) {
    const auto plan = largeRebreatherPlan();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::validationError(plan));
    }
}
BENCHMARK(BM_ValidateLargeRebreatherPlan);

// A failing plan renders its catalogue text.
static void BM_ValidateFailing(benchmark::State& state) {
    auto plan = ostrakel::PlanInput::sampleTech();
    plan.previous = ostrakel::PreviousDive(ostrakel::TissueState{}, 0, 0, 60);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::validationError(plan));
    }
}
BENCHMARK(BM_ValidateFailing);

// Copies the plan once, then validates the copy.
static void BM_EditableDraft(benchmark::State& state) {
    const auto plan = largeRebreatherPlan();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::isEditableDraft(plan));
    }
}
BENCHMARK(BM_EditableDraft);

} // namespace trevanor_bench::plan_validation_bench
