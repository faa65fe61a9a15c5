// Compiling a cave line into dive levels: cylinders, speeds, spools, holds and through-trips.
#include "ostrakel/caveroute/vizu_route.hpp"

#include "tests/ostrakel/cave/vizu_line_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_route_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

// One row of a level table. The leg is signed: 0 is the descent at the entry, n the swim in to
// point n, -n the way back from point n to n-1. An empty travelRate marks a level without one,
// such as a hold or spool stop, and differs from a rate of 0, which is a swim at constant depth.
struct Expected {
    std::int64_t leg;
    double depthM;
    double durationMin;
    std::int64_t cylinder;
    std::optional<double> travelRate;
};

void expectLevels(const std::vector<DiveLevel>& levels, const std::vector<Expected>& expected) {
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, so the calling test still runs its later checks.
    ASSERT_EQ(levels.size(), expected.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + levels[i].id.text());
        EXPECT_EQ(levels[i].vizuLeg, expected[i].leg);
        EXPECT_DOUBLE_EQ(levels[i].depthM, expected[i].depthM);
        EXPECT_NEAR(levels[i].durationMin, expected[i].durationMin, 1e-12);
        EXPECT_EQ(levels[i].cylinderIndex, expected[i].cylinder);
        // Presence is asserted before the value is read, because dereferencing an empty optional
        // below would be undefined.
        ASSERT_EQ(levels[i].travelRateMpm.has_value(), expected[i].travelRate.has_value());
        if (expected[i].travelRate) {
            EXPECT_NEAR(*levels[i].travelRateMpm, *expected[i].travelRate, 1e-12);
        }
    }
}

// Cuts off the first 24 characters, the constant "00000000-0000-4000-8000-", and keeps the 12
// digits that vary with leg and level.
std::vector<std::string> idTails(const std::vector<DiveLevel>& levels) {
    std::vector<std::string> tails;
    for (const auto& level : levels) {
        tails.push_back(level.id.text().substr(24));
    }
    return tails;
}

/// Entry 5 m, P1 at 100 m along and 20 m deep, target at 200 m and 30 m; back gas cylinder 0,
/// a stage on cylinder 1 dropped at P1 and breathed both ways; a 10-minute hold.
PlanInput outAndBack() {
    // Depth changes of 15 m and 10 m over equal 100 m legs give each leg its own travel rate, so a
    // mixed-up leg shows in the results.
    VizuPlan cave = lineOf({{0, 5}, {100, 20}, {200, 30}});
    cave.targetHoldMin = 10;
    cave.stages = {stageOn(1, "P1")};
    return inputOf({cylinderOf(0, GasRole::bottom), cylinderOf(1, GasRole::deco, Gas::nitrox(50))},
                   cave);
}

TEST(VizuRouteCompile, OutAndBackWithStageAndHold) {
    const PlanInput input = outAndBack();
    const auto compiled = VizuRoute::compile(input, *input.vizu);
    const double swim = 100.0 / 15.0; // plan swimming speed 15 m/min
    // Each 100 m leg takes 100 / 15 = 6.67 min, and its travel rate is the depth change over that
    // time: 15 / 6.67 = 2.25 m/min on leg 1. A level holds the depth at the end of its leg, so leg
    // -2 ends at P1's 20 m. The stage is breathed up to its drop at P1 and again from P1 to the
    // entry; back gas covers everything beyond, the hold included.
    expectLevels(compiled.levels, {
                                      {0, 5, 5.0 / 18.0, 1, std::nullopt},
                                      {1, 20, swim, 1, 15 / swim},
                                      {2, 30, swim, 0, 10 / swim},
                                      {2, 30, 10, 0, std::nullopt},
                                      {-2, 20, swim, 0, 10 / swim},
                                      {-1, 5, swim, 1, 15 / swim},
                                  });
    // Descent, two legs in and the target hold come first, so the return starts at index 4.
    // holdLevel stays -1 because it tracks the problem hold, not the planned hold at the target.
    EXPECT_EQ(compiled.exitStart, 4);
    EXPECT_EQ(compiled.holdLevel, -1);
    // Each leg maps to its travelling level. Leg 2 points to index 2, not to the hold at index 3
    // that carries the same leg number.
    EXPECT_EQ(compiled.legLevel.entries(), (std::vector<std::pair<std::int64_t, std::int64_t>>{
                                               {-2, 4}, {-1, 5}, {0, 0}, {1, 1}, {2, 2}}));
    // The first six digits are the leg added to hexadecimal 186A0 (100000), which keeps negative
    // legs positive: -2 gives 01869E. The last six are the level's index, so two levels of one leg
    // still get different identifiers.
    EXPECT_EQ(idTails(compiled.levels),
              (std::vector<std::string>{"0186A0000000", "0186A1000001", "0186A2000002",
                                        "0186A2000003", "01869E000004", "01869F000005"}));
    // The same plan compiles to the same identifiers.
    EXPECT_EQ(VizuRoute::compile(input, *input.vizu), compiled);
}

