// The actions of a guided plan's result screen: edit a step, save, slate, share, log the dive
// and open all parameters, with the questions that guard against out-of-date numbers.
#include "trevanor/guided/plan_summary_view.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/page_save.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_run.hpp"
#include "trevanor/guided/plan_slate_sheet.hpp"
#include "trevanor/guided/plan_summary_text.hpp"
#include "trevanor/planner/share_plan_sheet.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/node_value.hpp"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

using ostrakel::ProvMode;
using ostrakel::ProvNode;
using PlanSummaryText::Word;

// Builds the buttons under a guided plan's result and carries out what they start. Staleness is
// tested again at the click, because it can change after the row is built. On a stale plan, slate
// and share go through askRecalc and recalcThen and so work on fresh figures, while logging goes
// through askStale and, after a yes, uses the tree as shown. Both questions are put by confirm and
// tracked in `question_`. Opening all parameters has a question of its own, about a cave draft in
// the technical planner.
QString aw(Word word) {
    return q(PlanSummaryText::word(word));
}

// A run stopped before planning (an unreadable answer) holds no dive to log.
bool built(const std::optional<ostrakel::DuzeduridRun>& run) {
    return run && !run->result.error;
}

// The object name is more than a label: restateActions finds the save, slate, share and dived
// buttons by it, so a name changed at one end must change at the other.
QPushButton* actionButton(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Returns the box unopened, for the caller to add buttons and call open(), which does not block:
// the answer comes with the finished signal. Plain text keeps a `<` in a plan's name from being
// read as markup. The box deletes itself on close, so a pointer kept longer must be a QPointer.
QMessageBox* ask(QWidget* parent, const char* name, const QString& title, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    box->setObjectName(name);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    return box;
}

struct Question {
    const char* name;
    Word message;
    Word go;
    const char* goName;
    const char* cancelName;
};

// The out-of-date question: one at a time, replacing any still open; `finished` learns whether
// the diver went ahead.
void confirm(QWidget* parent, QPointer<QMessageBox>& current, const Question& q,
             std::function<void(bool)> finished) {
    if (current) {
        current->close();
    }
    auto* box = ask(parent, q.name, aw(Word::outOfDate), aw(q.message));
    auto* go = box->addButton(aw(q.go), QMessageBox::AcceptRole);
    go->setObjectName(q.goName);
    box->addButton(aw(Word::cancel), QMessageBox::RejectRole)->setObjectName(q.cancelName);
    // The button clicked is the answer, since the result code has no fixed meaning for added
    // buttons. Escape or closing the window is not a click on `go`, so `finished` gets false.
    QObject::connect(
        box, &QMessageBox::finished, parent,
        [box, go, finished = std::move(finished)] { finished(box->clickedButton() == go); });
    current = box;
    box->open();
}

// openSlate and shareCurrent both take their notes from here, so the sheet and the shared text end
// up with the same slate.
std::vector<std::string> notesOf(Store& store, const ostrakel::ModeTree& tree) {
    return {ostrakel::DuzeduridMapper::ppO2Line(tree, store.guided().duzedurid().context())};
}

} // namespace

// A mark is the summary that was saved or logged for a mode. It counts only while the present
// summary equals it, so changed figures drop the mark with nothing to clear; a mode without a mark
// gives false.
bool PlanSummaryView::marked(const std::map<ProvMode, ostrakel::PlanSummary>& marks,
                             const ostrakel::PlanSummary& summary) const {
    const auto it = marks.find(mode_);
    return it != marks.end() && it->second == summary;
}

