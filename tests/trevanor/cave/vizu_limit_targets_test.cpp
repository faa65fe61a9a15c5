// The cave results' limit buttons end to end: each moves the target of a failing plan to a reach
// that passes with the time at the target, as one step that undo and redo walk.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/vizu_results_view.hpp"
#include "trevanor/cave/vizu_section_chart.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/state/vizu_passing_target.hpp"

#include "../state/store_fixture.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include "ostrakel/cave/edit/vizu_section_chart.hpp"
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/cave/team/vizu_max_report.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QPushButton>

#include <algorithm>
#include <functional>

namespace trevanor::tests::vizu_limit_targets_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// The plan's own checked result is in, nothing is still calculating.
bool settled(Session& session) {
    const auto& vizu = session->vizu();
    return !vizu.vizuBusy() && !vizu.vizuChecking() && vizu.vizuResult() &&
           vizu.vizuResult()->isFor(session->tech());
}

/// The screen's level of the plan's result; a rebreather, whose line has no back-gas verdict,
/// counts as passing when nothing is red and its bailout reaches the target.
bool passes(Session& session) {
    const auto& result = *session->vizu().vizuResult();
    const auto track = ostrakel::VizuTrack::of(result);
    if (!track || result.error) {
        return false;
    }
    const auto level = ostrakel::VizuVerdict::level(*track, result);
    if (session->tech().isCCR()) {
        return level != ostrakel::VizuVerdict::Level::red &&
               !ostrakel::VizuResultsRows::rangeTargetM(session->tech(), result);
    }
    return level == ostrakel::VizuVerdict::Level::green;
}

/// The distance a card's action offers as the target; none when the card offers none.
std::optional<double> offeredM(Session& session, const char* cardId, std::size_t action) {
    for (const auto& card :
         ostrakel::VizuMaxReport::cards(session->tech(), *session->vizu().vizuResult())) {
        if (card.id == cardId && card.actions.size() > action) {
            return card.actions[action].distanceM;
        }
    }
    return std::nullopt;
}

} // namespace

class VizuLimitTargetsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void everyLimitButtonMovesTheTargetToAPassingReachInOneUndoStep() {
        // Each plan's gas would carry it farther; the team, the scooter's battery or the
        // rebreather's bailout fails it, and the button offers that limit as the target.
        struct Case {
            const char* name;
            std::function<ostrakel::PlanInput()> plan;
            const char* button;
            const char* card; ///< the report card whose action the button is
            std::size_t action;
        };
        namespace fx = ostrakel::testing;
        const Case cases[] = {
            {"team turn", [] { return fx::teamLine(35, 5); }, "vizuMaxCardBody.action.0", "team",
             0},
            {"scooter limit", [] { return fx::scooterLine(20, 5); }, "vizuMaxCardBody.action.0",
             "dpv", 0},
            {"battery turn", [] { return fx::scooterLine(20, 5); }, "vizuMaxCardBody.action.1",
             "dpv", 1},
            {"turn card under the battery turn", [] { return fx::scooterLine(20, 5); },
             "vizuResults.turn.target", "dpv", 1},
            {"bailout range on its card", [] { return fx::ccrLine(); }, "vizuMaxCardBody.action.0",
             "bailoutPlans", 0},
            {"bailout range of the results", [] { return fx::ccrLine(); },
             "vizuResults.bailout.target", "bailoutPlans", 0},
        };
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            // Levels compiled as the store keeps them, so that undo gives back the same plan.
            session->setTech(ostrakel::Vizu::withCompiledLevels(c.plan()));
            // An edit before the move, which the undo of the move must keep.
            session->wizard().vizuWizardContext().edit([](const ostrakel::PlanInput& in) {
                auto next = in;
                next.name = "Before the move";
                return next;
            });
            QTRY_VERIFY2_WITH_TIMEOUT(settled(session), c.name, workBoundMs);
            QVERIFY2(!passes(session), c.name);
            const auto before = session->tech();
            const auto limitM = offeredM(session, c.card, c.action);
            QVERIFY2(limitM, c.name);

            VizuResultsView view(*session.store);
            const QString cardName = QStringLiteral("vizuMax.card.") + QString::fromUtf8(c.card);
            const auto find = [&]() -> QPushButton* {
                if (QString::fromUtf8(c.button).startsWith("vizuResults.")) {
                    return view.findChild<QPushButton*>(c.button);
                }
                auto* card = view.findChild<QWidget*>(cardName);
                return card ? card->findChild<QPushButton*>(c.button) : nullptr;
            };
            QTRY_VERIFY2_WITH_TIMEOUT(find() != nullptr, c.name, workBoundMs);
            find()->click();
            QTRY_VERIFY2_WITH_TIMEOUT(!(session->tech() == before), c.name, workBoundMs);
            const auto moved = session->tech();
            QVERIFY2(moved.vizu->points.back().distanceM <= *limitM, c.name);
            QCOMPARE(moved.vizu->targetHoldMin, before.vizu->targetHoldMin);
            QTRY_VERIFY2_WITH_TIMEOUT(settled(session), c.name, workBoundMs);
            QVERIFY2(passes(session), c.name);