TEST(VizuRouteCompile, LostStageFallsBackToBackGasOnTheWayOutOnly) {
    const PlanInput input = outAndBack();
    // The lost set holds positions in cave.stages, not cylinder numbers: 0 is the first stage,
    // which sits on cylinder 1.
    const auto compiled = VizuRoute::compile(input, *input.vizu, 1, std::nullopt, 0, {0});
    ASSERT_EQ(compiled.levels.size(), 6u);
    EXPECT_EQ(compiled.levels[0].cylinderIndex, 1); // going in it is still breathed
    EXPECT_EQ(compiled.levels[1].cylinderIndex, 1);
    EXPECT_EQ(compiled.levels[5].cylinderIndex, 0);
}

TEST(VizuRouteCompile, LevelIdentifiers) {
    EXPECT_EQ(VizuRoute::levelId(0, 0).text(), "00000000-0000-4000-8000-0186A0000000");
    EXPECT_EQ(VizuRoute::levelId(-2, 4).text(), "00000000-0000-4000-8000-01869E000004");
    // Identifiers compare without regard to letter case, but text in braces is not accepted as the
    // same identifier.
    EXPECT_TRUE(VizuRoute::sameId(fixedId(7), fixedId(7).lowercaseText()));
    EXPECT_FALSE(VizuRoute::sameId(fixedId(7), "{" + fixedId(7).text() + "}"));
}

TEST(VizuRouteCompile, OnePointLine) {
    VizuPlan cave = lineOf({{0, 12}});
    cave.targetHoldMin = 4;
    const PlanInput input = inputOf({cylinderOf(0, GasRole::bottom)}, cave);
    // Point 0 is both entry and target here, so a problem at point 0 is a problem at the target.
    // The descent takes 12 / 18 = 0.67 min, then the planned 4 minutes come before the 3 problem
    // minutes.
    const auto compiled = VizuRoute::compile(input, cave, 1, 0, 3);
    expectLevels(compiled.levels, {
                                      {0, 12, 12.0 / 18.0, 0, std::nullopt},
                                      {0, 12, 4, 0, std::nullopt},
                                      {0, 12, 3, 0, std::nullopt},
                                  });
    // With no leg back, exitStart equals the number of levels, one past the last. Code that
    // indexes with it has to allow for that.
    EXPECT_EQ(compiled.exitStart, 3);
    EXPECT_EQ(compiled.holdLevel, 2);
    EXPECT_EQ(compiled.legLevel.entries(),
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 0}}));
}

TEST(VizuRouteCompile, EmptyLineGivesNoLevels) {
    const PlanInput input = inputOf({cylinderOf(0, GasRole::bottom)}, VizuPlan{});
    // A line without points is valid input: even the descent level is left out, and exitStart
    // stays 0.
    const auto compiled = VizuRoute::compile(input, *input.vizu);
    EXPECT_TRUE(compiled.levels.empty());
    EXPECT_EQ(compiled.exitStart, 0);
    EXPECT_EQ(compiled.holdLevel, -1);
}

