// The cave profile screen at scale: one redraw of the side and the plan view of a large cave.
#include "bench_app.hpp"
#include "bench_survey.hpp"

#include "trevanor/cave/profiles/vizu_profile_canvas.hpp"

#include <QImage>

#include <benchmark/benchmark.h>

namespace trevanor_bench::vizu_profile_canvas_bench {

namespace {

/// Both views of each survey size; 100k stations is past the import cap, for drawing only.
void surveySizes(benchmark::internal::Benchmark* b) {
    for (const int stations : {20'000, 50'000, 100'000}) {
        b->Args({stations, 0})->Args({stations, 1});
    }
}

/// range(0): stations; range(1): 1 for the plan view, 0 for the side view.
void BM_Survey50kRedraw(benchmark::State& state) {
    bench_app::widgets();
    const auto stations = static_cast<int>(state.range(0));
    trevanor::VizuProfileCanvas canvas(600);
    canvas.resize(1200, 600);
    canvas.setInput(trevanor::VizuProfileCanvas::Input{
        .profile = trevanor::VizuProfileCanvas::share(bench_survey::profile(stations)),
        .plan = state.range(1) != 0,
        .target = std::to_string(stations - 1),
        .entrance = std::string("0")});
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    // The first drawing of the cave is made once, when the screen opens; a redraw keeps it.
    canvas.render(&image);
    for (auto _ : state) {
        canvas.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Survey50kRedraw)->Apply(surveySizes)->Unit(benchmark::kMillisecond);

/// The first redraw after the route changed, as after a tap on another target: the new input
/// handed over and compared, the route found and drawn over the kept network. range(0):
/// stations; range(1): 1 for the plan view.
void BM_Survey50kRedrawChanged(benchmark::State& state) {
    bench_app::widgets();
    const auto stations = static_cast<int>(state.range(0));
    trevanor::VizuProfileCanvas canvas(600);
    canvas.resize(1200, 600);
    // The cave is handed over shared, as the screen hands it over until the profile changes.
    trevanor::VizuProfileCanvas::Input input{
        .profile = trevanor::VizuProfileCanvas::share(bench_survey::profile(stations)),
        .plan = state.range(1) != 0,
        .entrance = std::string("0")};
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    // The cave drawn and its graph built once, as when the screen opened on a first route.
    input.target = std::string("1");
    canvas.setInput(input);
    canvas.render(&image);
    int turn = 0;
    for (auto _ : state) {
        input.target = std::to_string(stations - 1 - turn++ % 2);
        canvas.setInput(input);
        canvas.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Survey50kRedrawChanged)->Apply(surveySizes)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::vizu_profile_canvas_bench
