// The result column of a cave plan.
#include "trevanor/cave/vizu_results_view.hpp"

#include "trevanor/atlas/atlas_route_result_section.hpp"
#include "trevanor/cards/vizu_sheet_card.hpp"
#include "trevanor/cave/vizu_beta_banner.hpp"
#include "trevanor/cave/vizu_card.hpp"
#include "trevanor/cave/vizu_card_grid.hpp"
#include "trevanor/cave/vizu_cells_grid.hpp"
#include "trevanor/cave/vizu_checking_line.hpp"
#include "trevanor/cave/vizu_itinerary_list.hpp"
#include "trevanor/cave/vizu_max_result_cards.hpp"
#include "trevanor/cave/vizu_section_chart.hpp"
#include "trevanor/cave/vizu_stage_checks_view.hpp"
#include "trevanor/cave/vizu_stage_table.hpp"
#include "trevanor/controls/explainer_button.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/planner/results/runtime_table.hpp"
#include "trevanor/planner/results/tissue_pressure_chart.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/vizu_passing_target.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/cave/route/vizu_rock_bottom.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/deco/vizu_bailout_need.hpp"
#include "ostrakel/util/launch_environment.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>

namespace trevanor {

using namespace ResultWidgets;
namespace ResultRows = ostrakel::VizuResultsRows;
namespace Fmt = ostrakel::VizuFormatter;

namespace {

// The font is copied, made heavier and set back, because a widget hands out its font as a constant
// reference and a change takes effect only through setFont.
QLabel* strongLine(const std::string& words, QWidget* parent) {
    auto* l = label(qs(words), parent, true);
    QFont font = l->font();
    font.setWeight(QFont::DemiBold);
    l->setFont(font);
    return l;
}

// The colour is worked out from the parent, so pass the card the words are shown on.
QLabel* subheading(const QString& words, QWidget* parent) {
    auto* l = caption(words, parent);
    colour(l, secondary(parent));
    return l;
}

// Turns the marks found for the scenario rows into the grid's own mark type. The order is kept, so
// the mark at an index here stands for the same row as the mark at that index in the source list.
std::vector<VizuCellsGrid::Mark> marksOf(const std::vector<ostrakel::Vizu::ScenarioRow>& rows) {
    std::vector<VizuCellsGrid::Mark> out;
    for (const auto& m : ResultRows::scenarioMarks(rows)) {
        out.push_back({.strong = m.strong, .danger = m.danger});
    }
    return out;
}

/// A table that may be wider than its card scrolls sideways inside it.
QWidget* sideways(QWidget* table, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the table here, whichever parent the table was built
    // with, and destroys it together with itself.
    area->setWidget(table);
    // Vertical scrolling is off, so the area must be tall enough for the whole table. The sideways
    // bar takes its room from inside the area, which is why its height is added: a table of 200
    // pixels with a bar of 14 needs 214, and at 200 the bar would cover part of the last row.
    area->setFixedHeight(table->sizeHint().height() +
                         area->horizontalScrollBar()->sizeHint().height());
    return area;
}

/// The scenario table behind a folded disclosure.
QWidget* scenarios(const ostrakel::PlanInput& input,
                   const std::vector<ostrakel::Vizu::ScenarioRow>& rows, QWidget* parent) {
    // Toggle and table are built together, so unfolding only shows what is there and calculates
    // nothing. A rebuild of the page makes a new box, which starts folded again.
    auto* box = new QWidget(parent);
    box->setObjectName("vizuResults.scenarios");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* toggle = new QPushButton(QStringLiteral("▸ ") + text(1725), box);
    toggle->setObjectName("vizuResults.scenarios.toggle");
    toggle->setFlat(true);
    toggle->setCheckable(true);
    column->addWidget(toggle, 0, Qt::AlignLeft);
    // The verdict sentence wraps within the card: scrolled sideways it read cut off.
    auto* folded =
        new VizuCellsGrid({}, Fmt::scenarioCells(input, rows), {1}, marksOf(rows), box, {2});
    folded->setObjectName("vizuResults.scenarios.table");
    // Matches the toggle, which starts unchecked with the closed arrow.
    folded->hide();
    column->addWidget(folded);
    // Arrow and visibility follow the same flag, so they cannot drift apart. The table is the
    // context object, which ends the connection when the table is destroyed.
    QObject::connect(toggle, &QPushButton::toggled, folded, [toggle, folded](bool open) {
        folded->setVisible(open);
        toggle->setText((open ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + text(1725));
    });
    return box;
}

} // namespace

// The helpers created here live as long as the view, while the page around them is thrown away and
// built anew by rebuild(). The store's signals drive the page: a change of plan, result, units or
// language leads to a rebuild, a change of the built state only to offerSlate(), and a change of
// the checking state to the timed scroll.
VizuResultsView::VizuResultsView(Store& store, std::function<void()> openSlate, QWidget* parent)
    : QScrollArea(parent), store_(store), openSlate_(std::move(openSlate)),
      scroll_(new QTimer(this)), turnSearch_(new VizuPassingTarget(store, this)),
      sheet_(new VizuSheetCard(store, this)),
      max_(new VizuMaxResultCards(
          store,
          {[&store] { return store.diveLog().logEntries(); },
           [&store](const ostrakel::DiveLogEntry& entry) {
               return store.diveLog().diveProfileFor(entry);
           }},
          this,
          {[&store] { return store.saved(); },
           [&store](const ostrakel::Uuid& entryId, const std::optional<ostrakel::Uuid>& planId) {
               store.diveLog().linkLoggedDive(entryId, planId);
           }})),
      atlas_(new AtlasRouteResultSection(this)) {
    // Until a rebuild puts them into a page, these two are direct children of the view and would
    // be drawn over it at its corner.
    sheet_->hide();
    max_->hide();
    setObjectName("vizuResults");
    // The page follows the width of the view and there is no sideways bar, so content with a fixed
    // width of its own has to scroll or reflow inside its card.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setSingleShot(true);
    scroll_->setInterval(600);
    // Scrolls to the widget whose object name stands in TREVANOR_SCROLL. With vizuResults.tissues,
    // for example, the top edge of the tissue chart comes to the top of the view. A name that is
    // not on the page leaves the position as it is.
    connect(scroll_, &QTimer::timeout, this, [this] {
        const auto env = ostrakel::LaunchEnvironment::process();
        const auto target = env.value("TREVANOR_SCROLL");
        if (!target || !widget()) {
            return;
        }
        if (auto* element = widget()->findChild<QWidget*>(
                QString::fromUtf8(target->data(), qsizetype(target->size())))) {
            verticalScrollBar()->setValue(element->mapTo(widget(), QPoint(0, 0)).y());
        }
    });

    // A timer of zero milliseconds gathers the signals of one pass through the event loop:
    // starting it again while it waits only restarts it, so a plan change that raises several
    // signals costs one rebuild. It also lets the handler that raised the signal return before the
    // page it belongs to is replaced.
    auto* pending = new QTimer(this);
    pending->setSingleShot(true);
    pending->setInterval(0);
    connect(pending, &QTimer::timeout, this, [this] { rebuild(); });
    const auto later = [pending] { pending->start(); };
    connect(&store_, &Store::vizuChanged, this, later);
    connect(&store_, &Store::techChanged, this, later);
    connect(&store_, &Store::unitsChanged, this, later);
    connect(&store_, &Store::languageChanged, this, later);
    // The planner's own run decides too whether the plan is built.
    connect(&store_, &Store::busyChanged, this, &VizuResultsView::offerSlate);
    connect(&store_, &Store::resultChanged, this, &VizuResultsView::offerSlate);
    // Scrolling waits for the check, because the page may still change while it runs.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::vizuChecking) {
            scheduleScroll();
        }
    });
    // The first page is built directly, not through the timer, so the view has its content when
    // the constructor returns.
    rebuild();
    scheduleScroll();
}

