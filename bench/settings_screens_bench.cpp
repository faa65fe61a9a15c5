// The settings family of screens at scale: the saved-plans table built for 500 plans, one edit
// on the gas tools page and a change of water that recomputes all seven cards, and one settings
// edit with its file write (plan defaults, gas prices).
#include "bench_app.hpp"
#include "bench_folder.hpp"

#include "trevanor/planner/water_density_field.hpp"
#include "trevanor/plans/saved_plans_view.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/tools/tools_view.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/gas/gas_prices.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/util/settings.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace trevanor_bench::settings_screens_bench {

namespace {

using namespace ostrakel;

/// A state on its own folder, for the life of one benchmark.
struct BenchState {
    bench_folder::Folder folder;
    MemorySettings defaults;
    trevanor::Store store{trevanor::Store::Setup{.dir = folder.path(), .defaults = defaults}};
};

/// A state whose settings files are written at the event loop's next turn instead of after the
/// pause in typing, so that one edit and its write are measured together.
struct WritingState {
    static trevanor::StoreTiming noPause() {
        trevanor::StoreTiming timing;
        timing.settingsDelay = std::chrono::milliseconds(0);
        return timing;
    }
    bench_folder::Folder folder;
    MemorySettings defaults;
    trevanor::Store store{
        trevanor::Store::Setup{.dir = folder.path(), .defaults = defaults, .timing = noPause()}};
};

std::vector<PlanInput> plans(std::size_t count) {
    std::vector<PlanInput> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        PlanInput plan = i % 2 == 0 ? PlanInput::sampleTech() : PlanInput::sampleCCR();
        plan.id = Uuid::random();
        plan.name = "Plan " + std::to_string(i) + (i % 7 == 0 ? " cave" : " wreck");
        out.push_back(std::move(plan));
    }
    return out;
}

void BM_SavedPlansTable500(benchmark::State& state) {
    bench_app::widgets();
    BenchState s;
    s.store.setSaved(plans(500));
    for (auto _ : state) {
        trevanor::SavedPlansView view(s.store, {});
        benchmark::DoNotOptimize(&view);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_SavedPlansTable500)->Unit(benchmark::kMillisecond);

void BM_ToolsOneEdit(benchmark::State& state) {
    bench_app::widgets();
    BenchState s;
    trevanor::ToolsView view(s.store);
    auto* depth = view.findChild<trevanor::NumField*>("tools.gasAtDepth.depth");
    if (depth == nullptr) {
        state.SkipWithError("no depth field on the tools page");
        return;
    }
    const std::array<double, 2> depths{40, 42};
    std::size_t n = 0;
    for (auto _ : state) {
        emit depth->valueEdited(depths[n++ % 2]);
        // The replaced results go at the event loop's next turn: their cost is the edit's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        benchmark::DoNotOptimize(view.bestMix());
    }
}
BENCHMARK(BM_ToolsOneEdit)->Unit(benchmark::kMicrosecond);

/// A typed water density changes what every card shows: all seven recomputed.
void BM_ToolsDensityEditAllCards(benchmark::State& state) {
    bench_app::widgets();
    BenchState s;
    trevanor::ToolsView view(s.store);
    auto* density = view.findChild<trevanor::WaterDensityField*>("tools.density");
    if (density == nullptr) {
        state.SkipWithError("no density field on the tools page");
        return;
    }
    const std::array<double, 2> densities{1.02, 1.025};
    std::size_t n = 0;
    for (auto _ : state) {
        emit density->densityEdited(densities[n++ % 2]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        benchmark::DoNotOptimize(view.bestMix());
    }
}
BENCHMARK(BM_ToolsDensityEditAllCards)->Unit(benchmark::kMicrosecond);

void BM_SettingsWritePlanDefaults(benchmark::State& state) {
    bench_app::widgets();
    WritingState s;
    PlanDefaults defaults = s.store.planDefaults();
    const std::array<double, 2> rates{18, 19};
    std::size_t n = 0;
    for (auto _ : state) {
        defaults.sacBottom = rates[n++ % 2];
        s.store.savePlanDefaults(defaults);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SettingsWritePlanDefaults)->Unit(benchmark::kMillisecond);

void BM_SettingsWriteGasPrices(benchmark::State& state) {
    bench_app::widgets();
    WritingState s;
    GasPrices prices = s.store.gasPrices();
    const std::array<double, 2> helium{0.05, 0.06};
    std::size_t n = 0;
    for (auto _ : state) {
        prices.heliumPerL = helium[n++ % 2];
        s.store.setGasPrices(prices);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SettingsWriteGasPrices)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::settings_screens_bench
