// Thinning of the recorded tissue pressures: gaps split segments, ends stay, at most 320 points.
#include "ostrakel/docs/tissue_pressure_samples.hpp"

#include "ostrakel/model/profile_point.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::tissue_pressure_samples_test_cpp {

using namespace ostrakel;

namespace {

// All 16 entries of a list hold the same pressure. A heCount other than 16 makes the helium list
// differ in length from the nitrogen list, which is how the tests below get a sample that is
// dropped although its time is in order.
ProfilePoint sample(double t, double n2 = 1, double he = 0, std::size_t heCount = 16) {
    return ProfilePoint(t, 10, 0, std::vector<double>(16, n2), std::vector<double>(heCount, he));
}

// Samples lie one minute apart, so with start 0 a sample's time equals its index and a pick can be
// checked by either.
std::vector<ProfilePoint> even(std::size_t n, double start = 0) {
    std::vector<ProfilePoint> profile;
    for (std::size_t i = 0; i < n; ++i) {
        profile.push_back(sample(start + double(i)));
    }
    return profile;
}

} // namespace

TEST(TissuePressureSamples, CountsFollowTheCap) {
    struct Case {
        const char* name;
        std::size_t valid;
        std::size_t expected;
    };
    for (const Case& c :
         {Case{"fewer than the cap keep all", 300, 300}, Case{"exactly the cap", 320, 320},
          Case{"many are thinned to the cap", 1000, 320}}) {
        const auto s = TissuePressureSamples::make(even(c.valid));
        EXPECT_EQ(s.points.size(), c.expected) << c.name;
        // front() and back() are undefined on an empty vector, so the test ends here if nothing
        // came back.
        ASSERT_FALSE(s.points.empty()) << c.name;
        EXPECT_EQ(s.points.front().id, 0U) << c.name;
        // The id is the index in the input, not in the thinned list: of 1000 samples the last
        // point keeps id 999.
        EXPECT_EQ(s.points.back().id, c.valid - 1) << c.name;
    }
}

TEST(TissuePressureSamples, PicksAreNearestToEvenTargets) {
    const auto s = TissuePressureSamples::make(even(1000));
    ASSERT_EQ(s.points.size(), 320U);
    // Target i sits at i/319 of 999 minutes; the earlier sample wins a tie.
    for (std::size_t i = 1; i <= 318; ++i) {
        // For i = 1 the target is 3.13 and sample 3 is nearest; for i = 4 it is 12.53 and sample
        // 13 is. Points 0 and 319 are the kept ends, so the loop leaves them out.
        const double v = double(i) / 319.0 * 999.0;
        const double lower = std::floor(v);
        const double expected = (v - lower <= lower + 1 - v) ? lower : lower + 1;
        EXPECT_DOUBLE_EQ(s.points[i].time, expected) << i;
    }
}

