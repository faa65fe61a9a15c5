// The turn-rule step with its turn preview, and the team preview.
#include "trevanor/guided/turn_rule_view.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

namespace {

using GuidedUi::pt;

// Computes a plan from the current answers away from the main thread and shows parts of it inside
// two steps: the turn line under the rule choices, and the team list. GuidedPreview is the shared
// engine. It compares a key of the answers with the key asked for and the key shown, starts a run
// only when needed, and emits arrived() when the run ends. RuleNode and TeamPreview each own one,
// update it when the guided file changes or the widget is shown, and stop it when hidden. The last
// result stays up, dimmed, until a newer one arrives.
constexpr std::chrono::seconds previewTimeout{20};

/// Before the cylinders step is answered the run breathes the set the planner proposes: its
/// turn is not yet the plan's, whose cylinders the diver may still change.
constexpr ostrakel::TextId proposedSetText{30890};

// Needs calling with false as well as true: RuleNode keeps one label for its whole life, and it
// would stay faded after a fresh result.
void dim(QWidget* widget, bool stale) {
    GuidedUi::fade(*widget, stale ? 0.4 : 1.0);
}

QLabel* busyMark(QWidget* parent) {
    auto* busy = new QLabel(QStringLiteral("\u23f3 ") + pt("Считаем…", "Calculating…"), parent);
    busy->setObjectName("plan.preview.busy");
    GuidedUi::small(busy, false, true);
    return busy;
}

} // namespace

// With whole set, all the answers become part of the key, so any edit makes the preview old.
GuidedPreview::GuidedPreview(Store& store, ostrakel::ProvMode mode, bool whole, QObject* parent)
    : QObject(parent), store_(store), mode_(mode), whole_(whole),
      run_(new OffMainRun(store.calcPool(), this)) {}

// The run's callbacks capture this and write its members, so the run is cancelled before those
// members are destroyed.
GuidedPreview::~GuidedPreview() {
    run_->cancel();
}

// Gathers what the shown result depends on. Two equal keys mean that no new run is needed, so an
// answer that affects the preview has to be covered here or by runKey(), or its edit would go
// unnoticed.
GuidedPreview::Key GuidedPreview::key() const {
    auto& model = store_.guided().duzedurid();
    const auto tree = model.tree(mode_);
    const auto& a = tree.answers;
    // The values are positional and must keep the order of Key's members. Without whole_ the slot
    // for the full answers is empty in every key and so never makes two keys differ. The branch
    // slot records only that a choice was made, not which.
    return Key{a.gasRule,
               a.turnFraction,
               a.depth,
               a.time,
               whole_ ? std::optional(a) : std::nullopt,
               a.branch.has_value(),
               ostrakel::DuzeduridMapper::runKey(tree, model.context())};
}

// False while there is no summary, because nothing shown can be old yet; the callers test for a
// missing summary themselves.
bool GuidedPreview::stale() const {
    return summary_ && !(shownKey_ == key());
}

// Forgetting the asked key matters: if it stayed, the next update() with the same answers would
// take the cancelled run for one still under way and start nothing. The last summary and its key
// are kept.
void GuidedPreview::stop() {
    run_->cancel();
    asked_.reset();
}