TEST(VizuRouteCompile, ProblemHolds) {
    VizuPlan cave = lineOf({{0, 0}, {100, 10}, {200, 10}, {300, 10}});
    const PlanInput input = inputOf({cylinderOf(0, GasRole::bottom)}, cave);
    // At the target the problem point is n-1; as -(n-1) it adds nothing.
    const auto atTarget = VizuRoute::compile(input, cave, 1, 3, 5);
    // Indices 0 to 3 are the descent and three legs in, so the hold lands at 4 and pushes the
    // start of the return to 5.
    EXPECT_EQ(atTarget.holdLevel, 4);
    EXPECT_EQ(atTarget.levels[4].durationMin, 5);
    EXPECT_EQ(atTarget.exitStart, 5);
    const auto minusTarget = VizuRoute::compile(input, cave, 1, -3, 5);
    EXPECT_EQ(minusTarget.holdLevel, -1);
    // Seven levels are the descent, three legs in and three back, with no hold among them.
    EXPECT_EQ(minusTarget.levels.size(), 7u);
    // On the return at point 2, before the leg back to point 1.
    const auto onReturn = VizuRoute::compile(input, cave, 1, -2, 5);
    // Leg -3 at index 4 brings the diver to point 2, the hold follows at 5, and leg -2 leaves from
    // there at 6. The hold borrows the number of the leg about to start, so a search by vizuLeg
    // finds two levels for -2, while legLevel gives the travelling one.
    EXPECT_EQ(onReturn.holdLevel, 5);
    EXPECT_EQ(onReturn.levels[5].vizuLeg, -2);
    EXPECT_EQ(onReturn.levels[5].depthM, 10);
    EXPECT_FALSE(onReturn.levels[5].travelRateMpm.has_value());
    EXPECT_EQ(onReturn.legLevel.find(-2), 6);
}

TEST(VizuRouteCompile, TravelRatesAndVerticalLegs) {
    // A level leg has travel rate 0, present; a steep leg takes the vertical minutes.
    VizuPlan cave = lineOf({{0, 0}, {100, 0}, {110, 60}});
    const PlanInput input = inputOf({cylinderOf(0, GasRole::bottom)}, cave);
    const auto compiled = VizuRoute::compile(input, cave);
    ASSERT_EQ(compiled.levels.size(), 5u);
    EXPECT_EQ(compiled.levels[1].travelRateMpm, 0.0);
    // The 10 m along the line would take 10 / 15 = 0.67 min, but sinking 60 m at 18 m/min takes
    // 3.33 min. The longer time wins, which keeps the travel rate within the vertical limit.
    EXPECT_NEAR(compiled.levels[2].durationMin, 60.0 / 18.0, 1e-12); // descent rate going in
    EXPECT_NEAR(*compiled.levels[2].travelRateMpm, 18, 1e-12);
    EXPECT_NEAR(compiled.levels[3].durationMin, 60.0 / 9.0, 1e-12); // ascent rate coming out
    EXPECT_NEAR(*compiled.levels[3].travelRateMpm, 9, 1e-12);

    // Rising on the way in climbs at the ascent rate; the same leg coming back sinks at the
    // descent rate.
    VizuPlan bell = lineOf({{0, 30}, {10, 30}, {20, 0}});
    const PlanInput bellInput = inputOf({cylinderOf(0, GasRole::bottom)}, bell);
    const auto up = VizuRoute::compile(bellInput, bell);
    // Levels are looked up by leg rather than by a fixed index, so these checks don't depend on
    // how many levels come before.
    const auto in = static_cast<std::size_t>(up.legLevel.find(2).value());
    const auto back = static_cast<std::size_t>(up.legLevel.find(-2).value());
    EXPECT_NEAR(up.levels[in].durationMin, 30.0 / 9.0, 1e-12);
    EXPECT_NEAR(*up.levels[in].travelRateMpm, 9, 1e-12);
    EXPECT_EQ(up.levels[in].depthM, 0);
    EXPECT_NEAR(up.levels[back].durationMin, 30.0 / 18.0, 1e-12);
    EXPECT_NEAR(*up.levels[back].travelRateMpm, 18, 1e-12);
    EXPECT_EQ(up.levels[back].depthM, 30);
}

TEST(VizuRouteCompile, ExitSpeedSlowsOnlyTheReturn) {
    VizuPlan cave = lineOf({{0, 10}, {150, 10}, {300, 10}});
    const PlanInput input = inputOf({cylinderOf(0, GasRole::bottom)}, cave);
    const auto plain = VizuRoute::compile(input, cave);
    const auto slow = VizuRoute::compile(input, cave, 0.5);
    for (std::size_t i = 0; i < plain.levels.size(); ++i) {
        // An exit factor of 0.5 halves the speed and so doubles the minutes. The test can scale
        // everything from exitStart on because this line has no holds or spools, whose durations
        // don't come from a swimming speed.
        const double factor = i >= std::size_t(plain.exitStart) ? 2 : 1;
        EXPECT_NEAR(slow.levels[i].durationMin, plain.levels[i].durationMin * factor, 1e-12) << i;
    }
}

