// The cave wizard's bridge: new and resumed plans, edits recorded for undo, the context's
// snapshot and actions, and the profile of a plan's site.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_caves.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"

#include <cmath>

namespace trevanor::tests::store_wizard_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

// Builds a plan with a cave section: enable() turns the open sample into a cave plan first, and
// the name goes on the result, so a test can tell its plan from others by name.
PlanInput caveWithWork(const std::string& name) {
    auto plan = ostrakel::VizuEdit::enable(PlanInput::sampleTech());
    plan.name = name;
    return plan;
}

// Makes an edit that copies the plan it is given and changes the name alone, so id and cave
// section carry over. The name is captured by value because the transform runs after this function
// has returned.
VizuWizardContext::Transform renamed(std::string name) {
    return [name](const PlanInput& input) {
        PlanInput next = input;
        next.name = name;
        return next;
    };
}

// A straight survey of three stations, E (the entrance) to 1 to 2, at 5, 10 and 15 m with two 50 m
// legs. Tests vary only the id and the site; nullopt gives a profile tied to no site.
ostrakel::VizuProfile surveyedCave(std::string id, std::optional<std::string> siteId) {
    ostrakel::VizuProfile p;
    p.id = std::move(id);
    p.name = "Blue Spring";
    p.siteId = std::move(siteId);
    p.stations = {{.id = "E", .depthM = 5, .entrance = true},
                  {.id = "1", .depthM = 10},
                  {.id = "2", .depthM = 15}};
    p.legs = {{.from = "E", .to = "1", .lengthM = 50}, {.from = "1", .to = "2", .lengthM = 50}};
    return p;
}

} // namespace

class StoreWizardTest : public QObject {
    Q_OBJECT

private slots:
    void aNewPlanIsAnEmptyCavePlanNamedApartFromSavedPlansAndDrafts() {
        Folders folders;
        Session session(folders);
        // The new plan's name is compared as English text below, so the language is set before the
        // plan is made.
        session->kits().changeLanguage("en");
        auto saved = PlanInput::sampleTech();
        saved.name = "Vizu plan";
        auto second = PlanInput::sampleTech();
        // Lower case on purpose: the next free name must be "Vizu plan 3". A comparison that
        // minded letter case would take "Vizu plan 2" as free.
        second.name = "vizu plan 2";
        session->plans().setSaved({saved, second});
        const auto before = session->tech().id;

        session->wizard().newVizuWizardPlan(false);
        const auto& plan = session->tech();
        QVERIFY(plan.id != before);
        QVERIFY(plan.vizu.has_value());
        QVERIFY(!plan.isCCR());
        QCOMPARE(QString::fromStdString(plan.name), QString("Vizu plan 3"));
        const auto ctx = session->wizard().vizuWizardContext();
        QVERIFY(!ctx.canUndo);
        QVERIFY(!ctx.canRedo);
        // The history belongs to one plan, known by its id. Comparing with a filled optional also
        // fails when the history has no plan at all.
        QCOMPARE(session->wizard().vizuHistory().planId(), std::optional(plan.id));

        // The flag picks the breathing setup: false gave an open circuit plan above, true gives a
        // CCR one. Both get a cave section.
        session->wizard().newVizuWizardPlan(true);
        QVERIFY(session->tech().isCCR());
        QVERIFY(session->tech().vizu.has_value());
    }

    void editsAreRecordedAndUndoRestoresThem() {
        Folders folders;
        Session session(folders);
        session->wizard().newVizuWizardPlan(false);
        const std::string first = session->tech().name;
        // Created after the new plan, so the signals of making that plan are not counted as the
        // edit's.
        QSignalSpy published(session.store.get(), &Store::changed);

        session->wizard().vizuWizardContext().edit(renamed("Second"));
        QCOMPARE(session->tech().name, std::string("Second"));
        // canUndo and canRedo are values fixed when the context was taken, so the context is
        // fetched again after an edit or a step before they are read.
        auto ctx = session->wizard().vizuWizardContext();
        QVERIFY(ctx.canUndo);
        QVERIFY(!ctx.canRedo);
        bool historyPublished = false;
        // One edit may publish several fields, each in its own signal, so the loop looks for the
        // history among them and does not expect it at a set place.
        for (const auto& args : published) {
            historyPublished |= args.at(0).value<Store::Field>() == Store::Field::vizuHistory;
        }
        QVERIFY(historyPublished);

        // An edit that changes nothing adds no step.
        ctx.edit([](const PlanInput& input) { return input; });
        // The one step is the rename to "Second"; the edit that returned its input left the count
        // alone.
        QCOMPARE(session->wizard().vizuHistory().undoCount(), std::int64_t{1});

        ctx.undo();
        QCOMPARE(session->tech().name, first);
        ctx = session->wizard().vizuWizardContext();
        QVERIFY(!ctx.canUndo);
        QVERIFY(ctx.canRedo);
        ctx.redo();
        QCOMPARE(session->tech().name, std::string("Second"));

        // Nothing to step to: nothing changes.
        ctx.redo();
        // This ctx was taken before the first redo, so its canRedo still reads true. The second
        // redo has to go by the live history, not by that flag.
        QCOMPARE(session->tech().name, std::string("Second"));
    }

