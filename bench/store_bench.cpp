// The application state's hot paths: the change hook's test whether a plan needs a new
// calculation, one technical recalculation, start-up over 1,000 saved plans and saving them,
// and start-up over 10,000 plans and 10,000 logged dives with its peak memory.
#include "bench_app.hpp"
#include "bench_child.hpp"
#include "bench_folder.hpp"
#include "bench_plans.hpp"

#include "trevanor/state/store.hpp"

#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_record.hpp"
#include "ostrakel/sync/record_snapshot.hpp"
#include "ostrakel/util/settings.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace trevanor_bench::store_bench {

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;

using bench_folder::Folder;

/// Saved plans, as many cave plans among them as a cave diver keeps.
std::vector<PlanInput> savedPlans(int count) {
    std::vector<PlanInput> plans;
    plans.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto plan = i % 10 == 0
                        ? bench_plans::cavePlan()
                        : bench_plans::trimixPlan(DecoModel::buhlmannGF(30, 80), 30 + i % 40);
        plan.name = "Plan " + std::to_string(i);
        plans.push_back(std::move(plan));
    }
    return plans;
}

/// A folder holding 1,000 saved plans.
void fillWithPlans(const fs::path& folder) {
    JSONFileStore store(folder);
    store.save(savedPlans(1000), RecordSnapshot::plansFile);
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
    bench_app::core();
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
    bench_app::core();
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

/// A folder as a diver of many years keeps it: 10,000 saved plans and 10,000 logged dives.
std::uintmax_t fillWithTenThousand(const fs::path& folder) {
    const auto plans = savedPlans(10000);
    std::vector<JsonRecord> log;
    log.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        AnyJSON::Object entry{{"id", AnyJSON(Uuid::random().text())},
                              {"date", AnyJSON(700000000.0 + i * 86400.0)},
                              {"site", AnyJSON("Site " + std::to_string(i % 300))},
                              {"maxDepthM", AnyJSON(12.5 + i % 60)},
                              {"avgDepthM", AnyJSON(9.25 + i % 40)},
                              {"durationMin", AnyJSON(35 + i % 90)},
                              {"minTempC", AnyJSON(11 + i % 15)},
                              {"mode", AnyJSON("oc")},
                              {"gases", AnyJSON(AnyJSON::Array{AnyJSON(AnyJSON::Object{
                                            {"o2", AnyJSON(0.32)}, {"he", AnyJSON(0)}})})},
                              {"notes", AnyJSON("Good visibility, light current along the wall; " +
                                                std::to_string(i))}};
        log.emplace_back(std::move(entry));
    }
    JSONFileStore store(folder);
    store.save(plans, RecordSnapshot::plansFile);
    store.save(log, RecordSnapshot::logFile);
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            bytes += entry.file_size();
        }
    }
    return bytes;
}

/// The whole start of the application state over the large folder, each in a fresh process
/// so that its peak memory is its own; the counters give that peak above an empty start, as a
/// multiple of the folder's size.
void BM_StartUpTenThousandPlansAndLogEntries(benchmark::State& state) {
    Folder folder;
    Folder empty;
    const auto folderBytes = fillWithTenThousand(folder.path());
    const auto start = [](const fs::path& dir) {
        return [dir] {
            // A child of a process that ran the other benchmarks has its application already.
            bench_app::core();
            MemorySettings defaults;
            trevanor::Store store(setup(dir, defaults));
            benchmark::DoNotOptimize(store.saved().size());
        };
    };
    std::uintmax_t peak = 0;
    std::uintmax_t baseline = 0;
    for (auto _ : state) {
        const auto measured = bench_child::run(start(folder.path()));
        state.SetIterationTime(measured.seconds);
        peak = std::max(peak, measured.peakBytes);
        baseline = std::max(baseline, bench_child::run(start(empty.path())).peakBytes);
    }
    state.counters["folderMB"] = double(folderBytes) / (1024.0 * 1024.0);
    state.counters["peakAboveEmptyMB"] =
        double(peak - std::min(peak, baseline)) / (1024.0 * 1024.0);
    state.counters["peakPerFolderByte"] =
        double(peak - std::min(peak, baseline)) / double(folderBytes);
}
BENCHMARK(BM_StartUpTenThousandPlansAndLogEntries)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::store_bench