TEST(VizuRouteCompile, SpoolsAreSetGoingInAndRecoveredComingOut) {
    VizuPlan cave = lineOf({{0, 10}, {100, 10}, {200, 10}, {300, 10}});
    cave.nav = VizuNav{.primaryReel = true};
    cave.manualJumps = std::vector<VizuJump>{{.id = "J", .fromPointId = "P2", .toPointId = "P1"}};
    cave.jumpSetMin = 3;
    const PlanInput input = inputOf({cylinderOf(0, GasRole::bottom)}, cave);
    // The primary reel counts at the entry. The jump joins P2 and P1 and counts once, at P1, the
    // end nearer the entry, whichever way round it is written.
    EXPECT_EQ(VizuRoute::spoolsAt(cave), (std::vector<std::int64_t>{1, 1, 0, 0}));
    const auto compiled = VizuRoute::compile(input, cave);
    std::vector<std::pair<std::int64_t, double>> spoolLevels;
    for (const auto& level : compiled.levels) {
        // Stops are told from swims by their missing travel rate. Leg 0 is left out because it
        // covers both the descent and the setting of the entry reel, which are checked separately
        // below.
        if (!level.travelRateMpm && level.vizuLeg != 0 && level.depthM == 10) {
            spoolLevels.emplace_back(*level.vizuLeg, level.durationMin);
        }
    }
    // Setting takes jumpSetMin, 3 minutes, and recovery 1 minute. The spool at P1 is set under leg
    // 1, which arrives there, and recovered under leg -1, which leaves from there; the entry
    // reel's recovery also carries -1.
    EXPECT_EQ(spoolLevels,
              (std::vector<std::pair<std::int64_t, double>>{{1, 3}, {-1, 1}, {-1, 1}}));
    // The entry reel: set right after the descent, recovered at the very end.
    EXPECT_EQ(compiled.levels[1].vizuLeg, 0);
    EXPECT_EQ(compiled.levels[1].durationMin, 3);
    EXPECT_EQ(compiled.levels.back().vizuLeg, -1);
    EXPECT_EQ(compiled.levels.back().durationMin, 1);

    // A jump-set time of 0 switches the setting levels off.
    cave.jumpSetMin = 0;
    const auto noSetting = VizuRoute::compile(input, cave);
    // Two levels go, one at the entry and one at P1. The recoveries remain, since they don't
    // depend on the setting time.
    EXPECT_EQ(noSetting.levels.size(), compiled.levels.size() - 2);
}

TEST(VizuRouteSpools, NavigationAndManualJumps) {
    VizuPlan cave = lineOf({{0, 0}, {100, 0}, {200, 0}, {300, 0}});
    cave.nav = VizuNav{.jumps = {
                           {.kind = VizuNavJumpKind::jump, .atM = 100.04}, // near P1
                           {.kind = VizuNavJumpKind::gap, .atM = 250},     // between: P2
                           {.kind = VizuNavJumpKind::tee, .atM = 100},     // not a spool
                           {.kind = VizuNavJumpKind::jump, .atM = 300},    // at the target
                       }};
    cave.manualJumps = std::vector<VizuJump>{
        {.id = "a", .fromPointId = "p3", .toPointId = "P1"}, // nearer end P1
        {.id = "b", .fromPointId = "nowhere", .toPointId = "P1"},
        {.id = "c", .fromPointId = "P3", .toPointId = "gone"}, // only the target: none
    };
    // P1 counts 2, from the jump at 100.04 m and manual jump a, whose "p3" matches P3 despite the
    // case; jump b, with an unknown starting point, adds nothing. P2 gets the gap at 250 m. The
    // target stays at 0.
    EXPECT_EQ(VizuRoute::spoolsAt(cave), (std::vector<std::int64_t>{0, 2, 1, 0}));
    EXPECT_EQ(VizuRoute::spoolsAt(lineOf({{0, 0}})), (std::vector<std::int64_t>{0}));
    EXPECT_TRUE(VizuRoute::spoolsAt(VizuPlan{}).empty());
}

