// The result screen of a guided plan.
#include "trevanor/guided/plan_summary_view.hpp"

#include "trevanor/cave/ux/vizu_ux_fix.hpp"
#include "trevanor/cave/wizard/vizu_verdict_card.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/bailout_block.hpp"
#include "trevanor/guided/gas_left_block.hpp"
#include "trevanor/guided/guided_run.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/plan_slate_sheet.hpp"
#include "trevanor/guided/plan_summary_text.hpp"
#include "trevanor/guided/prov_profile_chart.hpp"
#include "trevanor/guided/turn_rule_view.hpp"
#include "trevanor/planner/share_plan_sheet.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/docs/no_deco_lines.hpp"
#include "ostrakel/docs/ow_bottom_typed.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

using ostrakel::ProvMode;
using ostrakel::ProvNode;
using PlanSummaryText::Word;
using Tone = GuidedUi::Tone;

QString w(Word word) {
    return q(PlanSummaryText::word(word));
}

// Names from plans, shares and sites are shown as typed, never as markup.
QLabel* plain(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    // The quick edit's caption passes null and keeps no object name. Named labels matter beyond
    // styling: answerTexts and restale find them again with findChild, so a name changed at its
    // creation has to be changed there too, or every in-place update turns into a full rebuild.
    if (name) {
        label->setObjectName(name);
    }
    return label;
}

