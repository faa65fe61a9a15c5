// Speed of catalogue text lookups, plain and rewritten for imperial units.
#include "ostrakel/text/catalog_table.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/release_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/resource_bundle.hpp"

#include <benchmark/benchmark.h>

namespace trevanor_bench::text_bench {

namespace {

using namespace ostrakel;

// A planner warning with placeholders and literal quantities, as the catalogue writes them.
constexpr std::string_view warning =
    "Gas switch to {0} at {1} m: ppO2 {2} bar is above 1.6 bar. Stay within 6...21 m, keep "
    "{3} bar in reserve and ascend at no more than {4} m/min.";

void BM_TextLookupImperial(benchmark::State& state) {
    I18n::setLanguage("en");
    Units::set(UnitSystem::imperial);
    for (auto _ : state) {
        benchmark::DoNotOptimize(I18n::text(ReleaseText::certDecoNone, "EAN50, O2"));
        benchmark::DoNotOptimize(I18n::text(92));
    }
    Units::set(UnitSystem::metric);
    I18n::setLanguage("ru");
}
BENCHMARK(BM_TextLookupImperial);

void BM_RenderImperialWarning(benchmark::State& state) {
    const TextArg args[] = {TextArg("EAN50"), TextArg(21), TextArg(1.62), TextArg(50.0),
                            TextArg(9)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Units::renderImperial("en", 1, warning, args));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * warning.size()));
}
BENCHMARK(BM_RenderImperialWarning);

void BM_SubstituteMetricWarning(benchmark::State& state) {
    const TextArg args[] = {TextArg("EAN50"), TextArg(21), TextArg(1.62), TextArg(50.0),
                            TextArg(9)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(I18n::substitute(warning, args));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * warning.size()));
}
BENCHMARK(BM_SubstituteMetricWarning);

// Reading the six catalogues: what the application's start-up preload keeps off the first
// plan's path.
void BM_CatalogueLoad(benchmark::State& state) {
    const ResourceBundle& bundle = ResourceBundle::shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(I18n::CatalogTable::load(bundle));
    }
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMillisecond);

// What the first text of a process waits for where nothing was preloaded: its own language.
void BM_CatalogueFirstLanguage(benchmark::State& state) {
    const ResourceBundle& bundle = ResourceBundle::shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(I18n::CatalogTable::loadLanguage(bundle, "en"));
    }
}
BENCHMARK(BM_CatalogueFirstLanguage)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::text_bench