// Stops a pending scroll first, so one planned before a new check began does not fire during it.
// The timer is started again only when the variable is set, a result is there and no check is
// under way.
void VizuResultsView::scheduleScroll() {
    scroll_->stop();
    const auto env = ostrakel::LaunchEnvironment::process();
    if (!env.value("TREVANOR_SCROLL") || store_.vizu().vizuChecking() ||
        !store_.vizu().vizuResult()) {
        return;
    }
    scroll_->start();
}

// Runs for the fresh button in rebuild() and again on the planner's signals, which change the
// button in place without a new page. Before the first rebuild there is no button and nothing to
// do.
void VizuResultsView::offerSlate() {
    if (slate_ == nullptr) {
        return;
    }
    const bool built = store_.plans().built();
    // A focused button that goes off hands its focus on, and the scroll area follows the focus
    // to another card: keep it here, so a recalculation moves nothing on the page.
    if (!built && slate_->hasFocus()) {
        setFocus(Qt::OtherFocusReason);
    }
    slate_->setEnabled(built);
    // An empty tooltip takes the reason away again once the plan is built.
    slate_->setToolTip(built ? QString() : text(ResultWidgets::notBuiltText));
}

// The edit goes into the store like one made in the form; this page follows through techChanged
// and the pending timer, so nothing is redrawn here.
void VizuResultsView::makeTarget(double distanceM) {
    store_.setTech(ostrakel::VizuEdit::makeTarget(store_.tech(), distanceM));
}

