// The cave wizard inside the technical planner: the wizard view over a fresh context of the
// application state, with this desktop's cave page, editor, details and slate.
#include "trevanor/tech/vizu_wizard_host.hpp"

#include "trevanor/cave/vizu_results_view.hpp"
#include "trevanor/cave/wizard/vizu_cave_step.hpp"
#include "trevanor/cave/wizard/vizu_gas_details.hpp"
#include "trevanor/cave/wizard/vizu_slate_page.hpp"
#include "trevanor/cave/wizard/vizu_window_shot.hpp"
#include "trevanor/cave/wizard/vizu_wizard_view.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/tech/tech_editor.hpp"

#include "ostrakel/guided/vizu_line.hpp"

#include <QPointer>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace trevanor {

// Hosts the cave wizard view and ties it to the application store. The constructor fills a set of
// builders, which make the cave page, editor, details and slate on demand, and moves them into the
// view along with a context taken from the store. After that, each store change queues a redraw
// that gives the view a fresh context, while a step change from outside redraws at once before it
// moves. The store is held by reference and captured by pointer in the builders, so it must
// outlive the host.
VizuWizardHost::VizuWizardHost(Store& store, Step step, std::function<void()> lineHome,
                               QWidget* parent)
    : QWidget(parent), store_(store), view_(nullptr) {
    setObjectName("vizu.host");
    Store* state = &store_;
    // The callbacks below can be held by child widgets, so they check this guarded pointer before
    // use. They check view_ too, since it stays null until the view's constructor has returned.
    const QPointer<VizuWizardHost> self(this);

    VizuWizardView::Builders builders;
    builders.vizuStep = [state, self](VizuBoardUI& ui, VizuPageCallbacks callbacks,
                                      QWidget* owner) -> VizuWizardPage* {
        return new VizuCaveStep(
            *state, ui, std::move(callbacks),
            [self] {
                if (self && self->view_) {
                    self->view_->setStep(Step::path);
                }
            },
            owner);
    };
    // Without this setting onStart is left unset and lineHome is dropped. An empty lineHome is
    // accepted and makes the start callback do nothing.
    if (ostrakel::VizuLine::isOn(store_.defaults())) {
        builders.onStart = [home = std::move(lineHome)] {
            if (home) {
                home();
            }
        };
    }
    builders.editor = [state](QWidget* owner) -> QWidget* {
        auto* scroll = new QScrollArea(owner);
        scroll->setObjectName("vizu.editor");
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(new TechEditor(*state, scroll));
        return scroll;
    };
    builders.details = [state, self](QWidget* gas, QWidget* owner) -> QWidget* {
        auto* box = new QWidget(owner);
        box->setObjectName("vizu.details");
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The gas widget arrives from outside, so it is reparented and box deletes it from here
        // on.
        gas->setParent(box);
        gas->setContentsMargins(12, 6, 12, 6);
        column->addWidget(gas);
        // The slate button of the details opens the wizard's own slate sheet in their place.
        const auto openSlate = [self] {
            if (self && self->view_) {
                self->view_->setDetailsOpen(false);
                self->view_->setSlateOpen(true);
            }
        };
        column->addWidget(new VizuResultsView(*state, openSlate, box), 1);
        return box;
    };
    builders.slate = [state](QWidget* owner) -> QWidget* {
        return new VizuSlatePage(*state, owner);
    };

    view_ = new VizuWizardView(
        store_.vizuWizardContext(), step,
        {.ui = store_.vizuBoardUI(), .defaults = store_.defaults(), .pool = store_.calcPool()},
        std::move(builders), this);
    view_->gasDetails = [](const VizuBoardData& board, VizuBoardUI& ui) -> QWidget* {
        return new VizuGasDetails(board, ui);
    };
    view_->gasDetailsUpdate = [](QWidget* details, const VizuBoardData& board) {
        // A null or differently typed widget fails the cast and is left as it is.
        if (auto* gas = qobject_cast<VizuGasDetails*>(details)) {
            gas->setData(board);
        }
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view_);
    connect(view_, &VizuWizardView::stepChanged, this, &VizuWizardHost::stepChanged);
    connect(&store_, &Store::changed, this, &VizuWizardHost::scheduleRedraw);
}

void VizuWizardHost::setStep(Step step) {
    // A new plan's context goes in first, so the step counts as visited on that plan's board.
    redrawNow();
    view_->setStep(step);
}

// Merges a burst of changes into one redraw: three signals in one event handler start one timer,
// and the view gets its context once, back in the event loop. With this as the timer's context, a
// destroyed host gets no call.
void VizuWizardHost::scheduleRedraw() {
    if (pending_) {
        return;
    }
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        // setStep may have redrawn since the timer was started, which cleared the flag and leaves
        // nothing to do here.
        if (pending_) {
            redrawNow();
        }
    });
}

void VizuWizardHost::redrawNow() {
    // Cleared before the context is set, so a store change raised during that call can queue
    // another redraw.
    pending_ = false;
    view_->setContext(store_.vizuWizardContext());
}

void VizuWizardHost::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window,
    // and are skipped.
    if (!event->spontaneous()) {
        VizuWindowShot::takeIfAsked(store_.launchEnvironment());
    }
}

} // namespace trevanor