    void everyEditOfTheCavePlanIsOneStepWhateverScreenMadeIt() {
        Folders folders;
        Session session(folders);
        session->wizard().newVizuWizardPlan(false);
        const auto speed = [&session] { return session->tech().vizu->swimSpeedMpm; };
        const double first = speed();
        // Takes a new context at each call, so the flags read through it are current.
        const auto ctx = [&session] { return session->wizard().vizuWizardContext(); };
        // Changes a value inside the cave section, where renamed() changes only the plan's name.
        // That difference decides whether a direct write counts as a step.
        const auto swimming = [](double mpm) {
            return [mpm](const PlanInput& input) {
                PlanInput next = input;
                next.vizu.mutate().swimSpeedMpm = mpm;
                return next;
            };
        };
        // The results and the tech planner's cave sections write the plan straight away.
        const auto direct = [&session, &swimming](double mpm) {
            // Goes round the context's edit(): the finished plan is handed to setTech, and the
            // history has to record the change all the same.
            session->setTech(swimming(mpm)(session->tech()));
        };
        ctx().edit(swimming(11));
        direct(12);
        QCOMPARE(session->wizard().vizuHistory().undoCount(), std::int64_t{2});
        // The steps were first, 11, 12, so two undos read 11 and then the first speed, and two
        // redos lead back to 12, the value written directly.
        ctx().undo();
        QCOMPARE(speed(), 11.0);
        ctx().undo();
        QCOMPARE(speed(), first);
        ctx().redo();
        ctx().redo();
        QCOMPARE(speed(), 12.0);

        // An edit, a second one undone, then a screen's edit: the undone one's redo goes, and
        // the new one's undo keeps the first.
        ctx().edit(swimming(13));
        ctx().edit(swimming(14));
        // Speed is back at 13 here, with 14 waiting to be redone.
        ctx().undo();
        QVERIFY(ctx().canRedo);
        direct(16);
        QVERIFY(!ctx().canRedo);
        // Undo leads from 16 to 13, the plan the direct write replaced, and not to 14, which had
        // already been undone.
        ctx().undo();
        QCOMPARE(speed(), 13.0);
        ctx().redo();
        QCOMPARE(speed(), 16.0);
        // Nothing is left to redo: 14 went when 16 was written, so the speed stays 16.
        ctx().redo();
        QCOMPARE(speed(), 16.0);
        // The name field's letters are no steps.
        const auto steps = session->wizard().vizuHistory().undoCount();
        // The same rename made through edit() is a step, as the test above shows; written through
        // setTech it leaves the count as it was.
        session->setTech(renamed("Renamed")(session->tech()));
        QCOMPARE(session->wizard().vizuHistory().undoCount(), steps);
    }

