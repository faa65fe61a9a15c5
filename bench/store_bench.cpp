// The application state's hot paths: the change hook's test whether a plan needs a new
// calculation, one technical recalculation, start-up over 1,000 saved plans and saving them.
#include "bench_folder.hpp"
#include "bench_plans.hpp"

#include "trevanor/state/store.hpp"

#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/record_snapshot.hpp"
#include "ostrakel/util/settings.hpp"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;

void ensureApplication() {
    static int argc = 1;
    static char name[] = "store_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

using bench_folder::Folder;

/// A folder holding 1,000 saved plans, as many cave plans among them as a cave diver keeps.
void fillWithPlans(const fs::path& folder) {
    std::vector<PlanInput> plans;
    for (int i = 0; i < 1000; ++i) {
        auto plan = i % 10 == 0
                        ? bench_plans::cavePlan()
                        : bench_plans::trimixPlan(DecoModel::buhlmannGF(30, 80), 30 + i % 40);
        plan.name = "Plan " + std::to_string(i);
        plans.push_back(std::move(plan));
    }
    JSONFileStore store(folder);
    store.save(plans, RecordSnapshot::plansFile);
}

trevanor::Store::Setup setup(const fs::path& folder, Settings& defaults) {
    return trevanor::Store::Setup{.dir = folder, .defaults = defaults};
}

void BM_ChangeHookSameCalculation(benchmark::State& state) {
    const auto before = bench_plans::trimixPlan(DecoModel::buhlmannGF(30, 80));
    auto after = before;
    after.name = "Renamed";
    for (auto _ : state) {
        benchmark::DoNotOptimize(trevanor::Store::sameCalculation(before, after));
    }
}
BENCHMARK(BM_ChangeHookSameCalculation)->Unit(benchmark::kMicrosecond);

void BM_TechnicalRecompute(benchmark::State& state) {
    const auto plan = bench_plans::trimixPlan(DecoModel::buhlmannGF(30, 80), 60, 25);
    for (auto _ : state) {
        auto result = Planning::plan(plan);
        auto bailout = Planning::bailout(plan, false);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(bailout);
    }
}
BENCHMARK(BM_TechnicalRecompute)->Unit(benchmark::kMillisecond);

void BM_StartUpWithThousandPlans(benchmark::State& state) {
    ensureApplication();
    Folder folder;
    fillWithPlans(folder.path());
    MemorySettings defaults;
    for (auto _ : state) {
        auto store = std::make_unique<trevanor::Store>(setup(folder.path(), defaults));
        benchmark::DoNotOptimize(store->saved().size());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpWithThousandPlans)->Unit(benchmark::kMillisecond);

void BM_PersistThousandPlans(benchmark::State& state) {
    ensureApplication();
    Folder folder;
    fillWithPlans(folder.path());
    MemorySettings defaults;
    trevanor::Store store(setup(folder.path(), defaults));
    int edit = 0;
    for (auto _ : state) {
        // One saved plan renamed and the open plan edited: both files change.
        state.PauseTiming();
        auto plans = store.saved();
        plans[static_cast<std::size_t>(edit % 1000)].name = "Edited " + std::to_string(edit);
        store.setSaved(std::move(plans));
        auto tech = store.tech();
        tech.name = "Open " + std::to_string(edit);
        store.setTech(tech);
        ++edit;
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.persist());
    }
}
BENCHMARK(BM_PersistThousandPlans)->Unit(benchmark::kMillisecond);

} // namespace
