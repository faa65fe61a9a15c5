// Cave drafts, the planner's circuits, multi-level plans, gas sets handed over, and what the
// guided planner reads and adds.
#include "store_fixture.hpp"
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_rec.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/edit/vizu_point_list.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/docs/menu_three_actions.hpp"
#include "ostrakel/text/i18n.hpp"

#include <functional>

namespace trevanor::tests::store_drafts_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

// The sample plan has a fresh id at each call, which the tests rely on: two plans made here become
// two drafts, while a renamed copy of one plan stays the same draft. The name is set last, over
// the one the sample brings.
PlanInput caveWithWork(const std::string& name) {
    auto plan = ostrakel::VizuEdit::enable(PlanInput::sampleTech());
    plan.name = name;
    return plan;
}

} // namespace

// Each test builds its own folder and a session on it, then drives the store as the screens would:
// open a plan with setTech, call one of the parts (drafts, plans, kits, wizard), and compare what
// the store holds with what its files hold. The folder is declared before the session so that it
// outlives it. Several tests go on from the state their earlier steps left, so the order of the
// steps within a test matters.
class StoreDraftsTest : public QObject {
    Q_OBJECT

private slots:
    // No call here asks for a draft: replacing the open plan through setTech is what files it,
    // both in memory and in drafts-vizu.json.
    void leavingAnUnsavedCavePlanKeepsItOnceAsTheFirstDraft() {
        Folders folders;
        Session session(folders);
        const auto cave = caveWithWork("Emergence");
        session->setTech(cave);
        session->setTech(PlanInput::sampleTech());
        QCOMPARE(session->drafts().vizuDrafts().size(), std::size_t{1});
        QCOMPARE(session->drafts().vizuDrafts().front().id, cave.id);
        QVERIFY(folders.read("drafts-vizu.json").find("Emergence") != std::string::npos);

        // Left again after another edit: still one draft of that plan, first.
        auto again = cave;
        // The copy keeps the id of the first plan, so leaving it replaces the draft "Emergence"
        // instead of adding a third. Opening "Other" files "Emergence II", and leaving "Other"
        // puts that one in front: Other, Emergence II.
        again.name = "Emergence II";
        session->setTech(again);
        session->setTech(caveWithWork("Other"));
        session->setTech(PlanInput::sampleTech());
        QCOMPARE(session->drafts().vizuDrafts().size(), std::size_t{2});
        QCOMPARE(session->drafts().vizuDrafts().front().name, std::string("Other"));
        QCOMPARE(session->drafts().vizuDrafts()[1].name, std::string("Emergence II"));

        // Visible: not the open plan while it is saved, each plan once.
        session->setTech(again);
        session->plans().saveCurrent();
        const auto visible = session->drafts().visibleVizuDrafts();
        QCOMPARE(visible.size(), std::size_t{1});
        QCOMPARE(visible.front().name, std::string("Other"));

        // An unknown id must leave the file byte for byte as it was. The id of the first plan,
        // used next, is also that of "Emergence II", so that draft goes and "Other" remains.
        const auto written = folders.read("drafts-vizu.json");
        session->drafts().removeVizuDraft(ostrakel::Uuid::random());
        QCOMPARE(folders.read("drafts-vizu.json"), written);
        session->drafts().removeVizuDraft(cave.id);
        QCOMPARE(session->drafts().vizuDrafts().size(), std::size_t{1});
    }

    void leavingASavedOrEmptyCavePlanAddsNoDraft() {
        Folders folders;
        Session session(folders);
        const auto cave = caveWithWork("Saved cave");
        session->setTech(cave);
        // Saving before leaving is the whole difference from the test above: the work is already
        // among the saved plans, so a draft would only double it.
        session->plans().saveCurrent();
        session->setTech(PlanInput::sampleTech());
        QVERIFY(session->drafts().vizuDrafts().empty());

        // A cave plan without content, under the text that new plans get as their name. Neither
        // the cave mode nor that name counts as work, and the draft file is not even created.
        auto untouched = ostrakel::VizuEdit::empty(PlanInput::sampleTech());
        untouched.name = ostrakel::I18n::text(10);
        session->setTech(untouched);
        session->setTech(PlanInput::sampleTech());
        QVERIFY(session->drafts().vizuDrafts().empty());
        QVERIFY(!folders.exists("drafts-vizu.json"));
    }

