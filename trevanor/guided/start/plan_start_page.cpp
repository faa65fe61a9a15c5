// The start page of a guided mode, before its interview opens.
#include "trevanor/guided/start/plan_start_page.hpp"

#include "trevanor/cave/line/vizu_line_start.hpp"
#include "trevanor/cave/ux/vizu_plan_start_buttons.hpp"
#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/start/start_buttons.hpp"
#include "trevanor/plans/saved_plans_view.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"
#include "trevanor/texts/date_forms.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <bit>
#include <map>

namespace trevanor {

namespace {

using ostrakel::ProvMode;
namespace Line = ostrakel::VizuLine;

/// Texts of the catalogue kept with this page.
constexpr int savedPlanGone = 18400;
constexpr int draftGone = 18401;
constexpr int answersReplacedText = 29180;

QString startPair(const char* ru, const char* en) {
    return GuidedUi::pt(ru, en);
}

QString uxText(std::string_view key) {
    return q(VizuUxText::text(key));
}

/// Two answered steps make an interview worth continuing.
bool worthContinuing(const ostrakel::ModeTree& tree) {
    // Counts the set bits, whichever steps they belong to: 0b0101 has two and qualifies, 0b0100
    // has one and does not.
    return std::popcount(tree.filled.bits()) >= 2;
}

// Used only inside signature(), not shown to the user. The texts must differ from each other so
// that a change of kind alone still causes a redraw.
QString kindText(Line::Continue::Kind kind) {
    switch (kind) {
    case Line::Continue::Kind::open:
        return QStringLiteral("open");
    case Line::Continue::Kind::draft:
        return QStringLiteral("draft");
    case Line::Continue::Kind::saved:
        return QStringLiteral("saved");
    }
    return {};
}

} // namespace

// The mode is fixed for the life of the page. Store and guided changes lead to a redraw of the
// column, while a change of the pane state only concerns the question box.
PlanStartPage::PlanStartPage(PlanTabContext& ctx, ostrakel::ProvMode mode, QWidget* parent)
    : QWidget(parent), ctx_(ctx), mode_(mode), column_(nullptr) {
    setObjectName(QStringLiteral("PlanStartPage"));
    QWidget* holder = StartButtons::centredColumn(this);
    holder->setObjectName(QStringLiteral("plan.start.") +
                          q(std::string(ostrakel::rawValue(mode_))));
    column_ = new QVBoxLayout(holder);
    column_->setContentsMargins(0, 0, 0, 0);

    Store& store = ctx_.store();
    // These are the store fields that can alter what the page shows. When the column starts to
    // depend on another field, that field has to be added here and its value to signature(), or
    // the redraw will not happen.
    connect(&store, &Store::changed, this, [this](Store::Field field) {
        switch (field) {
        case Store::Field::tech:
        case Store::Field::saved:
        case Store::Field::vizuDrafts:
        case Store::Field::language:
        case Store::Field::units:
            scheduleRebuild();
            break;
        default:
            break;
        }
    });
    // The signal's argument is ignored; a change that does not touch this page is filtered out
    // when rebuild() compares signatures.
    connect(&store.guided(), &StoreGuided::changed, this, [this](int) { scheduleRebuild(); });
    connect(&ctx_, &PlanTabContext::stateChanged, this, [this] { syncQuestion(); });
    // Called directly and not through the delayed request, so the column is filled as soon as the
    // page exists.
    rebuild();
}

QString PlanStartPage::draftName(const ostrakel::PlanInput& draft) {
    return q(draft.name) + QStringLiteral(" · ") + DateForms::dateTime(draft.savedAt);
}

// Runs each time the page comes back on screen. The rebuild costs little when nothing changed,
// because the signature comparison keeps the existing widgets.
void PlanStartPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Switches read from the settings (the line flow's) may have changed while it was away.
    rebuild();
    // The question waits for the page to be on screen, then shows over it.
    QTimer::singleShot(0, this, [this] { syncQuestion(); });
}

void PlanStartPage::scheduleRebuild() {
    // One redraw for a burst of changes: opening a plan announces several fields.
    soon_.request();
}

// Puts what decides the look of the page into one string, which rebuild() compares with the
// previous one. A change that leaves this string the same does not redraw the column, so anything
// new shown on the page needs a part here.
QString PlanStartPage::signature() const {
    Store& store = ctx_.store();
    const auto& vm = ctx_.vm();
    const auto& tech = store.tech();
    QStringList parts{q(ostrakel::I18n::language()),
                      QString::number(static_cast<int>(ostrakel::Units::system())),
                      worthContinuing(vm.tree(mode_)) ? QStringLiteral("tree") : QString()};
    if (mode_ != ProvMode::vizu) {
        // The prefix tells an open cave plan with an empty name ("cave:") from no cave plan at all
        // (an empty part).
        parts << (tech.vizu ? QStringLiteral("cave:") + q(tech.name) : QString());
        // The separator is a control character not expected in names. It keeps neighbouring parts
        // apart: "a" and "bc" give a different string from "ab" and "c".
        return parts.join(QChar(0x1f));
    }
    // Follows the same switch as caveContent(). The words "line" and "buttons" make the string
    // differ whenever the flow is turned on or off.
    if (Line::isOn(store.defaults())) {
        parts << QStringLiteral("line");
        if (const auto target =
                Line::continueTarget(&tech, store.saved(), store.drafts().vizuDrafts())) {
            parts << kindText(target->kind) << q(target->id.text()) << q(target->name);
        }
    } else {
        parts << QStringLiteral("buttons")
              << (tech.vizu ? QStringLiteral("cave:") + q(tech.name) : QString());
        // Adds the drafts in their listed order with name and save time, so renaming, saving
        // again, removing or reordering a draft each changes the string.
        for (const auto& draft : store.drafts().visibleVizuDrafts()) {
            parts << q(draft.id.text()) << draftName(draft);
        }
    }
    return parts.join(QChar(0x1f));
}

// Replaces the whole column, but only if the signature differs from the last one. Every redraw
// passes through here, whether it comes from the constructor, from showEvent() or from a scheduled
// request.
void PlanStartPage::rebuild() {
    const QString now = signature();
    // The test of content_ lets the first call through, when there is nothing on screen to keep.
    if (content_ && now == shown_) {
        return;
    }
    shown_ = now;
    // The focused button comes back under its name in the new column.
    QString focused;
    if (content_) {
        // isAncestorOf() accepts only widgets inside the column, so the name remembered is that of
        // one of its children.
        if (QWidget* focus = content_->focusWidget(); focus && content_->isAncestorOf(focus)) {
            focused = focus->objectName();
        }
    }
    // The old column stays alive until the new one is in place and then goes to retire(). The
    // redraw may have been caused by one of its own buttons.
    QWidget* old = content_;
    content_ = mode_ == ProvMode::vizu ? caveContent() : guidedContent();
    column_->addWidget(content_);
    GuidedUi::retire(old);
    if (!focused.isEmpty()) {
        // Finds nothing when the button has gone, for example with its removed draft; the focus is
        // then not set.
        if (auto* again = content_->findChild<QWidget*>(focused)) {
            again->setFocus();
        }
    }
}

// Builds the page of the modes other than cave. The new and saved buttons are always there; the
// other two depend on the open plan and on how far the interview has got.
QWidget* PlanStartPage::guidedContent() {
    auto* box = new QWidget(this);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    Store& store = ctx_.store();

    auto* fresh = StartButtons::big(
        "plus.circle", startPair("Новый план", "New plan"),
        startPair("Интервью: глубина, время, GF, условия — потом газы",
                  "Interview: depth, time, GF, conditions — then the gases"),
        [this] { newInterview(mode_); }, box);
    fresh->setObjectName(QStringLiteral("plan.new"));
    rows->addWidget(fresh);

    // The plan open in the store may be a cave plan although this page belongs to another mode.
    // The button then offers the way back to it.
    if (store.tech().vizu) {
        auto* resume = StartButtons::big(
            "arrow.uturn.forward.circle",
            q(VizuUxText::text("START_CONTINUE", ostrakel::PlanCodes::shownName(store.tech()))),
            uxText("START_CONTINUE_SUB"), [this] { openPlanSection(); }, box);
        resume->setObjectName(QStringLiteral("vizu.start.continue"));
        rows->addWidget(resume);
    }

    auto* saved = StartButtons::big(
        "doc.text", startPair("Сохранённый план", "Saved plan"),
        startPair("Открыть из «Мои планы»", "Open from “My plans”"),
        [this] { ctx_.go(AppSection::plans); }, box);
    saved->setObjectName(QStringLiteral("plan.saved"));
    rows->addWidget(saved);

    // The same test feeds signature(), so the button appears or goes as soon as the second answer
    // is given or withdrawn.
    if (worthContinuing(ctx_.vm().tree(mode_))) {
        auto* again =
            new QPushButton(startPair("Продолжить текущий", "Continue the current one"), box);
        again->setObjectName(QStringLiteral("plan.continue"));
        QFont font = again->font();
        font.setPointSizeF(font.pointSizeF() * 0.93);
        again->setFont(font);
        // Only marks the interview as started, which keeps its answers. newInterview() is the path
        // that replaces them.
        connect(again, &QPushButton::clicked, this,
                [this] { ctx_.update([](PlanTabState& state) { state.started = true; }); });
        rows->addWidget(again, 0, Qt::AlignLeft);
    }
    return box;
}

// Chooses between two start widgets and hands each a set of callbacks. The widgets only report
// what was pressed; opening, loading and asking stay in this class.
QWidget* PlanStartPage::caveContent() {
    Store& store = ctx_.store();
    // Needed by the start buttons further down, whose callback for a new plan carries no circuit.
    // The line flow passes its own choice to newCave().
    const bool ccr = ctx_.vm().tree(ProvMode::vizu).answers.circuit == ostrakel::ProvCircuit::ccr;
    if (Line::isOn(store.defaults())) {
        VizuLineStart::Options options;
        options.target =
            Line::continueTarget(&store.tech(), store.saved(), store.drafts().vizuDrafts());
        options.onNew = [this](bool rebreather) { newCave(rebreather); };
        options.onContinue = [this](const Line::Continue& target) { continueLine(target); };
        options.onPlans = [this] {
            // The list opens on its cave plans this once.
            SavedPlansView::cavesOnlyOnce() = true;
            // Navigates after the flag is set, so a list that reads it during this call already
            // finds it.
            ctx_.go(AppSection::plans);
        };
        options.big = StartButtons::builder();
        return new VizuLineStart(std::move(options), store.defaults(), this);
    }

    VizuPlanStartButtons::Options options;
    if (store.tech().vizu) {
        options.openPlan = q(ostrakel::PlanCodes::shownName(store.tech()));
    }
    // The names as listed, to report a draft that went meanwhile by the name the diver saw.
    std::map<QString, std::string> names;
    for (const auto& draft : store.drafts().visibleVizuDrafts()) {
        options.drafts.push_back({q(draft.id.text()), draftName(draft)});
        names.emplace(q(draft.id.text()), draft.name);
    }
    options.onNew = [this, ccr] { newCave(ccr); };
    options.onContinue = [this] { openPlanSection(); };
    // The widget gives the id back as text. An id that does not parse or was not listed is
    // ignored; otherwise the draft is resumed under the name taken when the list was built.
    options.onDraft = [this, names = std::move(names)](const QString& id) {
        const auto uuid = ostrakel::Uuid::parse(id.toStdString());
        const auto name = names.find(id);
        if (uuid && name != names.end()) {
            resumeDraft(*uuid, name->second);
        }
    };
    // Nothing is removed from the page here. The row goes with the redraw that follows the store's
    // change of the drafts.
    options.onRemoveDraft = [this](const QString& id) {
        if (const auto uuid = ostrakel::Uuid::parse(id.toStdString())) {
            ctx_.store().drafts().removeVizuDraft(*uuid);
        }
    };
    options.onSaved = [this] { ctx_.go(AppSection::plans); };
    options.savedLabel = startPair("Сохранённый план", "Saved plan");
    options.savedSub = startPair("Открыть из «Мои планы»", "Open from “My plans”");
    options.onInterview = [this] { newInterview(ProvMode::vizu); };
    // Without enough answers the callback stays empty, as there is no interview to continue.
    if (worthContinuing(ctx_.vm().tree(ProvMode::vizu))) {
        options.onTree = [this] { ctx_.update([](PlanTabState& state) { state.started = true; }); };
    }
    options.big = StartButtons::builder();
    return new VizuPlanStartButtons(std::move(options), this);
}

// Picks the section from the circuit of the plan open at this moment. Callers that load or resume
// a plan must do so first, or a rebreather plan could open in the open-circuit section.
void PlanStartPage::openPlanSection() {
    ctx_.go(ctx_.store().tech().isCCR() ? AppSection::ccr : AppSection::ocTech);
}

void PlanStartPage::newInterview(ProvMode mode) {
    // Held in one closure because it runs either at once or later from the guard. The plan is
    // renewed before the interview is marked as started, so the interview does not open on the old
    // answers.
    const auto start = [this, mode] {
        ctx_.vm().newPlan(mode);
        ctx_.update([](PlanTabState& state) { state.started = true; });
    };
    // With no typed answers there is nothing to lose, so the interview starts without a question.
    if (!ctx_.vm().holdsTypedAnswers(mode)) {
        start();
        return;
    }
    // A second click while the question is still open leaves that question in place instead of
    // asking twice.
    if (newGuard_ && newGuard_->question()) {
        return;
    }
    // A guard is released for good by its Discard: each question gets its own.
    delete newGuard_;
    // The guard gets both the test and the action. The test reads the model when called, so it
    // sees answers changed after the guard was made.
    newGuard_ = new DiscardGuard(
        this, [this, mode] { return ctx_.vm().holdsTypedAnswers(mode); }, start);
    newGuard_->setNote(answersReplacedText);
    // Must match the object name of the button that asks. If no child has that name, findChild()
    // gives null.
    const QString asking = mode == ProvMode::vizu ? QStringLiteral("vizu.start.interview")
                                                  : QStringLiteral("plan.new");
    newGuard_->keepClearOf(content_ ? content_->findChild<QWidget*>(asking) : nullptr);
    // Called last, once the note and the button to keep clear of are set.
    newGuard_->holds();
}

// Replaces the open plan at once if it is not a cave plan or not worth keeping. Otherwise it only
// records the request: syncQuestion() shows the box and answer() carries out the choice.
void PlanStartPage::newCave(bool ccr) {
    Store& store = ctx_.store();
    if (!store.tech().vizu || !VizuUxDrafts::worthKeeping(store.tech(), store.saved())) {
        ctx_.newVizuPlan(ccr);
        return;
    }
    // The optional holds two facts: being set means a question is pending, and its value is the
    // wanted circuit. A value of false therefore still asks, for an open-circuit plan.
    ctx_.update([ccr](PlanTabState& state) { state.newAsk = ccr; });
}

// Brings back the plan the line flow offers. The open plan needs only its section, a draft goes
// through resumeDraft(), and a saved plan is looked up and loaded first.
void PlanStartPage::continueLine(const Line::Continue& target) {
    Store& store = ctx_.store();
    switch (target.kind) {
    case Line::Continue::Kind::open:
        break;
    case Line::Continue::Kind::draft:
        // resumeDraft() opens the section itself, hence the return where the other kinds reach the
        // call at the end.
        resumeDraft(target.id, target.name);
        return;
    case Line::Continue::Kind::saved: {
        const auto& saved = store.saved();
        // Searches the current list by id, because the plan may have been deleted since the button
        // was built.
        const auto found = std::find_if(saved.begin(), saved.end(), [&target](const auto& plan) {
            return plan.id == target.id;
        });
        if (found == saved.end()) {
            // Opening the plan already open instead would pass it off as the one asked for.
            store.say(savedPlanGone, target.name);
            return;
        }
        const ostrakel::PlanInput plan = *found; // loading may replace the saved list
        // Loaded before the section is chosen, so that openPlanSection() sees the circuit of this
        // plan.
        store.plans().load(plan);
        break;
    }
    }
    openPlanSection();
}

// Opens a draft that is still kept. For one that has gone it shows a message under the name the
// caller passed and leaves the open plan as it is.
void PlanStartPage::resumeDraft(const ostrakel::Uuid& id, const std::string& name) {
    Store& store = ctx_.store();
    const auto& drafts = store.drafts().vizuDrafts();
    const bool kept = std::any_of(drafts.begin(), drafts.end(),
                                  [&id](const ostrakel::PlanInput& d) { return d.id == id; });
    // A draft missing from the list is still accepted when it is the plan already open, since
    // nothing has been lost then.
    if (!kept && store.tech().id != id) {
        store.say(draftGone, name);
        return;
    }
    store.wizard().resumeVizuDraft(id);
    openPlanSection();
}

// Brings the question box in line with newAsk. It runs after each state change and after the page
// is shown, so each path must cope with being called again.
void PlanStartPage::syncQuestion() {
    const auto& ask = ctx_.state().newAsk;
    if (!ask || mode_ != ProvMode::vizu || !isVisible()) {
        // Only an unset newAsk closes the box. If the page is merely hidden while the request is
        // pending, an existing box stays.
        if (question_ && !ask) {
            QMessageBox* box = question_;
            // Cleared before close(), so the finished handler no longer recognises the box and
            // does not update the state again.
            question_ = nullptr;
            box->close();
            box->deleteLater();
        }
        return;
    }
    if (question_) {
        return;
    }
    Store& store = ctx_.store();
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("vizu.new.ask"));
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Question);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(uxText("LEAVE_TITLE"));
    box->setText(uxText("LEAVE_TITLE"));
    box->setInformativeText(q(ostrakel::PlatformWording::text("NEW_ASK", store.tech().name)));
    // The plan's name is the diver's own text: never read as markup.
    if (auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        // The label is found by the name Qt gives it inside the message box; if it is absent, this
        // step is skipped.
        message->setTextFormat(Qt::PlainText);
    }
    const auto add = [box](const QString& text, QMessageBox::ButtonRole role, const char* name) {
        QPushButton* button = box->addButton(text, role);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    QPushButton* save = add(uxText("LEAVE_SAVE"), QMessageBox::AcceptRole, "vizu.new.save");
    QPushButton* draft = add(q(ostrakel::PlatformWording::text("NEW_KEEP_DRAFT")),
                             QMessageBox::DestructiveRole, "vizu.new.draft");
    QPushButton* cancel =
        add(startPair("Отмена", "Cancel"), QMessageBox::RejectRole, "vizu.new.cancel");
    // Enter saves and Escape cancels, so neither key gives up the open plan unsaved.
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    // The choice is told by comparing button pointers, not roles; anything other than the first
    // two counts as cancel.
    connect(box, &QMessageBox::buttonClicked, this, [this, save, draft](QAbstractButton* pressed) {
        answer(pressed == save ? Answer::save : pressed == draft ? Answer::draft : Answer::cancel);
    });
    // Closing the window in any other way dismisses the question too.
    connect(box, &QMessageBox::finished, this, [this, box] {
        // Skipped once answer() or syncQuestion() has let go of the box, as they have dealt with
        // it already. Otherwise the request is withdrawn here; left set, it would bring the
        // question back at the next state change.
        if (question_ == box) {
            question_ = nullptr;
            box->deleteLater();
            ctx_.update([](PlanTabState& state) { state.newAsk.reset(); });
        }
    });
    // Stored before open(), so that a call to syncQuestion() in between does not build a second
    // box.
    question_ = box;
    box->open();
}

// Carries out the choice made in the box. The request is withdrawn in all three cases before any
// plan is replaced.
void PlanStartPage::answer(Answer choice) {
    // Must be read before the reset below. After it value_or(false) would give false, and a
    // requested rebreather plan would start as open circuit.
    const bool ccr = ctx_.state().newAsk.value_or(false);
    if (QMessageBox* box = question_) {
        // Cleared before the state update, so syncQuestion() finds no box left to close. Deletion
        // is deferred because this runs inside a signal of that same box.
        question_ = nullptr;
        box->deleteLater();
    }
    ctx_.update([](PlanTabState& state) { state.newAsk.reset(); });
    Store& store = ctx_.store();
    switch (choice) {
    case Answer::save:
        store.plans().saveCurrent();
        // A plan that could not be saved stays open rather than being replaced.
        if (!VizuUxDrafts::worthKeeping(store.tech(), store.saved())) {
            ctx_.newVizuPlan(ccr);
        }
        break;
    case Answer::draft:
        ctx_.newVizuPlan(ccr);
        break;
    // Withdrawing the request was all that was needed; the open plan stays as it was.
    case Answer::cancel:
        break;
    }
}

} // namespace trevanor
