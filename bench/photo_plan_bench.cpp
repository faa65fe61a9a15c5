// Snapping a tap on a 2048 px map, and a map reading converted at its caps.
#include "ostrakel/cave/network/vizu_route_read.hpp"
#include "ostrakel/cave/photo/vizu_photo_snap.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <vector>

namespace trevanor_bench::photo_plan_bench {

namespace {

using namespace ostrakel;

// A light sheet at 230 crossed by a single dark row at 10. Pixels are stored row by row, so pixel
// x of row 1000 is at 1000 * 2048 + x.
VizuPhotoPlan::Gray mapImage() {
    constexpr int side = 2048;
    VizuPhotoPlan::Gray image{
        side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side, 230)};
    for (int x = 0; x < side; ++x) {
        image.px[static_cast<std::size_t>(1000) * side + static_cast<std::size_t>(x)] = 10;
    }
    return image;
}

void BM_SnapTap(benchmark::State& state) {
    const auto image = mapImage();
    const int radius = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Taken as x and y, the tap lies 4.6 rows from the dark row, within even the smaller
        // radius of 12.
        benchmark::DoNotOptimize(VizuPhotoPlan::snap({1024.3, 1004.6}, image, radius, 60));
    }
}
BENCHMARK(BM_SnapTap)->Arg(12)->Arg(VizuPhotoPlan::maxSnapRadius);

/// 2000 nodes in a row joined by 1999 strokes, each a zigzag path of 100 points, with arrows
/// and labels along it.
VizuRouteRead::Reading cappedReading() {
    VizuRouteRead::Reading r;
    for (int i = 0; i < 2000; ++i) {
        r.nodes.push_back({fmt::format("n{}", i), i * 400.0, 0});
    }
    // Stops one short of the node count because edge i joins nodes i and i + 1; the last is e1998,
    // from n1998 to n1999.
    for (int i = 0; i + 1 < 2000; ++i) {
        VizuRouteRead::Edge e{fmt::format("e{}", i), fmt::format("n{}", i),
                              fmt::format("n{}", i + 1)};
        // Nodes are 400 apart and path points 4 apart, so k = 99 ends at 396, just before the next
        // node. The places of the two nodes are left out of the path.
        for (int k = 1; k < 100; ++k) {
            e.path.push_back({i * 400.0 + k * 4.0, (k % 2) * 1.0});
        }
        e.line = i % 2 == 0 ? "main" : "branch";
        r.edges.push_back(std::move(e));
    }
    // One arrow and one depth label for every fourth node; the last label, at 798,400, is still
    // short of the final node at 799,600.
    for (int i = 0; i < 500; ++i) {
        r.arrows.push_back({i * 1600.0 + 10, 5});
        r.depths.push_back({i * 1600.0, 10, 12.0 + i % 20});
    }
    return r;
}

void BM_NetworkAtCaps(benchmark::State& state) {
    const auto reading = cappedReading();
    for (auto _ : state) {
        benchmark::DoNotOptimize(VizuRouteRead::network(reading, 0.05, {}, "bench"));
    }
}
BENCHMARK(BM_NetworkAtCaps)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::photo_plan_bench
