// Cave drafts, the planner's circuits, multi-level plans, gas sets handed over, and what the
// guided planner reads and adds.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/docs/menu_three_actions.hpp"
#include "ostrakel/text/i18n.hpp"

namespace trevanor::tests::store_drafts_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

PlanInput caveWithWork(const std::string& name) {
    auto plan = ostrakel::VizuEdit::enable(PlanInput::sampleTech());
    plan.name = name;
    return plan;
}

} // namespace

class StoreDraftsTest : public QObject {
    Q_OBJECT

private slots:
    void leavingAnUnsavedCavePlanKeepsItOnceAsTheFirstDraft() {
        Folders folders;
        Session session(folders);
        const auto cave = caveWithWork("Emergence");
        session->setTech(cave);
        session->setTech(PlanInput::sampleTech());
        QCOMPARE(session->vizuDrafts().size(), std::size_t{1});
        QCOMPARE(session->vizuDrafts().front().id, cave.id);
        QVERIFY(folders.read("drafts-vizu.json").find("Emergence") != std::string::npos);

        // Left again after another edit: still one draft of that plan, first.
        auto again = cave;
        again.name = "Emergence II";
        session->setTech(again);
        session->setTech(caveWithWork("Other"));
        session->setTech(PlanInput::sampleTech());
        QCOMPARE(session->vizuDrafts().size(), std::size_t{2});
        QCOMPARE(session->vizuDrafts().front().name, std::string("Other"));
        QCOMPARE(session->vizuDrafts()[1].name, std::string("Emergence II"));

        // Visible: not the open plan while it is saved, each plan once.
        session->setTech(again);
        session->saveCurrent();
        const auto visible = session->visibleVizuDrafts();
        QCOMPARE(visible.size(), std::size_t{1});
        QCOMPARE(visible.front().name, std::string("Other"));

        const auto written = folders.read("drafts-vizu.json");
        session->removeVizuDraft(ostrakel::Uuid::random());
        QCOMPARE(folders.read("drafts-vizu.json"), written);
        session->removeVizuDraft(cave.id);
        QCOMPARE(session->vizuDrafts().size(), std::size_t{1});
    }

    void leavingASavedOrEmptyCavePlanAddsNoDraft() {
        Folders folders;
        Session session(folders);
        const auto cave = caveWithWork("Saved cave");
        session->setTech(cave);
        session->saveCurrent();
        session->setTech(PlanInput::sampleTech());
        QVERIFY(session->vizuDrafts().empty());

        auto untouched = ostrakel::VizuEdit::empty(PlanInput::sampleTech());
        untouched.name = ostrakel::I18n::text(10);
        session->setTech(untouched);
        session->setTech(PlanInput::sampleTech());
        QVERIFY(session->vizuDrafts().empty());
        QVERIFY(!folders.exists("drafts-vizu.json"));
    }

    void switchingCircuitsReturnsEachCircuitsOwnPlan() {
        Folders folders;
        Session session(folders);
        auto oc = session->tech();
        oc.name = "My OC plan";
        oc.settings.gasSwitchMinutes = 2;
        session->setTech(oc);

        session->enterPlanner(true);
        QVERIFY(session->tech().isCCR());
        QCOMPARE(session->tech().name, ostrakel::I18n::text(10));
        QVERIFY(session->tech().settings.gasSetProposed.value_or(false));
        QVERIFY(folders.exists("draft-oc.json"));

        session->enterPlanner(false);
        QVERIFY(!session->tech().isCCR());
        QCOMPARE(session->tech().name, std::string("My OC plan"));
        QCOMPARE(session->tech().settings.gasSwitchMinutes, 2.0);
        QVERIFY(folders.exists("draft-ccr.json"));

        // The circuit it already has: nothing changes.
        const auto before = session->tech();
        session->enterPlanner(false);
        QCOMPARE(session->tech(), before);
    }

