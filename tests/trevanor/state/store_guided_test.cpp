// The guided planner's bridge of the state: its one model, breathing rates, a kit cylinder's
// new pressure and the plans it touches, a logged guided dive (and one that cannot be saved),
// the first-run questionnaire, the full form opened and closed, and the guided title on save.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_cert.hpp"

#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_rec.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_review.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/docs/no_deco_lines.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/kit_review.hpp"
#include "ostrakel/guided/onboarding_answers.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/plan_texts.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <filesystem>

namespace trevanor::tests::store_guided_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;
using ostrakel::ProvMode;

namespace {

// Plans the recreational mode from whatever answers it holds at that moment and returns the tree
// by value. The result is a snapshot: later edits of the model do not reach it, so a test can
// compare it with the model's tree afterwards. Calling it again after a change plans anew, which
// is how the units test clears an out-of-date plan.
ostrakel::ModeTree builtRec(Store& store) {
    auto& model = store.guided().duzedurid();
    model.computePlan(ProvMode::rec, true, false);
    return model.tree(ProvMode::rec);
}

} // namespace

// Qt Test runs each private slot as a test of its own. The slots share no member data: each builds
// its own Folders and Session, so files written by one are not read by another. Folders is
// declared before Session on purpose, as the session must be destroyed first while its files can
// still be written. Units and language outlive a session, so the slots that change them keep the
// former value and set it again.
class StoreGuidedTest : public QObject {
    Q_OBJECT

private slots:
    // Compares addresses, not contents: two calls must hand out the same model, otherwise a change
    // made through one reference would be lost on the next call.
    void oneModelAndItsContext() {
        Folders folders;
        Session session(folders);
        auto* first = &session->guided().duzedurid();
        QCOMPARE(&session->guided().duzedurid(), first);
        QSignalSpy heard(&session->guided(), &StoreGuided::changed);
        first->selectMode(ProvMode::ocTech);
        // At least one signal is asked for, not an exact number, so choosing a mode may announce
        // more than one step of its work.
        QVERIFY(heard.count() >= 1);
        const auto context = session->guided().duzeduridContext();
        QCOMPARE(context.gear, session->equipment());
        QVERIFY(!context.lastPlan("anything"));
        // Checked with no wait after the mode was chosen, unlike the depth edits of the next test,
        // whose write comes later.
        QVERIFY(folders.exists("duzedurid.json"));
    }

    // Follows one answer to disk along both ways it can get there: the delayed write while the
    // session lives, and the write forced by the session's end. Both are read from the file and
    // not from the model, which holds the new depth at once.
    void plannerFileWritesAreGatheredAndNeverLost() {
        Folders folders;
        // Decodes the file afresh on each call. A mode the file does not hold gives no value, so
        // "not written yet" differs from any real depth.
        const auto storedDepth = [&folders] {
            const auto file = ostrakel::DuzeduridStore::decode(folders.read("duzedurid.json"));
            const auto at = file.state.modes.find(ProvMode::ocTech);
            return at == file.state.modes.end() ? std::nullopt
                                                : std::optional(at->second.answers.depth);
        };
        // The model takes an edit as a function from the old answers to the new ones. This makes
        // such a function for a given depth and leaves the other answers as they were.
        const auto depthTo = [](double depth) {
            return [depth](ostrakel::TreeAnswers a) {
                a.depth = depth;
                return a;
            };
        };
        {
            Session session(folders);
            auto& model = session->guided().duzedurid();
            // Read before the edit, since creating the model may already have stored something.
            // The next check then says only that the edit itself did not write at once.
            const auto before = storedDepth();
            model.edit(ProvMode::ocTech, ostrakel::ProvNode::dt, depthTo(37));
            QCOMPARE(storedDepth(), before);
            // Runs the event loop until the file holds 37 or the macro's time limit passes. A
            // plain comparison would fail here, because the delayed write needs the loop to run.
            QTRY_COMPARE(storedDepth(), std::optional(37.0));
            // Control goes from this edit straight to the closing brace, with no event loop
            // between them, so 39 can reach the file only through the session's destruction.
            model.edit(ProvMode::ocTech, ostrakel::ProvNode::dt, depthTo(39));
        } // the state's end writes the waiting change
        QCOMPARE(storedDepth(), std::optional(39.0));
        // The first session is gone by now, so 39 here must have come from the file. This covers
        // the reading side as well as the writing one.
        Session reopened(folders);
        QCOMPARE(reopened->guided().duzedurid().tree(ProvMode::ocTech).answers.depth, 39.0);
    }

    // Rates are rounded to the nearest half and kept between 5 and 50. 4.7 would round to 4.5 but
    // is held at 5; 13.26 goes to 13.5; 13.25, half way, goes up to 13.5; 60 is cut to 50; 22.2
    // and 14.9 go to 22 and 15.
    void breathingRatesSnap() {
        Folders folders;
        Session session(folders);
        struct Case {
            double bottom, deco, wantBottom, wantDeco;
        } cases[] = {{4.7, 13.26, 5, 13.5}, {13.25, 60, 13.5, 50}, {22.2, 14.9, 22, 15}};
        for (const auto& c : cases) {
            session->guided().applySac(c.bottom, c.deco);
            QCOMPARE(session->kits().planDefaults().sacBottom, c.wantBottom);
            QCOMPARE(session->kits().planDefaults().sacDeco, c.wantDeco);
        }
        // The last case left 22 and 15 stored. 22.1 and 15.2 snap to the same pair, so the store
        // must not announce a change. The spy is made after the loop because the cases before it
        // do change the rates.
        QSignalSpy changed(session.store.get(), &Store::changed);
        session->guided().applySac(22.1, 15.2); // the same after snapping
        QCOMPARE(changed.count(), 0);
    }

