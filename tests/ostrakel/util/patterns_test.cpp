// The shared cache of compiled regular expressions.
#include "ostrakel/util/patterns.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ostrakel_tests::patterns_test_cpp {

namespace {

using namespace ostrakel;

// Exercises regex helpers that take a pattern as text and keep the compiled form in one shared
// cache. Table-driven tests set searching against whole-text matching and splitting against
// replacing, running the same pattern and text through both calls of a pair. The other tests cover
// the cache under concurrent lookups and the exception types for a malformed pattern and for a
// match that runs too long. The cache outlives a single test, so its size is compared with a
// baseline taken on the spot.
TEST(Patterns, FindAndWholeMatch) {
    struct Case {
        std::string_view pattern;
        std::string_view text;
        bool found;
        bool whole;
    } cases[] = {
        {"[0-9]+", "abc 123", true, false},
        {"[0-9]+", "123", true, true},
        {"[0-9]+", "123\n", true, false}, // no trailing line feed is forgiven
        {"(?<![0-9.,])[0-9]{1,3}[.,][0-9]{4,}", "at 45.12345", true, false},
        {"(?<![0-9.,])[0-9]{1,3}[.,][0-9]{4,}", "x1.45.12345", false, false},
        {"[0-9]\\s*°(?!\\s*[CСF])", "20 °C", false, false},
        {"[0-9]\\s*°(?!\\s*[CСF])", "20° N", true, false},
        {"\\u00B0", "°", true, true},
        {"[А-Яа-яЁё]+", "Ёж", true, true},
        {"a|b", "b", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Patterns::find(c.pattern, c.text), c.found) << c.pattern << " / " << c.text;
        EXPECT_EQ(Patterns::matchesWhole(c.pattern, c.text), c.whole)
            << c.pattern << " / " << c.text;
    }
}

TEST(Patterns, CompiledOncePerPatternText) {
    const std::string pattern = "cache-once-[a-z]+";
    (void)Patterns::find(pattern, "x");
    // The find above has already cached this pattern, and earlier tests may have added their own,
    // so the baseline is read here instead of expecting 1. The 200 lookups below, 50 in each of 4
    // threads, must not raise it.
    const auto count = Patterns::cachedCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                (void)Patterns::find(pattern, "cache-once-abc");
            }
        });
    }
    // A std::thread that is still joinable when destroyed ends the program, and the count is only
    // meaningful once no lookup is running.
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(Patterns::cachedCount(), count);
}

TEST(Patterns, ErrorsAreTyped) {
    EXPECT_THROW(Patterns::find("(unclosed", "x"), PatternError);
    // A long pattern is quoted only by its start.
    try {
        (void)Patterns::find("(" + std::string(60000, 'a'), "x");
        ADD_FAILURE() << "compiled";
    } catch (const PatternError& e) {
        EXPECT_LT(std::string(e.what()).size(), 200u) << e.what();
    }
    // Catastrophic backtracking stops at the step limit instead of hanging.
    const std::string text = std::string(40, 'a') + "!";
    // Forty letters can be shared out among the nested groups in 2^39 ways, and the final ! makes
    // each one fail at the end anchor.
    EXPECT_THROW(Patterns::find("^(a+)+$", text), PatternTimeoutError);
}

TEST(Patterns, SplitAndReplace) {
    struct Case {
        std::string_view pattern;
        std::string_view text;
        std::vector<std::string> pieces;
        std::string replaced;
    } cases[] = {
        {"\\{\\d+\\}", "a{0}b{1}", {"a", "b", ""}, "a#b#"},
        {"\\{\\d+\\}", "", {""}, ""},
        {"\\{\\d+\\}", "{12}", {"", ""}, "#"},
        {"м", "5 м и 6 м", {"5 ", " и 6 ", ""}, "5 # и 6 #"},
        {",", "a,,b", {"a", "", "b"}, "a##b"},
    };
    // Each match stands between two pieces, so n matches give n + 1 pieces, empty ones included:
    // a{0}b{1} has two matches and gives a, b and an empty tail.
    for (const auto& c : cases) {
        EXPECT_EQ(Patterns::split(c.pattern, c.text), c.pieces) << c.pattern << " / " << c.text;
        EXPECT_EQ(Patterns::replaceAll(c.pattern, c.text, "#"), c.replaced) << c.text;
    }
    EXPECT_EQ(Patterns::replaceAll("x", "axb", "$1\\"), "a$1\\b") << "the replacement is literal";
    EXPECT_THROW(Patterns::split("^(a+)+$", std::string(40, 'a') + "!"), PatternTimeoutError);
}

} // namespace

} // namespace ostrakel_tests::patterns_test_cpp
