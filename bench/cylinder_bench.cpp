// Speed of the cylinder catalogue: reading it, looking models up, hulls and weighting advice.
#include "ostrakel/gas/cylinder_buoyancy.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/gas/weights.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/util/resource_bundle.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace trevanor_bench::cylinder_bench {

namespace {

using namespace ostrakel;

// Times five operations on the cylinder catalogue. The parse benchmark works from the raw JSON
// text, while the others share the object returned by Cylinders::catalog(). Text, catalogue, body
// list, plan and log are prepared before the timed loop, so only the call under test is measured.
// Results go through DoNotOptimize, because the compiler could otherwise drop work whose result is
// unused.
std::string catalogBytes() {
    // If the resource yields no bytes, an empty JSON object stands in, so the parser still gets
    // well-formed input.
    return ResourceBundle::shared().readBytes("cylinders-catalog", "json").value_or("{}");
}

// Lists single models first and twin sets after them, carrying over only the id of each.
std::vector<CylinderBody> everyBody(const Cylinders::Catalog& catalog) {
    std::vector<CylinderBody> bodies;
    for (const auto& model : catalog.models) {
        bodies.push_back(CylinderBody{model.id});
    }
    for (const auto& set : catalog.twins) {
        bodies.push_back(CylinderBody{set.id});
    }
    return bodies;
}

void BM_ParseCatalog(benchmark::State& state) {
    const std::string bytes = catalogBytes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Cylinders::parseCatalog(bytes));
    }
    // Counting the text length once per iteration makes the library report bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseCatalog);

// The lookup behind every picker row and buoyancy figure: the last model and twin set are the
// slowest to find.
void BM_LookupLastEntries(benchmark::State& state) {
    const auto& catalog = Cylinders::catalog();
    // Calling back() on an empty vector is undefined, so both lists are checked before their last
    // id is taken.
    const std::string lastModel = catalog.models.empty() ? "" : catalog.models.back().id;
    const std::string lastTwin = catalog.twins.empty() ? "" : catalog.twins.back().id;
    for (auto _ : state) {
        benchmark::DoNotOptimize(catalog.model(lastModel));
        benchmark::DoNotOptimize(catalog.twin(lastTwin));
    }
}
BENCHMARK(BM_LookupLastEntries);

// Hulls carry their labels, so this includes the label texts.
void BM_HullOfEveryEntry(benchmark::State& state) {
    const auto& catalog = Cylinders::catalog();
    const auto bodies = everyBody(catalog);
    for (auto _ : state) {
        // Each hull call gets a pointer into bodies, which must not grow or shrink while the loop
        // runs.
        for (const auto& body : bodies) {
            benchmark::DoNotOptimize(Cylinders::hull(&body, 0.7, catalog));
        }
    }
    // One item is one hull, so the rate stays comparable when the catalogue gains entries.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * bodies.size()));
}
BENCHMARK(BM_HullOfEveryEntry);

void BM_ChoiceGroups(benchmark::State& state) {
    const auto& catalog = Cylinders::catalog();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Cylinders::choiceGroups(catalog));
    }
}
BENCHMARK(BM_ChoiceGroups);

// The weighting card of a technical plan: twin set, two stages, against a log of 500 dives.
void BM_WeightingAdvice(benchmark::State& state) {
    const auto& catalog = Cylinders::catalog();
    const std::vector<Cylinder> plan{
        Cylinder(Uuid(), Gas::trimix(18, 45), GasRole::bottom, 24, 220, true, std::nullopt,
                 std::nullopt, CylinderBody{std::string("twin-2x12-232")}),
        Cylinder(Uuid(), Gas::nitrox(50), GasRole::deco, 11.1, 200, true, std::nullopt,
                 std::nullopt, CylinderBody{std::string("cat-s80")}),
        Cylinder(Uuid(), Gas::oxygen, GasRole::deco, 5.7, 200, true, std::nullopt, std::nullopt,
                 CylinderBody{std::string("cat-s40")}),
    };
    std::vector<Weights::LogDive> log(500);
    for (std::size_t i = 0; i < log.size(); ++i) {
        auto& dive = log[i];
        // One dive a day: entry 0 is at second 0 and entry 499 at 499 × 86400.
        dive.date = Date{static_cast<double>(i) * 86400};
        dive.weightsKg = 4;
        // Odd entries get 1.025 and even ones 1.0, so the log holds 250 dives of each density.
        dive.waterDensity = i % 2 ? 1.025 : 1.0;
        Weights::LogCylinder cylinder;
        cylinder.gas = "EAN32";
        cylinder.mix = Gas::nitrox(32);
        // From 220 to 60 bar in 12 litres, each dive uses 160 × 12 = 1920 bar litres.
        cylinder.volumeL = 12;
        cylinder.startBar = 220;
        cylinder.endBar = 60;
        cylinder.body = CylinderBody{std::string("fab-12-232")};
        dive.cylinders.push_back(cylinder);
    }
    const DiveEnvironment env(0, WaterType::salt);
    const PlanSettings settings;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Weights::advise(env, plan, settings, log, 50, 0.7, 1.0, catalog));
    }
}
BENCHMARK(BM_WeightingAdvice);

} // namespace

} // namespace trevanor_bench::cylinder_bench
