// Off-main calculation: value, time-out, caller cancellation and their races.
#include "ostrakel/text/background_calculation.hpp"

#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>

namespace ostrakel_tests::background_calculation_test_cpp {

using namespace std::chrono_literals;
using ostrakel::calculateOffMain;
using ostrakel::CalculationTimeout;
using ostrakel::CancellationError;
using ostrakel::CancellationSource;
using ostrakel::CancellationToken;
using ostrakel::detail::OffMainRun;
using ostrakel::detail::OffMainRunBase;

namespace {

constexpr std::uint64_t longTimeout = 30'000'000'000; // never reached in these tests
constexpr std::uint64_t shortTimeout = 1'000'000;     // 1 ms
constexpr std::uint64_t startTimeout = 50'000'000;    // 50 ms: the worker usually starts first
constexpr auto patience = 2s;                         // bound on every wait of a test

/// A one-shot signal shared by value, so a worker that outlives the call can still use it.
struct Signal {
    std::shared_ptr<std::promise<void>> promise = std::make_shared<std::promise<void>>();
    std::shared_future<void> future = promise->get_future().share();
    void raise() const { promise->set_value(); }
    bool raised() const { return future.wait_for(patience) == std::future_status::ready; }
    bool raisedNow() const { return future.wait_for(0s) == std::future_status::ready; }
};

/// An owner whose release raises `signal`: captured by a body, it shows when the worker has
/// let go of the body, whether the body ran or was skipped.
std::shared_ptr<void> releaseSignals(Signal signal) {
    return {nullptr, [signal](void*) { signal.raise(); }};
}

void spinUntilCancelled(const CancellationToken& token) {
    while (!token.isCancelled()) {
        std::this_thread::yield();
    }
}

} // namespace

TEST(CalculateOffMain, ReturnsTheBodysValue) {
    EXPECT_EQ(calculateOffMain(longTimeout, [] { return 42; }), 42);
    auto moved = calculateOffMain(longTimeout, [] { return std::make_unique<int>(7); });
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, 7);
    const auto onWorker = calculateOffMain(longTimeout, [] { return std::this_thread::get_id(); });
    EXPECT_NE(onWorker, std::this_thread::get_id());
}

TEST(CalculateOffMain, BodyFinishingBeforeTheTimeOutWins) {
    // The body only finishes once released, from another thread, while the call waits.
    Signal started;
    Signal release;
    std::thread releaser([&] {
        ASSERT_TRUE(started.raised());
        release.raise();
    });
    const int value = calculateOffMain(longTimeout, [started, release] {
        started.raise();
        EXPECT_TRUE(release.raised());
        return 5;
    });
    releaser.join();
    EXPECT_EQ(value, 5);
}

TEST(CalculateOffMain, PollingBodyIsToldToStopOnTimeOut) {
    // The body never ends unless cancelled, so the worker letting go of it shows that the
    // time-out reached it. (When the time-out comes before the worker starts, the body is
    // skipped; either way the worker ends.) Both ways of reaching the token are covered.
    auto sawCancellation = std::make_shared<std::atomic<int>>(0);
    Signal explicitEnded;
    EXPECT_THROW(calculateOffMain(shortTimeout,
                                  [sawCancellation, guard = releaseSignals(explicitEnded)](
                                      const CancellationToken& token) {
                                      spinUntilCancelled(token);
                                      sawCancellation->fetch_add(1);
                                      return 0;
                                  }),
                 CalculationTimeout);
    EXPECT_TRUE(explicitEnded.raisedNow());

    Signal currentEnded;
    EXPECT_THROW(calculateOffMain(shortTimeout,
                                  [sawCancellation, guard = releaseSignals(currentEnded)] {
                                      spinUntilCancelled(CancellationToken::current());
                                      sawCancellation->fetch_add(1);
                                      return 0;
                                  }),
                 CalculationTimeout);
    EXPECT_TRUE(currentEnded.raisedNow());
}

