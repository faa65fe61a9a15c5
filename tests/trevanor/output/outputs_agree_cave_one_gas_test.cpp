// An open-circuit cave plan carrying two cylinders of its deco gas tells their shortage once on
// its slate, and its gas left there counts the cylinders to add over their whole need as the
// warning does.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/planner/results/result_tab.hpp"
#include "trevanor/planner/results/slate_view.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/tech/tech_results.hpp"

#include "../state/store_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QTest>

#include <algorithm>

namespace trevanor::tests::outputs_agree_cave_one_gas_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// An 800 m line at 40 m whose one deco gas is two 7 L cylinders of EAN50: each needs 216 bar,
/// which counted one cylinder at a time takes 2 more where the whole need takes 1.
ostrakel::PlanInput twoDecoCylinders() {
    ostrakel::PlanInput plan =
        ostrakel::VizuEdit::simple(ostrakel::PlanInput::sampleTech(), 4.572, 40, 800);
    // Copied out before the erase below, which destroys the cylinder it is taken from.
    ostrakel::Cylinder first = plan.cylinders[1];
    first.volumeL = 7;
    ostrakel::Cylinder second = first;
    // The copy shares the first one's gas and volume but needs its own id to count as a separate
    // cylinder.
    second.id = ostrakel::Uuid::random();
    // Everything after the first cylinder goes, so the plan ends with three: that one and the deco
    // pair. The test relies on this order when it reads the deco gas from the last cylinder.
    plan.cylinders.erase(plan.cylinders.begin() + 1, plan.cylinders.end());
    plan.cylinders.push_back(first);
    plan.cylinders.push_back(second);
    return plan;
}

} // namespace

class OutputsAgreeCaveOneGasTest : public QObject {
    Q_OBJECT

private slots:
    // Works out the shortage in two ways from the calculated cave plan, over the shared need and
    // cylinder by cylinder, then requires the first wording on the slate and rules out the second,
    // in both unit systems.
    void theSlateCountsTwoDecoCylindersAsOneSupply() {
        for (const auto units : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            const ostrakel::tests::ScopedUnits scopedUnits(units);
            ostrakel::I18n::setLanguage("en");
            const QString name = units == ostrakel::UnitSystem::metric ? "metric" : "imperial";
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            session->setTech(twoDecoCylinders());
            QVERIFY(session.settled());
            // The cave result is waited for separately from settled(), and isFor ties it to the
            // plan just set.
            QVERIFY2(waitUntil(
                         [&] {
                             const auto& vizu = session->vizu();
                             return !vizu.vizuBusy() && !vizu.vizuChecking() && vizu.vizuResult() &&
                                    vizu.vizuResult()->isFor(session->tech());
                         },
                         workBoundMs),
                     qPrintable(name));
            const auto& plan = session->tech();
            const auto& cave = *session->vizu().vizuResult();
            QVERIFY2(!cave.error, qPrintable(name));
            // The rows come from the plan inside the cave result, so the expected figures and the
            // slate rest on the same calculation.
            const auto rows = ostrakel::GasRemaining::rows(plan, cave.plan,
                                                           ostrakel::GasRemaining::Scenario::plan);
            // Both deco cylinders hold the same gas, so the first row with that gas serves for
            // either of them.
            const auto share = std::find_if(rows.begin(), rows.end(), [&](const auto& row) {
                return row.gas == plan.cylinders.back().gas;
            });
            QVERIFY2(share != rows.end(), qPrintable(name));
            // The fill of one cylinder with its reserve held back; both wordings below are worked
            // out from it, so they differ only in how they count.
            const auto fill = ostrakel::fillOf(plan.cylinders.back()).keeping(share->reserveBar);
            // The cylinders the whole need takes beyond the two carried.
            const QString more = QString::fromStdString(
                ostrakel::GasWords::moreForSharedUse(share->usedBar, fill, 2));
            // An empty text would mean no shortage, and since every string contains the empty one,
            // the search of the slate would then prove nothing about the count.
            QVERIFY2(!more.isEmpty(), qPrintable(name));
            // The same use counted cylinder by cylinder. At 216 bar each the pair needs 432 bar,
            // which three cylinders cover if each can give 144 bar, so one more is enough; taken
            // apart, each of the two falls short and asks for one of its own, making two.
            const QString apart =
                QString::fromStdString(ostrakel::GasWords::moreForUse(share->usedBar, fill, 2));
            // If the sample's figures drift until both ways give one wording, the two checks on
            // the slate would contradict each other, so the case stops here with its reason.
            QVERIFY2(apart != more, qPrintable(name + ": the case no longer tells them apart"));

            TechResults pane(*session.store);
            pane.setTab(ResultTab::slate);
            // Split into lines so that the gas and its count must stand together on one line, not
            // merely somewhere on the slate.
            const QStringList lines =
                QString::fromStdString(pane.slateView()->copiedText()).split('\n');
            const QString gas = QString::fromStdString(plan.cylinders.back().gas.name());
            const auto counted = std::count_if(lines.begin(), lines.end(), [&](const QString& l) {
                return l.contains(gas) && l.contains(more.trimmed());
            });
            QVERIFY2(counted >= 1, qPrintable(lines.join('\n') + "\n" + more));
            // The wording counted apart is ruled out on every line, whether or not the line names
            // the gas.
            QVERIFY2(std::none_of(lines.begin(), lines.end(),
                                  [&](const QString& l) { return l.contains(apart.trimmed()); }),
                     qPrintable(lines.join('\n') + "\n" + apart));
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeCaveOneGasTest)
} // namespace trevanor::tests::outputs_agree_cave_one_gas_test
#include "outputs_agree_cave_one_gas_test.moc"
