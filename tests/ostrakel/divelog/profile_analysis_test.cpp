// A logged profile replayed through the tissue model, and the judgement of a logged dive from it.
#include "ostrakel/divelog/profile_analysis.hpp"

#include "ostrakel/deco/buhlmann.hpp"
#include "ostrakel/deco/planner.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/trips/after_dive_snapshot.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel_tests::profile_analysis_test_cpp {

using namespace ostrakel;

namespace {

const DiveEnvironment sea(0, WaterType::salt);

/// Down to `depthM` in a minute, `bottomMin` there, up in `ascentMin`, samples every minute.
DiveProfile square(double depthM, int bottomMin, int ascentMin) {
    DiveProfile p;
    std::int64_t t = 0;
    p.t.push_back(t);
    p.d.push_back(0);
    for (int i = 0; i <= bottomMin; ++i) {
        t += 60;
        p.t.push_back(t);
        p.d.push_back(static_cast<std::int64_t>(depthM * 100));
    }
    for (int i = 1; i <= ascentMin; ++i) {
        t += 60;
        p.t.push_back(t);
        p.d.push_back(static_cast<std::int64_t>(depthM * 100 * (ascentMin - i) / ascentMin));
    }
    return p;
}

} // namespace

TEST(ProfileAnalysis, SurfaceOnlyHasNoCeiling) {
    const DiveProfile flat{.t = {0, 600}, .d = {0, 0}};
    const auto a = ProfileAnalysis::run(flat, BreathingMode::oc, Gas::air, 1.3, 30, 70, sea);
    ASSERT_EQ(a.points.size(), 2u);
    EXPECT_EQ(a.points[1].timeMin, 10);
    EXPECT_EQ(a.maxCeilingM, 0);
    EXPECT_EQ(a.minutesWithCeiling, 0);
    EXPECT_EQ(a.surfaceGF, 0);
    for (double load : a.loadingAtEnd) {
        EXPECT_NEAR(load, 1.0, 1e-9);
    }
}

TEST(ProfileAnalysis, DeepDiveCeilingsFollowTheGradientFactors) {
    const DiveProfile deep = square(50, 40, 5);
    const auto a = ProfileAnalysis::run(deep, BreathingMode::oc, Gas::air, 1.3, 30, 70, sea);
    EXPECT_GT(a.maxCeilingM, 3);
    EXPECT_GT(a.minutesWithCeiling, 0);
    EXPECT_GT(a.surfaceGF, 0);

    // One gradient factor: every ceiling is the plain ceiling at that factor.
    const auto same = ProfileAnalysis::run(deep, BreathingMode::oc, Gas::air, 1.3, 70, 70, sea);
    const double last =
        sea.depthAtPressure(Buhlmann::ceilingPressure(same.tissuesAtEnd, 0.7).pressure);
    EXPECT_NEAR(same.points.back().ceilingM, last, 1e-9);
    EXPECT_LE(same.maxCeilingM, a.maxCeilingM);
}

