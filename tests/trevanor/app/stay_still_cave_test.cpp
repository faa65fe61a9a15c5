// The cave wizard's steps stay still when a choice brings a need, and the need's "Go to" opens
// the place where the missing input is.
#include "tests/trevanor/cave/board/board_fixture.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/cave/wizard/vizu_sheet_frame.hpp"
#include "trevanor/cave/wizard/vizu_wizard_view.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"

#include "tests/trevanor/app/stay_still_helpers.hpp"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>

namespace trevanor::tests::stay_still_cave_test {

using namespace trevanor;
using namespace trevanor::tests;
using namespace stay_still_helpers;
using ostrakel::VizuSteps::Step;

// Picks the traverse in the cave wizard's route step with a scooter in the plan, checks that the
// chip stays put while the needs appear, then follows the first need to its settings. The plan is
// stored and settled before the host is built, and the chip is looked up again after the click,
// since its row may have been replaced.
class StayStillCaveTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void aTraverseWithAScooterLeavesTheChoiceStillAndGoesToTheScooter() {
        Folders folders;
        Session session(folders);
        auto input = boardSample().input;
        // A scooter with default values only. On the dive as it stands this raises no need, which
        // the check of the band below confirms.
        input.vizu.mutate().dpv = ostrakel::VizuDpv{};
        session->setTech(input);
        QVERIFY(session.settled());
        VizuWizardHost host(*session.store, Step::path, {});
        host.resize(1000, 700);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(session.settled());
        settlePostedLayouts();
        auto* band = host.findChild<QWidget*>("vizu.required");
        // Absent and hidden both count as not shown, so the needs seen later come from the click.
        QVERIFY(!band || !band->isVisible());
        // The second chip is the traverse; the first keeps the dive out and back.
        auto* traverse = uniqueShown<QWidget>(host, "vizu.routeKind.1");
        QVERIFY(traverse);
        toMiddle(traverse);
        QVERIFY(staysStill(
            traverse, [&] { QTest::mouseClick(traverse, Qt::LeftButton); },
            [&] {
                // Searched again at each poll, because the block may not exist before the choice
                // is made.
                auto* shown = host.findChild<QWidget*>("vizu.required");
                return session.settled() && shown && shown->isVisible();
            },
            "cave route step: the traverse's needs block",
            [&] { return uniqueShown<QWidget>(host, "vizu.routeKind.1"); }));

        // "Go to" opens the scooter settings, on the step the diver is on.
        auto* go = uniqueShown<QPushButton>(host, "help.required.0");
        QVERIFY(go);
        go->click();
        auto* view = host.findChild<VizuWizardView*>();
        QVERIFY(view);
        QTRY_VERIFY(view->editorSheet() && view->editorSheet()->isVisible());
        // The settings open over the step; the wizard itself must not move on.
        QCOMPARE(view->step(), Step::path);
        QWidget* scooters = nullptr;
        QTRY_VERIFY((scooters = view->editorSheet()->findChild<QWidget*>(
                         "plan.section.vizuScooters")) != nullptr &&
                    scooters->isVisible());
        auto* scroll = view->editorSheet()->findChild<QScrollArea*>("vizu.editor");
        QVERIFY(scroll);
        // Part of the section in view is enough. In a viewport 600 high, a section starting at y
        // 580 passes and one starting at 600 does not.
        QTRY_VERIFY(scroll->viewport()->rect().intersects(
            QRect(scooters->mapTo(scroll->viewport(), QPoint(0, 0)), scooters->size())));
    }
};

TREVANOR_QT_MAIN(trevanor::tests::stay_still_cave_test::StayStillCaveTest)

} // namespace trevanor::tests::stay_still_cave_test

#include "stay_still_cave_test.moc"