TEST(VizuRouteCylinders, TwoStagesAtOnePoint) {
    VizuPlan cave = lineOf({{0, 0}, {100, 10}, {200, 10}});
    cave.stages = {stageOn(1, "P1"), stageOn(2, "P1")};
    const PlanInput input = inputOf({cylinderOf(0, GasRole::bottom), cylinderOf(1, GasRole::deco),
                                     cylinderOf(2, GasRole::deco)},
                                    cave);
    EXPECT_EQ(VizuRoute::legCylinder(input, cave, 1, {}), 1);  // first listed going in
    EXPECT_EQ(VizuRoute::legCylinder(input, cave, -1, {}), 2); // last listed coming out
    EXPECT_EQ(VizuRoute::legCylinder(input, cave, -2, {}), 0);
    // Position 1 in the stage list is cylinder 2. Once it is lost the leg falls back to back gas,
    // although the stage on cylinder 1 hangs at the same point.
    EXPECT_EQ(VizuRoute::legCylinder(input, cave, -1, {1}), 0); // lost: not replaced
    EXPECT_EQ(VizuRoute::holdCylinder(input, cave), 0);
}

TEST(VizuRouteCylinders, BackGasStagesAndRebreather) {
    VizuPlan cave = lineOf({{0, 0}, {100, 10}});
    cave.stages = {stageOn(0, "P1"), stageOn(9, "P1")}; // a bottom cylinder as stage; a missing one
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom), cylinderOf(1, GasRole::bottom),
                               cylinderOf(2, GasRole::diluent)},
                              cave);
    // The result keeps one entry per stage, in the order of the stage list, with -1 where the
    // cylinder doesn't exist. Positions therefore still match cave.stages.
    EXPECT_EQ(VizuRoute::stageCylinders(input, cave), (std::vector<std::int64_t>{0, -1}));
    // Cylinder 0 is a bottom cylinder but serves as a stage, so open circuit passes over it and
    // takes cylinder 1.
    EXPECT_EQ(VizuRoute::bottomCylinder(input, cave), 1);
    input.settings.mode = BreathingMode::ccr;
    // A rebreather breathes the first bottom or diluent cylinder everywhere.
    EXPECT_EQ(VizuRoute::bottomCylinder(input, cave), 0);
    for (const auto& level : VizuRoute::compile(input, cave).levels) {
        EXPECT_EQ(level.cylinderIndex, 0);
    }
    // Without any back gas the levels use cylinder 0.
    const PlanInput noBack = inputOf({cylinderOf(3, GasRole::deco)}, lineOf({{0, 0}, {50, 5}}));
    // The -1 for "no back gas" stays inside the lookup; compile turns it into 0 before it reaches
    // a level.
    EXPECT_EQ(VizuRoute::bottomCylinder(noBack, *noBack.vizu), -1);
    for (const auto& level : VizuRoute::compile(noBack, *noBack.vizu).levels) {
        EXPECT_EQ(level.cylinderIndex, 0);
    }
}

TEST(VizuRouteCylinders, SidemountPair) {
    VizuPlan cave = lineOf({{0, 0}, {100, 10}});
    cave.stages = {stageOn(1, "P1")};
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom), cylinderOf(1, GasRole::bottom),
                               cylinderOf(2, GasRole::bottom), cylinderOf(3, GasRole::bottom)},
                              cave);
    input.cylinders[2].enabled = false;
    EXPECT_FALSE(VizuRoute::sidemountPair(input, cave));
    input.settings.ocConfiguration = EquipmentConfiguration::sidemount;
    // Of four bottom cylinders, 1 is a stage and 2 is disabled, which leaves 0 and 3. Without the
    // sidemount configuration there is no pair, however many cylinders fit.
    EXPECT_EQ(VizuRoute::sidemountPair(input, cave), (std::pair<std::int64_t, std::int64_t>{0, 3}));
}

