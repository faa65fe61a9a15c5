// The guided planner model with a manual executor: creation and its one road of changes, marks,
// the computing slot (a request while computing, edits during a run, five changed runs, the
// fast road, the time-out), recalculation, refresh order, the run cache, the gas step and saving.
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/support/scoped_globals.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <deque>
#include <fstream>
#include <limits>
#include <set>

namespace ostrakel_tests::duzedurid_view_model_test_cpp {

namespace {

using namespace ostrakel;
using tests::TempDir;
using F = DuzeduridField;

// Exercises the guided planner's model with work that runs when a test says so. The executor parks
// main, worker and timer tasks in three queues, so a test can change a tree between a request and
// its result. The rig builds the model on a temporary folder, answers its hooks from plain members
// and logs the fields it reports. A typical test makes the rig, asks for a plan, steps or drains
// the workers and compares trees, marks or files, and reopening shows what reached the disk. Units
// and language are global, so a scope has to be in place before plans or texts are made.
class ManualExecutor : public DuzeduridExecutor {
public:
    // The task is queued even when the caller is already on the main thread. It runs inside a
    // later step(), after that step's worker task, which gives a test room to look at the state in
    // between.
    void main(std::function<void()> task) override { mains.push_back(std::move(task)); }
    void background(std::function<void()> task) override { workers.push_back(std::move(task)); }
    // The delay is ignored: a write delay and a time-out land in the same queue, and both run when
    // a test calls fireTimers(). No test has to wait in real time.
    void mainAfter(std::chrono::milliseconds, std::function<void()> task) override {
        timers.push_back(std::move(task));
    }
    /// One worker task, then what it queued on the main thread.
    bool step() {
        // Without a worker task nothing runs at all, not even waiting main tasks. They stay queued
        // until a step that has a worker to run.
        if (workers.empty()) {
            return false;
        }
        // The task leaves the queue before it runs, so whatever it queues goes behind the workers
        // already waiting, and the queue's size no longer counts it.
        auto task = std::move(workers.front());
        workers.pop_front();
        task();
        // The queue is read again on each pass, so a main task queued by another main task still
        // runs in this step. A worker queued from here waits for the next step, which is why a run
        // repeated after an edit counts as a second one.
        while (!mains.empty()) {
            auto m = std::move(mains.front());
            mains.pop_front();
            m();
        }
        return true;
    }
    // The count is what tests use to tell a computed answer from a kept one: 1 means a worker ran,
    // 0 means the model answered without one. Timers are not fired, so a gathered write or a
    // time-out stays pending after a drain.
    int drain() {
        int n = 0;
        while (step()) {
            ++n;
        }
        return n;
    }
    // The waiting timers are moved out first. A timer set by one of them goes into the emptied
    // queue and waits for the next call, and the loop does not walk a queue that is growing under
    // it.
    void fireTimers() {
        auto fired = std::move(timers);
        timers.clear();
        for (auto& t : fired) {
            t();
        }
    }
    std::deque<std::function<void()>> mains, workers, timers;
};

// Members are destroyed in reverse order, so the model goes before the executor, the saved plans
// and the store it was created on, and the folder goes last. The hooks hold this rig's address, so
// a rig has to stay where it was made.
struct Rig {
    TempDir dir;
    std::unique_ptr<JSONFileStore> store = std::make_unique<JSONFileStore>(dir.path());
    std::vector<PlanInput> saved;
    // Counts how often the model asks for the recreational seed, which shows whether an opening
    // took the file for an unmigrated one.
    int recCalls = 0;
    std::vector<std::string> failures;
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<DuzeduridViewModel> model;
    std::vector<F> heard;
    // Copied into the hooks by make(), so a test has to set it before that call. It lasts over
    // reopen(), which builds the hooks again.
    std::chrono::milliseconds writeDelay{0};

