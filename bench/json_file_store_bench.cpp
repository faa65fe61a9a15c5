// Saving and loading the data folder's files: 1,000 saved plans and a 20 MB record list, after
// one edit, unchanged (a save that must write nothing), and loaded by a new store; a 200 MB
// record list loaded with its peak memory.
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_record.hpp"

#include "bench_child.hpp"
#include "bench_folder.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace trevanor_bench::json_file_store_bench {

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;

using bench_folder::Folder;

// Measures what the file store costs when a list is saved after a small change, saved again as it
// was loaded, or read by a store that has just been created. Three templates hold these procedures
// and take either plans or generic JSON records, so both kinds of list go through the same steps.
// Each benchmark works in a folder of its own and writes the file before timing starts. The
// largest case hands its loads to child runs and takes time and peak memory from what they report.
std::vector<PlanInput> thousandPlans() {
    std::vector<PlanInput> plans;
    for (int i = 0; i < 1000; ++i) {
        auto plan = i % 3 == 0   ? PlanInput::sampleTech()
                    : i % 3 == 1 ? PlanInput::sampleCCR()
                                 : PlanInput::sampleRec();
        plan.name.append(" ").append(std::to_string(i));
        plans.push_back(std::move(plan));
    }
    return plans;
}

/// Dive profiles of about 10 KB each, 20 MB in all.
std::vector<JsonRecord> twentyMegabytes() {
    std::vector<JsonRecord> list;
    for (int i = 0; i < 2000; ++i) {
        AnyJSON::Array samples;
        // A triple such as [5590,39.5,17.125] takes about 18 bytes, so 560 of them make about 10
        // KB and 2,000 records about 20 MB. The fractions are multiples of 1/8, which doubles hold
        // exactly, so the numbers stay short as text.
        for (int t = 0; t < 560; ++t) {
            samples.emplace_back(AnyJSON::Array{AnyJSON(t * 10), AnyJSON(12.5 + (t % 37) * 0.75),
                                                AnyJSON(18.25 - (t % 11) * 0.125)});
        }
        AnyJSON::Object object{{"id", AnyJSON("profile-" + std::to_string(i))},
                               {"computer", AnyJSON("Shearwater Perdix")},
                               {"samples", AnyJSON(std::move(samples))}};
        list.emplace_back(std::move(object));
    }
    return list;
}

// The first save and load happen before timing, so the loop measures the edit together with a save
// over a file that already exists. The edit receives the list and a round number.
template <class List>
void saveAfterOneEdit(benchmark::State& state, List list, const std::string& file, auto edit) {
    Folder folder;
    JSONFileStore store(folder.path());
    store.save(list, file);
    if (!store.load<List>(file)) {
        state.SkipWithError("load failed");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        // The round rises with each pass, so the edited text is new every time. A fixed text would
        // leave the list unchanged from the second pass on, and the loop would measure a different
        // case.
        edit(list, ++round);
        store.save(list, file);
    }
    // The size is read once after the loop and multiplied by the iterations. This is a close
    // estimate, because "edited 9" and "edited 10" differ by one byte.
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(fs::file_size(folder.path() / file)));
    state.SetLabel(std::to_string(fs::file_size(folder.path() / file) / 1000) + " kB");
}

template <class List>
void saveUnchanged(benchmark::State& state, const List& list, const std::string& file) {
    Folder folder;
    JSONFileStore store(folder.path());
    store.save(list, file);
    // The loop saves the list as this store read it back, not the one passed in, so the content
    // matches what was loaded from the file.
    const auto loaded = store.load<List>(file);
    if (!loaded) {
        state.SkipWithError("load failed");
        return;
    }
    for (auto _ : state) {
        store.save(*loaded, file);
    }
}

template <class List>
void load(benchmark::State& state, const List& list, const std::string& file) {
    Folder folder;
    // A temporary store writes the file and is gone before the loop, so nothing it holds can help
    // the loads.
    JSONFileStore(folder.path()).save(list, file);
    for (auto _ : state) {
        // A new store for each pass keeps a load from using what an earlier one remembered. Its
        // construction is part of the measured time.
        JSONFileStore store(folder.path());
        benchmark::DoNotOptimize(store.load<List>(file));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(fs::file_size(folder.path() / file)));
}

