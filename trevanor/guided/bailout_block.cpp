// The bailout part of a computed rebreather plan.
#include "trevanor/guided/bailout_block.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/gas_left_block.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

namespace {

// Shows the bailout figures of a computed plan and lets the diver change the bailout way and
// delay. `show` fills the widgets from a finished run and remembers the choice it was shown with.
// A click on a way or a committed delay goes to the view model; when the store reports changed
// bailout choices, the block compares them with the remembered one, marks its figures stale and
// asks for a new run. The answer comes back through `show`, followed by `recomputed`.
QString bailoutNavText(std::string_view id) {
    return q(ostrakel::FourSectionNav::text(id, ostrakel::I18n::language()));
}

std::string tenth(double value) {
    return ostrakel::I18n::number(GuidedUi::round1(value));
}

} // namespace

BailoutBlock::BailoutBlock(StoreGuided& guided, ostrakel::ProvMode mode,
                           ostrakel::GasRemaining::RowName name, QWidget* parent)
    : QWidget(parent), guided_(guided), mode_(mode), name_(std::move(name)),
      tree_(guided.duzedurid().tree(mode)) {
    setObjectName("plan.bailout");
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground, true);
    // The dot of the object name is escaped, since a bare dot in a selector would start a class
    // name.
    setStyleSheet(QStringLiteral("#plan\\.bailout { background: rgba(175, 82, 222, 0.08); "
                                 "border-radius: 10px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);

    // The figures get a widget of their own, so that `setStale` can fade them together and leave
    // the choices below as they are.
    numbers_ = new QWidget(this);
    auto* numbers = new QVBoxLayout(numbers_);
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->setSpacing(4);
    head_ = new QLabel(numbers_);
    head_->setObjectName("plan.bailoutHead");
    GuidedUi::small(head_, true, true);
    scenario_ = new QLabel(numbers_);
    scenario_->setObjectName("plan.bailoutScenario");
    scenario_->setWordWrap(true);
    GuidedUi::small(scenario_);
    ascent_ = new QLabel(numbers_);
    ascent_->setObjectName("plan.bailoutAscent");
    numbers->addWidget(head_);
    numbers->addWidget(scenario_);
    numbers->addWidget(ascent_);
    column->addWidget(numbers_);

    staleNote_ = new QLabel(this);
    staleNote_->setObjectName("plan.bailoutStale");
    staleNote_->setWordWrap(true);
    GuidedUi::small(staleNote_, true);
    GuidedUi::tone(staleNote_, GuidedUi::Tone::orange);
    staleNote_->hide();
    column->addWidget(staleNote_);

    auto* waysBox = new QFrame(this);
    waysBox->setObjectName("plan.boWays");
    waysBox->setStyleSheet(QStringLiteral("#plan\\.boWays { background: rgba(175, 82, 222, "
                                          "0.10); border-radius: 10px; }"));
    auto* ways = new QVBoxLayout(waysBox);
    ways->setContentsMargins(8, 8, 8, 8);
    ways->setSpacing(6);
    auto* waysTitle = new QLabel(bailoutNavText("boWay"), waysBox);
    GuidedUi::small(waysTitle, true, true);
    ways->addWidget(waysTitle);
    const struct {
        ostrakel::BailoutWay way;
        const char* title;
        const char* subtitle;
        const char* id;
    } rows[] = {
        {ostrakel::BailoutWay::automatic, "boAuto", "boAutoSub", "plan.boWay.auto"},
        {ostrakel::BailoutWay::retrace, "boRetrace", "boRetraceSub", "plan.boWay.retrace"},
        {ostrakel::BailoutWay::turn, "boTurn", "boTurnSub", "plan.boWay.turn"},
    };
    for (const auto& row : rows) {
        auto* button = new QPushButton(waysBox);
        button->setObjectName(row.id);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setText(bailoutNavText(row.title) + "\n" + bailoutNavText(row.subtitle));
        button->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; padding: 8px; border-radius: 10px; "
                           "border: 0.5px solid rgba(128,128,128,0.3); background: transparent; }"
                           "QPushButton:checked { border: 1.5px solid palette(highlight); "
                           "background: rgba(10, 100, 214, 0.12); font-weight: 600; }"));
        // `row` refers into a local table that is gone by the time of a click, so the lambda takes
        // a copy of the way.
        const auto way = row.way;
        // `clicked` does not fire on `setChecked`, so `showWays` can mark a button without storing
        // the way again.
        connect(button, &QPushButton::clicked, this,
                [this, way] { guided_.duzedurid().setBailoutWay(mode_, way); });
        ways_[row.way] = button;
        ways->addWidget(button);
    }
    column->addWidget(waysBox);

    auto* delayRow = new QHBoxLayout;
    delayRow->setSpacing(8);
    auto* delayLabel = new QLabel(bailoutNavText("boDelay"), this);
    delayLabel->setWordWrap(true);
    GuidedUi::small(delayLabel);
    delay_ = new QLineEdit(this);
    delay_->setObjectName("plan.boDelay");
    delay_->setPlaceholderText(bailoutNavText("boDelay"));
    delay_->setAlignment(Qt::AlignRight);
    delay_->setMaximumWidth(90);
    delayRow->addWidget(delayLabel, 1, Qt::AlignTop);
    delayRow->addWidget(delay_, 0, Qt::AlignTop);
    column->addLayout(delayRow);
    hint_ = new QLabel(bailoutNavText("boDelayHint"), this);
    hint_->setObjectName("plan.boDelayHint");
    GuidedUi::small(hint_, false, true);
    column->addWidget(hint_);
    // `textEdited` comes from the user's typing only; the `setText` calls in `show` and
    // `commitDelay` do not count as an edit.
    connect(delay_, &QLineEdit::textEdited, this, &BailoutBlock::delayEdited);
    connect(delay_, &QLineEdit::editingFinished, this, &BailoutBlock::commitDelay);

    gasLeft_ = new GasLeftBlock(this);
    column->addWidget(gasLeft_);
    error_ = new QLabel(this);
    error_->setObjectName("plan.bailoutError");
    error_->setWordWrap(true);
    GuidedUi::tone(error_, GuidedUi::Tone::red);
    error_->hide();
    column->addWidget(error_);

    connect(&guided_, &StoreGuided::changed, this, [this](int field) {
        if (field == static_cast<int>(ostrakel::DuzeduridField::bailoutChoices)) {
            choicesChanged();
        }
    });
}