TEST(CalculateOffMain, BodyIgnoringTheTimeOutDelaysItsErrorUntilItReturns) {
    // The body does not poll: it stays blocked until a helper has seen the time-out reach
    // the run, then writes to a local of the caller. The call must not return before that
    // write, or the body would outlive what it borrowed. (When the time-out comes before the
    // worker starts, the body is skipped and there is nothing to wait for.)
    auto runToken = std::make_shared<std::promise<CancellationToken>>();
    auto tokenReady = runToken->get_future();
    Signal release;
    bool bodyRan = false;
    int written = 0;
    std::thread releaser([&] {
        ASSERT_EQ(tokenReady.wait_for(patience), std::future_status::ready);
        try {
            spinUntilCancelled(tokenReady.get());
            bodyRan = true;
        } catch (const std::future_error&) {
            return; // skipped: the promise went away unset
        }
        release.raise();
    });
    EXPECT_THROW(calculateOffMain(startTimeout,
                                  [runToken, release, &written] {
                                      runToken->set_value(CancellationToken::current());
                                      EXPECT_TRUE(release.raised());
                                      written = 1;
                                      return 0;
                                  }),
                 CalculationTimeout);
    const int writtenAtReturn = written;
    releaser.join();
    if (bodyRan) {
        EXPECT_EQ(writtenAtReturn, 1) << "the call returned before the body";
    }
}

TEST(CalculateOffMain, CancelledCallerWaitsForABodyThatIgnoresIt) {
    // The body ignores cancellation; it is released only once its run has been told to stop,
    // and the call still must not return before it has.
    CancellationSource caller;
    auto runToken = std::make_shared<CancellationToken>();
    Signal started;
    Signal release;
    int seen = 0;
    std::thread canceller([&] {
        ASSERT_TRUE(started.raised());
        caller.cancel();
        spinUntilCancelled(*runToken);
        release.raise();
    });
    EXPECT_THROW(calculateOffMain(
                     longTimeout,
                     [runToken, started, release, &seen](const CancellationToken& token) {
                         *runToken = token;
                         started.raise();
                         EXPECT_TRUE(release.raised());
                         seen = token.isCancelled() ? 1 : 2;
                         return 0;
                     },
                     caller.token()),
                 CancellationError);
    canceller.join();
    EXPECT_EQ(seen, 1) << "the body ended before the call, seeing its run cancelled";
}

TEST(CalculateOffMain, SpentTimeOutFailsWithoutRunningTheBody) {
    // A negative time-out must not turn into an endless wait through unsigned conversion, and
    // a spent one must not depend on whether a fast worker beats the waiting caller.
    struct Case {
        const char* name;
        std::int64_t timeoutNanoseconds;
    };
    const Case cases[] = {
        {"zero", 0}, {"negative", -1}, {"most negative", std::numeric_limits<std::int64_t>::min()}};
    for (const auto& c : cases) {
        auto ran = std::make_shared<std::atomic<bool>>(false);
        EXPECT_THROW(calculateOffMain(c.timeoutNanoseconds,
                                      [ran] {
                                          ran->store(true);
                                          return 0;
                                      }),
                     CalculationTimeout)
            << c.name;
        EXPECT_FALSE(ran->load()) << c.name;
    }
}

TEST(CalculateOffMain, CallerCancelledBeforehandNeverRunsTheBody) {
    CancellationSource caller;
    caller.cancel();
    auto ran = std::make_shared<std::atomic<bool>>(false);
    EXPECT_THROW(calculateOffMain(
                     longTimeout,
                     [ran] {
                         ran->store(true);
                         return 0;
                     },
                     caller.token()),
                 CancellationError);
    EXPECT_FALSE(ran->load());
}

TEST(CalculateOffMain, CallerCancellationReachesTheRunningBody) {
    CancellationSource caller;
    Signal started;
    Signal stopped;
    std::thread canceller([&] {
        ASSERT_TRUE(started.raised());
        caller.cancel();
    });
    EXPECT_THROW(calculateOffMain(
                     longTimeout,
                     [started, stopped](const CancellationToken& token) {
                         started.raise();
                         spinUntilCancelled(token);
                         stopped.raise();
                         return 0;
                     },
                     caller.token()),
                 CancellationError);
    canceller.join();
    EXPECT_TRUE(stopped.raisedNow());
}

