// The shared cache of compiled regular expressions.
#include "ostrakel/util/patterns.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ostrakel;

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
    const auto count = Patterns::cachedCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                (void)Patterns::find(pattern, "cache-once-abc");
            }
        });
    }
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
    EXPECT_THROW(Patterns::find("^(a+)+$", text), PatternTimeoutError);
}

} // namespace