    void aThroughTripKeepsTheTypedTimeAtTheTargetForTheWayBack() {
        Folders folders;
        Session session(folders);
        session->setTech(caveWithWork("Hold"));
        const auto ctx = [&session] { return session->wizard().vizuWizardContext(); };
        const auto hold = [&session] { return session->tech().vizu->targetHoldMin; };
        const auto holding = [](double minutes) {
            return [minutes](const PlanInput& input) {
                PlanInput next = input;
                next.vizu.mutate().targetHoldMin = minutes;
                return next;
            };
        };
        // Switches through VizuEdit::setRouteKind rather than by writing the kind field, since the
        // hold is cleared and brought back along with the switch.
        const auto kind = [](ostrakel::VizuRouteKind k) {
            return
                [k](const PlanInput& input) { return ostrakel::VizuEdit::setRouteKind(input, k); };
        };
        using Kind = ostrakel::VizuRouteKind;
        ctx().edit(holding(10));
        // The second pass starts from a figure that was itself brought back, so the hold must
        // survive more than one round: 10, 0, 10, 0, 10.
        for (const Kind through : {Kind::traverse, Kind::circuit}) {
            // A through-trip holds no time at the target; back out and back, the figure returns.
            ctx().edit(kind(through));
            QCOMPARE(session->tech().vizu->kind(), through);
            // The plan's own hold reads zero now, so the typed 10 has to be remembered apart from
            // targetHoldMin for the way back.
            QCOMPARE(hold(), 0.0);
            ctx().edit(kind(Kind::outAndBack));
            QCOMPARE(hold(), 10.0);
        }
        // Each switch is one step, the figure's return in it.
        ctx().undo();
        QCOMPARE(session->tech().vizu->kind(), Kind::circuit);
        QCOMPARE(hold(), 0.0);
        // One step further back is the out-and-back plan that ended the first pass, with its 10
        // minutes. The two redos then pass through the circuit with 0 and end at 10 again.
        ctx().undo();
        QCOMPARE(hold(), 10.0);
        ctx().redo();
        ctx().redo();
        QCOMPARE(hold(), 10.0);
        // A hold set to nothing before the switch stays nothing.
        ctx().edit(holding(0));
        // The 10 remembered from earlier switches must not return: the figure kept for the way
        // back is the one in force at this switch, here 0.
        ctx().edit(kind(Kind::traverse));
        ctx().edit(kind(Kind::outAndBack));
        QCOMPARE(hold(), 0.0);
    }

