// The Plan pane's redraw: the run context every step value, rule and editor of one redraw
// reads, built once and then taken from the memo, against building it for every reader.
#include "bench_app.hpp"
#include "bench_folder.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_setup.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_context.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/util/settings.hpp"

#include <benchmark/benchmark.h>

namespace trevanor_bench::plan_pane_bench {

namespace {

using namespace ostrakel;

/// The readers of one redraw of an open-circuit step tree: the environment value, the Next
/// rule, the gas fork's warning, the limits view, the cave card note and the editor.
constexpr int readersPerRedraw = 8;

struct PaneState {
    bench_folder::Folder folder;
    MemorySettings defaults;
    trevanor::Store store{trevanor::Store::Setup{.dir = folder.path(), .defaults = defaults}};

    PaneState() {
        auto& model = store.guided().duzedurid();
        model.selectMode(ProvMode::ocTech);
        model.edit(ProvMode::ocTech, ProvNode::dt, [](TreeAnswers a) {
            a.depth = 45;
            a.time = 25;
            return a;
        });
        model.computePlan(ProvMode::ocTech, true, true);
    }
    /// What a change of the state does to the memo: the next reader builds it.
    void forget() { emit store.changed(trevanor::Store::Field::team); }
};

/// One redraw's reads with the memo: the first builds, the others take it.
void BM_RunContextPerRedraw(benchmark::State& state) {
    bench_app::widgets();
    PaneState s;
    auto& model = s.store.guided().duzedurid();
    for (auto _ : state) {
        s.forget();
        for (int i = 0; i < readersPerRedraw; ++i) {
            benchmark::DoNotOptimize(model.context());
        }
    }
}
BENCHMARK(BM_RunContextPerRedraw)->Unit(benchmark::kMicrosecond);

/// The same reads had every reader built its own context.
void BM_RunContextPerReader(benchmark::State& state) {
    bench_app::widgets();
    PaneState s;
    auto& model = s.store.guided().duzedurid();
    for (auto _ : state) {
        for (int i = 0; i < readersPerRedraw; ++i) {
            s.forget();
            benchmark::DoNotOptimize(model.context());
        }
    }
}
BENCHMARK(BM_RunContextPerReader)->Unit(benchmark::kMicrosecond);

/// The step values of the whole tree in one redraw, the environment step's among them.
void BM_StepValuesPerRedraw(benchmark::State& state) {
    bench_app::widgets();
    PaneState s;
    auto& model = s.store.guided().duzedurid();
    const auto tree = model.tree(ProvMode::ocTech);
    const auto steps = Duzedurid::nodes(tree);
    for (auto _ : state) {
        s.forget();
        for (const auto node : steps) {
            benchmark::DoNotOptimize(NodeValue::text(tree, node, model));
        }
    }
}
BENCHMARK(BM_StepValuesPerRedraw)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace trevanor_bench::plan_pane_bench