BailoutBlock::~BailoutBlock() = default;

// Keeps the run and the tree for later calls, then redraws everything from them. It can be called
// while the user is typing a delay: that text is left alone.
void BailoutBlock::show(const ostrakel::DuzeduridRun& run, const ostrakel::ModeTree& tree) {
    run_ = run;
    tree_ = tree;
    const auto& choices = guided_.duzedurid().bailoutChoices();
    const auto at = choices.find(mode_);
    // Empty stands for "no stored choice", so that `choicesChanged` also notices a choice that
    // appears or goes away.
    shownChoice_ = at == choices.end() ? std::nullopt : std::optional(at->second);
    // The point the scenario sentence below names, also when the ascent from it failed.
    const auto point = ostrakel::bailoutPoint(run.input);
    // Without a bailout point the heading falls back to the depth and time answered in the tree.
    const double depth = point ? point->depthM : tree.answers.depth;
    const double minute = point ? point->runtimeMin : tree.answers.time;
    head_->setText(q(ostrakel::PT::bailoutHead(ostrakel::NodeValue::depth(depth), tenth(minute))));
    scenario_->setText(q(ostrakel::bailoutDescription(run.input)));
    const auto& b = run.summary.bailout;
    // A failed ascent has no times: its reason below stands alone.
    ascent_->setText(b && !b->error ? q(ostrakel::PT::bailoutLine(tenth(b->tts), tenth(b->runtime)))
                                    : QString());
    gasLeft_->show(run.input, run.bailout, ostrakel::GasRemaining::Scenario::bailout, name_, true);
    error_->setVisible(b && b->error);
    error_->setText(b && b->error ? QStringLiteral("\u26a0 ") + q(*b->error) : QString());
    // Typed text that is not committed yet would be lost if the stored delay were written over it.
    if (!delayText_) {
        delay_->setText(q(ostrakel::I18n::decimal(storedDelay(), ostrakel::Digits{1})));
    }
    showWays();
    setStale(false);
}

