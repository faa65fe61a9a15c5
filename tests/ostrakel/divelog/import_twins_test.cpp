// Dives just imported that likely repeat a logged dive read on another clock.
#include "ostrakel/divelog/import_twins.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ostrakel_tests::import_twins_test_cpp {

using namespace ostrakel;

namespace {

constexpr double t0 = 1.78e9; // seconds since 1970

// Sets just the three values by which dives are compared here: start, greatest depth and length.
// The tests tell the entries apart by their ids, which copies share.
DiveLogEntry dive(double startS, double depthM, double minutes) {
    DiveLogEntry entry;
    entry.date = Date::fromSecondsSince1970(startS);
    entry.maxDepthM = depthM;
    entry.durationMin = minutes;
    return entry;
}

} // namespace

TEST(ImportTwins, AZoneStepApartWithTheSameDepthAndLength) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // How far the new dive lies from the logged one and the signed shift expected in minutes. No
    // value means that the pair must not be reported.
    const struct Case {
        const char* name;
        double apartS;
        double depthM;
        double minutes;
        std::optional<std::int64_t> minutesApart;
    } cases[] = {
        {"four hours later", 4 * 3600, 24, 25, 240},
        {"five and a half hours earlier", -5.5 * 3600, 24, 25, -330},
        {"a quarter hour, clocks a minute off", 900 + 60, 24.8, 23.5, 15},
        {"fourteen hours", 14 * 3600, 24, 25, 840},
        {"fifteen hours: no zone is that far", 15 * 3600, 24, 25, std::nullopt},
        {"the same start is the placement's own match", 30, 24, 25, std::nullopt},
        {"between zone steps", 4 * 3600 + 7 * 60, 24, 25, std::nullopt},
        {"another depth", 4 * 3600, 25.5, 25, std::nullopt},
        {"another length", 4 * 3600, 24, 28, std::nullopt},
        {"no depth to compare", 4 * 3600, nan, 25, std::nullopt},
        {"no start to compare", nan, 24, 25, std::nullopt},
    };
    const DiveLogEntry logged = dive(t0, 24, 25);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DiveLogEntry added = dive(t0 + c.apartS, c.depthM, c.minutes);
        // The second list is the whole log with the new dive already in it, so the new dive must
        // be recognised by its id and not be matched with itself.
        const auto twins = ImportTwins::find(std::vector{added}, std::vector{logged, added});
        if (c.minutesApart) {
            ASSERT_EQ(twins.size(), 1U);
            // The shift is the new start minus the logged start, rounded to the quarter hour, so a
            // new dive that is earlier gives a negative number.
            EXPECT_EQ(twins[0], (ImportTwins::Twin{added.id, logged.id, *c.minutesApart}));
        } else {
            EXPECT_TRUE(twins.empty());
        }
    }
}

TEST(ImportTwins, TheNearestLoggedDiveOnceAndNeverAnotherNewOne) {
    const DiveLogEntry far = dive(t0 - 9 * 3600, 24, 25);
    const DiveLogEntry near = dive(t0 - 2 * 3600, 24, 25);
    const DiveLogEntry added = dive(t0, 24, 25);
    const DiveLogEntry alsoAdded = dive(t0 + 3600, 24, 25);
    // The two new dives are one hour apart and alike, so each would be the other's nearest match
    // if new dives were not excluded.
    const auto twins =
        ImportTwins::find(std::vector{added, alsoAdded}, std::vector{far, near, added, alsoAdded});
    ASSERT_EQ(twins.size(), 2U);
    EXPECT_EQ(twins[0], (ImportTwins::Twin{added.id, near.id, 120}));
    // The same logged dive may serve two new ones: `near` is 3 h before this dive, `far` 10 h. The
    // dive just 60 min away is new itself and is passed over.
    EXPECT_EQ(twins[1], (ImportTwins::Twin{alsoAdded.id, near.id, 180}));
    EXPECT_TRUE(ImportTwins::find({}, std::vector{far, near}).empty());
}

} // namespace ostrakel_tests::import_twins_test_cpp
