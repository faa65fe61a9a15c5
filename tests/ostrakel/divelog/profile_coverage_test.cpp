// A recorded profile against the figures its entry states.
#include "ostrakel/divelog/profile_coverage.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel::tests::profile_coverage_test_cpp {
namespace {

/// A square profile: down to `depthM` at once, up after `minutes`.
DiveProfile square(double depthM, double minutes) {
    // Builds four samples. 21 m for 40 min gives times 0, 10, 2390 and 2400 s with depths 0, 2100,
    // 2100 and 0 cm; the times rise only while the dive is longer than 20 s.
    DiveProfile p;
    // Rounded rather than cast, because a product such as 9.2 * 60 may land just below the whole
    // number and a cast would cut it down.
    const auto cm = static_cast<std::int64_t>(std::lround(depthM * 100));
    const auto end = static_cast<std::int64_t>(std::lround(minutes * 60));
    p.t = {0, 10, end - 10, end};
    p.d = {0, cm, cm, 0};
    return p;
}

TEST(ProfileCoverage, AProfileShorterOrShallowerThanItsEntryIsIncomplete) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double profileM, profileMin, entryM, entryMin;
        bool incomplete;
    } cases[] = {
        {"the whole dive", 21, 40, 21, 40, false},
        {"stopped after a minute", 10, 1, 21, 40, true},
        {"the length only", 21, 30, 21, 40, true},
        {"the depth only", 15, 40, 21, 40, true},
        {"rounding of a short dive", 12, 9.2, 12.4, 11, false},
        {"longer and deeper than stated", 25, 50, 21, 40, false},
        {"within 5 % of a deep dive", 95.5, 60, 100, 66, false},
        {"an entry figure that is no number", 10, 1, nan, nan, false},
    };
    // One figure that falls short is enough: 30 of 40 min fails at full depth. The short dive
    // passes although it lacks 1.8 of 11 min.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiveLogEntry entry;
        entry.maxDepthM = c.entryM;
        entry.durationMin = c.entryMin;
        EXPECT_EQ(profileIncomplete(square(c.profileM, c.profileMin), entry), c.incomplete);
    }
    // The entry states usable figures, so the result depends on the empty profile alone.
    DiveLogEntry entry;
    entry.maxDepthM = 21;
    entry.durationMin = 40;
    EXPECT_FALSE(profileIncomplete(DiveProfile{}, entry)); // no profile to judge
}

} // namespace
} // namespace ostrakel::tests::profile_coverage_test_cpp