QLabel* banner(const QString& text, const char* name, Tone tone, bool semibold, QWidget* parent) {
    auto* label = plain(text, name, parent);
    GuidedUi::small(label, semibold);
    GuidedUi::tone(label, tone);
    // The colour is read back after the tone has been set, so the order of these calls matters.
    // The background is that same text colour at alpha 31 of 255, about 12 percent, which gives a
    // red banner a pale red ground without a second colour table.
    const QColor colour = label->palette().color(QPalette::WindowText);
    label->setStyleSheet(QStringLiteral("QLabel{padding:8px;border-radius:10px;background:"
                                        "rgba(%1,%2,%3,31);}")
                             .arg(colour.red())
                             .arg(colour.green())
                             .arg(colour.blue()));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

// The head's texts that follow the answers rather than the computed plan.
QString modelText(const ostrakel::ModeTree& tree) {
    // Any algorithm other than "vpm" falls through to the pair of gfLow and gfHigh, so a further
    // algorithm would be shown as that pair until it gets a branch here.
    return tree.answers.algorithm == "vpm"
               ? QStringLiteral("VPM-B")
               : q(ostrakel::PT::gfValue(tree.answers.gfLow, tree.answers.gfHigh));
}

QString ppO2Text(const ostrakel::ModeTree& tree, const ostrakel::DuzeduridViewModel& vm) {
    const auto settings = ostrakel::DuzeduridMapper::settings(tree, vm.context());
    return q(ostrakel::PT::ppO2Plan(
        ostrakel::I18n::decimal(settings.bottomPpO2Max, ostrakel::Digits(1)),
        ostrakel::I18n::decimal(settings.decoSwitchPpO2, ostrakel::Digits(1))));
}

/// {0} the bottom time the cave route's swim gives, descent included, with its unit.
constexpr ostrakel::TextId routeTimeText{30550};

/// The typed time, or on a route of a set penetration the bottom time its swim gives: the built
/// plan's, as its time line names it beside the way in and out; the route's levels until then.
QString quickTimeText(const ostrakel::ModeTree& tree, const ostrakel::DuzeduridViewModel& vm,
                      ProvMode mode) {
    // The answer comes from the first of three sources that applies: the typed minutes when the
    // route does not set the time, then the figure of the cached cave run, then the bottom time
    // worked out from the mapped input.
    if (!ostrakel::DuzeduridMapper::routeSetsTime(tree)) {
        return q(PlanSummaryText::minutesText(tree.answers.time));
    }
    // While the tree is stale the cached run belongs to the earlier answers, so its figure is
    // passed over. A missing run, a run without a cave result, one in error or one that yields no
    // figure falls through to the estimate below in the same way.
    if (!tree.stale) {
        if (const auto run = vm.cachedRun(mode); run && run->vizu && !run->vizu->error) {
            if (const auto figure = ostrakel::VizuFormatter::routeBottomTime(*run->vizu)) {
                return q(ostrakel::I18n::text(routeTimeText, *figure));
            }
        }
    }
    // Until then the whole minutes the plan's name gives the levels, as the built plan names them.
    const double minutes = ostrakel::PlanFormatter::bottomTimeMinutes(
        ostrakel::DuzeduridMapper::input(tree, vm.context()));
    return q(ostrakel::I18n::text(routeTimeText, ostrakel::PlanFormatter::clock(minutes)));
}

/// {0} whole minutes: the no-stop limit offered as the time.
constexpr ostrakel::TextId useLimitText{882};

/// {0} the bottom time in minutes, descent included: what the typed time means.
constexpr ostrakel::TextId timeMeaningText{20101};

/// Under the typed time, what it means and the bottom time the plan's name and print give, as
/// the time step says it; nothing on a route, whose time text says it already.
QString quickTimeMeaning(const ostrakel::ModeTree& tree, const ostrakel::DuzeduridViewModel& vm) {
    // The empty string is a signal to the callers: quickEdit and answerTexts both hide the label
    // on it, so a route does not leave a blank line under the buttons.
    if (ostrakel::DuzeduridMapper::routeSetsTime(tree)) {
        return {};
    }
    const double bottom = ostrakel::PlanFormatter::bottomTimeMinutes(
        ostrakel::DuzeduridMapper::input(tree, vm.context()));
    return q(ostrakel::I18n::text(timeMeaningText, ostrakel::roundedInt64(bottom).value_or(0)));
}

/// The time buttons change nothing on a route that sets its own time, so they are not offered.
void showTimeButtons(QWidget& box, const ostrakel::ModeTree& tree) {
    // The buttons are looked up by name below the given widget, which lets quickEdit pass its own
    // box and answerTexts the whole content. A button that is not found is skipped, so a call made
    // before the buttons exist would do nothing.
    const bool typed = !ostrakel::DuzeduridMapper::routeSetsTime(tree);
    for (const auto* name : {"plan.quick.timeMinus", "plan.quick.timePlus"}) {
        if (auto* b = box.findChild<QPushButton*>(QLatin1String(name))) {
            b->setVisible(typed);
        }
    }
}

/// Numbers of a plan out of date are dimmed.
void dim(QWidget& result, bool outOfDate) {
    // The opacity is set on both paths, 0.45 or back to 1.0, because restale reuses the same
    // widget when a plan becomes current again.
    GuidedUi::fade(result, outOfDate ? 0.45 : 1.0);
}

std::string waterWord(ostrakel::WaterType water) {
    // Named as the water step names it: the standard's density is salt water there.
    switch (water) {
    case ostrakel::WaterType::fresh:
        return ostrakel::I18n::text(24052);
    case ostrakel::WaterType::salt:
    case ostrakel::WaterType::en13319:
        return ostrakel::I18n::text(24053);
    }
    // Reached only by a value outside the three enumerators, which is then named as salt water.
    // The switch has no default, so a compiler can still point out an enumerator added later.
    return ostrakel::I18n::text(24053);
}

/// The line that opens the water and altitude step: it says "defaults" only of what the diver
/// left unchosen; nothing once both are chosen.
std::optional<std::string> envLine(const ostrakel::ModeTree& tree) {
    const auto& a = tree.answers;
    // A stored water word that waterTypeFromString does not recognise counts as not chosen. With
    // an altitude set, such a tree gets the altitude line instead of no line at all.
    const auto water = a.water ? ostrakel::waterTypeFromString(*a.water) : std::nullopt;
    if (water && a.altitudeM) {
        return std::nullopt;
    }
    // From here at least one of the two is open. With water chosen the line names the water, with
    // only the altitude chosen it names the altitude, and with neither it is the general default
    // text.
    if (water) {
        return ostrakel::I18n::text(24050, waterWord(*water));
    }
    if (a.altitudeM) {
        return ostrakel::I18n::text(24051, ostrakel::NodeValue::depth(*a.altitudeM));
    }
    return ostrakel::FourSectionNav::text("gEnvDefault", ostrakel::I18n::language());
}

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

ostrakel::GasRemaining::RowName gasName(const ostrakel::DuzeduridRun& run,
                                        const ostrakel::ModeTree& tree) {
    const auto labels = ostrakel::CylinderLabels::of(tree, run.input);
    // Labels, tree and input are captured by value, since the returned function is handed to
    // blocks that stay on screen after rebuild has returned and its local run and shown tree are
    // gone.
    return [labels, tree, input = run.input](const ostrakel::GasRemaining::Row& row) {
        // A negative row index stands for the loop's own cylinder, which has a fixed id; other
        // rows get their id from the tree and the input. An id without a label falls back to the
        // default name for that row.
        const std::string id = row.index < 0
                                   ? std::string(ostrakel::DuzeduridMapper::loopO2Id)
                                   : ostrakel::DuzeduridMapper::gasId(tree, input, row.index);
        const auto found = labels.find(id);
        return found != labels.end() ? found->second
                                     : ostrakel::GasRemaining::defaultName(input, row);
    };
}

} // namespace

// This is what makes two requests for a run the same: the shown tree, the unit system and the
// bailout choice. Whatever else changes on the screen does not ask for a new computation.
bool PlanSummaryView::Key::operator==(const Key& other) const {
    return tree == other.tree && units == other.units && bailout == other.bailout;
}

// Drawing and computing form a loop. A store signal leads to refresh, which updates or rebuilds
// the widgets and then calls request; request awaits the run, the model caches and announces it,
// and the resulting signal brings refresh back to draw the run's figures. Two keys end the loop:
// drawn_ stops a redraw of the same content and requested_ stops a second request for the same
// run.
PlanSummaryView::PlanSummaryView(Store& store, ProvMode mode, Go go, QWidget* parent)
    : QWidget(parent), store_(store), mode_(mode), go_(std::move(go)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // The signal's argument is ignored, so a change that does not concern this view's mode also
    // arrives here. The comparison with drawn_ in refresh makes such a call end without touching
    // the widgets.
    connect(&store_.guided(), &StoreGuided::changed, this, [this](int) { refresh(); });
    connect(&store_, &Store::unitsChanged, this, [this] { refresh(); });
    connect(&store_, &Store::languageChanged, this, [this] { refresh(); });
    refresh();
}

