// The search for the nearest whole metre a turn check fails at, against a walk of every metre.
#include "ostrakel/caveroute/vizu_first_failure.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

namespace ostrakel_tests::vizu_first_failure_test_cpp {

namespace {

using namespace ostrakel;

/// A need that grows by `growthL` a metre, plus a rounding of up to `roundingL` that shrinks
/// over each `periodM` and jumps back at its end, as whole-minute surfacing makes it. A trial
/// vouches for the nearer metres when the rounding fits on top of its need.
struct Line {
    double growthL;
    double roundingL;
    double periodM;
    double supplyL;

    double need(double m) const {
        const double phase = m / periodM - std::floor(m / periodM);
        return growthL * m + roundingL * (1 - phase);
    }
    Vizu::TurnTrial trial(double m) const {
        const double n = need(m);
        return {n <= supplyL, n + roundingL <= supplyL};
    }
};

struct Case {
    const char* name;
    Line line;
    double fromM;
    double toM;
};

const Case cases[] = {
    {"never fails", {1, 5, 7, 1e6}, 0, 300},
    {"fails at the first metre", {1, 5, 7, 0}, 0, 300},
    {"a steady need that runs out", {2, 0, 7, 301}, 0, 300},
    {"a large margin, then a band that passes again", {1, 30, 6, 200}, 0, 300},
    {"a need within a rounding of the supply from the entry", {0, 10, 5, 7}, 0, 300},
    {"a band beyond the first point", {0.5, 20, 9, 90}, 100, 400},
    {"ends between whole metres", {1, 12, 4, 60.5}, 0.5, 70.7},
    {"a line shorter than a metre", {1, 12, 4, 0}, 3.2, 3.9},
};

} // namespace

TEST(VizuFirstFailure, FindsTheNearestFailingWholeMetreAndTriesEachOnce) {
    for (const auto& c : cases) {
        std::optional<double> failM;
        for (double m = std::floor(c.fromM) + 1; m <= c.toM + 1e-9; m += 1) {
            if (!c.line.trial(m).passes) {
                failM = m;
                break;
            }
        }
        const double first = std::floor(c.fromM) + 1;
        const double lastPassM = failM ? (*failM > first ? *failM - 1 : c.fromM)
                                       : (std::floor(c.toM) >= first ? std::floor(c.toM) : c.fromM);
        std::map<double, int> calls;
        const auto found = Vizu::firstFailure(c.fromM, c.toM, [&](double m) {
            ++calls[m];
            return c.line.trial(m);
        });
        EXPECT_EQ(found.failM, failM) << c.name;
        EXPECT_EQ(found.lastPassM, lastPassM) << c.name;
        for (const auto& [m, count] : calls) {
            EXPECT_EQ(count, 1) << c.name << ": tried " << m << " m " << count << " times";
            EXPECT_EQ(m, std::floor(m)) << c.name;
            EXPECT_GT(m, c.fromM) << c.name;
            EXPECT_LE(m, c.toM) << c.name;
        }
    }
}

TEST(VizuFirstFailure, ATrialThatVouchesSparesTheWalk) {
    // A need without rounding: every passing trial vouches, and the search halves the line.
    const Line steady{2, 0, 7, 301};
    int calls = 0;
    const auto found = Vizu::firstFailure(0, 300, [&](double m) {
        ++calls;
        return steady.trial(m);
    });
    EXPECT_EQ(found.failM, 151.0);
    EXPECT_LE(calls, 10);
    // Nothing vouches: every metre up to the failure is tried.
    calls = 0;
    const auto walked = Vizu::firstFailure(0, 300, [&](double m) {
        ++calls;
        return Vizu::TurnTrial{steady.trial(m).passes, false};
    });
    EXPECT_EQ(walked.failM, 151.0);
    EXPECT_GE(calls, 151);
}

TEST(VizuFirstFailure, ANonFiniteEndSearchesNothing) {
    for (const double bad : {NAN, INFINITY}) {
        int calls = 0;
        const auto trial = [&](double) {
            ++calls;
            return Vizu::TurnTrial{};
        };
        EXPECT_EQ(Vizu::firstFailure(bad, 10, trial).failM, std::nullopt);
        EXPECT_EQ(Vizu::firstFailure(0, bad, trial).lastPassM, 0.0);
        EXPECT_EQ(calls, 0);
    }
}

} // namespace ostrakel_tests::vizu_first_failure_test_cpp
