// A large cave: importing a generated survey, the shortest path and the route search over it,
// at 20,000 stations, at the station limit (50,000) and, for the paths, at twice it (a survey
// of that size is over the import's file cap).
#include "bench_survey.hpp"

#include "ostrakel/cave/network/vizu_route_plan_search.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/cave/survey/vizu_survey.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace trevanor_bench::vizu_survey_large_bench {

namespace {

using namespace ostrakel;

void BM_Survey50kImport(benchmark::State& state) {
    const auto stations = static_cast<int>(state.range(0));
    const std::string text = bench_survey::survex(stations);
    std::size_t kept = 0;
    for (auto _ : state) {
        auto result = VizuSurvey::parse("cave.svx", text);
        kept = result.profile ? result.profile->stations.size() : 0;
        benchmark::DoNotOptimize(result);
    }
    state.counters["stations"] = static_cast<double>(kept); // 0: over the station limit
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Survey50kImport)->Arg(20'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

void BM_Survey50kPath(benchmark::State& state) {
    const auto stations = static_cast<int>(state.range(0));
    const VizuProfiles::Graph graph(bench_survey::profile(stations));
    const std::string far = std::to_string(stations - 1);
    for (auto _ : state) {
        auto steps = graph.path("0", far);
        benchmark::DoNotOptimize(steps);
    }
}
BENCHMARK(BM_Survey50kPath)->Arg(20'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_Survey50kRoute(benchmark::State& state) {
    const auto stations = static_cast<int>(state.range(0));
    const VizuProfile net = bench_survey::profile(stations);
    const std::string far = std::to_string(stations - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuRoutePlans::search(net, "0", far, true));
    }
}
BENCHMARK(BM_Survey50kRoute)->Arg(20'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::vizu_survey_large_bench
