// One no-stop dive through the recreational and the guided planner: each result names the rates
// its gas was planned at, at the same rates the same dive needs the same gas and cylinders, and
// a new recreational series starts at a round depth in the diver's units.
#include "tests/trevanor/guided/summary_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/guided/plan_summary_view.hpp"
#include "trevanor/rec/rec_planner_view.hpp"
#include "trevanor/state/rec_state.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_rec.hpp"

#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/rec_basis.hpp"
#include "ostrakel/docs/no_deco_lines.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QTest>

#include <cmath>

namespace trevanor::tests::outputs_agree_rec_test {

using namespace trevanor;
using ostrakel::ProvMode;
using ostrakel::UnitSystem;

namespace {

// One pass of a test: the units and language to run it in, and the name its failure messages
// carry.
struct Variant {
    const char* name;
    UnitSystem units;
    const char* language;
};

constexpr Variant variants[] = {{"metric en", UnitSystem::metric, "en"},
                                {"imperial en", UnitSystem::imperial, "en"},
                                {"metric ru", UnitSystem::metric, "ru"}};

// Widgets given to deleteLater stay findable until their deferred delete is handled, so those
// events are flushed first; otherwise a label from before a rebuild could be read in place of the
// current one.
QString named(QWidget& root, const char* name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* label = root.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

/// The cylinders a use takes as every output counts them: each keeps the plan's reserve.
std::int64_t cylinders(const ostrakel::PlanInput& input, const ostrakel::GasUsage& use) {
    // The index must belong to this same input; at() throws on one outside its cylinders.
    const auto& cylinder = input.cylinders.at(static_cast<std::size_t>(use.cylinderIndex));
    return ostrakel::GasWords::count(
        use.barUsed, ostrakel::GasWords::Fill(cylinder.startPressureBar)
                         .keeping(ostrakel::GasRemaining::reserveBar(input, use.cylinderIndex)));
}

/// Each stop of a result as its depth and its hold in seconds, to the tenth.
QStringList stops(const ostrakel::PlanResult& result) {
    // Texts rather than numbers, so a failed comparison prints the stops and floating-point noise
    // below the last digit is ignored. A 3 min hold at 5 m becomes "5.000 m 180.0 s". Travel and
    // bottom steps are left out.
    QStringList out;
    for (const auto& step : result.steps) {
        if (step.kind == ostrakel::StepKind::stop || step.kind == ostrakel::StepKind::safetyStop) {
            out << QStringLiteral("%1 m %2 s")
                       .arg(step.endDepth, 0, 'f', 3)
                       .arg(step.durationMin * 60, 0, 'f', 1);
        }
    }
    return out;
}

} // namespace

class OutputsAgreeRecTest : public QObject {
    Q_OBJECT

private slots:
    // Each view's label is compared with the line built from the settings that planner ran with,
    // so a view showing the other planner's rates would fail.
    void eachPlannerNamesTheRatesItsGasIsPlannedAt() {
        for (const Variant& v : variants) {
            // Declared first in the pass, so it is destroyed last, after the views and the
            // session.
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(v.language);
            ostrakel::Units::set(v.units);
            Folders folders;
            Session session(folders);
            session->kits().setUnits(v.units);
            QVERIFY(session.settled());
            const auto run = computed(*session.store, ProvMode::rec, 18, 45);
            QVERIFY2(run && !run->result.gasUsage.empty(), v.name);

            // A copy: the change reaches the planner only through setRec, and its rates stay as
            // the session gave them.
            RecState state = session->recPlanner().rec();
            state.dives = {RecDive{ostrakel::Uuid::random(), 18, 45, 60}};
            session->recPlanner().setRec(state);
            QVERIFY(session.settled());
            RecPlannerView rec(*session.store);
            rec.resize(1200, 900);
            PlanSummaryView guided(*session.store, ProvMode::rec);
            guided.resize(700, 1600);
            guided.show();
            const QString recRates =
                QString::fromStdString(ostrakel::NoDecoLines::rmvLine(recSettings(state)));
            const QString guidedRates =
                QString::fromStdString(ostrakel::NoDecoLines::rmvLine(run->input.settings));
            // Retried until the label reads the expected line, as a view may fill in its texts
            // after it is built.
            QTRY_COMPARE(named(rec, "rec.rates"), recRates);
            QTRY_COMPARE(named(guided, "plan.gasRates"), guidedRates);
            // The two start from different rates, and each says which.
            QVERIFY2(recRates != guidedRates, qPrintable(recRates));
        }
    }

