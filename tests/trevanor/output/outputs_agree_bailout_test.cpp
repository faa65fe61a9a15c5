// The bailout part of a guided rebreather result: the gas-left table under its heading holds the
// figures of the one case the heading names, the same the comparison note gives for that case.
#include "tests/trevanor/guided/summary_fixture.hpp"
#include "tests/trevanor/output/outputs_agree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/bailout_block.hpp"

#include "tests/support/scoped_globals.hpp"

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
};

TREVANOR_QT_MAIN(OutputsAgreeBailoutTest)
} // namespace trevanor::tests::outputs_agree_bailout_test
#include "outputs_agree_bailout_test.moc"
