// Oxygen exposure of planner segments and the short names of gases.
#include "ostrakel/model/oxygen.hpp"
#include "ostrakel/physics/gas.hpp"

#include <benchmark/benchmark.h>

#include <array>

namespace trevanor_bench::oxygen_bench {

// A 30-minute stop at constant ppO2: the most common segment of a schedule.
static void BM_ExposureConstant(benchmark::State& state) {
    double ppO2 = 1.6;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ppO2);
        benchmark::DoNotOptimize(ostrakel::Oxygen::exposure(ppO2, ppO2, 30.0));
    }
}
BENCHMARK(BM_ExposureConstant);

// A 3-minute descent ramp: one rate lookup and one power per 10-second slice.
static void BM_ExposureRamp(benchmark::State& state) {
    double from = 0.6;
    double to = 1.9;
    for (auto _ : state) {
        benchmark::DoNotOptimize(from);
        benchmark::DoNotOptimize(to);
        benchmark::DoNotOptimize(ostrakel::Oxygen::exposure(from, to, 3.0));
    }
}
BENCHMARK(BM_ExposureRamp);

static void BM_GasName(benchmark::State& state) {
    const std::array<ostrakel::Gas, 6> gases = {
        ostrakel::Gas::air,        ostrakel::Gas::oxygen,     ostrakel::Gas(0.32, 0),
        ostrakel::Gas(0.18, 0.45), ostrakel::Gas(0.10, 0.90), ostrakel::Gas(0.08, 0.70)};
    for (auto _ : state) {
        for (const auto& gas : gases) {
            benchmark::DoNotOptimize(gas.name());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(gases.size()));
}
BENCHMARK(BM_GasName);

} // namespace trevanor_bench::oxygen_bench
