// The through-trip planner: its limits, point of no return, forward search and failures.
#include "ostrakel/cave/timeline/vizu_through.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ostrakel_tests::vizu_through_plan_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

// Plans dives that leave by the far end of the line and checks the gas limits against the turn
// rule, worked out here a second time. A fixture line is made a traverse with compiled levels,
// then prepared and planned, and the tests read the result. Turning back is allowed up to backM
// and going on from forwardM; if these overlap on a line too long to turn back from its end, there
// is a point of no return. With checks on, an out-of-gas analysis can move forwardM farther in.
PlanInput traverse(PlanInput input, TurnRule rule = TurnRule::thirds) {
    input.vizu.mutate().routeKind = VizuRouteKind::traverse;
    input.vizu.mutate().turnRule = rule;
    return Vizu::withCompiledLevels(input);
}

// The planner takes both the source and its prepared form, so the input is prepared here first.
// One flag switches both of the planner's check arguments, which keeps the quick tests free of the
// analysis.
Vizu::VizuResult through(const PlanInput& source, bool checks,
                         const Vizu::Progress& progress = {}) {
    const auto ready = Vizu::prepared(source);
    EXPECT_TRUE(ready.input) << ready.error.value_or("");
    return VizuThrough::plan(source, *ready.input, checks, checks, progress);
}

// Compares whole texts, so a caller has to build the note with the same key and the same formatted
// values as the planner.
bool hasNote(const Vizu::VizuResult& r, const std::string& text) {
    return std::any_of(r.warnings.begin(), r.warnings.end(),
                       [&](const PlanWarning& w) { return w.text == text; });
}

/// The rule function evaluated on the result's own run.
double ruleAt(const Vizu::VizuResult& r, double t) {
    const auto& info = *r.through;
    const auto& run = *r.mainRun;
    // The rule is worked out for cylinder 0 alone, so the inputs used with it must have their back
    // gas there.
    const std::int64_t back = 0;
    const double volume = r.input.cylinders[0].volumeL;
    const double full = volume * r.input.cylinders[0].startPressureBar;
    // Litres drawn from the back gas up to minute t; what is drawn between t and the exit is the
    // need for going on.
    const double u = run.cylinderUntil(t, back);
    // Gas left, less k times the need to the exit, less the reserve; zero or more allows going on.
    // With 2400 L, 1300 L for the whole line and k = 2, the entry gives 2400 - 2600 = -200. After
    // 200 L it is 2200 - 2 × 1100 = 0, so going on is allowed from there.
    return (full - u) - info.ruleK * (run.cylinderUntil(r.times.inMin, back) - u) -
           info.ruleReserveL;
}

TEST(VizuThroughPlan, RuleTermsFollowTheTurnRule) {
    struct Case {
        const char* name;
        TurnRule rule;
        // Litres to hold for each litre still needed to the exit. Thirds turn with two parts left
        // for one used, so 2; a quarter leaves three for one, so 3.
        double k;
        double reserveL;
    };
    // 12 L back cylinder: halves plus 15 keeps 30 bar × 12 L = 360 L back.
    const Case cases[] = {{"thirds", TurnRule::thirds, 2.0, 0.0},
                          {"quarter", TurnRule::quarter, 3.0, 0.0},
                          {"half plus 15", TurnRule::halfPlus15, 1.0, 360.0}};
    for (const Case& c : cases) {
        const auto r = through(traverse(ocLine(), c.rule), false);
        ASSERT_TRUE(r.through) << c.name;
        EXPECT_NEAR(r.through->ruleK, c.k, 1e-9) << c.name;
        EXPECT_NEAR(r.through->ruleReserveL, c.reserveL, 1e-9) << c.name;
    }
}

TEST(VizuThroughPlan, ShortLineIsWithinReachOfTheEntrance) {
    // 24 L at 232 bar on 120 m: a third of the gas covers the whole line and the rule holds
    // at the entry already.
    const auto r = through(traverse(comfortableLine()), false);
    ASSERT_TRUE(r.through);
    const auto& info = *r.through;
    EXPECT_FALSE(r.turn);
    EXPECT_EQ(info.kind, VizuRouteKind::traverse);
    EXPECT_DOUBLE_EQ(info.lengthM, 120.0);
    EXPECT_GE(ruleAt(r, 0), 0.0);
    // Going on is allowed from the first metre, so the forward limit is zero.
    EXPECT_DOUBLE_EQ(info.forwardRuleM, 0.0);
    EXPECT_DOUBLE_EQ(info.backM, 120.0);
    EXPECT_TRUE(info.allBack);
    EXPECT_TRUE(info.valid);
    // The diver can still turn back at the end of the line, so there is no such point and no
    // pressure to ask for, although the plan is valid.
    EXPECT_FALSE(info.pnrM);
    EXPECT_FALSE(info.requiredBar);
    EXPECT_FALSE(info.checked);
    EXPECT_FALSE(r.outOfGas);
    EXPECT_TRUE(hasNote(r, VizuRouteKinds::text("NOT_CHECKED")));
    // The engine's way out is the exit: no time after it is spent in the cave.
    EXPECT_DOUBLE_EQ(r.times.outMin, 0.0);
    EXPECT_NEAR(r.times.inMin + r.times.decoMin, r.times.totalMin, 1e-9);
}