// The mode's own stored delay comes first, then the delay the shown run was computed with, and 0
// before the first run.
double BailoutBlock::storedDelay() const {
    const auto& choices = guided_.duzedurid().bailoutChoices();
    if (const auto at = choices.find(mode_); at != choices.end() && at->second.delay) {
        return *at->second.delay;
    }
    return run_ ? run_->input.settings.bailoutDelayMinutes : 0.0;
}

// Runs at each keystroke and only judges the text, colouring the hint; storing waits for
// `commitDelay`.
void BailoutBlock::delayEdited(const QString& text) {
    delayText_ = text;
    const auto n = GuidedUi::number(text, true);
    if (n) {
        // Accepts 0 to 30 in half steps: 2.5 doubled is the whole number 5 and passes, while 2.3
        // doubled is 4.6, 0.4 away from 5, and fails. The small tolerance absorbs floating-point
        // rounding.
        delayBad_ = !(*n >= 0 && *n <= 30 && std::abs(2 * *n - std::round(2 * *n)) < 1e-9);
    } else {
        // Blank text that gives no number is not marked as bad, though `commitDelay` stores
        // nothing for it either.
        delayBad_ = !text.trimmed().isEmpty();
    }
    GuidedUi::tone(hint_, delayBad_ ? GuidedUi::Tone::red : GuidedUi::Tone::secondary);
}

void BailoutBlock::commitDelay() {
    // Editing also finishes when the field loses focus with nothing typed, or after Return has
    // already committed the text.
    if (!delayText_) {
        return;
    }
    const auto n = GuidedUi::number(*delayText_, true);
    // The typed text is kept on this path, so the user can go on correcting it and `show` does not
    // replace it.
    if (!n || delayBad_) {
        return;
    }
    // Cleared before storing, so that a `show` reached from the store's reaction would no longer
    // treat the field as being typed in.
    delayText_.reset();
    guided_.duzedurid().setBailoutDelay(mode_, *n);
    delay_->setText(q(ostrakel::I18n::decimal(storedDelay(), ostrakel::Digits{1})));
}

void BailoutBlock::showWays() {
    // The view model needs a run's input to tell the way; before the first run, automatic is
    // marked.
    const auto way =
        run_ ? guided_.duzedurid().bailoutWay(mode_, run_->input) : ostrakel::BailoutWay::automatic;
    for (auto& [w, button] : ways_) {
        // No button group ties these buttons together, so this loop is what unchecks the others.
        button->setChecked(w == way);
    }
}

void BailoutBlock::choicesChanged() {
    showWays();
    const auto& choices = guided_.duzedurid().bailoutChoices();
    const auto at = choices.find(mode_);
    // Choices are kept per mode but announced by one common field, so a change to another mode's
    // choice ends here without a new run.
    const bool unchanged = at == choices.end() ? !shownChoice_.has_value()
                                               : shownChoice_ && *shownChoice_ == at->second;
    if (!run_ || unchanged) {
        return;
    }
    setStale(true);
    // Numbers the request so that only the latest answer counts: if request 2 starts before answer
    // 1 arrives, that answer finds the counter at 2 and is dropped.
    const int asked = ++*generation_;
    // Held weakly, so a waiting callback does not keep the counter alive after the block has let
    // go of it.
    std::weak_ptr<int> generation = generation_;
    QPointer<BailoutBlock> self(this);
    guided_.duzedurid().runAsync(
        mode_, [self, generation, asked](std::optional<ostrakel::DuzeduridRun> run) {
            const auto alive = generation.lock();
            if (!alive || *alive != asked || !self || !run || !run->summary.bailout) {
                return;
            }
            // The tree is read again now, not captured at the request, and `show` also records the
            // current choice as the shown one. Listeners to `recomputed` therefore find the block
            // already updated.
            self->show(*run, self->guided_.duzedurid().tree(self->mode_));
            emit self->recomputed();
        });
}

void BailoutBlock::setStale(bool stale) {
    stale_ = stale;
    staleNote_->setVisible(stale);
    staleNote_->setText(stale ? GuidedUi::pt("Пересчёт бейлаута…", "Recalculating the bailout…")
                              : QString());
    GuidedUi::fade(*numbers_, stale ? 0.4 : 1.0);
    GuidedUi::fade(*gasLeft_, stale ? 0.4 : 1.0);
}

} // namespace trevanor
