// The guided step page: one keystroke on the depth step's stepper, through the model's edit, its
// announcement and the one gathered redraw of the page (and its paint), on a new interview and on
// a computed plan that the keystroke turns out of date.
#include "bench_app.hpp"
#include "bench_folder.hpp"

#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/tree/step_row.hpp"
#include "trevanor/guided/tree/step_tree_page.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_setup.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/util/settings.hpp"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace trevanor_bench::step_tree_bench {

namespace {

using namespace ostrakel;

struct BenchState {
    bench_folder::Folder folder;
    MemorySettings defaults;
    trevanor::Store store{trevanor::Store::Setup{.dir = folder.path(), .defaults = defaults}};
    trevanor::PlanTabContext ctx{store, {}};

    explicit BenchState(bool computed) {
        auto& model = store.guided().duzedurid();
        model.selectMode(ProvMode::ocTech);
        model.edit(ProvMode::ocTech, ProvNode::dt, [](TreeAnswers a) {
            a.depth = 30;
            a.time = 25;
            return a;
        });
        if (computed) {
            model.computePlan(ProvMode::ocTech, true, true);
        }
        model.open(ProvMode::ocTech, ProvNode::dt);
    }
};

/// Events until the page has drawn `count` times; false after a second without it.
bool drawn(const trevanor::StepTreePage& page, int count) {
    QElapsedTimer clock;
    clock.start();
    while (page.redraws() < count) {
        if (clock.elapsed() > 1000) {
            return false;
        }
        QCoreApplication::processEvents();
    }
    return true;
}

void keystrokes(benchmark::State& state, bool computed) {
    bench_app::widgets();
    BenchState s(computed);
    trevanor::StepTreePage page(s.ctx, ProvMode::ocTech);
    page.resize(720, 1600);
    page.show();
    QCoreApplication::processEvents();
    auto& model = s.store.guided().duzedurid();
    // The depth control of the open step: a stepper whose buttons take the keyboard (Space on
    // the focused button), pressed up and down in turn; without it, the edit those buttons make,
    // done on the model. (The step's one text field is the date picker's, which a keystroke
    // need not change.)
    QPushButton* down = nullptr;
    QPushButton* up = nullptr;
    if (auto* row = page.row(ProvNode::dt)) {
        down = row->findChild<QPushButton*>(QStringLiteral("plan.depth-"));
        up = row->findChild<QPushButton*>(QStringLiteral("plan.depth+"));
    }
    bool raise = false;
    const auto stroke = [&] {
        raise = !raise;
        if (up && down) {
            QPushButton* button = raise ? up : down;
            button->setFocus();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier,
                              QStringLiteral(" "));
            QCoreApplication::sendEvent(button, &press);
            QCoreApplication::sendEvent(button, &release);
            return;
        }
        model.edit(ProvMode::ocTech, ProvNode::dt, [raise](TreeAnswers a) {
            a.depth = raise ? 31 : 30;
            return a;
        });
    };
    if (up && down) {
        const int before = page.redraws();
        stroke();
        if (!drawn(page, before + 1)) {
            up = down = nullptr;
        }
    }
    state.SetLabel(up ? "pressed the depth stepper" : "depth edit on the model");
    // Where the time goes: the edit with every screen that reacts to it at once, the page's
    // gathered redraw, and the paint.
    double editMs = 0;
    double redrawMs = 0;
    double paintMs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        const int before = page.redraws();
        clock.start();
        stroke();
        editMs += double(clock.nsecsElapsed()) / 1e6;
        clock.start();
        if (!drawn(page, before + 1)) {
            state.SkipWithError("no redraw");
            return;
        }
        redrawMs += double(clock.nsecsElapsed()) / 1e6;
        clock.start();
        page.repaint();
        paintMs += double(clock.nsecsElapsed()) / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["editMs"] = editMs / n;
    state.counters["redrawMs"] = redrawMs / n;
    state.counters["paintMs"] = paintMs / n;
}

void BM_KeystrokeNewInterview(benchmark::State& state) {
    keystrokes(state, false);
}
BENCHMARK(BM_KeystrokeNewInterview)->Unit(benchmark::kMillisecond);

void BM_KeystrokeComputedPlan(benchmark::State& state) {
    keystrokes(state, true);
}
BENCHMARK(BM_KeystrokeComputedPlan)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::step_tree_bench
