// The extended result cards of a calculated cave plan.
#include "trevanor/cave/vizu_max_result_cards.hpp"

#include "trevanor/cave/vizu_card.hpp"
#include "trevanor/cave/vizu_card_grid.hpp"
#include "trevanor/cave/vizu_compare_body.hpp"
#include "trevanor/cave/vizu_compare_picker.hpp"
#include "trevanor/cave/vizu_map_body.hpp"
#include "trevanor/cave/vizu_max_card_body.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_caves.hpp"
#include "trevanor/state/vizu_passing_target.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/team/vizu_max_report.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QDateTime>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

using namespace ResultWidgets;

namespace {

// Without a site name the date alone has to tell dives apart, so the time of day is added; with a
// site the label is the site, a middle dot and the date without the time.
QString diveLabel(const ostrakel::DiveLogEntry& entry) {
    if (entry.site.empty()) {
        return DateForms::dateTime(entry.date);
    }
    return qs(entry.site) + QStringLiteral(" · ") + DateForms::date(entry.date);
}

} // namespace

// The block stays hidden until `setResult` supplies a plan and its result. After that `rebuild`
// creates the cards from the stored `input_` and `result_`, so a change in the log or the dive
// profiles can refresh the block without a new calculation. `passing_` is created once here,
// outside the content that `rebuild` replaces.
VizuMaxResultCards::VizuMaxResultCards(Store& store, Dives dives, QWidget* parent, Link link)
    : QWidget(parent), store_(store), dives_(std::move(dives)), link_(std::move(link)),
      outer_(new QVBoxLayout(this)), passing_(new VizuPassingTarget(store, this)) {
    setObjectName("vizuMaxResultCards");
    outer_->setContentsMargins(0, 0, 0, 0);
    hide();
    // A dive linked, unlinked or given its profile changes the dives card.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        // `shown_` is empty until the first `setResult`; before that there is no plan whose dives
        // could be listed.
        if ((field == Store::Field::log || field == Store::Field::diveProfiles) && shown_) {
            rebuild();
        }
    });
}

void VizuMaxResultCards::setResult(const ostrakel::PlanInput& input,
                                   const ostrakel::Vizu::VizuResult& result) {
    // The key for "already on screen". Language and units belong to it because the card texts are
    // made while building: switching from metric to imperial with the same result flips
    // `imperial`, the comparison fails and the cards are built again. Whatever else comes to
    // affect the cards has to join this key, or a change in it will be skipped below.
    Shown shown{input, result.inputHash, result.checked, ostrakel::I18n::language(),
                ostrakel::Units::isImperial()};
    if (shown_ && *shown_ == shown) {
        // `result_` is set whenever `shown_` is, so it can be read here. The condition has to
        // match the one in `rebuild`, or a repeated result would show a block that was left
        // without cards.
        setVisible(!result_->error && result_->max);
        return;
    }
    shown_ = std::move(shown);
    input_ = input;
    result_ = result;
    rebuild();
}

void VizuMaxResultCards::makeTarget(double distanceM) {
    // The edit starts from the store's current plan, not from `input_`, the plan the cards were
    // calculated for; the two can differ.
    auto moved = ostrakel::VizuEdit::makeTarget(store_.tech(), distanceM);
    if (!(moved == store_.tech())) {
        store_.setTech(std::move(moved));
    }
}

void VizuMaxResultCards::rebuild() {
    auto* column = Rebuild::freshContent(this, outer_, content_);
    column->setSpacing(12);
    // Covers both the time before the first result and a result that has no extended analysis to
    // show.
    if (!input_ || !result_ || result_->error || !result_->max) {
        hide();
        return;
    }
    show();
    const auto& input = *input_;
    const auto& result = *result_;

    auto* top = new QWidget(content_);
    top->setObjectName("vizuMaxCards");
    top->setFixedHeight(1);
    column->addWidget(top);

    auto* grid = new VizuCardGrid(384, content_);
    grid->setObjectName("vizuMax.grid");
    for (const auto& card : ostrakel::VizuMaxReport::cards(input, result)) {
        auto* c = new VizuCard(qs(card.title), grid);
        c->setObjectName(QStringLiteral("vizuMax.card.") + qs(card.id));
        // The callback captures `this`, which is an ancestor of the card body and so outlives it.
        c->body()->addWidget(new VizuMaxCardBody(
            card, [this](double d) { passing_->moveWithin(d); }, c));
        grid->add(c);
    }
    column->addWidget(grid);

    auto* map = new VizuCard(text(2283), content_);
    map->setObjectName("vizuMaxMap");
    map->setMaximumWidth(900);
    map->body()->addWidget(
        new VizuMapBody(input, result, store_.caves().vizuProfileForRoute(), map));
    column->addWidget(map);

    auto* dives = new VizuCard(text(2286), content_);
    dives->setObjectName("vizuMaxDives");
    dives->body()->addWidget(divesList(dives));
    column->addWidget(dives);
}