    // Two separate steps are tested. Changing the pressure updates the kit and returns the plans
    // it touches; recalculating is a second call, made with the ids of the chosen plans, and adds
    // new versions beside the old ones.
    void gearPressureChanges() {
        Folders folders;
        Session session(folders);
        auto kit = ostrakel::EquipmentKit::captured(PlanInput::sampleTech());
        kit.name = "Twinset";
        session->kits().upsertKit(kit, true);
        const auto refs = ostrakel::DuzeduridGear::refs(session->equipment());
        QVERIFY(!refs.empty());
        const auto ref = refs.front();
        auto plan = PlanInput::sampleTech();
        // The saved plan gets the very cylinders of the stored kit. That is what lets the later
        // pressure change find it as a touched plan.
        plan.cylinders = session->equipment().front().cylinders;
        session->plans().setSaved({plan});

        QVERIFY(session->guided().gearTitle(ref).starts_with("Twinset \u00b7 " + ref.gas + " "));
        // A reference to a kit that does not exist still gets a title: the kit's name is left out
        // and the text starts with the gas.
        auto gone = ref;
        gone.kitId = ostrakel::Uuid::random().text();
        QVERIFY(session->guided().gearTitle(gone).starts_with(ref.gas + " "));

        // Setting the pressure the cylinder already has touches no plan and leaves the kit's
        // cylinders equal to those first stored.
        QVERIFY(session->guided().changeGearPressure(ref, ref.bar).empty());
        QCOMPARE(session->equipment().front().cylinders, kit.cylinders);
        const auto touched = session->guided().changeGearPressure(ref, ref.bar + 20);
        QCOMPARE(touched.size(), std::size_t{1});
        QCOMPARE(session->equipment().front().cylinders.front().startPressureBar, ref.bar + 20);
        // The reference still carries the old pressure, and the new one is passed beside it. The
        // result is added and not swapped in: two saved plans remain, the new one first, and the
        // planner counts it as version 2.
        const auto made = session->guided().recalcPlansWithGear(ref, ref.bar + 20, {plan.id});
        QCOMPARE(made.size(), std::size_t{1});
        QCOMPARE(session->saved().size(), std::size_t{2});
        QCOMPARE(session->saved().front().id, made.front().id);
        QCOMPARE(session->guided().duzedurid().versionOf(made.front().id), std::int64_t{2});
    }

    // Logs a built plan once with success and once with a failing write. In both cases the number
    // of log entries is checked as well as the returned flag, because a false return with the
    // entry left in memory would still show the dive.
    void loggingAGuidedDive() {
        Folders folders;
        Session session(folders);
        const auto tree = builtRec(*session.store);
        QVERIFY(tree.summary);
        const auto run =
            ostrakel::DuzeduridMapper::run(tree, session->guided().duzedurid().context());
        const auto before = session->log().size();
        QVERIFY(session->guided().addLogFromDuzedurid(run, tree));
        QCOMPARE(session->log().size(), before + 1);
        // The message names the dive by its site when the diver answered one, and otherwise by the
        // title made from the plan. The expected text follows the same choice, so it does not
        // depend on what the default answers hold.
        const auto name =
            tree.answers.site
                ? *tree.answers.site
                : ostrakel::PlanCodes::planName(tree, session->guided().duzedurid().context(),
                                                ostrakel::PlanCodes::isRu());
        QVERIFY2(session->message() == ostrakel::PT::divedDone(name), session->message().c_str());

        // A save that fails takes the entry back out, so trying again logs it once: a folder
        // standing where the log file goes makes every write of it fail.
        namespace fs = std::filesystem;
        // The earlier successful save left a file at this path, and a directory cannot be created
        // over it, so the file goes first.
        fs::remove(folders.file("divelog.json"));
        fs::create_directory(folders.file("divelog.json"));
        QVERIFY(!session->guided().addLogFromDuzedurid(run, tree));
        // Still one more than at the start: the first entry stays and the failed second one is
        // gone.
        QCOMPARE(session->log().size(), before + 1);
        // fs::remove also deletes an empty directory, so the path is free again before the session
        // is torn down.
        fs::remove(folders.file("divelog.json"));
    }

    // Covers a first run without answers, one with answers, and the same one finished again.
    // Repeating it must not pile up kits or overwrite what the profile already says.
    void firstRunQuestionnaire() {
        Folders folders;
        Session session(folders);
        // Without answers the first run is still marked as done and the chosen mode becomes the
        // active one, but no kit is made.
        session->guided().finishOnboarding(std::nullopt, ProvMode::rec);
        QVERIFY(session->guided().duzedurid().file().state.onboardingDone);
        QCOMPARE(session->guided().duzedurid().activeMode(), std::optional(ProvMode::rec));
        QVERIFY(session->equipment().empty());

        ostrakel::OnboardingAnswers answers;
        answers.training = {"nx"};
        answers.mainCylinder = "single12";
        answers.sac = "own";
        answers.sacBottom = 17.3;
        // The answers yield one kit, which also becomes the main kit of the plan defaults. The
        // diver's own rate goes through half-step rounding here too: 17.3 is nearer to 17.5 than
        // to 17.
        session->guided().finishOnboarding(answers, ProvMode::ocTech);
        QCOMPARE(session->equipment().size(), std::size_t{1});
        QCOMPARE(session->kits().planDefaults().mainKitId,
                 std::optional(session->equipment().front().id));
        QCOMPARE(session->kits().planDefaults().sacBottom, 17.5);
        const auto kit = session->equipment().front();
        // The same answers a second time, now without a mode to open. The kit keeps its id, so the
        // existing one was kept and not replaced by an equal copy; the main kit setting refers to
        // that id.
        session->guided().finishOnboarding(answers, std::nullopt);
        QCOMPARE(session->equipment().size(), std::size_t{1});
        QCOMPARE(session->equipment().front().id, kit.id);

        // The review variant names the dive computer unless the profile has one.
        ostrakel::OnboardingReviewResult review;
        answers.computer = "garmin";
        session->guided().finishOnboarding(answers, std::nullopt, &review);
        QVERIFY(session->profile().computer.has_value());
        const auto named = *session->profile().computer;
        // A different answer once the profile has a computer: the stored name wins, so finishing
        // the questionnaire again does not replace what is there.
        answers.computer = "suunto";
        session->guided().finishOnboarding(answers, std::nullopt, &review);
        QCOMPARE(*session->profile().computer, named);
    }

