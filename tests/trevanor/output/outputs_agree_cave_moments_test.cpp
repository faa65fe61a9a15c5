// A cave plan's turn and its stage's pick-up as the results screen shows them: the turn card,
// the itinerary and the red zone name the turn by one clock, never a minute after it falls, and
// the stage table picks the stage up at the point table's moment.
#include "tests/trevanor/output/outputs_agree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/cave/vizu_itinerary_list.hpp"
#include "trevanor/cave/vizu_results_view.hpp"
#include "trevanor/output/text_pages.hpp"
#include "trevanor/state/store_vizu.hpp"

#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <QTest>

#include <algorithm>
#include <cmath>

namespace trevanor::tests::outputs_agree_cave_moments_test {

using namespace trevanor;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

using namespace outputs_agree_fixture;

namespace {

/// A new cave plan's line from an entry at 5 m to a target 1 000 m along at 20 m, by thirds.
ostrakel::PlanInput newLine() {
    ostrakel::PlanInput plan = ostrakel::VizuKits::forNewPlan(
        ostrakel::VizuEdit::empty(ostrakel::PlanInput::sampleTech()));
    // This is a copy: the edits below reach the plan only through recompiled, which is handed
    // both, and the writes by index rely on the new cave coming with at least two points, the
    // entry first and the target second.
    ostrakel::VizuPlan cave = *plan.vizu;
    cave.points[0].depthM = 5;
    cave.points[0].depthKnown = true;
    cave.points[1].distanceM = 1000;
    cave.points[1].depthM = 20;
    cave.points[1].depthKnown = true;
    return ostrakel::Vizu::withCompiledLevels(ostrakel::VizuEdit::recompiled(plan, cave));
}

/// Whether the cave plan of the session's plan as it stands is calculated with every check.
bool calculated(Session& session) {
    // Polls until the condition holds or workBoundMs runs out; a timeout comes back as false,
    // which the callers' QVERIFY2 reports under the case's name.
    return waitUntil(
        [&] {
            const auto& vizu = session->vizu();
            // The result is tested for presence before it is dereferenced. The isFor condition
            // matters once a session is given a second plan: a finished, checked result of the
            // previous plan could otherwise be taken for the new one's.
            return !vizu.vizuBusy() && !vizu.vizuChecking() && vizu.vizuResult() &&
                   vizu.vizuResult()->checked && vizu.vizuResult()->isFor(session->tech());
        },
        workBoundMs);
}

} // namespace

// Each case of both slots opens its own Folders and Session under its own units and language, so
// no plan or result passes from one case to the next. The scoped units and language are declared
// before the session and so outlive it.
class OutputsAgreeCaveMomentsTest : public QObject {
    Q_OBJECT

private slots:
    // Draws the results view for each case and looks for the expected moments in its label texts.
    // The expected texts come from the formatters applied to the calculated result, not from fixed
    // strings, so a change of the sample's figures does not by itself break the test.
    void theResultsScreenNamesTheTurnAndThePickupByOneClock() {
        // The itinerary read "Turn · 491 m · RT 33:00" under a turn card and a red zone at
        // "34 min"; a stage picked up at 103:17 read "Pick-up 104 min" in the details.
        const struct {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
            // Picks the plan: the fixture's staged run when true, newLine() when false.
            bool staged;
        } cases[] = {{"new line, metric en", ostrakel::UnitSystem::metric, "en", false},
                     {"new line, imperial ru", ostrakel::UnitSystem::imperial, "ru", false},
                     {"staged, metric en", ostrakel::UnitSystem::metric, "en", true},
                     {"staged, imperial en", ostrakel::UnitSystem::imperial, "en", true}};
        for (const auto& c : cases) {
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            Folders folders;
            Session session(folders);
            session->setTech(c.staged ? stagedRun(c.units).run.input : newLine());
            QVERIFY2(calculated(session), c.name);
            const auto& plan = session->tech();
            const auto& result = *session->vizu().vizuResult();
            // The turn is dereferenced below for its maximum penetration time, so a result without
            // one has to stop the case here.
            QVERIFY2(!result.error && result.turn, c.name);
            VizuResultsView view(*session.store);
            view.resize(1100, 1600);
            view.show();
            // The card is found by its object name, and the wait keeps events running until it
            // exists; the label texts are gathered only after that.
            QTRY_VERIFY(view.findChild<QWidget*>("vizuResults.turn"));
            const auto texts = labelTexts(view).join(QStringLiteral(" | "));

            // Without a short turn the card and itinerary are not compared, and the case goes
            // straight on to the stages.
            if (ostrakel::VizuTrackText::shortTurnM(plan, result)) {
                // A nearer turn takes precedence; the time of maximum penetration stands in only
                // when there is none. This one value feeds the card's text, the itinerary's and
                // the forbidden minute.
                const double rt = ostrakel::VizuTrackText::nearerTurnMin(result).value_or(
                    result.turn->maxPenetrationRt);
                const auto moment = QString::fromStdString(ostrakel::VizuFormat::turnMinutes(rt));
                const auto card =
                    labelTexts(*view.findChild<QWidget*>("vizuResults.turn")).join(" | ");
                QVERIFY2(card.contains(moment), qPrintable(moment + " / " + card));
                const VizuItineraryList list(plan, result);
                const auto itinerary = labelTexts(list).join(" | ");
                QVERIFY2(itinerary.contains(
                             QString::fromStdString(ostrakel::VizuFormat::turnMinute(rt))),
                         qPrintable(itinerary));
                // The turn's time taken up to the next whole minute: a turn at 33.4 gives
                // ceil(33.399) = 34, so the card must not say "34 min", a minute the diver reaches
                // only after the turn.
                const auto after = QString::number(std::ceil(rt - 0.001)) + " " +
                                   QString::fromStdString(ostrakel::Units::minuteLabel());
                QVERIFY2(!card.contains(after), qPrintable(card));
            }
            // The stage table's pick-up column reads the point table's moment.
            for (const auto& stage : result.stages) {
                // Stages with a drop point of 0 or less, or with an infinite or NaN pick-up time,
                // are passed over, so only a finite time is turned into a clock text.
                if (stage.dropPoint <= 0 || !std::isfinite(stage.pickupRt)) {
                    continue;
                }
                // The separators on both sides make the moment match a whole label: without them
                // "3:17" would also be found inside "103:17". They must stay the same as those
                // joining the label texts above.
                const auto pickup =
                    QStringLiteral(" | %1 | ")
                        .arg(QString::fromStdString(ostrakel::PlanFormatter::clockText(
                            ostrakel::PlanFormatter::momentSeconds(stage.pickupRt), 0)));
                QVERIFY2(texts.contains(pickup), qPrintable(pickup + "\n" + texts));
            }
        }
    }

