// The dive log's screens at scale: one keystroke of the search over a 5,000-entry log with the
// table model's update, and 1,000 imported profiles placed into a 5,000-entry log, with and
// without the state applying them and saving nothing.
#include "bench_app.hpp"
#include "bench_folder.hpp"

#include "trevanor/log/dive_log_view.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_setup.hpp"

#include "ostrakel/divelog/dive_file_placement.hpp"
#include "ostrakel/util/settings.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <array>
#include <fstream>

#include <string>
#include <vector>

namespace trevanor_bench::dive_log_screens_bench {

namespace {

using namespace ostrakel;

// Times searching, placing and merging on generated data. The log and the imported dives count
// days from the same t0, which is what lets imports fall close to logged entries. Search runs on a
// table model filled once, and placement on plain vectors. The merge changes its store, so each
// pass gets a new store loaded from a freshly written log file.
constexpr double t0 = 7e8; // seconds since 2001
constexpr double day = 86400;

std::vector<DiveLogEntry> bigLog() {
    std::vector<DiveLogEntry> log;
    log.reserve(5000);
    for (int i = 0; i < 5000; ++i) {
        DiveLogEntry e;
        e.date = Date{t0 + i * day};
        // Every 17th entry is a Reef, 295 in all, and the notes never contain that word, so the
        // search text occurs in few rows.
        e.site = "Site " + std::to_string(i % 300) + (i % 17 == 0 ? " Reef" : " Wall");
        e.notes = "Good visibility, light current along the wall; dive " + std::to_string(i);
        e.gases = {i % 3 == 0 ? "EAN32" : "Air"};
        e.maxDepthM = 12 + i % 40;
        e.durationMin = 35 + i % 60;
        // Only even entries carry a Garmin id.
        if (i % 2 == 0) {
            e.garminActivityId = 100000 + i;
        }
        log.push_back(std::move(e));
    }
    return log;
}

/// One imported dive per day, half of them on days the log holds.
std::vector<DiveFilePlacement::ImportedDive> importedDives() {
    std::vector<DiveFilePlacement::ImportedDive> dives;
    dives.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        // Imports are seven days apart, so import 714 on day 4998 is the last within the log's
        // days. Even ones start two minutes after that day's entry, odd ones three hours after it.
        const double start = t0 + (i * 7) * day + (i % 2 == 0 ? 120 : 3 * 3600);
        std::vector<FITSample> samples;
        for (int s = 0; s <= 40; ++s) {
            FITSample sample;
            sample.time = Date{start + s * 60.0};
            // The first and last of the 41 samples are at the surface. The depth between them
            // equals the maximum of log entry i × 7: import 10 and entry 70 both have 42 m.
            sample.depthM = s == 0 || s == 40 ? 0.0 : 12.0 + (i * 7) % 40;
            sample.temperatureC = 18;
            samples.push_back(sample);
        }
        auto profile = DiveProfile::from(samples, Uuid::random(), 4);
        DiveFilePlacement::ImportedDive dive;
        dive.profile = std::move(*profile);
        dive.fit = i % 4 == 0;
        dive.gases = {"EAN32"};
        dive.source = "Perdix 2";
        dives.push_back(std::move(dive));
    }
    return dives;
}

void BM_LogSearchKeystroke(benchmark::State& state) {
    bench_app::core();
    std::vector<trevanor::DiveLogRows::Row> rows;
    // The temporary log lives until the loop ends, so its entries can be moved out instead of
    // copied.
    for (auto& e : bigLog()) {
        rows.push_back(trevanor::DiveLogRows::row(std::move(e), false));
    }
    trevanor::DiveLogModel model;
    model.setRows(std::move(rows));
    const std::array<QString, 2> queries{QStringLiteral("reef"), QStringLiteral("ree")};
    std::size_t n = 0;
    for (auto _ : state) {
        // The two texts alternate, so every pass changes the query rather than setting the one
        // already in place.
        model.setQuery(queries[n++ % 2]);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_LogSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_PlaceThousandProfiles(benchmark::State& state) {
    const auto log = bigLog();
    const auto dives = importedDives();
    for (auto _ : state) {
        auto plan = DiveFilePlacement::place(dives, log, {});
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_PlaceThousandProfiles)->Unit(benchmark::kMillisecond);

/// The state's merge: placement and applying it to the stored log records in one step.
void BM_MergeSecondComputerIntoState(benchmark::State& state) {
    bench_app::core();
    const auto log = bigLog();
    std::vector<std::pair<RecordedDive, DiveProfile>> pairs;
    for (auto& dive : importedDives()) {
        RecordedDive recorded;
        recorded.gases = dive.gases;
        recorded.source = dive.source;
        pairs.emplace_back(std::move(recorded), std::move(dive.profile));
    }
    for (auto _ : state) {
        // Writing the log file and setting up the store are kept out of the measured time.
        state.PauseTiming();
        bench_folder::Folder folder;
        {
            nlohmann::json list = nlohmann::json::array();
            for (const auto& e : log) {
                list.push_back(nlohmann::json(toJson(e, DateCoding::store)));
            }
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before the store is created on that folder.
            std::ofstream(folder.path() / "divelog.json") << list.dump();
        }
        // Declared before the store and therefore destroyed after it, as is the folder.
        MemorySettings defaults;
        trevanor::Store store(trevanor::Store::Setup{.dir = folder.path(), .defaults = defaults});
        // The merge consumes its argument, so each pass hands over a copy and keeps pairs for the
        // next.
        auto copy = pairs;
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.diveLog().mergeSecondComputer(std::move(copy)));
    }
}
// The fixed count stops the library from searching for one, which would repeat the costly untimed
// set-up many times.
BENCHMARK(BM_MergeSecondComputerIntoState)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

} // namespace trevanor_bench::dive_log_screens_bench
