// The sample cave plans: their fixed values, fresh identifiers, that they compute, and the
// logged dive replayed from a plan.
#include "ostrakel/cave/demo/vizu_max_demo.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ostrakel_tests::vizu_max_demo_test_cpp {

namespace {

using namespace ostrakel;
namespace fx = ostrakel::testing;

// Builds the two sample plans and the sample logged dive, and checks that they keep fixed values,
// compute without an error and refer to each other correctly. oc() returns a survey profile with a
// plan routed over it, and ccr() returns a plan alone. Both plans go through Vizu::plan, and
// dive() turns a plan into a log entry with a depth and pressure profile. Identifiers are compared
// across calls to tell fresh ones from those that stay the same.
TEST(VizuMaxDemo, OpenCircuitSampleOverTheSurveyedCave) {
    const auto sample = VizuMaxDemo::oc();
    const VizuProfile& profile = sample.profile;
    // The counts are asserted because the checks below index into these lists.
    ASSERT_EQ(profile.stations.size(), 5u);
    ASSERT_EQ(profile.legs.size(), 4u);
    EXPECT_EQ(profile.id, "cavemax-demo");
    EXPECT_EQ(profile.stations[3].id, "T3");
    EXPECT_TRUE(profile.stations[3].name.empty());
    // Exactly one station is an entrance, and the next check shows that it is the first.
    EXPECT_EQ(std::count_if(profile.stations.begin(), profile.stations.end(),
                            [](const VizuStation& s) { return s.entrance; }),
              1);
    EXPECT_TRUE(profile.stations[0].entrance);
    EXPECT_EQ(profile.legs[3].line, "B");
    EXPECT_FALSE(profile.validationError());

    const PlanInput& plan = sample.plan;
    EXPECT_EQ(plan.name, "Vizu A \u00B7 DPV");
    EXPECT_EQ(plan.env.water(), WaterType::fresh);
    ASSERT_EQ(plan.cylinders.size(), 3u);
    EXPECT_DOUBLE_EQ(plan.cylinders[1].volumeL, 11.1);
    EXPECT_EQ(plan.cylinders[2].gas, Gas::oxygen);
    ASSERT_TRUE(plan.vizu);
    const VizuPlan& cave = *plan.vizu;
    ASSERT_GE(cave.points.size(), 2u) << "the route over the survey was found";
    ASSERT_EQ(cave.stages.size(), 1u);
    // The stage is the 11.1 L cylinder, dropped at the routed line's second point.
    EXPECT_EQ(cave.stages[0].cylinderId, plan.cylinders[1].id.lowercaseText());
    EXPECT_EQ(cave.stages[0].dropPointId, cave.points[1].id);
    ASSERT_TRUE(cave.dpv);
    EXPECT_DOUBLE_EQ(cave.dpv->batteryShare, 1.0 / 3.0);
    ASSERT_TRUE(cave.team);
    ASSERT_EQ(cave.team->size(), 3u);
    EXPECT_DOUBLE_EQ((*cave.team)[1].cylinders[0].startBar, 230);
    EXPECT_DOUBLE_EQ((*cave.team)[2].sacLpm, 16);
    EXPECT_EQ(cave.lineMarkStepM, 50);
    // Compiling the levels again has to change nothing, which holds when the sample comes with
    // them already compiled.
    EXPECT_EQ(plan, Vizu::withCompiledLevels(plan)) << "its levels are compiled";

    const auto result = Vizu::plan(plan);
    EXPECT_FALSE(result.error) << result.error.value_or("");
    // The sample with its logged dive, as the start-up installs it.
    const auto logged = VizuMaxDemo::dive(plan);
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->entry.planId, plan.id);
    // The log finds a dive's profile by the entry's identifier.
    EXPECT_EQ(logged->profile.id, logged->entry.id);
    EXPECT_NE(logged->entry.id, Uuid{});
    // A second dive from the same plan gets an identifier of its own, so the two can stand side by
    // side in a log.
    EXPECT_NE(VizuMaxDemo::dive(plan)->entry.id, logged->entry.id);
}

TEST(VizuMaxDemo, RebreatherSampleHasTwoStagesAndTheHybridMode) {
    const PlanInput plan = VizuMaxDemo::ccr();
    EXPECT_EQ(plan.name, "Vizu B \u00B7 hybrid");
    ASSERT_EQ(plan.cylinders.size(), 5u);
    EXPECT_EQ(plan.cylinders[0].role, GasRole::diluent);
    EXPECT_EQ(plan.settings.bailoutSAC, 20);
    ASSERT_TRUE(plan.vizu);
    const VizuPlan& cave = *plan.vizu;
    ASSERT_EQ(cave.points.size(), 4u);
    EXPECT_EQ(cave.points[2].kind, VizuPointKind::sump);
    ASSERT_EQ(cave.stages.size(), 2u);
    // The last two of the five cylinders are the stages, dropped at the first and second points of
    // the line.
    EXPECT_EQ(cave.stages[0].cylinderId, plan.cylinders[3].id.lowercaseText());
    EXPECT_EQ(cave.stages[0].dropPointId, cave.points[0].id);
    EXPECT_EQ(cave.stages[1].cylinderId, plan.cylinders[4].id.lowercaseText());
    EXPECT_EQ(cave.stages[1].dropPointId, cave.points[1].id);
    EXPECT_EQ(cave.bailout.mode, VizuBailoutMode::hybrid);

    const auto result = Vizu::plan(plan);
    EXPECT_FALSE(result.error) << result.error.value_or("");
}