    // Makes a stage of the sample cave plan's second cylinder, breaks the resulting slate into
    // pages with TextPages, and checks the lines as they come out of that, when any wrapping has
    // already happened.
    void theSlatesStageTableFitsThePdfPage() {
        // In feet and psi the stage table ran to 91 columns of the page's 85 (93 in Russian):
        // the PDF wrapped each row and set "Pick-up min" on a line of its own.
        const struct {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
        } cases[] = {{"metric en", ostrakel::UnitSystem::metric, "en"},
                     {"imperial en", ostrakel::UnitSystem::imperial, "en"},
                     {"metric ru", ostrakel::UnitSystem::metric, "ru"},
                     {"imperial ru", ostrakel::UnitSystem::imperial, "ru"},
                     {"metric de", ostrakel::UnitSystem::metric, "de"},
                     {"imperial de", ostrakel::UnitSystem::imperial, "de"}};
        for (const auto& c : cases) {
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            Folders folders;
            // The launch environment opens the session on the cave sample, so the first wait is
            // for a plan this test never set itself.
            Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "vizu"}});
            QVERIFY2(calculated(session), c.name);
            // A copy, edited apart from the session and handed back with setTech. The sizes are
            // verified first because the second cylinder and second point are then taken by index.
            auto plan = session->tech();
            QVERIFY2(plan.cylinders.size() > 1 && plan.vizu && plan.vizu->points.size() > 1,
                     c.name);
            plan = ostrakel::VizuEdit::setStage(plan, plan.cylinders[1].id.lowercaseText(), true,
                                                plan.vizu->points[1].id);
            session->setTech(plan);
            // The staged plan needs a wait of its own, since the first one covered only the plan
            // without the stage.
            QVERIFY2(calculated(session), c.name);
            const auto& result = *session->vizu().vizuResult();
            // With no stages the loop over the pick-up cells would have nothing to compare and
            // would pass without checking anything.
            QVERIFY2(!result.stages.empty() && result.turn, c.name);
            const std::string slate = ostrakel::PlatformWording::gasWords(
                ostrakel::VizuInventorySheet::slate(session->tech(), result), session->tech());
            QStringList drawn;
            for (const auto& page :
                 TextPages::paginate(QString::fromStdString(slate), TextPages::plainBottom)) {
                drawn << page;
            }
            // The bytes are returned by value, so a constData() pointer taken from them is good
            // only within the QVERIFY2 that uses it; don't keep it in a variable.
            const auto report = [&](const QString& what) {
                return (QString::fromUtf8(c.name) + ": " + what + "\n" +
                        drawn.join(QLatin1Char('\n')))
                    .toUtf8();
            };
            // Every line the page holds.
            for (const auto& line : drawn) {
                // Width is measured in display columns, not bytes: in UTF-8 a Cyrillic letter
                // takes two bytes, so 50 Russian letters would count as 100 and fail a page of 85.
                const auto width = ostrakel::displayWidth(line.toStdString());
                QVERIFY2(width <= std::size_t(TextPages::columns()), report(line).constData());
            }
            // The table keeps every heading, and each pick-up moment stands whole.
            const QString page = drawn.join(QLatin1Char('\n'));
            // Each column's heading is searched for on its own. The lines are joined with
            // newlines, so a heading broken over two lines is not found and fails.
            for (const auto& heading :
                 QString::fromStdString(ostrakel::I18n::text(ostrakel::VizuText::stageHead))
                     .split(QLatin1Char('|'))) {
                QVERIFY2(page.contains(heading), report(heading).constData());
            }
            // Kept in a variable because stageCells takes its address.
            const auto turned = ostrakel::VizuTrackText::turnCylinders(result);
            for (const auto& row : ostrakel::VizuFormatter::stageCells(
                     session->tech(), result, &turned,
                     ostrakel::VizuTrackText::namedTurnMin(result))) {
                // The last cell of a row is the pick-up moment; split by a wrap, it would have a
                // newline inside it and not match.
                QVERIFY2(page.contains(QString::fromStdString(row.back())),
                         report(QString::fromStdString(row.back())).constData());
            }
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeCaveMomentsTest)
} // namespace trevanor::tests::outputs_agree_cave_moments_test
#include "outputs_agree_cave_moments_test.moc"