    void make() {
        DuzeduridViewModel::Hooks hooks;
        // Each call copies the list as it stands, so a plan a test adds to or clears from `saved`
        // is seen at the model's next read without telling the model.
        hooks.plans = [this] { return std::make_shared<const std::vector<PlanInput>>(saved); };
        hooks.addPlan = [this](const PlanInput& p) {
            // Any entry with the same id goes before the plan is put at the front. The list
            // therefore keeps one entry per id, latest first: saving a stored plan again moves it
            // to the front and leaves the size unchanged.
            std::erase_if(saved, [&](const PlanInput& q) { return q.id == p.id; });
            saved.insert(saved.begin(), p);
        };
        hooks.rec = [this] {
            ++recCalls;
            // The 18 comes back as the recreational depth in the creation test, and as the depth a
            // revert returns to in the recalculation test. Changing it here breaks both.
            return std::optional<RecSeed>(RecSeed{18, 45});
        };
        hooks.context = [] {
            const auto sample = PlanInput::sampleTech();
            return DuzeduridContext(sample.settings, sample.env);
        };
        // A constant time keeps whatever the model takes from the clock the same on each run and
        // on each day.
        hooks.clock = [] { return Date::fromSecondsSince1970(1'700'000'000); };
        hooks.saveFailed = [this](const std::string& t) { failures.push_back(t); };
        hooks.writeDelay = writeDelay;
        model = DuzeduridViewModel::create(*store, std::move(hooks), executor);
        // The listener is attached once the model exists, so fields reported during creation are
        // not in `heard`. Counts start from a finished model.
        model->listen([this](F f) { heard.push_back(f); });
    }
    int count(F f) const { return static_cast<int>(std::count(heard.begin(), heard.end(), f)); }
    // The model has to go before its store is replaced, since it was created on a reference to
    // that store and may still write as it ends. The log is cleared after that, so it holds what
    // the new model reports. Saved plans, failures, the seed count and the executor's queues carry
    // over.
    void reopen() {
        model.reset();
        store = std::make_unique<JSONFileStore>(dir.path());
        heard.clear();
        make();
    }
};

// Takes the answers by value and changes the depth alone, so an edit made with it cannot touch the
// time or the gases by accident.
AnswerChange depthTo(double d) {
    return [d](TreeAnswers a) {
        a.depth = d;
        return a;
    };
}

TEST(DuzeduridViewModel, CreationMigratesOnceAndEqualChangesAreSilent) {
    Rig rig;
    rig.make();
    // A new folder holds no planner file, so creation asks for the seed once, stores the migrated
    // state and builds the recreational tree from it.
    EXPECT_EQ(rig.recCalls, 1);
    EXPECT_TRUE(rig.model->file().migrated164);
    EXPECT_EQ(rig.model->tree(ProvMode::rec).answers.depth, 18);
    EXPECT_TRUE(rig.model->showOnboarding());
    // The file's write time is taken before reopening. An equal time afterwards shows that opening
    // a migrated file reads it without writing it again.
    const auto stamp = std::filesystem::last_write_time(rig.dir.path() / "duzedurid.json");

    rig.reopen();
    EXPECT_EQ(rig.recCalls, 1) << "a migrated file does not ask for the seed";
    EXPECT_EQ(std::filesystem::last_write_time(rig.dir.path() / "duzedurid.json"), stamp);

    // The change hands back the same tree, so no file notice is sent. A listener can count on a
    // notice meaning that something differs.
    rig.model->update(ProvMode::rec, [](ModeTree t) { return t; });
    EXPECT_EQ(rig.count(F::file), 0);
    // Reading a mode that has no stored tree gives an equal tree each time and does not add the
    // mode to the state. Looking at a mode must not turn into a stored plan.
    const auto unstored = rig.model->tree(ProvMode::ccrTech);
    EXPECT_EQ(rig.model->tree(ProvMode::ccrTech), unstored);
    EXPECT_FALSE(rig.model->file().state.modes.contains(ProvMode::ccrTech));

    // Empty answers and no chosen mode are the skipped introduction: it counts as done, leaves no
    // details about the diver, opens no mode, and sends one file notice for the whole change.
    rig.model->finishOnboarding(OnboardingAnswers{}, std::nullopt);
    EXPECT_TRUE(rig.model->file().state.onboardingDone);
    EXPECT_FALSE(rig.model->file().state.about);
    EXPECT_FALSE(rig.model->activeMode());
    EXPECT_EQ(rig.count(F::file), 1);
    rig.reopen();
    EXPECT_TRUE(rig.model->file().state.onboardingDone);
}

TEST(DuzeduridViewModel, NewPlanKeepsTheCaveCircuitAndDropsOnlyItsSavedId) {
    Rig rig;
    rig.make();
    // The circuit is a choice about the diver's set-up, not about one dive, so a new cave plan has
    // to keep it while the other answers start again.
    rig.model->update(ProvMode::vizu,
                      [](ModeTree t) { return Duzedurid::setCircuit(t, ProvCircuit::ccr); });
    rig.model->edit(ProvMode::ocTech, ProvNode::dt, depthTo(60));
    rig.model->savePlan(ProvMode::ocTech, "A");
    rig.model->newPlan(ProvMode::vizu);
    EXPECT_EQ(rig.model->tree(ProvMode::vizu).answers.circuit, ProvCircuit::ccr);
    EXPECT_EQ(rig.model->activeMode(), ProvMode::vizu);
    rig.model->newPlan(ProvMode::ocTech);
    // The depth was set to 60 above, so reading the mode's default here shows that the new plan
    // discarded the edit. The expected value is taken from the defaults, which lets them change
    // without touching this test.
    EXPECT_EQ(rig.model->tree(ProvMode::ocTech).answers.depth,
              Duzedurid::defaultAnswers(ProvMode::ocTech).depth);
    // Cleared so that index 0 is the first notice of the newPlan() call below.
    rig.heard.clear();
    rig.model->newPlan(ProvMode::rec);
    // An assertion rather than an expectation, because the lines below index the list and would
    // read past its end on a shorter one. Further notices after the first three are allowed.
    ASSERT_GE(rig.heard.size(), 3u);
    EXPECT_EQ(rig.heard[0], F::file);
    EXPECT_EQ(rig.heard[1], F::lastDiff);
    EXPECT_EQ(rig.heard[2], F::savedIdFor);
}

TEST(DuzeduridViewModel, MarksLoadByModeAndWriteOnlyOnChange) {
    Rig rig;
    const char* summary =
        R"({"runtime":40,"tts":10,"cns":5,"otu":20,"gas":[],"warnings":[],"team":[]})";
    // The input mixes good and bad entries: a mode key in the wrong case, a pending gear change
    // with just one of its fields, and a top-level key the model does not know. The first two are
    // left out on loading, and the last is carried through.
    rig.dir.write(
        "duzedurid-marks.json",
        std::string(R"({"saved":{"ocTech":)") + summary + R"(,"OCTECH":)" + summary +
            R"(},"dived":{},"savedId":{"ocTech":"x"},"gearPending":{"kitId":"k"},"keep":1})");
    rig.make();
    EXPECT_EQ(rig.model->savedFor().size(), 1u);
    EXPECT_EQ(rig.model->savedIdFor().at(ProvMode::ocTech), "x");
    EXPECT_FALSE(rig.model->gearPendingRaw());
    const auto before = std::filesystem::last_write_time(rig.dir.path() / "duzedurid-marks.json");
    EXPECT_EQ(std::filesystem::last_write_time(rig.dir.path() / "duzedurid-marks.json"), before);

    rig.model->setGearPending(std::nullopt);
    rig.model->markDived(ProvMode::ccrTech); // no summary: nothing
    EXPECT_TRUE(rig.model->divedFor().empty());

    auto p = PlanInput::sampleTech();
    rig.saved = {p};
    // One listed id belongs to a saved plan and the other to none. gearPending() gives the list
    // cut down to plans that still exist, while gearPendingRaw() keeps both entries as they were
    // set.
    GearPending pending{"k", "c", "EAN32", 12, 200, 232, {p.id.text(), "deleted"}};
    rig.model->setGearPending(pending);
    ASSERT_TRUE(rig.model->gearPending());
    EXPECT_EQ(rig.model->gearPending()->planIds, std::vector<std::string>{p.id.text()});
    // Changed plans are given by lower-case id whatever case the pending entry used, so a caller
    // has to look them up in that form.
    EXPECT_EQ(rig.model->gearChanged(), std::set<std::string>{p.id.lowercaseText()});
    rig.model->setGearPending(GearPending{"k", "c", "EAN32", 12, 200, 232, {p.id.lowercaseText()}});
    EXPECT_TRUE(rig.model->gearPending()) << "identifiers compare without regard to case";
    rig.model->setGearPending(pending);
    // With no saved plan left, no listed id matches and the filtered value disappears. The raw
    // value stays, because the filter works on reading and does not alter what is stored.
    rig.saved.clear();
    EXPECT_FALSE(rig.model->gearPending());
    EXPECT_TRUE(rig.model->gearChanged().empty());
    EXPECT_EQ(rig.model->gearPendingRaw(), pending);

    rig.reopen();
    EXPECT_EQ(rig.model->gearPendingRaw(), pending);
    EXPECT_EQ(rig.model->savedFor().size(), 1u) << "the key that names no mode is not written back";
    // The file is parsed directly, since the model has no way to show a key it does not know.
    std::ifstream in(rig.dir.path() / "duzedurid-marks.json");
    const auto raw = nlohmann::json::parse(in);
    EXPECT_EQ(raw["keep"], 1) << "an unknown top-level key survives";
    EXPECT_EQ(raw["saved"].size(), 1u);
}

TEST(DuzeduridViewModel, ComputeRoadWithItsOneSlot) {
    Rig rig;
    rig.make();
    const auto mode = ProvMode::rec;
    // The slot is taken as soon as the call returns, before any worker has run. The requests for
    // another mode below therefore meet a busy model.
    rig.model->computePlanAsync(mode, true, false);
    EXPECT_EQ(rig.model->computing(), mode);
    rig.model->computePlanAsync(ProvMode::ocTech, false, false); // refused
    // Starts with a value, so finding it empty proves that the callback was called and was given
    // nothing. Starting empty would also pass if the callback were never reached. No step has run
    // yet, so the refusal comes within the call itself.
    std::optional<PlanDiff> refused{PlanDiff{{1, 1, 1, 1}, {1, 1, 1, 1}, {}}};
    rig.model->recalcAsync(ProvMode::ocTech, [&](std::optional<PlanDiff> d) { refused = d; });
    EXPECT_FALSE(refused);
    // The one worker belongs to the first request. Neither refused call left work behind that
    // would run later.
    EXPECT_EQ(rig.executor->workers.size(), 1u);

    // An edit during the run: its result is dropped and the edited tree is run again.
    rig.model->edit(mode, ProvNode::dt, depthTo(20));
    // The first worker planned the tree as it stood at the request and its result no longer fits.
    // The second planned the tree at 20 m, and that summary is the one stored.
    EXPECT_EQ(rig.executor->drain(), 2);
    EXPECT_FALSE(rig.model->computing());
    const auto t = rig.model->tree(mode);
    ASSERT_TRUE(t.summary);
    EXPECT_EQ(t.current, ProvNode::plan);
    EXPECT_EQ(t.answers.depth, 20);

    // Already computed: no run, the slot goes and comes back.
    rig.heard.clear();
    rig.model->computePlanAsync(mode, false, false);
    EXPECT_EQ(rig.executor->drain(), 0);
    EXPECT_EQ(rig.count(F::computing), 2);
    EXPECT_EQ(rig.count(F::file), 0);

    // Fast on an ocTech tree without gases stops at the gas step.
    rig.model->computePlanAsync(ProvMode::ocTech, true, false);
    EXPECT_EQ(rig.model->tree(ProvMode::ocTech).current, ProvNode::gas);
    EXPECT_FALSE(rig.model->computing());
    EXPECT_EQ(rig.executor->drain(), 0);
    // The stopped call moved the tree to its gas step, so a new plan puts it back to the start
    // before the same road is tried with the last argument true. That argument lets it go on to a
    // plan without chosen gases.
    rig.model->newPlan(ProvMode::ocTech);
    rig.model->computePlanAsync(ProvMode::ocTech, true, true);
    rig.executor->drain();
    EXPECT_TRUE(rig.model->tree(ProvMode::ocTech).summary);
}

TEST(DuzeduridViewModel, FiveChangedRunsStoreNothingAndAHungRunFreesTheSlot) {
    Rig rig;
    rig.make();
    const auto mode = ProvMode::rec;
    rig.model->computePlanAsync(mode, true, false);
    int runs = 0;
    while (!rig.executor->workers.empty()) {
        // The edit comes after the run was queued and before it is stepped, so each result belongs
        // to an older tree. The depths go 10, 11, 12, 13, 14, each different from the one before,
        // which makes each edit a real change.
        rig.model->edit(mode, ProvNode::dt, depthTo(10 + runs));
        rig.executor->step();
        ++runs;
    }
    // After the fifth changed run the model queues no further one, and that ends the loop. Without
    // such a limit, edits made faster than runs would hold the slot for good.
    EXPECT_EQ(runs, 5);
    EXPECT_FALSE(rig.model->tree(mode).summary);
    EXPECT_FALSE(rig.model->computing());

    rig.model->computePlanAsync(mode, false, false);
    ASSERT_EQ(rig.model->computing(), mode);
    // The worker is still queued, which stands for a run that hangs. Firing the timers lets the
    // time-out come first.
    rig.executor->fireTimers();
    EXPECT_FALSE(rig.model->computing()) << "freed at the time-out";
    rig.model->computePlanAsync(ProvMode::ocTech, true, true);
    EXPECT_EQ(rig.model->computing(), ProvMode::ocTech);
    // Workers run in the order they were queued, so the timed-out recreational run finishes first,
    // while the slot belongs to the other mode. Its result must neither be stored nor free the
    // slot the second request holds.
    rig.executor->drain();
    EXPECT_FALSE(rig.model->tree(mode).summary) << "the late result is dropped";
    EXPECT_TRUE(rig.model->tree(ProvMode::ocTech).summary);
}

TEST(DuzeduridViewModel, RecalcAsyncDropsAResultForAChangedTree) {
    Rig rig;
    rig.make();
    const auto mode = ProvMode::rec;
    rig.model->computePlan(mode, true, false);
    ASSERT_TRUE(rig.model->tree(mode).summary);
    rig.model->edit(mode, ProvNode::dt, depthTo(25));
    ASSERT_TRUE(rig.model->tree(mode).stale);

    // Filled beforehand, so an empty value after the drain shows that the callback did run and was
    // given no difference.
    std::optional<PlanDiff> got{PlanDiff{{1, 1, 1, 1}, {1, 1, 1, 1}, {}}};
    rig.model->recalcAsync(mode, [&](std::optional<PlanDiff> d) { got = d; });
    // A recalculation whose tree changes under way ends with nothing, unlike computePlanAsync(),
    // which runs the edited tree again. The edit itself stays: the depth is 26 and the slot is
    // free.
    rig.model->edit(mode, ProvNode::dt, depthTo(26));
    rig.executor->drain();
    EXPECT_FALSE(got);
    EXPECT_FALSE(rig.model->computing());
    EXPECT_EQ(rig.model->tree(mode).answers.depth, 26);

    rig.model->recalcAsync(mode, [&](std::optional<PlanDiff> d) { got = d; });
    // The check for changes looks at the tree being recalculated. An edit to another mode does not
    // cost this one its result.
    rig.model->edit(ProvMode::ocTech, ProvNode::dt, depthTo(50)); // another mode
    rig.executor->drain();
    ASSERT_TRUE(got);
    EXPECT_EQ(rig.model->lastDiff(), got);
    EXPECT_TRUE(rig.model->tree(mode).prev);
    // The revert goes back to the plan before the recalculation, not to the last edit. Depths 25
    // and 26 were both typed after the plan at 18 m, so 18 comes back, and the difference is
    // cleared with it.
    rig.model->revert(mode);
    EXPECT_FALSE(rig.model->lastDiff());
    EXPECT_EQ(rig.model->tree(mode).answers.depth, 18);
}

TEST(DuzeduridViewModel, RefreshRunsInItsStatedOrderAndSkipsStaleTrees) {
    Rig rig;
    rig.make();
    for (const auto mode : {ProvMode::rec, ProvMode::ocTech, ProvMode::vizu}) {
        rig.model->computePlan(mode, true, true);
        ASSERT_TRUE(rig.model->tree(mode).summary) << rawValue(mode);
    }
    rig.model->computePlan(ProvMode::ccrTech, true, true);
    // A made-up summary set on each tree. Once a tree's summary differs from it, the refresh has
    // reached that tree, so no hook inside the model is needed to watch it.
    const PlanSummary marker{1, 1, 1, 1};
    for (const auto mode : {ProvMode::rec, ProvMode::ccrTech, ProvMode::ocTech, ProvMode::vizu}) {
        rig.model->update(mode, [&](ModeTree t) {
            t.summary = marker;
            return t;
        });
    }
    // Edited after the marker was set, so this tree is stale while still holding the marker. Its
    // plan waits for the diver to recalculate, and a refresh must leave it alone.
    rig.model->edit(ProvMode::ocTech, ProvNode::dt, depthTo(47));
    ASSERT_TRUE(rig.model->tree(ProvMode::ocTech).stale);
    std::vector<ProvMode> order;
    bool finished = false;
    rig.model->refreshPlansAsync([&] { finished = true; });
    // The trees are looked at after each single worker, so a mode enters the list at the step that
    // refreshed it. Draining at once would show which trees changed but not in what order. The
    // search keeps a mode from being entered twice.
    while (rig.executor->step()) {
        for (const auto& [mode, tree] : rig.model->file().state.modes) {
            if (tree.summary != marker &&
                std::find(order.begin(), order.end(), mode) == order.end()) {
                order.push_back(mode);
            }
        }
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(order, (std::vector{ProvMode::vizu, ProvMode::ccrTech, ProvMode::rec}))
        << "the stale ocTech tree is skipped";
    EXPECT_EQ(rig.model->tree(ProvMode::ocTech).summary, marker);
}

TEST(DuzeduridViewModel, RunCacheFollowsTheShownTreeAndTheBailoutChoice) {
    Rig rig;
    rig.make();
    const auto mode = ProvMode::rec;
    std::optional<DuzeduridRun> run;
    // Nothing has been planned yet, so there is no plan to run: no worker is queued and the result
    // stays empty.
    rig.model->runAsync(mode, [&](std::optional<DuzeduridRun> r) { run = std::move(r); });
    EXPECT_FALSE(run);
    EXPECT_EQ(rig.executor->drain(), 0);

    rig.model->computePlan(mode, true, false);
    rig.model->runAsync(mode, [&](std::optional<DuzeduridRun> r) { run = std::move(r); });
    EXPECT_EQ(rig.executor->drain(), 1);
    ASSERT_TRUE(run);
    EXPECT_TRUE(rig.model->cachedRun(mode));
    rig.model->runAsync(mode, [&](std::optional<DuzeduridRun> r) { run = std::move(r); });
    EXPECT_EQ(rig.executor->drain(), 0) << "served from the cache";

    rig.model->edit(mode, ProvNode::dt, depthTo(12));
    EXPECT_TRUE(rig.model->cachedRun(mode)) << "the plan as last built";
    // An edit leaves the kept run alone because the plan on show is still the one it came from.
    // The way of bailing out changes the run itself, so the kept one no longer answers the
    // question and is dropped.
    rig.model->setBailoutWay(mode, BailoutWay::retrace);
    EXPECT_FALSE(rig.model->cachedRun(mode));
}

TEST(DuzeduridViewModel, ARunOfTheStoredAnswersReplacesASummaryMadeInOtherUnits) {
    // Planned in feet, opened again in metres: the stops move to the metre grid, and the kept
    // summary's run time no longer belongs to the table the run shows.
    Rig rig;
    const auto mode = ProvMode::ocTech;
    std::optional<PlanSummary> imperial;
    {
        // Lives until the end of this block, so the feet scope is undone before the metre scope
        // below begins.
        const tests::ScopedUnits feet(UnitSystem::imperial);
        rig.make();
        rig.model->edit(mode, ProvNode::dt, [](TreeAnswers a) {
            a.depth = 60;
            a.time = 30;
            return a;
        });
        rig.model->computePlan(mode, true, true);
        imperial = rig.model->tree(mode).summary;
        ASSERT_TRUE(imperial);
        rig.model->markDived(mode);
    }
    const tests::ScopedUnits metres(UnitSystem::metric);
    rig.reopen();
    // Opening the file must not plan anything: the stored summary is shown as it is, and
    // runAsync() below is what brings it up to date.
    ASSERT_EQ(rig.model->tree(mode).summary, imperial) << "kept as stored";
    std::optional<DuzeduridRun> run;
    rig.model->runAsync(mode, [&](std::optional<DuzeduridRun> r) { run = std::move(r); });
    EXPECT_EQ(rig.executor->drain(), 1);
    ASSERT_TRUE(run);
    // Guards the test itself. If both unit systems gave the same run time, the comparisons below
    // would hold even if the summary were not replaced.
    ASSERT_NE(run->summary.runtime, imperial->runtime) << "the fixture plans alike in both";
    EXPECT_EQ(rig.model->tree(mode).summary, run->summary);
    EXPECT_FALSE(rig.model->tree(mode).stale);
    // The marks that name the plan by its summary follow it.
    ASSERT_TRUE(rig.model->divedFor().contains(mode));
    EXPECT_EQ(rig.model->divedFor().at(mode), run->summary);
    const auto cached = rig.model->cachedRun(mode);
    ASSERT_TRUE(cached) << "the run stays cached under the summary it gave";
    EXPECT_EQ(cached->summary, run->summary);
    // Storing the new summary must not make the kept run look out of date. The second request
    // finds it and queues no worker.
    rig.model->runAsync(mode, [&](std::optional<DuzeduridRun> r) { run = std::move(r); });
    EXPECT_EQ(rig.executor->drain(), 0);

    rig.reopen();
    EXPECT_EQ(rig.model->tree(mode).summary, run->summary) << "and is written";
    ASSERT_TRUE(rig.model->divedFor().contains(mode));
    EXPECT_EQ(rig.model->divedFor().at(mode), run->summary) << "with its mark";

    // While an edit is under way the plan shown is the one built before it: nothing is taken.
    rig.model->update(mode, [&](ModeTree t) {
        t.summary = imperial;
        return t;
    });
    rig.model->edit(mode, ProvNode::dt, depthTo(40));
    ASSERT_TRUE(rig.model->tree(mode).undo);
    rig.model->runAsync(mode, [&](std::optional<DuzeduridRun> r) { run = std::move(r); });
    rig.executor->drain();
    EXPECT_EQ(rig.model->tree(mode).summary, imperial);
}

TEST(DuzeduridViewModel, TheSavedAndDivedMarksFollowASummaryWorkedOutAgainInOtherUnits) {
    // Saved in metres, the plan worked out again in feet on the units switch: its stops fall on
    // the feet grid, the summary moved, and the marks kept naming the old one, so the plan that
    // was its stored copy read "Save" again.
    struct Case {
        const char* name;
        ProvMode mode;
        double depth; ///< with `time`, the dive's answers; 0: the mode's own
        double time;
        UnitSystem from;
        bool async;
    };
    const Case cases[] = {
        {"recreational, metres to feet", ProvMode::rec, 18, 45, UnitSystem::metric, true},
        {"recreational, feet to metres", ProvMode::rec, 18, 45, UnitSystem::imperial, true},
        {"technical, metres to feet", ProvMode::ocTech, 45, 30, UnitSystem::metric, true},
        {"technical, feet to metres", ProvMode::ocTech, 45, 30, UnitSystem::imperial, false},
        {"cave, metres to feet", ProvMode::vizu, 0, 0, UnitSystem::metric, false},
        {"cave, feet to metres", ProvMode::vizu, 0, 0, UnitSystem::imperial, true},
    };
    // A single case may plan alike in both units, so no case has to move by itself. One moving
    // case is enough to show that the marks really followed a change.
    bool anyMoved = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // Declared before the second scope in the same pass, so the two are undone in reverse
        // order and each case starts from the units the test began with.
        const tests::ScopedUnits first(c.from);
        rig.make();
        if (c.depth > 0) {
            rig.model->edit(c.mode, ProvNode::dt, [&c](TreeAnswers a) {
                a.depth = c.depth;
                a.time = c.time;
                return a;
            });
        }
        rig.model->computePlan(c.mode, true, true);
        // Copied before the units change, as the value the marks were made under. It is compared
        // with the later summary to see whether this case moved.
        const auto before = rig.model->tree(c.mode).summary;
        ASSERT_TRUE(before);
        rig.model->savePlan(c.mode, c.name);
        rig.model->markDived(c.mode);
        ASSERT_EQ(rig.model->savedFor().at(c.mode), *before);

        const tests::ScopedUnits second(c.from == UnitSystem::metric ? UnitSystem::imperial
                                                                     : UnitSystem::metric);
        // The same promise is checked on both roads. The direct call has its result on return,
        // while the asynchronous one needs its workers drained before the tree can be read.
        if (c.async) {
            rig.model->refreshPlansAsync();
            rig.executor->drain();
        } else {
            rig.model->refreshPlans();
        }
        const auto now = rig.model->tree(c.mode).summary;
        ASSERT_TRUE(now);
        anyMoved = anyMoved || !(*now == *before);
        EXPECT_EQ(rig.model->savedFor().at(c.mode), *now);
        EXPECT_EQ(rig.model->divedFor().at(c.mode), *now);
        // The saved id counts while the saved mark equals the summary shown. Had the mark stayed
        // on the old summary, this would be empty and the plan would look unsaved.
        EXPECT_TRUE(rig.model->savedPlanId(c.mode)) << "the plan shown is the one saved";
        rig.reopen();
        EXPECT_EQ(rig.model->savedFor().at(c.mode), *rig.model->tree(c.mode).summary)
            << "and is written";
    }
    EXPECT_TRUE(anyMoved) << "no case moves its summary with the units";
}

TEST(DuzeduridViewModel, GasStepRowsAndBailoutWays) {
    Rig rig;
    rig.make();
    const auto mode = ProvMode::ocTech;
    // The first row added becomes the bottom gas with one cylinder, and the next one a deco gas.
    // The role comes from the row's place when it is added.
    rig.model->addManualRow(mode);
    auto rows = *rig.model->tree(mode).answers.memory(GasBranch::manual).manual;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].role, "bottom");
    EXPECT_EQ(rows[0].count, 1);
    rig.model->addManualRow(mode);
    rows = *rig.model->tree(mode).answers.memory(GasBranch::manual).manual;
    EXPECT_EQ(rows[1].role, "deco");
    rig.heard.clear();
    // Two rows have the indices 0 and 1, so -1 and 2 lie just outside at each end. Such calls are
    // ignored and send no file notice.
    rig.model->removeManualRow(mode, -1);
    rig.model->removeManualRow(mode, 2);
    rig.model->updateManualRow(mode, 2, [](ManualGas g) { return g; });
    EXPECT_EQ(rig.count(F::file), 0);
    rig.model->removeManualRow(mode, 0);
    // The remaining row moved down to index 0 after the first removal. Taking it out leaves an
    // empty list, not an absent one: the diver still chose to set gases by hand, and the branch
    // stays so.
    rig.model->removeManualRow(mode, 0);
    EXPECT_TRUE(rig.model->tree(mode).answers.memory(GasBranch::manual).manual->empty());
    EXPECT_EQ(rig.model->tree(mode).answers.branch, GasBranch::manual);

