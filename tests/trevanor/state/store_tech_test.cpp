// The technical plan's road: an edit, its change hook, the calculation off the main thread,
// the published result, the late save, and the plan found again after a relaunch.
#include "store_fixture.hpp"
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace trevanor::tests::store_tech_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

/// The cave plan with its first line drawn: a target 1500 m in at 30 m from an entry at 5 m.
PlanInput drawnLine(const PlanInput& cave) {
    // Distances and depths are in metres whatever units are shown. If no first target can be made
    // the plan comes back as it was, so callers that need a line check the result's vizu or id
    // afterwards.
    auto line = ostrakel::VizuEdit::firstTarget(cave, 1500, 30, std::nullopt, std::nullopt);
    if (!line) {
        return cave;
    }
    // mutate() gives write access to the line, whose first point is the entry. The depth is set
    // together with its known flag, so that it counts as a depth the diver gave.
    auto& entry = line->vizu.mutate().points.front();
    entry.depthM = 5;
    entry.depthKnown = true;
    // The plan's levels are made anew from the line after the entry was changed; compiled before
    // that, they would not include the 5 m entry.
    return ostrakel::Vizu::withCompiledLevels(*line);
}

} // namespace

// The tests follow one road. setTech corrects the plan and puts up a placeholder result before it
// returns, the calculation then runs off the main thread, and the save comes later still. Checks
// made right after setTech therefore look at the corrections, while checks of figures must come
// after session.settled(). Each test has its own Folders, but units and language belong to the
// whole process and have to be set and put back.
class StoreTechTest : public QObject {
    Q_OBJECT

private slots:
    void editRecomputesSavesAndComesBackAfterRelaunch() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // Kept for comparison: five more minutes at the first level must give a longer runtime
        // than this.
        const auto firstRuntime = session->plans().result().runtimeMin;
        QVERIFY(!session->plans().result().error);

        auto plan = session->tech();
        plan.name = "Deep wall";
        plan.levels.front().durationMin += 5;
        QSignalSpy results(session.store.get(), &Store::resultChanged);
        session->setTech(plan);
        // The placeholder stands at once, the stale result is gone.
        QVERIFY(session->plans().techBusy());
        // The placeholder is an error text in the result itself, so a screen that reads the result
        // during the calculation cannot show the old figures beside the new plan.
        QCOMPARE(session->plans().result().error.value_or(""), ostrakel::I18n::text(0));
        QVERIFY(session.settled());
        QVERIFY(!session->plans().result().error);
        QVERIFY(session->plans().result().runtimeMin > firstRuntime);

        // The spy has to exist before the save happens, as wait() needs a signal that arrives
        // while it is waiting. The save comes after the result, so there is still time to set it
        // up here.
        QSignalSpy saved(session.store.get(), &Store::persisted);
        QVERIFY(saved.wait(workBoundMs));
        QVERIFY(folders.read("current.json").find("Deep wall") != std::string::npos);

