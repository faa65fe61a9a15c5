// The path board: its tools, hint, no-plan row, corner buttons, lower panel and coach card.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/board/vizu_board_maps.hpp"
#include "trevanor/cave/board/vizu_shown.hpp"
#include "trevanor/cave/wizard/vizu_path_body.hpp"
#include "trevanor/cave/wizard/vizu_point_menu.hpp"
#include "trevanor/help/help_tour_store.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "tests/trevanor/cave/board/board_fixture.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/settings.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QScrollArea>
#include <QtTest>

namespace trevanor::tests::vizu_path_body_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

namespace Wording = ostrakel::PlatformWording;

// Returns a changed copy and leaves the caller's plan alone. Apart from the record id and place
// name the route keeps its defaults, as the tests need just its presence.
PlanInput withAtlas(PlanInput input) {
    ostrakel::VizuAtlasRoute route;
    route.source.recordId = "rec";
    route.source.placeName = "Blue Hole";
    return ostrakel::VizuEdit::update(input, [&](ostrakel::VizuPlan& p) { p.atlasRoute = route; });
}

/// The wizard's side: the plan, its undo steps and the board state.
struct Host {
    // The sample plan has four points with a plan position, which the index and hint checks below
    // count on.
    PlanInput input = boardSample().input;
    // Plans as they were before each edit, newest last. Its size is also how tests count the edits
    // that went through the board.
    std::vector<PlanInput> undone{};
    int undos = 0;
    // Must be declared before ui, which is built from it: members are initialised in the order of
    // declaration.
    ostrakel::MemorySettings defaults{};
    // Shared with the body under test: a test changes it to act as the user and reads it to see
    // what a click did.
    VizuBoardUI ui{defaults};
    // Replaces the fixture's views when set. A plan with other points needs its own, or the board
    // would draw the sample's.
    std::optional<ostrakel::VizuMap::Views> views{};

