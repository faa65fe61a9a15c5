// When the application syncs by itself: a quiet time after local changes, coming to the front,
// and retries with a growing back-off after failures.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ostrakel {

/// The times and counters of automatic sync. Every decision is a pure function of the time
/// passed in (milliseconds since 1970; 0 means never or none).
class AutoSyncPolicy {
public:
    /// Least time between the start of one sync and a foreground-triggered start of the next.
    static constexpr std::int64_t minAttemptGapMs = 5000;
    static std::vector<std::int64_t> defaultBackoff();

    explicit AutoSyncPolicy(std::int64_t debounceMs = 8000, std::int64_t foregroundGapMs = 60000);

    /// Milliseconds since 1970, to the nearest whole millisecond (halves away from zero).
    static std::int64_t nowMs(std::chrono::system_clock::time_point time);

    std::int64_t debounceMs;
    std::int64_t foregroundGapMs;

    /// Wait after the 1st, 2nd, … consecutive failure; the last entry applies from then on.
    const std::vector<std::int64_t>& backoffMs() const { return backoffMs_; }
    /// An empty table would leave failures without a wait: it restores the default table.
    void setBackoffMs(std::vector<std::int64_t> table);

    std::int64_t lastSuccessAt() const { return lastSuccessAt_; }
    std::int64_t lastAttemptAt() const { return lastAttemptAt_; }
    int failures() const { return failures_; }
    std::int64_t retryAt() const { return retryAt_; }
    /// Never 0 while a change is pending.
    std::int64_t pendingChangeAt() const { return pendingChangeAt_; }
    bool running() const { return running_; }

    void localChange(std::int64_t now);
    void changeSettled() { pendingChangeAt_ = 0; }
    bool foregroundDue(std::int64_t now) const;
    bool changeDue(std::int64_t now) const;
    std::optional<std::int64_t> nextRunAt() const;
    void started(std::int64_t now);
    /// Keeps a change made after the sync started pending for the next sync.
    void succeeded(std::int64_t now);
    void failed(std::int64_t now);
    /// Back to the initial state, keeping the two gaps.
    void reset();

private:
    std::vector<std::int64_t> backoffMs_ = defaultBackoff();
    std::int64_t lastSuccessAt_ = 0;
    std::int64_t lastAttemptAt_ = 0;
    int failures_ = 0;
    std::int64_t retryAt_ = 0;
    std::int64_t pendingChangeAt_ = 0;
    bool running_ = false;
    std::int64_t startedAt_ = 0;
};

/// Runs `fire` once after `delayMs` on the owner's thread unless the returned cancel is called
/// first. Calling the cancel after the task ran, or twice, does nothing.
using AutoSyncScheduler =
    std::function<std::function<void()>(std::int64_t delayMs, std::function<void()> fire)>;

/// Owns one policy and at most one pending timer task; used from one thread only. The owner
/// tells it of local changes and coming to the front; the sync reports its start and end.
class AutoSyncDriver final {
public:
    struct Operations {
        /// Automatic sync may run at all now (signed in, not switched off).
        std::function<bool()> allowed;
        /// A sync is running now.
        std::function<bool()> busy;
        /// The local records differ from what was last synced.
        std::function<bool()> hasLocalChanges;
        /// Starts one sync, which reports through `started` and `succeeded` or `failed`, or
        /// returns without starting when there is nothing to do.
        std::function<void()> run;
    };

    /// `clock` gives milliseconds since 1970; the system clock when empty. `policy` gives the
    /// gaps and the back-off table.
    AutoSyncDriver(Operations operations, AutoSyncScheduler scheduler,
                   std::function<std::int64_t()> clock = {},
                   AutoSyncPolicy policy = AutoSyncPolicy());
    ~AutoSyncDriver();
    AutoSyncDriver(const AutoSyncDriver&) = delete;
    AutoSyncDriver& operator=(const AutoSyncDriver&) = delete;

    const AutoSyncPolicy& policy() const { return policy_; }

    /// True while the owner writes records that came from the server, so that those writes are
    /// not taken for local changes.
    bool applying = false;

    void localChange();
    void foreground();
    void started();
    void succeeded();
    void failed();
    /// Sign-out or account deletion: no timer, fresh counters.
    void reset();
    /// Automatic sync switched off: no timer; the counters are kept for the next trigger.
    void stop();

    bool timerArmed() const { return static_cast<bool>(cancelTimer_); }

private:
    std::int64_t now() const;
    void cancelTimer();
    void schedule();
    void arm(std::int64_t delayMs);
    void fire();

    Operations ops_;
    AutoSyncScheduler scheduler_;
    std::function<std::int64_t()> clock_;
    AutoSyncPolicy policy_;
    std::function<void()> cancelTimer_;
    /// Tasks hold this weakly, so one that wakes after the driver is gone simply ends.
    std::shared_ptr<AutoSyncDriver*> self_;
};

} // namespace ostrakel