TEST(VizuRouteSpeeds, ScooterFailureOnTheWayOut) {
    VizuPlan cave = lineOf({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}});
    cave.dpv = VizuDpv{.speedMpm = 50, .towSpeedMpm = 20};
    // A leg takes its speed from the point at its inner end, so the restriction at point 2 governs
    // leg 2, between points 1 and 2.
    cave.points[2].kind = VizuPointKind::restriction;
    cave.points[2].speedMpm = 8;
    const PlanSettings settings;
    // The scooter fails at point 2 on the way out. Legs 4 and 3 are already done by then and keep
    // 50 m/min; legs 2 and 1 follow the failure, and leg 1 is towed at 20 m/min, 5 minutes instead
    // of 2.
    const VizuRoute::DpvFail tow{VizuRoute::DpvFailMode::tow, 2};
    EXPECT_DOUBLE_EQ(VizuRoute::outMinutes(cave, 1, settings, 1, tow), 100.0 / 20);
    // A restriction without its own flag is swum, failure or not.
    EXPECT_DOUBLE_EQ(VizuRoute::outMinutes(cave, 2, settings, 1, tow), 100.0 / 8);
    EXPECT_DOUBLE_EQ(VizuRoute::outMinutes(cave, 3, settings, 1, tow), 100.0 / 50);
    EXPECT_DOUBLE_EQ(VizuRoute::outMinutes(cave, 4, settings, 1, tow), 100.0 / 50);
    // Swimming out: the scooter settings' swimming speed, else the line's own.
    const VizuRoute::DpvFail swim{VizuRoute::DpvFailMode::swim, 4};
    EXPECT_DOUBLE_EQ(VizuRoute::outMinutes(cave, 4, settings, 1, swim), 100.0 / 15);
    cave.dpv->swimSpeedMpm = 10;
    EXPECT_DOUBLE_EQ(VizuRoute::outMinutes(cave, 4, settings, 1, swim), 100.0 / 10);
    // Going in, and a point that says it is swum.
    EXPECT_DOUBLE_EQ(VizuRoute::inMinutes(cave, 1, settings, 1), 100.0 / 50);
    cave.points[1].dpv = false;
    EXPECT_FALSE(VizuRoute::onDpv(cave, 1));
    EXPECT_DOUBLE_EQ(VizuRoute::inMinutes(cave, 1, settings, 1), 100.0 / 15);
    EXPECT_FALSE(VizuRoute::onDpv(cave, 0));
    // Leg 0 has no horizontal distance, so it takes no minutes, and an index past the end gives
    // the line's swimming speed instead of reading outside the points.
    EXPECT_DOUBLE_EQ(VizuRoute::inMinutes(cave, 0, settings, 1), 0);
    EXPECT_DOUBLE_EQ(VizuRoute::legSpeed(cave, 99), 15);
}

TEST(VizuRouteSpeeds, FactorsStretchTheHorizontalTime) {
    VizuPlan cave = lineOf({{0, 0}, {150, 0}});
    cave.points[1].inFactor = 1.5;
    cave.points[1].outFactor = 0.5;
    const PlanSettings settings;
    // These factors multiply time: 150 / 15 = 10 min becomes 15 with 1.5 and 5 with 0.5. The exit
    // speed factor works the other way, where 0.5 doubles the time.
    EXPECT_DOUBLE_EQ(VizuRoute::inMinutes(cave, 1, settings, 1), 15);
    EXPECT_DOUBLE_EQ(VizuRoute::outMinutes(cave, 1, settings, 1, std::nullopt), 5);
}

/// A traverse of five points whose point 3 is the place of point 1 again: a stage on cylinder 1
/// is dropped at P1 and taken back at P3; a manual jump laid at P1 is recovered there too.
VizuPlan traverse() {
    VizuPlan cave = lineOf({{0, 0}, {100, 10}, {200, 20}, {300, 10}, {400, 5}});
    cave.routeKind = VizuRouteKind::traverse;
    // Written in lower case on purpose: the link still has to find P1.
    cave.points[3].sameAs = "p1";
    cave.stages = {stageOn(1, "P1")};
    cave.manualJumps = std::vector<VizuJump>{{.id = "J", .fromPointId = "P1", .toPointId = "P2"}};
    cave.targetHoldMin = 20; // no hold on a through-trip
    return cave;
}