    // Each case opens a plan, does one more thing to it and then asks worthKeeping, which judges
    // the open plan together with the list of saved ones.
    void aNewCavePlanNobodyChangedIsNotWorkToKeep() {
        // Leaving such a plan asks "Save?" only when it holds something the diver gave it.
        struct Case {
            const char* name;
            const char* language;
            std::function<void(Session&)> open;
            std::function<void(Session&)> then;
            bool work;
        };
        const auto wizard = [](Session& session) { session->wizard().newVizuWizardPlan(false); };
        const auto wizardCcr = [](Session& session) { session->wizard().newVizuWizardPlan(true); };
        const auto caveMode = [](Session& session) {
            session->plans().newTechPlan(false);
            session->plans().setCaveMode(true);
        };
        const auto nothing = [](Session&) {};
        // A saved cave plan is already in the list, and the first new plan is left for the second.
        // Neither of them may make the second look like the diver's work.
        const auto secondWizard = [](Session& session) {
            session->setTech(caveWithWork("Kept"));
            session->plans().saveCurrent();
            session->wizard().newVizuWizardPlan(false);
            session->wizard().newVizuWizardPlan(false);
        };
        // The plan got its name in the earlier language, so comparing it with the new plan's name
        // in the current language alone would take it for one the diver typed.
        const auto inRussian = [](Session& session) { session->kits().changeLanguage("ru"); };
        const auto named = [](Session& session) {
            auto plan = session->tech();
            plan.name = "Blue Grotto";
            session->setTech(plan);
        };
        // The name stays untouched here, so the added point alone has to make the plan worth
        // keeping.
        const auto lengthened = [](Session& session) {
            session->setTech(ostrakel::VizuPointList::addPointAfter(session->tech(), 0));
        };
        const Case cases[] = {
            {"wizard", "en", wizard, nothing, false},
            {"wizard, rebreather", "en", wizardCcr, nothing, false},
            {"wizard, Russian", "ru", wizard, nothing, false},
            {"wizard, a second new one", "en", secondWizard, nothing, false},
            {"wizard, language changed after", "en", wizard, inRussian, false},
            {"cave mode of a new plan", "en", caveMode, nothing, false},
            {"cave mode of a new plan, language changed after", "de", caveMode, inRussian, false},
            {"wizard, named", "en", wizard, named, true},
            {"wizard, a point added", "en", wizard, lengthened, true},
        };
        for (const auto& c : cases) {
            // The language is set before the session exists, so that every name the store gives
            // comes out in the language of the case. It is built anew for each case, as some cases
            // change the language themselves.
            ostrakel::tests::ScopedLanguage scoped(c.language);
            Folders folders;
            Session session(folders);
            QVERIFY2(session.settled(), c.name);
            c.open(session);
            c.then(session);
            QVERIFY2(session.settled(), c.name);
            // Without this check a case that expects no work could pass merely because no cave
            // plan was opened.
            QVERIFY2(session->tech().vizu, c.name);
            QVERIFY2(VizuUxDrafts::worthKeeping(session->tech(), session->saved()) == c.work,
                     qPrintable(QStringLiteral("%1: \"%2\"")
                                    .arg(QLatin1String(c.name),
                                         QString::fromStdString(session->tech().name))));
        }
    }

