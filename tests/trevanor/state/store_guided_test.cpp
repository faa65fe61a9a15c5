// The guided planner's bridge of the state: its one model, breathing rates, a kit cylinder's
// new pressure and the plans it touches, a logged guided dive (and one that cannot be saved),
// the first-run questionnaire, the full form opened and closed, and the guided title on save.
#include "store_fixture.hpp"

#include "ostrakel/docs/kit_review.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/onboarding_answers.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/plan_texts.hpp"
#include "ostrakel/model/equipment_kit.hpp"

#include <filesystem>

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;
using ostrakel::ProvMode;

namespace {

ostrakel::ModeTree builtRec(Store& store) {
    auto& model = store.duzedurid();
    model.computePlan(ProvMode::rec, true, false);
    return model.tree(ProvMode::rec);
}

} // namespace

class StoreGuidedTest : public QObject {
    Q_OBJECT

private slots:
    void oneModelAndItsContext() {
        Folders folders;
        Session session(folders);
        auto* first = &session->duzedurid();
        QCOMPARE(&session->duzedurid(), first);
        QSignalSpy heard(session.store.get(), &Store::duzeduridChanged);
        first->selectMode(ProvMode::ocTech);
        QVERIFY(heard.count() >= 1);
        const auto context = session->duzeduridContext();
        QCOMPARE(context.gear, session->equipment());
        QVERIFY(!context.lastPlan("anything"));
        QVERIFY(folders.exists("duzedurid.json"));
    }

    void breathingRatesSnap() {
        Folders folders;
        Session session(folders);
        struct Case {
            double bottom, deco, wantBottom, wantDeco;
        } cases[] = {{4.7, 13.26, 5, 13.5}, {13.25, 60, 13.5, 50}, {22.2, 14.9, 22, 15}};
        for (const auto& c : cases) {
            session->applySac(c.bottom, c.deco);
            QCOMPARE(session->planDefaults().sacBottom, c.wantBottom);
            QCOMPARE(session->planDefaults().sacDeco, c.wantDeco);
        }
        QSignalSpy changed(session.store.get(), &Store::changed);
        session->applySac(22.1, 15.2); // the same after snapping
        QCOMPARE(changed.count(), 0);
    }

    void gearPressureChanges() {
        Folders folders;
        Session session(folders);
        auto kit = ostrakel::EquipmentKit::captured(PlanInput::sampleTech());
        kit.name = "Twinset";
        session->upsertKit(kit, true);
        const auto refs = ostrakel::DuzeduridGear::refs(session->equipment());
        QVERIFY(!refs.empty());
        const auto ref = refs.front();
        auto plan = PlanInput::sampleTech();
        plan.cylinders = session->equipment().front().cylinders;
        session->setSaved({plan});

        QVERIFY(session->gearTitle(ref).starts_with("Twinset \u00b7 " + ref.gas + " "));
        auto gone = ref;
        gone.kitId = ostrakel::Uuid::random().text();
        QVERIFY(session->gearTitle(gone).starts_with(ref.gas + " "));

        QVERIFY(session->changeGearPressure(ref, ref.bar).empty());
        QCOMPARE(session->equipment().front().cylinders, kit.cylinders);
        const auto touched = session->changeGearPressure(ref, ref.bar + 20);
        QCOMPARE(touched.size(), std::size_t{1});
        QCOMPARE(session->equipment().front().cylinders.front().startPressureBar, ref.bar + 20);
        const auto made = session->recalcPlansWithGear(ref, ref.bar + 20, {plan.id});
        QCOMPARE(made.size(), std::size_t{1});
        QCOMPARE(session->saved().size(), std::size_t{2});
        QCOMPARE(session->saved().front().id, made.front().id);
        QCOMPARE(session->duzedurid().versionOf(made.front().id), std::int64_t{2});
    }

