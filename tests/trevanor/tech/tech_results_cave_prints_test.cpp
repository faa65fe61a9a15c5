// The technical planner's printed tabs of a cave plan: the Text and Slate tabs carry the turn
// and the stages' drop pressures as the cave's own slate does.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/planner/results/notes_view.hpp"
#include "trevanor/planner/results/result_tab.hpp"
#include "trevanor/planner/results/slate_view.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/tech/tech_results.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QTest>

namespace trevanor::tests::tech_results_cave_prints_test {

using namespace trevanor;
using namespace trevanor::tests;

class TechResultsCavePrintsTest : public QObject {
    Q_OBJECT

private slots:
    void printedTabsCarryTheTurn() {
        // The Text and Slate tabs (and their PDFs) lacked "Turn: Back gas 134 bar" that the
        // result and the cave slate showed.
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setTech(ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech()));
        QVERIFY(session.settled());
        QVERIFY(waitUntil(
            [&] { return !session->vizu().vizuBusy() && !session->vizu().vizuChecking(); },
            workBoundMs));
        QVERIFY(session->vizu().vizuResult());
        const auto& cave = *session->vizu().vizuResult();
        QVERIFY(!cave.error && cave.turn);
        const auto turn = ostrakel::VizuTrackText::turnLine(session->tech(), cave);
        QVERIFY(turn);
        const auto block = ostrakel::VizuSheet::turnLines(session->tech(), cave);
        QVERIFY(block.size() >= 2);

        TechResults pane(*session.store);
        QVERIFY(pane.isVizu());
        pane.setTab(ResultTab::notes);
        const QString notes = QString::fromStdString(pane.notesView()->text());
        pane.setTab(ResultTab::slate);
        const QString slate = QString::fromStdString(pane.slateView()->copiedText());
        for (const auto& line : block) {
            const QString shown = QString::fromStdString(line);
            QVERIFY2(notes.split('\n').contains(shown), qPrintable(shown + "\n" + notes));
            QVERIFY2(slate.split('\n').contains(shown), qPrintable(shown + "\n" + slate));
        }
    }
};

TREVANOR_QT_MAIN(TechResultsCavePrintsTest)
} // namespace trevanor::tests::tech_results_cave_prints_test
#include "tech_results_cave_prints_test.moc"
