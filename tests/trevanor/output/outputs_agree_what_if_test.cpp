// The what-if screen of a guided cave line with a stage dropped on the way in: the card of the
// stage found missing names the minutes of its run as the headline and the slate name a run's.
// With time at the target, a changed plan's card turns where that plan's Check turns it.
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/trevanor/output/outputs_agree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/cave/ux/vizu_what_if_view.hpp"

#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/engine/vizu_pipeline_internal.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/vizu_run_plan.hpp"
#include "ostrakel/model/plan_formatter.hpp"

#include <QLabel>
#include <QTest>

#include <algorithm>

namespace trevanor::tests::outputs_agree_what_if_test {

using namespace trevanor;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

using namespace outputs_agree_fixture;

// Each test works out the expected figure by calling the engine directly, then opens the what-if
// view on the same plan and looks for that figure in the card's labels. The private slots are run
// one by one by Qt Test, and a failed QVERIFY leaves the slot at once. The .moc include at the end
// of the file is needed because a Q_OBJECT class is declared in a .cpp.
class OutputsAgreeWhatIfTest : public QObject {
    Q_OBJECT

private slots:
    // The stage is lost in a run made here by hand, its times go through
    // VizuTimePresentation::shown, and the card has to print the same clock strings. Any separate
    // rounding or stop time in the card would show as a difference of a minute.
    void theLostStageCardNamesItsRunsMinutesAsTheHeadlineWould() {
        // "S1 missing at Drop: run time 398 min, time to surface 264 min" beside 263 min on the
        // headline of that very run: the card took the planner's stop time up on its own.
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
        };
        const Case cases[] = {{"metric en", ostrakel::UnitSystem::metric, "en"},
                              {"imperial ru", ostrakel::UnitSystem::imperial, "ru"}};
        // An EAN32 stage dropped at 300 m of a line at 25 m.
        const auto dropped = [](ostrakel::VizuPlan& cave) {
            // The copy of the last point gives the drop valid values for the fields not set below;
            // it needs its own id because the stages refer to it by that id.
            ostrakel::VizuPoint drop = cave.points.back();
            drop.id = "DROP";
            drop.name = "Drop";
            drop.distanceM = 300;
            drop.kind = ostrakel::VizuPointKind::point;
            for (auto& point : cave.points) {
                point.depthM = std::max(point.depthM, 25.0);
            }
            // Set after the loop, which would otherwise raise this first point to 25 m as well.
            cave.points.front().depthM = 6;
            // Points stay ordered by distance: the drop goes in front of the first point beyond
            // 300 m, or at the end if there is none. The search comes right before the insertion,
            // which may invalidate iterators into the vector.
            const auto after = std::find_if(cave.points.begin(), cave.points.end(),
                                            [](const auto& p) { return p.distanceM > 300; });
            cave.points.insert(after, drop);
            for (auto& stage : cave.stages) {
                stage.dropPointId = drop.id;
            }
        };
        for (const auto& c : cases) {
            // Units and language are global, so they are set before the run, the expected text and
            // the view, and both stay in force until the end of this pass.
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            const auto run = caveRun(c.units, Extra::farStage, 1000, dropped);
            QVERIFY2(run.vizu && !run.vizu->error, c.name);
            const auto& cave = *run.input.vizu;
            // The index of the last point, taken after the drop was inserted, so the added point
            // is counted.
            const auto last = static_cast<std::int64_t>(cave.points.size()) - 1;

            // The stage's run, as the headline would show its minutes.
            const auto prepared = ostrakel::Vizu::prepared(run.input);
            QVERIFY2(prepared.input, c.name);
            const auto compiled =
                ostrakel::VizuRoute::compile(*prepared.input, cave, 1, std::nullopt, 0, {0}, {});
            ostrakel::Vizu::RunOptions options;
            // Stage 0 is the one lost here, and the card looked up below is the one with r.stage
            // == 0; the two have to name the same stage.
            options.lost = {0};
            const auto lost = ostrakel::Vizu::run(*prepared.input, compiled, options);
            QVERIFY2(!lost->result.error, c.name);
            const auto minutes =
                ostrakel::VizuTimePresentation::shown(ostrakel::Vizu::detail::timesOf(*lost, last));
            QVERIFY2(minutes, c.name);
            const auto deco =
                QString::fromStdString(ostrakel::PlanFormatter::secondsClock(minutes->decoSec()));
            const auto total =
                QString::fromStdString(ostrakel::PlanFormatter::secondsClock(minutes->totalSec));

            VizuWhatIfView view(run.input, *run.vizu);
            view.resize(640, 900);
            view.show();
            // The table is not expected to be there as soon as the view is shown: qWaitFor keeps
            // the event loop turning until it arrives or workBoundMs runs out.
            QVERIFY2(QTest::qWaitFor([&view] { return view.table().has_value(); }, workBoundMs),
                     c.name);
            const auto& rows = view.table()->rows;
            const auto row = std::find_if(rows.begin(), rows.end(), [](const auto& r) {
                return r.kind == ostrakel::VizuWhatIf::Kind::lostStage && r.stage == 0;
            });
            QVERIFY2(row != rows.end(), c.name);
            // A card's object name holds its row's position in the table, so the row at position 3
            // would be "vizu.whatif.3.lostStage".
            const auto index = static_cast<qulonglong>(row - rows.begin());
            QWidget* card = nullptr;
            // The lookup is repeated on each try, and the assignment inside the condition leaves
            // card set once it succeeds, so a card built after the table is still found.
            QTRY_VERIFY_WITH_TIMEOUT((card = view.findChild<QWidget*>(
                                          QStringLiteral("vizu.whatif.%1.lostStage").arg(index))),
                                     workBoundMs);
            auto* times = card->findChild<QLabel*>("vizu.whatif.times");
            QVERIFY2(times, c.name);
            // The total goes in first and the decompression time second, the order WI_TIMES takes
            // them in. Building the text from the same key keeps the comparison valid in both
            // languages.
            const auto expected = QString::fromStdString(
                ostrakel::VizuExtraText::text("WI_TIMES", total.toStdString(), deco.toStdString()));
            QVERIFY2(
                times->text().contains(expected),
                qPrintable(QString::fromUtf8(c.name) + ": " + times->text() + " / " + expected));
        }
    }