TEST(VizuThroughPlan, PointOfNoReturnOnALongLine) {
    const auto r = through(traverse(ocLine()), false);
    ASSERT_TRUE(r.through);
    const auto& info = *r.through;
    // A third of 12 L × 200 bar runs out before the 300 m end of the line.
    EXPECT_GT(info.backRuleM, 0.0);
    EXPECT_LT(info.backRuleM, 300.0);
    EXPECT_DOUBLE_EQ(info.backM, info.backRuleM);
    EXPECT_EQ(info.backLimit, Vizu::TurnLimit::rule);
    // The forward rule's boundary: going on keeps the rule from forwardRt, not before.
    const double tStar =
        r.mainRun ? Vizu::timeIn(*r.mainRun, *r.input.vizu, info.forwardRuleM) : 0.0;
    // A limit of zero means the rule holds from the entry, and there would be no earlier minute at
    // which to see it fail.
    if (info.forwardRuleM > 0) {
        EXPECT_GE(ruleAt(r, tStar + 1e-6), -1e-6);
        EXPECT_LT(ruleAt(r, tStar - 0.5), 0.0);
    }
    // The two ranges must meet. With turning back allowed to 100 m and going on only from 120 m,
    // the 20 m between would allow neither, and the plan is not valid.
    EXPECT_EQ(info.valid, info.forwardM <= info.backM + 1e-6);
    EXPECT_FALSE(info.allBack);
    if (info.valid) {
        ASSERT_TRUE(info.pnrM);
        // It lies at the far end of the overlap, the last place where both ways are still open,
        // not where going on first becomes possible.
        EXPECT_DOUBLE_EQ(*info.pnrM, info.backM);
        ASSERT_TRUE(info.pnrRt && info.requiredBar && info.plannedBar);
        EXPECT_NEAR(*info.pnrRt, info.backRt, 1e-9);
        // At the point of no return the plan holds what the forward rule asks for.
        EXPECT_GE(*info.plannedBar, *info.requiredBar - 1e-6);
    } else {
        // The four values are present together or absent together.
        EXPECT_FALSE(info.pnrM || info.pnrRt || info.requiredBar || info.plannedBar);
        EXPECT_TRUE(hasNote(r, VizuRouteKinds::text("PNR_NONE", VizuFormat::metres(info.backM),
                                                    VizuFormat::metres(info.forwardM))));
    }
}

TEST(VizuThroughPlan, TooLittleGasLeavesNoPointOfNoReturn) {
    // 5 L at 100 bar: turning back is allowed only near the entry, going on only far in.
    const auto r = through(traverse(ocLine(5, 100)), false);
    ASSERT_TRUE(r.through);
    const auto& info = *r.through;
    // Uses the same margin as the validity test, so the gap is a real one and not rounding.
    EXPECT_GT(info.forwardM, info.backM + 1e-6);
    EXPECT_FALSE(info.valid);
    EXPECT_FALSE(info.pnrM);
    EXPECT_TRUE(hasNote(r, VizuRouteKinds::text("PNR_NONE", VizuFormat::metres(info.backM),
                                                VizuFormat::metres(info.forwardM))));
}

TEST(VizuThroughPlan, CheckedAnalysisCountsItsStepsAndBoundsTheForwardLimit) {
    const PlanInput source = traverse(ocLine());
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    const auto r = through(source, true, [&](std::int64_t done, std::int64_t total) {
        calls.emplace_back(done, total);
    });
    ASSERT_TRUE(r.through);
    const auto& info = *r.through;
    EXPECT_TRUE(info.checked);
    EXPECT_TRUE(r.checked);
    // Four points: 3 inbound and 2 outbound back rows, then 2 forward rows.
    ASSERT_EQ(calls.size(), 7u);
    // The last call reports all steps done: 3 + 2 + 2 = 7.
    EXPECT_EQ(calls.back(), std::make_pair(std::int64_t{7}, std::int64_t{7}));
    for (const auto& [done, total] : calls) {
        EXPECT_LE(done, total);
    }
    ASSERT_TRUE(info.forwardOogM);
    const double x = *info.forwardOogM;
    EXPECT_GE(x, 0.0);
    EXPECT_LE(x, 300.0);
    // Either every point passes (0), a whole metre, or the next point's distance.
    EXPECT_TRUE(x == 0.0 || x == std::floor(x));
    // Both the rule and the out-of-gas analysis must allow going on, so the farther of the two
    // counts.
    EXPECT_DOUBLE_EQ(info.forwardM, std::max(info.forwardRuleM, x));
    ASSERT_TRUE(r.outOfGas);
    for (const auto& row : *r.outOfGas) {
        // Short of backM the diver can still turn back, so the forward rows start there.
        EXPECT_GE(row.distanceM, info.backM - 1e-6);
    }
    // No row needs to be the worst, but two must not be.
    EXPECT_LE(std::count_if(r.outOfGas->begin(), r.outOfGas->end(),
                            [](const auto& row) { return row.worst; }),
              1);
}

