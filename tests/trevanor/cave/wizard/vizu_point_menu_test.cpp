// The point menu of the path board: which actions each point offers, and what they change in
// the plan and in the board state.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/board/vizu_board.hpp"
#include "trevanor/cave/wizard/vizu_point_menu.hpp"
#include "trevanor/help/help_info.hpp"

#include "tests/trevanor/cave/board/board_fixture.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/settings.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

namespace trevanor::tests::vizu_point_menu_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

/// Applies edits like the wizard does and counts them (each is one undo step).
struct Host {
    // Each Host holds its own plan, so edits made through one Host never reach another test or
    // block. The sample route has four points, index 0 being the entry and index 3 the last.
    PlanInput input = boardSample().input;
    // Counts calls of the edit action, not changes: a transform that hands back an equal plan
    // still adds one.
    int edits = 0;

    // The returned action captures this Host by pointer, so the Host has to stay in place and
    // outlive every menu built from it. Only edit is set here; the other actions keep their
    // defaults.
    VizuBoardActions actions() {
        VizuBoardActions a;
        a.edit = [this](const VizuBoardActions::Transform& t) {
            // The transform gets the plan as it is now, not the one the menu was built from.
            // staleMenuChangesNothing relies on this to let an old card meet a newer plan.
            input = t(input);
            ++edits;
        };
        return a;
    }
    // Takes the general board data from the fixture, then puts this Host's edited plan over it.
    // The result is a value, so a menu built before an edit was given the older plan; the tests
    // build a new menu to see the new one. The input must hold a cave plan, because it is
    // dereferenced without a check.
    VizuBoardData data() const {
        auto d = boardData();
        d.input = input;
        d.vizu = *input.vizu;
        return d;
    }
    const ostrakel::VizuPlan& cave() const { return *input.vizu; }
};

// Several buttons can share a name while a redrawn card waits for its deferred deletion, so the
// first one that is not hidden and whose parent is visible wins. The result is null when no child
// has the name, and the tests click it unchecked, so ask only for buttons the card is known to
// hold.
QAbstractButton* button(const QWidget& menu, const char* name) {
    const auto found = menu.findChildren<QAbstractButton*>(name);
    for (auto* b : found) {
        if (!b->isHidden() && b->parentWidget()->isVisible()) {
            return b;
        }
    }
    // With no visible match the last one found is used, so a click still reaches a button whose
    // card is out of sight.
    return found.isEmpty() ? nullptr : found.last();
}

// Looks at the visibility of the parent only, unlike button(), which also passes over buttons that
// are hidden themselves. Before settle() has shown the menu no parent is visible, so the answer
// would be false for every name.
bool has(const QWidget& menu, const char* name) {
    for (auto* b : menu.findChildren<QAbstractButton*>(name)) {
        if (b->parentWidget()->isVisible()) {
            return true;
        }
    }
    return false;
}

// Help marks are found by their type and told apart by id, since the object name is not what
// identifies them here.
bool hasHelp(const QWidget& menu, const std::string& id) {
    for (auto* h : menu.findChildren<HelpInfo*>()) {
        if (h->id() == id && h->parentWidget()->isVisible()) {
            return true;
        }
    }
    return false;
}

// Needs no settle(): findChild also finds widgets that have not been shown. The label must exist,
// as its pointer is not checked.
QString titleOf(const QWidget& menu) {
    return menu.findChild<QLabel*>("vizu.menu.title")->text();
}

// Builds a changed copy and leaves the given plan alone. It does not go through Host::actions(),
// so preparing a depth this way leaves the edit count at 0. The index must lie within the points.
PlanInput withDepth(const PlanInput& input, std::size_t index, double depth, bool known) {
    return ostrakel::VizuEdit::update(input, [&](ostrakel::VizuPlan& p) {
        p.points[index].depthM = depth;
        p.points[index].depthKnown = known;
    });
}