TEST(TissuePressureSamples, InvalidSamplesSplitSegments) {
    struct Case {
        const char* name;
        ProfilePoint bad;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each entry breaks one rule: 15 helium values against 16 of nitrogen, a pressure below zero,
    // NaN, time 1.5 after time 2, and no lists at all.
    const Case cases[] = {
        {"short helium list", sample(5, 1, 0, 15)},
        {"negative pressure", sample(5, -0.1)},
        {"not finite", sample(5, nan)},
        {"back in time", sample(1.5)},
        {"no tissues", ProfilePoint(5, 10, 0)},
    };
    for (const auto& c : cases) {
        std::vector<ProfilePoint> profile{sample(0), sample(1), sample(2),
                                          c.bad,     sample(6), sample(7)};
        const auto s = TissuePressureSamples::make(profile);
        // Five of six samples remain. The bad one had index 3, so the point after it has id 4 and
        // opens segment 1.
        ASSERT_EQ(s.points.size(), 5U) << c.name;
        EXPECT_EQ(s.points[2].segment, 0U) << c.name;
        EXPECT_EQ(s.points[2].id, 2U) << c.name;
        EXPECT_EQ(s.points[3].segment, 1U) << c.name;
        EXPECT_EQ(s.points[3].id, 4U) << c.name;
    }
}

TEST(TissuePressureSamples, EqualTimesAreKeptAndBackwardsStaysBlocked) {
    // The dropped sample does not lower the time bar: 1.5 after 2 stays invalid.
    const auto s = TissuePressureSamples::make(
        {sample(0), sample(2), sample(2), sample(1), sample(1.5), sample(3)});
    ASSERT_EQ(s.points.size(), 4U);
    EXPECT_EQ(s.points[2].id, 2U);
    EXPECT_EQ(s.points[3].id, 5U);
    // Indexes 3 and 4 are both dropped, yet the segment number rises only once, as no valid sample
    // lies between them.
    EXPECT_EQ(s.points[3].segment, 1U);
}

TEST(TissuePressureSamples, UnusableSeriesGiveNothing) {
    // Each sample is valid by itself, but together they span no time, so no points come back.
    std::vector<ProfilePoint> sameTime{sample(4), sample(4), sample(4)};
    EXPECT_TRUE(TissuePressureSamples::make(sameTime).points.empty());
    EXPECT_TRUE(TissuePressureSamples::make({}).points.empty());

    // 161 segments of two samples: 322 ends are more than can be drawn.
    std::vector<ProfilePoint> tooMany;
    double t = 0;
    for (int s = 0; s < 161; ++s) {
        tooMany.push_back(sample(t++));
        tooMany.push_back(sample(t++));
        // The three-entry helium list ends the segment. The time is not advanced here, so the next
        // valid sample repeats it, which is allowed.
        tooMany.push_back(sample(t, 1, 0, 3));
    }
    // Both ends of a segment must stay, so with 322 of them the whole series is given up rather
    // than some ends.
    EXPECT_TRUE(TissuePressureSamples::make(tooMany).points.empty());

    // 160 segments of three: only the 320 ends are drawn.
    std::vector<ProfilePoint> ends;
    t = 0;
    // Of 480 valid samples the ends alone use up the 320, leaving no room for the middle ones. The
    // first segment gives ids 0 and 2; index 3 is the bad sample.
    for (int s = 0; s < 160; ++s) {
        for (int k = 0; k < 3; ++k) {
            ends.push_back(sample(t++));
        }
        ends.push_back(sample(t, 1, 0, 3));
    }
    const auto thin = TissuePressureSamples::make(ends);
    ASSERT_EQ(thin.points.size(), 320U);
    EXPECT_EQ(thin.points[0].id, 0U);
    EXPECT_EQ(thin.points[1].id, 2U);
    EXPECT_EQ(thin.points[2].segment, 1U);
}

TEST(TissuePressureSamples, NearestAndMaximum) {
    const auto s = TissuePressureSamples::make({sample(0, 1, 0), sample(2, 2, 0), sample(4, 1)});
    ASSERT_EQ(s.points.size(), 3U);
    // No time and an infinite time both select the last sample. An empty set gives a null pointer,
    // so a caller must test the result before reading it.
    EXPECT_EQ(s.nearest(std::nullopt)->id, 2U);
    EXPECT_EQ(s.nearest(std::numeric_limits<double>::infinity())->id, 2U);
    EXPECT_EQ(s.nearest(1.0)->id, 0U) << "midway gives the earlier sample";
    // The sample at 2 is 0.8 away, the one at 0 is 1.2 away.
    EXPECT_EQ(s.nearest(1.2)->id, 1U);
    EXPECT_EQ(TissuePressureSamples{}.nearest(1.0), nullptr);

    EXPECT_DOUBLE_EQ(s.maximum(TissuePressureGas::nitrogen), 2.0);
    EXPECT_DOUBLE_EQ(s.maximum(TissuePressureGas::helium), 0.0);
    // A peak of zero still gives a top of 0.1, so the axis keeps some height. A peak of 2.0 gives
    // 2.16, which is eight per cent of headroom.
    EXPECT_DOUBLE_EQ(TissuePressureChart::pressureTop(s.maximum(TissuePressureGas::helium)), 0.1);
    EXPECT_NEAR(TissuePressureChart::pressureTop(s.maximum(TissuePressureGas::total)), 2.16, 1e-12);
    EXPECT_DOUBLE_EQ(TissuePressureChart::timeEnd(TissuePressureSamples{}), 0.01);
}

TEST(TissuePressureSamples, GasesBandsAndHues) {
    const TissuePressurePoint p{0, 0, 0, std::vector<double>(16, 0.8),
                                std::vector<double>(16, 0.3)};
    EXPECT_DOUBLE_EQ(p.value(7, TissuePressureGas::total), 1.1);
    EXPECT_DOUBLE_EQ(p.value(7, TissuePressureGas::nitrogen), 0.8);
    EXPECT_DOUBLE_EQ(p.value(7, TissuePressureGas::helium), 0.3);
    // Indexes run from 0 to 15; 16 is past the lists and reads as zero.
    EXPECT_DOUBLE_EQ(p.value(16, TissuePressureGas::total), 0.0);
    EXPECT_EQ(tissuePressureGasFromString("helium"), TissuePressureGas::helium);
    EXPECT_EQ(tissuePressureGasFromString("Helium"), std::nullopt);
    // 4 and 5 pin the border between fast and medium from both sides.
    EXPECT_EQ(TissuePressureChart::band(4), TissuePressureChart::Band::fast);
    EXPECT_EQ(TissuePressureChart::band(5), TissuePressureChart::Band::medium);
    EXPECT_EQ(TissuePressureChart::band(10), TissuePressureChart::Band::slow);
    EXPECT_DOUBLE_EQ(TissuePressureChart::hue(0), 0.06);
    EXPECT_DOUBLE_EQ(TissuePressureChart::hue(15), 0.63);
}

} // namespace ostrakel_tests::tissue_pressure_samples_test_cpp