// Only the points between the entry and the exit get forward rows, and here there are none, so the
// out-of-gas limit stays at the entry instead of being left empty.
TEST(VizuThroughPlan, TwoPointLineHasNoForwardRows) {
    PlanInput input = ocLine();
    input.vizu.mutate().points = lineOf({{0, 5}, {150, 20}}).points;
    std::vector<std::int64_t> totals;
    const auto r = through(traverse(input), true,
                           [&](std::int64_t, std::int64_t total) { totals.push_back(total); });
    ASSERT_TRUE(r.through);
    ASSERT_TRUE(r.through->forwardOogM);
    EXPECT_DOUBLE_EQ(*r.through->forwardOogM, 0.0);
    ASSERT_FALSE(totals.empty());
    // Two points give one inbound back row and no outbound or forward ones, so the total is 1
    // where four points give 7.
    EXPECT_EQ(totals.front(), 1);
}

// Checks are asked for, yet the sides hold air and EAN32, and the analysis is skipped as a whole:
// its limits stay empty, no progress is reported and the result says it is not checked. A danger
// warning has to tell the diver so.
TEST(VizuThroughPlan, SidemountPairOfTwoMixesSkipsTheOutOfGasAnalysis) {
    PlanInput input = ocLine();
    input.cylinders.push_back(cylinderOf(1, GasRole::bottom, Gas::nitrox(32), 12, 200));
    input.settings.ocConfiguration = EquipmentConfiguration::sidemount;
    std::int64_t calls = 0;
    const auto r = through(traverse(input), true, [&](std::int64_t, std::int64_t) { ++calls; });
    ASSERT_TRUE(r.through);
    EXPECT_FALSE(r.through->checked);
    EXPECT_FALSE(r.through->forwardOogM);
    EXPECT_FALSE(r.through->backRockBottomM);
    EXPECT_FALSE(r.outOfGas);
    EXPECT_EQ(calls, 0);
    // Built with an empty reason, and its last character is cut off below. What remains is the
    // text before the reason, so the match holds whatever reason the planner gives.
    const std::string unknown = VizuRouteKinds::text("PNR_UNKNOWN", "");
    EXPECT_TRUE(std::any_of(r.warnings.begin(), r.warnings.end(), [&](const PlanWarning& w) {
        return w.severity == WarningSeverity::danger &&
               w.text.starts_with(unknown.substr(0, unknown.size() - 1));
    }));
}

TEST(VizuThroughPlan, ResultCarriesPointRowsStagesAndItinerary) {
    const auto r = through(traverse(ocLineWithStage()), false);
    ASSERT_FALSE(r.error) << r.error.value_or("");
    ASSERT_TRUE(r.mainRun);
    ASSERT_EQ(r.points.size(), 4u);
    for (std::size_t i = 1; i < r.points.size(); ++i) {
        EXPECT_GT(r.points[i].rtIn, r.points[i - 1].rtIn) << i;
        // One pressure for each cylinder of the source, so cylinder numbers index the row
        // directly.
        EXPECT_EQ(r.points[i].barIn.size(), r.source->cylinders.size()) << i;
    }
    EXPECT_EQ(r.points[1].events, (std::vector<Vizu::Event>{{Vizu::EventKind::drop, 0}}));
    // The stage is breathed to P1 and left there: the pressure it is left with stays.
    EXPECT_LT(r.points[1].barIn[1], 200.0);
    // Nobody breathes the stage after P1, so its pressure at the exit is the one it was dropped
    // with.
    EXPECT_DOUBLE_EQ(r.points[3].barIn[1], r.points[1].barIn[1]);
    ASSERT_EQ(r.stages.size(), 1u);
    EXPECT_EQ(r.stages[0].dropPoint, 1);
    EXPECT_NEAR(r.stages[0].actualBar, r.points[1].barIn[1], 1e-9);
    // The stage is never collected, so the pick-up time stands at the end of the dive.
    EXPECT_DOUBLE_EQ(r.stages[0].pickupRt, r.plan.runtimeMin);
    EXPECT_DOUBLE_EQ(r.stages[0].pairNeedL, 0.0);
    EXPECT_FALSE(r.sidemount);
    const VizuPlan& cave = *r.source->vizu;
    const std::string label = Vizu::stageLabel(*r.source, cave, 0);
    EXPECT_TRUE(hasNote(r, VizuRouteKinds::text("STAGE_LEFT", label, cave.pointName(1))));

    // Four points and the surface row.
    ASSERT_EQ(r.itinerary.size(), 5u);
    EXPECT_EQ(r.itinerary[3].leg, 2);
    EXPECT_EQ(r.itinerary[4].leg, 3);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(r.itinerary[i].rt, r.points[i].rtIn) << i;
        EXPECT_EQ(r.itinerary[i].left.size(), i >= 1 ? 1u : 0u) << i;
    }
    // The last point still has the ascent ahead, so it must name the gas breathed there.
    EXPECT_FALSE(r.itinerary[3].then.empty());
}