PlanSummaryView::~PlanSummaryView() = default;

void PlanSummaryView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // request gives up while the view is hidden, so a plan refreshed in that time has no run asked
    // for yet. Asking again on show closes that gap; without it the table would wait for the next
    // change of the store.
    request();
}

bool PlanSummaryView::stale() const {
    return store_.guided().duzedurid().tree(mode_).stale.has_value();
}

void PlanSummaryView::request() {
    auto& vm = store_.guided().duzedurid();
    // The run is asked for the tree whose numbers are shown, not for the answers typed since.
    // Typing into a stale plan therefore leaves the key as it was and starts nothing.
    const auto shown = vm.shownTree(mode_);
    if (!shown.summary || !isVisible()) {
        return;
    }
    std::optional<ostrakel::BailoutChoice> choice;
    if (const auto it = vm.bailoutChoices().find(mode_); it != vm.bailoutChoices().end()) {
        choice = it->second;
    }
    Key key{shown, int(ostrakel::Units::system()), choice};
    if (requested_ && *requested_ == key) {
        return;
    }
    // The key is stored before the wait begins, so any refresh that comes in during it finds an
    // equal key and does not ask again. The same key is not asked twice in a row, whatever the
    // first request brought.
    requested_ = std::move(key);
    // The model caches the run and announces it; the redraw reads it back.
    GuidedRun::await(store_, mode_, this, [](std::optional<ostrakel::DuzeduridRun>) {});
}

void PlanSummaryView::refresh() {
    auto& vm = store_.guided().duzedurid();
    const bool nowStale = stale();
    // The sheets are closed on the step from current to stale, not on each refresh of a stale
    // plan. That is why wasStale_ is updated after this test and not before it.
    if (nowStale && !wasStale_) {
        // Numbers that no longer match the answers never stay on a sheet.
        if (slateSheet_) {
            slateSheet_->close();
        }
        if (shareSheet_) {
            shareSheet_->close();
        }
    }
    wasStale_ = nowStale;
    // The screen is rebuilt only when something it shows changed.
    const auto tree = vm.tree(mode_);
    // The two trees part once the plan is stale: tree holds the answers as they stand now, shown
    // those the numbers were computed for. The quick edit and the head read the first, the figures
    // and tables the second.
    const auto shown = vm.shownTree(mode_);
    const auto run = vm.cachedRun(mode_);
    const auto mark = [&](const std::map<ProvMode, ostrakel::PlanSummary>& m) {
        const auto it = m.find(mode_);
        return it == m.end() ? std::optional<ostrakel::PlanSummary>() : it->second;
    };
    // The key stands for everything the screen draws from the store. The run is represented by its
    // summary, the length of its profile and whether it has a bailout, not by a full copy. A new
    // element on the screen needs its source in this key, or a change of it alone would not be
    // drawn.
    Drawn key{tree,
              shown,
              run ? std::optional(run->summary) : std::nullopt,
              run ? run->result.profile().size() : 0,
              run && run->bailout,
              mark(vm.savedFor()),
              mark(vm.divedFor()),
              vm.computing().has_value(),
              int(ostrakel::Units::system()),
              ostrakel::I18n::language()};
    if (!drawn_ || !(*drawn_ == key) || !content_) {
        // The cheap updates are tried first and each returns false when it does not fit. Both
        // compare against the old key, so drawn_ may be replaced only after they have run.
        const bool inPlace = content_ && drawn_ && (retext(*drawn_, key) || restale(*drawn_, key));
        drawn_ = std::move(key);
        if (!inPlace) {
            rebuild();
        }
    }
    // This runs even when nothing was redrawn: the bailout choice is part of the request's key but
    // not of the drawn one, so a new choice may call for a run while the screen still looks the
    // same.
    request();
}

bool PlanSummaryView::sameBesidesAnswers(const Drawn& was, const Drawn& now) const {
    // Without a summary the last rebuild left an empty, hidden content, so there are no labels to
    // update in place.
    if (!was.shown.summary) {
        return false;
    }
    // The new key gets the old answers put in and must then equal the old key, which proves that
    // the tree is the only difference. The water and altitude line is compared separately because
    // it is drawn from the tree, and its button can appear, vanish or change its text.
    Drawn same = now;
    same.tree = was.tree;
    if (!(same == was) || envLine(was.tree) != envLine(now.tree)) {
        return false;
    }
    // The recreational limit banner quotes the answers: that head is drawn anew. It reads the
    // run's figures once there are any, as the drawing does.
    const ostrakel::PlanSummary& figures = was.run ? *was.run : *was.shown.summary;
    // In the recreational mode an ndl of -4 gives false here and so forces a rebuild, while 0, a
    // positive value or none at all lets the in-place update go ahead.
    return !(mode_ == ProvMode::rec && figures.ndl && *figures.ndl < 0);
}

