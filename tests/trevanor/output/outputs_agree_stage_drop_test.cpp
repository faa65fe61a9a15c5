// The printed plan's stage lines against the stage table: what a stage holds at its drop and the
// drop its rule sets read the table's figures, in bar and in psi.
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/output/vizu_plan_text.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"

#include <QTest>

namespace trevanor::tests::outputs_agree_stage_drop_test {

using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

/// Tx21/35 twins at 200 bar from 5 m at the entry to 21 m at 700 m, with the stages the advice
/// proposes, all applied: EAN50 at 232 bar, whose thirds (154.67 bar) lie between two steps.
ostrakel::PlanInput adviceLine() {
    using namespace ostrakel;
    PlanInput plan = VizuKits::forNewPlan(VizuEdit::empty(PlanInput::sampleTech()));
    VizuPlan cave = *plan.vizu;
    cave.points[0].depthM = 5;
    cave.points[0].depthKnown = true;
    cave.points[1].distanceM = 700;
    cave.points[1].depthM = 21;
    cave.points[1].depthKnown = true;
    plan = Vizu::withCompiledLevels(VizuEdit::recompiled(plan, cave));
    return Vizu::withCompiledLevels(
        VizuStageAdvisor::applyAll(VizuStageAdvisor::advise(plan), plan));
}

} // namespace

class OutputsAgreeStageDropTest : public QObject {
    Q_OBJECT

private slots:
    void thePrintedStageLinesReadTheStageTable() {
        // The print read "156 bar at the drop, ≥ 155 by the rule" beside the table's
        // "≥155 (155)": the arrival rounded to the nearest bar where the table leaves what
        // the gauge shows, and a limit rounded to the nearest where every output takes it up.
        for (const auto units : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            for (const char* language : {"en", "ru"}) {
                const ScopedUnits scopedUnits(units);
                const ScopedLanguage scopedLanguage(language);
                const auto input = adviceLine();
                ostrakel::Vizu::CalcOptions options;
                options.checks = true;
                options.ndl = true;
                const auto result =
                    ostrakel::Vizu::plan(input, options, ostrakel::VizuFullEngine::hooks());
                QVERIFY(!result.error);
                QVERIFY(!result.stages.empty());
                const auto track = ostrakel::VizuTrack::of(result);
                QVERIFY(track);
                const std::string print = PlanPrint::vizuPlanText(input, result, *track, false);
                const std::string unit =
                    " " + ostrakel::Units::label(ostrakel::UnitQuantity::pressure);
                for (const auto& info : result.stages) {
                    const double fill = ostrakel::VizuFormatter::fill(input, info.cylinderIndex);
                    const std::string bars = ostrakel::PlatformWording::text(
                        "PRINT_STAGE_BARS",
                        ostrakel::VizuFormat::pressureLeft(info.actualBar, fill) + unit,
                        ostrakel::VizuFormat::turnPressure(info.ruleBar, fill) + unit);
                    QVERIFY2(print.find(bars) != std::string::npos,
                             qPrintable(QString::fromStdString(bars + "\n" + print)));
                }
            }
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeStageDropTest)
} // namespace trevanor::tests::outputs_agree_stage_drop_test
#include "outputs_agree_stage_drop_test.moc"
