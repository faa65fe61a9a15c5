// A rebreather cave plan's slate tells the bailout need its line check judges: the gas left after
// the bailout counts the cylinders to add as the check does, and says the need's basis once.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/planner/results/result_tab.hpp"
#include "trevanor/planner/results/slate_view.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/tech/tech_results.hpp"

#include "../state/store_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/vizu_bailout_need.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QTest>

#include <algorithm>

namespace trevanor::tests::outputs_agree_ccr_bailout_need_test {

using namespace trevanor;
using namespace trevanor::tests;

// Drives one short rebreather plan through a live session and compares two texts built from it:
// the short argument the check gives for the worst bailout row, and the lines the slate pane would
// copy. The comparison is made on the rendered words, so a change of rate, margin, rounding or
// wording on one side alone fails it.
class OutputsAgreeCcrBailoutNeedTest : public QObject {
    Q_OBJECT

private slots:
    void theSlateCountsTheBailoutAsItsCheckDoes() {
        // The check asked for 3 more cylinders, the slate's gas left for 2, at the plain rate
        // and without the margin.
        for (const auto units : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            const ostrakel::tests::ScopedUnits scopedUnits(units);
            ostrakel::I18n::setLanguage("en");
            const QString name = units == ostrakel::UnitSystem::metric ? "metric" : "imperial";
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            // The lengths are metres of a plan laid out in feet: 21.336 / 0.3048 = 70 ft and
            // 701.04 / 0.3048 = 2300 ft. Both unit systems run the same dive; only the way it is
            // told differs.
            session->setTech(ostrakel::VizuEdit::simple(ostrakel::PlanInput::sampleCCR(), 4.572,
                                                        21.336, 701.04));
            QVERIFY(session.settled());
            QVERIFY2(waitUntil(
                         [&] {
                             // A result alone is not enough to go on: it has to belong to the plan
                             // just set, its checks have to be done, and the separate bailout
                             // value in the plans store has to be there too.
                             const auto& vizu = session->vizu();
                             return !vizu.vizuBusy() && !vizu.vizuChecking() && vizu.vizuResult() &&
                                    vizu.vizuResult()->isFor(session->tech()) &&
                                    session->plans().bailout().has_value();
                         },
                         workBoundMs),
                     qPrintable(name));
            const auto& plan = session->tech();
            const auto& cave = *session->vizu().vizuResult();
            QVERIFY2(!cave.error && cave.bailout, qPrintable(name));
            const auto worst = std::find_if(cave.bailout->begin(), cave.bailout->end(),
                                            [](const auto& row) { return row.worst; });
            // Only a failing worst row will do here, as the test compares the cylinders to add.
            QVERIFY2(worst != cave.bailout->end() && !worst->ok, qPrintable(name));
            const QString check = QString::fromStdString(
                ostrakel::Vizu::bailoutShortArg(plan, *plan.vizu, *worst).shownText());
            // Takes the last bracketed part to the end of the text, so "a (b) (c)" would give
            // "(c)". Without any bracket lastIndexOf returns -1 and mid returns the whole text,
            // which the next line then refuses for want of a closing bracket.
            const QString count = check.mid(check.lastIndexOf('('));
            QVERIFY2(count.contains(')'), qPrintable(check));

            TechResults pane(*session.store);
            pane.setTab(ResultTab::slate);
            const QStringList lines =
                QString::fromStdString(pane.slateView()->copiedText()).split('\n');
            const QString heading = QString::fromStdString(
                ostrakel::GasRemaining::heading(plan, ostrakel::GasRemaining::Scenario::bailout));
            const auto from = std::find(lines.begin(), lines.end(), heading);
            QVERIFY2(from != lines.end(), qPrintable(lines.join('\n')));
            const QString gas = QString::fromStdString(*worst->gas);
            // The search starts at the bailout heading, so a line for the same gas higher up the
            // slate is not taken. The blank after the name keeps a gas such as "Tx 18/4" from
            // matching a line of "Tx 18/45".
            const auto row = std::find_if(
                from, lines.end(), [&](const QString& line) { return line.startsWith(gas + ' '); });
            QVERIFY2(row != lines.end(), qPrintable(lines.join('\n')));
            QVERIFY2(row->contains(count), qPrintable(*row + "\n" + check));
            const QString basis = QString::fromStdString(
                ostrakel::Vizu::needBasisNote(plan.vizu->bailout).rendered());
            // Zero fails as well as two: the basis must be told, and on one line only.
            QCOMPARE(std::count_if(lines.begin(), lines.end(),
                                   [&](const QString& line) { return line.contains(basis); }),
                     1);
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeCcrBailoutNeedTest)
} // namespace trevanor::tests::outputs_agree_ccr_bailout_need_test
#include "outputs_agree_ccr_bailout_need_test.moc"