            // One press, one step: undo gives back the plan just before, redo the move.
            session->wizard().vizuWizardContext().undo();
            QVERIFY2(session->tech() == before, c.name);
            session->wizard().vizuWizardContext().redo();
            QVERIFY2(session->tech() == moved, c.name);
        }
    }

    void aPassingPlansNearerLimitMovesTheTargetThereAndSaysNothing() {
        // A limit short of the target of a plan that passes (the sheet's farthest reach with
        // the stages it advises): nothing fails, and the target goes to that reach.
        Folders folders;
        Session session(folders);
        session->setTech(ostrakel::Vizu::withCompiledLevels(ostrakel::testing::comfortableLine()));
        QTRY_VERIFY_WITH_TIMEOUT(settled(session), workBoundMs);
        QVERIFY(passes(session));
        const auto before = session->tech();
        QVERIFY(before.vizu->points.back().distanceM > 80);
        VizuPassingTarget passing(*session.store);
        passing.moveWithin(80.0);
        QTRY_VERIFY_WITH_TIMEOUT(!(session->tech() == before), workBoundMs);
        QCOMPARE(session->tech().vizu->points.back().distanceM, 80.0);
        QCOMPARE(session->tech().vizu->targetHoldMin, before.vizu->targetHoldMin);
        const auto none = ostrakel::I18n::text(29770);
        const auto notices = session->notices();
        QVERIFY(std::find(notices.begin(), notices.end(), none) == notices.end());
        QTRY_VERIFY_WITH_TIMEOUT(settled(session), workBoundMs);
        QVERIFY(passes(session));
    }

    void anUndoneTurnTargetDrawsTheRestoredLineAndItsJump() {
        // The held line with points at 200 and 400 m and a jump between them: the turn made
        // the target drops the far point and the jump with it, and the undo brings both back.
        namespace fx = ostrakel::testing;
        ostrakel::PlanInput plan = fx::heldLine(10);
        ostrakel::VizuPlan cave = *plan.vizu;
        auto target = cave.points.back();
        cave.points.pop_back();
        for (const auto& [distance, depth] : {std::pair{200.0, 15.0}, std::pair{400.0, 22.0}}) {
            auto point = fx::vizuPoint(distance == 200 ? "P1" : "P2", distance, depth);
            point.depthKnown = true;
            cave.points.push_back(point);
        }
        cave.points.push_back(target);
        cave.manualJumps = std::vector<ostrakel::VizuJump>{
            {.fromPointId = cave.points[1].id, .toPointId = cave.points[2].id, .lengthM = 30}};
        Folders folders;
        Session session(folders);
        session->setTech(
            ostrakel::Vizu::withCompiledLevels(ostrakel::VizuEdit::recompiled(plan, cave)));
        QTRY_VERIFY_WITH_TIMEOUT(settled(session), workBoundMs);
        const auto before = session->tech();
        QVERIFY(before.vizu->manualJumps && before.vizu->manualJumps->size() == 1);

        VizuResultsView view(*session.store);
        QPushButton* move = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((move = view.findChild<QPushButton*>("vizuResults.turn.target")) !=
                                     nullptr,
                                 workBoundMs);
        move->click();
        QTRY_VERIFY_WITH_TIMEOUT(!(session->tech() == before), workBoundMs);
        QVERIFY(session->tech().vizu->points.back().distanceM < 400);
        QTRY_VERIFY_WITH_TIMEOUT(settled(session), workBoundMs);
        session->wizard().vizuWizardContext().undo();
        QCOMPARE(session->tech(), before);
        QTRY_VERIFY_WITH_TIMEOUT(settled(session), workBoundMs);

        // The section chart drawn once the view has caught up is the restored plan's, with the
        // result of that plan.
        const auto& result = *session->vizu().vizuResult();
        const auto expected = ostrakel::VizuSectionChart::chart(before, &result);
        QVERIFY(expected);
        const auto drawn = [&] {
            auto* card = view.findChild<QWidget*>("vizuResults.section");
            auto* chart = card ? card->findChild<VizuSectionChart*>() : nullptr;
            return chart && chart->model() && *chart->model() == *expected;
        };
        QTRY_VERIFY_WITH_TIMEOUT(drawn(), workBoundMs);
        QCOMPARE(expected->runs.front().back().first, 600.0);
    }
};

TREVANOR_QT_MAIN(VizuLimitTargetsTest)
} // namespace trevanor::tests::vizu_limit_targets_test
#include "vizu_limit_targets_test.moc"