    // Follows the training answers into certification cards, from none to three, then over a
    // restart and through a review that declines them. The order matters: cards are made only
    // while there are none, so the later steps rest on what the earlier ones stored.
    void firstRunCertificationCards() {
        Folders folders;
        ostrakel::OnboardingAnswers answers;
        answers.training = {"tx", "aow", "nx"};
        answers.owLevel = "aow";
        {
            Session session(folders);
            // Copied before any answer is given, to show that a questionnaire left blank does not
            // move the default rates.
            const auto rates = std::pair(session->kits().planDefaults().sacBottom,
                                         session->kits().planDefaults().sacDeco);
            // Blank answers are not the same as no answers, yet they too must create nothing: no
            // card, no kit, no new rates.
            session->guided().finishOnboarding(ostrakel::OnboardingAnswers{}, ProvMode::rec);
            QVERIFY(session->certifications().empty());
            QVERIFY(session->equipment().empty());
            QCOMPARE(std::pair(session->kits().planDefaults().sacBottom,
                               session->kits().planDefaults().sacDeco),
                     rates);
            session->guided().finishOnboarding(answers, ProvMode::ocTech);
            const auto& cards = session->certifications();
            QCOMPARE(cards.size(), std::size_t{3});
            std::vector<std::string> keys;
            for (const auto& record : cards) {
                const auto card = ostrakel::diverCertificationFromJson(record.json(),
                                                                       ostrakel::DateCoding::store);
                QCOMPARE(card.agency, ostrakel::CertificationAgency::other);
                QCOMPARE(card.notes, ostrakel::PT::firstRunCardNote());
                QVERIFY(!card.level.empty());
                // A card without an override adds an empty string, so a missing key shows up in
                // the list comparison below instead of being skipped.
                keys.push_back(card.levelOverride.value_or(""));
            }
            // In the seed table's order, whatever order the answers list them in.
            QCOMPARE(keys, (std::vector<std::string>{"aow", "nitrox", "trimixNormoxic"}));
            // The cards must count as well as exist: the diver's capabilities read from them now
            // allow some helium.
            QVERIFY(session->cert().caps().grant.helium != ostrakel::HeliumAllowance::none);

            // With cards present no more are made.
            answers.training = {"ccr"};
            // The new training is not among the three cards, yet their number stays at three. The
            // existing cards decide this, not a match between them and the answers.
            session->guided().finishOnboarding(answers, std::nullopt);
            QCOMPARE(session->certifications().size(), std::size_t{3});
        }
        Session reopened(folders);
        QCOMPARE(reopened->certifications().size(), std::size_t{3});

        // A review that declines cards stores its kit and makes none.
        Folders other;
        // A fresh folder, so there are no cards that could block new ones. The answers still hold
        // the rebreather training set above.
        Session session(other);
        ostrakel::OnboardingReviewResult review;
        review.kit = ostrakel::EquipmentKit::captured(PlanInput::sampleTech());
        review.makeCards = false;
        session->guided().finishOnboarding(answers, std::nullopt, &review);
        QVERIFY(session->certifications().empty());
        QCOMPARE(session->equipment().size(), std::size_t{1});
        QVERIFY(other.exists("equipment.json"));
        // Same session and answers, with cards now accepted: the earlier refusal leaves no mark
        // that would stop them. One card comes out although owLevel is still "aow", so that level
        // alone adds no second card when the training list does not name it.
        review.makeCards = true;
        session->guided().finishOnboarding(answers, std::nullopt, &review);
        QCOMPARE(session->certifications().size(), std::size_t{1});
    }