    void multiLevelPlanAddsAShallowerLevelAndCanBeUndone() {
        Folders folders;
        Session session(folders);
        const auto left = session->tech();
        QVERIFY(session->newMultiLevelPlan(false));
        QVERIFY(session->tech().id != left.id);
        const auto& levels = session->tech().levels;
        QVERIFY(levels.size() >= 2);
        const auto& last = levels[levels.size() - 2];
        const auto& added = levels.back();
        QCOMPARE(added.depthM, std::max(last.depthM - 9.0, 3.0));
        QCOMPARE(added.durationMin, 10.0);
        QCOMPARE(added.cylinderIndex, last.cylinderIndex);
        QVERIFY(session->showUndoMessage());
        QCOMPARE(session->message(),
                 ostrakel::MenuThreeActions::text("m3NewMulti", ostrakel::I18n::language()));
        QVERIFY(folders.exists("draft-oc.json"));
        session->undoPlanChange();
        QCOMPARE(session->tech().id, left.id);

        // The plan left cannot be kept: nothing changes and the failure is shown.
        fs::remove(folders.file("draft-oc.json"));
        fs::create_directories(folders.file("draft-oc.json") / "inside");
        const auto current = session->tech();
        QVERIFY(!session->newMultiLevelPlan(false));
        QCOMPARE(session->tech(), current);
        QVERIFY(session->message().find("draft-oc.json") != std::string::npos);
    }

    void newPlansKeepOneCylinderAndAtLeastOneMinuteSwitch() {
        Folders folders;
        Session session(folders, {{"TREVANOR_SAMPLE", "ccr"}});
        session->newTechPlan(std::nullopt);
        QVERIFY(session->tech().isCCR());
        QCOMPARE(session->tech().name, ostrakel::I18n::text(10));
        QVERIFY(session->tech().settings.gasSwitchMinutes >= 1);
        QVERIFY(session->templatePlan() && session->templatePlan()->first == session->tech().id);
        session->newTechPlan(false);
        QVERIFY(!session->tech().isCCR());
        for (const auto& level : session->tech().levels) {
            QVERIFY(level.cylinderIndex <
                    static_cast<std::int64_t>(session->tech().cylinders.size()));
        }
    }

    void invalidGasSetsAreRefusedWithTheirOwnText() {
        Folders folders;
        Session session(folders);
        auto set = PlanInput::sampleTech();
        set.settings.descentRate = 500;
        const auto before = session->tech();
        session->gasSetToPlanner(set);
        QVERIFY(session->showMessage());
        QVERIFY(!session->planBeforeChange());
        QCOMPARE(session->tech(), before);
        QVERIFY(!session->gasSetToCurrentPlan(set));
        session->gasSetSaveKit(set);
        QCOMPARE(session->message(), ostrakel::I18n::text(422));
        QVERIFY(session->equipment().empty());

        // A cave plan keeps its own set.
        session->setTech(caveWithWork("Cave"));
        QVERIFY(!session->gasSetToCurrentPlan(PlanInput::sampleTech()));
        QCOMPARE(session->message(), ostrakel::I18n::text(2504));
    }

    void gasSetSavedAsTheFirstKit() {
        Folders folders;
        Session session(folders);
        session->saveEquipment();
        QCOMPARE(session->equipment().size(), std::size_t{1});
        session->gasSetSaveKit(PlanInput::sampleCCR());
        QCOMPARE(session->equipment().size(), std::size_t{2});
        QVERIFY(session->equipment().front().mode == ostrakel::BreathingMode::ccr);
        QCOMPARE(session->message(), ostrakel::I18n::text(423));
        QVERIFY(folders.read("equipment.json").find(session->equipment().front().id.text()) !=
                std::string::npos);
    }

    void guidedPlannerAddsPlansAndReadsTheStoredSeries() {
        Folders folders;
        Session session(folders);
        QVERIFY(!session->storedRecFirstDive());
        auto a = PlanInput::sampleTech();
        auto b = PlanInput::sampleCCR();
        session->addPlan(a);
        session->addPlan(b);
        a.name = "Replaced";
        session->addPlan(a);
        QCOMPARE(session->saved().size(), std::size_t{2});
        QCOMPARE(session->saved().front().name, std::string("Replaced"));
        QVERIFY(folders.read("plans.json").find("Replaced") != std::string::npos);

        auto rec = session->rec();
        rec.dives.front().depthM = 21;
        session->setRec(rec);
        QVERIFY(session.settled());
        QVERIFY(session->persist());
        // The series on disk, not the one in memory.
        rec.dives.front().depthM = 9;
        session->setRec(rec);
        QCOMPARE(session->storedRecFirstDive()->depthM, 21.0);
    }
};

TREVANOR_QT_MAIN(StoreDraftsTest)
} // namespace trevanor::tests::store_drafts_test
#include "store_drafts_test.moc"