void savePlansAfterOneEdit(benchmark::State& state) {
    saveAfterOneEdit(state, thousandPlans(), "plans.json",
                     [](std::vector<PlanInput>& plans, int round) {
                         // Changes one plan in the middle of the list, so the list must hold more
                         // than 500 plans.
                         plans[500].name = "edited " + std::to_string(round);
                     });
}
BENCHMARK(savePlansAfterOneEdit)->Unit(benchmark::kMillisecond);

void savePlansUnchanged(benchmark::State& state) {
    saveUnchanged(state, thousandPlans(), "plans.json");
}
BENCHMARK(savePlansUnchanged)->Unit(benchmark::kMillisecond);

void loadPlans(benchmark::State& state) {
    load(state, thousandPlans(), "plans.json");
}
BENCHMARK(loadPlans)->Unit(benchmark::kMillisecond);

void saveRecordFileAfterOneEdit(benchmark::State& state) {
    saveAfterOneEdit(state, twentyMegabytes(), "diveprofiles.json",
                     [](std::vector<JsonRecord>& list, int round) {
                         // The dereference relies on the record being an object, which holds for
                         // each record twentyMegabytes builds. Only one short member out of about
                         // 10 KB changes.
                         list[1000].update([round](AnyJSON& value) {
                             (*value.asObject())["computer"] =
                                 AnyJSON("edited " + std::to_string(round));
                         });
                     });
}
BENCHMARK(saveRecordFileAfterOneEdit)->Unit(benchmark::kMillisecond);

void saveRecordFileUnchanged(benchmark::State& state) {
    saveUnchanged(state, twentyMegabytes(), "diveprofiles.json");
}
BENCHMARK(saveRecordFileUnchanged)->Unit(benchmark::kMillisecond);

void loadRecordFile(benchmark::State& state) {
    load(state, twentyMegabytes(), "diveprofiles.json");
}
BENCHMARK(loadRecordFile)->Unit(benchmark::kMillisecond);

/// Certification cards of about 2 KB each (scanned-card text), 200 MB in all: a file near the
/// store's limit. Loaded in a fresh process each time, so the peak memory is the load's own;
/// the counter gives it as a multiple of the file.
void loadTwoHundredMegabytes(benchmark::State& state) {
    Folder folder;
    {
        // The inner block destroys the list and the writing store before the baseline and the
        // loads are measured.
        std::vector<JsonRecord> list;
        const std::string text(1800, 'c');
        for (int i = 0; i < 100'000; ++i) {
            AnyJSON::Object card{{"id", AnyJSON("card-" + std::to_string(i))},
                                 {"agency", AnyJSON("Agency")},
                                 {"level", AnyJSON("Full cave")},
                                 {"number", AnyJSON(std::to_string(1'000'000 + i))},
                                 {"cardText", AnyJSON(text)}};
            list.emplace_back(std::move(card));
        }
        JSONFileStore(folder.path()).save(list, "certifications.json");
    }
    const auto bytes = fs::file_size(folder.path() / "certifications.json");
    std::uintmax_t peak = 0;
    // The peak of an empty task is the cost of a child that loads nothing, and it is subtracted
    // from the result below.
    const auto baseline = bench_child::run([] {}).peakBytes;
    for (auto _ : state) {
        const auto measured = bench_child::run([&folder] {
            JSONFileStore store(folder.path());
            benchmark::DoNotOptimize(store.load<std::vector<JsonRecord>>("certifications.json"));
        });
        // Hands over the time reported by the child, so the parent's work around it is not
        // counted. This takes effect only with UseManualTime in the registration.
        state.SetIterationTime(measured.seconds);
        peak = std::max(peak, measured.peakBytes);
    }
    state.counters["fileMB"] = double(bytes) / (1024.0 * 1024.0);
    // The values are unsigned, so min() makes the difference 0 instead of wrapping round when the
    // baseline exceeds the peak. With a 200 MB file, a 10 MB baseline and a 610 MB peak the
    // counter shows 3.
    state.counters["peakPerFileByte"] = double(peak - std::min(peak, baseline)) / double(bytes);
}
BENCHMARK(loadTwoHundredMegabytes)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::json_file_store_bench
