// The bailout part of a rebreather result: the guided gas-left table under its heading holds the
// figures of the one case the heading names, the same the comparison note gives for that case;
// the technical planner's text of the bailout names the gas its slate names, and the choice of
// the bailout view never reaches a plan without one.
#include "tests/trevanor/guided/summary_fixture.hpp"
#include "tests/trevanor/output/outputs_agree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/bailout_block.hpp"
#include "trevanor/planner/results/notes_view.hpp"
#include "trevanor/planner/results/result_tab.hpp"
#include "trevanor/planner/results/slate_view.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/tech/tech_results.hpp"

#include "tests/support/scoped_globals.hpp"

#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QTest>

namespace trevanor::tests::outputs_agree_bailout_test {

using namespace trevanor;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;
using namespace outputs_agree_fixture;

class OutputsAgreeBailoutTest : public QObject {
    Q_OBJECT

private slots:
    void theBailoutTableIsTheCaseItsHeadingAndNoteName() {
        // "failure at 60 m, minute 14" over "O2 used 135 bar", the end of the bottom time's
        // figure, beside a note giving the turn point as "O2 131 bar".
        const struct {
            ostrakel::UnitSystem units;
            const char* language;
        } variants[] = {{ostrakel::UnitSystem::metric, "en"},
                        {ostrakel::UnitSystem::imperial, "en"},
                        {ostrakel::UnitSystem::metric, "ru"}};
        for (const auto& v : variants) {
            const ScopedUnits units(v.units);
            const ScopedLanguage language(v.language);
            auto tree = ostrakel::Duzedurid::newTree(ostrakel::ProvMode::ccrTech);
            tree.answers.depth = 60;
            tree.answers.time = 25;
            tree.answers.branch = ostrakel::GasBranch::calc;
            const auto run = guidedRun(tree, v.units);
            const QString name = QStringLiteral("%1 %2").arg(v.language).arg(int(v.units));
            QVERIFY2(run.bailout && !run.bailout->error, qPrintable(name));
            QVERIFY2(run.input.settings.bailoutAtTurnPoint(), qPrintable(name));
            const auto turn = ostrakel::Planning::bailoutScenario(run.input, true);
            const auto end = ostrakel::Planning::bailoutScenario(run.input, false);

            Folders folders;
            Session session(folders);
            BailoutBlock block(session->guided(), ostrakel::ProvMode::ccrTech);
            block.show(run, tree);
            QString shown;
            for (const auto* label : block.findChildren<QLabel*>()) {
                shown += label->text() + QStringLiteral("\n");
            }
            // Each gas's use as the turn point spends it; where the end of the bottom time
            // spends another figure, that figure is not in this table.
            const auto turnRows = ostrakel::GasRemaining::rows(
                run.input, turn, ostrakel::GasRemaining::Scenario::bailout);
            const auto endRows = ostrakel::GasRemaining::rows(
                run.input, end, ostrakel::GasRemaining::Scenario::bailout);
            QVERIFY2(!turnRows.empty(), qPrintable(name));
            bool differ = false;
            for (const auto& row : turnRows) {
                const QString used = q(ostrakel::GasRemaining::usedText(row));
                QVERIFY2(shown.contains(used), qPrintable(name + ": " + used + "\n" + shown));
                for (const auto& other : endRows) {
                    const QString otherUsed = q(ostrakel::GasRemaining::usedText(other));
                    if (other.index == row.index && otherUsed != used) {
                        differ = true;
                        QVERIFY2(!shown.contains(otherUsed),
                                 qPrintable(name + ": " + otherUsed + "\n" + shown));
                    }
                }
            }
            QVERIFY2(differ, qPrintable(name));
            // The note names the turn point with the figures the table shows.
            const auto note = std::find_if(
                run.bailout->warnings.begin(), run.bailout->warnings.end(), [](const auto& w) {
                    return w.textId == ostrakel::CcrText::comparison ||
                           w.textId == ostrakel::CcrText::comparisonPerGas;
                });
            QVERIFY2(note != run.bailout->warnings.end(), qPrintable(name));
            QVERIFY2(q(note->text).contains(q(ostrakel::Planning::bailoutBar(run.input, turn))),
                     qPrintable(q(note->text)));
            QCOMPARE(ostrakel::Planning::bailoutBar(run.input, *run.bailout),
                     ostrakel::Planning::bailoutBar(run.input, turn));
        }
    }

    void theTechnicalPlansTextIsOfThePlanItShows() {
        // The bailout view of a rebreather headed an open-circuit plan's text "Bailout: SCR →
        // OC"; the bailout's own text listed the loop's oxygen and diluent beside a slate naming
        // its bailout cylinders.
        for (const char* lang : {"en", "ru"}) {
            const ScopedLanguage language(lang);
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            session->setTech(ostrakel::PlanInput::sampleCCR());
            QVERIFY(session.settled());
            session->plans().setShowBailout(true);
            QVERIFY(session.settled());
            const auto& bailout = session->plans().bailout();
            QVERIFY2(bailout && !bailout->error, lang);
            TechResults pane(*session.store);
            pane.setTab(ResultTab::notes);
            const std::string notes = pane.notesView()->text();
            const std::string heading = ostrakel::I18n::text(ostrakel::TextId{425}) +
                                        ostrakel::bailoutDescription(session->tech(), *bailout);
            QVERIFY2(notes.starts_with(heading), notes.c_str());
            QCOMPARE(session->plans().wetNotesText(), std::optional(notes));
            pane.setTab(ResultTab::slate);
            const std::string slate = pane.slateView()->copiedText();
            const auto gas = ostrakel::GasRemaining::lines(
                session->tech(), bailout, ostrakel::GasRemaining::Scenario::bailout);
            QVERIFY2(gas.size() > 1, lang);
            for (const std::string& line : gas) {
                QVERIFY2(notes.find(line) != std::string::npos, (line + "\n" + notes).c_str());
                QVERIFY2(slate.find(line) != std::string::npos, (line + "\n" + slate).c_str());
            }

            // A plan without a bailout keeps its own notes, the view's choice standing.
            session->setTech(ostrakel::PlanInput::sampleTech());
            QVERIFY(session.settled());
            QVERIFY(session->plans().showBailout());
            pane.setTab(ResultTab::notes);
            const std::string own = pane.notesView()->text();
            const std::string wetNotes = ostrakel::I18n::text(ostrakel::TextId{14});
            QVERIFY2(own.starts_with(wetNotes), own.c_str());
            QVERIFY2(own.find(ostrakel::I18n::text(ostrakel::TextId{425})) == std::string::npos,
                     own.c_str());
            QCOMPARE(session->plans().wetNotesText(), std::optional(own));
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeBailoutTest)
} // namespace trevanor::tests::outputs_agree_bailout_test
#include "outputs_agree_bailout_test.moc"