// Adds a toggle and a holder for each logged dive that carries this plan's id and has a profile.
// Of three logged dives, two made with the plan and one of those without a profile, a single row
// appears.
QWidget* VizuMaxResultCards::divesList(QWidget* parent) {
    auto* list = new QWidget(parent);
    list->setObjectName("vizuMaxDives.list");
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Calling an empty `std::function` throws, so a missing log reads as an empty one.
    const auto log = dives_.log ? dives_.log() : std::vector<ostrakel::DiveLogEntry>{};
    const auto& input = *input_;
    const auto env = store_.launchEnvironment().value("TREVANOR_SAMPLE");
    // With this launch value the first dive of the plan starts unfolded. The id goes into `open_`
    // before the rows are made, and again at each rebuild, so folding that dive lasts only until
    // the next one.
    if (env && *env == "cavemaxlog") {
        for (const auto& entry : log) {
            if (entry.planId && *entry.planId == input.id) {
                open_.insert(entry.id);
                break;
            }
        }
    }
    int shown = 0;
    for (const auto& entry : log) {
        // The link is tested before it is dereferenced, and the profile function before it is
        // called below.
        if (!entry.planId || !(*entry.planId == input.id) || !dives_.profile) {
            continue;
        }
        const auto profile = dives_.profile(entry);
        if (!profile) {
            continue;
        }
        ++shown;
        // Rows are new widgets after each rebuild; `open_` is what carries the folded state
        // across.
        const bool unfolded = open_.count(entry.id) > 0;
        auto* toggle = new QToolButton(list);
        toggle->setObjectName(QStringLiteral("vizuMaxDives.dive.") + qs(entry.id.lowercaseText()));
        toggle->setText(diveLabel(entry));
        toggle->setCheckable(true);
        toggle->setChecked(unfolded);
        toggle->setAutoRaise(true);
        toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toggle->setArrowType(unfolded ? Qt::DownArrow : Qt::RightArrow);
        column->addWidget(toggle, 0, Qt::AlignLeft);
        // A comparison runs the cave engine: only an unfolded dive starts one.
        auto* holder = new QWidget(list);
        auto* holderColumn = new QVBoxLayout(holder);
        holderColumn->setContentsMargins(0, 0, 0, 0);
        column->addWidget(holder);
        // Plan, profile and ids are captured by value: the log, its entries and the loop's profile
        // are gone by the time the user clicks, and `input_` may hold another plan.
        const auto unfold = [this, holder, holderColumn, input, profile = *profile,
                             entryId = entry.id, current = entry.planId](bool open) {
            // An empty holder means the dive has not been unfolded since the last rebuild. Folding
            // only hides the content, so unfolding again shows the same comparison instead of
            // starting a second one.
            if (open && holderColumn->count() == 0) {
                if (link_.link) {
                    const auto plans =
                        link_.plans ? link_.plans() : std::vector<ostrakel::PlanInput>{};
                    auto* picker = new VizuComparePicker(
                        plans, current,
                        [this, entryId](const std::optional<ostrakel::Uuid>& planId) {
                            link_.link(entryId, planId);
                        },
                        holder);
                    holderColumn->addWidget(picker, 0, Qt::AlignLeft);
                }
                holderColumn->addWidget(new VizuCompareBody(
                    store_.calcPool(), store_.timing().checkTimeout, input, profile, holder));
            }
            holder->setVisible(open);
        };
        // Called directly because the toggle was checked before its signal is connected. For a
        // folded dive this hides the empty holder, which would otherwise appear with the list.
        unfold(unfolded);
        const auto id = entry.id;
        connect(toggle, &QToolButton::toggled, this, [this, id, toggle, unfold](bool open) {
            if (open) {
                open_.insert(id);
            } else {
                open_.erase(id);
            }
            toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
            unfold(open);
        });
    }
    // Counts rows, not log entries: dives of the plan that have no profile still lead to this
    // note.
    if (shown == 0) {
        auto* none = label(text(2287), list, true);
        none->setObjectName("vizuMaxDives.none");
        colour(none, secondary(list));
        column->addWidget(none);
    }
    return list;
}

} // namespace trevanor