TEST(ProfileAnalysis, CeilingTimeIsWhatTheDiveSpentUnderOne) {
    // Waypoints as a file may hold them: few, far apart.
    const DiveProfile sparse{.t = {0, 120, 1800, 2400, 2700}, .d = {0, 1800, 1800, 500, 0}};
    const DiveProfile missedStop{.t = {0, 60, 1800, 1980}, .d = {0, 4000, 4000, 0}};
    struct Case {
        const char* name;
        DiveProfile profile;
        bool ceiling;  // a ceiling at gradient factors 30/70 at any time
        double minMin; // the time under it, lower and upper bound
        double maxMin;
        bool brokeAtLast;      // the last sample lies above its ceiling
        double ceilingFromMin; // no ceiling on the drawn track before this
    };
    const Case cases[] = {
        {"no-stop 12 m", square(12, 40, 4), false, 0, 0, false, 0},
        // Past the no-stop limit only in its last minute at depth; the slow ascent clears it.
        {"18 m, five waypoints", sparse, true, 10, 17, false, 28},
        // Up in 4 minutes from a dive that needed stops; the ceiling stays to the surface.
        {"40 m, no stops", square(40, 30, 4), true, 20, 35, true, 5},
        {"40 m, no stops, two waypoints", missedStop, true, 15, 33, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a =
            ProfileAnalysis::run(c.profile, BreathingMode::oc, Gas::air, 1.3, 30, 70, sea);
        EXPECT_EQ(a.maxCeilingM > 0, c.ceiling);
        EXPECT_GE(a.minutesWithCeiling, c.minMin);
        EXPECT_LE(a.minutesWithCeiling, c.maxMin);
        EXPECT_EQ(a.points.back().ceilingM > a.points.back().depthM, c.brokeAtLast);
        // Surfaced within gradient factor high exactly when no ceiling is left at the surface.
        EXPECT_EQ(a.surfaceGF > 70, a.points.back().ceilingM > 0);
        // The drawn track passes through every sample and holds the deepest ceiling.
        ASSERT_FALSE(a.ceilingTrack.empty());
        EXPECT_EQ(a.ceilingTrack.back(), a.points.back());
        double deepest = 0;
        for (std::size_t k = 0; k < a.ceilingTrack.size(); ++k) {
            const auto& p = a.ceilingTrack[k];
            deepest = std::max(deepest, p.ceilingM);
            if (k > 0) {
                EXPECT_GE(p.timeMin, a.ceilingTrack[k - 1].timeMin);
            }
            if (p.ceilingM > 0) {
                EXPECT_GE(p.timeMin, c.ceilingFromMin);
            }
        }
        EXPECT_DOUBLE_EQ(deepest, a.maxCeilingM);
        for (const auto& point : a.points) {
            EXPECT_NE(std::find(a.ceilingTrack.begin(), a.ceilingTrack.end(), point),
                      a.ceilingTrack.end());
        }
    }
}

TEST(ProfileAnalysis, CeilingAppearsWhereThePlannersNoStopTimeEnds) {
    PlanSettings settings;
    settings.model = DecoModel::buhlmannGF(30, 70);
    for (const double depth : {18.0, 30.0}) {
        SCOPED_TRACE(depth);
        const auto ndl = Trevanorner::ndl(depth, Gas::air, settings, sea, std::nullopt);
        ASSERT_TRUE(ndl);
        ASSERT_GT(*ndl, 2);
        // Down at the planner's rate, then a sample every 10 s at depth.
        DiveProfile p{.t = {0}, .d = {0}};
        const auto descentS =
            static_cast<std::int64_t>(std::ceil(depth / settings.descentRate * 60));
        for (std::int64_t s = descentS; s <= (*ndl + 2) * 60; s += 10) {
            p.t.push_back(s);
            p.d.push_back(static_cast<std::int64_t>(depth * 100));
        }
        const auto a = ProfileAnalysis::run(p, BreathingMode::oc, Gas::air, 1.3, 30, 70, sea);
        double firstCeilingMin = -1;
        for (const auto& point : a.points) {
            if (point.ceilingM > 0) {
                firstCeilingMin = point.timeMin;
                break;
            }
        }
        // The planner's no-stop time counts the ascent, on which the fast tissues already give
        // off gas; the ceiling is what the tissues tolerate on surfacing at once.
        const double ascentMin = depth / settings.ascentRate;
        // Whole minutes, cut down.
        EXPECT_LE(firstCeilingMin, static_cast<double>(*ndl) + 1);
        EXPECT_GE(firstCeilingMin, static_cast<double>(*ndl) - ascentMin - 1);
    }
}

TEST(ProfileAnalysis, TimesThatDoNotFitAnIntegerDifference) {
    constexpr auto lo = std::numeric_limits<std::int64_t>::min();
    constexpr auto hi = std::numeric_limits<std::int64_t>::max();
    const DiveProfile odd{.t = {hi, lo, 0}, .d = {0, 1000}};
    const auto a = ProfileAnalysis::run(odd, BreathingMode::oc, Gas::air, 1.3, 30, 70, sea);
    EXPECT_EQ(a.points.size(), 2u); // read only as far as both series reach
}

TEST(AfterDiveJudge, ProfileOrSquareTest) {
    PlanSettings settings;
    DiveLogEntry entry;
    entry.date = Date{1000};
    entry.maxDepthM = 50;
    entry.durationMin = 50;
    entry.gases = {"Air"};

    const auto [deco, clearAt] =
        AfterDiveSnapshot::judge(entry, square(50, 40, 5), 30, 70, settings);
    ASSERT_TRUE(deco);
    EXPECT_TRUE(*deco);
    ASSERT_TRUE(clearAt);
    const double waitMin = (clearAt->secondsSince2001 - 1000 - 50 * 60) / 60;
    EXPECT_GT(waitMin, 0);
    EXPECT_LE(waitMin, 2880);
    EXPECT_EQ(std::fmod(waitMin, 5.0), 0);

    const auto shallow = AfterDiveSnapshot::judge(entry, square(6, 30, 1), 30, 70, settings);
    EXPECT_EQ(shallow.first, std::optional<bool>(false));
    ASSERT_TRUE(shallow.second);

    // Without a usable profile: depth and time as a square profile, no clear time.
    const DiveProfile single{.t = {0}, .d = {500}};
    for (const auto& profile : {std::optional<DiveProfile>{}, std::optional(single)}) {
        const auto judged = AfterDiveSnapshot::judge(entry, profile, 30, 70, settings);
        EXPECT_EQ(judged.first, std::optional<bool>(true));
        EXPECT_FALSE(judged.second);
    }
    entry.maxDepthM = 0;
    EXPECT_FALSE(AfterDiveSnapshot::judge(entry, std::nullopt, 30, 70, settings).first);
}

} // namespace ostrakel_tests::profile_analysis_test_cpp