TEST(VizuThroughPlan, SidemountPairGetsItsBalance) {
    PlanInput input = ocLine();
    input.cylinders.push_back(cylinderOf(1, GasRole::bottom, Gas::air, 12, 200));
    input.settings.ocConfiguration = EquipmentConfiguration::sidemount;
    const auto r = through(traverse(input), false);
    ASSERT_FALSE(r.error) << r.error.value_or("");
    ASSERT_TRUE(r.through && r.sidemount);
    EXPECT_EQ(r.sidemount->cylinders, (std::pair<std::int64_t, std::int64_t>{0, 1}));
    // Either outcome is accepted. With a point of no return both sides turn at its required
    // pressure, as the cylinders are equal; without one, the pressures at the exit take its place.
    if (r.through->pnrM) {
        EXPECT_DOUBLE_EQ(r.sidemount->turns.first, *r.through->requiredBar);
        EXPECT_DOUBLE_EQ(r.sidemount->turns.second, *r.through->requiredBar);
    } else {
        const auto& exit = r.points.back().barIn;
        EXPECT_NEAR(r.sidemount->turns.first, exit[0], 1e-9);
        EXPECT_NEAR(r.sidemount->turns.second, exit[1], 1e-9);
    }
    for (const double x : r.sidemount->ladder) {
        // The ladder leads down to the turn, so its steps stay above the higher of the two turn
        // pressures.
        EXPECT_GT(x, std::max(r.sidemount->turns.first, r.sidemount->turns.second));
    }
}

// The inputs go to the planner directly, without the preparation step, so its own guards have to
// answer: one input has no cave at all, the other a traverse without points.
TEST(VizuThroughPlan, MissingLineIsAFailureNotACrash) {
    PlanInput noCave = ocLine();
    noCave.vizu.reset();
    PlanInput noPoints = ocLine();
    noPoints.vizu.mutate().points.clear();
    noPoints.vizu.mutate().routeKind = VizuRouteKind::traverse;
    for (const PlanInput* input : {&noCave, &noPoints}) {
        const auto r = VizuThrough::plan(*input, *input, true, true);
        EXPECT_TRUE(r.error);
        EXPECT_FALSE(r.through);
        EXPECT_TRUE(r.points.empty());
    }
}

// The engine is given the planner as an argument and must pass a traverse on to it. The through
// data without a turn shows that the round-trip path was not taken.
TEST(VizuThroughPlan, EngineHandsThroughTripsToThePlanner) {
    Vizu::CalcOptions options;
    options.checks = false;
    const auto r = Vizu::plan(traverse(ocLine()), options, VizuThrough::withPlanner());
    EXPECT_FALSE(r.error) << r.error.value_or("");
    ASSERT_TRUE(r.through);
    EXPECT_FALSE(r.turn);
    EXPECT_TRUE(r.mainRun);
    EXPECT_TRUE(r.source);
}

TEST(VizuThroughPlan, TrackReportsTheDiverAtTheExitFromTheExitTimeOn) {
    const auto r = through(traverse(ocLine()), false);
    const auto track = VizuTrack::of(r);
    ASSERT_TRUE(track);
    // The exit minute itself, a moment after it, and a time past the end of the dive: the distance
    // must stay at the 300 m exit and not fall back to the entrance.
    for (const double t : {track->exitMin(), track->exitMin() + 5, track->totalMin() + 10}) {
        EXPECT_DOUBLE_EQ(track->at(t).distanceM, 300.0) << t;
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_through_plan_test_cpp
