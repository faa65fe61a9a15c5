// The playback clock: wall-clock seconds to dive minutes, steps, phase keys.
#include "ostrakel/cave/timeline/vizu_playback.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::vizu_playback_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuPlayback;
namespace fx = ostrakel::testing;

// Checks the playback clock with plain numbers: how a frame's wall time or a fixed step moves the
// dive time, and how bad input is brought back into range. The first two tests call the pure
// functions, the third runs them through a read and a write callback, and the last covers speeds,
// phase keys and results that give no track. No state is shared but the two constants used as bad
// input.
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::nan("");

// The wall time is capped at 0.25 s and multiplied by the speed: 0.1 s at x4 gives 10 + 0.4 =
// 10.4, and a 3 s stall gives 10 + 0.25 × 4 = 11.
TEST(VizuPlayback, Advance) {
    struct Case {
        const char* name;
        double t, total, wall;
        Speed speed;
        Frame expected;
    };
    const Case cases[] = {
        {"a tenth of a second at x4", 10, 60, 0.1, Speed::x4, {10.4, false}},
        {"a stall counts a quarter second", 10, 60, 3, Speed::x4, {11, false}},
        {"zero wall time stays", 10, 60, 0, Speed::x8, {10, false}},
        {"negative wall time stays", 10, 60, -1, Speed::x8, {10, false}},
        {"infinite wall time stays", 10, 60, inf, Speed::x8, {10, false}},
        {"wall time not a number stays", 10, 60, nan, Speed::x8, {10, false}},
        {"past the end is the end", 59.9, 60, 0.25, Speed::x8, {60, true}},
        {"within 1e-9 of the end is the end", 60 - 5e-10, 60, 0, Speed::x1, {60 - 5e-10, true}},
        {"an infinite time restarts", inf, 60, 0, Speed::x1, {0, false}},
        {"a time not a number restarts", nan, 60, 0.25, Speed::x1, {0.25, false}},
        {"a negative time clamps to 0", -3, 60, 0, Speed::x1, {0, false}},
        {"a negative total", 5, -1, 0.1, Speed::x1, {0, true}},
        {"an infinite total", 5, inf, 0.1, Speed::x1, {0, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Frame f = advance(c.t, c.total, c.wall, c.speed);
        // The tolerance is tighter than the 5e-10 of the near-end case, so a time rounded up to 60
        // would fail: the end is flagged but the time is kept.
        EXPECT_NEAR(f.timeMin, c.expected.timeMin, 1e-12);
        EXPECT_EQ(f.atEnd, c.expected.atEnd);
    }
}

// The start time is clamped before the step is added, so 80 of 60 becomes 60 first. A negative
// step does not go backwards.
TEST(VizuPlayback, DiscreteStep) {
    struct Case {
        const char* name;
        double t, total, step;
        Frame expected;
    };
    const Case cases[] = {
        {"from the start", 0, 60, 5, {5, false}},
        {"beyond the total steps from the total", 80, 60, 5, {60, true}},
        {"a zero step keeps the time", 12, 60, 0, {12, false}},
        {"a negative step keeps the clamped time", 80, 60, -5, {60, true}},
        {"from a time not a number", nan, 60, 5, {5, false}},
        {"no step from the start", 0, 60, -1, {0, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole minutes add up exactly, so the frames can be compared without a tolerance.
        EXPECT_EQ(discreteStep(c.t, c.total, c.step), c.expected);
    }
}

// Half a second is over the cap, so the time moves by 0.25 × 2 = 0.5 min, from 2 to 2.5; uncapped
// it would reach 3.
TEST(VizuPlayback, TickReadsThenWrites) {
    double now = 2;
    std::vector<std::string> calls;
    const Frame f = tick(
        [&] {
            calls.push_back("read");
            return now;
        },
        [&](double t) {
            calls.push_back("write");
            now = t;
        },
        30, 0.5, Speed::x2);
    EXPECT_EQ(calls, (std::vector<std::string>{"read", "write"}));
    EXPECT_DOUBLE_EQ(now, 2.5);
    EXPECT_DOUBLE_EQ(f.timeMin, 2.5);
}

TEST(VizuPlayback, SpeedsKeysAndTrack) {
    EXPECT_EQ(speedOf(4), Speed::x4);
    EXPECT_FALSE(speedOf(3));
    EXPECT_DOUBLE_EQ(minutesPerSecond(Speed::x8), 8);
    EXPECT_EQ(allSpeeds.size(), 4u);
    EXPECT_EQ(phaseKey(VizuTrack::Phase::hold), "PHASE_HOLD");
    EXPECT_EQ(phaseKey(VizuTrack::Phase::exit), "PHASE_EXIT");

    auto result = fx::calculated(fx::comfortableLine(), false);
    EXPECT_TRUE(track(result));
    // The run is still in the result, so it is the error that withholds the track.
    result.error = "failed";
    EXPECT_FALSE(track(result));
    PlanInput plain = fx::comfortableLine();
    plain.vizu.reset();
    EXPECT_FALSE(depthNote(plain));
}

} // namespace

} // namespace ostrakel_tests::vizu_playback_test_cpp
