// Parsing speed of the bounded JSON reader: a plan-sized document, and wide documents whose
// time must grow linearly with their size.
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace trevanor_bench::json_reader_bench {

// Times parseJson on text that is prepared before the loop, so building and dumping the document
// is not counted. One case is a list of 200 small objects; the others are a single array or object
// filled with empty objects up to a given size. The wide cases share one body and report their
// text length, from which the library fits time against size.
static void BM_ParseJson(benchmark::State& state) {
    nlohmann::json doc = nlohmann::json::array();
    for (int i = 0; i < 200; ++i) {
        doc.push_back({{"depthM", 3.0 * i}, {"durationMin", 1.5}, {"gas", "EAN50"}});
    }
    const std::string text = doc.dump();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::parseJson(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseJson);

namespace {

// About `bytes` of empty objects in one array, or as members "kN":{} of one object.
std::string wideText(std::size_t bytes, bool members) {
    std::string text(1, members ? '{' : '[');
    // The length is tested before each element, so the text ends slightly over the target: for 5
    // bytes the array grows from "[{}" to "[{},{}" and closes at 7.
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        if (i > 0) {
            text += ',';
        }
        if (members) {
            // The index makes every key different, so the parser meets no duplicate members.
            text += "\"k" + std::to_string(i) + "\":";
        }
        text += "{}";
    }
    text += members ? '}' : ']';
    return text;
}

void wide(benchmark::State& state, bool members) {
    const std::string text = wideText(static_cast<std::size_t>(state.range(0)), members);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::parseJson(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // Uses the real length of the text, not the requested size, as the N of the fit.
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}

} // namespace

static void BM_ParseJsonWideArray(benchmark::State& state) {
    wide(state, false);
}
// Runs four sizes, 64 KB, 256 KB, 1 MB and 4 MB, and fits them to linear growth.
BENCHMARK(BM_ParseJsonWideArray)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

static void BM_ParseJsonWideObject(benchmark::State& state) {
    wide(state, true);
}
BENCHMARK(BM_ParseJsonWideObject)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace trevanor_bench::json_reader_bench
