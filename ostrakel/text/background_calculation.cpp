// Runs a long calculation on a worker thread and races it against a time-out.
#include "ostrakel/text/background_calculation.hpp"

#include "ostrakel/text/i18n.hpp"

namespace ostrakel {

namespace {
std::string timeoutDescription() {
    try {
        return I18n::text(calculationTimeoutText);
    } catch (const CatalogError&) {
        // A broken installation must not turn the time-out into a different failure.
        return "The calculation took too long and was stopped.";
    }
}
} // namespace

CalculationTimeout::CalculationTimeout() : Error(timeoutDescription()) {}

namespace detail {

std::optional<std::chrono::steady_clock::time_point>
deadlineAfter(std::uint64_t timeoutNanoseconds, std::chrono::steady_clock::time_point now) {
    using namespace std::chrono;
    constexpr std::uint64_t century = 100ull * 366ull * 24ull * 3600ull * 1'000'000'000ull;
    if (timeoutNanoseconds > century) {
        return std::nullopt;
    }
    return now + duration_cast<steady_clock::duration>(
                     nanoseconds(static_cast<nanoseconds::rep>(timeoutNanoseconds)));
}

OffMainRunBase::Outcome
OffMainRunBase::await(std::optional<std::chrono::steady_clock::time_point> deadline,
                      const CancellationToken& caller) {
    // Runs at once when the caller is already cancelled; otherwise on the cancelling thread.
    std::stop_callback link(caller.stopToken(), [this] {
        source_.cancel();
        std::lock_guard lock(mutex_);
        finishedOrCancelled_.notify_all();
    });
    std::unique_lock lock(mutex_);
    const auto settled = [&] { return finished_ || caller.isCancelled(); };
    if (deadline) {
        finishedOrCancelled_.wait_until(lock, *deadline, settled);
    } else {
        finishedOrCancelled_.wait(lock, settled);
    }
    if (caller.isCancelled()) {
        return Outcome::cancelled;
    }
    return finished_ ? Outcome::finished : Outcome::timedOut;
}

void OffMainRunBase::markFinished() {
    std::lock_guard lock(mutex_);
    finished_ = true;
    finishedOrCancelled_.notify_all();
}

} // namespace detail

} // namespace ostrakel