// No distance is passed, so the search gets no limit from here. The turn card calls this when the
// gas decides the turn, and hands moveWithin a distance itself when a team, scooter or current
// limit is nearer.
void VizuResultsView::makeTurnTarget() {
    // The turn of the plan as written lies before a target the diver never reaches; made the
    // target, it takes the time at the target there too, which the search counts in.
    turnSearch_->moveWithin(std::nullopt);
}

// Replaces the whole page from the state of the store. The order matters: the scroll position is
// read while the old page stands, the kept widgets are taken out of it, then the old page is let
// go, the new one filled and set, and the position given back last.
void VizuResultsView::rebuild() {
    // Only a page that showed a result has a position worth keeping. If the diver is at 900 and a
    // calculation starts, 900 is stored; the short busy page then sits near 0, but the next
    // rebuild skips this line and the new result is scrolled to 900.
    if (showsResult_) {
        resultScroll_ = verticalScrollBar()->value();
    }
    for (QWidget* kept : {static_cast<QWidget*>(sheet_), static_cast<QWidget*>(max_),
                          static_cast<QWidget*>(atlas_)}) {
        kept->hide();
        // A widget is destroyed with its parent, so these must belong to the view again before the
        // old page is deleted. Left inside it, they would leave dangling pointers for the next
        // rebuild.
        kept->setParent(this);
    }
    // A button of the old content may be the one whose press led here.
    if (QWidget* old = takeWidget()) {
        old->hide();
        // The page is taken out and deleted later, because setWidget would delete a page still in
        // place at once, along with the button whose click handler may be running.
        old->deleteLater();
    }
    // Has no parent yet; setWidget takes it over at the end.
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);

    auto* buttons = new QHBoxLayout();
    auto* slate = new QPushButton(text(831), content);
    slate->setObjectName("vizuResults.slate");
    slate->setDefault(true);
    connect(slate, &QPushButton::clicked, this, [this] {
        if (openSlate_) {
            openSlate_();
        }
    });
    buttons->addWidget(slate);
    // Set before offerSlate(), which works through this member. Until here it still points at the
    // button of the old page.
    slate_ = slate;
    offerSlate();
    buttons->addWidget(new ExplainerButton([this] { return store_.tech(); }, content));
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addWidget(makeVizuBetaBanner(content));

    // The section is left out while a calculation runs. Otherwise it is shown for a plan with an
    // atlas route even when no result is there, since it receives the optional result as it is.
    if (store_.tech().vizu && store_.tech().vizu->atlasRoute && !store_.vizu().vizuBusy()) {
        auto* form = new QWidget(content);
        form->setObjectName("vizuResults.atlasRoute");
        form->setMinimumHeight(320);
        auto* formColumn = new QVBoxLayout(form);
        formColumn->setContentsMargins(0, 0, 0, 0);
        formColumn->addWidget(atlas_);
        formColumn->addStretch(1);
        atlas_->setInputs(store_.tech(), store_.vizu().vizuResult());
        column->addWidget(form);
    }

    // Independent of the states below: the error can stand above the busy line or above the cards
    // of a result.
    if (const auto& error = store_.vizu().vizuError()) {
        auto* line =
            new SeverityLine(qs(*error), ostrakel::WarningSeverity::danger, false, content);
        line->setObjectName("vizuResults.error");
        column->addWidget(line);
    }

    const auto& input = store_.tech();
    const auto& found = store_.vizu().vizuResult();
    // The page has three states: busy, a result, or neither. A calculation under way comes first,
    // so an older result is not shown beside it. With neither, only the buttons, the banner and
    // the error or atlas section remain.
    if (store_.vizu().vizuBusy()) {
        auto* busy = caption(text(470), content);
        busy->setObjectName("vizuResults.busy");
        column->addWidget(busy);
    } else if (found && input.vizu) {
        const auto& result = *found;
        // A route that could not be calculated gets its reason in place of the cards, whose
        // figures would have nothing behind them.
        if (result.error) {
            auto* line = new SeverityLine(qs(Fmt::routeErrorText(*result.error)),
                                          ostrakel::WarningSeverity::danger, false, content);
            line->setObjectName("vizuResults.routeError");
            column->addWidget(line);
        } else {
            const bool checking = store_.vizu().vizuChecking();
            // Its room is kept when the check is done, so that the cards stay where they are.
            auto* checkingNow = new VizuCheckingLine(store_, content);
            QSizePolicy keep = checkingNow->sizePolicy();
            keep.setRetainSizeWhenHidden(true);
            checkingNow->setSizePolicy(keep);
            checkingNow->setVisible(checking);
            column->addWidget(checkingNow);
            auto* grid = new VizuCardGrid(330, content);
            grid->setObjectName("vizuResults.grid");
            const auto card = [&](int title, const char* name) {
                auto* c = new VizuCard(text(title), grid);
                c->setObjectName(name);
                return c;
            };

            if (auto turn = ResultRows::turnCard(input, result)) {
                // The turn line every other output shows: under a nearer scooter, team or
                // current limit, the pressure breathed there rather than the gas turn's.
                const auto plain = ostrakel::VizuFormatter::turnLine(input, result);
                // Only the first line is exchanged, and only when it is word for word the plain
                // turn line; a card that opens with something else keeps its lines.
                if (plain && !turn->turnLines.empty() && turn->turnLines.front() == *plain) {
                    if (auto shown = ostrakel::VizuTrackText::turnLine(input, result)) {
                        turn->turnLines.front() = std::move(*shown);
                    }
                } else if (!plain && !result.isFor(input)) {
                    // A result of the plan before its last change keeps its turn line, marked
                    // as the last calculation's, until the new result comes.
                    if (auto kept = ostrakel::VizuTrackText::keptTurnLine(input, result)) {
                        turn->turnLines.insert(turn->turnLines.begin(), std::move(*kept));
                    }
                }
                // A team, scooter or current limit nearer than the gas limits is the turn the
                // verdict names; the card names it beside the pressure read there, in place of
                // the gas's own maximum penetration, and moves the target there.
                std::optional<double> extendedTurnM;
                std::optional<std::string> extendedLine;
                // A through dive is left out, and so is a result that gives no track. The distance
                // and its line are set together, so below either both are there or neither is.
                if (const auto track = ostrakel::VizuTrack::of(result); track && !result.through) {
                    if (const auto label =
                            ostrakel::VizuVerdict::extendedTurnLabel(*track, result)) {
                        extendedTurnM = ostrakel::VizuVerdict::turnLimitM(*track, result);
                        extendedLine = ostrakel::VizuTrackText::limitTurnLine(result);
                        // When there is no ready line for the limit, one is put together from the
                        // distance and the label of what limits the dive.
                        if (!extendedLine) {
                            extendedLine = ostrakel::VizuExtraText::text(
                                "V_TURN_EXTENDED", ostrakel::VizuFormat::metres(*extendedTurnM),
                                *label);
                        }
                    }
                }
                auto* c = card(1671, "vizuResults.turn");
                const auto gasLimit = ostrakel::VizuFormatter::maxPenetrationLine(result);
                bool placed = false;
                // Example with E as the limit's line and G as the gas maximum: the lines A, G, B
                // become A, E, B. When G itself comes first it is skipped before E can be placed,
                // so G, B gives B here and E is added after the loop. Without a nearer limit the
                // lines pass through unchanged.
                for (const auto& line : turn->turnLines) {
                    if (extendedLine && gasLimit && line == *gasLimit) {
                        continue;
                    }
                    c->body()->addWidget(strongLine(line, c));
                    // Compares addresses, not words, so a later line with the same text as the
                    // first is not taken for it.
                    if (extendedLine && !placed && &line == &turn->turnLines.front()) {
                        auto* limit = strongLine(*extendedLine, c);
                        limit->setObjectName("vizuResults.turn.extended");
                        c->body()->addWidget(limit);
                        placed = true;
                    }
                }
                if (extendedLine && !placed) {
                    auto* limit = strongLine(*extendedLine, c);
                    limit->setObjectName("vizuResults.turn.extended");
                    c->body()->addWidget(limit);
                }
                if (!turn->matchingLines.empty()) {
                    c->body()->addWidget(subheading(text(1714), c));
                    // Each diver's figure is the turn rule's on their own gas; when rock bottom
                    // turns the dive earlier, the card says so, so that no figure reads as a
                    // second turn beside the one above.
                    if (auto words = ostrakel::VizuRockBottom::teamRuleNote(input, result)) {
                        auto* note = subheading(qs(*words), c);
                        note->setObjectName("vizuResults.turn.teamRule");
                        note->setWordWrap(true);
                        c->body()->addWidget(note);
                    }
                    for (const auto& line : turn->matchingLines) {
                        auto* l = label(qs(line), c, true);
                        l->setFont(monospaced(l->font()));
                        c->body()->addWidget(l);
                    }
                }
                // The nearer limit replaces the card's own target, and brings the button even when
                // the card had none to offer.
                if (extendedTurnM) {
                    turn->targetM = extendedTurnM;
                }
                if (turn->targetM) {
                    auto* move = new QPushButton(text(1692), c);
                    move->setObjectName("vizuResults.turn.target");
                    // Under a nearer team, scooter or current limit the search keeps within it
                    // and grades as the verdict does: the gas alone may pass there already.
                    connect(move, &QPushButton::clicked, this, [this, move, extendedTurnM] {
                        // Switched off at once, so a second press cannot start the search again
                        // while the first one runs.
                        move->setEnabled(false);
                        if (extendedTurnM) {
                            turnSearch_->moveWithin(*extendedTurnM);
                        } else {
                            makeTurnTarget();
                        }
                    });
                    c->body()->addWidget(move, 0, Qt::AlignLeft);
                }
                grid->add(c);
            }

            if (ResultRows::showsStages(input, result)) {
                auto* c = card(1672, "vizuResults.stages");
                if (result.stages.empty()) {
                    c->body()->addWidget(subheading(text(1741), c));
                }
                // Kept in a variable of its own because stageCells receives its address; it has to
                // outlive that call.
                const auto turned = ostrakel::VizuTrackText::turnCylinders(result);
                if (auto cells = Fmt::stageCells(input, result, &turned,
                                                 ostrakel::VizuTrackText::namedTurnMin(result));
                    !cells.empty()) {
                    std::vector<std::string> header;
                    // The column headings are one catalogue text with bars between them, so
                    // "A|B|C" gives three headings. A translation must keep the number of bars, or
                    // headings and cells no longer match.
                    for (const auto& part : text(1635).split('|')) {
                        header.push_back(part.toStdString());
                    }
                    // Never scrolled, whose bar hid the last row and columns, nor wrapped
                    // inside words: a card too narrow for the columns gets a block per stage.
                    auto* table = new VizuStageTable(std::move(header), Fmt::stageUnits(),
                                                     std::move(cells), c);
                    table->setObjectName("vizuResults.stages.table");
                    c->body()->addWidget(table);
                }
                if (auto pairs = Fmt::pairLines(input, result); !pairs.empty()) {
                    c->body()->addWidget(subheading(text(1723), c));
                    for (const auto& line : pairs) {
                        c->body()->addWidget(label(qs(line), c, true));
                    }
                }
                if (auto lost = Fmt::lostLines(input, result); !lost.empty()) {
                    c->body()->addWidget(subheading(text(1724), c));
                    for (const auto& line : lost) {
                        auto* l = label(qs(line), c, true);
                        // Whether a lost stage is fatal is read from the finished line itself, so
                        // the wording and this test belong together.
                        if (ResultRows::lostLineFails(line)) {
                            colour(l, Colours::red);
                        }
                        c->body()->addWidget(l);
                    }
                }
                grid->add(c);
            }

            // Stands in for figures that the check has yet to bring. Once the check is over it
            // adds nothing, so an empty card does not claim that work goes on.
            const auto checkingLine = [&](VizuCard* c) {
                if (checking) {
                    c->body()->addWidget(new VizuCheckingLine(store_, c));
                }
            };
            // A rebreather plan gets the bailout card; other plans get the itinerary, the stage
            // checks and, where it applies, the out of gas card.
            if (input.isCCR()) {
                auto* c = card(1674, "vizuResults.bailout");
                const auto lines = Fmt::bailoutLines(input, result);
                if (lines.empty()) {
                    checkingLine(c);
                }
                for (const auto& line : lines) {
                    c->body()->addWidget(strongLine(line, c));
                }
                // What the worst case's need is made of, said once where that need is shown.
                if (input.vizu && !lines.empty() && result.bailout && !result.bailout->empty()) {
                    auto* basis =
                        label(qs(ostrakel::Vizu::needBasisNote(input.vizu->bailout).text), c, true);
                    basis->setObjectName("vizuResults.bailout.basis");
                    c->body()->addWidget(basis);
                }
                if (auto to = ResultRows::rangeTargetM(input, result)) {
                    auto* move = new QPushButton(text(1693), c);
                    move->setObjectName("vizuResults.bailout.target");
                    // Copied out, because the optional ends with this block while the button's
                    // handler runs later.
                    const double d = *to;
                    connect(move, &QPushButton::clicked, this,
                            [this, d] { turnSearch_->moveWithin(d); });
                    c->body()->addWidget(move, 0, Qt::AlignLeft);
                }
                if (result.bailout && !result.bailout->empty()) {
                    c->body()->addWidget(scenarios(input, *result.bailout, c));
                }
                grid->add(c);
            } else {
                namespace Words = ostrakel::VizuAtlasRoutes;
                if (!result.itinerary.empty()) {
                    auto* c = new VizuCard(qs(Words::text("IT_TITLE")), grid);
                    c->setObjectName("vizuItinerary");
                    c->body()->addWidget(new VizuItineraryList(input, result, c));
                    grid->add(c);
                }
                auto* checks = new VizuCard(qs(Words::text("CHK_TITLE")), grid);
                checks->setObjectName("vizuStageChecks");
                checks->body()->addWidget(new VizuStageChecksView(input, result, checks));
                grid->add(checks);
                // The one-line answer and the scenario table are separate: the line may still be
                // missing while the check runs, and the table appears only when there are rows to
                // put in it.
                if (ResultRows::showsOutOfGas(input, result)) {
                    auto* c = card(1673, "vizuResults.oog");
                    if (auto line = Fmt::outOfGasLine(input, result)) {
                        c->body()->addWidget(strongLine(*line, c));
                    } else {
                        checkingLine(c);
                    }
                    if (result.outOfGas && !result.outOfGas->empty()) {
                        c->body()->addWidget(scenarios(input, *result.outOfGas, c));
                    }
                    grid->add(c);
                }
            }

            auto* times = card(1675, "vizuResults.times");
            times->body()->addWidget(label(qs(Fmt::timesLine(result)), times, true));
            grid->add(times);
            column->addWidget(grid);

            auto* sheet = new VizuCard(text(1954), content);
            sheet->setObjectName("vizuResults.sheet");
            // Adding the kept sheet to the layout moves it from the view into this card. It was
            // hidden explicitly at the start of the rebuild, so it has to be shown explicitly as
            // well.
            sheet->body()->addWidget(sheet_);
            sheet_->show();
            column->addWidget(sheet);

            auto* points = new VizuCard(text(1677), content);
            points->setObjectName("vizuResults.points");
            points->body()->addWidget(
                sideways(new VizuCellsGrid(Fmt::headerWithUnits(), Fmt::pointCells(input, result),
                                           {1, 2, 3, 4}, {}, points),
                         points));
            column->addWidget(points);

            auto* section = new VizuCard(text(1676), content);
            section->setObjectName("vizuResults.section");
            auto* chart = new VizuSectionChart(input, &result, section);
            chart->setChartHeight(270);
            section->body()->addWidget(chart);
            column->addWidget(section);

            auto* tissues = new TissuePressureTimeChart(content);
            tissues->setObjectName("vizuResults.tissues");
            tissues->setResult(result.plan);
            column->addWidget(tissues);

            column->addWidget(max_);
            // The kept cards take the new result here instead of being built again, which is what
            // preserves their own state between calculations.
            max_->setResult(input, result);

            auto* table = new RuntimeTable(store_, false, content);
            table->setObjectName("vizuResults.runtime");
            table->setResult(result.plan);
            // The height follows the number of schedule steps, so a longer plan gets a taller
            // table on the page.
            table->setFixedHeight(ResultRows::runtimeTableHeight(
                ostrakel::ScheduleDisplay::steps(result.plan).size()));
            column->addWidget(table);
        }
    }
    column->addStretch(1);
    // Set only after the layout is filled; from here the scroll area owns the page.
    setWidget(content);
    TabChain::placeSoon(content);
    // The same condition as the branch that shows a result, so the next rebuild knows whether the
    // scroll position belongs to one.
    showsResult_ = found && input.vizu && !store_.vizu().vizuBusy();
    // The bar clamps the value to its range, but the member keeps the full number, so a short page
    // in between does not lose the place.
    verticalScrollBar()->setValue(resultScroll_);
}

} // namespace trevanor