TEST(VizuRouteThrough, TraverseLevels) {
    const VizuPlan cave = traverse();
    const PlanInput input =
        inputOf({cylinderOf(0, GasRole::bottom), cylinderOf(1, GasRole::deco)}, cave);
    EXPECT_EQ(VizuRoute::place(cave, 3), 1);
    EXPECT_EQ(VizuRoute::returnIndex(cave, 1), 3);
    EXPECT_EQ(VizuRoute::returnIndex(cave, 2), -1);
    const auto compiled = VizuRoute::compile(input, cave);
    const double swim = 100.0 / 15.0;
    // The descent level exists even at 0 m and 0 minutes, so leg 0 always has an entry here. The
    // stage is dropped on reaching P1, so setting the spool there already uses back gas. At P3 the
    // spool is recovered on back gas too, and the stage is breathed from the next leg on.
    expectLevels(compiled.levels, {
                                      {0, 0, 0, 1, std::nullopt},
                                      {1, 10, swim, 1, 10 / swim},
                                      {1, 10, 2, 0, std::nullopt}, // spool set at P1
                                      {2, 20, swim, 0, 10 / swim},
                                      {3, 10, swim, 0, 10 / swim},
                                      {3, 10, 1, 0, std::nullopt}, // spool recovered at P3
                                      {4, 5, swim, 1, 5 / swim},   // the stage again
                                  });
    // A through-trip has no way back over the same legs, so exitStart is the number of levels, and
    // legLevel has no negative legs.
    EXPECT_EQ(compiled.exitStart, 7);
    EXPECT_EQ(compiled.holdLevel, -1);
    EXPECT_EQ(compiled.legLevel.entries(), (std::vector<std::pair<std::int64_t, std::int64_t>>{
                                               {0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 6}}));

    // A lost stage is not breathed again once taken back.
    EXPECT_EQ(VizuRoute::legCylinder(input, cave, 4, {0}), 0);
}

TEST(VizuRouteThrough, ProblemSlowsOnlyTheLegsAfterIt) {
    VizuPlan cave = lineOf({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}, {500, 0}});
    cave.routeKind = VizuRouteKind::traverse;
    const PlanInput input = inputOf({cylinderOf(0, GasRole::bottom)}, cave);
    // Legs 1 to 3 keep 6.67 min each, the 4-minute hold follows at index 4, and legs 4 and 5 take
    // 13.33 min at half speed. Here the hold carries the number of the leg that just ended.
    const auto compiled = VizuRoute::compile(input, cave, 0.5, 3, 4);
    EXPECT_EQ(compiled.holdLevel, 4);
    EXPECT_EQ(compiled.levels[4].durationMin, 4);
    EXPECT_EQ(compiled.levels[4].vizuLeg, 3);
    const double swim = 100.0 / 15.0;
    EXPECT_NEAR(compiled.levels[3].durationMin, swim, 1e-12);
    EXPECT_NEAR(compiled.levels[5].durationMin, 2 * swim, 1e-12);
    EXPECT_NEAR(compiled.levels[6].durationMin, 2 * swim, 1e-12);
    // A problem point of 0 or below counts as none.
    EXPECT_EQ(VizuRoute::compile(input, cave, 0.5, -2, 4), VizuRoute::compile(input, cave));
}

TEST(VizuRouteThrough, CircuitPlacesAndSameAsChains) {
    VizuPlan cave = lineOf({{0, 0}, {100, 5}, {200, 5}, {300, 5}, {400, 0}});
    cave.routeKind = VizuRouteKind::circuit;
    // A circuit ends where it began, so its last point counts as the entry's place without any
    // sameAs link.
    EXPECT_EQ(VizuRoute::place(cave, 4), 0);
    EXPECT_EQ(VizuRoute::returnIndex(cave, 0), 4);
    EXPECT_EQ(VizuRoute::returnIndex(cave, 1), -1);

    VizuPlan chain = lineOf({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}});
    chain.routeKind = VizuRouteKind::traverse;
    chain.points[7].sameAs = "P5";
    chain.points[5].sameAs = "P3";
    chain.points[3].sameAs = "P5"; // forward links are ignored
    // Point 7 leads to 5 and 5 to 3, where the walk stops. If the link from 3 forward to 5 were
    // followed, the two would point at each other without end.
    EXPECT_EQ(VizuRoute::place(chain, 7), 3);
    EXPECT_EQ(VizuRoute::place(chain, 3), 3);
    // Out and back has no return points.
    chain.routeKind.reset();
    EXPECT_EQ(VizuRoute::returnIndex(chain, 3), -1);
}

TEST(VizuRouteThrough, CyclicLinksEndTheWalk) {
    VizuPlan cave = lineOf({{0, 0}, {1, 0}, {2, 0}});
    cave.routeKind = VizuRouteKind::traverse;
    cave.points[2].sameAs = "P2"; // itself
    cave.points[1].sameAs = "P9"; // nothing
    // A point whose link leads to itself or to an unknown name is its own place, so the lookup
    // gives a valid index in both cases.
    EXPECT_EQ(VizuRoute::place(cave, 2), 2);
    EXPECT_EQ(VizuRoute::place(cave, 1), 1);
}

} // namespace

} // namespace ostrakel_tests::vizu_route_test_cpp