TEST(CalculateOffMain, ValueOfABodyWhoseCallerWasCancelledMeanwhileIsDiscarded) {
    CancellationSource caller;
    EXPECT_THROW(calculateOffMain(
                     longTimeout,
                     [&caller] {
                         caller.cancel();
                         return 1;
                     },
                     caller.token()),
                 CancellationError);
}

TEST(CalculateOffMain, NestedCalculationStopsWithItsEnclosingRun) {
    // The inner call takes the outer run's token as its caller by default, so cancelling the
    // outer caller reaches the inner body through two runs.
    CancellationSource caller;
    Signal innerStarted;
    Signal innerStopped;
    Signal innerCallEnded;
    std::thread canceller([&] {
        ASSERT_TRUE(innerStarted.raised());
        caller.cancel();
    });
    EXPECT_THROW(calculateOffMain(
                     longTimeout,
                     [innerStarted, innerStopped, innerCallEnded] {
                         try {
                             calculateOffMain(longTimeout, [innerStarted, innerStopped] {
                                 innerStarted.raise();
                                 spinUntilCancelled(CancellationToken::current());
                                 innerStopped.raise();
                                 return 0;
                             });
                         } catch (const CancellationError&) {
                             innerCallEnded.raise();
                         }
                         return 0;
                     },
                     caller.token()),
                 CancellationError);
    canceller.join();
    EXPECT_TRUE(innerCallEnded.raisedNow());
    EXPECT_TRUE(innerStopped.raisedNow());
}

TEST(CalculateOffMain, ExceptionOfTheBodyReachesTheCaller) {
    EXPECT_THROW(
        calculateOffMain(longTimeout, []() -> int { throw std::invalid_argument("bad input"); }),
        std::invalid_argument);
}

TEST(CalculateOffMain, OutcomeWhenSeveralEndsCoincide) {
    using Outcome = OffMainRunBase::Outcome;
    const auto past = std::chrono::steady_clock::now() - 1s;
    const CancellationToken never;
    CancellationSource cancelled;
    cancelled.cancel();

    struct Case {
        const char* name;
        bool finished;
        bool callerCancelled;
        Outcome expected;
    };
    const Case cases[] = {
        {"finished body beats a deadline that has passed", true, false, Outcome::finished},
        {"unfinished body past its deadline times out", false, false, Outcome::timedOut},
        {"caller cancellation beats a finished body", true, true, Outcome::cancelled},
        {"caller cancellation beats the deadline", false, true, Outcome::cancelled},
    };
    for (const auto& c : cases) {
        OffMainRun<int> run;
        if (c.finished) {
            run.value = 3;
            run.markFinished();
        }
        EXPECT_EQ(run.await(past, c.callerCancelled ? cancelled.token() : never), c.expected)
            << c.name;
        EXPECT_EQ(run.token().isCancelled(), c.callerCancelled)
            << c.name << ": caller cancellation is passed on to the run";
    }
}

TEST(CalculateOffMain, DeadlineArithmeticNeverOverflows) {
    using ostrakel::detail::deadlineAfter;
    const auto now = std::chrono::steady_clock::now();
    EXPECT_EQ(deadlineAfter(0, now), now);
    EXPECT_EQ(deadlineAfter(20'000'000'000, now), now + 20s);
    EXPECT_EQ(ostrakel::detail::timeoutOrZero(-20), 0u);
    EXPECT_EQ(ostrakel::detail::timeoutOrZero(20), 20u);
    EXPECT_FALSE(deadlineAfter(std::numeric_limits<std::uint64_t>::max(), now).has_value());
    EXPECT_EQ(calculateOffMain(std::numeric_limits<std::uint64_t>::max(), [] { return 1; }), 1);
}

TEST(CalculateOffMain, TimeOutIsDescribedInTheCurrentLanguage) {
    for (const auto& language : ostrakel::I18n::languages) {
        const ostrakel::tests::ScopedLanguage scope(language.code);
        const std::string expected = ostrakel::I18n::text(ostrakel::calculationTimeoutText);
        EXPECT_FALSE(expected.empty()) << language.code;
        EXPECT_EQ(CalculationTimeout().description(), expected) << language.code;
    }
}

} // namespace ostrakel_tests::background_calculation_test_cpp
