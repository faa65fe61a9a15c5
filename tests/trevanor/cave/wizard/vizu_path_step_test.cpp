// The wizard's path step: which page it shows, the recalculation bar, the atlas row and card,
// the repair view after a failed calculation, and what survives a redraw.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/board/vizu_board_maps.hpp"
#include "trevanor/cave/ux/vizu_point_list_panel.hpp"
#include "trevanor/cave/wizard/vizu_path_body.hpp"
#include "trevanor/cave/wizard/vizu_path_step.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/state/defaults.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "tests/trevanor/cave/board/board_fixture.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/help/help_tours.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/settings.hpp"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <filesystem>
#include <memory>

namespace trevanor::tests::vizu_path_step_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

// The depth and its origin are set as a pair. section(100, 12) gives a depth of 12 with origin
// user, while section(50, std::nullopt) leaves the depth empty with origin unknown. The length
// always counts as entered by the user.
ostrakel::VizuAtlasSection section(double lengthM, std::optional<double> depthM) {
    ostrakel::VizuAtlasSection s;
    s.lengthM = lengthM;
    s.lengthOrigin = ostrakel::VizuValueOrigin::user;
    s.depthM = depthM;
    s.depthOrigin = depthM ? ostrakel::VizuValueOrigin::user : ostrakel::VizuValueOrigin::unknown;
    return s;
}

/// A route with every value entered: nothing for the diver to look at.
ostrakel::VizuAtlasRoute completeRoute(std::string placeName) {
    ostrakel::VizuAtlasRoute r;
    r.source.recordId = "rec";
    r.source.placeName = std::move(placeName);
    r.entryLabel = "Spring";
    r.entryDepthM = 5;
    r.entryDepthOrigin = ostrakel::VizuValueOrigin::user;
    r.sections = {section(100, 12)};
    return r;
}

/// Stored as it stands: recompiling would set the plan's own points aside as conflicts.
PlanInput withRoute(PlanInput input, std::optional<ostrakel::VizuAtlasRoute> route) {
    // The input comes in by value, so the caller's plan stays as it was until the returned copy is
    // assigned back.
    input.vizu.mutate().atlasRoute = std::move(route);
    return input;
}

/// Applies edits as the wizard does.
struct Host {
    PlanInput input = boardSample().input;
    // Counts the calls that reach the edit callback, whether they come through the context or
    // through the page's actions.
    int edits = 0;
    bool busy = false;
    // Starts out paired with the untouched sample, so it is current. Once a test changes input,
    // this result belongs to an older plan, until fail() or a reset replaces it.
    std::shared_ptr<VizuShown> shown =
        std::make_shared<VizuShown>(boardSample().input, boardSample().result, std::nullopt);
    // Set to false to leave the drawing data out of the state while the plan itself is still
    // there.
    bool withData = true;

    // Builds a fresh state from the host's present fields, so a test changes the host first and
    // then passes state() to the step. The edit callback captures this, so the host must stay in
    // place and outlive the step. The tests ensure that by declaring the host first.
    VizuPageState state() {
        VizuPageState s{.ctx = {.input = input}};
        s.ctx.busy = busy;
        s.ctx.edit = [this](const VizuWizardContext::Transform& t) {
            input = t(input);
            ++edits;
        };
        // The same function serves both ways of editing, so edits counts them alike and both
        // change the same input.
        s.actions.edit = s.ctx.edit;
        s.shown = shown;
        // Without a plan there is nothing to dereference, so the data stays empty even when
        // withData is true.
        if (withData && input.vizu) {
            // Starts from the fixture's data and puts the host's own plan over it, so that the
            // drawing follows the edits made in a test. The remaining parts stay those of the
            // sample.
            auto d = boardData();
            d.input = input;
            d.vizu = *input.vizu;
            s.data = d;
        }
        return s;
    }
    // Pairs the error with the input as it is at this moment. Call it after the last change to the
    // plan, or the error would belong to an older plan than the one being shown.
    void fail(const std::string& error) {
        auto result = boardSample().result;
        result.error = error;
        shown = std::make_shared<VizuShown>(input, result, std::nullopt);
    }
};

