// The walked cave line with a stage left at its first tie-off, which fails its full check, as the
// diver sees it: the slate pages print the headline's red verdict and the details never pass it;
// the target's distance field reads its limit grouped, as its refusal does.
#include "tests/trevanor/output/outputs_agree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/playback/vizu_slate_pages_view.hpp"
#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/cave/ux/vizu_ux_fix.hpp"
#include "trevanor/cave/vizu_itinerary_list.hpp"
#include "trevanor/cave/vizu_results_view.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "tests/trevanor/state/store_fixture.hpp"

#include "tests/support/checkout_paths.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_limits.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <nlohmann/json.hpp>

#include <QTest>

#include <cmath>
#include <cstdint>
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

/// 1,000 m at 20 m by thirds, the walk's EAN32 stage S1 dropped at T1, 600 m along: breathed
/// from the entry, it reaches its drop pressure long before T1, and rock bottom turns the dive
/// while S1 is still breathed.
ostrakel::PlanInput spentStageLine() {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) +
                     "/plan_record/walked_cave_carried_stage.json");
    auto plan = ostrakel::planInputFromJson(nlohmann::json::parse(in), ostrakel::DateCoding::store);
    auto& cave = plan.vizu.mutate();
    ostrakel::VizuPoint entry = cave.points.front();
    ostrakel::VizuPoint target = cave.points.back();
    entry.depthM = 20;
    target.distanceM = 1000;
    ostrakel::VizuPoint drop = target;
    drop.id = "T1-DROP";
    drop.name = "T1";
    drop.distanceM = 600;
    drop.kind = ostrakel::VizuPointKind::point;
    cave.points = {entry, drop, target};
    for (auto& stage : cave.stages) {
        stage.dropPointId = drop.id;
    }
    plan.levels.clear();
    return plan;
}

/// 1,000 m at 20 m by thirds on Tx24/35 twins, ridden in and out on one scooter, as the
/// imperial walk saved it: the scooter turns the dive well before rock bottom would.
ostrakel::PlanInput scooterLine() {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/plan_record/walked_cave_scooter.json");
    return ostrakel::planInputFromJson(nlohmann::json::parse(in), ostrakel::DateCoding::store);
}

