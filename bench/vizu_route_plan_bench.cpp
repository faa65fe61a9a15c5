// Route search, proposed links and one whole route plan over a surveyed network of about
// four hundred stations.
#include "ostrakel/cave/network/vizu_route_plan.hpp"
#include "ostrakel/cave/network/vizu_route_plan_proposals.hpp"
#include "ostrakel/cave/network/vizu_route_plan_search.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <string>

namespace trevanor_bench::vizu_route_plan_bench {

namespace {

using namespace ostrakel;

VizuLeg laid(const std::string& a, const std::string& b, double length, const std::string& line) {
    return VizuLeg{a,    b, length, line, VizuLegKind::line, std::nullopt, {}, VizuLineStatus::laid,
                   false};
}

/// A 2 km main line of 200 stations with a side passage of 10 stations every 100 m; every
/// other side passage is surveyed as a separate piece whose start lies 8 m off the main line,
/// so the planner has loose ends to link.
VizuProfile network() {
    VizuProfile p;
    p.id = "bench-cave";
    p.name = "Bench cave";
    for (int i = 0; i < 200; ++i) {
        const double x = i * 10.0;
        const double y = 15 * std::sin(i / 12.0);
        p.stations.push_back(VizuStation{.id = fmt::format("m{}", i),
                                         .depthM = 8 + 20 * i / 200.0,
                                         .x = x,
                                         .y = y,
                                         .entrance = i == 0});
        if (i > 0) {
            p.legs.push_back(laid(fmt::format("m{}", i - 1), fmt::format("m{}", i), 10.5, "Main"));
        }
    }
    for (int b = 1; b < 20; ++b) {
        const int at = b * 10;
        const bool apart = b % 2 == 0;
        const double x0 = at * 10.0;
        const double y0 = 15 * std::sin(at / 12.0) + (apart ? 8 : 0);
        std::string previous = apart ? "" : fmt::format("m{}", at);
        for (int k = 1; k <= 10; ++k) {
            const std::string id = fmt::format("b{}.{}", b, k);
            p.stations.push_back(VizuStation{
                .id = id, .depthM = 12 + k * 0.8, .x = x0 + k * 3.0, .y = y0 + k * 9.5});
            if (!previous.empty()) {
                p.legs.push_back(laid(previous, id, 10, fmt::format("Side {}", b)));
            }
            previous = id;
        }
    }
    return p;
}

const VizuProfile& bench() {
    static const VizuProfile p = VizuRoutePlans::withProposals(network(), {});
    return p;
}

void BM_RouteSearch(benchmark::State& state) {
    const VizuProfile& net = bench();
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuRoutePlans::search(net, "m0", "b18.10", state.range(0) != 0));
    }
}
BENCHMARK(BM_RouteSearch)->Arg(1)->Arg(0);

void BM_ProposedLinks(benchmark::State& state) {
    const VizuProfile net = network();
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuRoutePlans::withProposals(net, {}));
    }
}
BENCHMARK(BM_ProposedLinks)->Unit(benchmark::kMillisecond);

void BM_RoutePlan(benchmark::State& state) {
    const VizuProfile net = network();
    PlanInput input = PlanInput::sampleTech();
    input.vizu.reset();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            VizuRoutePlans::plan(input, net, "m0", "b12.10", VizuRoutePlans::Options{}, {}));
    }
}
BENCHMARK(BM_RoutePlan)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::vizu_route_plan_bench