    VizuWizardContext ctx() {
        VizuWizardContext c{.input = input};
        // Worked out at the moment of the call, so a context made before an edit still says there
        // is nothing to undo. redraw() passes a new one.
        c.canUndo = !undone.empty();
        c.undo = [this] {
            // Counts the press before looking at the stack, so a press with nothing to undo is
            // counted too.
            ++undos;
            if (!undone.empty()) {
                input = undone.back();
                undone.pop_back();
            }
        };
        return c;
    }
    VizuBoardActions actions() {
        VizuBoardActions a;
        a.edit = [this](const VizuBoardActions::Transform& t) {
            // The old plan is saved before the transform overwrites it; undo then has the state
            // from before the edit.
            undone.push_back(input);
            input = t(input);
        };
        return a;
    }
    VizuBoardData data() const {
        auto d = boardData();
        d.input = input;
        d.vizu = *input.vizu;
        if (views) {
            d.views = *views;
        }
        return d;
    }
    // Makes a body, shows it at 700 by 900 and lets events run, so that visibility, sizes and
    // click positions can be used at once. With withDefaults false the body gets null in place of
    // the settings, though ui was still built from them.
    std::unique_ptr<VizuPathBody> body(bool withDefaults = true) {
        auto b = std::make_unique<VizuPathBody>(ctx(), data(), ui, actions(),
                                                withDefaults ? &defaults : nullptr);
        b->resize(700, 900);
        b->show();
        settle();
        return b;
    }
    void redraw(VizuPathBody& body) {
        // The body does not watch host.input. After a change to the plan this gives the same body
        // a new context, data and actions, as the wizard would.
        body.setState(ctx(), data(), actions());
        settle();
    }
    static void settle() {
        // Runs deleteLater() first, which processEvents() would leave pending here, so that menus
        // and rows already dropped are not found again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

// True if at least one widget of that name is on screen. isVisible() also needs each ancestor to
// be shown, so a hidden row hides what is in it.
bool visible(const QWidget& root, const char* name) {
    for (auto* w : root.findChildren<QWidget*>(name)) {
        if (w->isVisible()) {
            return true;
        }
    }
    return false;
}

// Returns the first visible match, or null. Skipping hidden ones matters because several widgets
// may share a name.
template <class T = QAbstractButton> T* find(const QWidget& root, const char* name) {
    for (auto* w : root.findChildren<T*>(name)) {
        if (w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

QString text(const QWidget& root, const char* name) {
    auto* label = find<QLabel>(root, name);
    // A missing label reads as an empty string, so a comparison with real text fails in the test
    // instead of following a null pointer.
    return label != nullptr ? label->text() : QString();
}

/// A new plan's starting line, drawn, the far end's depth not yet known: every coach step is
/// still to do.
void freshLine(Host& host) {
    const auto input =
        ostrakel::VizuFree::start(ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech()));
    // The fixture's views belong to the four-point sample. The views for this three-point line are
    // worked out from its own plan and stored in the host.
    VizuShown shown(input, ostrakel::Vizu::plan(input), std::nullopt);
    const auto data = VizuBoardData::of(shown, 0, false);
    // A failed check returns from this helper before the host is touched; the calling test then
    // goes on.
    QVERIFY(data.has_value());
    QCOMPARE(input.vizu->points.size(), std::size_t{3});
    // Changes just the last point's depthKnown flag, so the views made above still fit the line.
    host.input = ostrakel::VizuEdit::update(
        input, [](ostrakel::VizuPlan& p) { p.points.back().depthKnown = false; });
    host.views = data->views;
}

/// Every depth known, or the second point's not.
PlanInput depthsKnown(PlanInput input, bool known = true) {
    // Sets each flag first and then the second point's, so the order matters. With four points and
    // known false the result is true, false, true, true. The plan needs at least two points.
    return ostrakel::VizuEdit::update(input, [known](ostrakel::VizuPlan& p) {
        for (auto& point : p.points) {
            point.depthKnown = true;
        }
        p.points[1].depthKnown = known;
    });
}

/// The widget's rectangle in the root's coordinates.
QRect within(const QWidget& root, const QWidget& widget) {
    // Brings widgets with different parents into one coordinate system so that their rectangles
    // can be compared. The root must be an ancestor of the widget.
    return QRect(widget.mapTo(&root, QPoint(0, 0)), widget.size());
}

} // namespace

class VizuPathBodyTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Language and units are global, so they are set again before each test and do not depend
        // on what the one before left behind.
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void atlasRouteHidesToolsAndCoachAndSelectsOnly() {
        Host host;
        host.input = withAtlas(host.input);
        auto body = host.body();
        QVERIFY(!visible(*body, "vizu.tool"));
        QVERIFY(!visible(*body, "vizu.coach"));
        QCOMPARE(body->board()->planCanvas()->inputs().mode, VizuBoardMode::select);
        QCOMPARE(text(*body, "vizu.hint"),
                 QString::fromStdString(ostrakel::VizuAtlasRoutes::text("ROUTE_FROM_ATLAS")));
        // A selected point gets a menu without depth edits or removal.
        host.ui.change([](VizuBoardUI::Fields& f) { f.selected = 1; });
        Host::settle();
        QVERIFY(visible(*body, "vizu.pointMenu"));
        // A jump can still start from a point of an atlas route; what goes are the changes to the
        // point itself.
        QVERIFY(find(*body, "vizu.menu.jump") != nullptr);
        QVERIFY(find(*body, "vizu.menu.deeper") == nullptr);
        QVERIFY(find(*body, "vizu.menu.remove") == nullptr);

        // Without the atlas route the board edits again, on the same body.
        host.input = ostrakel::VizuEdit::update(
            host.input, [](ostrakel::VizuPlan& p) { p.atlasRoute.reset(); });
        host.redraw(*body);
        QCOMPARE(body->board()->planCanvas()->inputs().mode, VizuBoardMode::edit);
        QVERIFY(visible(*body, "vizu.tool"));
    }

    void noPlanRow() {
        // Differs from the standard no-x/y text below, which shows whether the row passes a reason
        // on or replaces it.
        const std::string other = "Only the section is drawn.";
        const std::string atlasNoXy = ostrakel::I18n::text(2237);
        struct Case {
            const char* name;
            bool atlas;
            bool drawn;
            std::string noPlan;
            QString shown;
            bool draw;
        };
        // With an atlas route the standard text is swapped for MAP_NO_XY_ATLAS and another reason
        // is shown as it is. For the diver's own line the row says NO_PLAN_VIEW whatever the
        // reason, and the draw button depends on whether the line has a position yet.
        const Case cases[] = {
            {"atlas, no x/y", true, false, atlasNoXy,
             QString::fromStdString(Wording::text("MAP_NO_XY_ATLAS")), false},
            {"atlas, other text", true, false, other, QString::fromStdString(other), false},
            {"own line, can start drawing", false, false, atlasNoXy,
             QString::fromStdString(VizuUxText::text("NO_PLAN_VIEW")), true},
            {"own line, already drawn", false, true, other,
             QString::fromStdString(VizuUxText::text("NO_PLAN_VIEW")), false},
        };
        for (const auto& c : cases) {
            Host host;
            if (!c.drawn) {
                // Taking x and y from the points is what makes the line count as not drawn, so
                // that drawing can start.
                host.input = ostrakel::VizuEdit::update(host.input, [](ostrakel::VizuPlan& p) {
                    for (auto& point : p.points) {
                        point.x.reset();
                        point.y.reset();
                    }
                });
            }
            if (c.atlas) {
                host.input = withAtlas(host.input);
            }
            // Checks the setup itself: a line that can start drawing and one already drawn must
            // really differ, or the button check would prove nothing.
            QVERIFY2(ostrakel::VizuFree::canStart(*host.input.vizu) == !c.drawn, c.name);
            auto views = boardData().views;
            // The missing plan view is what brings up the row; noPlan carries the reason it may
            // show.
            views.plan.reset();
            views.noPlan = c.noPlan;
            host.views = views;
            auto body = host.body();
            QVERIFY2(visible(*body, "vizu.noPlan"), c.name);
            QVERIFY2(text(*body, "vizu.noPlan.text") == c.shown, c.name);
            QVERIFY2(visible(*body, "vizu.drawPlan") == c.draw, c.name);
            if (c.draw) {
                find(*body, "vizu.drawPlan")->click();
                // The button works through the board's edit action: the host's plan is now drawn,
                // and exactly one earlier plan was saved for undo.
                QVERIFY2(ostrakel::VizuFree::isDrawn(*host.input.vizu), c.name);
                QCOMPARE(host.undone.size(), std::size_t(1));
            }
        }
        // With a plan view there is no row.
        Host host;
        auto body = host.body();
        QVERIFY(!visible(*body, "vizu.noPlan"));
    }

    void listToggleStoresTheChoiceAndClearsTheSelection() {
        Host host;
        auto body = host.body();
        // Empty means the diver has not chosen yet. The toggle then stores true or false and never
        // goes back to empty.
        QVERIFY(!host.ui.fields().pointList.has_value());
        QVERIFY(visible(*body, "vizu.board"));
        host.ui.change([](VizuBoardUI::Fields& f) { f.selected = 1; });
        find(*body, "vizu.listToggle")->click();
        Host::settle();
        QCOMPARE(host.ui.fields().pointList, std::optional<bool>(true));
        QVERIFY(!host.ui.fields().selected.has_value());
        QVERIFY(visible(*body, "vizu.pointList"));
        QVERIFY(!visible(*body, "vizu.board"));
        QVERIFY(!visible(*body, "vizu.hint"));
        // The list scrolls with the wizard's page, not in a scroll area of its own.
        for (auto* area : body->findChildren<QScrollArea*>()) {
            QVERIFY2(!area->isVisibleTo(body.get()) ||
                         area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff,
                     qPrintable(area->objectName()));
        }
        // The button is named after what the next press does, so with the list open it offers the
        // map.
        QCOMPARE(find(*body, "vizu.listToggle")->accessibleName(),
                 QString::fromStdString(VizuUxText::text("PT_SHOW_MAP")));

        // A new selection is made first; otherwise the one cleared by the first press would let
        // the check below pass by itself.
        host.ui.change([](VizuBoardUI::Fields& f) { f.selected = 2; });
        find(*body, "vizu.listToggle")->click();
        Host::settle();
        QCOMPARE(host.ui.fields().pointList, std::optional<bool>(false));
        QVERIFY(!host.ui.fields().selected.has_value());
        QVERIFY(visible(*body, "vizu.board"));
        QVERIFY(!visible(*body, "vizu.pointList"));
    }

    void screenReaderStartsInTheListUntilTheDiverChooses() {
        // Switched on before the body is made, as the list must be there from the start with no
        // press of the toggle.
        QAccessible::setActive(true);
        // Some platforms ignore the switch; there the test is skipped and not failed.
        if (!QAccessible::isActive()) {
            QSKIP("this platform has no screen reader switch");
        }
        Host host;
        auto body = host.body();
        QVERIFY(body->listOn());
        QVERIFY(visible(*body, "vizu.pointList"));
        find(*body, "vizu.listToggle")->click();
        Host::settle();
        // From here a stored false wins over the screen reader, which is still active at this
        // point.
        QCOMPARE(host.ui.fields().pointList, std::optional<bool>(false));
        QVERIFY(visible(*body, "vizu.board"));
        // The switch is global to the process, so later tests would open in the list without this.
        QAccessible::setActive(false);
    }

    void undoAndRedoFollowTheContext() {
        Host host;
        auto body = host.body();
        QVERIFY(!find(*body, "vizu.undo")->isEnabled());
        QVERIFY(!find(*body, "vizu.redo")->isEnabled());
        // The edit goes straight to the host, so the body learns of it at the redraw, when canUndo
        // turns true.
        host.actions().edit(
            [](const PlanInput& in) { return ostrakel::VizuEdit::shiftDepth(in, 1, 1); });
        host.redraw(*body);
        QVERIFY(find(*body, "vizu.undo")->isEnabled());
        find(*body, "vizu.undo")->click();
        QCOMPARE(host.undos, 1);
    }

    void cornerButtons() {
        Host host;
        host.ui.change([](VizuBoardUI::Fields& f) {
            // Two saved views under different keys, to show that the reset clears them all and not
            // just the one in use.
            f.views["edit:p"] = VizuXform{2, QSizeF(3, 4), QSizeF(100, 100)};
            f.views["check:s"] = VizuXform{3, QSizeF(1, 1), QSizeF(100, 100)};
        });
        auto body = host.body();
        const auto key = host.ui.fields().resetKey;
        find(*body, "vizu.resetView")->click();
        QVERIFY(host.ui.fields().views.empty());
        QCOMPARE(host.ui.fields().resetKey, key + 1);
        // A second press has no views left to clear, yet the key still goes up: key + 1, then key
        // + 2.
        find(*body, "vizu.resetView")->click();
        QCOMPARE(host.ui.fields().resetKey, key + 2);
        QVERIFY(!host.ui.fields().settingsOpen);
        find(*body, "vizu.photo")->click();
        QVERIFY(host.ui.fields().settingsOpen);
    }

    void selectionOpensThePointMenu() {
        Host host;
        auto body = host.body();
        QVERIFY(!visible(*body, "vizu.pointMenu"));
        // A click on a point of the plan view selects it.
        auto* canvas = body->board()->planCanvas();
        // Takes the second point of the drawing. pt.index is its place in the plan, so the checks
        // use that and not the 1 it was fetched with.
        const auto pt = host.data().views.planGeo->points.at(1);
        QTest::mouseClick(canvas, Qt::LeftButton, {},
                          canvas->toView(QPointF(pt.x, pt.y)).toPoint());
        Host::settle();
        QCOMPARE(host.ui.fields().selected, std::optional<int>(static_cast<int>(pt.index)));
        auto* menu = find<VizuPointMenu>(*body, "vizu.pointMenu");
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->index(), static_cast<int>(pt.index));
        // The expected hint is built from the same facts the board has: a drawn line, four points
        // and the chosen name. The case below leaves the name out.
        QCOMPARE(text(*body, "vizu.hint"),
                 QString::fromStdString(Wording::macHint(ostrakel::VizuSteps::Situation{
                     .drawn = true,
                     .points = 4,
                     .selectedName = host.input.vizu->pointName(std::ptrdiff_t(pt.index))})));
        // The close button clears the selection and the menu goes.
        find(*body, "vizu.menu.close")->click();
        Host::settle();
        QVERIFY(!visible(*body, "vizu.pointMenu"));
        // An index past the points (after an undo) shows no menu and counts as no selection.
        host.ui.change([](VizuBoardUI::Fields& f) { f.selected = 9; });
        Host::settle();
        QVERIFY(!visible(*body, "vizu.pointMenu"));
        QCOMPARE(text(*body, "vizu.hint"),
                 QString::fromStdString(
                     Wording::macHint(ostrakel::VizuSteps::Situation{.drawn = true, .points = 4})));
    }

    void jumpFlowAsksForTheSecondPointThenAddsTheJump() {
        Host host;
        auto body = host.body();
        host.ui.change([](VizuBoardUI::Fields& f) { f.selected = 1; });
        Host::settle();
        // The menu's button only records where the jump starts. The plan is unchanged until a
        // second point is picked.
        find(*body, "vizu.menu.jump")->click();
        Host::settle();
        QCOMPARE(host.ui.fields().jumpFrom, std::optional<int>(1));
        QCOMPARE(text(*body, "vizu.hint"), QString::fromStdString(Wording::text(
                                               "MAC_JUMP_PICK", host.input.vizu->pointName(1))));
        // The second point, clicked on the board, adds the jump through the board's edit.
        auto* canvas = body->board()->planCanvas();
        // Looked up after the menu opened and events ran, so the click fits the canvas as it is
        // laid out now.
        const auto pt = host.data().views.planGeo->points.at(3);
        QTest::mouseClick(canvas, Qt::LeftButton, {},
                          canvas->toView(QPointF(pt.x, pt.y)).toPoint());
        Host::settle();
        QCOMPARE(host.undone.size(), std::size_t(1));
        // The finished jump clears its start, so the next click selects as usual; the second point
        // stays selected.
        QVERIFY(!host.ui.fields().jumpFrom.has_value());
        QCOMPARE(host.ui.fields().selected, std::optional<int>(static_cast<int>(pt.index)));
        // A jump start past the points names nothing in the hint.
        host.ui.change([](VizuBoardUI::Fields& f) {
            f.selected.reset();
            f.jumpFrom = 42;
        });
        QVERIFY(!text(*body, "vizu.hint").contains("42"));
    }

    void lowerPanelShowsItsWholeContentWithoutAScrollOfItsOwn() {
        Host host;
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        auto body = host.body();
        auto* lower = find<QScrollArea>(*body, "vizu.lower");
        QVERIFY(lower != nullptr);
        // Both halves are needed. With the scroll bar off, a panel lower than its content would
        // cut it off with no way to reach the rest.
        const auto whole = [lower] {
            return lower->height() >= lower->widget()->minimumSizeHint().height() &&
                   lower->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
        };
        // The height without a menu at width 700. The last check returns to this width and expects
        // the same height, so growth must not stick.
        const int closed = lower->height();
        QVERIFY(whole());
        host.ui.change([](VizuBoardUI::Fields& f) { f.selected = 1; });
        Host::settle();
        const int open = lower->height();
        QVERIFY(open > closed);
        QVERIFY(whole());
        // A narrow board wraps the menu's buttons: the panel grows and the page scrolls.
        body->resize(240, 900);
        Host::settle();
        QVERIFY(whole());
        // Selection and width are both put back, since each of them changes the panel's height.
        host.ui.change([](VizuBoardUI::Fields& f) { f.selected.reset(); });
        body->resize(700, 900);
        Host::settle();
        QCOMPARE(lower->height(), closed);
    }

    void noteAndLegendRows() {
        Host host;
        auto body = host.body();
        QVERIFY(!visible(*body, "vizu.note"));
        host.ui.change([](VizuBoardUI::Fields& f) { f.note = "Photo placed"; });
        // Read with no event pass in between: the label must be up to date by the time change()
        // returns.
        QCOMPARE(text(*body, "vizu.note"), QStringLiteral("Photo placed"));
        QCOMPARE(
            visible(*body, "vizu.inventory.legend"),
            !ostrakel::VizuInventory::boardMarks(*ostrakel::VizuInventory::of(host.input)).empty());
    }

    void coachWalksThroughThreeSteps() {
        Host host;
        freshLine(host);
        auto body = host.body();
        // coach() counts from 0 and the card from 1, so step 0 reads "1 / 3". A value of -1 means
        // no card.
        QCOMPARE(body->coach(), 0);
        QVERIFY(visible(*body, "vizu.coach"));
        QCOMPARE(text(*body, "vizu.coach.counter"), QStringLiteral("1 / 3"));
        QCOMPARE(text(*body, "vizu.coach.text"), QString::fromStdString(Wording::macCoach(0)));
        // Two presses go from step 0 to step 2, the last one, where the button's text changes. The
        // third press ends the card.
        find(*body, "vizu.coach.next")->click();
        find(*body, "vizu.coach.next")->click();
        QCOMPARE(text(*body, "vizu.coach.counter"), QStringLiteral("3 / 3"));
        QCOMPARE(find(*body, "vizu.coach.next")->text(),
                 QString::fromStdString(ostrakel::I18n::text(2820)));
        find(*body, "vizu.coach.next")->click();
        QCOMPARE(body->coach(), -1);
        QVERIFY(!visible(*body, "vizu.coach"));
        // The end is recorded twice: in the shared board state for this run and in the settings
        // for later ones.
        QVERIFY(host.ui.fields().coachSeen);
        QCOMPARE(host.defaults.boolValue(VizuBoardUI::coachKey), std::optional<bool>(true));
        // Finishing leaves the help tours as they were.
        QVERIFY(HelpTourStore::seen(host.defaults).empty());
        // Seen once, a new board never shows it again.
        auto again = host.body();
        QCOMPARE(again->coach(), -1);
    }

    void coachSkipMarksEveryTourSeen() {
        Host host;
        freshLine(host);
        auto body = host.body();
        // Moves to the second step first, to show that skipping works in the middle and not just
        // at the start.
        find(*body, "vizu.coach.next")->click();
        find(*body, "vizu.coach.skip")->click();
        QCOMPARE(body->coach(), -1);
        QVERIFY(!visible(*body, "vizu.coach"));
        QVERIFY(host.ui.fields().coachSeen);
        QCOMPARE(host.defaults.boolValue(VizuBoardUI::coachKey), std::optional<bool>(true));
        // This is where skipping differs from finishing: it marks the help tours as seen too,
        // while finishing leaves them alone.
        QVERIFY(!HelpTourStore::seen(host.defaults).empty());
    }

    void coachHidesWithThePointListAndComesBackAtItsStep() {
        Host host;
        freshLine(host);
        auto body = host.body();
        // Leaves the first step, so that a card restarted from step 0 would read "1 / 3" and fail
        // the last check.
        find(*body, "vizu.coach.next")->click();
        find(*body, "vizu.listToggle")->click();
        Host::settle();
        QVERIFY(!visible(*body, "vizu.coach"));
        find(*body, "vizu.listToggle")->click();
        Host::settle();
        QVERIFY(visible(*body, "vizu.coach"));
        QCOMPARE(text(*body, "vizu.coach.counter"), QStringLiteral("2 / 3"));
    }

    void coachSaysTheStepThatIsNext() {
        const QString next = QString::fromStdString(ostrakel::I18n::text(2819));
        const QString gotIt = QString::fromStdString(ostrakel::I18n::text(2820));
        struct Case {
            const char* name;
            bool fresh;     // a new plan's starting line, else points put on it
            bool known;     // every depth known
            bool selected;  // a point chosen
            int step;       // -1: no card
            QString button; // the card's forward button
        };
        // The step follows from the plan and the selection: 0 for a new line, 1 once points are
        // put, 2 once one is chosen while a depth is missing. The button says next while a later
        // step is left. At step 1 with all depths known none is, so it already says the closing
        // word.
        const Case cases[] = {
            {"a new line, a depth to add", true, false, false, 0, next},
            {"points put, depths to add", false, false, false, 1, next},
            {"points put, depths known", false, true, false, 1, gotIt},
            {"points put, a point chosen", false, false, true, 2, gotIt},
            {"nothing left to do", false, true, true, -1, {}},
        };
        for (const auto& c : cases) {
            Host host;
            if (c.fresh) {
                freshLine(host);
            }
            // Overwrites the flags freshLine() set: the far end becomes known, and the missing
            // depth is now the second point's.
            host.input = depthsKnown(host.input, c.known);
            if (c.selected) {
                host.ui.change([](VizuBoardUI::Fields& f) { f.selected = 1; });
            }
            auto body = host.body();
            QVERIFY2(body->coach() == c.step, c.name);
            QVERIFY2(visible(*body, "vizu.coach") == (c.step >= 0), c.name);
            if (c.step < 0) {
                // Nothing shown, nothing recorded: a later empty line still gets the card.
                QVERIFY2(!host.defaults.boolValue(VizuBoardUI::coachKey), c.name);
                continue;
            }
            QVERIFY2(text(*body, "vizu.coach.counter") == QString("%1 / 3").arg(c.step + 1),
                     c.name);
            QVERIFY2(text(*body, "vizu.coach.text") ==
                         QString::fromStdString(Wording::macCoach(c.step)),
                     c.name);
            QVERIFY2(find(*body, "vizu.coach.next")->text() == c.button, c.name);
        }

        // Doing what the card asks moves it on; doing the last step ends it, as finished.
        Host host;
        // No fresh line here, so points count as put and the card starts at step 1. Choosing a
        // point moves it to 2, and the last depth ends it.
        host.input = depthsKnown(host.input, false);
        auto body = host.body();
        QCOMPARE(body->coach(), 1);
        host.ui.change([](VizuBoardUI::Fields& f) { f.selected = 2; });
        Host::settle();
        QCOMPARE(body->coach(), 2);
        QCOMPARE(text(*body, "vizu.coach.counter"), QStringLiteral("3 / 3"));
        host.input = depthsKnown(host.input);
        host.redraw(*body);
        QCOMPARE(body->coach(), -1);
        QVERIFY(!visible(*body, "vizu.coach"));
        // This card was on screen before its work was done, so its end is recorded. In the case
        // above that never showed one, the settings stay empty.
        QCOMPARE(host.defaults.boolValue(VizuBoardUI::coachKey), std::optional<bool>(true));
    }

    void coachCardNeverCoversTheDrawing() {
        // The length of the texts and the way they wrap change with language and width, and with
        // them the card's height. The two loops try four combinations.
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            for (const int width : {700, 420}) {
                const QString name = QString("%1 at %2").arg(language).arg(width);
                Host host;
                freshLine(host);
                auto body = host.body();
                body->resize(width, 900);
                Host::settle();
                // The pointer is used again after the card is skipped, and settle() runs deferred
                // deletes. The card must therefore be hidden and not deleted.
                auto* card = body->findChild<QWidget*>("vizu.coach");
                QVERIFY(card->isVisible());
                auto* board = body->board();
                // Neither the drawing nor the panel under it lies beneath the card.
                QVERIFY2(!within(*body, *card).intersects(within(*body, *board)), qPrintable(name));
                auto* lower = body->findChild<QWidget*>("vizu.lower");
                QVERIFY2(!within(*body, *card).intersects(within(*body, *lower)), qPrintable(name));
                // QRect's bottom is top plus height minus 1, so a card that ends exactly at the
                // body's lower edge still passes.
                QVERIFY2(within(*body, *card).bottom() < body->height(), qPrintable(name));
                // Positions at the first step, kept as copies to compare with after each press.
                const QRect boardAt = within(*body, *board);
                const QRect cardAt = within(*body, *card);
                const QRect skipAt = within(*body, *find(*body, "vizu.coach.skip"));
                const QRect nextAt = within(*body, *find(*body, "vizu.coach.next"));
                // From step to step the card, its buttons and the drawing stay where they are.
                for (int step = 1; step < 3; ++step) {
                    find(*body, "vizu.coach.next")->click();
                    Host::settle();
                    QCOMPARE(body->coach(), step);
                    QVERIFY2(within(*body, *card) == cardAt, qPrintable(name));
                    QVERIFY2(within(*body, *find(*body, "vizu.coach.skip")) == skipAt,
                             qPrintable(name));
                    QVERIFY2(within(*body, *find(*body, "vizu.coach.next")) == nextAt,
                             qPrintable(name));
                    QVERIFY2(within(*body, *board) == boardAt, qPrintable(name));
                }
                // Gone, it leaves the drawing as it was.
                find(*body, "vizu.coach.skip")->click();
                Host::settle();
                QVERIFY(!card->isVisible());
                // The drawing keeps its rectangle when the card goes, so hiding the card must not
                // give its room to the board.
                QVERIFY2(within(*body, *board) == boardAt, qPrintable(name));
            }
        }
        ostrakel::I18n::setLanguage("en");
    }

