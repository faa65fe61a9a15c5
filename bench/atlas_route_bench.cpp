// Compiling a 20-section atlas route and walking a plan along it, as sealing and the gate do
// after every edit of a cave plan.
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_compile.hpp"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace trevanor_bench::atlas_route_bench {

namespace {

// Builds one fixed route that four benchmarks share, so their figures can be set side by side:
// compiling it, walking compiled points, compiling and matching together, and listing its
// problems. The route is checked once while it is built, and the benchmarks that dereference a
// compiled result depend on that check. Route building stays outside every timing loop.
ostrakel::VizuAtlasRoute sampleRoute() {
    using namespace ostrakel;
    VizuAtlasRoute route;
    route.entryId = "6f1c2a9e-0d4b-4c1e-9a57-3b8f0e2d7c10";
    route.entryLabel = "Main spring";
    route.entryDepthM = 4;
    route.entryDepthOrigin = VizuValueOrigin::user;
    for (int i = 0; i < 20; ++i) {
        VizuAtlasSection s;
        s.id = "section-" + std::to_string(i);
        s.toLabel = "Station " + std::to_string(i + 1);
        s.lengthM = 40.0 + 5.0 * i;
        s.lengthOrigin = VizuValueOrigin::user;
        // Sections 3, 7, 11, 15 and 19 get no depth and keep the default origin, so the route
        // mixes known and unknown depths. The known ones run from 6 m at section 0 to 33 m at
        // section 18.
        if (i % 4 != 3) {
            s.depthM = 6.0 + 1.5 * i;
            s.depthOrigin = VizuValueOrigin::user;
        }
        s.kind = i == 5 || i == 12 ? VizuPointKind::restriction : VizuPointKind::point;
        s.junction = i % 6 == 2;
        s.branch = s.junction ? "left passage" : "";
        s.note = i % 3 == 0 ? "silt, gold line" : "";
        route.sections.push_back(std::move(s));
    }
    // Only unknown depths, which do not block: a route that compiles.
    if (!ostrakel::VizuAtlasRoutes::calcProblems(route).empty()) {
        throw std::logic_error("the sample route does not compile");
    }
    return route;
}

void BM_AtlasRouteCompile(benchmark::State& state) {
    const auto route = sampleRoute();
    for (auto _ : state) {
        auto points = ostrakel::VizuAtlasRoutes::compile(route);
        benchmark::DoNotOptimize(points);
    }
}
BENCHMARK(BM_AtlasRouteCompile);

void BM_AtlasRouteWalk(benchmark::State& state) {
    const auto route = sampleRoute();
    // The dereference needs a compiled result, which sampleRoute has vouched for by throwing if
    // calcProblems finds anything.
    const auto points = *ostrakel::VizuAtlasRoutes::compile(route);
    for (auto _ : state) {
        // The points are walked against themselves, so plan and route agree from end to end.
        auto matched = ostrakel::VizuAtlasRoutes::walk(points, points, 12.0);
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(BM_AtlasRouteWalk);

void BM_AtlasRouteCompileAndWalk(benchmark::State& state) {
    const auto route = sampleRoute();
    const auto plan = *ostrakel::VizuAtlasRoutes::compile(route);
    for (auto _ : state) {
        // The plan side was compiled once above; only the route side is compiled anew in each
        // iteration, together with the match.
        const auto compiled = ostrakel::VizuAtlasRoutes::compile(route);
        const bool on = ostrakel::VizuAtlasRoutes::onRoute(plan, *compiled, 12.0);
        benchmark::DoNotOptimize(on);
    }
}
BENCHMARK(BM_AtlasRouteCompileAndWalk);

void BM_AtlasRouteProblems(benchmark::State& state) {
    const auto route = sampleRoute();
    for (auto _ : state) {
        auto problems = ostrakel::VizuAtlasRoutes::problems(route);
        benchmark::DoNotOptimize(problems);
    }
}
BENCHMARK(BM_AtlasRouteProblems);

} // namespace

} // namespace trevanor_bench::atlas_route_bench
