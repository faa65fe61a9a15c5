// When the application syncs by itself.
#include "ostrakel/sync/auto_sync.hpp"

#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <limits>

namespace ostrakel {

namespace {

/// A running sync is looked at again this often, independent of the back-off.
constexpr std::int64_t busyRecheckMs = 2000;

// Saturating sum: each end of the range is tested by subtraction before adding, since signed
// overflow is undefined. Callers form differences as plus(a, -b), so plus(5000, -3000) gives 2000.
std::int64_t plus(std::int64_t a, std::int64_t b) {
    // A clock or a setting far out of range must not overflow into the past.
    if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (b < 0 && a < std::numeric_limits<std::int64_t>::min() - b) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return a + b;
}

} // namespace

std::vector<std::int64_t> AutoSyncPolicy::defaultBackoff() {
    return {30000, 60000, 120000, 300000, 600000, 900000};
}

AutoSyncPolicy::AutoSyncPolicy(std::int64_t debounce, std::int64_t foregroundGap)
    : debounceMs(debounce), foregroundGapMs(foregroundGap) {}

std::int64_t AutoSyncPolicy::nowMs(std::chrono::system_clock::time_point time) {
    const double ms = std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
    // When rounding yields no value the result is 0, which the policy reads as "never".
    return roundedInt64(ms).value_or(0);
}

void AutoSyncPolicy::setBackoffMs(std::vector<std::int64_t> table) {
    // The table must never be empty, because failed() indexes its last entry without another
    // check.
    backoffMs_ = table.empty() ? defaultBackoff() : std::move(table);
}

void AutoSyncPolicy::localChange(std::int64_t now) {
    // 0 is reserved for "no change pending", so a clock at 0 or below is stored as 1.
    pendingChangeAt_ = now < 2 ? 1 : now;
}

bool AutoSyncPolicy::foregroundDue(std::int64_t now) const {
    if (running_ || now < retryAt_) {
        return false;
    }
    // The gap counts from the last success: with 60000 and a success at 100000, coming to the
    // front is refused until 160000. A value of 0 means no success yet, so the test is skipped.
    if (lastSuccessAt_ != 0 && plus(now, -lastSuccessAt_) < foregroundGapMs) {
        return false;
    }
    return plus(now, -lastAttemptAt_) >= minAttemptGapMs;
}

bool AutoSyncPolicy::changeDue(std::int64_t now) const {
    if (running_ || pendingChangeAt_ == 0) {
        return false;
    }
    return now >= plus(pendingChangeAt_, debounceMs) && now >= retryAt_;
}

std::optional<std::int64_t> AutoSyncPolicy::nextRunAt() const {
    std::optional<std::int64_t> next;
    if (pendingChangeAt_ != 0) {
        // A pending change waits for both its quiet time and any back-off: a change at 100000 with
        // 8000 of quiet and a retry at 130000 gives 130000.
        next = std::max(plus(pendingChangeAt_, debounceMs), retryAt_);
    }
    if (failures_ > 0 && retryAt_ > 0) {
        // A new change must not push back a retry: with the retry at 105000 and the change ready
        // at 108000, the result is 105000.
        next = next ? std::min(*next, retryAt_) : retryAt_;
    }
    return next;
}

void AutoSyncPolicy::started(std::int64_t now) {
    running_ = true;
    // succeeded() compares this with the pending change to tell whether the sync could have
    // included it.
    startedAt_ = now;
    lastAttemptAt_ = now;
}

void AutoSyncPolicy::succeeded(std::int64_t now) {
    running_ = false;
    lastSuccessAt_ = now;
    failures_ = 0;
    retryAt_ = 0;
    // A change at 1000 is cleared by a sync started at 9000, while one made at 10000 during that
    // sync stays pending and is scheduled next.
    if (pendingChangeAt_ != 0 && startedAt_ >= pendingChangeAt_) {
        pendingChangeAt_ = 0;
    }
}

void AutoSyncPolicy::failed(std::int64_t now) {
    running_ = false;
    // Stops at the largest int, as overflowing the counter would be undefined.
    if (failures_ < std::numeric_limits<int>::max()) {
        ++failures_;
    }
    // The first failure gives index 0. With the six default entries, the seventh and later ones
    // stay at index 5, a wait of 900000.
    const auto index = std::min(static_cast<std::size_t>(failures_), backoffMs_.size()) - 1;
    retryAt_ = plus(now, backoffMs_[index]);
}

void AutoSyncPolicy::reset() {
    *this = AutoSyncPolicy(debounceMs, foregroundGapMs);
}

AutoSyncDriver::AutoSyncDriver(Operations operations, AutoSyncScheduler scheduler,
                               std::function<std::int64_t()> clock, AutoSyncPolicy policy)
    : ops_(std::move(operations)), scheduler_(std::move(scheduler)), clock_(std::move(clock)),
      policy_(std::move(policy)), self_(std::make_shared<AutoSyncDriver*>(this)) {
    if (!clock_) {
        clock_ = [] { return AutoSyncPolicy::nowMs(std::chrono::system_clock::now()); };
    }
}

AutoSyncDriver::~AutoSyncDriver() {
    // Dropped first, so a task that the scheduler still runs can no longer lock the pointer and
    // reach this object.
    self_.reset();
    cancelTimer();
}

std::int64_t AutoSyncDriver::now() const {
    return clock_();
}

void AutoSyncDriver::cancelTimer() {
    if (cancelTimer_) {
        // The member is emptied before the call, so the driver already counts as unarmed if the
        // cancel leads back here.
        auto cancel = std::move(cancelTimer_);
        cancelTimer_ = nullptr;
        cancel();
    }
}

void AutoSyncDriver::localChange() {
    if (applying || !ops_.allowed()) {
        return;
    }
    // The policy must be updated before schedule(), which reads the next time from it.
    policy_.localChange(now());
    schedule();
}

void AutoSyncDriver::schedule() {
    // Cancelling comes before the early returns, so an outdated timer goes even when nothing new
    // is armed.
    cancelTimer();
    if (!ops_.allowed()) {
        return;
    }
    const auto next = policy_.nextRunAt();
    if (!next) {
        return;
    }
    // A time already past would give a negative delay; it becomes 0 and fires at once.
    arm(std::max<std::int64_t>(plus(*next, -now()), 0));
}

void AutoSyncDriver::arm(std::int64_t delayMs) {
    std::weak_ptr<AutoSyncDriver*> weak = self_;
    cancelTimer_ = scheduler_(delayMs, [weak] {
        if (const auto self = weak.lock()) {
            (*self)->fire();
        }
    });
}

void AutoSyncDriver::fire() {
    // The task running now is the stored one; its cancel must not be called any more.
    cancelTimer_ = nullptr;
    if (!ops_.allowed()) {
        return;
    }
    if (ops_.busy()) {
        arm(busyRecheckMs);
        return;
    }
    const std::int64_t time = now();
    // A due retry runs without asking for local changes, since the failed sync may have been
    // started by coming to the front.
    if (policy_.failures() > 0 && time >= policy_.retryAt()) {
        ops_.run();
        return;
    }
    if (policy_.pendingChangeAt() == 0 || policy_.running()) {
        schedule();
        return;
    }
    // The time can still be too early here, for example after the clock was set back; schedule()
    // then arms the rest of the wait.
    if (time < plus(policy_.pendingChangeAt(), policy_.debounceMs) || time < policy_.retryAt()) {
        schedule();
        return;
    }
    if (ops_.hasLocalChanges()) {
        ops_.run();
    } else {
        // The records match the last sync again, so the pending mark is cleared and no further
        // timer follows from it.
        policy_.changeSettled();
    }
}

void AutoSyncDriver::foreground() {
    if (!ops_.allowed() || ops_.busy() || !policy_.foregroundDue(now())) {
        return;
    }
    // Not kept as the timer: stop() and reset() leave it to run.
    std::weak_ptr<AutoSyncDriver*> weak = self_;
    scheduler_(0, [weak] {
        if (const auto self = weak.lock()) {
            (*self)->ops_.run();
        }
    });
}

void AutoSyncDriver::started() {
    policy_.started(now());
}

void AutoSyncDriver::succeeded() {
    policy_.succeeded(now());
    schedule();
}

void AutoSyncDriver::failed() {
    policy_.failed(now());
    schedule();
}

void AutoSyncDriver::reset() {
    cancelTimer();
    policy_.reset();
}

void AutoSyncDriver::stop() {
    cancelTimer();
}

} // namespace ostrakel