void GuidedPreview::update() {
    const Key k = key();
    // Skips when this key is already being computed, or when nothing is running and it is the one
    // shown. If A is shown, B is running and the answers go back to A, neither case holds and A is
    // asked for again, so B does not remain the awaited result.
    if ((asked_ && *asked_ == k) || (!asked_ && shownKey_ == k)) {
        return;
    }
    asked_ = k;
    auto& model = store_.guided().duzedurid();
    // The tree and the context are copied here and captured by value, so the work on the pool does
    // not read the model while the diver edits it.
    const auto tree = model.tree(mode_);
    const auto context = model.context();
    // Counts runs started, including those that are later cancelled or fail.
    ++runs_;
    run_->start(
        pause, previewTimeout,
        [tree, context](const ostrakel::CancellationToken&) {
            return std::make_shared<const ostrakel::DuzeduridRun>(
                ostrakel::DuzeduridMapper::run(tree, context));
        },
        [this, k](std::shared_ptr<const ostrakel::DuzeduridRun> run) {
            asked_.reset();
            // The summary has to be copied before the run is moved on the next line, which leaves
            // the pointer empty.
            summary_ = run->summary;
            shownRun_ = std::move(run);
            // The key stored is the one captured at the start, not the present one, so answers
            // edited during the run make stale() true straight away. The signal follows once all
            // the members agree.
            shownKey_ = k;
            emit arrived();
        },
        [this](std::exception_ptr) {
            // A preview that did not finish in time leaves the last one, still marked old.
            asked_.reset();
            // The views redraw after a failure too. The shown key is unchanged, so a later
            // update() with the same answers starts another run.
            emit arrived();
        });
}

// Builds the rows once from the given lines and keeps no link to them; TeamPreview makes a new
// widget whenever the team has to be redrawn.
TeamLines::TeamLines(const std::vector<ostrakel::MemberLine>& lines, bool vizu, QWidget* parent)
    : QWidget(parent) {
    setObjectName("plan.team");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* head = new QLabel(pt("Команда", "Team"), this);
    GuidedUi::small(head, true, true);
    column->addWidget(head);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        // The first flag is not the position in the list: it marks the diver whom the note under
        // the row is about, who can stand on any row.
        auto* icon =
            new QLabel(line.first ? QStringLiteral("\u2757") : QStringLiteral("\U0001F464"), this);
        GuidedUi::tone(icon, line.first ? GuidedUi::Tone::orange : GuidedUi::Tone::secondary);
        auto* name = new QLabel(line.name.empty() ? QStringLiteral("\u2014") : q(line.name), this);
        // The names are numbered by index because members' own names can be empty or the same.
        name->setObjectName("plan.team.name." + QString::number(i));
        QFont font = name->font();
        font.setBold(line.first);
        name->setFont(font);
        // Imperial rates go through the unit helper; otherwise the figure is rounded first and
        // then formatted as a number.
        const QString rate =
            ostrakel::Units::isImperial()
                ? q(ostrakel::Units::number(line.sac, ostrakel::UnitQuantity::gasRate))
                : q(ostrakel::I18n::number(GuidedUi::round1(line.sac)));
        auto* rmv = new QLabel("RMV " + rate, this);
        GuidedUi::small(rmv, false, true);
        row->addWidget(icon);
        row->addWidget(name);
        row->addWidget(rmv);
        row->addStretch(1);
        // A member without a pressure gets no label at all. In the cave mode the figure is
        // introduced as a turn, elsewhere as a reserve.
        if (line.bar) {
            auto* bar = new QLabel((vizu ? QStringLiteral("\u21ba ") : pt("резерв ", "reserve ")) +
                                       q(ostrakel::NodeValue::pressure(*line.bar)),
                                   this);
            bar->setObjectName("plan.team.bar." + QString::number(i));
            if (!line.sufficient) {
                GuidedUi::tone(bar, GuidedUi::Tone::red);
            }
            row->addWidget(bar);
        }
        column->addLayout(row);
        if (line.first) {
            auto* note = new QLabel(vizu ? pt("разворот по нему", "the team turns on this diver")
                                         : pt("наименьший запас", "smallest reserve"),
                                    this);
            note->setObjectName("plan.team.first");
            GuidedUi::small(note);
            GuidedUi::tone(note, GuidedUi::Tone::orange);
            column->addWidget(note);
        }
    }
}