    // Each circuit has a draft file of its own, written when its planner is left and read when it
    // is entered again. The first switch to the rebreather finds no such draft and so starts a new
    // plan.
    void switchingCircuitsReturnsEachCircuitsOwnPlan() {
        Folders folders;
        Session session(folders);
        auto oc = session->tech();
        oc.name = "My OC plan";
        // The name and this value mark the plan. Both must come back after the round trip, which
        // shows that the settings are kept along with the title.
        oc.settings.gasSwitchMinutes = 2;
        session->setTech(oc);

        session->drafts().enterPlanner(true);
        QVERIFY(session->tech().isCCR());
        QCOMPARE(session->tech().name, ostrakel::I18n::text(10));
        // A flag that was never set counts as false, so the new plan has to carry it explicitly.
        QVERIFY(session->tech().settings.gasSetProposed.value_or(false));
        QVERIFY(folders.exists("draft-oc.json"));

        session->drafts().enterPlanner(false);
        QVERIFY(!session->tech().isCCR());
        QCOMPARE(session->tech().name, std::string("My OC plan"));
        QCOMPARE(session->tech().settings.gasSwitchMinutes, 2.0);
        QVERIFY(folders.exists("draft-ccr.json"));

        // The circuit it already has: nothing changes.
        const auto before = session->tech();
        session->drafts().enterPlanner(false);
        QCOMPARE(session->tech(), before);
    }

    void multiLevelPlanAddsAShallowerLevelAndCanBeUndone() {
        Folders folders;
        Session session(folders);
        // The plan is kept as a copy, because its id is compared again after the store has opened
        // another plan and gone back.
        const auto left = session->tech();
        QVERIFY(session->drafts().newMultiLevelPlan(false));
        QVERIFY(session->tech().id != left.id);
        const auto& levels = session->tech().levels;
        // Has to hold before the next lines: with a single level, size minus two would wrap round
        // to a huge index. A failed check leaves the test at once.
        QVERIFY(levels.size() >= 2);
        const auto& last = levels[levels.size() - 2];
        const auto& added = levels.back();
        // The new level lies 9 m above the last one but never shallower than 3 m: after 30 m it is
        // 21 m, after 10 m it is 3 m and not 1 m.
        QCOMPARE(added.depthM, std::max(last.depthM - 9.0, 3.0));
        QCOMPARE(added.durationMin, 10.0);
        QCOMPARE(added.cylinderIndex, last.cylinderIndex);
        QVERIFY(session->showUndoMessage());
        QCOMPARE(session->message(),
                 ostrakel::MenuThreeActions::text("m3NewMulti", ostrakel::I18n::language()));
        QVERIFY(folders.exists("draft-oc.json"));
        session->plans().undoPlanChange();
        QCOMPARE(session->tech().id, left.id);

        // The plan left cannot be kept: nothing changes and the failure is shown.
        fs::remove(folders.file("draft-oc.json"));
        // A folder with something in it now stands where the draft file belongs, so the file
        // cannot be written. Unlike removed permissions, this also fails for a user who may write
        // anywhere.
        fs::create_directories(folders.file("draft-oc.json") / "inside");
        const auto current = session->tech();
        QVERIFY(!session->drafts().newMultiLevelPlan(false));
        QCOMPARE(session->tech(), current);
        QVERIFY(session->message().find("draft-oc.json") != std::string::npos);
    }

    void newPlansKeepOneCylinderAndAtLeastOneMinuteSwitch() {
        Folders folders;
        Session session(folders, {{"TREVANOR_SAMPLE", "ccr"}});
        // Without a circuit the new plan takes that of the open one, here the rebreather the
        // session was started with. The later call with false asks for open circuit whatever is
        // open.
        session->plans().newTechPlan(std::nullopt);
        QVERIFY(session->tech().isCCR());
        QCOMPARE(session->tech().name, ostrakel::I18n::text(10));
        QVERIFY(session->tech().settings.gasSwitchMinutes >= 1);
        QVERIFY(session->plans().templatePlan() &&
                session->plans().templatePlan()->first == session->tech().id);
        session->plans().newTechPlan(false);
        QVERIFY(!session->tech().isCCR());
        // A level refers to its cylinder by position, so a new plan with fewer cylinders must not
        // keep positions past the end of its list.
        for (const auto& level : session->tech().levels) {
            QVERIFY(level.cylinderIndex <
                    static_cast<std::int64_t>(session->tech().cylinders.size()));
        }
    }

