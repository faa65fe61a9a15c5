// Parsing speed of the bounded JSON reader on a plan-sized document.
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <string>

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
