// Bailout advice and gas-set proposals: each call runs the planner several times and must stay
// far inside the off-main time-out of gas-set work.
#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_review.hpp"

#include "bench_plans.hpp"

#include <benchmark/benchmark.h>

namespace trevanor_bench::gas_set_bench {

namespace {

using namespace ostrakel;

/// 90 m for 25 minutes on a rebreather, Tx 10/70 diluent, carrying Tx 15/55 and nitrox 50.
PlanInput deepRebreatherPlan(DecoModel model) {
    PlanSettings settings;
    settings.model = model;
    settings.mode = BreathingMode::ccr;
    // At 90 m the pressure is about 10 bar, so the 10/70 diluent alone gives about 1.0 bar of
    // oxygen. The setpoint lies above that and can be reached by adding oxygen.
    settings.bottomSetpoint = 1.2;
    settings.decoSetpoint = 1.3;
    settings.bailoutDelayMinutes = 1;
    return PlanInput(Uuid::random(), "bench", DiveEnvironment(0, WaterType::salt),
                     {Cylinder(Uuid::random(), Gas(0.10, 0.70), GasRole::diluent, 3, 200, true),
                      Cylinder(Uuid::random(), Gas(0.15, 0.55), GasRole::bailout, 11.1, 200, true),
                      Cylinder(Uuid::random(), Gas(0.50, 0), GasRole::bailout, 11.1, 200, true)},
                     {DiveLevel(Uuid::random(), 90, 25, 0)}, settings, std::nullopt,
                     Date::fromSecondsSince1970(0));
}

} // namespace

static void BM_BailoutAdviceDeepRebreather(benchmark::State& state, DecoModel model) {
    // Built once ahead of the loop, so making the plan and its random ids is not timed and each
    // pass advises on the same input.
    const PlanInput input = deepRebreatherPlan(model);
    for (auto _ : state) {
        auto result = BailoutAdvisor::adviseResult(input, std::nullopt, std::nullopt);
        // SkipWithError marks the run as failed but does not leave a range-based loop, so the
        // break is needed. It also keeps the dereference below from touching empty advice.
        if (!result.advice) {
            state.SkipWithError("no advice");
            break;
        }
        benchmark::DoNotOptimize(result.advice->items.data());
    }
}
// The second argument becomes the suffix of the reported name, as in
// BM_BailoutAdviceDeepRebreather/buhlmann. Both captures use the same dive, so a gap between their
// times comes from the model.
BENCHMARK_CAPTURE(BM_BailoutAdviceDeepRebreather, buhlmann, DecoModel::buhlmannGF(30, 70))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BailoutAdviceDeepRebreather, vpmB, DecoModel::vpmB(2))
    ->Unit(benchmark::kMillisecond);

static void BM_GasSetProposalTrimix60(benchmark::State& state, DecoModel model) {
    const PlanInput input = bench_plans::trimixPlan(model, 60, 25);
    for (auto _ : state) {
        auto proposal = GasProposal::proposeFor(input, std::nullopt);
        // An empty proposal ends the run as an error, so a fast refusal is never reported as a
        // good time.
        if (!proposal) {
            state.SkipWithError("no proposal");
            break;
        }
        benchmark::DoNotOptimize(proposal->cylinders.data());
    }
}
BENCHMARK_CAPTURE(BM_GasSetProposalTrimix60, buhlmann, DecoModel::buhlmannGF(30, 70))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GasSetProposalTrimix60, vpmB, DecoModel::vpmB(2))
    ->Unit(benchmark::kMillisecond);

// A review runs the advisor, the own proposal, the agency check and the oxygen run in one call.
static void BM_GasSetReview(benchmark::State& state, bool rebreather) {
    // Both cases use the same gradient factors, so they differ in the dive, the breathing mode and
    // the program, not in the model.
    PlanInput input = rebreather ? deepRebreatherPlan(DecoModel::buhlmannGF(30, 70))
                                 : bench_plans::trimixPlan(DecoModel::buhlmannGF(30, 70), 60, 25);
    input.settings.gasSetAgency = "tdi";
    // The program follows the breathing mode of the plan chosen above, and both ids start with the
    // agency id. Change the agency and the program together.
    input.settings.gasSetProgram = rebreather ? "tdi.ccrAdvancedMixedGas" : "tdi.trimix";
    for (auto _ : state) {
        auto review = GasSetReview::of(input, std::nullopt);
        // The outer advice is a part of the review and the inner one may be empty, which is what
        // the test looks at.
        if (!review.advice.advice) {
            state.SkipWithError("no advice");
            break;
        }
        benchmark::DoNotOptimize(review.assumptions.data());
    }
}
BENCHMARK_CAPTURE(BM_GasSetReview, deepRebreather, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GasSetReview, trimix60, false)->Unit(benchmark::kMillisecond);

} // namespace trevanor_bench::gas_set_bench