// Adjusts an existing row in place. False means nothing was touched and the row does not fit the
// new state. The enabling rules repeat those in actions() and must change together with them.
bool PlanSummaryView::restateActions(QWidget& box, const ostrakel::PlanSummary& summary,
                                     const std::optional<ostrakel::DuzeduridRun>& run,
                                     bool wasStale, bool isStale) {
    auto& vm = store_.guided().duzedurid();
    const bool saved = marked(vm.savedFor(), summary);
    // A plan shown as saved has a button of its own, without the click that saves.
    if ((!wasStale && saved) || (!isStale && saved)) {
        // A saved plan going from fresh to stale lands here: its row has the ticked button with no
        // click connected, and now needs a working Save. Saved but stale both times goes on, since
        // that row already has the plain Save.
        return false;
    }
    auto* save = box.findChild<QPushButton*>(QStringLiteral("plan.save"));
    auto* slate = box.findChild<QPushButton*>(QStringLiteral("plan.slate"));
    auto* share = box.findChild<QPushButton*>(QStringLiteral("plan.share"));
    auto* dived = box.findChild<QPushButton*>(QStringLiteral("plan.dived"));
    if (!save || !slate || !share || !dived) {
        return false;
    }
    save->setEnabled(!isStale && !vm.computing() && built(run));
    // A stale plan keeps slate and share enabled even without a built run: the click recalculates
    // first, and openSlate or shareCurrent then tests the new run.
    slate->setEnabled(built(run) || isStale);
    share->setEnabled(built(run) || isStale);
    dived->setEnabled(isStale || (built(run) && !marked(vm.divedFor(), summary)));
    return true;
}

QWidget* PlanSummaryView::actions(const ostrakel::PlanSummary& summary,
                                  const ostrakel::ModeTree& shown,
                                  const std::optional<ostrakel::DuzeduridRun>& run, bool isStale) {
    auto& vm = store_.guided().duzedurid();
    const auto markOf = [&](const std::map<ProvMode, ostrakel::PlanSummary>& marks) {
        return marked(marks, summary);
    };
    const bool saved = !isStale && markOf(vm.savedFor());
    auto* box = new QWidget(content_);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto* rowBox = new QWidget(box);
    auto* row = new FlowLayout(6, 6, rowBox);

    auto* change =
        actionButton(QStringLiteral("\u270E ") + aw(Word::editStep), "plan.changeStep", rowBox);
    connect(change, &QPushButton::clicked, this, &PlanSummaryView::chooseStep);
    row->addWidget(change);

    const QString toSave = aw(Word::save);
    const QString wasSaved = QStringLiteral("\u2713 ") + aw(Word::saved);
    auto* save = actionButton(wasSaved, "plan.save", rowBox);
    // Saving swaps the text: the button is as wide as either, so the ones beside it stay put.
    const int savedWidth = save->sizeHint().width();
    save->setText(toSave);
    save->setMinimumWidth(std::max(savedWidth, save->sizeHint().width()));
    save->setText(saved ? wasSaved : toSave);
    save->setProperty("saved", saved);
    new PageSave(save, saved);
    if (!saved) {
        save->setDefault(true);
        // A run stopped before planning holds no plan: saved, it would stand in My plans as
        // one, planned from what the diver never gave.
        save->setEnabled(!isStale && !vm.computing() && built(run));
        connect(save, &QPushButton::clicked, this, [this] {
            auto& model = store_.guided().duzedurid();
            // Looked up at the click, not taken from `run`: restateActions can enable this same
            // button for a later run than the one the row was built with.
            if (!built(model.cachedRun(mode_))) {
                store_.say(int(Word::notBuiltSave));
                return;
            }
            const auto name = ostrakel::PlanCodes::planName(model.shownTree(mode_), model.context(),
                                                            ostrakel::PlanCodes::isRu());
            store_.guided().savePlan(mode_, name);
        });
    }
    row->addWidget(save);

    auto* slate = actionButton(aw(Word::slate), "plan.slate", rowBox);
    slate->setEnabled(built(run) || isStale);
    connect(slate, &QPushButton::clicked, this, [this] {
        if (stale()) {
            askRecalc([this] { openSlate(); });
        } else {
            openSlate();
        }
    });
    row->addWidget(slate);

    auto* share = actionButton(aw(Word::share), "plan.share", rowBox);
    share->setEnabled(built(run) || isStale);
    connect(share, &QPushButton::clicked, this, [this] {
        if (stale()) {
            askRecalc([this] { shareCurrent(); });
        } else {
            shareCurrent();
        }
    });
    row->addWidget(share);
    col->addWidget(rowBox);

    auto* dived = actionButton(aw(Word::dived), "plan.dived", box);
    dived->setMinimumHeight(dived->sizeHint().height() + 8);
    // The same numbers logged once: a second entry of one dive is a wrong log.
    dived->setEnabled(isStale || (built(run) && !markOf(vm.divedFor())));
    // `shown` is copied into the handler, so the dive logged is the one this row was built for,
    // even if the answers change meanwhile.
    connect(dived, &QPushButton::clicked, this, [this, shown] {
        if (stale()) {
            askStale([this, shown] { this->dived(shown); });
        } else {
            this->dived(shown);
        }
    });
    col->addWidget(dived);
    return box;
}