    // The two limits are set apart from each other: leaving one empty keeps it unset and does not
    // fill it from the other.
    rig.model->setPpO2Limits(mode, 1.3, std::nullopt);
    EXPECT_EQ(rig.model->tree(mode).answers.ppO2Bottom, 1.3);
    EXPECT_FALSE(rig.model->tree(mode).answers.ppO2Deco);

    auto input = PlanInput::sampleTech();
    // Default settings clear whatever the sample carries, so the exit mode and the level of each
    // case alone decide the result.
    input.settings = PlanSettings{};
    struct Case {
        const char* name;
        std::optional<std::string> exit;
        std::int64_t level;
        BailoutWay way;
    } cases[] = {{"default", std::nullopt, -1, BailoutWay::turn},
                 {"free", "free", -1, BailoutWay::automatic},
                 {"retrace", "retrace", -1, BailoutWay::retrace},
                 {"level set", "free", 0, BailoutWay::turn}};
    for (const auto& c : cases) {
        input.settings.bailoutExitMode = c.exit;
        input.settings.bailoutLevel = c.level;
        // With level -1 the exit mode decides, and an unset mode gives the turn. Level 0 gives the
        // turn even though the exit mode says "free".
        EXPECT_EQ(rig.model->bailoutWay(mode, input), c.way) << c.name;
    }
    // The input still holds the last case, "free" with level 0. Choosing a delay alone must not
    // count as choosing a way, so the answer still comes from the input.
    rig.model->setBailoutDelay(mode, 3);
    EXPECT_EQ(rig.model->bailoutWay(mode, input), BailoutWay::turn);
    // A way the diver picked outranks the input, which by itself would give the turn. The delay of
    // 3 set earlier has to survive, since both live in the same choice.
    rig.model->setBailoutWay(mode, BailoutWay::automatic);
    EXPECT_EQ(rig.model->bailoutWay(mode, input), BailoutWay::automatic);
    EXPECT_EQ(rig.model->bailoutChoices().at(mode).delay, 3);
    EXPECT_EQ(rig.model->context().bailoutChoices.at(mode).way, BailoutWay::automatic);
}

TEST(DuzeduridViewModel, SavingKeepsTheSameDiveAndMakesVersions) {
    Rig rig;
    rig.make();
    const auto mode = ProvMode::rec;
    // A name of blanks is trimmed to nothing and replaced by a default. The plan is saved even
    // though nothing was computed, but no mark is made, as a mark needs a summary to name.
    EXPECT_EQ(rig.model->savePlan(mode, "   ").name, "Dive");
    EXPECT_EQ(rig.saved.size(), 1u);
    EXPECT_FALSE(rig.model->savedIdFor().contains(mode)) << "no summary: no marks";

    rig.model->computePlan(mode, true, false);
    const auto first = rig.model->savePlan(mode, "Reef");
    EXPECT_EQ(rig.model->savedPlanId(mode), first.id);
    // The spaces are trimmed before names are compared, so this is the same dive under the same
    // name. It keeps its id and replaces the stored plan, leaving two in the list.
    const auto second = rig.model->savePlan(mode, " Reef ");
    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(rig.saved.size(), 2u);
    EXPECT_EQ(
        std::count_if(rig.model->file().plans.begin(), rig.model->file().plans.end(),
                      [&](const PlanMeta& m) { return m.planId == first.id.lowercaseText(); }),
        1);
    EXPECT_EQ(rig.model->planMode(first.id), mode);
    // The dive is unchanged and the name is new, which is enough to make a separate plan with its
    // own id.
    const auto other = rig.model->savePlan(mode, "Wreck");
    EXPECT_NE(other.id, first.id);

    // One id is given as it is written and the other in lower case, so clearing the pending change
    // depends on matching both without regard to case.
    rig.model->setGearPending(
        GearPending{"k", "c", "Air", 12, 200, 232, {first.id.text(), other.id.lowercaseText()}});
    const auto made =
        rig.model->saveVersions({other.id, first.id}, [](const PlanInput& p) { return p; });
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].name, "Wreck \u00b7 v2") << "in the order of the saved plans";
    EXPECT_EQ(made[1].name, "Reef \u00b7 v2");
    EXPECT_EQ(rig.model->versionOf(made[0].id), 2);
    // The new plan and the one it was made from form one chain, so asking for the versions of
    // either member of the pair made here has to give more than the plan itself.
    EXPECT_EQ(rig.model->versions(made[0].id).size(), 2u);
    // Both plans waiting for the gear change now have a version with it, so nothing is left to ask
    // about.
    EXPECT_FALSE(rig.model->gearPendingRaw());
    // Five in all: "Dive", "Reef", "Wreck" and the two new versions. The plans the versions came
    // from are kept.
    EXPECT_EQ(rig.saved.size(), 5u);

