// The first-stop-minute search: the same minute whatever the guess, states reached by whole
// minutes, failures passed on.
#include "ostrakel/deco/ndl_search.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace ostrakel_tests::ndl_search_test_cpp {

using ostrakel::NdlSearch::firstStopMinute;

namespace {

constexpr std::int64_t searchCap = 999;

/// The state is the minute itself, so a probe can check that it was reached honestly.
struct MinuteState {
    std::int64_t minute = 0;
};

struct SearchRun {
    std::optional<std::int64_t> first;
    int probes = 0;
    bool honest = true;
};

SearchRun runSearch(std::int64_t truth, std::int64_t guess, std::int64_t failAt = -1) {
    SearchRun run;
    const auto advance = [&](MinuteState& state, std::int64_t from, std::int64_t to) {
        run.honest = run.honest && state.minute == from && from < to;
        state.minute = to;
        return true;
    };
    const auto stops = [&](const MinuteState& state) -> std::optional<bool> {
        ++run.probes;
        if (state.minute == failAt) {
            return std::nullopt;
        }
        return state.minute >= truth;
    };
    run.first = firstStopMinute(MinuteState{}, guess, searchCap, advance, stops);
    return run;
}

} // namespace

TEST(NdlSearch, FindsTheSameMinuteWhateverTheGuess) {
    // A truth of searchCap + 1: no minute up to the cap stops.
    const std::vector<std::int64_t> truths = {1, 2, 3, 13, 14, 500, 998, 999, 1000};
    const std::vector<std::int64_t> guesses = {-5, 0,  1,   2,   12,  13,   14,
                                               15, 64, 497, 998, 999, 1000, 5000};
    for (const std::int64_t truth : truths) {
        for (const std::int64_t guess : guesses) {
            const SearchRun run = runSearch(truth, guess);
            EXPECT_EQ(run.first, truth) << "truth " << truth << ", guess " << guess;
            EXPECT_TRUE(run.honest) << "truth " << truth << ", guess " << guess;
            // Never worse than a bracket from either end: two gallops and a halving.
            EXPECT_LE(run.probes, 32) << "truth " << truth << ", guess " << guess;
        }
    }
}

TEST(NdlSearch, AGoodGuessCostsTwoProbes) {
    // The last direct minute guessed right: it and the next minute settle the answer.
    for (const std::int64_t truth : {2, 14, 400, 999}) {
        EXPECT_EQ(runSearch(truth, truth - 1).probes, 2) << truth;
        EXPECT_EQ(runSearch(truth, truth).probes, 2) << truth;
    }
    // A dive whose limit lies beyond the cap needs only the cap itself.
    EXPECT_EQ(runSearch(searchCap + 1, searchCap).probes, 1);
}

TEST(NdlSearch, FailuresEndTheSearch) {
    EXPECT_EQ(runSearch(13, 13, 13).first, std::nullopt);
    EXPECT_EQ(runSearch(13, 1, 2).first, std::nullopt);
    const auto refuse = [](MinuteState&, std::int64_t, std::int64_t) { return false; };
    const auto never = [](const MinuteState&) -> std::optional<bool> { return false; };
    EXPECT_EQ(firstStopMinute(MinuteState{}, 5, searchCap, refuse, never), std::nullopt);
}

} // namespace ostrakel_tests::ndl_search_test_cpp