void PlanSummaryView::chooseStep() {
    const auto tree = store_.guided().duzedurid().tree(mode_);
    auto* dialog = new QDialog(this);
    dialog->setObjectName("plan.stepDialog");
    dialog->setWindowTitle(aw(Word::whatToChange));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* col = new QVBoxLayout(dialog);
    auto* title = new QLabel(aw(Word::whatToChange), dialog);
    col->addWidget(title);
    const bool ccr = ostrakel::Duzedurid::isCcr(mode_, tree.answers);
    for (const ProvNode node : ostrakel::Duzedurid::nodes(tree.mode, tree.answers)) {
        if (node == ProvNode::mode || node == ProvNode::circ || node == ProvNode::plan) {
            continue;
        }
        const QString text = q(ostrakel::PT::node(node, ccr)) + QStringLiteral(": ") +
                             q(ostrakel::NodeValue::text(tree, node, store_.guided().duzedurid()));
        auto* b = actionButton(text, "plan.stepChoice", dialog);
        connect(b, &QPushButton::clicked, dialog, [this, dialog, node] {
            // With delete-on-close, close() leaves the deletion to the event loop, so the dialog
            // and the captured `node` are still there for the call below.
            dialog->close();
            store_.guided().duzedurid().open(mode_, node);
        });
        col->addWidget(b);
    }
    auto* cancel = actionButton(aw(Word::cancel), "plan.stepCancel", dialog);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
    col->addWidget(cancel);
    dialog->open();
}