    void coachFollowsTheHelpTourReset() {
        Host host;
        freshLine(host);
        auto body = host.body();
        QCOMPARE(body->coach(), 0);
        // Skipping all tours elsewhere hides the card here.
        HelpTourStore::skipAll(host.defaults);
        // Nothing tells the body directly. The change reaches it through the shared settings, and
        // at once, as no events run before this check.
        QCOMPARE(body->coach(), -1);
        QVERIFY(host.ui.fields().coachSeen);
        // A reset clears the flag but does not restart the card on this board.
        HelpTourStore::reset(host.defaults);
        // The flag and the running card are separate: the flag is false again, while the card on
        // this board stays at -1.
        QVERIFY(!host.ui.fields().coachSeen);
        QCOMPARE(body->coach(), -1);
    }

    void coachWithoutDefaultsStaysForThisRun() {
        Host host;
        freshLine(host);
        // Without settings the card still works. Skipping it is remembered in the board state
        // alone, and the settings keep no value under the key.
        auto body = host.body(false);
        QCOMPARE(body->coach(), 0);
        find(*body, "vizu.coach.skip")->click();
        QVERIFY(host.ui.fields().coachSeen);
        QVERIFY(!host.defaults.boolValue(VizuBoardUI::coachKey).has_value());
    }

    void toolPickerSetsTheAim() {
        Host host;
        auto body = host.body();
        find(*body, "vizu.tool.aim")->click();
        QVERIFY(host.ui.fields().aim);
        // The choice must reach the canvas as well as the board state, since the canvas acts on
        // its own inputs. Both are checked right after the click.
        QCOMPARE(body->board()->planCanvas()->inputs().aim, true);
        find(*body, "vizu.tool.tap")->click();
        QVERIFY(!host.ui.fields().aim);
    }
};

TREVANOR_QT_MAIN(VizuPathBodyTest)
} // namespace trevanor::tests::vizu_path_body_test
#include "vizu_path_body_test.moc"
