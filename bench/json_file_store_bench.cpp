// Saving and loading the data folder's files: 1,000 saved plans and a 20 MB record list, after
// one edit, unchanged (a save that must write nothing), and loaded by a new store.
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_record.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;

/// A private folder for one benchmark, removed afterwards.
class Folder {
public:
    Folder() {
        std::string path = (fs::temp_directory_path() / "trevanor-bench-XXXXXX").string();
        if (::mkdtemp(path.data()) == nullptr) {
            std::abort();
        }
        path_ = path;
    }
    ~Folder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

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
        edit(list, ++round);
        store.save(list, file);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(fs::file_size(folder.path() / file)));
    state.SetLabel(std::to_string(fs::file_size(folder.path() / file) / 1000) + " kB");
}

template <class List>
void saveUnchanged(benchmark::State& state, const List& list, const std::string& file) {
    Folder folder;
    JSONFileStore store(folder.path());
    store.save(list, file);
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
    JSONFileStore(folder.path()).save(list, file);
    for (auto _ : state) {
        JSONFileStore store(folder.path());
        benchmark::DoNotOptimize(store.load<List>(file));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(fs::file_size(folder.path() / file)));
}

void savePlansAfterOneEdit(benchmark::State& state) {
    saveAfterOneEdit(state, thousandPlans(), "plans.json",
                     [](std::vector<PlanInput>& plans, int round) {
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
                         (*list[1000].value.asObject())["computer"] =
                             AnyJSON("edited " + std::to_string(round));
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

} // namespace