// Reached straight from the click or after a recalculation, so it tests again: a stale plan opens
// nothing and says nothing, while a run without a dive gets a message.
void PlanSummaryView::openSlate() {
    if (stale()) {
        return;
    }
    auto& vm = store_.guided().duzedurid();
    const auto run = vm.cachedRun(mode_);
    if (!built(run)) {
        store_.say(int(Word::notBuiltSlate));
        return;
    }
    // An open sheet is brought to the front as it is, not rebuilt; shareCurrent instead closes its
    // old sheet and makes a new one.
    if (slateSheet_) {
        slateSheet_->raise();
        return;
    }
    const auto shown = vm.shownTree(mode_);
    auto* sheet = new PlanSlateSheet(
        store_, *run, shown,
        ostrakel::PlanCodes::planName(shown, vm.context(), ostrakel::PlanCodes::isRu()),
        notesOf(store_, vm.tree(mode_)), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    slateSheet_ = sheet;
    sheet->open();
}

void PlanSummaryView::shareCurrent() {
    if (stale()) {
        return;
    }
    auto& vm = store_.guided().duzedurid();
    const auto run = vm.cachedRun(mode_);
    if (!built(run)) {
        store_.say(int(Word::notBuiltSlate));
        return;
    }
    const auto shown = vm.shownTree(mode_);
    auto plan = run->input;
    plan.name = ostrakel::PlanCodes::planName(shown, vm.context(), ostrakel::PlanCodes::isRu());
    // The slate is written from `plan`, so the name must already be set and the move into the
    // sheet must come later.
    std::string slate = PlanSummaryText::slate(*run, shown, plan, notesOf(store_, vm.tree(mode_)));
    if (shareSheet_) {
        shareSheet_->close();
    }
    auto* sheet = new SharePlanSheet(store_, std::move(plan), std::move(slate), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    shareSheet_ = sheet;
    sheet->open();
}

void PlanSummaryView::dived(const ostrakel::ModeTree& tree) {
    GuidedRun::logDive(store_, mode_, tree, this);
}

// Waits twice: for recalcAsync to give its difference, then for GuidedRun::await to give the run.
// The action runs only if both arrive and the plan is still current; otherwise the failure message
// is said and the action dropped. An empty action just recalculates.
void PlanSummaryView::recalcThen(Action action) {
    std::weak_ptr<int> alive = alive_;
    auto& vm = store_.guided().duzedurid();
    const auto failed = [this] { store_.say(int(Word::recalcFailed)); };
    vm.recalcAsync(mode_, [this, alive, action = std::move(action),
                           failed](std::optional<ostrakel::PlanDiff> diff) {
        // The view may be gone when this is called. The weak pointer shows it without touching
        // `this`, so the test has to come before `failed()`, which uses the view too.
        if (alive.expired()) {
            return;
        }
        if (!diff) {
            failed();
            return;
        }
        GuidedRun::await(store_, mode_, this,
                         [this, action, failed](std::optional<ostrakel::DuzeduridRun> run) {
                             if (!run) {
                                 failed();
                                 return;
                             }
                             // Answers changed during the wait can make the new run out of date on
                             // arrival; acting on it would bring back the very figures the
                             // question was about.
                             if (stale()) {
                                 failed();
                                 return;
                             }
                             if (action) {
                                 action();
                             }
                         });
    });
}

// A yes runs the action at once on the figures as they are, with no recalculation; cancel drops
// it.
void PlanSummaryView::askStale(Action action) {
    ask_ = std::move(action);
    confirm(this, question_,
            {"plan.staleAsk", Word::staleAsk, Word::go, "plan.staleGo", "plan.staleCancel"},
            [this](bool go) {
                Action pending = std::move(ask_);
                ask_ = nullptr;
                if (go && pending) {
                    pending();
                }
            });
}

// Differs from askStale in the yes: the action goes to recalcThen, which runs it only once the
// figures are fresh.
void PlanSummaryView::askRecalc(Action action) {
    recalcFirst_ = std::move(action);
    confirm(this, question_,
            {"plan.recalcAsk", Word::recalcAsk, Word::recalc, "plan.staleSlateRecalc",
             "plan.recalcCancel"},
            [this](bool go) {
                Action pending = std::move(recalcFirst_);
                recalcFirst_ = nullptr;
                if (go) {
                    recalcThen(std::move(pending));
                }
            });
}

// Asks first only when three things hold: the guided mode is the cave one, the technical planner
// holds cave data, and worthKeeping says yes for that draft. Otherwise the plan is opened at once.
void PlanSummaryView::openAll() {
    const auto& tech = store_.tech();
    if (mode_ == ProvMode::vizu && tech.vizu && VizuUxDrafts::worthKeeping(tech, store_.saved())) {
        askFullForm();
        return;
    }
    openAllNow();
}

// Keep goes to the planner without calling openAllNow, so its draft stays as it is; rebuild calls
// it. Cancel or closing the box matches neither branch and changes nothing.
void PlanSummaryView::askFullForm() {
    auto* box = ask(this, "plan.fullFormAsk", q(VizuUxText::text("FULLFORM_ASK_TITLE")),
                    q(VizuUxText::text("FULLFORM_ASK", store_.tech().name)));
    auto* keep = box->addButton(q(VizuUxText::text("FULLFORM_KEEP")), QMessageBox::AcceptRole);
    keep->setObjectName("fullform.keep");
    auto* rebuild =
        box->addButton(q(VizuUxText::text("FULLFORM_REBUILD")), QMessageBox::DestructiveRole);
    rebuild->setObjectName("fullform.rebuild");
    auto* cancel = box->addButton(aw(Word::cancel), QMessageBox::RejectRole);
    cancel->setObjectName("fullform.cancel");
    connect(box, &QMessageBox::finished, this, [this, box, keep, rebuild] {
        if (box->clickedButton() == keep) {
            if (go_) {
                go_(store_.tech().settings.mode == ostrakel::BreathingMode::ccr
                        ? AppSection::ccr
                        : AppSection::ocTech);
            }
        } else if (box->clickedButton() == rebuild) {
            openAllNow();
        }
    });
    question_ = box;
    box->open();
}

// A recreational plan has its own opening call and section and returns early. With `go_` empty the
// plan is still opened, just without a change of section.
void PlanSummaryView::openAllNow() {
    if (mode_ == ProvMode::rec) {
        store_.guided().openDuzeduridRec(mode_);
        if (go_) {
            go_(AppSection::noDeco);
        }
        return;
    }
    store_.guided().openDuzeduridFullForm(mode_);
    if (go_) {
        // The mode is read after the call above, so the section follows the breathing mode that
        // call leaves in the technical planner.
        go_(store_.tech().settings.mode == ostrakel::BreathingMode::ccr ? AppSection::ccr
                                                                        : AppSection::ocTech);
    }
}

} // namespace trevanor
