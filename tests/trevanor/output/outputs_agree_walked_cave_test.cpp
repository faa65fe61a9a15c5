// The walked cave line with a stage left at its first tie-off, which fails its full check, as the
// diver sees it: the slate pages print the headline's red verdict and the details never pass it;
// the target's distance field reads its limit grouped, as its refusal does.
#include "tests/trevanor/output/outputs_agree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/playback/vizu_slate_pages_view.hpp"
#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/cave/ux/vizu_ux_fix.hpp"

#include "tests/support/checkout_paths.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_limits.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <nlohmann/json.hpp>

#include <QTest>

#include <fstream>

namespace trevanor::tests::outputs_agree_walked_cave_test {

using namespace trevanor;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

using namespace outputs_agree_fixture;

struct Variant {
    const char* name;
    ostrakel::UnitSystem units;
    const char* language;
};

constexpr Variant variants[] = {{"metric en", ostrakel::UnitSystem::metric, "en"},
                                {"metric ru", ostrakel::UnitSystem::metric, "ru"},
                                {"imperial en", ostrakel::UnitSystem::imperial, "en"},
                                {"imperial ru", ostrakel::UnitSystem::imperial, "ru"}};

/// 300 m at 20 m by thirds on Tx25/28, the EAN50 stage left at T1, as the cave planner's new
/// plan made it.
ostrakel::PlanInput walkedLine() {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/plan_record/walked_cave_stage.json");
    return ostrakel::planInputFromJson(nlohmann::json::parse(in), ostrakel::DateCoding::store);
}

class OutputsAgreeWalkedCaveTest : public QObject {
    Q_OBJECT

private slots:
    void aFailedCheckReadsRedOnThePagesAndInTheDetails() {
        // The pages were stamped "PLAN FAILS THE CHECK" over "Green: you can turn at 300 m",
        // and the details opened with "No red zone on this dive" under a red headline.
        for (const auto& v : variants) {
            const ScopedUnits units(v.units);
            const ScopedLanguage language(v.language);
            const auto plan = walkedLine();
            ostrakel::Vizu::CalcOptions options;
            options.checks = true;
            options.ndl = true;
            const auto result =
                ostrakel::Vizu::plan(plan, options, ostrakel::VizuFullEngine::hooks());
            const auto track = ostrakel::VizuTrack::of(result);
            QVERIFY2(track, v.name);
            const auto verdict = ostrakel::VizuVerdict::shown(*track, result);
            QVERIFY2(verdict.level == ostrakel::VizuVerdict::Level::red, v.name);

            const VizuSlatePagesView view(plan, result, false, {});
            const auto pages = flowing(drawn(view));
            const auto words = [&plan](const std::string& text) {
                return flowing(
                    QString::fromStdString(ostrakel::PlatformWording::gasWords(text, plan)));
            };
            QVERIFY2(pages.contains(words(verdict.headline)), qPrintable(pages));
            const auto green = QString::fromStdString(
                ostrakel::I18n::text(ostrakel::VizuGasText::vGreen, "\x01", "\x01"));
            QVERIFY2(!pages.contains(flowing(green.section(QChar(1), 0, 0))), qPrintable(pages));

            bool redLine = false;
            for (const auto& line : VizuUxFix::summary(*track)) {
                QVERIFY2(line.text != ostrakel::I18n::text(ostrakel::VizuGasText::noRed), v.name);
                redLine = redLine || (line.text == verdict.headline &&
                                      line.sev == ostrakel::WarningSeverity::danger);
            }
            QVERIFY2(redLine, v.name);
        }
    }

    void theTargetsDistanceReadsItsLimitGrouped() {
        // The refusal said "at most 50 000 м" while the hint under the field read "до 50000 м"
        // ("3 to 164042 ft").
        for (const auto& v : variants) {
            const ScopedUnits units(v.units);
            const ScopedLanguage language(v.language);
            VizuNumberField field({.label = QStringLiteral("Distance"),
                                   .value = 300,
                                   .lower = 1,
                                   .upper = ostrakel::vizuMaxDistanceM,
                                   .step = 10,
                                   .digits = 0,
                                   .quantity = ostrakel::UnitQuantity::depth});
            const auto limit = QString::fromStdString(ostrakel::Units::number(
                ostrakel::vizuMaxDistanceM, ostrakel::UnitQuantity::depth, 0));
            QVERIFY2(limit.size() > 5, qPrintable(limit));
            const auto texts = labelTexts(field).join(" | ");
            QVERIFY2(texts.contains(limit), qPrintable(texts + " / " + limit));
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeWalkedCaveTest)
} // namespace trevanor::tests::outputs_agree_walked_cave_test
#include "outputs_agree_walked_cave_test.moc"
