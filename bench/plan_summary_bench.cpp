// The guided plan's result screen: one full redraw of the summary of a decompression plan, the
// check every model announcement makes before it, the profile chart's geometry of a 5,000-sample
// dive, and a ten-page plan text as PDF.
#include "bench_app.hpp"
#include "bench_folder.hpp"

#include "trevanor/guided/plan_summary_view.hpp"
#include "trevanor/guided/prov_profile_geometry.hpp"
#include "trevanor/output/plan_print.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_setup.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/settings.hpp"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <string>

namespace trevanor_bench::plan_summary_bench {

namespace {

using namespace ostrakel;

// The store is built from `folder` and `defaults`, so both must be declared before it; they are
// also destroyed after it. The constructor leaves a 30 m, 25 minute recreational plan with its run
// computed, unless the wait runs out.
struct BenchState {
    bench_folder::Folder folder;
    MemorySettings defaults;
    trevanor::Store store{trevanor::Store::Setup{.dir = folder.path(), .defaults = defaults}};

    BenchState() {
        auto& model = store.guided().duzedurid();
        model.selectMode(ProvMode::rec);
        // The edit receives the answers by value and returns the changed copy.
        model.edit(ProvMode::rec, ProvNode::dt, [](TreeAnswers a) {
            a.depth = 30;
            a.time = 25;
            return a;
        });
        model.computePlan(ProvMode::rec, true, true);
        bool done = false;
        model.runAsync(ProvMode::rec, [&](std::optional<DuzeduridRun>) { done = true; });
        QElapsedTimer clock;
        clock.start();
        // The run reports through a callback, so events are processed until it sets `done`. After
        // 20 seconds the wait ends anyway, and a benchmark that needs the run has to check for it.
        while (!done && clock.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
};

void BM_SummaryRedraw(benchmark::State& state) {
    // Comes before the view because Qt widgets need the application object to exist.
    bench_app::widgets();
    BenchState s;
    trevanor::PlanSummaryView view(s.store, ProvMode::rec);
    view.resize(720, 1600);
    view.show();
    QCoreApplication::processEvents();
    bool imperial = false;
    for (auto _ : state) {
        // Another unit system changes every text: the whole screen is built and painted again.
        imperial = !imperial;
        Units::set(imperial ? UnitSystem::imperial : UnitSystem::metric);
        emit s.store.unitsChanged();
        // `repaint` paints at once, whereas `update` would only queue the painting and leave it
        // outside the measured pass.
        view.repaint();
    }
    // The unit system is global, and an odd number of passes would leave it imperial for the
    // benchmarks that follow.
    Units::set(UnitSystem::metric);
}
BENCHMARK(BM_SummaryRedraw)->Unit(benchmark::kMillisecond);

void BM_SummaryAnnouncement(benchmark::State& state) {
    bench_app::widgets();
    BenchState s;
    trevanor::PlanSummaryView view(s.store, ProvMode::rec);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // An announcement that changes nothing shown: the screen keeps its widgets.
        emit s.store.guided().changed(int(DuzeduridField::computing));
    }
}
BENCHMARK(BM_SummaryAnnouncement)->Unit(benchmark::kMicrosecond);

void BM_ChartGeometry5000(benchmark::State& state) {
    bench_app::widgets();
    BenchState s;
    // Empty when the wait in `BenchState` ran out; the benchmark is then skipped.
    auto run = s.store.guided().duzedurid().cachedRun(ProvMode::rec);
    if (!run) {
        state.SkipWithError("no run");
        return;
    }
    // A copy, so replacing the profile leaves the run's own result as it was.
    auto result = run->result;
    result.editProfile().clear();
    const double end = result.runtimeMin;
    for (int i = 0; i < 5000; ++i) {
        // Dividing by 4999 puts the first sample at 0 and the last at the end of the dive.
        const double t = end * i / 4999.0;
        // Down at 15 m/min to 30 m at minute 2, level until minute 25, then up at 3 m/min: minute
        // 30 gives 15 m, and from minute 35 the depth is held at 0.
        const double d = t < 2 ? 15 * t : t < 25 ? 30 : std::max(0.0, 30 - (t - 25) * 3);
        // The third value falls from 6 by 0.1 a minute and is held at 0 from minute 60.
        result.editProfile().emplace_back(t, d, std::max(0.0, 6 - t / 10));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            trevanor::ProvProfileGeometry::scene(result, &run->input, 700, 150));
    }
}
BENCHMARK(BM_ChartGeometry5000)->Unit(benchmark::kMillisecond);

void BM_TextPdfTenPages(benchmark::State& state) {
    bench_app::widgets();
    std::string text;
    // The 520 lines are joined before timing starts, so the loop measures only the making of the
    // document.
    for (int i = 0; i < 520; ++i) {
        text += "Stop " + std::to_string(i) + " at 6 m for 1:30 min:s on EAN50, run time " +
                std::to_string(60 + i) + " min, then ascend\n";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(trevanor::PlanPrint::textDocument("Plan", text, true));
    }
}
BENCHMARK(BM_TextPdfTenPages)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::plan_summary_bench
