// Tissue loading and the two models' ceilings: the planner's innermost operations.
#include "ostrakel/deco/buhlmann.hpp"
#include "ostrakel/deco/vpmb.hpp"
#include "ostrakel/physics/inspired_gas.hpp"
#include "ostrakel/physics/tissue_state.hpp"
#include "ostrakel/physics/vpmb_params.hpp"

#include <benchmark/benchmark.h>

namespace trevanor_bench::tissues_bench {

namespace {

using namespace ostrakel;

const Gas trimix(0.18, 0.45);

/// 20 minutes at 60 m on Tx18/45: a state the ascent starts from.
TissueState bottomState(const VPMBParams& vpm, double waterVapour) {
    TissueState state(1.01325, waterVapour, vpm);
    const auto surface = InspiredGas::openCircuit(trimix, 1.01325, waterVapour);
    const auto bottom = InspiredGas::openCircuit(trimix, 7.07325, waterVapour);
    state.loadLinear(surface, bottom, 3);
    VPMB::updateCrushingPressure(state, 7.07325, vpm);
    state.loadConstant(bottom, 17);
    VPMB::updateCrushingPressure(state, 7.07325, vpm);
    return state;
}

} // namespace

// One minute at a stop.
static void BM_LoadConstantOneMinute(benchmark::State& state) {
    const VPMBParams vpm;
    const auto start = bottomState(vpm, 0.0627);
    const auto gas = InspiredGas::openCircuit(trimix, 3.0, 0.0627);
    for (auto _ : state) {
        auto tissues = start;
        tissues.loadConstant(gas, 1.0);
        benchmark::DoNotOptimize(tissues);
    }
}
BENCHMARK(BM_LoadConstantOneMinute);

// One minute of ascent at 9 m/min.
static void BM_LoadLinearOneMinute(benchmark::State& state) {
    const VPMBParams vpm;
    const auto start = bottomState(vpm, 0.0627);
    const auto from = InspiredGas::openCircuit(trimix, 4.0, 0.0627);
    const auto to = InspiredGas::openCircuit(trimix, 3.1, 0.0627);
    for (auto _ : state) {
        auto tissues = start;
        tissues.loadLinear(from, to, 1.0);
        benchmark::DoNotOptimize(tissues);
    }
}
BENCHMARK(BM_LoadLinearOneMinute);

// Copying a state: the planner copies before every feasibility test.
static void BM_TissueStateCopy(benchmark::State& state) {
    const auto start = bottomState(VPMBParams(), 0.0627);
    for (auto _ : state) {
        auto tissues = start;
        benchmark::DoNotOptimize(tissues);
    }
}
BENCHMARK(BM_TissueStateCopy);

static void BM_GfCeiling(benchmark::State& state) {
    const auto tissues = bottomState(VPMBParams(), 0.0627);
    double gf = 0.3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gf);
        benchmark::DoNotOptimize(Buhlmann::ceilingPressure(tissues, gf));
    }
}
BENCHMARK(BM_GfCeiling);

// Uncompensated: at the bottom, before the first ceiling is known.
static void BM_VpmbCeilingPlain(benchmark::State& state) {
    const VPMBParams vpm;
    auto tissues = bottomState(vpm, 0.0493);
    VPMB::nuclearRegeneration(tissues, vpm);
    VPMB::startGradient(tissues, vpm);
    double ambient = 7.07325;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ambient);
        benchmark::DoNotOptimize(VPMB::ceilingPressure(tissues, ambient, vpm));
    }
}
BENCHMARK(BM_VpmbCeilingPlain);

// Boyle-compensated: shallower than the first ceiling, as on every stop of the ascent.
static void BM_VpmbCeilingCompensated(benchmark::State& state) {
    const VPMBParams vpm;
    auto tissues = bottomState(vpm, 0.0493);
    VPMB::nuclearRegeneration(tissues, vpm);
    VPMB::startGradient(tissues, vpm);
    const auto plain = VPMB::ceilingPressure(tissues, 7.07325, vpm);
    tissues.firstCeilingPressure = plain.pressure + 0.6;
    double ambient = plain.pressure;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ambient);
        benchmark::DoNotOptimize(VPMB::ceilingPressure(tissues, ambient, vpm));
    }
}
BENCHMARK(BM_VpmbCeilingCompensated);

} // namespace trevanor_bench::tissues_bench