// Creates every widget once, including those that start hidden; from then on refresh() only
// changes texts, checks and visibility. The buttons and labels must all exist before the closing
// refresh(), which touches each of them.
RuleNode::RuleNode(Store& store, ostrakel::ProvMode mode, QWidget* parent)
    : QWidget(parent), store_(store), mode_(mode),
      preview_(new GuidedPreview(store, mode, false, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Only the offered rules get a button. If the stored rule is not among them, no button is
    // checked.
    for (const auto rule : ostrakel::TurnRules::offered) {
        auto* button = new QPushButton(this);
        button->setObjectName("plan.rule." + q(ostrakel::rawValue(rule)));
        button->setCheckable(true);
        button->setFlat(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px; }"));
        connect(button, &QPushButton::clicked, this, [this, rule] {
            set([rule](ostrakel::TreeAnswers a) {
                a.gasRule = rule;
                // A first switch to the custom rule starts at 25 %. A share set earlier is kept,
                // so trying another rule and coming back does not lose it.
                if (rule == ostrakel::TurnRule::custom && !a.turnFraction) {
                    a.turnFraction = 0.25;
                }
                return a;
            });
        });
        rules_.emplace_back(rule, button);
        column->addWidget(button);
    }
    retired_ = new QLabel(this);
    retired_->setObjectName("turn-rule-retired");
    retired_->setWordWrap(true);
    GuidedUi::small(retired_);
    GuidedUi::tone(retired_, GuidedUi::Tone::red);
    column->addWidget(retired_);
    soft_ = new QLabel(this);
    soft_->setObjectName("turn-rule-soft");
    soft_->setWordWrap(true);
    GuidedUi::small(soft_);
    GuidedUi::tone(soft_, GuidedUi::Tone::red);
    column->addWidget(soft_);
    share_ = new QWidget(this);
    auto* shareColumn = new QVBoxLayout(share_);
    shareColumn->setContentsMargins(0, 0, 0, 0);
    auto* shareRow = new QHBoxLayout;
    shareValue_ = new QLabel(share_);
    shareValue_->setObjectName("plan.rule.share");
    shareMinus_ = new QPushButton(QStringLiteral("\u2212"), share_);
    shareMinus_->setObjectName("plan.rule.share-");
    sharePlus_ = new QPushButton(QStringLiteral("+"), share_);
    sharePlus_->setObjectName("plan.rule.share+");
    for (auto* b : {shareMinus_, sharePlus_}) {
        b->setFixedWidth(32);
        b->setFocusPolicy(Qt::TabFocus);
    }
    // Steps in whole percent from the stored share, read at the moment of the click. With none
    // stored, 1/3 rounds to 33, a press on minus gives 32, and 0.32 is stored.
    const auto stepShare = [this](int direction) {
        const auto a = store_.guided().duzedurid().tree(mode_).answers;
        // The fallback must match the one in refresh(), or the first press would step from a
        // number other than the one on screen.
        const double f = a.turnFraction.value_or(1.0 / 3.0);
        // Rounding comes before the step, so a share such as 0.333 moves to a whole percent
        // instead of carrying its fraction along. The result is held between 10 and 33.
        const double v = std::clamp(std::round(f * 100) + direction, 10.0, 33.0);
        set([v](ostrakel::TreeAnswers answers) {
            answers.turnFraction = std::min(v, 33.0) / 100;
            return answers;
        });
    };
    // The wrapping lambda takes no argument, so the checked flag that clicked() carries cannot end
    // up as the direction.
    connect(shareMinus_, &QPushButton::clicked, this, [stepShare] { stepShare(-1); });
    connect(sharePlus_, &QPushButton::clicked, this, [stepShare] { stepShare(1); });
    shareRow->addWidget(shareValue_, 1);
    shareRow->addWidget(shareMinus_);
    shareRow->addWidget(sharePlus_);
    shareColumn->addLayout(shareRow);
    auto* shareNote = new QLabel(pt("Доля газа на проникновение, 10…33 % (не мягче 1/3)",
                                    "Share of gas going in, 10…33 % (not softer than 1/3)"),
                                 share_);
    shareNote->setWordWrap(true);
    GuidedUi::small(shareNote, false, true);
    shareColumn->addWidget(shareNote);
    column->addWidget(share_);
    busy_ = busyMark(this);
    column->addWidget(busy_);
    turn_ = new QLabel(this);
    turn_->setObjectName("plan.rule.preview");
    turn_->setWordWrap(true);
    GuidedUi::small(turn_, false, true);
    column->addWidget(turn_);
    connect(&store_.guided(), &StoreGuided::changed, this, [this](int field) {
        if (field == static_cast<int>(ostrakel::DuzeduridField::file)) {
            refresh();
        }
    });
    // Only redraws. Calling refresh() here would also call update(), and after a failed run that
    // would start the same run again, over and over.
    connect(preview_, &GuidedPreview::arrived, this, [this] { drawPreview(); });
    refresh();
}

void RuleNode::hideEvent(QHideEvent* event) {
    preview_->stop();
    QWidget::hideEvent(event);
}

// The answers may have changed while the step was hidden, and stop() dropped any run then under
// way, so both the controls and the preview are brought up to date.
void RuleNode::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

// Every edit made on this step goes through here, so the view model records it against the rule
// step. The change receives the answers and must return them whole, with the rest untouched.
void RuleNode::set(const std::function<ostrakel::TreeAnswers(ostrakel::TreeAnswers)>& change) {
    store_.guided().duzedurid().edit(mode_, ostrakel::ProvNode::rule, change);
}

// Redraws the step from the stored answers alone, so it can be called at any time and as often as
// needed.
void RuleNode::refresh() {
    const auto a = store_.guided().duzedurid().tree(mode_).answers;
    for (auto& [rule, button] : rules_) {
        const bool on = rule == a.gasRule;
        // setChecked() does not emit clicked(), so updating the buttons here does not lead back
        // into an edit.
        button->setChecked(on);
        button->setText((on ? QStringLiteral("\u25c9  ") : QStringLiteral("\u25cb  ")) +
                        q(ostrakel::PT::rule(rule)));
    }
    const bool retired = ostrakel::TurnRules::retired(a.gasRule);
    retired_->setVisible(retired);
    retired_->setText(retired
                          ? q(ostrakel::VizuExtraText::text(ostrakel::TurnRules::retiredNoticeKey))
                          : QString());
    const bool custom = a.gasRule == ostrakel::TurnRule::custom;
    // The share is dereferenced two lines down, so this relies on softShare() being false when
    // none is set. It is asked only under the custom rule, since the other rules do not use the
    // share.
    const bool soft = custom && ostrakel::TurnRules::softShare(a.turnFraction);
    soft_->setVisible(soft);
    soft_->setText(soft ? q(ostrakel::Vizu::softShareText(*a.turnFraction)) : QString());
    share_->setVisible(custom);
    // Rounded as in stepShare(), and the button limits below repeat its bounds: 25 leaves both
    // buttons enabled, while an unset share shows 33 and disables plus.
    const int value = static_cast<int>(std::round(a.turnFraction.value_or(1.0 / 3.0) * 100));
    shareValue_->setText(pt("Свой запас", "Own share") + ": " + QString::number(value) + " %");
    shareMinus_->setEnabled(value > 10);
    sharePlus_->setEnabled(value < 33);
    // The drawing does not wait for the run: until arrived() comes, an older turn is shown dimmed
    // beside the busy mark.
    preview_->update();
    drawPreview();
}

// Works only from what it is given, so the line describes the run passed in and not the answers of
// the moment. It returns an empty string when there is nothing to say, and drawPreview() then
// hides the label.
QString RuleNode::turnPreview(const ostrakel::DuzeduridRun* run, ostrakel::TurnRule rule,
                              bool kitChosen) {
    if (!run) {
        return {};
    }
    const QString proposed =
        kitChosen ? QString()
                  : QStringLiteral(" \u00b7 ") + q(ostrakel::I18n::text(proposedSetText));
    // A cave plan's preview is its slate's turn line, so the step and the result name one turn.
    if (run->vizu && run->input.vizu) {
        const auto line = ostrakel::VizuTrackText::turnLine(run->input, *run->vizu);
        // A cave run without a turn line shows nothing; it does not fall back to the cylinder
        // pressures used for the other modes.
        if (!line) {
            return {};
        }
        QString shown = q(ostrakel::PlatformWording::gasWords(*line, run->input)) +
                        QStringLiteral(" \u00b7 ") +
                        q(ostrakel::I18n::text(ostrakel::TextId{1842},
                                               ostrakel::VizuFormat::ruleName(*run->input.vizu)));
        // The rule is the diver's choice; where rock bottom turns the dive sooner, the figure
        // beside the rule's name is not the rule's.
        if (!run->vizu->error && run->vizu->turn &&
            run->vizu->turn->limit == ostrakel::Vizu::TurnLimit::rockBottom) {
            shown += QStringLiteral(" \u00b7 ") + q(ostrakel::I18n::text(ostrakel::TextId{26202}));
        }
        return shown + proposed;
    }
    QStringList turns;
    // Each gas with a turn pressure adds one figure; the others are passed over, and if none has
    // one there is no preview.
    for (const auto& gas : run->summary.gas) {
        if (gas.turnPressure) {
            turns << QStringLiteral("\u21ba ") +
                         q(ostrakel::NodeValue::pressure(*gas.turnPressure));
        }
    }
    if (turns.isEmpty()) {
        return {};
    }
    return pt("Разворот", "Turn") + ": " + turns.join(" · ") + QStringLiteral(" \u00b7 ") +
           q(ostrakel::I18n::text(ostrakel::TextId{1842}, ostrakel::PT::rule(rule))) + proposed;
}

void RuleNode::drawPreview() {
    const auto& summary = preview_->summary();
    const bool stale = preview_->stale();
    // stale() is false when there is no summary, so the first run needs its own test to show the
    // busy mark.
    busy_->setVisible(!summary || stale);
    // An older run is named with the rule it was computed with: the turn of the last rule under
    // the name of the one just chosen would be a figure no run gave.
    turn_->setText(turnPreview(
        preview_->shownRun(),
        preview_->shownRule().value_or(store_.guided().duzedurid().tree(mode_).answers.gasRule),
        preview_->shownKitChosen()));
    turn_->setVisible(!turn_->text().isEmpty());
    dim(turn_, stale);
}

// Asks for the whole key, unlike RuleNode, so an edit to any answer marks the team list as old.
TeamPreview::TeamPreview(Store& store, ostrakel::ProvMode mode, QWidget* parent)
    : QWidget(parent), mode_(mode), preview_(new GuidedPreview(store, mode, true, this)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    connect(&store.guided(), &StoreGuided::changed, this, [this](int field) {
        if (field == static_cast<int>(ostrakel::DuzeduridField::file)) {
            preview_->update();
            draw();
        }
    });
    connect(preview_, &GuidedPreview::arrived, this, [this] { draw(); });
    preview_->update();
    draw();
}

void TeamPreview::hideEvent(QHideEvent* event) {
    preview_->stop();
    QWidget::hideEvent(event);
}

// Hiding cancelled any run under way, so it is asked for again here if the shown result no longer
// matches.
void TeamPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    preview_->update();
    draw();
}

void TeamPreview::draw() {
    // The old list is retired and the pointer cleared before the early return, so a missing or
    // empty team leaves no outdated list and no pointer to a discarded widget.
    GuidedUi::retire(content_);
    content_ = nullptr;
    const auto& summary = preview_->summary();
    if (!summary || summary->team.empty()) {
        return;
    }
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    const bool stale = preview_->stale();
    if (stale) {
        column->addWidget(busyMark(content_));
    }
    auto* lines = new TeamLines(summary->team, mode_ == ostrakel::ProvMode::vizu, content_);
    // Only the lines are faded; the busy mark above them keeps its full strength.
    dim(lines, stale);
    column->addWidget(lines);
    column_->addWidget(content_);
}

} // namespace trevanor