bool PlanSummaryView::answerTexts(const ostrakel::ModeTree& tree) {
    auto* depth = content_->findChild<QLabel*>(QStringLiteral("plan.quick.depth"));
    auto* time = content_->findChild<QLabel*>(QStringLiteral("plan.quick.time"));
    auto* model = content_->findChild<QPushButton*>(QStringLiteral("plan.planGf"));
    auto* ppo2 = content_->findChild<QLabel*>(QStringLiteral("plan.planPpO2"));
    // All four lookups are done before the first text is written, so a missing label leaves the
    // head untouched and the caller rebuilds. The line about the time's meaning is looked up later
    // and may be absent.
    if (!depth || !time || !model || !ppo2) {
        return false;
    }
    depth->setText(q(ostrakel::NodeValue::depth(tree.answers.depth)));
    time->setText(quickTimeText(tree, store_.guided().duzedurid(), mode_));
    if (auto* meaning = content_->findChild<QLabel*>(QStringLiteral("plan.quick.timeMeaning"))) {
        const QString text = quickTimeMeaning(tree, store_.guided().duzedurid());
        meaning->setText(text);
        meaning->setVisible(!text.isEmpty());
    }
    showTimeButtons(*content_, tree);
    model->setText(modelText(tree));
    ppo2->setText(ppO2Text(tree, store_.guided().duzedurid()));
    return true;
}

// answerTexts stands last in the chain because it writes to the labels; it must not run before the
// other conditions have shown that the new answers may be put into the existing widgets.
bool PlanSummaryView::retext(const Drawn& was, const Drawn& now) {
    // While the plan is out of date its numbers are the previous plan's: an answer typed then
    // changes only the head's answer texts, so the result block stays as it is drawn.
    return was.tree.stale && now.tree.stale && sameBesidesAnswers(was, now) &&
           answerTexts(now.tree);
}

// Handles the plan turning stale or current again while its numbers stay the same: the note, the
// dimming, the suggestions and the action row are switched in place, and the tables and the chart
// are left alone. When both keys are stale or both are current it declines, the first of these
// cases being retext's.
bool PlanSummaryView::restale(const Drawn& was, const Drawn& now) {
    const bool isStale = now.tree.stale.has_value();
    if (was.tree.stale.has_value() == isStale || !sameBesidesAnswers(was, now)) {
        return false;
    }
    const auto run = store_.guided().duzedurid().cachedRun(mode_);
    auto* note = content_->findChild<QLabel*>(QStringLiteral("plan.staleNumbers"));
    auto* result = content_->findChild<QWidget*>(QStringLiteral("plan.result"));
    auto* advice = content_->findChild<QWidget*>(QStringLiteral("plan.adviceBox"));
    auto* column = qobject_cast<QVBoxLayout*>(content_->layout());
    if (!note || !result || !advice || !advice->layout() || !actions_ || !column ||
        !answerTexts(now.tree)) {
        return false;
    }
    note->setVisible(isStale);
    dim(*result, isStale);
    // Suggestion cards are hidden, not discarded, when the plan turns stale. When it is current
    // again they are shown once more if the tree equals the one they were made for; with any other
    // tree they are retired here and made anew below.
    if (advice_ && !(isStale || (adviceTree_ && *adviceTree_ == now.tree))) {
        GuidedUi::retire(advice_);
        advice_ = nullptr;
        adviceTree_.reset();
    }
    if (advice_) {
        // Past this point there are three outcomes: existing cards follow the stale state, missing
        // cards are built if the plan is current and has a run, and otherwise the box stays empty
        // until the run arrives.
        advice_->setVisible(!isStale);
    } else if (run && !isStale) {
        advice_ = suggestions(now.tree, *run);
        adviceTree_ = now.tree;
        advice->layout()->addWidget(advice_);
    }
    // The summary can be dereferenced because sameBesidesAnswers has already turned away a drawing
    // without one and required the shown tree to be unchanged. The row is built anew only if the
    // existing one cannot be restated for the new state.
    if (!restateActions(*actions_, *now.shown.summary, run, was.tree.stale.has_value(), isStale)) {
        QWidget* fresh = actions(*now.shown.summary, now.shown, run, isStale);
        // replaceWidget hands back the layout item of the old widget, which the caller has to
        // delete. The old widget itself is not deleted by it, so it is retired separately on the
        // next line.
        delete column->replaceWidget(actions_, fresh);
        GuidedUi::retire(actions_);
        actions_ = fresh;
    }
    return true;
}