    void theConfirmedKitStartsTheTypedCylindersOfEveryMode() {
        // The kit the first run confirms starts the hand-typed cylinders of the mode it opens and
        // of every mode made before it; rows the diver typed, or removed, stay the diver's.
        using ostrakel::GasBranch;
        using ostrakel::ManualGas;
        ostrakel::OnboardingAnswers answers;
        answers.training = {"tx"};
        answers.mainCylinder = "twin";
        ostrakel::OnboardingReviewResult review;
        review.kit = ostrakel::EquipmentKit::captured(PlanInput::sampleTech());
        // A reference into the review's kit, which outlives the loop. Its gas and volume are what
        // an untouched first row must show.
        const auto& bottom = review.kit->cylinders.front();
        ManualGas typed;
        typed.gas = "EAN32";
        typed.volumeL = 15;
        // In the table a bare {} means no value, while an empty vector is a value: the diver
        // removed the rows. For rows the first leaves the mode untouched, and for want it asks for
        // the kit's cylinder. Mixing the two up would bring removed rows back.
        struct Case {
            const char* name;
            ProvMode chosen;                            ///< the mode the first run opens
            std::optional<ProvMode> before;             ///< a mode visited before the kit
            std::optional<std::vector<ManualGas>> rows; ///< what the diver typed there
            ProvMode looked;                            ///< the mode whose rows are read
            std::optional<std::vector<ManualGas>> want; ///< none: the kit's rows
        } cases[] = {
            {"the mode the first run opens", ProvMode::ocTech, {}, {}, ProvMode::ocTech, {}},
            {"a mode made before the kit",
             ProvMode::vizu,
             ProvMode::ocTech,
             {},
             ProvMode::ocTech,
             {}},
            {"rows typed before the kit", ProvMode::ocTech, ProvMode::ocTech,
             std::vector<ManualGas>{typed}, ProvMode::ocTech, std::vector<ManualGas>{typed}},
            {"every row removed before the kit", ProvMode::ocTech, ProvMode::ocTech,
             std::vector<ManualGas>{}, ProvMode::ocTech, std::vector<ManualGas>{}},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            auto& model = session->guided().duzedurid();
            // Selecting the mode before the questionnaire ends makes its tree while no kit exists.
            // Only then does the case show that the kit also reaches modes made earlier.
            if (c.before) {
                model.selectMode(*c.before);
                if (c.rows) {
                    model.setManual(*c.before, *c.rows);
                }
            }
            session->guided().finishOnboarding(answers, c.chosen, &review);
            QCOMPARE(session->equipment().size(), std::size_t{1});
            // In the second case the first run opens another mode than the one checked, so the
            // model is moved there before the rows are read.
            if (c.looked != c.chosen) {
                model.selectMode(c.looked);
            }
            const auto rows = model.tree(c.looked).answers.memory(GasBranch::manual).manual;
            QVERIFY2(rows.has_value(), c.name);
            // The typed rows must come back whole and unchanged, including an empty list, so these
            // cases end here. The checks after this read the first row and would have none to
            // read.
            if (c.want) {
                QVERIFY2(*rows == *c.want, c.name);
                continue;
            }
            QVERIFY2(!rows->empty(), c.name);
            QVERIFY2(rows->front().gas == bottom.gas.name(), c.name);
            QVERIFY2(rows->front().volumeL == std::optional(bottom.volumeL), c.name);
        }
    }

    // Goes through the full form twice. The first pass shows that opening and closing is not an
    // edit by itself; the second shows that a changed plan finds its way back into the guided
    // answers.
    void fullFormOpenedAndClosed() {
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        const auto tree = builtRec(*session.store);
        session->guided().openDuzeduridFullForm(ProvMode::rec);
        QVERIFY(session->guided().duzeduridFullForm());
        QCOMPARE(session->tech().name,
                 ostrakel::PlanCodes::planName(tree, model.context(), ostrakel::PlanCodes::isRu()));

        // Closing unchanged leaves the tree as it was.
        session->guided().closeDuzeduridFullForm();
        QVERIFY(!session->guided().duzeduridFullForm());
        // Compares the whole tree with the snapshot taken before opening, so a rounding or a
        // filled-in default picked up on the way through the form would fail here.
        QCOMPARE(model.tree(ProvMode::rec), tree);

        // A deeper bottom is carried back and the built plan needs a recalculation.
        session->guided().openDuzeduridFullForm(ProvMode::rec);
        auto plan = session->tech();
        // Works on a copy and hands it back through setTech, so the change takes the store's own
        // path. The tree's summary was computed for the shallower bottom, hence the stale mark
        // after closing.
        plan.levels.front().depthM += 3;
        session->setTech(plan);
        session->guided().closeDuzeduridFullForm();
        QVERIFY(model.tree(ProvMode::rec).stale);
    }

    // Carries a guided recreational dive into the recreational planner and checks three things in
    // turn: the copied fields, the figures both planners compute, and the rates shown in words.
    // Equal figures alone would not be enough, as a wrong rate with a matching factor can give
    // them too.
    void allParametersCarryTheRecreationalDive() {
        struct Case {
            const char* name;
            double depthM, timeMin;
            const char* gas;
            const char* cylinder;
            std::int64_t gfLow, gfHigh;
            double sacBottom, sacDeco;
            std::int64_t o2;
            double litres;
        };
        // The last two numbers are the expected results of the text answers: "Air" becomes 21 %
        // oxygen and "EAN32" 32 %, while cylinder "12" becomes 12 litres. The two rates differ
        // within each case, so a mix-up of bottom and deco rate shows.
        const Case cases[] = {
            {"air 12 L at 20/15", 18, 45, "Air", "12", 40, 85, 20, 15, 21, 12},
            {"nitrox 15 L at 18/12", 24, 30, "EAN32", "15", 35, 75, 18, 12, 32, 15},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            auto& model = session->guided().duzedurid();
            // Puts the answers into the tree before it is built. Done after the build, the
            // snapshot and its summary would belong to the default dive.
            model.update(ProvMode::rec, [&](ostrakel::ModeTree tree) {
                auto& a = tree.answers;
                a.depth = c.depthM;
                a.time = c.timeMin;
                a.recGas = c.gas;
                a.recCylinder = c.cylinder;
                a.gfLow = c.gfLow;
                a.gfHigh = c.gfHigh;
                a.sacBottom = c.sacBottom;
                a.sacDeco = c.sacDeco;
                return tree;
            });
            const auto tree = builtRec(*session.store);
            QVERIFY2(tree.summary, c.name);
            QVERIFY2(session->guided().openDuzeduridRec(ProvMode::rec), c.name);
            const auto& rec = session->recPlanner().rec();
            QCOMPARE(rec.dives.size(), std::size_t{1});
            QCOMPARE(rec.gasO2, c.o2);
            QCOMPARE(rec.cylinderL, c.litres);
            QCOMPARE(rec.gfLow, c.gfLow);
            QCOMPARE(rec.gfHigh, c.gfHigh);
            QCOMPARE(rec.dives.front().depthM, c.depthM);

            // The same dive gives the same figures on both planners: the ascent breathed at the
            // deco rate, not at the bottom one.
            const auto guided = ostrakel::DuzeduridMapper::input(tree, model.context());
            const auto mine = recPlanInput(rec, 0, std::nullopt);
            QCOMPARE(mine.levels.front().durationMin, guided.levels.front().durationMin);
            QCOMPARE(mine.settings.calcSacBottom(), guided.settings.calcSacBottom());
            QCOMPARE(mine.settings.calcSacDeco(), guided.settings.calcSacDeco());
            const auto a = ostrakel::Planning::plan(guided);
            const auto b = ostrakel::Planning::plan(mine);
            QVERIFY2(!a.gasUsage.empty() && !b.gasUsage.empty(), c.name);
            // The planned results may differ by small rounding: under 0.5 bar for the first gas
            // and under 0.01 minute of runtime.
            QVERIFY2(std::abs(a.gasUsage.front().barUsed - b.gasUsage.front().barUsed) < 0.5,
                     c.name);
            QVERIFY2(std::abs(a.runtimeMin - b.runtimeMin) < 0.01, c.name);
            // And names them as the guided result does: its own deco rate and factor, not the
            // bottom rate with another factor that happens to give the same figure.
            QCOMPARE(mine.settings.sacDeco, guided.settings.sacDeco);
            QCOMPARE(mine.settings.decoSacFactor(), guided.settings.decoSacFactor());
            QCOMPARE(ostrakel::NoDecoLines::rmvLine(mine.settings),
                     ostrakel::NoDecoLines::rmvLine(guided.settings));
            // Kept over a save; the series' own rate field takes both back.
            QCOMPARE(recStateFromJson(toJson(rec)), rec);
            // A copy, so the planner's own state is not changed. In the first case the carried
            // deco rate is 15; after one rate of 16 is entered for the series, the ascent uses 16
            // as well, which shows that the separate deco rate was dropped.
            RecState typed = rec;
            typed.setRate(16);
            QCOMPARE(recPlanInput(typed, 0, std::nullopt).settings.sacDeco, 16.0);
        }
    }

