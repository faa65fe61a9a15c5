// Tracing the drawn line of a cave map photo the size the backdrop store keeps (2000 × 1500),
// leg by leg and as a whole retrace of a plan over it.
#include "ostrakel/cave/photo/vizu_photo_retrace.hpp"
#include "ostrakel/cave/photo/vizu_photo_trace.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace trevanor_bench::photo_trace_bench {

namespace {

using namespace ostrakel;
using VizuPhotoPlan::Gray;
using VizuPhotoPlan::Px;

// Size of the test picture in pixels. `stroke` also uses `width` as its row stride, and `Map`
// allocates `width * height` bytes, so the two must change together with the station coordinates,
// which have to stay inside the picture.
constexpr int width = 2000;
constexpr int height = 1500;

// Stamps a dark square brush along the segment. The brush reaches `thickness / 2` to each side of
// the centre in integer division, so 1 gives one pixel and 3 gives three, but an even 2 also gives
// three.
void stroke(Gray& image, double x0, double y0, double x1, double y1, int thickness) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    // Two stamps per pixel of length leave no gaps, and the added one keeps the division by
    // `steps` valid when both ends coincide. The first survey leg, 440 by 60 pixels, is about 444
    // long and gets 889 steps.
    const int steps = static_cast<int>(length * 2) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const int cx = static_cast<int>(x0 + (x1 - x0) * t);
        const int cy = static_cast<int>(y0 + (y1 - y0) * t);
        for (int dy = -thickness / 2; dy <= thickness / 2; ++dy) {
            for (int dx = -thickness / 2; dx <= thickness / 2; ++dx) {
                const int x = cx + dx;
                const int y = cy + dy;
                if (x >= 0 && x < image.w && y >= 0 && y < image.h) {
                    // The index is right only for an image `width` pixels wide, as the one in
                    // `Map` is.
                    image.px[static_cast<std::size_t>(y) * width + x] = 30;
                }
            }
        }
    }
}

/// Paper with noise, a grid of thin walls and a thick survey line zig-zagging across.
struct Map {
    Gray image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height)};
    std::vector<Px> stations;

    Map() {
        // The fixed seed repeats the same noise on every run, so timings compare the same picture.
        std::mt19937 random(11);
        std::uniform_int_distribution<int> paper(200, 250);
        for (auto& p : image.px) {
            p = static_cast<std::uint8_t>(paper(random));
        }
        // Eight walls, starting at x = 100 to 1850. They are drawn after the paper, which
        // overwrites every pixel.
        for (int x = 100; x < width; x += 250) {
            stroke(image, x, 0, x + 120, height - 1, 1);
        }
        // Six stations make five legs, so `BM_TraceLeg` takes arguments from 0 to 4.
        stations = {{80, 200}, {520, 260}, {700, 700}, {1150, 640}, {1300, 1200}, {1880, 1320}};
        for (std::size_t i = 1; i < stations.size(); ++i) {
            stroke(image, stations[i - 1].x, stations[i - 1].y, stations[i].x, stations[i].y, 3);
        }
    }
};

const Map& map() {
    static const Map m;
    return m;
}

void BM_TraceLeg(benchmark::State& state) {
    const Map& m = map();
    const auto leg = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        auto path = VizuPhotoTrace::trace(m.image, m.stations[leg], m.stations[leg + 1]);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_TraceLeg)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_TraceDiagonal(benchmark::State& state) {
    // Corner to corner: the window is the whole image.
    const Map& m = map();
    for (auto _ : state) {
        auto path = VizuPhotoTrace::trace(m.image, m.stations.front(), m.stations.back());
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_TraceDiagonal)->Unit(benchmark::kMillisecond);

void BM_Retrace(benchmark::State& state) {
    const Map& m = map();
    VizuPlan plan;
    plan.photoPlan = VizuPhotoPlan::Draft{.mPerPx = 0.05, .errRel = 0.05};
    for (const Px& s : m.stations) {
        VizuPoint p;
        p.x = s.x * 0.05;
        p.y = s.y * 0.05;
        plan.points.push_back(p);
        plan.photoPlan->points.push_back({.pointId = p.id});
    }
    // The scale has to equal the factor that turned pixels into plan metres above, so that each
    // point falls on its station: x = 1880 becomes 94 m.
    const VizuBackdrop::Mat mat{0.05, 0, 0, 0.05, 0, 0};
    for (auto _ : state) {
        auto r = VizuPhotoPlan::retrace(plan, mat, m.image);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Retrace)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::photo_trace_bench