    // The edited tree no longer shows the dive that was saved, so it has no saved plan, although
    // the stored one still exists.
    rig.model->edit(mode, ProvNode::dt, depthTo(30));
    EXPECT_FALSE(rig.model->savedPlanId(mode));
    // An id nobody recorded counts as a first version and belongs to no mode, so a caller needs no
    // check before asking.
    EXPECT_EQ(rig.model->versionOf(Uuid::random()), 1);
    EXPECT_FALSE(rig.model->planMode(Uuid::random()));
}

TEST(DuzeduridViewModel, LastPlanBranchesFollowTheSavedPlans) {
    Rig rig;
    rig.make();
    const auto mode = ProvMode::ocTech;
    rig.model->selectBranch(mode, GasBranch::last);
    EXPECT_FALSE(rig.model->tree(mode).answers.memory(GasBranch::last).lastPlanId);
    EXPECT_FALSE(rig.model->resolvedLast(mode));
    auto a = PlanInput::sampleTech();
    a.savedAt = Date::fromSecondsSince1970(10);
    auto b = PlanInput::sampleTech();
    // The copy needs an id of its own, as picking and finding plans goes by id. The save times are
    // equal on purpose, to test how a tie is settled.
    b.id = Uuid::random();
    b.savedAt = Date::fromSecondsSince1970(10);
    rig.saved = {a, b};
    EXPECT_EQ(rig.model->lastPlan(mode)->id, a.id) << "equal times: the first in the list";
    EXPECT_EQ(rig.model->plansOfMode(mode).size(), 2u);
    EXPECT_TRUE(rig.model->file().plans.empty()) << "reading reconciles a copy";

    rig.model->pickLast(mode, b.id.text());
    EXPECT_EQ(rig.model->tree(mode).answers.memory(GasBranch::last).lastPlanId, b.id.text());
    EXPECT_EQ(rig.model->resolvedLast(mode)->id, b.id);
    EXPECT_FALSE(rig.model->lastMissing(mode));
    // Removes the picked plan and keeps the other. The pick is reported as missing, and the
    // lookups fall back to the latest plan of the mode, so the branch still has gases to offer.
    rig.saved = {a};
    EXPECT_TRUE(rig.model->lastMissing(mode));
    EXPECT_EQ(rig.model->resolvedLast(mode)->id, a.id);
    EXPECT_EQ(rig.model->chosenLastPlan(mode)->id, a.id);
    // Copies the plan's gases into rows the diver can edit and moves to the branch for rows set by
    // hand. From then on the gases do not depend on the saved plan.
    rig.model->fillFromLast(mode);
    EXPECT_EQ(rig.model->tree(mode).answers.branch, GasBranch::manual);
    EXPECT_TRUE(rig.model->tree(mode).answers.memory(GasBranch::manual).manual);
}