    // The expected turn comes from VizuVerdict::passingTurnM on the lengthened plan, not from a
    // figure written here, so the test holds the card to the verdict's search and not to one
    // number.
    void aChangedPlansCardTurnsWhereItsCheckTurnsIt() {
        // "Target farther: 208 m, hold 11 min: turn 208 m" while that plan's Check said "Turn
        // earlier, at 185 m": the card named the line's red start, the time at the target left out.
        const ScopedUnits units(ostrakel::UnitSystem::metric);
        const ScopedLanguage language("en");
        const auto held = ostrakel::testing::heldAtTheTarget();
        const auto turn =
            ostrakel::VizuVerdict::passingTurnM(held, ostrakel::VizuVerdict::searchBudget);
        QVERIFY(turn);
        // The target is first moved to the turn that passes for the held plan, so the plan shown
        // is at its limit and the longer variant starts from there.
        const auto input = ostrakel::VizuEdit::makeTarget(held, *turn);
        ostrakel::Vizu::CalcOptions options;
        options.checks = true;
        options.ndl = true;
        const auto result = ostrakel::Vizu::plan(input, options, ostrakel::VizuFullEngine::hooks());
        QVERIFY(!result.error);
        // VizuWhatIf::longer builds the changed plan, and the search runs with the same budget as
        // the first one.
        const auto farther = ostrakel::VizuVerdict::passingTurnM(
            ostrakel::VizuWhatIf::longer(input), ostrakel::VizuVerdict::searchBudget);
        QVERIFY(farther);
        const auto metres = QString::fromStdString(ostrakel::VizuFormat::metres(*farther));

        VizuWhatIfView view(input, result);
        view.resize(640, 900);
        view.show();
        QVERIFY(QTest::qWaitFor([&view] { return view.table().has_value(); }, workBoundMs));
        const auto& rows = view.table()->rows;
        const auto row = std::find_if(rows.begin(), rows.end(), [](const auto& r) {
            return r.kind == ostrakel::VizuWhatIf::Kind::longer;
        });
        QVERIFY(row != rows.end());
        const auto index = static_cast<qulonglong>(row - rows.begin());
        QWidget* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (card = view.findChild<QWidget*>(QStringLiteral("vizu.whatif.%1.longer").arg(index))),
            workBoundMs);
        // The turn is named in two labels, the times and the reason, and both have to give the
        // same metres.
        for (const char* name : {"vizu.whatif.times", "vizu.whatif.reason"}) {
            auto* label = card->findChild<QLabel*>(name);
            QVERIFY2(label, name);
            QVERIFY2(label->text().contains(metres),
                     qPrintable(QString::fromUtf8(name) + ": " + label->text() + " / " + metres));
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeWhatIfTest)
} // namespace trevanor::tests::outputs_agree_what_if_test
#include "outputs_agree_what_if_test.moc"