TEST(VizuMaxDemo, EveryCallMakesFreshIdentifiersAndTheSameValues) {
    const auto a = VizuMaxDemo::oc();
    const auto b = VizuMaxDemo::oc();
    for (std::size_t i = 0; i < a.plan.cylinders.size(); ++i) {
        EXPECT_NE(a.plan.cylinders[i].id, b.plan.cylinders[i].id);
    }
    // The stage repeats its cylinder's identifier, so it has to change along with it.
    EXPECT_NE(a.plan.vizu->stages[0].cylinderId, b.plan.vizu->stages[0].cylinderId);
    // The routed points are named after their survey stations, so they match across calls.
    EXPECT_EQ(a.plan.vizu->points, b.plan.vizu->points);
    EXPECT_EQ(a.plan.vizu->team, b.plan.vizu->team);
    EXPECT_EQ(a.plan.vizu->dpv, b.plan.vizu->dpv);
    EXPECT_EQ(a.profile.stations, b.profile.stations);

    // The points of this plan do not come from a survey, so their identifiers are fresh in each
    // call while the distances stay equal.
    const PlanInput c = VizuMaxDemo::ccr();
    const PlanInput d = VizuMaxDemo::ccr();
    for (std::size_t i = 0; i < c.vizu->points.size(); ++i) {
        EXPECT_NE(c.vizu->points[i].id, d.vizu->points[i].id);
        EXPECT_DOUBLE_EQ(c.vizu->points[i].distanceM, d.vizu->points[i].distanceM);
    }
}

TEST(VizuMaxDemo, LoggedDiveReplaysThePlanStretched) {
    const PlanInput plan = Vizu::withCompiledLevels(fx::comfortableLine());
    // The calculation is repeated here because dive() returns just the log; its results supply the
    // expected times and pressures.
    const auto result = Vizu::plan(plan, Vizu::CalcOptions{.checks = false, .ndl = true});
    ASSERT_FALSE(result.error);
    const auto logged = VizuMaxDemo::dive(plan);
    ASSERT_TRUE(logged);
    const DiveProfile& profile = logged->profile;
    // Minutes become seconds, stretched by 15 percent. A plan of 41 minutes would give 2829 s, and
    // so samples at 0, 10 and on to 2820 s: 283 in all.
    const double totalS = result.plan.runtimeMin * 60 * 1.15;
    ASSERT_EQ(profile.t.size(), std::size_t(totalS / 10) + 1);
    EXPECT_EQ(profile.t.front(), 0);
    EXPECT_EQ(profile.t[1], 10);
    EXPECT_EQ(profile.d.size(), profile.t.size());
    EXPECT_EQ(logged->entry.site, plan.name);
    EXPECT_EQ(logged->entry.planId, plan.id);
    EXPECT_DOUBLE_EQ(logged->entry.date.secondsSince1970(), 1'790'000'000);
    // The duration follows the last sample, not the stretched total: 2820 s in that example, which
    // is 47 minutes.
    EXPECT_DOUBLE_EQ(logged->entry.durationMin, double(profile.t.back()) / 60);
    EXPECT_NEAR(logged->entry.maxDepthM, 15, 0.5);

    ASSERT_TRUE(profile.tanks);
    ASSERT_EQ(profile.tanks->size(), 1u);
    const DiveTank& tank = (*profile.tanks)[0];
    EXPECT_EQ(tank.name, "T1");
    EXPECT_TRUE(tank.isValid());
    // The first sample is the entry's inbound pressure; the way out reads 12 bar lower.
    ASSERT_FALSE(result.points.empty());
    // Tank pressures are whole tenths of a bar, and adding 0.5 before the cut rounds them: 187.26
    // bar is stored as 1873.
    EXPECT_EQ(tank.p.front(), std::int64_t(result.points[0].barIn[0] * 10 + 0.5));
    const auto& first = result.points[0];
    // The way out passes this point at a time stretched by the same factor and cut to whole
    // seconds.
    const std::int64_t outS = std::int64_t(first.rtOut * 60 * 1.15);
    const auto at = std::find(tank.t.begin(), tank.t.end(), outS);
    // The reading has to exist at that very second; its position in the times is then used to look
    // up the pressure.
    ASSERT_NE(at, tank.t.end());
    EXPECT_NEAR(double(tank.p[std::size_t(at - tank.t.begin())]) / 10, first.barOut[0] - 12, 0.1);
}

TEST(VizuMaxDemo, ShortGasNeverLogsAPressureBelowEmpty) {
    // The plan runs its back gas below empty on the way out.
    const auto logged = VizuMaxDemo::dive(Vizu::withCompiledLevels(fx::ocLine()));
    ASSERT_TRUE(logged);
    ASSERT_TRUE(logged->profile.tanks);
    ASSERT_EQ(logged->profile.tanks->size(), 1u);
    const DiveTank& tank = (*logged->profile.tanks)[0];
    EXPECT_TRUE(tank.isValid());
    // Where the plan's pressure falls below zero, the log must still hold zero or more.
    EXPECT_TRUE(std::all_of(tank.p.begin(), tank.p.end(), [](std::int64_t p) { return p >= 0; }));
    // Equal neighbouring times would pass this check; a step backwards would not.
    EXPECT_TRUE(std::is_sorted(tank.t.begin(), tank.t.end()));
}

TEST(VizuMaxDemo, FailedCalculationLogsNothing) {
    PlanInput plan = fx::ocLine();
    // One point leaves no stretch of line to swim, so the calculation fails and dive() returns an
    // empty result instead of a partial log.
    plan.vizu.mutate().points.resize(1);
    EXPECT_FALSE(VizuMaxDemo::dive(plan));
}

} // namespace

} // namespace ostrakel_tests::vizu_max_demo_test_cpp
