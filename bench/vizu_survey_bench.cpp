// Importing a large Survex file, and shortest paths over a large surveyed network.
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/cave/survey/vizu_survey.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <random>
#include <string>

namespace trevanor_bench::vizu_survey_bench {

namespace {

using namespace ostrakel;

/// About 2 MB of Survex: `stations` stations in blocks of 50 joined by equates, every leg
/// measured fore and back, and splay shots filling the rest as a modern survey does.
std::string survexFile(int stations) {
    std::string text = "*title \"Benchmark cave\"\n*begin cave\n*entrance b0.0\n";
    std::mt19937 random(7);
    std::uniform_real_distribution<double> bearing(0, 360);
    std::uniform_real_distribution<double> slope(-30, 30);
    std::uniform_real_distribution<double> tape(1, 15);
    const int blocks = (stations + 49) / 50;
    for (int b = 0; b < blocks; ++b) {
        text += fmt::format("*begin b{}\n*data normal from to tape compass clino\n", b);
        for (int i = 0; i < 50 && b * 50 + i + 1 < stations; ++i) {
            const double t = tape(random);
            const double c = bearing(random);
            const double s = slope(random);
            text += fmt::format("{} {} {:.2f} {:.1f} {:.1f}\n", i, i + 1, t, c, s);
            text += fmt::format("{} {} {:.2f} {:.1f} {:.1f}\n", i + 1, i, t,
                                c >= 180 ? c - 180 : c + 180, -s);
        }
        text += fmt::format("*end b{}\n", b);
        if (b > 0) {
            text += fmt::format("*equate b{}.50 b{}.0\n", b - 1, b);
        }
    }
    // Splays: skipped lines that every reader still reads through.
    text += "*begin splays\n";
    while (text.size() < 2'000'000 - 40) {
        text += fmt::format("{} - {:.2f} {:.1f} {:.1f}\n", static_cast<int>(tape(random) * 3),
                            tape(random), bearing(random), slope(random));
    }
    text += "*end splays\n*end cave\n";
    return text;
}

void BM_SurvexImport2MB(benchmark::State& state) {
    const std::string text = survexFile(static_cast<int>(state.range(0)));
    std::size_t stations = 0;
    for (auto _ : state) {
        auto result = VizuSurvey::parse("cave.svx", text);
        stations = result.profile ? result.profile->stations.size() : 0;
        benchmark::DoNotOptimize(result);
    }
    state.counters["stations"] = static_cast<double>(stations); // 0: refused by validation
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
// Within the station limit (a profile results), and far beyond it (refused by validation
// after everything else has run).
BENCHMARK(BM_SurvexImport2MB)->Arg(4900)->Arg(30000)->Unit(benchmark::kMillisecond);

/// A network of 50,000 stations and 100,000 legs: a long line with side passages and loops.
VizuProfile network() {
    VizuProfile p;
    const int n = 50'000;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> length(1, 30);
    for (int i = 0; i < n; ++i) {
        p.stations.push_back(VizuStation{.id = std::to_string(i), .entrance = i == 0});
    }
    for (int i = 1; i < n; ++i) {
        p.legs.push_back(VizuLeg{
            .from = std::to_string(i - 1), .to = std::to_string(i), .lengthM = length(random)});
    }
    std::uniform_int_distribution<int> station(0, n - 1);
    while (p.legs.size() < 100'000) {
        p.legs.push_back(VizuLeg{.from = std::to_string(station(random)),
                                 .to = std::to_string(station(random)),
                                 .lengthM = length(random)});
    }
    return p;
}

void BM_ShortestPath100kLegs(benchmark::State& state) {
    const VizuProfiles::Graph graph(network());
    for (auto _ : state) {
        auto steps = graph.path("0", "49999");
        benchmark::DoNotOptimize(steps);
    }
}
BENCHMARK(BM_ShortestPath100kLegs)->Unit(benchmark::kMillisecond);

void BM_ProfileGraphBuild100kLegs(benchmark::State& state) {
    const auto profile = network();
    for (auto _ : state) {
        VizuProfiles::Graph graph(profile);
        benchmark::DoNotOptimize(graph);
    }
}
BENCHMARK(BM_ProfileGraphBuild100kLegs)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::vizu_survey_bench