/// The menus are drawn after the event loop runs their deferred clean-up.
void settle(QWidget& w) {
    // The order matters. Without show() no child counts as visible. Deferred deletions are then
    // sent by hand, because processEvents() alone does not run them outside an event loop, and
    // replaced buttons would still be found by name. The last call lets the remaining events, such
    // as layout and paint, run.
    w.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class VizuPointMenuTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and before each data row. Language and units are
    // global, and the title text and the step sizes depend on them.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }
    // Runs after a failed check too, so an imperial row of depthSteps cannot leave its units
    // behind.
    void cleanup() { ostrakel::Units::set(ostrakel::UnitSystem::metric); }

    // QtTest runs actionsPerPoint once for each row. A row names buttons that must be there and
    // buttons that must not; a button in neither list is not checked.
    void actionsPerPoint_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("traverse");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        // The three depth buttons come and go together, so the rows add them as one block to
        // whichever list applies.
        const QStringList depth{"vizu.menu.shallower", "vizu.menu.deeper", "vizu.menu.depth"};
        // The entry can start a jump and change its depth, but it can be neither the end of the
        // route nor removed.
        QTest::newRow("entry") << 0 << true << false << depth + QStringList{"vizu.menu.jump"}
                               << QStringList{"vizu.menu.target", "vizu.menu.remove"};
        QTest::newRow("middle") << 1 << true << false
                                << depth + QStringList{"vizu.menu.jump", "vizu.menu.target",
                                                       "vizu.menu.remove"}
                                << QStringList{"vizu.menu.jumpCancel"};
        // The last point already is the target, so that action is missing, while removing it is
        // allowed.
        QTest::newRow("last") << 3 << true << false
                              << depth + QStringList{"vizu.menu.remove", "vizu.menu.jump"}
                              << QStringList{"vizu.menu.target"};
        // With editable false the depth buttons and remove are gone, yet jump and target stay:
        // they do not depend on that flag.
        QTest::newRow("atlas middle")
            << 1 << false << false << QStringList{"vizu.menu.jump", "vizu.menu.target"}
            << depth + QStringList{"vizu.menu.remove"};
        // In a traverse even a middle point offers no target, though it can still be removed and
        // given a depth.
        QTest::newRow("traverse middle")
            << 2 << true << true << depth + QStringList{"vizu.menu.remove"}
            << QStringList{"vizu.menu.target"};
    }
    void actionsPerPoint() {
        QFETCH(int, index);
        QFETCH(bool, editable);
        QFETCH(bool, traverse);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        Host host;
        if (traverse) {
            host.input =
                ostrakel::VizuEdit::setRouteKind(host.input, ostrakel::VizuRouteKind::traverse);
            // Makes sure the route really became a traverse; otherwise the row would be testing
            // the ordinary middle point.
            QVERIFY(host.cave().through());
        }
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuPointMenu menu(host.data(), ui, host.actions(), index, editable);
        settle(menu);
        for (const auto& name : shown) {
            QVERIFY2(has(menu, qPrintable(name)), qPrintable(name));
        }
        for (const auto& name : absent) {
            QVERIFY2(!has(menu, qPrintable(name)), qPrintable(name));
        }
        // The depth help follows the depth buttons and is absent on a card that is not editable,
        // while the jump help and the close button are expected in every row.
        QCOMPARE(hasHelp(menu, "point_depth"), editable);
        QVERIFY(hasHelp(menu, "jumps"));
        QVERIFY(has(menu, "vizu.menu.close"));
        QCOMPARE(menu.objectName(), QString("vizu.pointMenu"));
    }

    void twoPointsRemoveNeither() {
        Host host;
        // Index 1 is removed twice because the points behind it move up: of points 0, 1, 2, 3 the
        // first call leaves 0, 2, 3 and the second leaves 0, 3.
        host.input = ostrakel::VizuFree::remove(host.input, 1);
        host.input = ostrakel::VizuFree::remove(host.input, 1);
        QCOMPARE(host.cave().points.size(), 2U);
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        // Both remaining points are tried with editable true, so it is the count of two, not the
        // flag, that takes remove away.
        for (int i : {0, 1}) {
            VizuPointMenu menu(host.data(), ui, host.actions(), i, true);
            settle(menu);
            QVERIFY(!has(menu, "vizu.menu.remove"));
            QVERIFY(!has(menu, "vizu.menu.target"));
        }
    }

    // Start and wanted depth are in metres in all rows, also the imperial ones; only the size of
    // the step follows the units.
    void depthSteps_data() {
        QTest::addColumn<bool>("imperial");
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("press");
        QTest::addColumn<double>("want");
        // A 3 ft step is about 0.91 m, more than the 0.5 m there is, so the result stops at 0
        // instead of going negative.
        QTest::newRow("imperial shallower floors at 0")
            << true << 0.5 << "vizu.menu.shallower" << 0.0;
        // 3 ft are 0.9144 m, which would give 10.9144. The wanted value is 10.9, and QCOMPARE does
        // not let a difference of that size pass, so the stored depth has to be in tenths.
        QTest::newRow("imperial deeper by 3 ft") << true << 10.0 << "vizu.menu.deeper" << 10.9;
        // The metric step is 1 m and keeps the tenths: 12.3 becomes 13.3 and is not pulled to a
        // whole metre.
        QTest::newRow("metric deeper") << false << 12.3 << "vizu.menu.deeper" << 13.3;
        QTest::newRow("metric shallower") << false << 12.3 << "vizu.menu.shallower" << 11.3;
    }
    void depthSteps() {
        QFETCH(bool, imperial);
        QFETCH(double, start);
        QFETCH(QString, press);
        QFETCH(double, want);
        // Set before the menu exists, so that the card is built and clicked under the same units.
        // cleanup() puts metric back.
        ostrakel::Units::set(imperial ? ostrakel::UnitSystem::imperial
                                      : ostrakel::UnitSystem::metric);
        Host host;
        host.input = withDepth(host.input, 1, start, true);
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuPointMenu menu(host.data(), ui, host.actions(), 1, true);
        settle(menu);
        button(menu, qPrintable(press))->click();
        // One press has to be one edit, which makes it one undo step.
        QCOMPARE(host.edits, 1);
        QCOMPARE(host.cave().points[1].depthM, want);
    }

    void titleNamesPointAndDepth() {
        Host host;
        host.input = withDepth(host.input, 1, 12.3, true);
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        {
            VizuPointMenu menu(host.data(), ui, host.actions(), 1, true);
            // The expected text is built with the same formatter and the current units, so the
            // test fixes the order and the separator, not the number format.
            QCOMPARE(titleOf(menu),
                     QString::fromStdString(
                         host.cave().pointAt(1) + " · " +
                         ostrakel::Units::format(12.3, ostrakel::UnitQuantity::depth)));
        }
        // The number 12.3 stays in the plan and only the known flag is dropped. The title must
        // then show the unset text in place of the depth.
        host.input = withDepth(host.input, 1, 12.3, false);
        VizuPointMenu menu(host.data(), ui, host.actions(), 1, true);
        QVERIFY(titleOf(menu).endsWith(
            QString::fromStdString(ostrakel::VizuPhotoPlan::Text::text("DEPTH_UNSET"))));
    }

    void typeDepthAsksTheWizard() {
        Host host;
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuPointMenu menu(host.data(), ui, host.actions(), 2, true);
        settle(menu);
        button(menu, "vizu.menu.depth")->click();
        // The button only records in the shared board state which point wants a typed depth. The
        // plan stays untouched, hence no edit.
        QCOMPARE(ui.fields().depthFor, std::optional<int>(2));
        QCOMPARE(host.edits, 0);
    }

    void jumpStartCancelAndAdd() {
        Host host;
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuPointMenu first(host.data(), ui, host.actions(), 1, true);
        settle(first);
        button(first, "vizu.menu.jump")->click();
        // A started jump lives in the board state as a point index, which is why every menu
        // sharing this ui can see it.
        QCOMPARE(ui.fields().jumpFrom, std::optional<int>(1));
        // The change of state redraws the card, so the menu must settle again before buttons are
        // looked up; the replaced ones could otherwise still be found.
        settle(first);
        QVERIFY(has(first, "vizu.menu.jumpCancel"));
        QVERIFY(!has(first, "vizu.menu.jump"));

        // Another point's menu offers to cancel the jump started elsewhere.
        VizuPointMenu other(host.data(), ui, host.actions(), 3, true);
        settle(other);
        QVERIFY(has(other, "vizu.menu.jumpCancel"));
        button(other, "vizu.menu.jumpCancel")->click();
        QVERIFY(!ui.fields().jumpFrom);
        // The cancel was pressed in the other menu, and the first one has to follow it through the
        // shared state and offer the start again.
        settle(first);
        QVERIFY(has(first, "vizu.menu.jump"));
        // Starting and cancelling touch only the board state, so no undo step has been made up to
        // here.
        QCOMPARE(host.edits, 0);

        // Started here and completed on the board: one manual jump.
        button(first, "vizu.menu.jump")->click();
        // With a jump pending, picking a point on the board completes it instead of just
        // selecting: from index 1 to index 3, in a single edit.
        VizuBoard::pick(3, ui, host.actions());
        QCOMPARE(host.edits, 1);
        QVERIFY(host.cave().manualJumps);
        QCOMPARE(host.cave().manualJumps->size(), 1U);
        // The plan stores the jump by point ids, in the direction it was drawn, while the board
        // state held an index.
        QCOMPARE(host.cave().manualJumps->front().fromPointId, host.cave().points[1].id);
        QCOMPARE(host.cave().manualJumps->front().toPointId, host.cave().points[3].id);
        QVERIFY(!ui.fields().jumpFrom);
    }

    void cursorStepsKeepTheCard() {
        Host host;
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuPointMenu menu(host.data(), ui, host.actions(), 1, true);
        settle(menu);
        // QPointer turns null when its object is destroyed, so it shows whether the card was
        // rebuilt. A plain pointer would dangle in that case.
        QPointer<QAbstractButton> jump = button(menu, "vizu.menu.jump");
        for (double t : {1.0, 2.0, 3.0}) {
            // Each change notifies the menu, but only the time cursor differs. A card that rebuilt
            // itself here could lose a button between press and release.
            ui.change([t](VizuBoardUI::Fields& f) { f.t = t; });
        }
        // Runs pending deletions, so a button that had been replaced would be gone before the two
        // checks below.
        settle(menu);
        QVERIFY(jump);
        QVERIFY(jump->isVisible());
    }

    void closeTargetRemoveEndTheSelection() {
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        // The three blocks share one ui, so each must set up its own selection; the block before
        // has just cleared it.
        const auto select = [&ui] {
            ui.change([](VizuBoardUI::Fields& f) {
                f.selected = 1;
                f.jumpFrom = 2;
            });
        };
        {
            Host host;
            select();
            VizuPointMenu menu(host.data(), ui, host.actions(), 1, true);
            settle(menu);
            button(menu, "vizu.menu.close")->click();
            QVERIFY(!ui.fields().selected);
            QVERIFY(!ui.fields().jumpFrom);
            QCOMPARE(host.edits, 0);
        }
        {
            Host host;
            // Copied before the click, since the list of points is about to be cut.
            const auto id = host.cave().points[1].id;
            ui.change([](VizuBoardUI::Fields& f) { f.selected = 1; });
            VizuPointMenu menu(host.data(), ui, host.actions(), 1, true);
            settle(menu);
            button(menu, "vizu.menu.target")->click();
            QVERIFY(!ui.fields().selected);
            QCOMPARE(host.edits, 1);
            // Making index 1 the target drops everything behind it: of four points the entry and
            // the chosen one remain, the latter now last.
            QCOMPARE(host.cave().points.size(), 2U);
            QCOMPARE(host.cave().points.back().id, id);
        }
        {
            Host host;
            const auto removed = host.cave().points[2].id;
            // Selects point 1 and starts a jump at point 2, while the menu below removes point 2.
            // Both marks must go, as indexes may mean other points after a removal.
            select();
            VizuPointMenu menu(host.data(), ui, host.actions(), 2, true);
            settle(menu);
            button(menu, "vizu.menu.remove")->click();
            QVERIFY(!ui.fields().selected);
            QVERIFY(!ui.fields().jumpFrom);
            QCOMPARE(host.cave().points.size(), 3U);
            // The search goes by id and gives -1 for an unknown one. Index 2 itself is still valid
            // and now holds the former last point.
            QCOMPARE(host.cave().pointIndex(removed), -1);
        }
    }

    void stageDroppedHereAndLifted() {
        Host host;
        std::vector<std::size_t> candidates;
        // Collects the cylinders that may serve as a stage, in plan order. The card is expected to
        // show one button for each of them.
        for (std::size_t i = 0; i < host.input.cylinders.size(); ++i) {
            if (ostrakel::VizuEdit::canBeStage(host.input, static_cast<std::int64_t>(i))) {
                candidates.push_back(i);
            }
        }
        QVERIFY2(!candidates.empty(), "the sample plan offers no stage cylinder");
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        const auto cylinderId = host.input.cylinders[candidates.front()].id.lowercaseText();
        const auto pointId = host.cave().points[2].id;
        // All stage buttons carry the same object name, so button() would return just one; this
        // gathers those with a visible parent.
        const auto stageButtons = [](const QWidget& menu) {
            QList<QAbstractButton*> out;
            for (auto* b : menu.findChildren<QAbstractButton*>("vizu.menu.stage")) {
                if (b->parentWidget()->isVisible()) {
                    out.push_back(b);
                }
            }
            return out;
        };
        {
            VizuPointMenu menu(host.data(), ui, host.actions(), 2, true);
            settle(menu);
            QCOMPARE(stageButtons(menu).size(), static_cast<qsizetype>(candidates.size()));
            QVERIFY(hasHelp(menu, "stages"));
            auto* first = stageButtons(menu).front();
            // The tick marks a cylinder dropped at this very point, and in the untouched sample
            // the first one is not.
            QVERIFY(!first->text().startsWith(QStringLiteral("✓")));
            first->click();
        }
        auto stage = ostrakel::VizuEdit::stageOf(host.cave(), cylinderId);
        QVERIFY(stage && stage->dropPointId);
        // Ids are compared in lower case, because the two sides may write the same id in different
        // case.
        QCOMPARE(ostrakel::lowerCased(*stage->dropPointId), ostrakel::lowerCased(pointId));
        {
            // A new menu is built from host.data(), as the one above was given the plan from
            // before the drop.
            VizuPointMenu menu(host.data(), ui, host.actions(), 2, true);
            settle(menu);
            auto* first = stageButtons(menu).front();
            QVERIFY(first->text().startsWith(QStringLiteral("✓ ")));
            QVERIFY(first->isChecked());
            QVERIFY(first->font().bold());
            first->click();
        }
        stage = ostrakel::VizuEdit::stageOf(host.cave(), cylinderId);
        QVERIFY(stage);
        // A second press lifts the cylinder again: its stage entry stays in the plan and only the
        // drop point is cleared.
        QVERIFY(!stage->dropPointId);
        VizuPointMenu menu(host.data(), ui, host.actions(), 2, true);
        settle(menu);
        QVERIFY(!stageButtons(menu).front()->text().startsWith(QStringLiteral("✓")));
        QCOMPARE(host.edits, 2);
    }

    // A card drawn before the plan changed under it must not edit whatever point now holds
    // its index, and an index beyond the points draws nothing.
    void staleMenuChangesNothing() {
        Host host;
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuPointMenu menu(host.data(), ui, host.actions(), 2, true);
        settle(menu);
        // Changes the plan behind the menu's back. Index 2 is still in range but now holds the
        // former point 3, so a check of the range alone would not notice.
        host.input = ostrakel::VizuFree::remove(host.input, 2);
        const auto before = host.input;
        for (const char* name : {"vizu.menu.deeper", "vizu.menu.target", "vizu.menu.remove"}) {
            button(menu, name)->click();
            // Whole plans are compared rather than the edit count, since a transform may run and
            // return the plan as it was.
            QVERIFY2(host.input == before, name);
        }

        // Three points are left, so the valid indexes end at 2 and 9 must not be used to reach
        // into the plan.
        VizuPointMenu beyond(host.data(), ui, host.actions(), 9, true);
        QVERIFY(beyond.findChildren<QAbstractButton*>().isEmpty());
        QVERIFY(beyond.isHidden());
    }
};

// Stands inside the namespace so that the class name resolves. The .moc include below is needed
// because a class with Q_OBJECT is defined in a .cpp file.
TREVANOR_QT_MAIN(VizuPointMenuTest)
} // namespace trevanor::tests::vizu_point_menu_test
#include "vizu_point_menu_test.moc"
