// A cave plan whose scooter battery turns it short of its target, as the diver sees it: the
// verdict card fails it at the battery turn, the itinerary and the slate pages tell the plan as
// written and print that verdict and the turn line.
#include "tests/trevanor/output/outputs_agree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/playback/vizu_slate_pages_view.hpp"
#include "trevanor/cave/vizu_itinerary_list.hpp"
#include "trevanor/cave/wizard/vizu_verdict_card.hpp"

#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_drawing_text.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QTest>

#include <algorithm>

namespace trevanor::tests::outputs_agree_limit_test {

using namespace trevanor;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

using namespace outputs_agree_fixture;

class OutputsAgreeLimitTest : public QObject {
    Q_OBJECT

private slots:
    void aBatteryTurnShortOfTheTargetFailsThePlanOnTheCardTheItineraryAndThePages() {
        // The card passed the plan while the itinerary stopped at the battery turn and the
        // pages and the schedule went on to the target.
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
        };
        const Case cases[] = {{"metric en", ostrakel::UnitSystem::metric, "en"},
                              {"imperial ru", ostrakel::UnitSystem::imperial, "ru"}};
        for (const auto& c : cases) {
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            // A 30 min burn, a third of it for the ride in, on a 600 m line at 15 m the gas
            // reaches.
            const auto run = caveRun(c.units, Extra::scooter, 600, [](ostrakel::VizuPlan& cave) {
                cave.dpv->burnMin = 30;
                for (auto& point : cave.points) {
                    point.depthM = std::min(point.depthM, 15.0);
                }
            });
            QVERIFY2(run.vizu && !run.vizu->error && run.vizu->turn, c.name);
            QVERIFY2(!run.vizu->turn->beforeTarget, c.name);
            auto plan = run.input;
            plan.name = "Line";
            const auto track = ostrakel::VizuTrack::of(*run.vizu);
            QVERIFY2(track, c.name);
            const auto label = ostrakel::VizuVerdict::extendedTurnLabel(*track, *run.vizu);
            QVERIFY2(label && *label == ostrakel::I18n::text(ostrakel::VizuMaxText::mapBattery),
                     c.name);
            const double targetM = plan.vizu->points.back().distanceM;
            const auto limit = QString::fromStdString(
                ostrakel::VizuFormat::metres(ostrakel::VizuVerdict::turnLimitM(*track, *run.vizu)));

            // The card: red, the battery turn where it is reached.
            const auto verdict = ostrakel::VizuVerdict::shown(*track, *run.vizu);
            QVERIFY2(verdict.level == ostrakel::VizuVerdict::Level::red && !verdict.gated, c.name);
            const auto headline = QString::fromStdString(verdict.headline);
            QVERIFY2(headline.contains(limit) && headline.contains(QString::fromStdString(*label)),
                     qPrintable(headline));
            const VizuVerdictCard card(verdict, false, std::nullopt, {});
            const auto cardTexts = labelTexts(card);
            QVERIFY2(cardTexts.contains(headline), qPrintable(cardTexts.join(" | ")));
            QVERIFY2(cardTexts.contains(
                         QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{2773}))),
                     qPrintable(cardTexts.join(" | ")));

            // The itinerary as listed keeps its rows, the plan as written, and no block stands
            // at the battery turn; the row the dive turns on names the turn where the card
            // does, so that a diver following the itinerary turns there.
            const VizuItineraryList list(plan, *run.vizu);
            const auto texts = labelTexts(list);
            const auto blocks = ostrakel::VizuResultsRows::itineraryBlocks(
                plan, *run.vizu, ostrakel::VizuTrackText::nearerTurnMin(*run.vizu),
                ostrakel::VizuTrackText::shortTurnLines(plan, *run.vizu),
                ostrakel::VizuTrackText::shortTurnM(plan, *run.vizu));
            const auto& rows = run.vizu->itinerary;
            QCOMPARE(blocks.size(), rows.size());
            const auto turnRow = std::find_if(rows.begin(), rows.end(),
                                              [](const auto& row) { return row.leg == 1; });
            QVERIFY2(turnRow != rows.end(), c.name);
            QCOMPARE(turnRow->distanceM, targetM);
            const auto head = QString::fromStdString(
                blocks[static_cast<std::size_t>(turnRow - rows.begin())].head);
            QVERIFY2(texts.contains(head), qPrintable(head));
            QVERIFY2(head.contains(QString::fromStdString(ostrakel::VizuFormat::metres(targetM))),
                     qPrintable(head));
            const auto& turnBlock = blocks[static_cast<std::size_t>(turnRow - rows.begin())];
            QVERIFY2(turnBlock.events, c.name);
            const auto turnEvents = QString::fromStdString(*turnBlock.events);
            QVERIFY2(texts.contains(turnEvents), qPrintable(turnEvents));
            QVERIFY2(turnEvents.contains(limit) &&
                         turnEvents.contains(QString::fromStdString(*label)),
                     qPrintable(turnEvents));
            // The turn's title and events name where the dive turns; no other text does.
            QVERIFY2(head.contains(limit), qPrintable(head));
            for (const auto& text : texts) {
                QVERIFY2(text == turnEvents || text == head || !text.contains(limit),
                         qPrintable(text));
            }

            // The pages print the card's verdict and the turn line.
            const VizuSlatePagesView view(plan, *run.vizu, false, {});
            const auto words = [&plan](const std::string& text) {
                return QString::fromStdString(ostrakel::PlatformWording::gasWords(text, plan));
            };
            const auto turnLine = ostrakel::VizuTrackText::turnLine(plan, *run.vizu);
            QVERIFY2(turnLine, c.name);
            const auto pages = flowing(drawn(view));
            QVERIFY2(pages.contains(flowing(words(verdict.headline))), qPrintable(pages));
            QVERIFY2(pages.contains(flowing(words(*turnLine))), qPrintable(pages));
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeLimitTest)
} // namespace trevanor::tests::outputs_agree_limit_test
#include "outputs_agree_limit_test.moc"