// Reads the page from the first stacked layout found under the step, independently of what shows()
// reports. The step must contain such a layout. An empty string means that the stack has no
// current page.
QString current(const VizuPathStep& step) {
    auto* stack = step.findChild<QStackedLayout*>();
    return stack->currentWidget() != nullptr ? stack->currentWidget()->objectName() : QString();
}

// Looks at every widget of that name, because one name may occur more than once, and is satisfied
// by one that is visible. A missing widget and a hidden one both give false. isVisible() also
// needs shown ancestors, so the step has to be shown before this is asked.
bool visible(const QWidget& root, const char* name) {
    for (auto* w : root.findChildren<QWidget*>(name)) {
        if (w->isVisible()) {
            return true;
        }
    }
    return false;
}

// Like visible(), but hands back the first visible match of the wanted type, or nullptr. Callers
// that use the result straight away first establish that the widget is on screen.
template <class T> T* shownChild(const QWidget& root, const char* name) {
    for (auto* w : root.findChildren<T*>(name)) {
        if (w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

QString snapshotDir() {
    const QString dir = QDir::currentPath() + "/path_step_snapshots";
    // mkpath() also succeeds when the folder is already there, so this may run for each picture.
    QDir().mkpath(dir);
    return dir;
}

// Deferred deletions are sent by hand because processEvents() does not deliver them. Without that,
// widgets already given up by a redraw would still be found by name. They go first, so that the
// events processed afterwards work on the remaining widgets.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Each test builds its own host, settings and step, so no test depends on the order.
// Q_OBJECT in a .cpp needs the .moc include at the end of the file.
class VizuPathStepTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. Language and units are global settings, and a test
    // may end in another language, either after its loop or because a failed check returned early.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void aSkippedCoachNeverReturns() {
        // Skipped once, the card stays away when its step opens again, when the wizard opens
        // again, and after a restart on the same defaults file; finished, the same.
        for (const bool skip : {true, false}) {
            // A new folder for each pass. Otherwise the mark left by the skipped card would keep
            // the card away in the pass that finishes it.
            QTemporaryDir config;
            QVERIFY(config.isValid());
            const std::filesystem::path folder(config.path().toStdString());
            Host host;
            // Opens a step as the wizard would. Both the host and the ui are passed from outside,
            // so several steps can be opened one after another on the same state.
            const auto open = [&host](VizuBoardUI& ui, ostrakel::Settings& defaults) {
                auto step = std::make_unique<VizuPathStep>(ui, VizuPageCallbacks{});
                step->setDefaults(&defaults);
                step->resize(760, 980);
                step->show();
                step->setState(host.state());
                settle();
                return step;
            };
            {
                // The inner scope ends before the defaults are opened again below. What the second
                // object knows can therefore come only from the folder, not from objects still in
                // memory.
                Defaults defaults(folder);
                VizuBoardUI ui(defaults);
                auto step = open(ui, defaults);
                QVERIFY(visible(*step, "vizu.coach"));
                if (skip) {
                    shownChild<QPushButton>(*step, "vizu.coach.skip")->click();
                } else {
                    // The card passes the steps this line has already done.
                    for (int i = 0; i < 3 && visible(*step, "vizu.coach"); ++i) {
                        // The loop condition has just found the card visible, so its button can be
                        // clicked without a null check. The loop stops as soon as the card is
                        // gone: a card that starts on its last step needs one click, and three are
                        // the limit.
                        shownChild<QPushButton>(*step, "vizu.coach.next")->click();
                        settle();
                    }
                }
                settle();
                QVERIFY(!visible(*step, "vizu.coach"));
                // Hiding the card is not enough: the mark must also be stored in the defaults,
                // which is what the later openings rely on.
                QVERIFY(ostrakel::HelpTours::coachSeen(defaults));
                // Leaving the step and coming back, with the same widget and the same ui.
                step->hide();
                settle();
                step->show();
                step->setState(host.state());
                settle();
                QVERIFY2(!visible(*step, "vizu.coach"), "the step opened again");
                // The first step is destroyed before the next one is made, while ui and defaults
                // live on. That is a wizard closed and opened again within one session.
                step.reset();
                auto again = open(ui, defaults);
                QVERIFY2(!visible(*again, "vizu.coach"), "the wizard opened again");
            }
            Defaults restarted(folder);
            VizuBoardUI ui(restarted);
            auto step = open(ui, restarted);
            QVERIFY2(!visible(*step, "vizu.coach"), "after a restart");
            // The mark itself must have been read back from the folder. The hidden card alone
            // could have another cause.
            QVERIFY(ostrakel::HelpTours::coachSeen(restarted));
        }
    }

    void pageSelection_data() {
        QTest::addColumn<bool>("cave");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("atlas");
        QTest::addColumn<bool>("data");
        QTest::addColumn<bool>("shown");
        // The enum travels as an int, so it needs no registration as a meta type.
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("page");
        using S = VizuPathStep::Shows;
        // The missing plan decides, although a result is still shown. The data column has no
        // effect in this row, because state() leaves the data out when there is no plan.
        QTest::newRow("no cave") << false << false << false << true << true << int(S::nothing)
                                 << "vizu.path.nothing";
        // This row and the next differ only in the atlas route: after an error, a plan with such a
        // route gets the atlas card and a plan without one gets the repair view.
        QTest::newRow("error, atlas route")
            << true << true << true << true << true << int(S::atlasCard) << "vizu.path.atlas";
        QTest::newRow("error, own route")
            << true << true << false << true << true << int(S::repair) << "vizu.path.repair";
        // With no drawing data, the shown result decides between this row and the next: none means
        // waiting, one that came without data means noDrawing.
        QTest::newRow("no data, no result")
            << true << false << false << false << false << int(S::waiting) << "vizu.path.waiting";
        QTest::newRow("no data, a result") << true << false << false << false << true
                                           << int(S::noDrawing) << "vizu.path.noDrawing";
        QTest::newRow("board") << true << false << false << true << true << int(S::board)
                               << "vizu.path.page";
    }
    void pageSelection() {
        QFETCH(bool, cave);
        QFETCH(bool, error);
        QFETCH(bool, atlas);
        QFETCH(bool, data);
        QFETCH(bool, shown);
        QFETCH(int, expected);
        QFETCH(QString, page);
        Host host;
        // The order of these steps matters. The route goes in before the failure, so that the
        // error belongs to the plan with the route, and the plan is removed last, because
        // withRoute() needs one to change.
        if (atlas) {
            host.input = withRoute(host.input, completeRoute("Blue Hole"));
        }
        if (error) {
            host.fail("Something broke");
        }
        if (!shown) {
            host.shown.reset();
        }
        host.withData = data;
        if (!cave) {
            host.input.vizu.reset();
        }
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuPathStep step(ui, {});
        step.resize(800, 700);
        step.show();
        step.setState(host.state());
        settle();
        // Checks the reported state and the page really on top of the stack separately, so that
        // the two cannot drift apart unnoticed.
        QCOMPARE(int(step.shows()), expected);
        QCOMPARE(current(step), page);
        // The board never shows after a failed calculation.
        QCOMPARE(visible(step, "vizu.board"), expected == int(VizuPathStep::Shows::board));
    }

    void errorWithAtlasRouteShowsTheCardForm() {
        Host host;
        host.input = withRoute(host.input, completeRoute("Blue Hole"));
        host.fail("Something broke");
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuPathStep step(ui, {});
        step.resize(800, 700);
        step.show();
        step.setState(host.state());
        settle();
        // The error is still in the result, but the atlas page presents the card and the repair
        // view's error line stays off the screen.
        QVERIFY(visible(step, "vizu.path.atlasCard"));
        QVERIFY(!visible(step, "vizu.path.error"));
    }

    void recalcBarOnlyWhileBusyWithAStaleResult_data() {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("shownFor"); // 0 the current plan, 1 an older plan, 2 none
        QTest::addColumn<bool>("bar");
        // The bar needs both conditions. Here the result is stale, but no calculation is running,
        // so there is nothing to announce.
        QTest::newRow("idle, stale") << false << 1 << false;
        QTest::newRow("busy, stale") << true << 1 << true;
        QTest::newRow("busy, current") << true << 0 << false;
        // A missing result counts like an outdated one. The board still shows, because the host
        // supplies the drawing data.
        QTest::newRow("busy, nothing shown") << true << 2 << true;
    }
    void recalcBarOnlyWhileBusyWithAStaleResult() {
        QFETCH(bool, busy);
        QFETCH(int, shownFor);
        QFETCH(bool, bar);
        Host host;
        host.busy = busy;
        if (shownFor == 1) {
            // Only input changes here. The shown result keeps the sample it was made for and is
            // thereby the older one.
            host.input = ostrakel::VizuEdit::shiftDepth(host.input, 1, 1);
        } else if (shownFor == 2) {
            host.shown.reset();
        }
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuPathStep step(ui, {});
        step.resize(800, 700);
        step.show();
        step.setState(host.state());
        settle();
        // The bar is an addition to the board and never takes its place, so the page must be the
        // same in all four rows.
        QCOMPARE(step.shows(), VizuPathStep::Shows::board);
        QCOMPARE(visible(step, "vizu.path.recalc"), bar);
        QVERIFY(visible(step, "vizu.board"));
    }

    void atlasRowExpandsWhenTheRouteNeedsAttention() {
        struct Case {
            const char* name;
            bool attention;
            // Empty means the diver has not chosen and the row decides by itself. A stored value
            // wins over the route's condition in either direction.
            std::optional<bool> atlasOpen;
            bool expanded;
        };
        const Case cases[] = {
            {"complete, automatic", false, std::nullopt, false},
            {"conflicts, automatic", true, std::nullopt, true},
            {"conflicts, hidden by the diver", true, false, false},
            {"complete, opened by the diver", false, true, true},
        };
        for (const auto& c : cases) {
            Host host;
            auto route = completeRoute("Blue Hole");
            // Confirms the starting point: without the change below, the route gives no reason for
            // the row to open.
            QVERIFY2(ostrakel::VizuAtlasRoutes::problems(route).empty(), c.name);
            if (c.attention) {
                // An empty list is enough. It is the presence of stored conflict points that calls
                // for attention, not their number.
                route.conflictPoints = std::vector<ostrakel::VizuPoint>{};
            }
            host.input = withRoute(host.input, route);
            ostrakel::MemorySettings defaults;
            VizuBoardUI ui(defaults);
            // The choice is stored before the step exists, so the first drawing already has to
            // respect it.
            ui.change([&](VizuBoardUI::Fields& f) { f.atlasOpen = c.atlasOpen; });
            VizuPathStep step(ui, {});
            step.resize(800, 900);
            step.show();
            step.setState(host.state());
            settle();
            QVERIFY2(visible(step, "vizu.path.atlas"), c.name);
            QVERIFY2(visible(step, "vizu.path.atlas.card") == c.expanded, c.name);
            if (c.expanded) {
                // As tall as the card up to its cap.
                const int height = step.findChild<QWidget*>("vizu.path.atlas.card")->height();
                QVERIFY2(height > 40 && height <= 240, c.name);
            }
            const QString title = step.findChild<QLabel*>("vizu.path.atlas.title")->text();
            // The warning sign follows the route's condition, not the card. In the case hidden by
            // the diver the card is closed and the sign must still be there.
            QVERIFY2(title.endsWith(QStringLiteral(" \u26A0")) == c.attention, c.name);
            const QString toggle = step.findChild<QPushButton*>("vizu.path.atlas.toggle")->text();
            // The arrow in front of the text follows the card: pointing down when it is open, to
            // the right when it is closed.
            QVERIFY2(toggle.startsWith(c.expanded ? QStringLiteral("\u25BE ")
                                                  : QStringLiteral("\u25B8 ")),
                     c.name);
        }
    }

    void atlasToggleStoresTheDiversChoiceAcrossRedraws() {
        Host host;
        auto route = completeRoute("Blue Hole");
        route.conflictPoints = std::vector<ostrakel::VizuPoint>{};
        host.input = withRoute(host.input, route);
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuPathStep step(ui, {});
        step.resize(800, 900);
        step.show();
        step.setState(host.state());
        settle();
        // Nothing is stored yet. The row is open only because the route has conflict points.
        QVERIFY(step.atlasExpanded());
        step.findChild<QPushButton*>("vizu.path.atlas.toggle")->click();
        settle();
        QCOMPARE(ui.fields().atlasOpen, std::optional<bool>(false));
        QVERIFY(!visible(step, "vizu.path.atlas.card"));
        // The route still needs attention at this redraw, so an automatic decision would open the
        // card again. The stored false has to prevail.
        step.setState(host.state());
        settle();
        QVERIFY(!visible(step, "vizu.path.atlas.card"));
        step.findChild<QPushButton*>("vizu.path.atlas.toggle")->click();
        // The second click stores true instead of going back to the empty value. The whole path is
        // empty, false, true, and from the first click on the choice stays explicit. The card
        // follows the click at once, without settle().
        QCOMPARE(ui.fields().atlasOpen, std::optional<bool>(true));
        QVERIFY(visible(step, "vizu.path.atlas.card"));
    }

    void atlasRowTitleNamesThePlace_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("named");
        QTest::newRow("place name") << "Blue Hole"
                                    << "Blue Hole";
        // A route without a place name would leave the title with a gap, so the plan's own name
        // steps in.
        QTest::newRow("empty place name: the plan's name") << ""
                                                           << "My dive";
    }
    void atlasRowTitleNamesThePlace() {
        QFETCH(QString, place);
        QFETCH(QString, named);
        Host host;
        host.input.name = "My dive";
        host.input = withRoute(host.input, completeRoute(place.toStdString()));
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuPathStep step(ui, {});
        step.show();
        step.setState(host.state());
        // An exact comparison works because the complete route adds no warning sign. The expected
        // title comes from the same text entry as the row's, so the test checks the name and not
        // the wording.
        QCOMPARE(step.findChild<QLabel*>("vizu.path.atlas.title")->text(),
                 QString::fromStdString(VizuUxText::text("ATLAS_ROW", named.toStdString())));
    }

    void depthAssumptionTakesTheKindChoosersPlace() {
        Host host;
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuPathStep step(ui, {});
        step.resize(800, 900);
        step.show();
        step.setState(host.state());
        settle();
        QVERIFY(visible(step, "vizu.path.kind"));
        QVERIFY(!visible(step, "vizu.path.depthAssumption"));

        // Both parts are set together: one point whose depth is not known, and the assumption that
        // stands in for it, here mode max with 20.0.
        host.input = ostrakel::VizuEdit::update(host.input, [](ostrakel::VizuPlan& p) {
            p.points[2].depthKnown = false;
            p.depthAssumption = ostrakel::VizuDepthAssumption{ostrakel::VizuDepthMode::max, 20.0};
        });
        // Makes sure that the plan really yields a label for the assumption. Otherwise the checks
        // below would fail for a reason outside the step.
        QVERIFY(ostrakel::VizuDepths::label(*host.input.vizu));
        step.setState(host.state());
        settle();
        QVERIFY(!visible(step, "vizu.path.kind"));
        QVERIFY(visible(step, "vizu.path.depthAssumption"));
        // Collapsed at first; opened, it stays open over redraws.
        auto* toggle = step.findChild<QAbstractButton*>("vizu.path.depthAssumption.toggle");
        QVERIFY(!toggle->isChecked());
        toggle->click();
        step.setState(host.state());
        settle();
        // The button is looked up again instead of using the earlier pointer, since the redraw may
        // have replaced it.
        QVERIFY(step.findChild<QAbstractButton*>("vizu.path.depthAssumption.toggle")->isChecked());
    }

    void repairViewBranches() {
        struct Case {
            const char* name;
            std::function<PlanInput(PlanInput)> make;
            // Whether the point list is expected in the repair view, and below it whether the
            // depth control is.
            bool list;
            bool depth;
        };
        // Makes an edit that marks the given points as having no known depth. The indexes are
        // copied into the returned function, because it is called long after this one has
        // returned.
        const auto unknownAt = [](std::vector<std::size_t> indexes) {
            return [indexes](PlanInput in) {
                return ostrakel::VizuEdit::update(in, [&](ostrakel::VizuPlan& p) {
                    for (const auto i : indexes) {
                        p.points[i].depthKnown = false;
                    }
                });
            };
        };
        // The list appears when the points or the photo plan offer something to repair. The depth
        // control asks for more than one unknown depth: with point 2 alone only the list shows,
        // with points 1 and 2 both do. With known depths the error line stands alone.
        const Case cases[] = {
            {"known depths", [](PlanInput in) { return in; }, false, false},
            {"one unknown depth", unknownAt({2}), true, false},
            {"two unknown depths", unknownAt({1, 2}), true, true},
            {"empty route",
             [](PlanInput in) {
                 // Two points remain, both at distance 0, so the route has no length although its
                 // points exist.
                 return ostrakel::VizuEdit::update(in, [](ostrakel::VizuPlan& p) {
                     p.points.resize(2);
                     p.points[0].distanceM = 0;
                     p.points[1].distanceM = 0;
                 });
             },
             true, false},
            {"photo plan with blockers",
             [](PlanInput in) {
                 return ostrakel::VizuEdit::update(in, [](ostrakel::VizuPlan& p) {
                     p.photoPlan = ostrakel::VizuPhotoPlan::Draft{};
                 });
             },
             true, false},
        };
        for (const auto& c : cases) {
            Host host;
            host.input = c.make(host.input);
            // Proves that the empty draft really has blockers, since that is the condition the
            // case is named for.
            if (host.input.vizu->photoPlan) {
                QVERIFY2(!ostrakel::VizuPhotoPlan::planBlockers(*host.input.vizu).empty(), c.name);
            }
            // Follows the edit, so that the error is attached to the plan of this case.
            host.fail("Route broke");
            ostrakel::MemorySettings defaults;
            VizuBoardUI ui(defaults);
            VizuPathStep step(ui, {});
            step.resize(800, 900);
            step.show();
            step.setState(host.state());
            settle();
            QVERIFY2(step.shows() == VizuPathStep::Shows::repair, c.name);
            auto* line = shownChild<SeverityLine>(step, "vizu.path.error");
            QVERIFY2(line != nullptr, c.name);
            QVERIFY2(line->severity() == ostrakel::WarningSeverity::danger, c.name);
            // The line shows the text that pathError() builds from plan and error, not necessarily
            // the raw message, so the expected text is made from the same two values.
            QCOMPARE(line->text(),
                     QString::fromStdString(VizuUxDrafts::pathError(host.input, "Route broke")));
            QVERIFY2(visible(step, "vizu.path.repair.list") == c.list, c.name);
            QVERIFY2(visible(step, "vizu.path.repair.depth") == c.depth, c.name);
            // The wizard's page is the one scroll area: nothing inside the step scrolls apart.
            for (auto* area : step.findChildren<QScrollArea*>()) {
                // An inner scroll area is accepted if it is hidden or if its vertical bar is
                // switched off for good. The name of the offending area goes into the failure
                // message.
                QVERIFY2(!area->isVisibleTo(&step) ||
                             area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff,
                         qPrintable(QString::fromLatin1(c.name) + ": " + area->objectName()));
            }
        }
    }

    void repairListPickReachesTheSelection() {
        Host host;
        host.input = ostrakel::VizuEdit::update(
            host.input, [](ostrakel::VizuPlan& p) { p.points[2].depthKnown = false; });
        host.fail("Route broke");
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        // A selection must exist beforehand, or the later check that it was cleared would pass
        // without anything having happened.
        ui.change([](VizuBoardUI::Fields& f) { f.selected = 2; });
        VizuPathStep step(ui, {});
        step.resize(800, 900);
        step.show();
        step.setState(host.state());
        settle();
        auto* list = shownChild<VizuPointListPanel>(step, "vizu.path.repair.list");
        QVERIFY(list != nullptr);
        // Removing a point picks nothing, which clears the selection.
        auto* remove = list->findChild<QAbstractButton*>("vizu.pt.remove.2");
        QVERIFY(remove != nullptr);
        // The click replaces host.input through the edit callback. The copy brings back the plan
        // that still has point 2 with its unknown depth.
        const PlanInput before = host.input;
        remove->click();
        // Exactly one edit: the removal must not be reported twice on its way from the list to the
        // host.
        QCOMPARE(host.edits, 1);
        QVERIFY(!ui.fields().selected.has_value());
        // A new error on the same kind of plan keeps the view: only the line's text follows.
        host.input = before;
        host.fail("Another error");
        step.setState(host.state());
        settle();
        // Compares the widgets themselves. A rebuilt list would look the same but would lose what
        // the diver was doing in it.
        QCOMPARE(shownChild<VizuPointListPanel>(step, "vizu.path.repair.list"), list);
        QCOMPARE(shownChild<SeverityLine>(step, "vizu.path.error")->text(),
                 QString::fromStdString(VizuUxDrafts::pathError(host.input, "Another error")));
    }

    void redrawsKeepTheBoardItsZoomAndSelection() {
        Host host;
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuPathStep step(ui, {});
        step.resize(900, 900);
        step.show();
        step.setState(host.state());
        settle();
        auto* body = step.body();
        auto* board = body->board();
        QVERIFY(board != nullptr);
        // A redraw for the same plan (the board's time moving) leaves the hosted views alone.
        const auto buttons = [&] {
            // Collects the buttons anew at each call, so the two lists can be compared pointer by
            // pointer. Buttons that were rebuilt would differ even with the same texts.
            return step.findChild<QWidget*>("vizu.path.kind")->findChildren<QAbstractButton*>();
        };
        const auto kindButtons = buttons();
        // Two empty lists would be equal as well, so there must be buttons for the comparison to
        // mean anything.
        QVERIFY(!kindButtons.isEmpty());
        step.setState(host.state());
        settle();
        QCOMPARE(buttons(), kindButtons);
        ui.change([](VizuBoardUI::Fields& f) {
            f.views["edit:p"] = VizuXform{2, QSizeF(10, 5), QSizeF(400, 300)};
            f.selected = 1;
        });
        // Now the plan itself changes and a calculation is running, so the redraw works with a
        // stale result. The page body, the board, the stored view and the selection all have to
        // survive that.
        host.input = ostrakel::VizuEdit::shiftDepth(host.input, 1, 1);
        host.busy = true;
        step.setState(host.state());
        settle();
        QCOMPARE(step.body(), body);
        QCOMPARE(body->board(), board);
        // Checks that the entry for this view is still there. Its zoom and offsets are not
        // compared.
        QCOMPARE(ui.fields().views.count("edit:p"), std::size_t(1));
        QCOMPARE(ui.fields().selected, std::optional<int>(1));
        QVERIFY(visible(step, "vizu.pointMenu"));
        // An edit made through the page lands in the current context.
        const int before = host.edits;
        // The menu belongs to the selected point. The click has to arrive in the host through the
        // state passed last, which the count shows.
        step.findChild<QAbstractButton*>("vizu.menu.deeper")->click();
        QCOMPARE(host.edits, before + 1);
    }

    void theAssumedValuesShowWholeInTheNarrowestWindow() {
        // As in the wizard: the step under the line's page, in a page that scrolls as a whole,
        // as wide and as tall as the main window's narrowest size leaves it.
        constexpr int pageWidth = 640;
        constexpr int pageHeight = 420;
        // The loop ends in Russian and does not switch back. init() restores English before the
        // next test.
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            Host host;
            ostrakel::MemorySettings defaults;
            VizuBoardUI ui(defaults);
            // Declared after the ui and the host, so it is destroyed before them. It owns the
            // content through setWidget(), and the content owns the step, which is why nothing
            // here is deleted by hand.
            QScrollArea page;
            page.setWidgetResizable(true);
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 0);
            auto* step = new VizuPathStep(ui, {}, content);
            column->addWidget(step, 1);
            page.setWidget(content);
            // Drawn wide first, then the window narrowed to its least: the lines wrap anew.
            page.resize(2 * pageWidth, pageHeight);
            page.show();
            step->setState(host.state());
            settle();
            page.resize(pageWidth, pageHeight);
            settle();
            auto* card = shownChild<QWidget>(*step, "vizu.proposed");
            QVERIFY2(card, language);
            // Lists the visible labels that are lower than their text needs. A label that wraps is
            // measured at its present width, any other by its size hint. One that is 32 px high
            // and needs 48 is reported as "32 of 48 px".
            const auto clipped = [card] {
                QStringList out;
                for (auto* label : card->findChildren<QLabel*>()) {
                    const int needed = label->hasHeightForWidth()
                                           ? label->heightForWidth(label->width())
                                           : label->sizeHint().height();
                    if (label->isVisible() && label->height() < needed) {
                        out << QStringLiteral("%1: %2 of %3 px")
                                   .arg(label->text())
                                   .arg(label->height())
                                   .arg(needed);
                    }
                }
                return out;
            };
            // Retries while events are processed, because new widths can take more than one layout
            // pass to turn into new heights. The labels are measured afresh at each attempt.
            QTRY_VERIFY2(clipped().isEmpty(), qPrintable(language + (": " + clipped().join("; "))));
            // A card without labels would have nothing clipped and would pass the check above, so
            // a minimum of content is required.
            QVERIFY(card->findChildren<QLabel*>().size() > 3);
        }
    }

    /// Pictures to look at: the board with a point selected and the coach card, the atlas row
    /// open, and the repair view.
    void snapshots() {
        for (const char* language : {"en", "de"}) {
            ostrakel::I18n::setLanguage(language);
            {
                Host host;
                // The settings are new and hold no mark for the coach card, so it can appear in
                // this picture.
                ostrakel::MemorySettings defaults;
                VizuBoardUI ui(defaults);
                ui.change([](VizuBoardUI::Fields& f) { f.selected = 1; });
                VizuPathStep step(ui, {});
                step.setDefaults(&defaults);
                step.resize(760, 980);
                step.show();
                // A running calculation together with a plan changed after the result puts the
                // recalculation bar into the picture too.
                host.busy = true;
                host.input = ostrakel::VizuEdit::shiftDepth(host.input, 2, 1);
                step.setState(host.state());
                settle();
                settleLayouts();
                // The test checks only that the file could be written. What the picture shows is
                // left to the eye. The language in the name keeps the two sets apart, and a new
                // run overwrites the old files.
                QVERIFY(step.grab().toImage().save(snapshotDir() +
                                                   QString("/%1-path-board.png").arg(language)));
            }
            {
                Host host;
                ostrakel::MemorySettings defaults;
                // Marks the coach card as seen, so that it does not take up room in this picture.
                defaults.setBool(VizuBoardUI::coachKey, true);
                VizuBoardUI ui(defaults);
                ui.change([](VizuBoardUI::Fields& f) {
                    f.selected = 2;
                    f.note = "Photo placed";
                });
                VizuPathStep step(ui, {});
                step.setDefaults(&defaults);
                step.resize(760, 980);
                step.show();
                step.setState(host.state());
                settle();
                settleLayouts();
                QVERIFY(step.grab().toImage().save(snapshotDir() +
                                                   QString("/%1-path-menu.png").arg(language)));
            }
            {
                Host host;
                auto route = completeRoute("Blue Hole");
                // The second section has no depth, so the route is no longer complete. The diver's
                // choice is left unset, and the row decides by itself whether to open.
                route.sections.push_back(section(50, std::nullopt));
                host.input = withRoute(host.input, route);
                ostrakel::MemorySettings defaults;
                defaults.setBool(VizuBoardUI::coachKey, true);
                VizuBoardUI ui(defaults);
                VizuPathStep step(ui, {});
                step.setDefaults(&defaults);
                step.resize(760, 980);
                step.show();
                step.setState(host.state());
                settle();
                settleLayouts();
                QVERIFY(step.grab().toImage().save(snapshotDir() +
                                                   QString("/%1-path-atlas.png").arg(language)));
            }
            {
                Host host;
                // Two unknown depths, as in the repair test, so that the picture contains the list
                // as well as the depth control.
                host.input = ostrakel::VizuEdit::update(host.input, [](ostrakel::VizuPlan& p) {
                    p.points[1].depthKnown = false;
                    p.points[2].depthKnown = false;
                });
                host.fail("Route broke");
                ostrakel::MemorySettings defaults;
                VizuBoardUI ui(defaults);
                VizuPathStep step(ui, {});
                step.setDefaults(&defaults);
                step.resize(760, 980);
                step.show();
                step.setState(host.state());
                settle();
                settleLayouts();
                QVERIFY(step.grab().toImage().save(snapshotDir() +
                                                   QString("/%1-path-repair.png").arg(language)));
            }
        }
        // Leaves the global language as init() sets it, since no init() follows the last test.
        ostrakel::I18n::setLanguage("en");
    }
};

TREVANOR_QT_MAIN(VizuPathStepTest)
} // namespace trevanor::tests::vizu_path_step_test
#include "vizu_path_step_test.moc"
