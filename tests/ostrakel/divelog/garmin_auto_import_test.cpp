// The due and timer rules of the automatic Garmin import.
#include "ostrakel/divelog/garmin_auto_import.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::garmin_auto_import_test_cpp {

using namespace ostrakel;

// Checks when an automatic import is due and how long the background interval is, with the current
// time passed in so that rows can sit right on the limits. Exactly ten minutes after the last
// import is due, one millisecond less is not. A last import in the future counts as due, since
// otherwise a clock set back would hold up imports until it caught up.
TEST(GarminAutoImport, Due) {
    const std::int64_t now = 1'700'000'000'000;
    struct Case {
        const char* name;
        bool signedIn, busy;
        std::int64_t lastAt;
        bool due;
    } const cases[] = {
        {"never imported", true, false, 0, true},
        {"busy", true, true, 0, false},
        {"signed out", false, false, 0, false},
        {"just under ten minutes", true, false, now - 599'999, false},
        {"ten minutes", true, false, now - 600'000, true},
        {"clock set back", true, false, now + 60'000, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GarminAutoImport::due(c.signedIn, c.busy, c.lastAt, now), c.due) << c.name;
    }
}

TEST(GarminAutoImport, BackgroundInterval) {
    const std::int64_t now = 1'700'000'000'000;
    const std::int64_t hour = 3'600'000;
    struct Case {
        const char* name;
        std::optional<std::int64_t> end;
        std::int64_t minutes;
    } const cases[] = {
        {"no dive", std::nullopt, 60},      {"23 h ago", now - 23 * hour, 15},
        {"24 h ago", now - 24 * hour, 60},  {"30 min ahead", now + hour / 2, 15},
        {"one hour ahead", now + hour, 15}, {"two hours ahead", now + 2 * hour, 60},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GarminAutoImport::backgroundIntervalMin(c.end, now), c.minutes) << c.name;
    }
}

} // namespace ostrakel_tests::garmin_auto_import_test_cpp