/// The scooter line's text up to its ride minutes, with the time line's minutes.
QString scooterMinutes(const ostrakel::Vizu::VizuResult& result) {
    const auto shown = ostrakel::VizuTimePresentation::shown(result.times);
    if (!shown) {
        return {};
    }
    std::string head = ostrakel::I18n::text(ostrakel::VizuMaxText::slDpv, "\x01", "\x02", "\x03",
                                            "\x04", "\x05", "\x06", "\x07");
    head = head.substr(0, head.find('\x03'));
    const auto clock = [](std::int64_t s) { return ostrakel::PlanFormatter::secondsClock(s); };
    head.replace(head.find('\x02'), 1, clock(shown->outSec));
    head.replace(head.find('\x01'), 1, clock(shown->inSec));
    return QString::fromStdString(head);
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

    void aStageSpentBeforeItsDropShowsOneTurn() {
        // The details listed "Turn · 107 m (instead of Target · 1 000 m · RT 68)" after T1 at
        // 300 m with the target's "Carried: Back gas 72 bar"; the stage table's back-gas row
        // read "turn S1 136 at 8 min"; the pages' warnings said "By the Thirds rule you turn at
        // 812 m" beside the 107 m turn.
        for (const auto& v : variants) {
            const ScopedUnits units(v.units);
            const ScopedLanguage language(v.language);
            const auto plan = spentStageLine();
            ostrakel::Vizu::CalcOptions options;
            options.checks = true;
            options.ndl = true;
            const auto result =
                ostrakel::Vizu::plan(plan, options, ostrakel::VizuFullEngine::hooks());
            QVERIFY2(!result.error && result.turn && result.turn->beforeTarget, v.name);
            QVERIFY2(result.stages.size() == 1 && result.stages.front().overBreathed(), v.name);
            QVERIFY2(result.turn->maxPenetrationM < 600, v.name);
            const auto words = [&plan](const std::string& text) {
                return QString::fromStdString(ostrakel::PlatformWording::gasWords(text, plan));
            };

            // The details: the turn's row before T1, with the turn's minute and pressures.
            const VizuItineraryList list(plan, result);
            const auto texts = labelTexts(list);
            const auto turnM =
                QString::fromStdString(ostrakel::VizuFormat::metres(result.turn->maxPenetrationM));
            // The run time as the heads name it, in the language shown.
            const auto runTime = [](double minutes) {
                return QString::fromStdString(ostrakel::I18n::text(
                    ostrakel::TextId{29790}, "",
                    ostrakel::PlanFormatter::clockText(
                        static_cast<std::int64_t>(std::floor(minutes * 60 + 1e-6)), 0)));
            };
            const auto turnRt = runTime(result.turn->maxPenetrationRt);
            const auto targetRt = runTime(result.points.back().rtIn);
            const auto dropAt = QString::fromStdString(ostrakel::VizuFormat::metres(600));
            qsizetype turnAt = -1;
            qsizetype dropRow = -1;
            for (qsizetype i = 0; i < texts.size(); ++i) {
                if (texts[i].contains(turnM) && texts[i].contains(turnRt)) {
                    turnAt = turnAt < 0 ? i : turnAt;
                    QVERIFY2(!texts[i].contains(targetRt), qPrintable(texts[i]));
                }
                if (dropRow < 0 && texts[i].contains(QStringLiteral("T1 · ") + dropAt)) {
                    dropRow = i;
                }
            }
            QVERIFY2(turnAt >= 0, qPrintable(texts.join(" | ")));
            QVERIFY2(dropRow > turnAt, qPrintable(texts.join(" | ")));
            const auto named = ostrakel::VizuTrackText::turnCylinders(result);
            QVERIFY2(!named.empty(), v.name);
            const auto figure = QString::fromStdString(
                ostrakel::VizuFormatter::cylinderLabel(plan, *plan.vizu,
                                                       named.front().cylinderIndex) +
                " " +
                ostrakel::VizuFormat::turnPressure(
                    named.front().turnBar,
                    ostrakel::VizuFormatter::fill(plan, named.front().cylinderIndex)));
            bool carried = false;
            for (qsizetype i = turnAt; i < texts.size() && i < dropRow; ++i) {
                carried = carried || texts[i].contains(figure);
            }
            QVERIFY2(carried, qPrintable(figure + " / " + texts.join(" | ")));

            // The pages: the back-gas row names the back gas, and the rule's own turn is told
            // only as what it alone would allow.
            const VizuSlatePagesView view(plan, result, false, {});
            const auto pages = flowing(drawn(view));
            const auto stageRows = ostrakel::VizuFormatter::stageCells(plan, result, &named);
            QVERIFY2(!stageRows.empty(), v.name);
            const auto backRow = QString::fromStdString(stageRows.back()[5]);
            QVERIFY2(!backRow.contains(QStringLiteral("S1")), qPrintable(backRow));
            const auto stageTurn = QString::fromStdString(ostrakel::I18n::text(
                ostrakel::TextId{24301}, "S1",
                ostrakel::VizuFormat::turnPressure(
                    named.front().turnBar,
                    ostrakel::VizuFormatter::fill(plan, named.front().cylinderIndex)),
                ostrakel::VizuFormat::turnMinutes(result.turn->maxPenetrationRt)));
            QVERIFY2(!pages.contains(flowing(words(stageTurn.toStdString()))), qPrintable(pages));
            const auto ruleTurn = QString::fromStdString(ostrakel::I18n::text(
                ostrakel::VizuText::r1, ostrakel::VizuFormat::ruleName(*plan.vizu),
                ostrakel::VizuFormat::metres(result.turn->ruleM),
                ostrakel::VizuFormat::metres(1000)));
            QVERIFY2(!pages.contains(flowing(words(ruleTurn.toStdString()))), qPrintable(pages));
            const auto alone = QString::fromStdString(ostrakel::I18n::text(
                ostrakel::TextId{29370}, ostrakel::VizuFormat::ruleName(*plan.vizu),
                ostrakel::VizuFormat::metres(result.turn->ruleM), turnM.toStdString(),
                ostrakel::VizuFormat::metres(1000)));
            QVERIFY2(pages.contains(flowing(words(alone.toStdString()))),
                     qPrintable(alone + "\n" + pages));

            // The turn line names what the diver reads at the turn, S1 at 107 m, never the drop
            // at T1 the diver does not reach: "Turn: S1 136 bar · drop S1 at 134 bar".
            const auto turnLine = ostrakel::VizuTrackText::turnLine(plan, result);
            QVERIFY2(turnLine, v.name);
            const auto dropWords = QString::fromStdString(
                ostrakel::I18n::text(ostrakel::VizuText::stageDropLine, "S1", ""));
            QVERIFY2(!QString::fromStdString(*turnLine).contains(dropWords),
                     qPrintable(QString::fromStdString(*turnLine)));
            QVERIFY2(pages.contains(flowing(words(*turnLine))),
                     qPrintable(QString::fromStdString(*turnLine) + "\n" + pages));
            QVERIFY2(!pages.contains(flowing(words(*turnLine + " · ") + dropWords)),
                     qPrintable(pages));
            // Nor does the summary say the stage order costs back gas: on the dive made the stage
            // is never breathed past its fill.
            const auto track = ostrakel::VizuTrack::of(result);
            QVERIFY2(track, v.name);
            const auto order = QString::fromStdString(VizuUxText::text("ORDER_STAGE_FIRST", "\x01"))
                                   .section(QChar(1), 0, 0);
            const auto costs = QString::fromStdString(
                                   ostrakel::I18n::text(ostrakel::VizuGasText::ownerOrder, "\x01"))
                                   .section(QChar(1), 0, 0);
            for (const auto& line : VizuUxFix::summary(*track)) {
                const auto text = QString::fromStdString(line.text);
                QVERIFY2(!text.startsWith(order) && !text.startsWith(costs), qPrintable(text));
            }
        }
    }

    void aScooterTurnIsOneTurnOnThePagesAndInTheDetails() {
        // The pages read "Turn: back gas 2,491 psi" over "Maximum penetration 2,080 ft by rock
        // bottom, at 15 min" under a headline turned at 1,256 ft by the scooter, whose line read
        // "in 23 min, out 23 min" beside the time line's "In 24 min · out 22 min"; the turn
        // card paired the same pressure with the same 2,080 ft.
        for (const auto& v : variants) {
            const ScopedUnits units(v.units);
            const ScopedLanguage language(v.language);
            const auto plan = scooterLine();
            ostrakel::Vizu::CalcOptions options;
            options.checks = true;
            options.ndl = true;
            const auto result =
                ostrakel::Vizu::plan(plan, options, ostrakel::VizuFullEngine::hooks());
            const auto track = ostrakel::VizuTrack::of(result);
            QVERIFY2(track && result.turn, v.name);
            const auto label = ostrakel::VizuVerdict::extendedTurnLabel(*track, result);
            QVERIFY2(label, v.name);
            const auto reached = ostrakel::VizuTrackText::nearerTurnMin(result);
            QVERIFY2(reached, v.name);
            const auto turnLine = ostrakel::VizuTrackText::turnLine(plan, result);
            const auto gasLimit = ostrakel::VizuFormatter::maxPenetrationLine(result);
            QVERIFY2(turnLine && gasLimit, v.name);
            const auto limit = QString::fromStdString(ostrakel::I18n::text(
                ostrakel::TextId{29570},
                ostrakel::VizuFormat::metres(ostrakel::VizuVerdict::turnLimitM(*track, result)),
                *label, ostrakel::VizuFormat::turnMinutes(*reached)));
            const auto words = [&plan](const std::string& text) {
                return flowing(
                    QString::fromStdString(ostrakel::PlatformWording::gasWords(text, plan)));
            };

            const VizuSlatePagesView view(plan, result, false, {});
            const auto pages = flowing(drawn(view));
            QVERIFY2(pages.contains(words(*turnLine)), qPrintable(pages));
            QVERIFY2(pages.contains(words(limit.toStdString())), qPrintable(limit + "\n" + pages));
            QVERIFY2(!pages.contains(words(*gasLimit)), qPrintable(pages));
            const auto minutes = scooterMinutes(result);
            QVERIFY2(!minutes.isEmpty() && pages.contains(words(minutes.toStdString())),
                     qPrintable(minutes + "\n" + pages));

            const VizuItineraryList list(plan, result);
            const auto itinerary = labelTexts(list).join(" | ");
            QVERIFY2(itinerary.contains(limit), qPrintable(itinerary));
        }

        // The turn card of the results, as the planner shows the plan.
        for (const char* lang : {"en", "ru"}) {
            const ScopedUnits units(ostrakel::UnitSystem::imperial);
            const ScopedLanguage language(lang);
            Folders folders;
            Session session(folders);
            session->setTech(scooterLine());
            QVERIFY2(waitUntil(
                         [&] {
                             const auto& vizu = session->vizu();
                             return !vizu.vizuBusy() && !vizu.vizuChecking() && vizu.vizuResult() &&
                                    vizu.vizuResult()->checked &&
                                    vizu.vizuResult()->isFor(session->tech());
                         },
                         workBoundMs),
                     lang);
            const auto& result = *session->vizu().vizuResult();
            const auto track = ostrakel::VizuTrack::of(result);
            QVERIFY2(track, lang);
            const auto label = ostrakel::VizuVerdict::extendedTurnLabel(*track, result);
            const auto reached = ostrakel::VizuTrackText::nearerTurnMin(result);
            const auto gasLimit = ostrakel::VizuFormatter::maxPenetrationLine(result);
            QVERIFY2(label && reached && gasLimit, lang);
            const auto limit = QString::fromStdString(ostrakel::I18n::text(
                ostrakel::TextId{29570},
                ostrakel::VizuFormat::metres(ostrakel::VizuVerdict::turnLimitM(*track, result)),
                *label, ostrakel::VizuFormat::turnMinutes(*reached)));
            VizuResultsView results(*session.store);
            results.resize(1100, 1600);
            results.show();
            QTRY_VERIFY(results.findChild<QWidget*>("vizuResults.turn"));
            const auto card = labelTexts(*results.findChild<QWidget*>("vizuResults.turn"));
            const auto shownTurn = ostrakel::VizuTrackText::turnLine(session->tech(), result);
            QVERIFY2(shownTurn, lang);
            const auto at = card.indexOf(QString::fromStdString(*shownTurn));
            QVERIFY2(at >= 0 && at + 1 < card.size() && card[at + 1] == limit,
                     qPrintable(limit + " / " + card.join(" | ")));
            QVERIFY2(!card.contains(QString::fromStdString(*gasLimit)),
                     qPrintable(card.join(" | ")));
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
