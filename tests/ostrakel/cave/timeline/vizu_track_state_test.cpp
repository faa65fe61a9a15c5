// A computed cave dive at one moment: position, cylinders, red flag, alerts; the red intervals.
#include "ostrakel/cave/timeline/vizu_track.hpp"

#include "ostrakel/caveroute/vizu_run.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel_tests::vizu_track_state_test_cpp {

namespace {

using namespace ostrakel;
namespace fx = ostrakel::testing;
using Phase = VizuTrack::Phase;

// at() accepts any double and maps it into 0 to totalMin(), so a caller needs no range check of
// its own. Times below zero and NaN give the start, and times past the end, infinity included,
// give the last moment.
TEST(VizuTrackState, TimesOutsideTheDiveAreClamped) {
    const auto track = VizuTrack::of(fx::calculated(fx::comfortableLine()));
    ASSERT_TRUE(track);
    struct Case {
        const char* name;
        double t;
        double expected;
    };
    const double total = track->totalMin();
    // NaN compares false with everything, so where a plain min/max clamp puts it depends on the
    // order of the arguments. This case fixes the answer at the start of the dive.
    const Case cases[] = {
        {"below zero", -5, 0},
        {"not a number", std::nan(""), 0},
        {"past the end", total + 100, total},
        {"infinite", std::numeric_limits<double>::infinity(), total},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(track->at(c.t).timeMin, c.expected);
    }
    // Compares the whole state, so a clamped time must also give the position, cylinders and
    // alerts of the start, not just its timeMin.
    EXPECT_EQ(track->at(-5), track->at(0));
}

TEST(VizuTrackState, PhasesAlongAWorkedPlan) {
    const auto result = fx::calculated(fx::comfortableLine());
    const auto track = VizuTrack::of(result);
    ASSERT_TRUE(track);
    const auto start = track->at(0);
    // At minute 0 the diver has not moved, yet the state already names the first leg, from point 0
    // to point 1, and counts as inbound.
    EXPECT_EQ(start.phase, Phase::descent);
    EXPECT_EQ(start.from, 0);
    EXPECT_EQ(start.to, 1);
    EXPECT_DOUBLE_EQ(start.distanceM, 0);
    EXPECT_TRUE(start.inbound());

    const auto turn = track->at(track->turnMin());
    EXPECT_EQ(turn.phase, Phase::hold);
    EXPECT_EQ(turn.to, 2);
    EXPECT_DOUBLE_EQ(turn.distanceM, 120);
    EXPECT_DOUBLE_EQ(turn.depthM, 15);

    // This is halfway in time, not in distance, which is enough to land inside the way out.
    const auto out = track->at((track->turnMin() + track->exitMin()) / 2);
    EXPECT_EQ(out.phase, Phase::outbound);
    EXPECT_FALSE(out.inbound());

    // The exit minute still belongs to the way out, at distance 0. The exit phase begins only
    // after it, here 0.01 min later.
    const auto atExit = track->at(track->exitMin());
    EXPECT_EQ(atExit.phase, Phase::outbound);
    EXPECT_DOUBLE_EQ(atExit.distanceM, 0);
    EXPECT_EQ(track->at(track->exitMin() + 0.01).phase, Phase::exit);

    // The ascent after the cave follows the plan's steps up to the surface.
    EXPECT_DOUBLE_EQ(track->depthNow(track->totalMin()), 0);
    // 5 m is the depth of the line at its entry, where the way out ends and the ascent starts. The
    // ascent must not go below it.
    EXPECT_NEAR(track->depthNow(track->exitMin()), 5, 1e-9);
    const double mid = (track->exitMin() + track->totalMin()) / 2;
    EXPECT_LE(track->depthNow(mid), 5 + 1e-9);

    // One back cylinder, breathed all the way; a comfortable dive is never red.
    for (double t = 0; t < track->totalMin(); t += 1) {
        const auto s = track->at(t);
        ASSERT_EQ(s.cylinders.size(), 1u);
        EXPECT_EQ(s.cylinders[0].role, VizuTrack::Role::back);
        // Litres are the plain product of pressure and cylinder volume: 200 bar in a 12 L cylinder
        // reads as 2400 litres.
        EXPECT_DOUBLE_EQ(s.cylinders[0].litres, s.cylinders[0].bar * s.cylinders[0].volumeL);
        EXPECT_FALSE(s.red) << "at " << t;
    }
    EXPECT_TRUE(track->at(1).cylinders[0].breathing);
    EXPECT_TRUE(track->redIntervals(0.5).empty());
}

// The calculated dive still swims on past the point where its gas rule would turn it. The stretch
// from redFromMin() to turnMin() is therefore red, and the state there must explain why through a
// turn alert.
TEST(VizuTrackState, RedFromTheRuleUntilTheTurnWithATurnAlert) {
    const auto track = VizuTrack::of(fx::calculated(fx::ocLine()));
    ASSERT_TRUE(track);
    ASSERT_TRUE(track->redFromMin());
    const double red = *track->redFromMin();
    // Without this order the midpoint taken next would not lie inside the red stretch.
    ASSERT_LT(red, track->turnMin());
    const auto in = track->at((red + track->turnMin()) / 2);
    EXPECT_TRUE(in.red);
    ASSERT_FALSE(in.alerts.empty());
    EXPECT_EQ(in.alerts[0].kind, VizuTrack::AlertKind::turn);
    // An alert about the dive as a whole carries -1 instead of a cylinder index.
    EXPECT_EQ(in.alerts[0].cylinder, -1);
    // The alert's needL is the state's requiredL, which already includes the rule's factor, and
    // not the state's own needL. With a factor of 2, a state that needs 1000 litres gives an alert
    // that needs 2000.
    EXPECT_DOUBLE_EQ(in.alerts[0].needL, in.requiredL);
    EXPECT_DOUBLE_EQ(in.alerts[0].haveL, in.availL);
    EXPECT_DOUBLE_EQ(in.requiredL, track->ruleK() * in.needL);

    const auto intervals = track->redIntervals(0.5);
    ASSERT_FALSE(intervals.empty());
    // Intervals are found by sampling, so their start can differ from the exact red start by up to
    // one step of 0.5 min.
    EXPECT_NEAR(intervals.front().first, red, 0.5 + 1e-9);
    for (const auto& [a, b] : intervals) {
        EXPECT_LT(a, b);
        // The start of an interval is itself a red moment, and the interval has a length above
        // zero.
        EXPECT_TRUE(track->at(a).red);
    }
    // The line runs the back gas dry: the back cylinder shows it below empty at the end.
    const auto end = track->at(track->totalMin());
    EXPECT_TRUE(std::any_of(end.alerts.begin(), end.alerts.end(), [](const VizuTrack::Alert& a) {
        return a.kind == VizuTrack::AlertKind::backEmpty && a.cylinder == 0;
    }));
}

// A step of zero, below zero or NaN cannot walk through the dive, so the answer is an empty list.
// This dive does have a red zone, so an empty list from a bad step does not mean the dive is free
// of red.
TEST(VizuTrackState, RedIntervalsRefuseABadStepAndBoundTheirSamples) {
    const auto track = VizuTrack::of(fx::calculated(fx::ocLine()));
    ASSERT_TRUE(track);
    for (const double step : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(track->redIntervals(step).empty());
    }
    // A step far finer than the dive is widened to a bounded number of samples and still
    // finds the same red zone as a sensible step.
    const auto fine = track->redIntervals(1e-12);
    const auto coarse = track->redIntervals(0.5);
    ASSERT_FALSE(fine.empty());
    // At 1e-12 min a dive of 60 min would take 6e13 samples, hence the bound. The tolerance is the
    // coarse step, the larger error of the two.
    EXPECT_NEAR(fine.front().first, coarse.front().first, 0.5 + 1e-9);
}

TEST(VizuTrackState, AStageLiesAtItsDropPointBetweenDropAndPickup) {
    const auto result = fx::calculated(fx::ocLineWithStage());
    const auto track = VizuTrack::of(result);
    ASSERT_TRUE(track);
    ASSERT_EQ(track->stages().size(), 1u);
    const auto& line = track->stages()[0];
    ASSERT_EQ(line.dropPoint, 1);
    // Half the drop time is surely before the drop, so the stage is still carried and leftAt is
    // empty.
    const auto before = track->at(line.dropMin / 2);
    EXPECT_EQ(before.cylinders[1].role, VizuTrack::Role::stage);
    // The stage field is an index into stages(), not a cylinder index: cylinder 1 is stage 0 here.
    // A cylinder that is no stage has -1.
    EXPECT_EQ(before.cylinders[1].stage, 0);
    EXPECT_FALSE(before.cylinders[1].leftAt);
    const auto lying = track->at((line.dropMin + line.pickupMin) / 2);
    EXPECT_EQ(lying.cylinders[1].leftAt, 1);
    EXPECT_FALSE(track->at(line.pickupMin + 0.01).cylinders[1].leftAt);
    EXPECT_EQ(lying.cylinders[2].role, VizuTrack::Role::other);
    EXPECT_EQ(lying.cylinders[2].stage, -1);
    // Exactly one cylinder is breathed at a time.
    for (double t = 0.5; t < track->totalMin(); t += 2) {
        const auto s = track->at(t);
        // Two cylinders breathed at once fail here; a moment with none passes.
        EXPECT_LE(std::count_if(s.cylinders.begin(), s.cylinders.end(),
                                [](const VizuTrack::CylinderState& c) { return c.breathing; }),
                  1);
    }
}

TEST(VizuTrackState, ARebreatherNeedsNoBackGas) {
    const auto track = VizuTrack::of(fx::calculated(fx::ccrLine()));
    ASSERT_TRUE(track);
    for (double t = 0; t <= track->totalMin(); t += 3) {
        // Available and needed gas both stay at 0 for the whole dive, and that pair must not be
        // read as an empty cylinder and turn the state red.
        const auto s = track->at(t);
        EXPECT_EQ(s.availL, 0);
        EXPECT_EQ(s.needL, 0);
        EXPECT_FALSE(s.red);
    }
}

TEST(VizuTrackState, AThroughTripEndsAtItsLastPoint) {
    auto result = fx::calculated(fx::comfortableLine());
    // The trip is set on the finished result, with no new calculation. The track alone has to read
    // it and change where the dive ends.
    result.through = VizuThrough::Info{.backRt = 0, .forwardRt = 0, .valid = true};
    const auto track = VizuTrack::of(result);
    ASSERT_TRUE(track);
    // On a dive there and back these times have distance 0. On a through trip the diver stays at
    // point 2, 120 m in, from the exit to the end of the ascent.
    for (const double t : {track->exitMin(), track->exitMin() + 0.5, track->totalMin()}) {
        SCOPED_TRACE(t);
        const auto s = track->at(t);
        EXPECT_EQ(s.to, 2);
        EXPECT_DOUBLE_EQ(s.distanceM, 120) << "not back at the entry";
    }
}

TEST(VizuTrackState, AnInvalidThroughTripIsRedBetweenItsLimits) {
    auto result = fx::calculated(fx::comfortableLine());
    const auto plain = VizuTrack::of(result);
    ASSERT_TRUE(plain);
    // Both limits come from the plain track's turn time, which is why that track is built first.
    // With a turn at 24 min they are 6 and 12, so the red sample is taken at 9 min and the one
    // that is not red at 3.
    const double back = plain->turnMin() / 4;
    const double forward = plain->turnMin() / 2;
    result.through = VizuThrough::Info{.backRt = back, .forwardRt = forward, .valid = false};
    const auto track = VizuTrack::of(result);
    const auto inside = track->at((back + forward) / 2);
    EXPECT_TRUE(inside.red);
    ASSERT_FALSE(inside.alerts.empty());
    // The cause here is the way out, not the gas rule, so the first alert has its own kind.
    EXPECT_EQ(inside.alerts[0].kind, VizuTrack::AlertKind::exitShort);
    EXPECT_FALSE(track->at(back / 2).red);
}

} // namespace

} // namespace ostrakel_tests::vizu_track_state_test_cpp
