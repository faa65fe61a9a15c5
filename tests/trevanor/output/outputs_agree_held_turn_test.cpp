// A cave plan whose time at the target turns it short of its own turn, as the diver sees it: the
// slate pages name that turn's pressure, and the itinerary, the plan as written, tells which
// turn each pressure is of.
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/trevanor/output/outputs_agree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/line/vizu_line_cards.hpp"
#include "trevanor/cave/playback/vizu_slate_pages_view.hpp"
#include "trevanor/cave/vizu_itinerary_list.hpp"

#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QByteArray>
#include <QTest>

#include <utility>

namespace trevanor::tests::outputs_agree_held_turn_test {

using namespace trevanor;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

using namespace outputs_agree_fixture;

ostrakel::Vizu::VizuResult checked(const ostrakel::PlanInput& input) {
    ostrakel::Vizu::CalcOptions options;
    options.checks = true;
    options.ndl = true;
    return ostrakel::Vizu::plan(input, options, ostrakel::VizuFullEngine::hooks());
}

class OutputsAgreeHeldTurnTest : public QObject {
    Q_OBJECT

private slots:
    void aHeldTurnIsNeverToldWithTheWrittenTurnsPressure() {
        // "turns at 189 m at the latest" stood beside "Turn: Back gas 153 bar", the gauge where
        // the plan as written turns at 249 m; turned at 189 m after its 10 min there, the dive
        // turns on 134 bar.
        // Each unit system, and a language with words of its own.
        const std::pair<ostrakel::UnitSystem, const char*> variants[] = {
            {ostrakel::UnitSystem::metric, "en"}, {ostrakel::UnitSystem::imperial, "ru"}};
        for (const auto& [system, words] : variants) {
            const ScopedUnits units(system);
            const ScopedLanguage language(words);
            const QByteArray name =
                QByteArray(words) +
                (system == ostrakel::UnitSystem::metric ? ", metric" : ", imperial");
            auto plan = ostrakel::testing::heldAtTheTarget();
            plan.name = "Line";
            const auto result = checked(plan);
            QVERIFY2(!result.error && result.turn && result.heldTurnM && result.heldTurn,
                     name.constData());
            const auto heldInput = ostrakel::VizuEdit::makeTarget(plan, *result.heldTurnM);
            const auto held = checked(heldInput);
            QVERIFY2(!held.error && held.turn, name.constData());
            const auto written = QString::fromStdString(
                ostrakel::VizuFormatter::turnPressures(plan, result.turn->cylinders));
            const auto heldPressures = QString::fromStdString(
                ostrakel::VizuFormatter::turnPressures(plan, held.turn->cylinders));
            QVERIFY2(written != heldPressures, "the fixture must turn apart from its hold");
            const auto writtenLine = QString::fromStdString(
                ostrakel::I18n::text(ostrakel::VizuText::turnLine, written.toStdString()));
            const auto heldLine = ostrakel::VizuTrackText::turnLine(heldInput, held);
            QVERIFY2(heldLine, name.constData());
            const auto turnM =
                QString::fromStdString(ostrakel::VizuFormat::metres(*result.heldTurnM));

            // The itinerary: one text names the held turn, after the written turn's pressure
            // and with its own; no text puts the written pressure beside it as the turn line.
            const VizuItineraryList list(plan, result);
            const auto texts = labelTexts(list);
            const auto events = std::find_if(texts.begin(), texts.end(),
                                             [&](const QString& t) { return t.contains(turnM); });
            QVERIFY2(events != texts.end(), qPrintable(texts.join(" | ")));
            const auto writtenAt = events->indexOf(written);
            QVERIFY2(writtenAt >= 0, qPrintable(*events));
            const auto heldAt = events->indexOf(heldPressures, writtenAt + written.size());
            QVERIFY2(heldAt > events->indexOf(turnM), qPrintable(*events));
            for (const auto& text : texts) {
                QVERIFY2(!text.contains(writtenLine), qPrintable(text));
            }

            // The pages print the held turn's line, never the written turn's.
            const VizuSlatePagesView view(plan, result, false, {});
            const auto gasWords = [&plan](const QString& text) {
                return QString::fromStdString(
                    ostrakel::PlatformWording::gasWords(text.toStdString(), plan));
            };
            const auto pages = flowing(drawn(view));
            QVERIFY2(pages.contains(flowing(gasWords(QString::fromStdString(*heldLine)))),
                     qPrintable(pages));
            QVERIFY2(!pages.contains(flowing(gasWords(writtenLine))), qPrintable(pages));
        }
    }

    void theDecoCardNamesAHeldPlansGasLeftAsThePlanAsWrittens() {
        // The card's gas left under "Gas left after the dive" read 66 bar beside the As planned
        // row's exit of 100 bar: the card's figures are the plan as written's, to its target.
        const std::pair<ostrakel::UnitSystem, const char*> variants[] = {
            {ostrakel::UnitSystem::metric, "en"}, {ostrakel::UnitSystem::imperial, "ru"}};
        for (const auto& [system, words] : variants) {
            const ScopedUnits units(system);
            const ScopedLanguage language(words);
            const auto plan = ostrakel::testing::heldAtTheTarget();
            const auto result = checked(plan);
            QVERIFY2(!result.error && result.heldTurnM && result.heldPlan, words);
            const auto card = QString::fromStdString(VizuLineDecoCard::schedule(plan, result))
                                  .split(QLatin1Char('\n'));
            const auto plain =
                QString::fromStdString(ostrakel::I18n::text(ostrakel::GasLeftText::headPlan));
            QVERIFY2(!card.contains(plain), qPrintable(card.join('\n')));
            const auto target = QString::fromStdString(
                ostrakel::VizuFormat::metres(plan.vizu->points.back().distanceM));
            const auto back = QString::fromStdString(ostrakel::GasRemaining::lines(
                plan, result.plan, ostrakel::GasRemaining::Scenario::plan)[1]);
            const auto at = card.indexOf(back);
            QVERIFY2(at > 0, qPrintable(card.join('\n')));
            QVERIFY2(card[at - 1].contains(target), qPrintable(card[at - 1]));
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeHeldTurnTest)
} // namespace trevanor::tests::outputs_agree_held_turn_test
#include "outputs_agree_held_turn_test.moc"