    void theCavePlanIsLoggedWithTheResultsRunTimeOnlyWhenItHasOne() {
        Folders folders;
        Session session(folders);
        session->kits().changeLanguage("en");
        session->wizard().newVizuWizardPlan(false);
        // An empty cave line gives no run time: the entry is still written, without one.
        const auto before = session->diveLog().logEntries().size();
        session->wizard().vizuWizardContext().logFromPlan();
        QCOMPARE(session->diveLog().logEntries().size(), before + 1);
        // The newest entry comes first in the list, and a missing run time reads as zero.
        QCOMPARE(session->diveLog().logEntries().front().durationMin, 0.0);

        auto plan = ostrakel::VizuEdit::enable(PlanInput::sampleTech());
        session->setTech(plan);
        // The result arrives later, while events run. Waiting for the busy flag as well keeps the
        // test from reading a result while a calculation is still going on.
        QTRY_VERIFY(session->vizu().vizuResult() && !session->vizu().vizuBusy());
        QVERIFY(!session->vizu().vizuResult()->error);
        session->wizard().vizuWizardContext().logFromPlan();
        const auto logged = session->diveLog().logEntries().front();
        // The log takes whole minutes, rounded up, with a hundredth of a minute let go so that a
        // tiny excess adds no minute: 42.005 is logged as 42, 42.3 as 43.
        QCOMPARE(logged.durationMin,
                 std::ceil(session->vizu().vizuResult()->plan.runtimeMin - 0.01));
        QVERIFY(logged.maxDepthM > 0);
        QCOMPARE(QString::fromStdString(session->message()),
                 QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{558})));
    }

    void resumingADraftOpensItWithAnEmptyHistory() {
        Folders folders;
        Session session(folders);
        const auto draft = caveWithWork("Emergence");
        session->drafts().stashVizuDraft(draft);
        session->wizard().newVizuWizardPlan(false);
        session->wizard().vizuWizardContext().edit(renamed("Edited"));
        QVERIFY(session->wizard().vizuWizardContext().canUndo);

        // An id that no draft has: the open plan and its edit stay.
        session->wizard().resumeVizuDraft(ostrakel::Uuid::random());
        QCOMPARE(session->tech().name, std::string("Edited"));

        // Resuming moves the draft: it becomes the open plan under its own id and leaves the list
        // of drafts.
        session->wizard().resumeVizuDraft(draft.id);
        QCOMPARE(session->tech().id, draft.id);
        QCOMPARE(session->tech().name, std::string("Emergence"));
        const auto& drafts = session->drafts().vizuDrafts();
        QVERIFY(std::none_of(drafts.begin(), drafts.end(),
                             [&](const PlanInput& d) { return d.id == draft.id; }));
        // The edit undoable before belonged to the other plan. Had it stayed in the history, an
        // undo here would put that plan in place of the draft.
        QVERIFY(!session->wizard().vizuWizardContext().canUndo);

        // The draft already open: history and drafts stay as they are.
        session->wizard().vizuWizardContext().edit(renamed("Emergence II"));
        session->drafts().stashVizuDraft(session->tech());
        // A copy, not a reference like the one above: it has to keep the list as it was before the
        // call for the comparison to mean anything.
        const auto draftsBefore = session->drafts().vizuDrafts();
        session->wizard().resumeVizuDraft(draft.id);
        QVERIFY(session->wizard().vizuWizardContext().canUndo);
        QCOMPARE(session->drafts().vizuDrafts(), draftsBefore);
    }

    void theContextIsASnapshotWithLiveActions() {
        Folders folders;
        Session session(folders);
        session->setTech(PlanInput::sampleTech());
        const auto ctx = session->wizard().vizuWizardContext();
        QCOMPARE(ctx.input, session->tech());
        QVERIFY(ctx.shareText.starts_with(ostrakel::I18n::text(14)));
        // Longer than the text it starts with, so the share text holds more than its opening
        // words.
        QVERIFY(ctx.shareText.size() > ostrakel::I18n::text(14).size());
        QVERIFY(ctx.backdrops);
        QCOMPARE(ctx.backdrops->directory(), folders.dir() / "cavebackdrops");
        // Compares the pointers: contexts taken at different times share one backdrop store and do
        // not each open their own on the folder.
        QCOMPARE(session->wizard().vizuWizardContext().backdrops.get(), ctx.backdrops.get());
        QVERIFY(!ctx.siteName);

        ctx.say(trevanor::Said::asGiven("Heads up"));
        QCOMPARE(session->message(), std::string("Heads up"));
        QVERIFY(session->showMessage());

        // A plan changed after the snapshot: the snapshot keeps the old input, the actions
        // act on the new one.
        session->setTech(caveWithWork("Later"));
        // The context's input is a copy, so replacing the session's plan does not reach it.
        QVERIFY(ctx.input.name != "Later");
        ctx.edit(renamed("Later still"));
        QCOMPARE(session->tech().name, std::string("Later still"));
    }

    void actionsOfAGoneStateDoNothing() {
        Folders folders;
        Session session(folders);
        const auto ctx = session->wizard().vizuWizardContext();
        // The context outlives the state it came from. Each action below has to notice that the
        // state is gone before it touches it.
        session.store.reset();
        ctx.edit(renamed("x"));
        ctx.undo();
        ctx.redo();
        ctx.save();
        ctx.say(trevanor::Said::asGiven("x"));
        ctx.useProfile(surveyedCave("P", std::nullopt));
        // Saving a profile reports whether it worked, so with no state left it must answer false.
        QVERIFY(!ctx.saveProfile(surveyedCave("P", std::nullopt)));
    }

    void theProfileOfASite() {
        Folders folders;
        Session session(folders);
        QVERIFY(!session->wizard().planProfileFor(std::nullopt));
        QVERIFY(!session->wizard().planProfileFor(std::string("SITE-1")));

        // Only in use, its site written in another letter case.
        session->caves().useVizuProfile(surveyedCave("INUSE", "site-1"));
        // The profile in use names "site-1" and the question asks for "SITE-1": sites match
        // whatever their letter case.
        const auto inUse = session->wizard().planProfileFor(std::string("SITE-1"));
        QVERIFY(inUse);
        QCOMPARE(inUse->id, std::string("INUSE"));

        // A stored profile of the site comes first.
        QVERIFY(session->caves().upsertVizuProfile(surveyedCave("STORED", "Site-1")));
        // INUSE is still in use and matches this site too, so getting STORED shows the order:
        // stored profiles first, then the one in use.
        QCOMPARE(session->wizard().planProfileFor(std::string("SITE-1"))->id,
                 std::string("STORED"));
        // A profile in use for another site is no fallback: a site without its own gets none.
        QVERIFY(!session->wizard().planProfileFor(std::string("SITE-2")));
    }

    void theIsolatedCaveSampleStartsInANewWizardPlan() {
        Folders folders;
        // The sample is chosen by the launch environment alone, so the plan is in place once the
        // session is built, with no call to the wizard.
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "cavenew"},
                                                             {"TREVANOR_NO_SYNC", "1"}});
        QVERIFY(session->tech().vizu.has_value());
        // The history must already follow the sample's plan, just as after newVizuWizardPlan.
        QCOMPARE(session->wizard().vizuHistory().planId(), std::optional(session->tech().id));
    }
};

TREVANOR_QT_MAIN(StoreWizardTest)
} // namespace trevanor::tests::store_wizard_test
#include "store_wizard_test.moc"