    void loggingAGuidedDive() {
        Folders folders;
        Session session(folders);
        const auto tree = builtRec(*session.store);
        QVERIFY(tree.summary);
        const auto run = ostrakel::DuzeduridMapper::run(tree, session->duzedurid().context());
        const auto before = session->log().size();
        QVERIFY(session->addLogFromDuzedurid(run, tree));
        QCOMPARE(session->log().size(), before + 1);
        const auto name = tree.answers.site
                              ? *tree.answers.site
                              : ostrakel::PlanCodes::planName(tree, ostrakel::PlanCodes::isRu());
        QVERIFY2(session->message() == ostrakel::PT::divedDone(name), session->message().c_str());

        // A save that fails takes the entry back out, so trying again logs it once: a folder
        // standing where the log file goes makes every write of it fail.
        namespace fs = std::filesystem;
        fs::remove(folders.file("divelog.json"));
        fs::create_directory(folders.file("divelog.json"));
        QVERIFY(!session->addLogFromDuzedurid(run, tree));
        QCOMPARE(session->log().size(), before + 1);
        fs::remove(folders.file("divelog.json"));
    }

    void firstRunQuestionnaire() {
        Folders folders;
        Session session(folders);
        session->finishOnboarding(std::nullopt, ProvMode::rec);
        QVERIFY(session->duzedurid().file().state.onboardingDone);
        QCOMPARE(session->duzedurid().activeMode(), std::optional(ProvMode::rec));
        QVERIFY(session->equipment().empty());

        ostrakel::OnboardingAnswers answers;
        answers.training = {"nx"};
        answers.mainCylinder = "single12";
        answers.sac = "own";
        answers.sacBottom = 17.3;
        session->finishOnboarding(answers, ProvMode::ocTech);
        QCOMPARE(session->equipment().size(), std::size_t{1});
        QCOMPARE(session->planDefaults().mainKitId, std::optional(session->equipment().front().id));
        QCOMPARE(session->planDefaults().sacBottom, 17.5);
        const auto kit = session->equipment().front();
        session->finishOnboarding(answers, std::nullopt);
        QCOMPARE(session->equipment().size(), std::size_t{1});
        QCOMPARE(session->equipment().front().id, kit.id);

        // The review variant names the dive computer unless the profile has one.
        ostrakel::OnboardingReviewResult review;
        answers.computer = "garmin";
        session->finishOnboarding(answers, std::nullopt, &review);
        QVERIFY(session->profile().computer.has_value());
        const auto named = *session->profile().computer;
        answers.computer = "suunto";
        session->finishOnboarding(answers, std::nullopt, &review);
        QCOMPARE(*session->profile().computer, named);
    }

    void fullFormOpenedAndClosed() {
        Folders folders;
        Session session(folders);
        auto& model = session->duzedurid();
        const auto tree = builtRec(*session.store);
        session->openDuzeduridFullForm(ProvMode::rec);
        QVERIFY(session->duzeduridFullForm());
        QCOMPARE(session->tech().name,
                 ostrakel::PlanCodes::planName(tree, ostrakel::PlanCodes::isRu()));

        // Closing unchanged leaves the tree as it was.
        session->closeDuzeduridFullForm();
        QVERIFY(!session->duzeduridFullForm());
        QCOMPARE(model.tree(ProvMode::rec), tree);

        // A deeper bottom is carried back and the built plan needs a recalculation.
        session->openDuzeduridFullForm(ProvMode::rec);
        auto plan = session->tech();
        plan.levels.front().depthM += 3;
        session->setTech(plan);
        session->closeDuzeduridFullForm();
        QVERIFY(model.tree(ProvMode::rec).stale);
    }

    void guidedTitleOnSave() {
        Folders folders;
        Session session(folders);
        builtRec(*session.store);
        session->openDuzeduridFullForm(ProvMode::rec);
        const auto opened = session->tech().name;
        auto plan = session->tech();
        plan.levels.front().depthM += 2;
        session->setTech(plan);
        QVERIFY(session.settled());
        session->saveCurrent();
        QVERIFY(!session->saved().empty());
        const auto expected = ostrakel::PlanCodes::retitled(opened, session->tech());
        if (expected && *expected != opened) {
            QCOMPARE(session->saved().front().name, *expected);
            QCOMPARE(session->duzeduridFullForm()->second.name, *expected);
        } else {
            QCOMPARE(session->saved().front().name, opened);
        }
    }
};

QTEST_MAIN(StoreGuidedTest)
#include "store_guided_test.moc"
