// The printed plan's stage lines against the stage table: what a stage holds at its drop and the
// drop its rule sets read the table's figures, in bar and in psi.
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/output/vizu_plan_text.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"

#include <QTest>

namespace trevanor::tests::outputs_agree_stage_drop_test {

using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

class OutputsAgreeStageDropTest : public QObject {
    Q_OBJECT

private slots:
    void thePrintedStageLinesReadTheStageTable() {
        // The print read "156 bar at the drop, ≥ 155 by the rule" beside the table's
        // "≥155 (155)": the arrival rounded to the nearest bar where the table leaves what
        // the gauge shows, and a limit rounded to the nearest where every output takes it up.
        // It also led with the arrival where the turn line leads with the drop.
        for (const auto units : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            for (const char* language : {"en", "ru"}) {
                const ScopedUnits scopedUnits(units);
                const ScopedLanguage scopedLanguage(language);
                // Tx21/35 twins from 5 m to 21 m at 700 m, the advice's stages applied: EAN50
                // at 232 bar, whose thirds (154.67 bar) lie between two steps.
                const auto input = ostrakel::testing::advisedLine(700, 21);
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
                    // The drop is the limit, as the turn line and the itinerary name it; the
                    // arrival is labelled with the itinerary's and the table's words.
                    const std::string limit =
                        ostrakel::VizuFormat::dropPressure(info.ruleBar, fill);
                    QCOMPARE(limit, ostrakel::VizuFormat::turnPressure(info.ruleBar, fill) + unit);
                    const std::string bars = ostrakel::PlatformWording::text(
                        "PRINT_STAGE_BARS",
                        ostrakel::VizuFormat::onArrival(
                            ostrakel::VizuFormat::pressureLeft(info.actualBar, fill) + unit),
                        limit);
                    QVERIFY2(print.find(bars) != std::string::npos,
                             qPrintable(QString::fromStdString(bars + "\n" + print)));
                    if (std::string(language) == "en") {
                        QVERIFY2(bars.starts_with("drop at " + limit),
                                 qPrintable(QString::fromStdString(bars)));
                    }
                }
            }
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeStageDropTest)
} // namespace trevanor::tests::outputs_agree_stage_drop_test
#include "outputs_agree_stage_drop_test.moc"