void PlanSummaryView::rebuild() {
    auto& vm = store_.guided().duzedurid();
    // A redraw keeps the page where the diver had scrolled it: the bar goes back only as far as
    // the content's rebuild had pulled it up, never over a place put back since (the page come
    // back where it was left, growing as its results come).
    QScrollArea* area = nullptr;
    for (QWidget* up = parentWidget(); up && !area; up = up->parentWidget()) {
        area = qobject_cast<QScrollArea*>(up);
    }
    if (area) {
        // The position is read before the old content goes, since the shrinking page pulls the bar
        // up. With the bar at 800 and pulled to 200, the deferred step sets 800 again; if
        // something has moved it to 900 meanwhile, it stays there. Passing the area as context
        // drops the step if the area is destroyed first.
        const int at = area->verticalScrollBar()->value();
        QTimer::singleShot(0, area, [area, at] {
            if (QScrollBar* bar = area->verticalScrollBar(); bar->value() < at) {
                bar->setValue(at);
            }
        });
    }
    GuidedUi::retire(content_);
    // These widgets lived inside the retired content, so the pointers are cleared with it. restale
    // tests them and would otherwise work on widgets that no longer belong to the screen.
    actions_ = nullptr;
    advice_ = nullptr;
    adviceTree_.reset();
    content_ = new QWidget(this);
    column_->addWidget(content_);
    const auto tree = vm.tree(mode_);
    const auto shown = vm.shownTree(mode_);
    if (!shown.summary) {
        // Without a summary the content stays as an empty hidden widget and not as null, because
        // refresh takes a null content_ as a reason to rebuild on each call.
        content_->hide();
        return;
    }
    const auto& summary = *shown.summary;
    const auto run = vm.cachedRun(mode_);
    // The figures of the plan the table below shows: a kept summary may predate it.
    const ostrakel::PlanSummary& figures = run ? run->summary : summary;
    const bool isStale = tree.stale.has_value();
    // The cylinders are named from the shown tree, the one the run belongs to; the tree as typed
    // may list different gases by now. Without a run the names stay empty.
    const auto names =
        run ? ostrakel::PlanCodes::cylinderNames(shown, run->input) : ostrakel::PlanCodes::Names{};
    const auto split = PlanSummaryText::shortageSplit(figures, run ? &*run : nullptr, names);

    content_->setObjectName("plan.summary");
    auto* col = new QVBoxLayout(content_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(quickEdit());

    auto* model = button(modelText(tree), "plan.planGf", content_);
    connect(model, &QPushButton::clicked, this,
            [this] { store_.guided().duzedurid().open(mode_, ProvNode::gf); });
    col->addWidget(model, 0, Qt::AlignLeft);

    auto* ppo2 = plain(ppO2Text(tree, vm), "plan.planPpO2", content_);
    GuidedUi::small(ppo2, false, true);
    col->addWidget(ppo2);

    // Kept, hidden, while the plan is current: it comes and goes with the answers in place.
    auto* note = plain(w(Word::staleNote), "plan.staleNumbers", content_);
    GuidedUi::small(note);
    GuidedUi::tone(note, Tone::orange);
    note->setVisible(isStale);
    col->addWidget(note);
    if (const auto over = PlanSummaryText::ndlOverLine(figures, shown)) {
        col->addWidget(banner(q(*over), "plan.ndlOver", Tone::red, true, content_));
        const auto limit = figures.noStopLimit;
        // The limit is offered as the recreational planner offers it: a time the quick edit
        // could take, other than the one typed.
        if (limit && *limit >= 1 && *limit <= 300 && double(*limit) != shown.answers.time) {
            auto* use =
                button(q(ostrakel::I18n::text(useLimitText, *limit)), "plan.useNdl", content_);
            // The minutes are copied for the click handler, since figures may refer to a run local
            // to this call. On a press only the time is replaced in the answers handed in, so the
            // other answers pass through unchanged.
            const double minutes = double(*limit);
            connect(use, &QPushButton::clicked, this, [this, minutes] {
                store_.guided().duzedurid().edit(mode_, ProvNode::dt,
                                                 [minutes](ostrakel::TreeAnswers a) {
                                                     a.time = minutes;
                                                     return a;
                                                 });
            });
            col->addWidget(use, 0, Qt::AlignLeft);
        }
    }
    // Banners go into the outer column and not into the result block, so they keep their full
    // strength when the block is dimmed. Their order runs from shortages through dangers to the
    // single joined line for tight reserves.
    for (const auto& line : split.need) {
        col->addWidget(banner(q(line), "plan.gasShort", Tone::red, true, content_));
    }
    for (const auto& line : split.danger) {
        col->addWidget(banner(q(line), "plan.danger", Tone::red, true, content_));
    }
    if (!split.tight.empty()) {
        col->addWidget(banner(q(PlanSummaryText::tightLine(split)), "plan.gasTight", Tone::orange,
                              false, content_));
    }

    // One widget holds all the computed figures so that a single fade covers them and restale can
    // find them by name. The quick edit, the head, the water line and the action buttons stay
    // outside it and remain at full strength.
    auto* result = new QWidget(content_);
    result->setObjectName("plan.result");
    dim(*result, isStale);
    auto* block = new QVBoxLayout(result);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(10);
    if (run && run->vizu && !run->vizu->error) {
        // The cave planner's own card over the same result: the grade the slate's fail mark
        // and the cave planner's check give, never one of the guided planner's making.
        if (const auto track = ostrakel::VizuTrack::of(*run->vizu)) {
            const auto verdict = ostrakel::VizuVerdict::shown(*track, *run->vizu);
            auto* card = new VizuVerdictCard(
                verdict, true, VizuUxFix::dangerReason(verdict, *run->vizu), {}, result);
            card->setObjectName("plan.verdict");
            block->addWidget(card);
        }
    }
    block->addWidget(tiles(figures, run && run->vizu && run->vizu->through));
    if (const auto times = run ? PlanSummaryText::caveTimeLine(*run) : std::nullopt) {
        auto* line = plain(q(*times), "plan.times", result);
        GuidedUi::small(line);
        block->addWidget(line);
    }
    if (run && !run->result.error) {
        block->addWidget(stopsTable(*run));
    }
    // Shown while the summary has gas figures but its run is not cached yet. The range from 0 to 0
    // puts the bar in Qt's busy state without a percentage; the rebuild that follows the run's
    // arrival leaves it out.
    if (!run && !figures.gas.empty()) {
        auto* busy = new QProgressBar(result);
        busy->setObjectName("plan.running");
        busy->setRange(0, 0);
        busy->setMaximumWidth(120);
        busy->setMaximumHeight(8);
        busy->setTextVisible(false);
        block->addWidget(busy);
    }
    if (run) {
        // The same naming function goes to the block of remaining gas and to the bailout block, so
        // one cylinder reads alike in both.
        const auto name = gasName(*run, shown);
        auto* left = new GasLeftBlock(result);
        left->show(run->input, run->result, ostrakel::GasRemaining::Scenario::plan, name, true);
        block->addWidget(left);
        // The planners start from different rates: the gas is named with the one it took.
        if (run->input.settings.mode == ostrakel::BreathingMode::oc && !run->vizu &&
            !run->result.gasUsage.empty()) {
            auto* rates = plain(q(ostrakel::NoDecoLines::rmvLine(run->input.settings)),
                                "plan.gasRates", result);
            GuidedUi::small(rates);
            GuidedUi::tone(rates, GuidedUi::Tone::secondary);
            block->addWidget(rates);
        }
        // A cave run has its turn lines written as on its slate, together with the limit that sets
        // them. Other runs get one line for each cylinder that has a turn pressure, and cylinders
        // without one are passed over.
        if (run->vizu) {
            for (const auto& line : PlanSummaryText::caveTurnLines(*run)) {
                auto* turn = plain(q(line), "plan.turn", result);
                GuidedUi::small(turn, true);
                block->addWidget(turn);
            }
        } else {
            for (const auto& entry : figures.gas) {
                if (!entry.turnPressure) {
                    continue;
                }
                auto* turn = plain(
                    q(ostrakel::PT::turnLine(ostrakel::PlanCodes::cylinder(entry.id, names),
                                             ostrakel::NodeValue::pressure(*entry.turnPressure))),
                    "plan.turn", result);
                GuidedUi::small(turn, true);
                block->addWidget(turn);
            }
        }
        if (figures.bailout) {
            auto* bailout = new BailoutBlock(store_.guided(), mode_, name, result);
            bailout->show(*run, shown);
            block->addWidget(bailout);
        }
    }
    if (!figures.team.empty()) {
        block->addWidget(new TeamLines(figures.team, mode_ == ProvMode::vizu, result));
    }
    // The suggestions are offered for the computed answers only.
    auto* advice = new QWidget(result);
    // The box is made even when there is nothing to put in it: restale looks it up by name and
    // adds the cards to its layout, and without it would have to fall back to a rebuild.
    advice->setObjectName("plan.adviceBox");
    auto* adviceColumn = new QVBoxLayout(advice);
    adviceColumn->setContentsMargins(0, 0, 0, 0);
    if (run && !isStale) {
        advice_ = suggestions(tree, *run);
        adviceTree_ = tree;
        adviceColumn->addWidget(advice_);
    }
    block->addWidget(advice);
    for (std::size_t i = 0; i < split.rest.size(); ++i) {
        // A danger reads as the slate marks it, not as one more note.
        const bool danger = i < split.restDanger.size() && split.restDanger[i];
        auto* warning = plain((danger ? QStringLiteral("\u203C ") : QStringLiteral("\u26A0 ")) +
                                  q(split.rest[i]),
                              "plan.warning", result);
        GuidedUi::small(warning);
        GuidedUi::tone(warning, danger ? Tone::red : Tone::orange);
        block->addWidget(warning);
    }
    if (run && !run->result.error && !run->result.profile().empty()) {
        block->addWidget(new ProvProfileChart(run->input, run->result, run->bailout, result));
    }
    col->addWidget(result);

    if (const auto line = envLine(tree)) {
        auto* env = button(q(*line), "plan.envDefault", content_);
        env->setFlat(true);
        connect(env, &QPushButton::clicked, this,
                [this] { store_.guided().duzedurid().open(mode_, ProvNode::env); });
        col->addWidget(env, 0, Qt::AlignLeft);
    }
    // The action row is given the shown tree's own summary and not the run's figures, just as
    // restale passes it when it restates or replaces the row.
    actions_ = actions(summary, shown, run, isStale);
    col->addWidget(actions_);
    auto* all = button(w(Word::allParams), "plan.allParams", content_);
    connect(all, &QPushButton::clicked, this, &PlanSummaryView::openAll);
    col->addWidget(all, 0, Qt::AlignLeft);
    // A layout shows a new child only after the event loop's next turn.
    content_->show();
}

QWidget* PlanSummaryView::quickEdit() {
    const auto tree = store_.guided().duzedurid().tree(mode_);
    auto* box = new QWidget(content_);
    box->setObjectName("plan.quick");
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* caption = plain(w(Word::quickCaption), nullptr, box);
    GuidedUi::small(caption, true, true);
    col->addWidget(caption);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    // The step is a plain function from answers to answers, so a button holds no values of its own
    // and works on whatever answers the model hands it at the moment of the press. Limits and step
    // sizes stay in PlanSummaryText.
    const auto quick = [&](const QString& sign, const char* name,
                           ostrakel::TreeAnswers (*change)(ostrakel::TreeAnswers)) {
        auto* b = button(sign, name, box);
        connect(b, &QPushButton::clicked, this,
                [this, change] { store_.guided().duzedurid().edit(mode_, ProvNode::dt, change); });
        row->addWidget(b);
    };
    // Each value keeps the width of the widest it can read, so the buttons beside it stay
    // where they are as its digits come and go.
    const auto value = [&](const QString& text, const char* name, const QStringList& widest) {
        auto* label = plain(text, name, box);
        label->setWordWrap(false);
        label->setAlignment(Qt::AlignCenter);
        QFont mono = label->font();
        mono.setStyleHint(QFont::TypeWriter);
        mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
        label->setFont(mono);
        // The width starts from the current text because that can be longer than the listed
        // extremes, as with a route's time. The list includes values such as 149.5 and 299.5 since
        // steps are not snapped to whole units and a decimal can read wider than the upper limit
        // itself.
        int width = label->fontMetrics().horizontalAdvance(text);
        for (const QString& each : widest) {
            width = std::max(width, label->fontMetrics().horizontalAdvance(each));
        }
        label->setMinimumWidth(width + 2);
        row->addWidget(label);
    };
    const QString minus = QStringLiteral("\u2212");
    quick(minus, "plan.quick.depthMinus", &PlanSummaryText::depthDown);
    value(q(ostrakel::NodeValue::depth(tree.answers.depth)), "plan.quick.depth",
          {q(ostrakel::NodeValue::depth(150)), q(ostrakel::NodeValue::depth(149.5))});
    quick(QStringLiteral("+"), "plan.quick.depthPlus", &PlanSummaryText::depthUp);
    row->addSpacing(12);
    row->addStretch(1);
    quick(minus, "plan.quick.timeMinus", &PlanSummaryText::timeDown);
    value(quickTimeText(tree, store_.guided().duzedurid(), mode_), "plan.quick.time",
          {q(PlanSummaryText::minutesText(300)), q(PlanSummaryText::minutesText(299.5))});
    quick(QStringLiteral("+"), "plan.quick.timePlus", &PlanSummaryText::timeUp);
    col->addLayout(row);
    const QString meaningText = quickTimeMeaning(tree, store_.guided().duzedurid());
    // The label is created even for an empty text and just hidden, so that answerTexts can fill
    // and show it when the answers leave the route that set the time.
    auto* meaning = plain(meaningText, "plan.quick.timeMeaning", box);
    GuidedUi::small(meaning, false, true);
    meaning->setWordWrap(true);
    meaning->setVisible(!meaningText.isEmpty());
    col->addWidget(meaning);
    // This has to come after both time buttons were added to the box, because it finds them there
    // by name.
    showTimeButtons(*box, tree);
    return box;
}

QWidget* PlanSummaryView::tiles(const ostrakel::PlanSummary& summary, bool through) {
    // The content is just the first parent: adding the row to the result's layout moves it into
    // that widget, which is how the tiles come to be dimmed with the other figures. The stops
    // table and the suggestions change parent in the same way.
    auto* row = new QWidget(content_);
    row->setObjectName("plan.tiles");
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    for (const auto& t : PlanSummaryText::tiles(summary, mode_, through)) {
        auto* tile = new QFrame(row);
        tile->setObjectName("plan.tile");
        // The dot in the object name is escaped for the style sheet; unescaped it would start a
        // class selector and the rule would not match the tile. Naming the frame also keeps the
        // background off the labels inside it.
        tile->setStyleSheet(QStringLiteral(
            "QFrame#plan\\.tile{border-radius:10px;background:rgba(128,128,128,26);}"));
        auto* col = new QVBoxLayout(tile);
        col->setContentsMargins(4, 8, 4, 8);
        col->setSpacing(2);
        auto* title = plain(q(t.title), "plan.tile.title", tile);
        GuidedUi::small(title, false, true);
        auto* value = plain(q(t.value), "plan.tile.value", tile);
        QFont big = value->font();
        big.setBold(true);
        big.setPointSizeF(big.pointSizeF() * 1.2);
        value->setFont(big);
        if (t.warn) {
            GuidedUi::tone(value, Tone::orange);
        }
        value->setProperty("warn", t.warn);
        for (auto* label : {title, value}) {
            label->setAlignment(Qt::AlignCenter);
            col->addWidget(label);
        }
        if (!t.unit.empty()) {
            auto* unit = plain(q(t.unit), "plan.tile.unit", tile);
            GuidedUi::small(unit, false, true);
            unit->setAlignment(Qt::AlignCenter);
            col->addWidget(unit);
        }
        line->addWidget(tile, 1);
    }
    return row;
}

QWidget* PlanSummaryView::stopsTable(const ostrakel::DuzeduridRun& run) {
    const auto table = PlanSummaryText::stopsTable(run.result, &run.input);
    auto* box = new QWidget(content_);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    auto* title = plain(q(table.title), "plan.stopsTitle", box);
    GuidedUi::small(title, true, true);
    col->addWidget(title);
    if (table.legend) {
        auto* legend = plain(q(*table.legend), "plan.stopsLegend", box);
        GuidedUi::small(legend, false, true);
        col->addWidget(legend);
    }
    // The typed time and the level's row differ: said once, so neither reads as the other's.
    if (const auto held = ostrakel::OwBottomTyped::whereLonger(run.input, run.result)) {
        auto* note = plain(q(*held), "plan.stopsLevelHeld", box);
        GuidedUi::small(note, false, true);
        note->setWordWrap(true);
        col->addWidget(note);
    }
    auto* grid = new QWidget(box);
    grid->setObjectName("plan.stops");
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(8);
    cells->setVerticalSpacing(2);
    // The first three columns get a minimum of 6, 7 and 7 digit widths, so they do not close up
    // around short entries. The remaining width goes to the gas column, which is also the only one
    // allowed to wrap.
    const QFontMetrics metrics(font());
    cells->setColumnMinimumWidth(0, metrics.horizontalAdvance(QLatin1Char('0')) * 6);
    cells->setColumnMinimumWidth(1, metrics.horizontalAdvance(QLatin1Char('0')) * 7);
    cells->setColumnMinimumWidth(2, metrics.horizontalAdvance(QLatin1Char('0')) * 7);
    cells->setColumnStretch(3, 1);
    // The row counter is shared by all calls of the lambda below and moves on by one for the line
    // and by one for each of its notes. With the header in row 0, a first stop with two notes
    // takes rows 1 to 3 and the next stop starts in row 4.
    int r = 0;
    const auto line = [&](const PlanSummaryText::StopLine& l, bool header) {
        const QString texts[] = {q(l.depth), q(l.time), q(l.runtime), q(l.gas)};
        for (int c = 0; c < 4; ++c) {
            auto* cell = plain(texts[c], header ? "plan.stops.head" : "plan.stops.cell", grid);
            cell->setWordWrap(c == 3);
            GuidedUi::small(cell, header);
            cell->setAlignment((c == 1 || c == 2 ? Qt::AlignRight : Qt::AlignLeft) |
                               Qt::AlignVCenter);
            cells->addWidget(cell, r, c);
        }
        ++r;
        for (const auto& note : l.notes) {
            auto* n = plain(q(note), "plan.stops.note", grid);
            GuidedUi::small(n, false, true);
            // A note spans all four columns, so its length does not widen the depth column it
            // starts in.
            cells->addWidget(n, r++, 0, 1, 4);
        }
    };
    line(table.header, true);
    for (const auto& row : table.rows) {
        line(row, false);
    }
    col->addWidget(grid);
    if (table.closing) {
        auto* none = plain(q(*table.closing), "plan.noDeco", box);
        GuidedUi::small(none, false, true);
        col->addWidget(none);
    }
    return box;
}

QWidget* PlanSummaryView::suggestions(const ostrakel::ModeTree& tree,
                                      const ostrakel::DuzeduridRun& run) {
    auto& vm = store_.guided().duzedurid();
    auto* box = new QWidget(content_);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    for (const auto& s : ostrakel::DuzeduridAdvice::all(tree, run, vm.context())) {
        const auto [text, reason] = ostrakel::PT::advice(s);
        // A suggestion the diver has already declined stays visible as a single line without
        // buttons, so the choice can still be seen. The others become cards that can be applied or
        // declined.
        if (ostrakel::DuzeduridAdvice::isKept(tree, s)) {
            auto* kept = plain(q(ostrakel::PT::adviceKept(text)), "plan.adviceKept", box);
            GuidedUi::small(kept, false, true);
            col->addWidget(kept);
            continue;
        }
        auto* card = new QFrame(box);
        card->setObjectName("plan.advice");
        card->setStyleSheet(QStringLiteral(
            "QFrame#plan\\.advice{border-radius:10px;background:rgba(217,108,0,31);}"));
        auto* inner = new QVBoxLayout(card);
        inner->setContentsMargins(8, 8, 8, 8);
        inner->setSpacing(6);
        auto* title = plain(q(ostrakel::PT::adviceTitle(text, reason)), "plan.adviceTitle", card);
        GuidedUi::small(title);
        inner->addWidget(title);
        auto* buttons = new QHBoxLayout;
        auto* apply = button(w(Word::apply), "plan.adviceApply", card);
        apply->setDefault(true);
        auto* keep = button(w(Word::keepMine), "plan.adviceKeep", card);
        // The suggestion is captured by value because the list it comes from ends with the loop.
        // Neither button touches the cards: both tell the model, and the store's change signal
        // brings the redraw.
        connect(apply, &QPushButton::clicked, this,
                [this, s] { store_.guided().duzedurid().applyAdvice(mode_, s); });
        connect(keep, &QPushButton::clicked, this,
                [this, s] { store_.guided().duzedurid().keepAdvice(mode_, s); });
        buttons->addWidget(apply);
        buttons->addWidget(keep);
        buttons->addStretch(1);
        inner->addLayout(buttons);
        col->addWidget(card);
    }
    return box;
}

} // namespace trevanor
