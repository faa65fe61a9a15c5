// Runs a long calculation on a worker thread and races it against a time-out.
#pragma once

#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/error.hpp"

#include <chrono>
#include <concepts>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace ostrakel {

inline constexpr TextId calculationTimeoutText{386};

/// The calculation did not finish within its time-out. Its description is catalogue text 386
/// in the language current when the error was made.
class CalculationTimeout : public Error {
public:
    CalculationTimeout();
};

namespace detail {

/// What the worker and the waiting caller share; it lives on the caller's stack, which the
/// worker never outlives.
class OffMainRunBase {
public:
    enum class Outcome { finished, timedOut, cancelled };

    /// Blocks until the body has finished, `deadline` has passed or `caller` is cancelled.
    /// A caller cancelled by then wins over everything (its value would be discarded anyway);
    /// a finished body wins over a deadline that passed at the same time. While waiting, a
    /// cancellation of `caller` is passed on to the run's token.
    Outcome await(std::optional<std::chrono::steady_clock::time_point> deadline,
                  const CancellationToken& caller);

    /// Called once by the worker after it has stored the value or the error.
    void markFinished();

    CancellationToken token() const noexcept { return source_.token(); }
    void cancel() noexcept { source_.cancel(); }

private:
    CancellationSource source_;
    std::mutex mutex_;
    std::condition_variable finishedOrCancelled_;
    bool finished_ = false;
};

template <class T> class OffMainRun : public OffMainRunBase {
public:
    std::optional<T> value;
    std::exception_ptr error;
};

/// Cancels a run and joins its worker when the call ends, however it ends (a return, the
/// time-out or cancellation thrown, or any other exception on the way out).
class StopAndJoin {
public:
    StopAndJoin(OffMainRunBase& run, std::thread& worker) noexcept : run_(run), worker_(worker) {}
    ~StopAndJoin() {
        if (worker_.joinable()) {
            run_.cancel();
            worker_.join();
        }
    }
    StopAndJoin(const StopAndJoin&) = delete;
    StopAndJoin& operator=(const StopAndJoin&) = delete;

private:
    OffMainRunBase& run_;
    std::thread& worker_;
};

/// A time-out as unsigned nanoseconds; a negative one (a computed time-out already spent)
/// is 0, not the near-endless wait its unsigned conversion would give.
template <std::integral I> constexpr std::uint64_t timeoutOrZero(I timeoutNanoseconds) noexcept {
    if constexpr (std::is_signed_v<I>) {
        if (timeoutNanoseconds < 0) {
            return 0;
        }
    }
    return static_cast<std::uint64_t>(timeoutNanoseconds);
}

/// The deadline `timeoutNanoseconds` after `now`; nothing for a time-out so long (above a
/// century) that it cannot be reached, which also keeps the clock arithmetic from overflowing.
std::optional<std::chrono::steady_clock::time_point>
deadlineAfter(std::uint64_t timeoutNanoseconds, std::chrono::steady_clock::time_point now);

template <class F> struct OffMainResult {
    static auto probe() {
        if constexpr (std::is_invocable_v<F&, const CancellationToken&>) {
            return std::type_identity<std::invoke_result_t<F&, const CancellationToken&>>{};
        } else {
            return std::type_identity<std::invoke_result_t<F&>>{};
        }
    }
    using type = typename decltype(probe())::type;
};

} // namespace detail

/// Runs `body` on a new worker thread and waits, on the calling thread, for whichever comes
/// first: the body's value (returned), the time-out (`CalculationTimeout`) or the cancellation
/// of `caller` (`CancellationError`). Call it from a background task, never from the thread
/// that runs the user interface: it blocks its caller.
///
/// `body` takes either nothing or the run's `const CancellationToken&`; either way the token
/// is also the worker thread's `CancellationToken::current()` while the body runs. The token
/// is cancelled on a time-out and when `caller` is cancelled; a long body polls it and returns
/// early (its value is then discarded).
///
/// The worker never outlives the call: on a time-out or a cancellation the call tells the body
/// to stop and then waits for it to return before throwing, so a body that does not poll
/// delays the error until it has finished. Hence the body may use whatever the caller owns
/// for the length of the call.
///
/// A body that throws has its exception rethrown here. A caller already cancelled gets
/// `CancellationError` without the body being run; a time-out of 0 or below (one already
/// spent) fails with `CalculationTimeout` the same way, so its outcome never depends on how
/// fast a worker happens to be scheduled.
template <std::integral Nanoseconds, class F>
requires std::move_constructible<std::decay_t<F>>
auto calculateOffMain(Nanoseconds timeoutNanoseconds, F&& body,
                      const CancellationToken& caller = CancellationToken::current()) ->
    typename detail::OffMainResult<std::decay_t<F>>::type {
    using Body = std::decay_t<F>;
    using T = typename detail::OffMainResult<Body>::type;
    static_assert(!std::is_void_v<T> && std::is_move_constructible_v<T>,
                  "the body must return a value that can be moved to the caller");

    caller.throwIfCancelled();
    if (detail::timeoutOrZero(timeoutNanoseconds) == 0) {
        throw CalculationTimeout();
    }
    const auto deadline = detail::deadlineAfter(detail::timeoutOrZero(timeoutNanoseconds),
                                                std::chrono::steady_clock::now());
    detail::OffMainRun<T> run;

    std::thread worker([&run, work = Body(std::forward<F>(body))]() mutable {
        const CancellationToken token = run.token();
        CancellationToken::Scope scope(token);
        if (!token.isCancelled()) {
            try {
                if constexpr (std::is_invocable_v<Body&, const CancellationToken&>) {
                    run.value.emplace(std::invoke(work, token));
                } else {
                    run.value.emplace(std::invoke(work));
                }
            } catch (...) {
                run.error = std::current_exception();
            }
        }
        run.markFinished();
    });
    // Whatever way the call ends, the body is told to stop and the worker is joined before
    // `run` and anything the body borrowed from the caller go away.
    const detail::StopAndJoin joinWorker(run, worker);

    switch (run.await(deadline, caller)) {
    case detail::OffMainRunBase::Outcome::finished:
        if (run.error) {
            std::rethrow_exception(run.error);
        }
        return std::move(*run.value);
    case detail::OffMainRunBase::Outcome::timedOut:
        throw CalculationTimeout();
    case detail::OffMainRunBase::Outcome::cancelled:
        throw CancellationError();
    }
    throw CancellationError(); // not reached: every outcome is handled above
}

} // namespace ostrakel
