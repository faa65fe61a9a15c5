// Independent pieces of one calculation on a few threads.
#include "ostrakel/util/parallel_for.hpp"

#include "ostrakel/util/cancellation.hpp"
#include "tests/support/gate.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ostrakel_tests::parallel_for_test_cpp {

using namespace ostrakel;

TEST(ParallelFor, EveryPieceRunsOnceWhateverTheThreadCount) {
    for (std::size_t threads : {0u, 1u, 3u, 64u}) {
        for (std::size_t count : {0u, 1u, 7u, 100u}) {
            std::vector<std::atomic<int>> calls(count);
            parallelFor(count, threads, [&](std::size_t i) { calls[i].fetch_add(1); });
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(calls[i].load(), 1) << threads << " threads, piece " << i;
            }
        }
    }
}

TEST(ParallelFor, WorkersSeeTheCallersCancellation) {
    CancellationSource source;
    const CancellationToken::Scope scope(source.token());
    source.cancel();
    std::vector<int> seen(16, 0);
    parallelFor(seen.size(), 4, [&](std::size_t i) {
        seen[i] = CancellationToken::current().isCancelled() ? 1 : 0;
    });
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], 1) << "piece " << i;
    }
    // Outside the call the workers' scopes are gone; the caller's own scope is untouched.
    EXPECT_TRUE(CancellationToken::current().isCancelled());
}

TEST(ParallelFor, TheFirstErrorReachesTheCaller) {
    std::atomic<int> finished{0};
    EXPECT_THROW(parallelFor(50, 4,
                             [&](std::size_t i) {
                                 if (i == 3) {
                                     throw std::runtime_error("piece 3");
                                 }
                                 finished.fetch_add(1);
                             }),
                 std::runtime_error);
    EXPECT_LT(finished.load(), 50);
}

TEST(ParallelFor, CallsFromManyThreadsAndNestedCallsAllFinish) {
    // More callers than helpers, each nesting a second call: every caller works on its own
    // pieces, so none waits for a helper that is busy elsewhere.
    std::vector<std::atomic<int>> totals(6);
    {
        std::vector<std::jthread> callers;
        for (std::size_t c = 0; c < totals.size(); ++c) {
            callers.emplace_back([&totals, c] {
                parallelFor(8, 4, [&](std::size_t) {
                    parallelFor(5, 3, [&](std::size_t) { totals[c].fetch_add(1); });
                });
            });
        }
    }
    for (std::size_t c = 0; c < totals.size(); ++c) {
        EXPECT_EQ(totals[c].load(), 40) << "caller " << c;
    }
}

TEST(ParallelFor, AForkedChildFinishesItsCalls) {
    // The pool's threads stay with the parent; a child that used them would wait for ever.
    std::atomic<int> warm{0};
    parallelFor(64, 4, [&](std::size_t) { warm.fetch_add(1); });
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<int> calls{0};
        for (int round = 0; round < 50; ++round) {
            parallelFor(64, 4, [&](std::size_t) { calls.fetch_add(1); });
        }
        ::_exit(calls.load() == 64 * 50 ? 0 : 1);
    }
    // A child that hangs is killed at the wait bound, so the wait below always returns.
    ostrakel::tests::Gate reaped;
    std::jthread watchdog([&] {
        if (!reaped.wait()) {
            ::kill(child, SIGKILL);
        }
    });
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    reaped.open();
    ASSERT_TRUE(WIFEXITED(status)) << "the child did not finish within the wait bound";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace ostrakel_tests::parallel_for_test_cpp