    void invalidGasSetsAreRefusedWithTheirOwnText() {
        Folders folders;
        Session session(folders);
        auto set = PlanInput::sampleTech();
        // The one value out of range in an otherwise valid sample, so each refusal below is due to
        // it.
        set.settings.descentRate = 500;
        const auto before = session->tech();
        session->drafts().gasSetToPlanner(set);
        QVERIFY(session->showMessage());
        // No plan to go back to was recorded: the set is checked before anything is changed, and
        // an undo cannot bring up a change that never happened.
        QVERIFY(!session->plans().planBeforeChange());
        QCOMPARE(session->tech(), before);
        QVERIFY(!session->drafts().gasSetToCurrentPlan(set));
        session->drafts().gasSetSaveKit(set);
        QCOMPARE(session->message(), ostrakel::I18n::text(422));
        QVERIFY(session->equipment().empty());

        // A cave plan keeps its own set.
        session->setTech(caveWithWork("Cave"));
        // This set is valid. It is the open cave plan that refuses it, and a text of its own says
        // so.
        QVERIFY(!session->drafts().gasSetToCurrentPlan(PlanInput::sampleTech()));
        QCOMPARE(session->message(), ostrakel::I18n::text(2504));
    }

    void gasSetSavedAsTheFirstKit() {
        Folders folders;
        Session session(folders);
        session->kits().saveEquipment();
        QCOMPARE(session->equipment().size(), std::size_t{1});
        // The session starts on open circuit, so the rebreather mode tells the two kits apart and
        // shows that the newer one went in front of the older.
        session->drafts().gasSetSaveKit(PlanInput::sampleCCR());
        QCOMPARE(session->equipment().size(), std::size_t{2});
        QVERIFY(session->equipment().front().mode == ostrakel::BreathingMode::ccr);
        QCOMPARE(session->message(), ostrakel::I18n::text(423));
        QVERIFY(folders.read("equipment.json").find(session->equipment().front().id.text()) !=
                std::string::npos);
    }

    void guidedPlannerAddsPlansAndReadsTheStoredSeries() {
        Folders folders;
        Session session(folders);
        QVERIFY(!session->drafts().storedRecFirstDive());
        auto a = PlanInput::sampleTech();
        auto b = PlanInput::sampleCCR();
        session->plans().addPlan(a);
        session->plans().addPlan(b);
        // The id is still that of the first plan, so adding it again replaces the saved one: the
        // list stays at two, and the new name is found at its head.
        a.name = "Replaced";
        session->plans().addPlan(a);
        QCOMPARE(session->saved().size(), std::size_t{2});
        QCOMPARE(session->saved().front().name, std::string("Replaced"));
        QVERIFY(folders.read("plans.json").find("Replaced") != std::string::npos);

        auto rec = session->recPlanner().rec();
        rec.dives.front().depthM = 21;
        session->recPlanner().setRec(rec);
        QVERIFY(session.settled());
        // Writes the series with 21 m to disk. The later change to 9 m is followed by neither a
        // wait nor a save, so the file still holds 21 when it is read back.
        QVERIFY(session->persist());
        // The series on disk, not the one in memory.
        rec.dives.front().depthM = 9;
        session->recPlanner().setRec(rec);
        QCOMPARE(session->drafts().storedRecFirstDive()->depthM, 21.0);
    }
};

TREVANOR_QT_MAIN(StoreDraftsTest)
} // namespace trevanor::tests::store_drafts_test
#include "store_drafts_test.moc"