    // Plans a rebreather dive in the guided planner, opens it in the full form and compares the
    // two in layers: gas set, cylinders, levels, settings and at last the computed result. A
    // difference is then reported at the first layer where it appears.
    void aGuidedRebreatherPlanCarriesAsItself() {
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        model.selectMode(ProvMode::ccrTech);
        model.selectBranch(ProvMode::ccrTech, ostrakel::GasBranch::calc);
        model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 60;
            a.time = 25;
            return a;
        });
        // Sets the figures a rebreather adds, among them two setpoints and a switch depth for each
        // direction: 12 on the way down and 9 on the way up. As the depths differ, swapping them
        // would be seen in the settings comparison.
        model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dil, [](ostrakel::TreeAnswers a) {
            a.diluent = "Tx 15/55";
            a.setpointLow = 0.7;
            a.setpointHigh = 1.3;
            a.spDescentDepth = 12;
            a.spAscentDepth = 9;
            a.diluentVolumeL = 2;
            a.o2VolumeL = 2;
            a.o2Bar = 200;
            return a;
        });
        model.computePlan(ProvMode::ccrTech, true, true);
        const auto tree = model.tree(ProvMode::ccrTech);
        QVERIFY(tree.summary);
        const auto guided = ostrakel::DuzeduridMapper::run(tree, model.context());
        QVERIFY(!guided.result.error);
        // The bailout is a plan of its own beside the main one. It must exist and be free of
        // errors before the comparison means anything.
        QVERIFY(guided.bailout && !guided.bailout->error);

        session->guided().openDuzeduridFullForm(ProvMode::ccrTech);
        // Waits for the recalculation that opening the form sets off. The plan result read at the
        // end belongs to this dive only once that is finished.
        QVERIFY(session.settled());
        const auto& tech = session->tech();
        // The set the guided plan was planned with, not a new proposal over it.
        QVERIFY(!ostrakel::GasProposal::isProposed(tech));
        // Clears the acceptance on a copy, so the review judges the gas set itself and not the
        // fact that it was accepted before.
        auto unaccepted = tech;
        unaccepted.settings.gasSetAccepted.reset();
        const auto review = ostrakel::GasSetReview::of(unaccepted, std::nullopt);
        // Holds both ways: the opened plan is marked accepted exactly when the review finds
        // nothing that blocks it. A blocked set must arrive without the mark.
        QCOMPARE(tech.settings.gasSetAccepted.has_value(), !review.acceptBlocked);
        QCOMPARE(ostrakel::GasSetReview::stateOf(tech) ==
                     ostrakel::GasSetReview::AcceptState::accepted,
                 !review.acceptBlocked);
        // The sizes are compared first because the loop uses one index for both lists; a failure
        // ends the test before it could read past the shorter one.
        QCOMPARE(tech.cylinders.size(), guided.input.cylinders.size());
        for (std::size_t i = 0; i < tech.cylinders.size(); ++i) {
            auto mine = tech.cylinders[i];
            // Takes over the other side's id on a copy, so the comparison covers the remaining
            // fields only. The levels below are handled the same way.
            mine.id = guided.input.cylinders[i].id;
            QVERIFY2(mine == guided.input.cylinders[i], mine.gas.name().c_str());
        }
        QCOMPARE(tech.levels.size(), guided.input.levels.size());
        for (std::size_t i = 0; i < tech.levels.size(); ++i) {
            auto mine = tech.levels[i];
            mine.id = guided.input.levels[i].id;
            // The single fields come before the whole level so that a failure names the figure
            // that differs; the last check covers the fields not listed.
            QCOMPARE(mine.depthM, guided.input.levels[i].depthM);
            QCOMPARE(mine.durationMin, guided.input.levels[i].durationMin);
            QCOMPARE(mine.cylinderIndex, guided.input.levels[i].cylinderIndex);
            QVERIFY(mine == guided.input.levels[i]);
        }
        // Setpoints, switch depths, gradient factors, rates: all but the proposal's mark.
        auto settings = tech.settings;
        // The two marks on the gas set are judged above and may differ from the guided input. They
        // are copied over so that the equality below speaks for the other settings.
        settings.gasSetProposed = guided.input.settings.gasSetProposed;
        settings.gasSetAccepted = guided.input.settings.gasSetAccepted;
        QVERIFY(settings == guided.input.settings);
        const auto& result = session->plans().result();
        QVERIFY(!result.error);
        QCOMPARE(result.runtimeMin, guided.result.runtimeMin);
        QCOMPARE(result.decoTimeMin, guided.result.decoTimeMin);
        QCOMPARE(result.stopTimeMin, guided.result.stopTimeMin);
        QCOMPARE(result.cns, guided.result.cns);
    }

    // Asks from which mode's interview a saved plan can be reopened. The answer depends on the
    // interview still holding that plan, not on the plan being in the saved list.
    void aGuidedPlanReopensInItsInterview() {
        Folders folders;
        Session session(folders);
        builtRec(*session.store);
        auto& model = session->guided().duzedurid();
        const auto saved = model.savePlan(ProvMode::rec, "Reef 18");
        QCOMPARE(session->guided().savedFromMode(saved.id), std::optional(ProvMode::rec));
        // A plan saved in the technical form reopens there.
        session->plans().newTechPlan(false);
        session->plans().saveCurrent();
        QVERIFY(!session->guided().savedFromMode(session->tech().id));
        // A new interview of the mode no longer holds the saved plan's answers.
        model.newPlan(ProvMode::rec);
        QVERIFY(!session->guided().savedFromMode(saved.id));
    }

    void aChangeOfUnitsNeverChangesAGuidedPlanSilently() {
        // Unanswered defaults are one round figure per unit system (a 50 bar reserve, 750 psi;
        // a 200 bar fill, 3000 psi): a plan built in one system is shown out of date in the
        // other, and an answered figure keeps its stored value and its plan.
        struct UnitsBack {
            // The unit system is shared by the whole process. Restoring it in a destructor also
            // works when a check fails, since the macros then return early. It is declared before
            // the session, so it is destroyed after it and the session ends in the units it last
            // had.
            ostrakel::UnitSystem system = ostrakel::Units::system();
            ~UnitsBack() { ostrakel::Units::set(system); }
        } back;
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        // Maps the tree again on each call, so unanswered figures come out as the defaults of the
        // units in force at that moment.
        const auto planned = [&] {
            return ostrakel::DuzeduridMapper::input(model.tree(ProvMode::rec),
                                                    session->guided().duzeduridContext());
        };
        // Writes a pressure in the current units and removes the narrow no-break space that groups
        // thousands, so 3000 psi compares as plain "3000".
        const auto shown = [](double bar) {
            return QString::fromStdString(
                       ostrakel::Units::number(bar, ostrakel::UnitQuantity::pressure))
                .remove(QChar(0x202F));
        };
        QVERIFY(!builtRec(*session.store).stale);
        QCOMPARE(shown(planned().settings.reserveBar), QString("50"));
        QCOMPARE(shown(planned().cylinders.front().startPressureBar), QString("200"));

        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        // No answer was touched, yet the plan is out of date: its reserve default moved from 50
        // bar to 750 psi, which is about 51.7 bar.
        QVERIFY(model.tree(ProvMode::rec).stale.has_value());
        QCOMPARE(shown(planned().settings.reserveBar), QString("750"));
        QCOMPARE(shown(planned().cylinders.front().startPressureBar), QString("3000"));
        QVERIFY(!builtRec(*session.store).stale);

        // Answered: the reserve stays 750 psi back in metric (51.7 bar, not 50).
        model.edit(ProvMode::rec, ostrakel::ProvNode::gas, [&](ostrakel::TreeAnswers a) {
            // Stores the figure the default gives right now as the diver's answer. From here on it
            // is a fixed value in bar and no longer follows the units.
            a.reserveBar = planned().settings.reserveBar;
            return a;
        });
        // Kept in bar, so the check after the change back compares the stored value and not a
        // rounded display of it.
        const double answered = *model.tree(ProvMode::rec).answers.reserveBar;
        builtRec(*session.store);
        session->kits().setUnits(ostrakel::UnitSystem::metric);
        QCOMPARE(planned().settings.reserveBar, answered);
        // The fill was never answered, so the plan still goes out of date.
        QVERIFY(model.tree(ProvMode::rec).stale.has_value());
        QCOMPARE(shown(planned().cylinders.front().startPressureBar), QString("200"));
    }

    void aSavedGuidedPlanKeepsEveryFigureOverAUnitChange() {
        // Saved, the plan's figures are the diver's: over a change of units its mapping keeps
        // every setting and fill it was saved with (the round defaults of the new units are for
        // new plans), so the plan stays the one saved and is not out of date.
        struct UnitsBack {
            ostrakel::UnitSystem system = ostrakel::Units::system();
            ~UnitsBack() { ostrakel::Units::set(system); }
        } back;
        for (const auto mode : {ProvMode::rec, ProvMode::ocTech}) {
            const auto label = std::to_string(static_cast<int>(mode));
            // Set on each pass, because the one before ends in imperial units and the plan must be
            // built and saved in metric.
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
            Folders folders;
            Session session(folders);
            auto& model = session->guided().duzedurid();
            model.selectMode(mode);
            model.update(mode, [](ostrakel::ModeTree tree) {
                auto& a = tree.answers;
                a.depth = 30;
                a.time = 18;
                a.gfLow = 40;
                a.gfHigh = 85;
                a.recGas = "EAN32";
                a.recCylinder = "12";
                a.water = "salt";
                a.altitudeM = 1200;
                return tree;
            });
            // The technical mode gets its gases from the calculated branch, so that branch is
            // chosen before planning; the recreational one uses the gas and cylinder answered
            // above.
            if (mode != ProvMode::rec) {
                model.selectBranch(mode, ostrakel::GasBranch::calc);
            }
            model.computePlan(mode, true, mode != ProvMode::rec);
            QVERIFY2(model.tree(mode).summary, label.c_str());
            const auto saved = session->guided().savePlan(mode, "Reef");
            QCOMPARE(model.savedPlanId(mode), std::optional(saved.id));

            session->kits().setUnits(ostrakel::UnitSystem::imperial);
            // Read before the plan is computed again, so it tells what the change of units alone
            // did. It is checked further down, after the comparison that names the settings that
            // moved.
            const bool staleByUnits = model.tree(mode).staleByUnits;
            model.computePlan(mode, true, mode != ProvMode::rec);
            const auto planned =
                ostrakel::DuzeduridMapper::input(model.tree(mode), model.context());
            const auto was = ostrakel::toJson(saved.settings);
            const auto now = ostrakel::toJson(planned.settings);
            std::string moved;
            // Collects the names of changed settings with old and new value, so a failure says
            // which one moved. It goes through the saved keys only; a key found just in the new
            // settings is left to the full comparison after it.
            for (const auto& [key, value] : was.items()) {
                if (!now.contains(key) || now.at(key) != value) {
                    moved += key + " " + value.dump() + " -> " +
                             (now.contains(key) ? now.at(key).dump() : "none") + "; ";
                }
            }
            QVERIFY2(moved.empty(), (label + ": " + moved).c_str());
            QVERIFY2(planned.settings == saved.settings, label.c_str());
            QCOMPARE(planned.cylinders.size(), saved.cylinders.size());
            for (std::size_t i = 0; i < saved.cylinders.size(); ++i) {
                QCOMPARE(planned.cylinders[i].startPressureBar,
                         saved.cylinders[i].startPressureBar);
            }
            QVERIFY2(!staleByUnits, label.c_str());
            QCOMPARE(model.savedPlanId(mode), std::optional(saved.id));
            if (mode != ProvMode::rec) {
                continue;
            }
            // The field's cubic feet are those of the saved fill, 12 L at 200 bar, both ways.
            const auto context = model.context();
            const double fill = ostrakel::DuzeduridMapper::recFillBar(model.tree(mode), context);
            QCOMPARE(fill, 200.0);
            // 12 litres at 200 bar hold 2400 litres, or 84.75 cubic feet, shown as 85. Going back,
            // 85 cubic feet at 200 bar are about 12.03 litres, so "12". With the 3000 psi default,
            // about 206.8 bar, the same cylinder would come to nearly 88.
            QCOMPARE(
                ostrakel::PlanCodes::recCylinderField(model.tree(mode).answers.recCylinder, fill),
                std::string("85"));
            QCOMPARE(ostrakel::PlanCodes::recCylinderLitres("85", fill),
                     std::optional<std::string>("12"));
            // A new plan of the mode is nobody's yet: the round figures of the units again.
            model.newPlan(mode);
            const auto fresh = ostrakel::DuzeduridMapper::input(model.tree(mode), model.context());
            // The new plan is made while imperial units are in force, so its fill is the round
            // imperial default and not the 200 bar of the saved plan.
            QCOMPARE(fresh.cylinders.front().startPressureBar,
                     ostrakel::Units::roundDefault(200, ostrakel::UnitQuantity::pressure));
            QCOMPARE(fresh.settings.reserveBar,
                     ostrakel::Units::roundDefault(50, ostrakel::UnitQuantity::pressure));
        }
    }

    // Saves the same interview several times with different dives. The saved plan is replaced in
    // place and keeps its id; the message names both versions, and undoing puts the replaced one
    // beside the new one.
    void aSaveInPlaceOfAnotherVersionOfTheDiveSaysSoAndOffersItBack() {
        Folders folders;
        Session session(folders);
        auto& store = *session.store;
        const auto language = ostrakel::I18n::language();
        // The message is searched for English phrases below, so the language is fixed for this
        // test and set back at its end.
        store.kits().changeLanguage("en");
        auto& model = store.guided().duzedurid();
        // Answers depth and time, plans the dive and returns its title. Used as an argument of
        // savePlan it runs before the save, so the save finds the new plan already computed.
        const auto planned = [&](double depth, double time) {
            model.selectMode(ProvMode::rec);
            model.edit(ProvMode::rec, ostrakel::ProvNode::dt, [=](ostrakel::TreeAnswers a) {
                a.depth = depth;
                a.time = time;
                return a;
            });
            model.computePlan(ProvMode::rec, true, false);
            return ostrakel::PlanCodes::planName(model.shownTree(ProvMode::rec), model.context(),
                                                 ostrakel::PlanCodes::isRu());
        };
        const auto has = [&store](const std::string& part) {
            return store.message().find(part) != std::string::npos;
        };
        const auto first = store.guided().savePlan(ProvMode::rec, planned(18, 40));
        QVERIFY2(has("saved to My plans") && !has("in place of"), store.message().c_str());
        QVERIFY(!store.showUndoMessage());
        // The same plan saved again loses nothing.
        store.guided().savePlan(ProvMode::rec, planned(18, 40));
        QCOMPARE(store.saved().size(), std::size_t{1});
        QVERIFY2(!has("in place of"), store.message().c_str());
        QVERIFY(!store.showUndoMessage());

        const auto second = store.guided().savePlan(ProvMode::rec, planned(30, 20));
        QVERIFY(second.name != first.name);
        QCOMPARE(second.id, first.id);
        QCOMPARE(store.saved().size(), std::size_t{1});
        QVERIFY(store.showUndoMessage());
        QVERIFY2(has(second.name) && has("in place of") && has(first.name),
                 store.message().c_str());
        store.plans().undoPlanChange();
        // Undo does not take the new version away. The replaced one comes back as a second entry
        // after it and under a new id, as its old id still belongs to the plan that took its
        // place.
        QCOMPARE(store.saved().size(), std::size_t{2});
        QCOMPARE(store.saved()[0].id, second.id);
        auto back = store.saved()[1];
        QVERIFY(back.id != first.id);
        QCOMPARE(back.name, first.name);
        QCOMPARE(back.levels.size(), first.levels.size());
        QCOMPARE(back.levels.front().depthM, first.levels.front().depthM);
        QCOMPARE(back.levels.front().durationMin, first.levels.front().durationMin);

        // Declined, the offer is gone and nothing comes back.
        store.guided().savePlan(ProvMode::rec, planned(25, 30));
        QVERIFY(store.showUndoMessage());
        // Dropping the kept version first leaves the following undo with nothing to restore, so
        // the list stays at two plans.
        store.plans().dropPlanBeforeChange();
        store.plans().undoPlanChange();
        QCOMPARE(store.saved().size(), std::size_t{2});
        store.kits().changeLanguage(language);
    }

    // A cave plan can differ in its cave figures alone, so the check for "another version" must
    // look beyond depth, time and gas. It must also ignore identifiers that are drawn anew at each
    // mapping.
    void aCavePlanSavedAgainWithOtherCaveFiguresIsAnotherVersion() {
        Folders folders;
        Session session(folders);
        auto& store = *session.store;
        const auto language = ostrakel::I18n::language();
        store.kits().changeLanguage("en");
        auto& model = store.guided().duzedurid();
        model.selectMode(ProvMode::vizu);
        model.edit(ProvMode::vizu, ostrakel::ProvNode::gas, [](ostrakel::TreeAnswers a) {
            a.branch = ostrakel::GasBranch::calc;
            return a;
        });
        // Sets the turn rule, plans and saves. The name is the same for each save, so a
        // replacement cannot be noticed by its title.
        const auto saved = [&](ostrakel::TurnRule rule) {
            model.edit(ProvMode::vizu, ostrakel::ProvNode::rule, [rule](ostrakel::TreeAnswers a) {
                a.gasRule = rule;
                return a;
            });
            model.computePlan(ProvMode::vizu, true, false);
            return store.guided().savePlan(ProvMode::vizu, "Cave line");
        };
        const auto replaced = [&store] {
            return store.message().find("in place of") != std::string::npos;
        };
        const auto first = saved(ostrakel::TurnRule::thirds);
        QVERIFY(first.vizu && model.tree(ProvMode::vizu).summary);
        QVERIFY2(!replaced(), store.message().c_str());
        // Mapped again, the line draws new point identifiers: still the same plan.
        saved(ostrakel::TurnRule::thirds);
        QVERIFY2(!replaced(), store.message().c_str());
        QVERIFY(!store.showUndoMessage());
        // Only the cave's turn rule differs: the depth, the time and the gas are the same.
        const auto second = saved(ostrakel::TurnRule::quarter);
        QCOMPARE(second.id, first.id);
        QVERIFY(second.vizu && second.vizu->turnRule == ostrakel::TurnRule::quarter);
        QVERIFY2(replaced(), store.message().c_str());
        QVERIFY(store.showUndoMessage());
        store.plans().undoPlanChange();
        QCOMPARE(store.saved().size(), std::size_t{2});
        // The version brought back still holds the thirds rule, so the cave part was kept with the
        // replaced plan and not only its dive figures.
        QVERIFY(store.saved()[1].vizu &&
                store.saved()[1].vizu->turnRule == ostrakel::TurnRule::thirds);
        store.kits().changeLanguage(language);
    }

    // A plan opened from the guided planner has a title made from its figures. When the depth
    // changes in the full form, saving must renew that title in three places: the saved plan, the
    // plan on screen and the form's own record.
    void guidedTitleOnSave() {
        Folders folders;
        Session session(folders);
        builtRec(*session.store);
        session->guided().openDuzeduridFullForm(ProvMode::rec);
        // Copied before the plan changes, since the expected title is worked out from this first
        // one and the deeper plan.
        const auto opened = session->tech().name;
        auto plan = session->tech();
        plan.levels.front().depthM += 2;
        session->setTech(plan);
        QVERIFY(session.settled());
        session->plans().saveCurrent();
        QVERIFY(!session->saved().empty());
        // The depth in the title follows the deeper bottom; the form keeps the new title.
        const auto expected = ostrakel::PlanCodes::retitled(opened, plan);
        // The new title must differ from the first one. Otherwise the comparisons below would hold
        // even if saving left the title alone.
        QVERIFY(expected && *expected != opened);
        QCOMPARE(session->saved().front().name, *expected);
        QCOMPARE(session->tech().name, *expected);
        QCOMPARE(session->guided().duzeduridFullForm()->second.name, *expected);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code is included at the end, where the class is already complete.
TREVANOR_QT_MAIN(StoreGuidedTest)
} // namespace trevanor::tests::store_guided_test
#include "store_guided_test.moc"