TEST(DuzeduridViewModel, FillingFromTheLastPlanSaysWhenItWouldDropTypedCylinders) {
    Rig rig;
    rig.make();
    const auto mode = ProvMode::ocTech;
    // A loss needs both a plan to fill from and typed rows that differ from it. The checks below
    // take away one condition at a time: no plan, rows equal to the plan's, no rows.
    rig.model->setManual(mode, {ManualGas{"Tx 18/45", {}, 12.0, 2, 200}});
    EXPECT_FALSE(rig.model->fillFromLastReplaces(mode)) << "no plan to take gases from";
    rig.saved = {PlanInput::sampleTech()};
    EXPECT_TRUE(rig.model->fillFromLastReplaces(mode));
    rig.model->fillFromLast(mode);
    EXPECT_FALSE(rig.model->fillFromLastReplaces(mode)) << "the rows are the plan's already";
    rig.model->setManual(mode, {});
    EXPECT_FALSE(rig.model->fillFromLastReplaces(mode)) << "nothing typed to lose";
}

TEST(DuzeduridViewModel, AChangeThatCannotBeWrittenIsRefusedAndToldOnce) {
    Rig rig;
    rig.make();
    // The whole file is compared, so a change refused halfway would show. A stored NaN would also
    // fail here, because NaN is not equal to itself.
    const auto before = rig.model->file();
    rig.model->edit(ProvMode::ocTech, ProvNode::dt,
                    depthTo(std::numeric_limits<double>::quiet_NaN()));
    rig.model->edit(ProvMode::ocTech, ProvNode::dt,
                    depthTo(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(rig.model->file(), before);
    // Two changes were refused and one message was given, so a diver who keeps typing is not told
    // again for each keystroke.
    EXPECT_EQ(rig.failures.size(), 1u);
    rig.model->edit(ProvMode::ocTech, ProvNode::dt, depthTo(33));
    EXPECT_EQ(rig.model->tree(ProvMode::ocTech).answers.depth, 33);
    rig.reopen();
    EXPECT_EQ(rig.model->tree(ProvMode::ocTech).answers.depth, 33) << "saving goes on";
}

TEST(DuzeduridViewModel, GatheredWritesWaitForTheirTimerAndAreNeverLost) {
    Rig rig;
    rig.writeDelay = std::chrono::milliseconds(200);
    rig.make();
    // Reads the file and not the model, since the two differ while a write is waiting. Gives
    // nothing when the file holds no tree for the mode.
    const auto stored = [&rig] {
        std::ifstream in(rig.dir.path() / "duzedurid.json", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const auto modes = DuzeduridStore::decode(text).state.modes;
        const auto at = modes.find(ProvMode::ocTech);
        return at == modes.end() ? std::nullopt : std::optional(at->second.answers.depth);
    };
    const auto first = stored();
    rig.model->edit(ProvMode::ocTech, ProvNode::dt, depthTo(31));
    rig.model->edit(ProvMode::ocTech, ProvNode::dt, depthTo(32));
    EXPECT_EQ(rig.model->tree(ProvMode::ocTech).answers.depth, 32) << "held at once";
    EXPECT_EQ(stored(), first) << "written only when the span ends";
    // The second edit joins the write already waiting. When the timer fires, the latest depth, 32,
    // is written, and 31 is at no time on the disk.
    EXPECT_EQ(rig.executor->timers.size(), 1u) << "one write for the span";
    rig.executor->fireTimers();
    EXPECT_EQ(stored(), 32);

    rig.model->edit(ProvMode::ocTech, ProvNode::dt, depthTo(33));
    rig.model->flush();
    EXPECT_EQ(stored(), 33);
    rig.executor->fireTimers(); // the span's timer finds nothing left to write
    EXPECT_EQ(stored(), 33);

    const auto before = rig.model->file();
    rig.model->edit(ProvMode::ocTech, ProvNode::dt,
                    depthTo(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(rig.model->file(), before) << "refused at once, never held for later";
    EXPECT_EQ(rig.failures.size(), 1u);
    // The refused edit sets no timer. A change that cannot be written is found when it is made,
    // while the diver can still be told about that very change.
    EXPECT_TRUE(rig.executor->timers.empty());

    rig.model->edit(ProvMode::ocTech, ProvNode::dt, depthTo(34));
    rig.reopen(); // the model's end writes what waits
    EXPECT_EQ(rig.model->tree(ProvMode::ocTech).answers.depth, 34);
    EXPECT_EQ(rig.failures.size(), 1u);
}

TEST(DuzeduridViewModel, ContextLookupsIgnoreCaseAndOutliveTheModel) {
    Rig rig;
    rig.make();
    auto p = PlanInput::sampleTech();
    rig.saved = {p};
    rig.model->savePlan(ProvMode::ocTech, "x"); // records a plan of ocTech
    // A copy that carries its own lookups. It is used again below after the model is gone, so
    // those lookups must be able to tell that the model has ended and must not reach into it.
    const auto c = rig.model->context();
    auto upper = p.id.text();
    EXPECT_TRUE(c.lastPlan(upper));
    EXPECT_FALSE(c.lastPlan(Uuid::random().text()));
    EXPECT_TRUE(c.lastOfMode(ProvMode::ocTech));
    rig.model.reset();
    EXPECT_FALSE(c.lastOfMode(ProvMode::ocTech)) << "the host's own lookup once the model is gone";
}

TEST(DuzeduridViewModel, FullFormAdviceAndTheWaysBack) {
    Rig rig;
    rig.make();
    const auto mode = ProvMode::rec;
    rig.model->computePlan(mode, true, false);
    const auto built = rig.model->tree(mode);
    ASSERT_TRUE(built.summary);

    auto input = DuzeduridMapper::input(built, rig.model->context());
    rig.heard.clear();
    // The same input before and after means that the form was closed without a change. The next
    // call says so by its flag, and then the 40 m it brings is ignored as well.
    rig.model->closeFullForm(mode, input, input);
    rig.model->closeFullForm(mode, false, 40.0, std::nullopt);
    EXPECT_EQ(rig.count(F::file), 0);
    // A change that maps to no answer still leaves the built plan needing a recalculation.
    rig.model->closeFullForm(mode, true, std::nullopt, std::nullopt);
    EXPECT_TRUE(rig.model->tree(mode).stale);
    EXPECT_TRUE(rig.model->tree(mode).undo);
    // Undoing gives back the answers and also the state of the plan: the summary belongs to these
    // answers again, so the stale mark goes too.
    rig.model->undoEdit(mode);
    EXPECT_EQ(rig.model->tree(mode).answers, built.answers);
    EXPECT_FALSE(rig.model->tree(mode).stale);

    rig.model->closeFullForm(mode, true, 21.0, std::nullopt);
    EXPECT_EQ(rig.model->tree(mode).answers.depth, 21);
    // Recalculating accepts the edit, so the undo ends here. From then on the way back is
    // revert(), which restores the answers of the plan before, together with clearing the
    // difference.
    rig.model->recalc(mode);
    EXPECT_TRUE(rig.model->lastDiff());
    rig.model->undoEdit(mode); // nothing once recalculated
    EXPECT_EQ(rig.model->tree(mode).answers.depth, 21);
    rig.model->revert(mode);
    EXPECT_EQ(rig.model->tree(mode).answers.depth, built.answers.depth);
    EXPECT_FALSE(rig.model->lastDiff());

    const DuzeduridAdvice::Suggestion s{"Volume", 0, "EAN32", 12, 15};
    rig.model->keepAdvice(ProvMode::ocTech, s);
    // Keeping the same advice twice stores its id once, so the list can be used as a set.
    rig.model->keepAdvice(ProvMode::ocTech, s);
    EXPECT_EQ(rig.model->tree(ProvMode::ocTech).answers.keptAdvice, std::vector{s.id()});

    // Advice on a plan never built computes it at once.
    rig.model->applyAdvice(ProvMode::ocTech, s);
    const auto oc = rig.model->tree(ProvMode::ocTech);
    EXPECT_TRUE(oc.summary);
    EXPECT_EQ(oc.current, ProvNode::plan);
    // A difference compares two plans of one tree. Here there was no earlier plan, so the first
    // one comes without a difference.
    EXPECT_FALSE(rig.model->lastDiff());
}

TEST(DuzeduridViewModel, StepValueLines) {
    Rig rig;
    rig.make();
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    auto tree = Duzedurid::newTree(ProvMode::ocTech);
    tree.answers.depth = 30;
    tree.answers.time = 25;
    tree.answers.repetitive = true;
    const std::string dot = " \u00b7 ";
    // 25 min at depth after a descent of 1:40: a bottom time of 27 min with the descent.
    EXPECT_EQ(NodeValue::text(tree, ProvNode::dt, *rig.model),
              NodeValue::depth(30) + dot + I18n::number(27) + " min" + dot + "Today" + dot +
                  "Repetitive dive");
    auto cave = Duzedurid::newTree(ProvMode::vizu);
    // The down arrow stands before a set-point depth on the loop. A new cave tree has none, so its
    // text must not show an arrow.
    EXPECT_EQ(NodeValue::text(cave, ProvNode::dil, *rig.model).find("\u2193"), std::string::npos);
    // A route of a set penetration names the time of the plan the mapping makes, whichever way
    // its cylinders are chosen.
    cave.answers.depth = 20;
    cave.answers.routeOn = true;
    cave.answers.routeEntry = 3;
    // With the route on, the time follows from the way in and out, not from a typed time. The
    // expected minutes below come from the mapped plan for that reason.
    cave.answers.routePenetration = 600;
    ASSERT_TRUE(DuzeduridMapper::routeSetsTime(cave));
    for (const auto branch : {GasBranch::calc, GasBranch::manual, GasBranch::last}) {
        cave.answers.branch = branch;
        const double minutes =
            PlanFormatter::bottomTimeMinutes(DuzeduridMapper::input(cave, rig.model->context()));
        ASSERT_GT(minutes, 0);
        EXPECT_EQ(NodeValue::text(cave, ProvNode::dt, *rig.model),
                  NodeValue::depth(20) + dot + I18n::number(minutes) + " min" + dot + "Today")
            << static_cast<int>(branch);
    }
    auto ccr = Duzedurid::newTree(ProvMode::ccrTech);
    // Both depths are cleared, because a new tree may bring its own. The step then keeps its
    // arrows and writes a dash after each, so an unset depth shows as such.
    ccr.answers.spDescentDepth.reset();
    ccr.answers.spAscentDepth.reset();
    const auto dil = NodeValue::text(ccr, ProvNode::dil, *rig.model);
    EXPECT_TRUE(dil.ends_with(" \u00b7 \u2193\u2014 \u2191\u2014")) << dil;
    auto env = tree;
    env.answers.water = "en13319";
    EXPECT_TRUE(NodeValue::text(env, ProvNode::env, *rig.model).starts_with("Salt"));
    // Nothing chosen: the plan takes the planner's proposal, and the step says so.
    EXPECT_EQ(NodeValue::text(tree, ProvNode::gas, *rig.model), "The planner proposes the set");
    // Every gas named in the diver's language, air too.
    auto rec = Duzedurid::newTree(ProvMode::rec);
    rec.answers.recGas = "Air";
    for (const char* language : {"en", "ru"}) {
        const tests::ScopedLanguage scoped(language);
        EXPECT_TRUE(NodeValue::text(rec, ProvNode::rgas, *rig.model)
                        .starts_with(GasWords::shown("Air") + dot))
            << language;
    }
    // Picking a card answers the fork too, so the text moves from the proposal to the branch and
    // its card. No cards were kept for this tree, so the card is named by its plain pick.
    rig.model->setCalcPick(ProvMode::ocTech, CalcPick::reserve);
    EXPECT_EQ(NodeValue::text(rig.model->tree(ProvMode::ocTech), ProvNode::gas, *rig.model),
              "Calculate" + dot + "With reserve");
}

TEST(DuzeduridViewModel, ABailoutStepLeftAsProposedNamesTheBailoutThePlanTakes) {
    // 60 m for 25 min on the loop, the bailout step passed with nothing picked: the step read
    // "—" in green while the result planned bailout on cylinders the diver never saw named.
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        const tests::ScopedLanguage scoped(language);
        const tests::ScopedUnits metric(UnitSystem::metric);
        Rig rig;
        rig.make();
        const auto mode = ProvMode::ccrTech;
        rig.model->edit(mode, ProvNode::dt, [](TreeAnswers a) {
            a.depth = 60;
            a.time = 25;
            a.diluent = "Tx 18/45";
            return a;
        });
        // The fork has not been answered, so the step is still a proposal. Before a plan exists it
        // can give a general sentence, and the names of the cylinders have to wait for a run.
        ASSERT_TRUE(NodeValue::proposes(rig.model->tree(mode)));
        EXPECT_EQ(NodeValue::text(rig.model->tree(mode), ProvNode::gas, *rig.model),
                  I18n::text(TextId{28422}));

        rig.model->computePlan(mode, false, false);
        std::optional<DuzeduridRun> run;
        rig.model->runAsync(mode, [&](std::optional<DuzeduridRun> r) { run = std::move(r); });
        rig.executor->drain();
        // Without a bailout plan that worked there would be no cylinders to compare, and the
        // checks below would mean nothing.
        ASSERT_TRUE(run && run->bailout && !run->bailout->error);
        const std::string step = NodeValue::text(rig.model->tree(mode), ProvNode::gas, *rig.model);
        const std::string said = I18n::text(TextId{28421}, "");
        ASSERT_TRUE(step.starts_with(said)) << step;
        // Every cylinder the bailout plan breathes from, counted as the result's gas left
        // groups it, stands in the step; and the step names nothing else.
        std::string named = step.substr(said.size());
        std::size_t groups = 0;
        namespace GR = GasRemaining;
        for (const auto& group :
             GR::groups(GR::rows(run->input, run->bailout, GR::Scenario::bailout))) {
            if (group.row.index < 0) {
                continue; // the loop's own oxygen
            }
            const auto& cylinder =
                run->input.cylinders.at(static_cast<std::size_t>(group.row.index));
            // The diluent feeds the loop and is chosen in its own step. It does not count as a
            // bailout cylinder, so the number of groups must leave it out.
            if (cylinder.role == GasRole::diluent) {
                continue;
            }
            const std::string label = CylinderLabels::label(cylinder);
            const std::string counted =
                group.count > 1 ? std::to_string(group.count) + " \u00d7 " + label : label;
            EXPECT_NE(named.find(counted), std::string::npos) << counted << " / " << step;
            ++groups;
        }
        ASSERT_GT(groups, 0u);
        // Names are joined by ", ", so there is one more name than separators: three names hold
        // two. The count starts at 1, and each search goes on two characters later, past the
        // separator just found.
        std::size_t listed = 1;
        for (auto at = named.find(", "); at != std::string::npos; at = named.find(", ", at + 2)) {
            ++listed;
        }
        EXPECT_EQ(listed, groups) << step;
    }
}

TEST(DuzeduridViewModel, ThePlannerPreselectsACardOnlyUntilTheDiverPicksOne) {
    Rig rig;
    rig.make();
    const auto mode = ProvMode::ocTech;
    // Reads the tree anew on each call, so each check sees the state after the change just before
    // it.
    const auto calc = [&] { return rig.model->tree(mode).answers.memory(GasBranch::calc); };
    rig.model->preselectCalcPick(mode, CalcPick::reserve);
    EXPECT_EQ(calc().calcPick, CalcPick::optimal) << "cards are picked on their own branch only";
    rig.model->selectBranch(mode, GasBranch::calc);
    rig.model->preselectCalcPick(mode, CalcPick::reserve);
    EXPECT_EQ(calc().calcPick, CalcPick::reserve);
    EXPECT_FALSE(calc().calcPicked);
    rig.model->setCalcPick(mode, CalcPick::optimal);
    rig.model->preselectCalcPick(mode, CalcPick::reserve);
    EXPECT_EQ(calc().calcPick, CalcPick::optimal) << "the diver's card stays";
    EXPECT_TRUE(calc().calcPicked);
    rig.reopen();
    EXPECT_TRUE(calc().calcPicked) << "and is stored";
    // A memory stored without the mark reads as the planner's pick.
    auto stored = toJson(calc());
    EXPECT_EQ(stored.value("calcPicked", false), true);
    // Removing the key imitates a memory written without it. Reading it as the planner's pick lets
    // a preselection still replace the card, whereas a diver's pick would be locked.
    stored.erase("calcPicked");
    EXPECT_FALSE(fromJson(stored, std::type_identity<BranchMemory>{}).calcPicked);
}

TEST(DuzeduridViewModel, APreselectionAfterThePlanIsBuiltMarksNoStepAndPlansTheSet) {
    // The plan built before the cards came; their preselection marked the gas step "changed"
    // as if the diver had edited it, and left the plan on the set it had moved away from.
    Rig rig;
    rig.make();
    const auto mode = ProvMode::ocTech;
    rig.model->selectBranch(mode, GasBranch::calc);
    rig.model->computePlan(mode, false, false);
    const auto before = rig.model->tree(mode);
    ASSERT_TRUE(before.summary && !before.stale && before.filled.contains(ProvNode::plan));
    rig.model->preselectCalcPick(mode, CalcPick::reserve);
    const auto& after = rig.model->tree(mode);
    EXPECT_EQ(after.answers.memory(GasBranch::calc).calcPick, CalcPick::reserve);
    EXPECT_FALSE(after.answers.memory(GasBranch::calc).calcPicked);
    EXPECT_FALSE(after.stale);
    for (const auto& [node, mark] : DuzeduridEdit::marks(after)) {
        EXPECT_EQ(mark, EditMark::none) << rawValue(node);
    }
    ASSERT_TRUE(after.summary);
    // The summary equals one made afresh from the tree as it now stands, and no worker was
    // drained. The preselection therefore plans the new set within its own call.
    EXPECT_EQ(*after.summary, DuzeduridMapper::summary(after, rig.model->context()));
    EXPECT_NE(after.summary->gas, before.summary->gas) << "the reserve set is another set";
    EXPECT_EQ(after.current, before.current) << "the diver stays where they are";
    // The diver's own pick is still an edit.
    rig.model->setCalcPick(mode, CalcPick::optimal);
    // The mark names the step that made the plan out of date. The planner's own choice above left
    // it empty, and the diver's choice of a card sets it to the gas step.
    EXPECT_EQ(rig.model->tree(mode).stale, ProvNode::gas);
}

TEST(DuzeduridViewModel, TheEnvironmentLineNamesEachBreathingRateAndGivesItAUnit) {
    Rig rig;
    rig.make();
    auto tree = Duzedurid::newTree(ProvMode::ocTech);
    tree.answers.depth = 30;
    tree.answers.time = 25;
    const auto settings = DuzeduridMapper::settings(tree, rig.model->context());
    // Two rates once read "RMV 20/20 → 30/40 L/min" with no word for which is which.
    const struct {
        const char* language;
        const char* bottom;
        const char* deco;
    } languages[] = {{"en", "bottom", "deco"}, {"ru", "дно", "деко"}};
    for (const auto& words : languages) {
        for (const auto units : {UnitSystem::metric, UnitSystem::imperial}) {
            const tests::ScopedLanguage scopedLanguage(words.language);
            const tests::ScopedUnits scopedUnits(units);
            const std::string env = NodeValue::text(tree, ProvNode::env, *rig.model);
            // The rates in the settings are in litres per minute whatever the units shown.
            // Imperial text goes through the unit conversion, and metric text is rounded to one
            // decimal.
            const auto shown = [&](double rate) {
                return units == UnitSystem::imperial ? Units::number(rate, UnitQuantity::gasRate)
                                                     : I18n::number(std::round(rate * 10) / 10);
            };
            // A base rate reads as the rule's lines write it beside its product: 20 L/min is
            // 0.706 cu ft/min, where 0.71 × 1.5 would not make the 1.06 shown.
            const auto base = [&](double rate, double factor) {
                return units == UnitSystem::imperial ? GasRule::baseNumber(rate, factor)
                                                     : shown(rate);
            };
            const std::string expected =
                std::string("RMV ") + words.bottom + " " +
                base(settings.sacBottom, settings.bottomSacFactor()) + " \u2192 " +
                shown(settings.calcSacBottom()) + " \u00b7 " + words.deco + " " +
                base(settings.sacDeco, settings.decoSacFactor()) + " \u2192 " +
                shown(settings.calcSacDeco()) + " " + Units::label(UnitQuantity::gasRate);
            EXPECT_NE(env.find(expected), std::string::npos) << env << "\n" << expected;
            // The literal numbers fit a base of 20 L/min: divided by about 28.317 it is 0.706 cu
            // ft/min, and times 1.5 it is 1.059, shown as 1.06. They check the text without going
            // through the helpers that built the expected line.
            if (units == UnitSystem::imperial && settings.sacBottom == 20) {
                EXPECT_NE(env.find(I18n::decimal(0.706, Digits(3)) + " \u2192 " +
                                   I18n::decimal(1.06, Digits(2))),
                          std::string::npos)
                    << env;
            }
        }
    }
}

TEST(DuzeduridViewModel, TheDepthAndTimeStepNamesThePlansOneBottomTime) {
    // The step read "60 m · 20 min" beside a name, a list and a print of 24 min: it gives the
    // bottom time with the descent, the figure every other output names.
    Rig rig;
    rig.make();
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    // The expected minutes agree with a descent at 18 m/min, rounded up: 60 m takes 3:20, so 20
    // min becomes 23:20 and reads 24; 30 m takes 1:40, so 25 becomes 27; 18 m takes 1:00, so 45
    // becomes 46.
    const struct {
        ProvMode mode;
        double depth;
        double time;
        const char* minutes;
    } cases[] = {
        {ProvMode::ocTech, 60, 20, "24"},
        {ProvMode::ocTech, 30, 25, "27"},
        {ProvMode::rec, 18, 45, "46"},
    };
    for (const auto& c : cases) {
        auto tree = Duzedurid::newTree(c.mode);
        tree.answers.depth = c.depth;
        tree.answers.time = c.time;
        const std::string step = NodeValue::text(tree, ProvNode::dt, *rig.model);
        const std::string minutes = std::string(c.minutes);
        EXPECT_TRUE(step.starts_with(NodeValue::depth(c.depth) + " \u00b7 " + minutes + " min"))
            << step;
        const std::string name = PlanCodes::planName(tree, rig.model->context(), false);
        // The slash before and the space after the number tie it to the time's place in the name,
        // so a 24 inside another figure does not pass.
        EXPECT_NE(name.find("/ " + minutes + " "), std::string::npos) << name << " | " << step;
    }
}

TEST(DuzeduridViewModel, GasStepNamesTheCylindersSetWithoutAnAnsweredFork) {
    Rig rig;
    rig.make();
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    // The rows leave out the fill pressure. A blank fill must not make the step treat the rows as
    // unset.
    const std::vector<ManualGas> set{
        {"Tx21/35", std::nullopt, 24.0, 1}, {"EAN50", 21.0, 11.1, 1}, {"O2", 6.0, 11.1, 1}};
    struct Case {
        const char* name;
        std::optional<GasBranch> branch;
        std::optional<std::vector<ManualGas>> rows;
        /// The whole text when no row is named.
        std::optional<std::string> unnamed;
    };
    // The plan is run with the rows set by hand whether or not the fork was answered, and with
    // the planner's proposal when nothing was ever set.
    const Case cases[] = {
        {"fork unanswered, rows with blank fills", std::nullopt, set, std::nullopt},
        {"by hand, rows with blank fills", GasBranch::manual, set, std::nullopt},
        {"fork unanswered, nothing set", std::nullopt, std::nullopt,
         "The planner proposes the set"},
        {"by hand, no rows", GasBranch::manual, std::vector<ManualGas>{}, "\u2014"}};
    for (const auto& c : cases) {
        auto tree = Duzedurid::newTree(ProvMode::ocTech);
        // Rows that were never set and an empty list are different cases: the first leaves the
        // choice to the planner, the second is a choice by hand that names nothing and reads as a
        // dash.
        if (c.rows) {
            tree = Duzedurid::setManual(tree, *c.rows);
        }
        // Set after the rows, so the fork is as the case wants it whatever setManual() left there.
        tree.answers.branch = c.branch;
        const auto text = NodeValue::text(tree, ProvNode::gas, *rig.model);
        if (c.unnamed) {
            EXPECT_EQ(text, *c.unnamed) << c.name;
            continue;
        }
        for (const auto& row : set) {
            EXPECT_NE(text.find(PT::cylLine(row)), std::string::npos) << c.name << ": " << text;
        }
        EXPECT_NE(text.find(NodeValue::volume(24.0) + " Tx21/35"), std::string::npos)
            << c.name << ": " << text;
    }
}

TEST(DuzeduridViewModel, TheGasStepNamesThePickedSetAsItsCardDoes) {
    // 62 m for 23 min: the planner picked the failing "More gas" card while the step read
    // "Calculate · With reserve" until a plan was made.
    const tests::ScopedUnits metric(UnitSystem::metric);
    struct Case {
        const char* name;
        ProvMode mode;
        double depth;
        double time;
        std::optional<std::string> diluent;
    };
    const Case cases[] = {
        {"every set short of its reserve", ProvMode::ocTech, 62, 23, std::nullopt},
        {"every set passes", ProvMode::ocTech, 60, 20, std::nullopt},
        {"rebreather bailout", ProvMode::ccrTech, 60, 25, "Tx 18/45"},
    };
    // Gathered over all the cases, because no single dive has to show each kind of title.
    std::set<std::string> titlesMet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tests::ScopedLanguage en("en");
        Rig rig;
        rig.make();
        rig.model->edit(c.mode, ProvNode::dt, [&](TreeAnswers a) {
            a.depth = c.depth;
            a.time = c.time;
            if (c.diluent) {
                a.diluent = c.diluent;
            }
            a.branch = GasBranch::calc;
            return a;
        });
        const auto cards =
            DuzeduridGasFork::calcCards(rig.model->tree(c.mode), rig.model->context());
        ASSERT_FALSE(cards.empty());
        // The cards are kept together with the tree they were made for. Later lookups compare that
        // tree's answers and the units, so a card is not named for a dive it was not worked out
        // for.
        rig.model->keepCards(rig.model->tree(c.mode), cards);
        for (const auto& card : cards) {
            rig.model->setCalcPick(c.mode, card.pick);
            // Compares the step's text with the card's own title in each language, and the step's
            // state with the card's verdict. It reads the tree on each use, so the same check
            // serves before and after planning.
            const auto agree = [&](const char* when) {
                for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
                    const tests::ScopedLanguage scoped(language);
                    const auto tree = rig.model->tree(c.mode);
                    EXPECT_EQ(NodeValue::text(tree, ProvNode::gas, *rig.model),
                              PT::branch(GasBranch::calc) + " \u00b7 " +
                                  DuzeduridGasFork::cardTitle(card))
                        << when << ", " << language;
                }
                // The step's state follows the same verdict: a failing pick never reads done.
                EXPECT_EQ(NodeValue::pickFails(rig.model->tree(c.mode), *rig.model), !card.passes())
                    << when;
            };
            agree("before the plan");
            rig.model->computePlan(c.mode, false, false);
            rig.executor->drain();
            ASSERT_TRUE(rig.model->tree(c.mode).summary);
            agree("once planned");
            titlesMet.insert(DuzeduridGasFork::cardTitle(card));
        }
        // Cards kept for other units name nothing until the cards of these are made.
        {
            const tests::ScopedUnits imperial(UnitSystem::imperial);
            const auto tree = rig.model->tree(c.mode);
            EXPECT_FALSE(rig.model->keptCard(tree));
            // The answers are the same as before and just the units differ, yet the kept cards are
            // refused. Making the cards again under these units is what brings the card back.
            rig.model->cardsAsync(c.mode);
            rig.executor->drain();
            const auto kept = rig.model->keptCard(tree);
            ASSERT_TRUE(kept);
            const auto fresh = DuzeduridGasFork::calcCards(tree, rig.model->context());
            // Found by pick and not by position, as the kept card and the cards made here come
            // from separate calculations.
            const auto same = std::find_if(fresh.begin(), fresh.end(),
                                           [&](const CalcCard& f) { return f.pick == kept->pick; });
            ASSERT_NE(same, fresh.end());
            EXPECT_EQ(NodeValue::text(tree, ProvNode::gas, *rig.model),
                      PT::branch(GasBranch::calc) + " \u00b7 " +
                          DuzeduridGasFork::cardTitle(*same));
        }
        // Cards kept for other answers name nothing.
        rig.model->edit(c.mode, ProvNode::dt, [](TreeAnswers a) {
            // One minute more is enough to make the kept cards those of another dive. The pick
            // stays in the answers, but there is no card to name it by.
            a.time += 1;
            return a;
        });
        EXPECT_FALSE(rig.model->keptCard(rig.model->tree(c.mode)));
        // A set chosen by hand is no pick of the calculation.
        rig.model->edit(c.mode, ProvNode::gas, [](TreeAnswers a) {
            a.branch = GasBranch::manual;
            return a;
        });
        EXPECT_FALSE(NodeValue::pickFails(rig.model->tree(c.mode), *rig.model));
    }
    // Each kind of set was met: passing and failing, balanced and with more gas.
    EXPECT_EQ(titlesMet.size(), 4u);
}

} // namespace

} // namespace ostrakel_tests::duzedurid_view_model_test_cpp
