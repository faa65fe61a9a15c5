// Speed of reading typed gases and of one partial-pressure blend.
#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/gas/gas_input.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

namespace trevanor_bench::gas_tools_bench {

namespace {

using namespace ostrakel;

// The forms divers type, accepted and refused, Latin, Cyrillic and full-width.
constexpr std::array<std::string_view, 10> typed = {
    "EAN32", " Nitrox 36 ", "Tx 18/45", "тх 21/35", "Воздух",
    "O2",    "１８/４５",   "10 90",    "60/50",    "18-45"};

void BM_GasInputCheck(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string_view text : typed) {
            benchmark::DoNotOptimize(GasInput::check(text));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(typed.size()));
}
BENCHMARK(BM_GasInputCheck);

void BM_GasInputTrimix(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(GasInput::check(std::string_view("Trimix 18/45")));
    }
}
BENCHMARK(BM_GasInputTrimix);

// Topping a half-full cylinder of Tx 18/45 up to Tx 21/35 with air.
void BM_Blend(benchmark::State& state) {
    const Gas start = Gas::trimix(18, 45);
    const Gas target = Gas::trimix(21, 35);
    for (auto _ : state) {
        benchmark::DoNotOptimize(GasTools::blend(start, 100, target, 232, Gas::air));
    }
}
BENCHMARK(BM_Blend);

} // namespace

} // namespace trevanor_bench::gas_tools_bench