        // Starts a new Store on the same folder. Whatever is found from here on came from the
        // files, not from memory.
        session.start();
        QCOMPARE(session->tech().name, std::string("Deep wall"));
        QCOMPARE(session->tech().levels.front().durationMin, plan.levels.front().durationMin);
        QVERIFY(!session->plans().templatePlan());
        QVERIFY(session.settled());
        QVERIFY(!session->plans().result().error);
    }

    void hookCorrectsTheSwitchTimeAtOnce() {
        Folders folders;
        Session session(folders);
        // NaN is in the list because it fails every comparison, so a plain test for "less than
        // one" would let it through. All four values must end as one minute.
        for (const double minutes : {0.5, 0.0, std::numeric_limits<double>::quiet_NaN(), -3.0}) {
            auto plan = session->tech();
            plan.settings.gasSwitchMinutes = minutes;
            session->setTech(plan);
            // Read straight after setTech: the correction belongs to the edit itself and does not
            // wait for the calculation.
            QCOMPARE(session->tech().settings.gasSwitchMinutes, 1.0);
        }
        auto plan = session->tech();
        plan.settings.gasSwitchMinutes = 2.5;
        session->setTech(plan);
        // Values above the minimum are left alone, fractions included; the hook sets a floor and
        // does not round.
        QCOMPARE(session->tech().settings.gasSwitchMinutes, 2.5);
    }

    void aNameMadeFromTheDepthFollowsItAndATypedNameStays() {
        // A walk took the "Tx 45 m" sample to 60 m and kept its name.
        Folders folders;
        // Set before the session starts, because the name of the opened sample depends on the
        // units.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        Session session(folders);
        QCOMPARE(session->tech().name, std::string("Tx 45 m"));
        // Changes the first level's depth, and the name too if one is given, in a single setTech,
        // then returns the name as the hook left it.
        const auto deepen = [&session](double depthM, std::optional<std::string> name = {}) {
            auto plan = session->tech();
            plan.levels.front().depthM = depthM;
            if (name) {
                plan.name = *name;
            }
            session->setTech(plan);
            return session->tech().name;
        };
        QCOMPARE(deepen(60), std::string("Tx 60 m"));
        QCOMPARE(deepen(42), std::string("Tx 42 m"));
        // In the other units the followed name states the same depth there.
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        // 42 m is 137.8 ft, which rounds to 138. The switch of units alone renames the plan,
        // without any edit.
        QCOMPARE(session->tech().name, std::string("Tx 138 ft"));
        QCOMPARE(deepen(45.72), std::string("Tx 150 ft"));
        session->kits().setUnits(ostrakel::UnitSystem::metric);
        // The depth itself was never rounded: 45.72 m is 150 ft exactly enough to read so in feet,
        // and shows as 46 in metres.
        QCOMPARE(session->tech().name, std::string("Tx 46 m"));
        // A name typed, alone or with the depth in the same edit, is never changed.
        QCOMPARE(deepen(50, "Deep wall"), std::string("Deep wall"));
        QCOMPARE(deepen(55), std::string("Deep wall"));
        // This name has the form of a made one but states 50 m for a plan at 45 m, so it is taken
        // as typed. It then stays at 60 m as well, since form alone does not make a name follow
        // the depth.
        QCOMPARE(deepen(45, "Tx 50 m"), std::string("Tx 50 m"));
        QCOMPARE(deepen(60), std::string("Tx 50 m"));
    }

    void aNameMadeFromTheDepthNamesTheDeepestLevelNotTheEntry() {
        // A cave plan's first level is its entry: "Tx 45 m" made a line entered at 9 m read
        // "Tx 9 m" though the dive still went to 45 m.
        Folders folders;
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        Session session(folders);
        QCOMPARE(session->tech().name, std::string("Tx 45 m"));
        struct Case {
            std::vector<double> depthsM;
            const char* name;
        };
        // The cases run on in one session, each starting from the name the one before left. In the
        // first, the levels 9, 45, 45 and 9 must keep "Tx 45 m"; in the second the deepest is 60
        // and the name moves there, never to the 9 m of the entry.
        const Case cases[] = {{{9, 45, 45, 9}, "Tx 45 m"},
                              {{9, 60, 60, 9}, "Tx 60 m"},
                              {{6, 30, 42, 6}, "Tx 42 m"},
                              {{42}, "Tx 42 m"}};
        for (const Case& c : cases) {
            auto plan = session->tech();
            // Copied before the list is cleared, so each new level keeps the sample's duration and
            // cylinder and differs in depth only.
            const auto level = plan.levels.front();
            plan.levels.clear();
            for (const double depth : c.depthsM) {
                auto next = level;
                next.depthM = depth;
                plan.levels.push_back(next);
            }
            session->setTech(plan);
            QCOMPARE(session->tech().name, std::string(c.name));
        }
    }

    void aCaveLineNotDrawnYetNamesNoDepthAndTheDrawnOneNamesItsTarget() {
        // Cave mode starts on a placeholder line at 0 m: the plan was named "Tx 0 m", and the
        // name stayed on the 20 m line drawn next.
        struct Case {
            ostrakel::UnitSystem units;
            double targetM;
            const char* whileEmpty;
            const char* drawn;
        };
        // 30.48 m is 100 ft. The second case shows that both the name kept over the empty line and
        // the one taken from the target follow the units in force.
        const Case cases[] = {{ostrakel::UnitSystem::metric, 20, "Tx 45 m", "Tx 20 m"},
                              {ostrakel::UnitSystem::imperial, 30.48, "Tx 150 ft", "Tx 100 ft"}};
        for (const Case& c : cases) {
            Folders folders;
            ostrakel::Units::set(c.units);
            Session session(folders);
            QCOMPARE(session->tech().name, std::string(c.whileEmpty));
            // The empty line has no depth to name, so the name made from the open-water depth must
            // stand until a real target is drawn.
            session->setTech(ostrakel::VizuEdit::empty(session->tech()));
            QCOMPARE(session->tech().name, std::string(c.whileEmpty));
            const auto drawn = ostrakel::VizuEdit::firstTarget(session->tech(), 300, c.targetM,
                                                               std::nullopt, std::nullopt);
            // Guards the dereference below; without a drawn target the rest of the case has no
            // meaning.
            QVERIFY(drawn);
            // The diver gives the entry's depth too.
            auto entered = *drawn;
            auto& entry = entered.vizu.mutate().points.front();
            entry.depthM = 5;
            entry.depthKnown = true;
            // The line is written first and its compiled levels in a second edit, so the name has
            // to come out right over both writes, not just when they arrive together.
            session->setTech(entered);
            // The legs compiled from the drawn line, as a calculation of it compiles them.
            session->setTech(ostrakel::Vizu::withCompiledLevels(session->tech()));
            QCOMPARE(session->tech().name, std::string(c.drawn));
        }
        // Units are shared by the whole process, and the last case leaves them imperial.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void screenFightingTheHookCannotRecurseWithoutBound() {
        Folders folders;
        Session session(folders);
        // A screen that writes a zero switch time back whenever it sees the corrected one.
        int writes = 0;
        // The handler runs inside setTech and calls it again: the hook raises 0 to 1, the signal
        // goes out, the handler writes 0 back, and so on. The Store has to break this circle
        // itself.
        connect(session.store.get(), &Store::techChanged, this, [&](const PlanInput&) {
            // The cap of 10'000 is only there to end the test. A Store without a bound would run
            // up to it and fail the check for fewer than 1000 writes.
            if (session->tech().settings.gasSwitchMinutes >= 1 && writes < 10'000) {
                ++writes;
                auto plan = session->tech();
                plan.settings.gasSwitchMinutes = 0;
                session->setTech(plan);
            }
        });
        auto plan = session->tech();
        plan.settings.gasSwitchMinutes = 0;
        session->setTech(plan);
        QVERIFY(writes < 1000);
        // The fight must not leave the Store stuck either: a calculation still comes to its end.
        QVERIFY(session.settled());
    }

    void cosmeticEditsStartNoCalculation() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // A copy, since result() is compared with it after each of the edits.
        const auto before = session->plans().result();
        struct Case {
            const char* name;
            void (*edit)(PlanInput&);
        } cases[] = {
            {"name", [](PlanInput& p) { p.name = "Renamed"; }},
            {"saved at", [](PlanInput& p) { p.savedAt = ostrakel::Date::fromSecondsSince1970(5); }},
            {"certification acknowledgement",
             [](PlanInput& p) {
                 p.certAck = {{"a", "b"}};
             }},
            {"equipment choice", [](PlanInput& p) { p.equipmentChoice = "own"; }},
        };
        // Each case starts from the plan the last one left, so the edits add up. A calculation
        // would raise the busy flag within setTech, as the first test shows, so looking at once is
        // enough to rule one out.
        for (const auto& c : cases) {
            auto plan = session->tech();
            c.edit(plan);
            QSignalSpy busy(session.store.get(), &Store::busyChanged);
            session->setTech(plan);
            QVERIFY2(!session->plans().techBusy(), c.name);
            QVERIFY2(busy.isEmpty(), c.name);
            // No calculation does not mean no change: the edit still has to reach the file.
            QVERIFY2(session->savePending(), c.name);
            QCOMPARE(session->plans().result().runtimeMin, before.runtimeMin);
        }
    }

    void burstOfEditsGivesOneCalculationForTheLastPlan() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        int finished = 0;
        // Counts the busyChanged signals that find the flag down, that is the ends of busy spells
        // and not their starts.
        connect(session.store.get(), &Store::busyChanged, this,
                [&] { finished += session->plans().techBusy() ? 0 : 1; });
        auto plan = session->tech();
        plan.levels.front().durationMin = 15;
        session->setTech(plan);
        // Lets work queued by the first edit get going, so that the second edit meets a
        // calculation already under way and not merely a waiting one.
        QCoreApplication::processEvents();
        plan.levels.front().durationMin = 25;
        session->setTech(plan);
        QVERIFY(session.settled());
        // The first run must end without being announced; otherwise screens would briefly take the
        // 15-minute figures for finished ones.
        QCOMPARE(finished, 1);
        // The same plan calculated here directly, on this thread, gives the figure to expect. A
        // late result of the 15-minute plan would not match it.
        const auto expected = ostrakel::Planning::plan(session->tech());
        QCOMPARE(session->plans().result().runtimeMin, expected.runtimeMin);
    }

    void levelsArePointedAtAnExistingCylinderBeforeAnyCalculation() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());

        auto ccr = PlanInput::sampleCCR();
        using ostrakel::GasRole;
        // Three copies of one cylinder get different roles, with the diluent in the middle. The
        // right answer is then index 1, which neither a fallback to the first cylinder nor to the
        // last would give.
        ccr.cylinders.resize(3, ccr.cylinders.front());
        ccr.cylinders[0].role = GasRole::bailout;
        ccr.cylinders[1].role = GasRole::diluent;
        ccr.cylinders[2].role = GasRole::deco;
        ccr.levels.resize(2, ccr.levels.front());
        // Both indexes exist but point at the bailout and the deco gas. On the rebreather plan a
        // level has to use the diluent, so a check of the range alone would not be enough.
        ccr.levels[0].cylinderIndex = 0;
        ccr.levels[1].cylinderIndex = 2;
        session->setTech(ccr);
        for (const auto& level : session->tech().levels) {
            QCOMPARE(level.cylinderIndex, std::int64_t{1});
        }

        auto oc = PlanInput::sampleTech();
        oc.cylinders.resize(2, oc.cylinders.front());
        // With two cylinders the valid indexes are 0 and 1. The value 3 lies past the end and the
        // -1 below lies before the start; both are put to 0 before a calculation could use them to
        // index the list.
        oc.levels.front().cylinderIndex = 3;
        session->setTech(oc);
        QCOMPARE(session->tech().levels.front().cylinderIndex, std::int64_t{0});
        oc.levels.front().cylinderIndex = -1;
        session->setTech(oc);
        QCOMPARE(session->tech().levels.front().cylinderIndex, std::int64_t{0});
    }

    void planWithoutCylindersShowsItsOwnFailureNotTheOldResult() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        QVERIFY(!session->plans().result().error);
        auto plan = session->tech();
        plan.cylinders.clear();
        session->setTech(plan);
        // The hook does not add a cylinder of its own, so the calculation really does meet an
        // empty list.
        QVERIFY(session->tech().cylinders.empty());
        QCOMPARE(session->plans().result().error.value_or(""), ostrakel::I18n::text(0));
        QVERIFY(session.settled());
        QVERIFY(session->plans().result().error.has_value());
        // Any error would satisfy the check above, the placeholder included; this one demands the
        // failure's own text.
        QVERIFY(session->plans().result().error != ostrakel::I18n::text(0));
        QVERIFY(session->plans().result().steps.empty());
        QVERIFY(!session->plans().bailout());
    }

    void timeOutEndsTheRunWithItsText() {
        Folders folders;
        StoreTiming timing;
        // With no time allowed at all, the run is over its limit from the start, so the test does
        // not depend on the speed of the machine.
        timing.planTimeout = std::chrono::nanoseconds(0);
        Session session(folders, {}, timing);
        QVERIFY(session.settled());
        QCOMPARE(session->plans().result().error.value_or(""), ostrakel::I18n::text(386));
        QVERIFY(!session->plans().bailout());
        // A run ended by the limit must lower the flag as a finished one does, or the screens
        // would wait for a result that is not coming.
        QVERIFY(!session->plans().techBusy());
    }

    void selectedResultFollowsTheBailoutChoice() {
        Folders folders;
        Session session(folders, {{"TREVANOR_SAMPLE", "ccr"}});
        QVERIFY(session->tech().hasBailoutPlan());
        // Chosen before the session has settled, so the first check sees the state in which the
        // bailout plan is still missing.
        session->plans().setShowBailout(true);
        // While the bailout plan is being made the choice shows a failure with its own text.
        QCOMPARE(session->plans().selectedResult().error.value_or(""), ostrakel::I18n::text(1));
        QVERIFY(session.settled());
        QVERIFY(session->plans().bailout());
        QCOMPARE(session->plans().selectedResult().modelLabel,
                 session->plans().bailout()->modelLabel);

        // The bailout choice stays on while the plan changes to an open-circuit one.
        // selectedResult must then give the main result, and not a failure or the rebreather's old
        // escape.
        session->setTech(PlanInput::sampleTech());
        QVERIFY(session.settled());
        QCOMPARE(session->plans().selectedResult().runtimeMin,
                 session->plans().result().runtimeMin);
    }

    void saveCurrentReplacesOrInsertsFirst() {
        Folders folders;
        Session session(folders);
        const auto first = session->tech();
        session->plans().saveCurrent();
        QCOMPARE(session->saved().size(), std::size_t{1});
        QVERIFY(session->showMessage());
        QVERIFY(session->message().find(ostrakel::PlanCodes::shownName(first)) !=
                std::string::npos);
        const auto firstSave = session->saved().front().savedAt;

        // Both saves could fall on the same tick of the clock. Waiting until it has moved on makes
        // the strict comparison below reliable.
        QVERIFY(waitUntil([&] { return ostrakel::Date::now() > firstSave; }));
        session->plans().saveCurrent();
        // The list still has one entry because the plan's id is already in it: the second save
        // replaces that entry and only its save time moves.
        QCOMPARE(session->saved().size(), std::size_t{1});
        QVERIFY(session->saved().front().savedAt > firstSave);
        // The open plan keeps its own save time.
        QCOMPARE(session->tech().savedAt, first.savedAt);

        // A plan with another id is a new entry and goes to the front, ahead of the older one.
        session->setTech(PlanInput::sampleCCR());
        session->plans().saveCurrent();
        QCOMPARE(session->saved().size(), std::size_t{2});
        QCOMPARE(session->saved().front().id, session->tech().id);
        QVERIFY(folders.read("plans.json").find(session->tech().id.text()) != std::string::npos);
    }

    void aSavedPlanTurnedIntoAnotherKindIsSavedBesideIt() {
        // The switch kept the stored plan's id: saving the cave plan wrote over the open-water
        // plan, under the name the drawn line gave it, and nothing was said.
        const auto drawn = drawnLine;
        struct Case {
            const char* name;
            bool startInCave;
            std::function<void(Store&)> change;
        };
        // The kind can change by the mode switch, by a single write that brings the line along, or
        // back from cave to open water. The new id has to be given in each, so it cannot depend on
        // setCaveMode being called.
        const Case cases[] = {
            {"switched to cave, then drawn", false,
             [&](Store& s) {
                 s.plans().setCaveMode(true);
                 s.setTech(drawn(s.tech()));
             }},
            {"line put on in one write", false,
             [&](Store& s) { s.setTech(drawn(ostrakel::VizuEdit::enable(s.tech()))); }},
            {"cave switched back to open water", true,
             [](Store& s) { s.plans().setCaveMode(false); }},
        };
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            if (c.startInCave) {
                // For the way back, the cave plan has to be in place before the first save, so
                // that the stored plan is the cave one.
                session->setTech(drawn(ostrakel::VizuEdit::enable(session->tech())));
            }
            session->plans().saveCurrent();
            QVERIFY2(session->saved().size() == 1, c.name);
            // A copy, to be compared as a whole with the entry in the list after the second save.
            const PlanInput stored = session->saved().front();
            c.change(*session.store);
            // True when the kind really changed: a plan that started in cave must have lost its
            // line, and one that did not must have gained it.
            QVERIFY2(session->tech().vizu.has_value() != c.startInCave, c.name);
            QVERIFY2(session->tech().id != stored.id, c.name);
            session->plans().saveCurrent();
            QVERIFY2(session->saved().size() == 2, c.name);
            // The new plan is inserted first, so the stored one moves to the back, unchanged in
            // all its fields.
            QVERIFY2(session->saved().back() == stored, c.name);
            QVERIFY2(session->saved().front().id == session->tech().id, c.name);
            // The plan it became is the one saved again from now on.
            session->plans().saveCurrent();
            QVERIFY2(session->saved().size() == 2, c.name);
        }
    }

    void aSavedPlanKeepsItsFiguresAndNameOverAUnitSwitch() {
        // A saved cave line on EAN32 was renamed "Tx 66 ft" by the switch to feet, and "New
        // plan" then called it not saved though "My plans" held it unchanged.
        const auto caveOnNitrox = [](const PlanInput& plan) {
            auto cave = ostrakel::VizuEdit::simple(plan, 5, 20, 250);
            for (auto& cylinder : cave.cylinders) {
                cylinder.gas = ostrakel::Gas(0.32, 0);
            }
            return cave;
        };
        struct Case {
            const char* name;
            std::function<PlanInput(PlanInput)> change;
            bool cave = false;
        };
        const Case cases[] = {
            {"sample as opened", [](PlanInput plan) { return plan; }},
            {"sample taken to 20 m",
             [](PlanInput plan) {
                 plan.levels.front().depthM = 20;
                 return plan;
             }},
            {"cave line on EAN32", caveOnNitrox, true},
        };
        for (const Case& c : cases) {
            Folders folders;
            // Each case has to be opened and saved in metres, as the switch to feet is what is
            // tested.
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
            Session session(folders);
            session->setTech(c.change(session->tech()));
            QVERIFY2(session->tech().vizu.has_value() == c.cave, c.name);
            session->plans().saveCurrent();
            QVERIFY2(session->saved().size() == 1, c.name);
            const PlanInput stored = session->saved().front();
            // Goes to feet and back. After each step the open plan must still count as saved and
            // the stored one must be untouched, so neither may be renamed or have its depths
            // rounded.
            for (const auto units :
                 {ostrakel::UnitSystem::imperial, ostrakel::UnitSystem::metric}) {
                session->kits().setUnits(units);
                QVERIFY2(!VizuUxDrafts::unsaved(session->tech(), session->saved()), c.name);
                QVERIFY2(session->saved().front() == stored, c.name);
            }
            session->kits().setUnits(ostrakel::UnitSystem::imperial);
            const std::string shown = ostrakel::PlanCodes::shownName(session->tech());
            // The shown name may differ from the stored text, but the open plan and its saved copy
            // must be shown alike, or the diver could not tell that they are the same plan.
            QCOMPARE(shown, ostrakel::PlanCodes::shownName(stored));
            session->plans().startNewPlan();
            // startNewPlan looks at whether the open plan is saved. As it is, there must be
            // neither the notice naming it as unsaved nor a copy kept for undoing.
            QVERIFY2(session->message() != ostrakel::I18n::text(26200, shown), c.name);
            QVERIFY2(!session->plans().planBeforeChange(), c.name);
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
        }
    }

    void savedPlansNeverShareTheNameANewPlanStartsWith() {
        // A new plan saved, then the circuit or the kind switched and saved again: "My plans"
        // held two plans named "New plan", and the second save's notice joined the first as
        // "(2 times)", as if one plan had been saved twice.
        const auto newPlanThenSave = [](Store& s) {
            s.plans().startNewPlan();
            s.plans().saveCurrent();
        };
        struct Case {
            const char* name;
            const char* language;
            std::function<void(Store&)> next; ///< after a new plan was saved
            std::vector<std::string> names;   ///< the saved plans' names, newest first
        };
        const Case cases[] = {
            {"the rebreather circuit",
             "en",
             [](Store& s) { s.drafts().enterPlanner(true); },
             {"New plan 2", "New plan"}},
            {"a cave line drawn",
             "en",
             [](Store& s) {
                 s.plans().setCaveMode(true);
                 s.setTech(drawnLine(s.tech()));
             },
             {"New plan 2", "New plan"}},
            {"two more new plans",
             "en",
             [&](Store& s) {
                 newPlanThenSave(s);
                 s.plans().startNewPlan();
             },
             {"New plan 3", "New plan 2", "New plan"}},
            {"in Russian",
             "ru",
             [](Store& s) { s.drafts().enterPlanner(true); },
             {"Новый план 2", "Новый план"}},
            {"two plans made from the sample",
             "en",
             [](Store& s) {
                 // The sample is set and saved twice, the last save coming from the loop below.
                 // The first keeps "Tx 45 m" and the second gets the number 2; "New plan" does not
                 // count, having another name.
                 s.setTech(ostrakel::PlanInput::sampleTech());
                 s.plans().saveCurrent();
                 s.setTech(ostrakel::PlanInput::sampleTech());
             },
             {"Tx 45 m 2", "Tx 45 m", "New plan"}},
            {"a third sample beside two",
             "en",
             [](Store& s) {
                 for (int i = 0; i < 2; ++i) {
                     s.setTech(ostrakel::PlanInput::sampleTech());
                     s.plans().saveCurrent();
                 }
                 s.setTech(ostrakel::PlanInput::sampleTech());
             },
             {"Tx 45 m 3", "Tx 45 m 2", "Tx 45 m", "New plan"}},
            {"a sample beside another sample",
             "en",
             [](Store& s) {
                 s.setTech(ostrakel::PlanInput::sampleTech());
                 s.plans().saveCurrent();
                 // A different sample has a name not yet in the list, so it gets no number: one is
                 // added only when the same name is taken.
                 s.setTech(ostrakel::PlanInput::sampleCCR());
             },
             {"CCR 60 m", "Tx 45 m", "New plan"}},
            {"named by the diver",
             "en",
             [](Store& s) {
                 // A typed name is kept even when it is already in use. Numbers go only to names
                 // the program made, so the list may hold "Sunday" twice.
                 auto typed = s.tech();
                 typed.name = "Sunday";
                 s.setTech(std::move(typed));
                 s.plans().saveCurrent();
                 s.plans().startNewPlan();
                 typed = s.tech();
                 typed.name = "Sunday";
                 s.setTech(std::move(typed));
             },
             {"Sunday", "Sunday"}},
        };
        for (const Case& c : cases) {
            // Set before the session, so the starting name is made in the case's language, and put
            // back at the end of each turn.
            const ostrakel::tests::ScopedLanguage scoped(c.language);
            Folders folders;
            Session session(folders);
            newPlanThenSave(*session.store);
            c.next(*session.store);
            session->plans().saveCurrent();
            std::vector<std::string> names;
            for (const auto& plan : session->saved()) {
                names.push_back(plan.name);
            }
            // Compares the whole list, order included: the newest plan stands first, and plans
            // saved earlier keep their names.
            QVERIFY2(names == c.names, c.name);
            // The open plan is the one saved, under the one name the notice gives it; a name the
            // diver gave two plans is theirs, and so is a notice that reads alike.
            QCOMPARE(session->tech().name, c.names.front());
            QCOMPARE(session->message(), ostrakel::I18n::text(11, c.names.front()));
            // Notices with the same text are joined and counted. With different names each save
            // must have a notice of its own, so the count stays 1; only the twice typed name is
            // let off.
            QVERIFY2(c.names[0] == c.names[1] || session->waiting().back().times == 1, c.name);
            // Saved again, it keeps the name it was saved under.
            session->plans().saveCurrent();
            // Saving again must not see its own entry as a clash: "New plan 2" would otherwise
            // turn into a third name or a third plan.
            QVERIFY2(session->saved().size() == c.names.size(), c.name);
            QCOMPARE(session->saved().front().name, c.names.front());
        }
    }

    void aSavedPlanSwitchedToCaveWithNothingDrawnIsNotLeftUnsaved() {
        // A guided plan, saved, switched to cave and left with nothing drawn: "New plan" said
        // "the previous plan was not saved", though "My plans" held it as it stood.
        const auto drawn = [](Store& s) {
            auto line =
                ostrakel::VizuEdit::firstTarget(s.tech(), 500, 30, std::nullopt, std::nullopt);
            // A failure here returns from the lambda only; the test goes on and later checks of
            // the case then judge the plan without its line.
            QVERIFY(line);
            s.setTech(ostrakel::Vizu::withCompiledLevels(*line));
        };
        struct Case {
            const char* name;
            std::function<void(Store&)> then;
            bool unsaved;
        };
        const Case cases[] = {
            {"nothing drawn", [](Store&) {}, false},
            {"a line drawn", drawn, true},
        };
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            // Takes the guided way to a plan: choose the mode, give depth and time, compute, then
            // open the full form, which makes the outcome the open plan. The save below stores
            // that plan.
            auto& model = session->guided().duzedurid();
            model.selectMode(ostrakel::ProvMode::ocTech);
            model.edit(ostrakel::ProvMode::ocTech, ostrakel::ProvNode::dt,
                       [](ostrakel::TreeAnswers a) {
                           a.depth = 60;
                           a.time = 26;
                           return a;
                       });
            model.computePlan(ostrakel::ProvMode::ocTech, true, true);
            session->guided().openDuzeduridFullForm(ostrakel::ProvMode::ocTech);
            QVERIFY(session.settled());
            session->plans().saveCurrent();
            QVERIFY2(session->saved().size() == 1, c.name);
            const PlanInput stored = session->saved().front();
            session->plans().setCaveMode(true);
            c.then(*session.store);
            QVERIFY(session.settled());
            // The plan counts as a cave plan in both cases, even with nothing drawn, so the kind
            // alone cannot decide whether something would be lost.
            QVERIFY2(session->tech().vizu.has_value(), c.name);
            // Read before startNewPlan, which replaces the open plan and with it the name the
            // notice would carry.
            const std::string shown = ostrakel::PlanCodes::shownName(session->tech());
            session->plans().startNewPlan();
            // Compares two truth values: the notice must appear when a line was drawn and must be
            // absent when nothing was. The next check asks the same of the copy kept for undoing.
            QVERIFY2((session->message() == ostrakel::I18n::text(26200, shown)) == c.unsaved,
                     c.name);
            QVERIFY2(session->plans().planBeforeChange().has_value() == c.unsaved, c.name);
            QVERIFY2(session->saved().size() == 1 && session->saved().front() == stored, c.name);
        }
    }

    void aSwitchToCaveTakenBackIsTheSavedPlanAgain() {
        Folders folders;
        Session session(folders);
        session->plans().saveCurrent();
        const auto id = session->tech().id;
        // Switching to cave may give the plan another id, but switching back with nothing drawn
        // must bring the saved id back. Otherwise the next save would add a second copy of the
        // same plan.
        session->plans().setCaveMode(true);
        session->plans().setCaveMode(false);
        QCOMPARE(session->tech().id, id);
        session->plans().saveCurrent();
        QCOMPARE(session->saved().size(), std::size_t{1});
    }

    void wetNotesAreRefusedWhileComputingThenCopiedWithTheirHeading() {
        Folders folders;
        Session session(folders, {{"TREVANOR_SAMPLE", "ccr"}});
        // A known text on the clipboard, so that a refused copy can be seen to have left it alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        auto plan = session->tech();
        plan.levels.front().durationMin += 1;
        session->setTech(plan);
        // Called before the event loop turns, so the calculation started by the edit cannot have
        // been published yet and the copy has to be refused.
        session->plans().copyWetNotes();
        QCOMPARE(session->message(), ostrakel::I18n::text(424));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        QVERIFY(session.settled());
        // The Store asks this function for extra lines when the notes are made, and they go at the
        // very end of the copied text.
        session->plans().setPlanNotesSource([] { return std::vector<std::string>{"Card note"}; });
        session->plans().copyWetNotes();
        // The menu copies from any page: the notice names the plan copied, as the screens do.
        const std::string shownName = ostrakel::PlanCodes::shownName(session->tech());
        QCOMPARE(session->message(), ostrakel::I18n::text(26201, shownName));
        QVERIFY(session->message().find(shownName) != std::string::npos);
        const std::string copied = QGuiApplication::clipboard()->text().toStdString();
        QVERIFY(copied.starts_with(ostrakel::I18n::text(14)));
        QVERIFY(copied.ends_with("\nCard note"));
        QVERIFY(copied.find(shownName + " — ") != std::string::npos);

        // The bailout view copies the escape, headed by its description.
        session->plans().setShowBailout(true);
        QVERIFY(session.settled());
        QVERIFY(session->plans().bailout());
        // Read through wetNotesText, the text without the clipboard. It is optional, so it is
        // checked before use.
        const auto bailoutNotes = session->plans().wetNotesText();
        QVERIFY(bailoutNotes);
        QVERIFY(bailoutNotes->starts_with(ostrakel::I18n::text(425) +
                                          ostrakel::bailoutDescription(session->tech()) + "\n"));
    }

    // The notice named a sample plan "Tx 45 m" on a Russian screen whose name field read
    // "Tx 45 м": it names the plan as the screens show it.
    void wetNotesNoticeNamesThePlanAsTheScreensShowIt() {
        const ostrakel::tests::ScopedLanguage russian("ru");
        Folders folders;
        Session session(folders);
        auto plan = PlanInput::sampleTech();
        // The stored name is written with a Latin "m". Only the shown form carries the Russian
        // unit, which is how the checks below tell the two apart.
        plan.name = "Tx 45 m";
        session->setTech(plan);
        QVERIFY(session.settled());
        session->plans().copyWetNotes();
        const std::string shown = ostrakel::PlanCodes::shownName(session->tech());
        QCOMPARE(shown, std::string("Tx 45 м"));
        QCOMPARE(session->message(), ostrakel::I18n::text(26201, shown));
        // The notes themselves name it so too, not by the stored name.
        const auto notes = session->plans().wetNotesText();
        QVERIFY(notes);
        // Looks for the shown name at the start of a line and followed by a dash, so a mention
        // elsewhere in the notes does not count.
        QVERIFY2(notes->find("\nTx 45 м — ") != std::string::npos, notes->c_str());
        QVERIFY2(notes->find("Tx 45 m") == std::string::npos, notes->c_str());
    }

    void undoPutsThePreviousPlanBack() {
        Folders folders;
        Session session(folders);
        // With nothing to take back, undo does nothing and shows no notice.
        session->plans().undoPlanChange();
        QVERIFY(!session->showMessage());
        const auto before = session->tech();
        auto set = PlanInput::sampleTech();
        set.cylinders.front().gas = ostrakel::Gas(0.18, 0.45);
        // Replaces the open plan with one carrying the given gases and keeps the old plan for
        // undoing, as the next two checks show.
        QVERIFY(session->drafts().gasSetToCurrentPlan(set));
        QVERIFY(session->showUndoMessage());
        QCOMPARE(session->plans().planBeforeChange()->id, before.id);
        session->plans().undoPlanChange();
        // The plan goes back through the same hook as an edit, which raises a switch time below
        // one minute, so the expected plan has to be raised in the same way.
        QCOMPARE(session->tech(), before.withMinimumSwitchTime());
        // The kept plan is used up by the undo, so a second undo would find nothing, as at the
        // start of the test.
        QVERIFY(!session->plans().planBeforeChange());
        QCOMPARE(session->message(), ostrakel::I18n::text(798));
    }
};

TREVANOR_QT_MAIN(StoreTechTest)
} // namespace trevanor::tests::store_tech_test
#include "store_tech_test.moc"
