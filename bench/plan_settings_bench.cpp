// Planner settings: JSON writing and reading (every stored plan) and the per-stop padding lookup.
#include "ostrakel/model/plan_settings.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace trevanor_bench::plan_settings_bench {

namespace {

// Fills in the lists and optional parts, so the JSON benchmarks write and read those branches too
// and the padding lookup has four entries to go through.
ostrakel::PlanSettings busySettings() {
    ostrakel::PlanSettings s;
    s.model = ostrakel::DecoModel::buhlmannGF(30, 70);
    s.stopPadding = {{21, 2}, {12, 1}, {9, 3}, {6, 5}};
    s.manualSetpoints = {ostrakel::ManualSetpoint{}, ostrakel::ManualSetpoint{1.6, 6}};
    s.scr = ostrakel::ScrSettings{};
    s.gasSetAccepted = ostrakel::GasSetAcceptance("agency", "tdi", "tech", "compliant", {},
                                                  {{"depth", "60"}, {"mode", "oc"}}, "key", 1);
    s.sacBottomFactor = 1.4;
    return s;
}

} // namespace

// The settings are built once outside the loop, which leaves only the writing to measure.
static void BM_PlanSettingsToJson(benchmark::State& state) {
    const auto settings = busySettings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::toJson(settings));
    }
}
BENCHMARK(BM_PlanSettingsToJson);

// Reads back what `toJson` wrote, so both directions are measured on the same content.
static void BM_PlanSettingsFromJson(benchmark::State& state) {
    const nlohmann::json json = ostrakel::toJson(busySettings());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::planSettingsFromJson(json));
    }
}
BENCHMARK(BM_PlanSettingsFromJson);

// The planner asks once per decompression stop.
static void BM_PaddingAt(benchmark::State& state) {
    const auto settings = busySettings();
    // Shallower than all four padding entries, of which the shallowest is 6. It is not const
    // because `DoNotOptimize` makes the compiler assume it may change, which keeps the lookup from
    // being computed once and reused.
    double depth = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(depth);
        benchmark::DoNotOptimize(settings.paddingAt(depth));
    }
}
BENCHMARK(BM_PaddingAt);

} // namespace trevanor_bench::plan_settings_bench
