// The atlas list filter runs over every place on each keystroke: a catalogue of a thousand
// places searched by a short Latin query for a Cyrillic name, and by a query that finds nothing.
#include "ostrakel/atlas/vizu_atlas_search.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace trevanor_bench::atlas_search_bench {

namespace {

using namespace ostrakel;

VizuAtlasCatalog thousandPlaces() {
    std::vector<VizuAtlasRecord> records;
    for (int i = 0; i < 1000; ++i) {
        VizuAtlasRecord r;
        r.id = "place-" + std::to_string(i);
        r.name = i % 2 == 0 ? "Пещера Орда " + std::to_string(i)
                            : "Sistema Sac Actun " + std::to_string(i);
        r.country = i % 2 == 0 ? "Россия" : "Mexico";
        r.region = i % 2 == 0 ? "Пермский край" : "Quintana Roo";
        r.type = "vizu";
        r.aliases = {{.name = "Alias " + std::to_string(i)}};
        records.push_back(std::move(r));
    }
    return VizuAtlasCatalog(std::move(records), {});
}

void searchQuery(benchmark::State& state, const char* query) {
    const VizuAtlasCatalog catalog = thousandPlaces();
    VizuAtlas::Filter filter;
    filter.query = query;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuAtlas::filter(catalog, filter, nullptr));
    }
}

void BM_AtlasFilterTransliterated(benchmark::State& state) {
    searchQuery(state, "orda");
}
void BM_AtlasFilterNoMatch(benchmark::State& state) {
    searchQuery(state, "zzqx");
}
void BM_AtlasFilterEmpty(benchmark::State& state) {
    searchQuery(state, "");
}

BENCHMARK(BM_AtlasFilterTransliterated);
BENCHMARK(BM_AtlasFilterNoMatch);
BENCHMARK(BM_AtlasFilterEmpty);

} // namespace

} // namespace trevanor_bench::atlas_search_bench