    // The guided run is the reference. Its cylinder and rates are copied into the recreational
    // state, then the two are compared from input to outcome: rates, ascent rate, stops, pressure
    // used and cylinder count, so the first failure shows where they part.
    void theSameDiveAtTheSameRatesNeedsTheSameGas() {
        for (const Variant& v : variants) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(v.language);
            ostrakel::Units::set(v.units);
            Folders folders;
            Session session(folders);
            session->kits().setUnits(v.units);
            QVERIFY(session.settled());
            // 18 m, or 60 ft: a round depth of each system.
            const double depthM =
                v.units == UnitSystem::imperial
                    ? ostrakel::Units::metricFromDisplay(60, ostrakel::UnitQuantity::depth, v.units)
                    : 18.0;
            // In imperial the depth is 60 × 0.3048 = 18.288 m, not 18 m.
            const auto run = computed(*session.store, ProvMode::rec, depthM, 45);
            QVERIFY2(run && !run->result.gasUsage.empty(), v.name);
            const ostrakel::PlanSettings& g = run->input.settings;
            const auto& cylinder = run->input.cylinders.at(
                static_cast<std::size_t>(run->result.gasUsage.front().cylinderIndex));

            // The recreational planner given the guided dive's cylinder, rates and descent.
            RecState state = session->recPlanner().rec();
            state.dives = {RecDive{ostrakel::Uuid::random(), depthM, 45, 60}};
            state.cylinderL = cylinder.volumeL;
            state.pressureBar = cylinder.startPressureBar;
            state.sac = g.sacBottom;
            // The state holds one base rate and two factors, so both factors are taken over the
            // bottom base rate, the deco one too. With a base of 20, planned rates of 30 and 22.5
            // give 1.5 and 1.125, which multiply back to the same rates.
            state.sacBottomFactor = g.calcSacBottom() / g.sacBottom;
            state.sacDecoFactor = g.calcSacDeco() / g.sacBottom;
            state.timeBasis = std::string(ostrakel::RecBasis::bottom);
            state.descentRate = g.descentRate;
            session->recPlanner().setRec(state);
            QVERIFY(session.settled());
            const auto& results = session->recPlanner().recResults();
            QVERIFY2(results.size() == 1 && !results.front().gasUsage.empty(), v.name);
            const ostrakel::PlanInput recInput = recPlanInput(state, 0, std::nullopt);
            // QCOMPARE on doubles allows a tiny relative difference, which covers the division
            // into factors and the multiplication back.
            QCOMPARE(recInput.settings.calcSacBottom(), g.calcSacBottom());
            QCOMPARE(recInput.settings.calcSacDeco(), g.calcSacDeco());
            // Both travel at the diver's rates: the recreational planner's own 9 m/min, 29.5 ft/min
            // in imperial against the guided 30 ft/min, moved the safety stop by a second and the
            // gas by a psi.
            QCOMPARE(recInput.settings.ascentRate, g.ascentRate);
            QCOMPARE(stops(results.front()), stops(run->result));
            // Two empty lists would compare equal, so the dive must have at least one stop for the
            // comparison above to mean anything.
            QVERIFY(!stops(run->result).isEmpty());
            const auto& recUse = results.front().gasUsage.front();
            const auto& guidedUse = run->result.gasUsage.front();
            // The bound is in bar and far below one psi, about 0.069 bar, so a drift of that size
            // fails.
            QVERIFY2(std::fabs(recUse.barUsed - guidedUse.barUsed) < 1e-6,
                     qPrintable(QStringLiteral("%1: %2 against %3")
                                    .arg(QString::fromLatin1(v.name))
                                    .arg(recUse.barUsed)
                                    .arg(guidedUse.barUsed)));
            // Each use is counted with its own plan's input, so the start pressure and reserve of
            // both planners enter the comparison.
            QCOMPARE(cylinders(recInput, recUse), cylinders(run->input, guidedUse));
        }
    }

    void aNewSeriesStartsAtTheRoundDepthOfTheDiversUnits() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // 18 m is 59.06 ft, which rounds to 60 ft; the value is kept in metres, about 18.288, as
        // the dive's depth is.
        const double sixtyFeet =
            ostrakel::Units::roundDefault(18, ostrakel::UnitQuantity::depth, UnitSystem::imperial);
        struct Step {
            UnitSystem units;
            double depthM;
            const char* title;
        } const steps[] = {{UnitSystem::imperial, sixtyFeet, "Dive 1: 60 ft"},
                           {UnitSystem::metric, 18, "Dive 1: 18 m"}};
        // Both steps share one session and no depth is set between them, so the metric step also
        // shows an untouched default going back from 60 ft to 18 m.
        for (const Step& s : steps) {
            session->kits().setUnits(s.units);
            QVERIFY(session.settled());
            QCOMPARE(session->recPlanner().rec().dives.front().depthM, s.depthM);
            RecPlannerView view(*session.store);
            view.resize(1200, 900);
            // Only the start of the title is compared, so whatever follows the depth may vary.
            QTRY_VERIFY2(named(view, "rec.card.title").startsWith(QString::fromLatin1(s.title)),
                         qPrintable(named(view, "rec.card.title")));
        }
        // A depth the diver typed stays as typed when the units change.
        RecState typed = session->recPlanner().rec();
        // The typed depth equals the metric default, yet it must stay 18 m where the untouched
        // default became 60 ft. Telling the two apart therefore cannot rest on the number alone.
        typed.dives.front().depthM = 18;
        session->recPlanner().setRec(typed);
        session->kits().setUnits(UnitSystem::imperial);
        QVERIFY(session.settled());
        QCOMPARE(session->recPlanner().rec().dives.front().depthM, 18.0);
        session->kits().setUnits(UnitSystem::metric);
    }
};

TREVANOR_QT_MAIN(OutputsAgreeRecTest)
} // namespace trevanor::tests::outputs_agree_rec_test
#include "outputs_agree_rec_test.moc"
