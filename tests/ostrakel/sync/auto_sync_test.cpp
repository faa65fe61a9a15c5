// Automatic sync: the policy's decisions at the edges of every gap, and the driver's timer.
#include "ostrakel/sync/auto_sync.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace ostrakel::tests::auto_sync_test_cpp {
namespace {

// Runs the sync policy through a table of small scripts at fixed millisecond times, then checks
// its time rounding and the driver built on it. The driver tests go through Rig, which stands in
// for the scheduler, the clock and the sync itself, so nothing waits for real time. The driver
// asks Rig's fields for permission, busyness and changes and hands it delayed tasks; a test moves
// the clock, fires a task and counts the runs. Rig never reports how a run went, so the tests call
// started, succeeded and failed themselves, in that order.
constexpr std::int64_t none = -1;
// A fixed start keeps results independent of the real clock. It is far above zero, so times
// shortly before it stay positive and cannot be mistaken for the 0 that stands for no change or no
// retry.
constexpr std::int64_t t0 = 1'700'000'000'000;

// Folds an empty wake time into -1 so that it fits the table's integer column. The expected wake
// times lie near t0, so -1 cannot be confused with one of them.
std::int64_t orNone(const std::optional<std::int64_t>& value) {
    return value.value_or(none);
}

// One script: act changes a fresh policy, then read takes it as const and reduces it to a single
// number. A bool answer becomes 0 or 1, which lets due checks and time values share one table.
struct PolicyCase {
    const char* name;
    std::function<void(AutoSyncPolicy&)> act;
    std::function<std::int64_t(const AutoSyncPolicy&)> read;
    std::int64_t expected;
};

TEST(AutoSyncPolicy, Decisions) {
    const std::vector<PolicyCase> cases = {
        {"change at 0 is recorded as 1", [](auto& p) { p.localChange(0); },
         [](const auto& p) { return p.pendingChangeAt(); }, 1},
        {"change at 1 is recorded as 1", [](auto& p) { p.localChange(1); },
         [](const auto& p) { return p.pendingChangeAt(); }, 1},
        {"change not due 1 ms early", [](auto& p) { p.localChange(t0); },
         [](const auto& p) { return p.changeDue(t0 + 7999); }, 0},
        {"change due after exactly the debounce", [](auto& p) { p.localChange(t0); },
         [](const auto& p) { return p.changeDue(t0 + 8000); }, 1},
        {"change not due while running",
         [](auto& p) {
             // At t0 + 9000 the debounce of 8000 ms is already over, so it is the running sync
             // alone that holds the change back.
             p.localChange(t0);
             p.started(t0 + 1);
         },
         [](const auto& p) { return p.changeDue(t0 + 9000); }, 0},
        {"change not due before the retry",
         [](auto& p) {
             // The failure puts the retry at t0 + 30000. The question at t0 + 29999 comes long
             // after the debounce ended at t0 + 8000, so a due change still waits for the retry.
             p.failed(t0);
             p.localChange(t0);
         },
         [](const auto& p) { return p.changeDue(t0 + 29999); }, 0},
        {"settled change is not due",
         [](auto& p) {
             // Settling drops the pending change, so the debounce having passed at t0 + 9000 no
             // longer matters.
             p.localChange(t0);
             p.changeSettled();
         },
         [](const auto& p) { return p.changeDue(t0 + 9000); }, 0},
        {"foreground within the gap after a success",
         [](auto& p) {
             // The start lies 1000 ms before the success to show which of them the gap is counted
             // from. At t0 + 59999 it is 60999 ms since the start but only 59999 since the
             // success, and the answer is still no.
             p.started(t0 - 1000);
             p.succeeded(t0);
         },
         [](const auto& p) { return p.foregroundDue(t0 + 59999); }, 0},
        {"foreground at the gap after a success",
         [](auto& p) {
             p.started(t0 - 1000);
             p.succeeded(t0);
         },
         [](const auto& p) { return p.foregroundDue(t0 + 60000); }, 1},
        {"foreground within the attempt gap without a success",
         [](auto& p) {
             // At t0 + 4999 both waits are unfinished: the 5000 ms between attempts and the 30 s
             // after a first failure.
             p.started(t0);
             p.failed(t0);
         },
         [](const auto& p) { return p.foregroundDue(t0 + 4999); }, 0},
        {"foreground ignores the gap without a success but not the retry",
         [](auto& p) {
             // With no success yet the 60 s gap does not apply, and the 5 s attempt gap is over.
             // The retry at t0 + 30000 is what refuses, one millisecond early.
             p.started(t0);
             p.failed(t0);
         },
         [](const auto& p) { return p.foregroundDue(t0 + 29999); }, 0},
        {"foreground at the attempt gap", [](auto& p) { p.started(t0); },
         [](const auto& p) {
             // The policy comes in as const, so the real script runs on a copy, cleared first of
             // the start made by act.
             auto copy = p;
             copy.reset();
             copy.started(t0);
             // Dating the failure 30000 ms back puts the retry at exactly t0. That takes the retry
             // out of play and leaves the 5000 ms since the start as the deciding gap.
             copy.failed(t0 - 30000);
             return copy.foregroundDue(t0 + 5000);
         },
         1},
        {"foreground not while running", [](auto& p) { p.started(t0); },
         [](const auto& p) { return p.foregroundDue(t0 + 100000); }, 0},
        {"fresh policy is foreground due", [](auto&) {},
         [](const auto& p) { return p.foregroundDue(t0); }, 1},
        {"seven failures",
         [](auto& p) {
             // Two results are packed into one number: the wait in the low digits and the failure
             // count times a billion above it. Seven failures with a 900000 ms wait give
             // 7000900000, and a wait below a billion cannot spill into the count.
             for (int i = 0; i < 7; ++i) {
                 p.failed(t0);
             }
         },
         [](const auto& p) { return p.retryAt() - t0 + p.failures() * 1'000'000'000LL; },
         900000 + 7 * 1'000'000'000LL},
        {"first failure waits 30 s", [](auto& p) { p.failed(t0); },
         [](const auto& p) { return p.retryAt() - t0; }, 30000},
        {"third failure waits 120 s",
         [](auto& p) {
             // Each failure in a row moves one step along the table of waits: 30 s, 60 s, then 120
             // s, counted from the time of the latest failure.
             p.failed(t0);
             p.failed(t0);
             p.failed(t0);
         },
         [](const auto& p) { return p.retryAt() - t0; }, 120000},
        {"success clears failures",
         [](auto& p) {
             // The attempt starts at t0 + 40000, after the retry time of t0 + 30000. The number
             // read is ten times the failures plus 1 for a cleared retry, so 1 means that both are
             // gone.
             p.failed(t0);
             p.started(t0 + 40000);
             p.succeeded(t0 + 41000);
         },
         [](const auto& p) { return p.failures() * 10 + (p.retryAt() == 0 ? 1 : 0); }, 1},
        {"change after the start survives the success",
         [](auto& p) {
             // A change made after the start may have missed the running sync, so the success must
             // not clear it or it would never be sent.
             p.started(t0);
             p.localChange(t0 + 1);
             p.succeeded(t0 + 2);
         },
         [](const auto& p) { return p.pendingChangeAt(); }, t0 + 1},
        {"change at the start is cleared by the success",
         [](auto& p) {
             // A change stamped with the same millisecond as the start counts as covered by that
             // sync, so the comparison includes equality.
             p.localChange(t0);
             p.started(t0);
             p.succeeded(t0 + 2);
         },
         [](const auto& p) { return p.pendingChangeAt(); }, 0},
        {"failure keeps the change",
         [](auto& p) {
             p.localChange(t0);
             p.started(t0);
             p.failed(t0 + 2);
         },
         [](const auto& p) { return p.pendingChangeAt(); }, t0},
        {"fresh policy never wakes", [](auto&) {},
         [](const auto& p) { return orNone(p.nextRunAt()); }, none},
        {"pending change wakes after the debounce", [](auto& p) { p.localChange(t0); },
         [](const auto& p) { return orNone(p.nextRunAt()); }, t0 + 8000},
        {"failures wake at the retry even with an earlier change",
         [](auto& p) {
             // The retry falls at t0 + 5000 and the debounce would end at t0 + 8000. With a
             // failure on record the wake time is the retry, not the end of the debounce.
             p.failed(t0 - 25000);
             p.localChange(t0);
         },
         [](const auto& p) { return orNone(p.nextRunAt()); }, t0 + 5000},
        {"failures wake at the retry", [](auto& p) { p.failed(t0); },
         [](const auto& p) { return orNone(p.nextRunAt()); }, t0 + 30000},
        {"reset keeps the debounce",
         [](auto& p) {
             // Everything is moved off its default first, so the sum shows what reset leaves. The
             // kept debounce gives 200000, and the remaining 6 is the size of the restored table
             // of waits once the failures, change and retry are all zero.
             p.debounceMs = 2000;
             p.setBackoffMs({1000});
             p.failed(t0);
             p.localChange(t0);
             p.reset();
         },
         [](const auto& p) {
             return p.debounceMs * 100 + static_cast<std::int64_t>(p.backoffMs().size()) +
                    p.failures() + p.pendingChangeAt() + p.retryAt();
         },
         2000 * 100 + 6},
        {"one-entry table applies to every failure",
         [](auto& p) {
             // The second failure has no entry of its own and reuses the last one, so the wait
             // stays at 1000 ms instead of reading past the table.
             p.setBackoffMs({1000});
             p.failed(t0);
             p.failed(t0);
         },
         [](const auto& p) { return p.retryAt() - t0; }, 1000},
        {"empty table falls back to the default",
         [](auto& p) {
             // An empty table would leave a failure without a wait, so the default one takes its
             // place and the first failure waits 30 s again.
             p.setBackoffMs({});
             p.failed(t0);
         },
         [](const auto& p) { return p.retryAt() - t0; }, 30000},
    };
    for (const auto& c : cases) {
        // A new policy for each case keeps one script's failures and changes out of the next.
        AutoSyncPolicy policy;
        c.act(policy);
        EXPECT_EQ(c.read(policy), c.expected) << c.name;
    }
}

// The last case is a tie: t0 is even, so rounding ties to the even neighbour would give t0. The
// expected t0 + 1 fixes ties as going up.
TEST(AutoSyncPolicy, NowRoundsToTheNearestMillisecond) {
    using namespace std::chrono;
    const struct {
        const char* name;
        system_clock::time_point time;
        std::int64_t expected;
    } cases[] = {
        {"whole", system_clock::time_point(milliseconds(t0)), t0},
        {"below half", system_clock::time_point(milliseconds(t0) + microseconds(499)), t0},
        {"half up", system_clock::time_point(milliseconds(t0) + microseconds(500)), t0 + 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AutoSyncPolicy::nowMs(c.time), c.expected) << c.name;
    }
}

/// A scheduler whose tasks run when the test says so.
struct Rig {
    // A scheduled call, kept instead of being run. It is shared between the rig's list, the cancel
    // function given to the driver and any test that holds on to it.
    struct Task {
        std::int64_t delayMs;
        std::function<void()> fire;
        bool cancelled = false;
        bool ran = false;
    };
    // Tasks stay here after being cancelled or run, in the order they were scheduled, so an empty
    // list proves that nothing was ever scheduled.
    std::vector<std::shared_ptr<Task>> tasks;
    std::int64_t clock = t0;
    // The driver reads this and the next two switches through its callbacks whenever it asks, so a
    // test can flip them between scheduling and firing.
    bool allowed = true;
    bool busy = false;
    bool changes = true;
    int runs = 0;
    // Held by pointer so that a test can destroy the driver while the rig and its tasks live on.
    // As the last member it is also destroyed first, while the fields its callbacks use still
    // exist.
    std::unique_ptr<AutoSyncDriver> driver;

    // The callbacks capture this, so a rig must stay where it was built; moving it would leave the
    // driver using the old object.
    Rig() {
        driver = std::make_unique<AutoSyncDriver>(
            AutoSyncDriver::Operations{.allowed = [this] { return allowed; },
                                       .busy = [this] { return busy; },
                                       .hasLocalChanges = [this] { return changes; },
                                       .run = [this] { ++runs; }},
            [this](std::int64_t delay, std::function<void()> fire) -> std::function<void()> {
                auto task = std::make_shared<Task>(Task{delay, std::move(fire)});
                tasks.push_back(task);
                // Cancelling only sets a flag. The function owns a share of the task, so it stays
                // valid however long the driver keeps it.
                return [task] { task->cancelled = true; };
            },
            [this] { return clock; });
    }

    /// Live (not cancelled, not run) tasks.
    std::vector<std::shared_ptr<Task>> live() const {
        // Gives copies of the pointers, so firing a task that schedules another does not disturb a
        // loop over the result.
        std::vector<std::shared_ptr<Task>> out;
        for (const auto& task : tasks) {
            if (!task->cancelled && !task->ran) {
                out.push_back(task);
            }
        }
        return out;
    }
    /// Moves the clock by the task's delay and runs it.
    void runLast() {
        // Takes the newest live task and needs at least one, because back on an empty vector is
        // undefined.
        auto task = live().back();
        // The clock has to move before the task fires, since the driver asks it whether the change
        // or retry is due.
        clock += task->delayMs;
        // Marked before firing, so that the live list seen afterwards holds only what the task
        // scheduled.
        task->ran = true;
        task->fire();
    }
};

TEST(AutoSyncDriver, ChangeArmsTheTimerForTheDebounceAndRuns) {
    Rig rig;
    rig.driver->localChange();
    ASSERT_EQ(rig.live().size(), 1u);
    EXPECT_EQ(rig.live()[0]->delayMs, 8000);
    // The second change comes 3000 ms into the first wait. The wait starts over at 8000 ms, so the
    // sync runs at t0 + 11000 rather than t0 + 8000.
    rig.clock += 3000;
    rig.driver->localChange();
    ASSERT_EQ(rig.live().size(), 1u) << "a newer change replaces the timer";
    EXPECT_EQ(rig.live()[0]->delayMs, 8000);
    rig.runLast();
    EXPECT_EQ(rig.runs, 1);
}

// The timer still fires after the debounce, but finding nothing to send it settles the change.
// Without that the policy would stay due and keep waking.
TEST(AutoSyncDriver, TimerWithoutLocalChangesForgetsTheChange) {
    Rig rig;
    rig.changes = false;
    rig.driver->localChange();
    rig.runLast();
    EXPECT_EQ(rig.runs, 0);
    EXPECT_EQ(rig.driver->policy().pendingChangeAt(), 0);
    EXPECT_FALSE(rig.driver->policy().nextRunAt());
    EXPECT_TRUE(rig.live().empty());
}

TEST(AutoSyncDriver, IgnoredChanges) {
    const struct {
        const char* name;
        bool applying;
        bool allowed;
    } cases[] = {{"while applying", true, true}, {"while not allowed", false, false}};
    for (const auto& c : cases) {
        Rig rig;
        rig.driver->applying = c.applying;
        rig.allowed = c.allowed;
        rig.driver->localChange();
        EXPECT_EQ(rig.driver->policy().pendingChangeAt(), 0) << c.name;
        // Looks at all tasks and not just the live ones, so a timer that was set and then
        // cancelled would fail here too.
        EXPECT_TRUE(rig.tasks.empty()) << c.name;
    }
}

TEST(AutoSyncDriver, BusyIsLookedAtAgainEveryTwoSeconds) {
    Rig rig;
    rig.driver->localChange();
    // The sync becomes busy after the timer is armed. The timer fires at t0 + 8000, finds it busy
    // and sets a 2000 ms timer, and the run happens at t0 + 10000.
    rig.busy = true;
    rig.runLast();
    EXPECT_EQ(rig.runs, 0);
    ASSERT_EQ(rig.live().size(), 1u);
    EXPECT_EQ(rig.live()[0]->delayMs, 2000);
    rig.busy = false;
    rig.runLast();
    EXPECT_EQ(rig.runs, 1);
}

TEST(AutoSyncDriver, FailureBacksOffAndRetriesWithoutChanges) {
    Rig rig;
    rig.changes = false;
    rig.driver->started();
    rig.driver->failed();
    ASSERT_EQ(rig.live().size(), 1u);
    EXPECT_EQ(rig.live()[0]->delayMs, 30000);
    rig.runLast();
    EXPECT_EQ(rig.runs, 1) << "a retry syncs whether or not there are changes";
    rig.driver->started();
    rig.driver->failed();
    // The second failure in a row doubles the wait from 30000 to 60000 ms, which shows that the
    // retry run itself did not clear the count.
    EXPECT_EQ(rig.live().back()->delayMs, 60000);
    rig.driver->started();
    rig.driver->succeeded();
    EXPECT_TRUE(rig.live().empty());
    EXPECT_EQ(rig.driver->policy().failures(), 0);
}

TEST(AutoSyncDriver, ChangeDuringTheSyncIsSyncedNext) {
    Rig rig;
    rig.driver->started();
    rig.clock += 100;
    rig.driver->localChange();
    rig.clock += 100;
    rig.driver->succeeded();
    // The change at t0 + 100 is newer than the start, so it outlives the success at t0 + 200. It
    // is due at t0 + 8100, which leaves 7900 ms on the timer.
    ASSERT_EQ(rig.live().size(), 1u);
    EXPECT_EQ(rig.live()[0]->delayMs, 7900);
}

TEST(AutoSyncDriver, StopKeepsThePendingChange) {
    Rig rig;
    rig.driver->localChange();
    rig.driver->stop();
    EXPECT_TRUE(rig.live().empty());
    // Stopping cancels the timer but keeps the record of the change, and the next change arms a
    // timer again as usual.
    EXPECT_EQ(rig.driver->policy().pendingChangeAt(), t0);
    rig.clock += 1000;
    rig.driver->localChange();
    ASSERT_EQ(rig.live().size(), 1u);
    EXPECT_EQ(rig.live()[0]->delayMs, 8000);
}

TEST(AutoSyncDriver, ResetDropsTimerAndFailures) {
    Rig rig;
    rig.driver->started();
    rig.driver->failed();
    rig.driver->reset();
    // The failure had armed a 30 s retry timer, so this checks that reset cancels it as well as
    // clearing the policy.
    EXPECT_TRUE(rig.live().empty());
    EXPECT_EQ(rig.driver->policy().failures(), 0);
    EXPECT_EQ(rig.driver->policy().retryAt(), 0);
}

TEST(AutoSyncDriver, Foreground) {
    const struct {
        const char* name;
        bool allowed;
        bool busy;
        bool recentSuccess;
        int runs;
    } cases[] = {
        {"due", true, false, false, 1},
        {"not allowed", false, false, false, 0},
        {"busy", true, true, false, 0},
        {"within the foreground gap", true, false, true, 0},
    };
    for (const auto& c : cases) {
        Rig rig;
        if (c.recentSuccess) {
            rig.driver->started();
            rig.driver->succeeded();
            // One millisecond short of the 60000 ms gap after the success, so coming to the
            // foreground must not start a sync.
            rig.clock += 59999;
        }
        rig.allowed = c.allowed;
        rig.busy = c.busy;
        rig.driver->foreground();
        EXPECT_EQ(rig.runs, 0) << c.name << ": the sync starts in a task of its own";
        // Fires what was scheduled without moving the clock. The refused cases may leave nothing
        // to fire, and the loop then does nothing.
        for (const auto& task : rig.live()) {
            task->ran = true;
            task->fire();
        }
        EXPECT_EQ(rig.runs, c.runs) << c.name;
    }
}

TEST(AutoSyncDriver, ForegroundTaskSurvivesStop) {
    Rig rig;
    rig.driver->foreground();
    // Stop cancels the timer for changes and retries, while a sync already asked for by coming to
    // the foreground still runs.
    rig.driver->stop();
    ASSERT_EQ(rig.live().size(), 1u);
    rig.runLast();
    EXPECT_EQ(rig.runs, 1);
}

TEST(AutoSyncDriver, TaskWakingAfterTheDriverIsGoneEnds) {
    Rig rig;
    rig.driver->foreground();
    // The task is taken before the driver goes and is fired directly, whether or not it was
    // cancelled. It must notice that the driver is gone instead of calling into it; the counter is
    // still valid because the rig owns it.
    auto task = rig.live().back();
    rig.driver.reset();
    task->fire();
    EXPECT_EQ(rig.runs, 0);
}

} // namespace
} // namespace ostrakel::tests::auto_sync_test_cpp
