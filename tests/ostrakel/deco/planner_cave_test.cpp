// Cave-leg levels of a planner run: descents, rises on the stop grid and in-cave stops.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/buhlmann.hpp"
#include "ostrakel/deco/planner_internal.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "planner_test_support.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace ostrakel_tests::planner_cave_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

constexpr double seaLevel = 1.01325;

DiveLevel leg(double depthM, std::optional<double> rate, std::int64_t cyl = 0) {
    return DiveLevel(Uuid::random(), depthM, 10, cyl, rate, 1);
}

Trevanorner::Recorder recorder() {
    Trevanorner::Recorder rec;
    rec.profileOn = true;
    rec.vizuLeg = 1;
    return rec;
}

/// At `depth` after 40 minutes at `bottom` on the bottom cylinder. From 60 m the diver owes
/// stops from about 33 m at gfLow 30 %, from 40 m from about 20 m.
Trevanorner::Sim loaded(const Trevanorner& p, double depth, double bottom = 60) {
    auto sim = surfaceSim(p);
    p.travel(sim, bottom, 20, false, true);
    p.stay(sim, 40, false);
    p.travel(sim, depth, 9, false, true);
    return sim;
}

std::vector<double> segmentEnds(const Trevanorner::Recorder& rec, StepKind kind) {
    std::vector<double> ends;
    for (const auto& step : rec.physical) {
        if (step.kind == kind) {
            ends.push_back(step.endDepth);
        }
    }
    return ends;
}

PlanSettings ccr(PlanSettings settings) {
    settings.mode = BreathingMode::ccr;
    settings.bottomSetpoint = 1.3;
    settings.decoSetpoint = 1.3;
    return settings;
}

} // namespace

TEST(PlannerCave, DeeperLegIsOneDescentRow) {
    struct Case {
        const char* name;
        PlanSettings settings;
        bool loop;
        double setpoint; ///< of the row's ppO2 on the loop
    };
    PlanSettings byDepth = ccr(buhlmann(30, 70));
    byDepth.setpointByDepth = true;
    byDepth.descentLowSetpoint = 0.7;
    byDepth.descentSwitchDepth = 35;
    const Case cases[] = {
        {"open circuit", buhlmann(30, 70), false, 0},
        {"loop", ccr(buhlmann(30, 70)), true, 1.3},
        {"loop, shallower than the setpoint switch: the diluent's oxygen", byDepth, true, 0.7},
    };
    for (const auto& c : cases) {
        const auto p = planner(
            plan({cylinder(Gas::air, GasRole::bottom)}, {level(20, 10), leg(30, 10)}, c.settings));
        auto sim = surfaceSim(p);
        p.travel(sim, 20, 20, false, true);
        auto expected = sim;
        p.travel(expected, 30, 10, false, true);
        auto rec = recorder();
        std::vector<PlanWarning> warnings;

        EXPECT_FALSE(p.vizuLeg(sim, p.input.levels[1], rec, warnings, 0)) << c.name;
        EXPECT_EQ(sim, expected) << c.name;
        ASSERT_EQ(rec.steps.size(), 1u) << c.name;
        ASSERT_EQ(rec.physical.size(), 1u) << c.name;
        const PlanStep& row = rec.steps[0];
        EXPECT_EQ(row, rec.physical[0]) << c.name;
        EXPECT_EQ(row.kind, StepKind::descent) << c.name;
        EXPECT_EQ(row.startDepth, 20) << c.name;
        EXPECT_EQ(row.endDepth, 30) << c.name;
        EXPECT_DOUBLE_EQ(row.durationMin, 1) << c.name;
        EXPECT_DOUBLE_EQ(row.runtimeMin, sim.t) << c.name;
        EXPECT_EQ(row.isLoop, c.loop) << c.name;
        EXPECT_EQ(row.vizuLeg, std::optional<std::int64_t>(1)) << c.name;
        EXPECT_FALSE(row.inVizu) << c.name;
        // On the loop the diluent's own oxygen holds when it is richer than the setpoint.
        const double dry = seaLevel + 30 * 0.101 - p.wv;
        const double pp = c.loop ? std::max(c.setpoint, 0.21 * dry) : (dry + p.wv) * 0.21;
        EXPECT_NEAR(row.ppO2, pp, 1e-12) << c.name;
        EXPECT_EQ(row.gasName, p.gasLabel(0, false, 25)) << c.name;
        // Samples every ten seconds, then the arrival.
        ASSERT_EQ(rec.profile.size(), 6u) << c.name;
        EXPECT_EQ(rec.profile.back().depthM, 30) << c.name;
        EXPECT_EQ(p.vizuState->anchor, 0) << c.name;
        EXPECT_TRUE(warnings.empty()) << c.name;
    }
}

TEST(PlannerCave, RisingLegClimbsTheStopGrid) {
    for (const auto& settings : {buhlmann(30, 70), PlanSettings{}}) {
        const auto p = planner(
            plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 3), leg(21, 9)}, settings));
        auto sim = surfaceSim(p);
        p.travel(sim, 40, 20, false, true);
        const double start = sim.t;
        auto rec = recorder();
        std::vector<PlanWarning> warnings;

        EXPECT_FALSE(p.vizuLeg(sim, p.input.levels[1], rec, warnings, 0));
        const std::string name = p.model.label();
        EXPECT_EQ(segmentEnds(rec, StepKind::ascent),
                  (std::vector<double>{39, 36, 33, 30, 27, 24, 21}))
            << name;
        EXPECT_EQ(sim.depth, 21) << name;
        EXPECT_NEAR(sim.t - start, 19.0 / 9, 1e-12) << name;
        // One speed all the way: a single schedule row.
        ASSERT_EQ(rec.steps.size(), 1u) << name;
        EXPECT_EQ(rec.steps[0].startDepth, 40) << name;
        EXPECT_EQ(rec.steps[0].endDepth, 21) << name;
        EXPECT_NEAR(rec.steps[0].durationMin, 19.0 / 9, 1e-12) << name;
        // Gas values of each piece at its start depth.
        EXPECT_NEAR(rec.physical[1].ppO2, (seaLevel + 39 * 0.101) * 0.21, 1e-12) << name;
        EXPECT_EQ(p.vizuState->anchor, 0) << name;
        EXPECT_EQ(p.vizuState->stopMinutes, 0) << name;
        EXPECT_FALSE(p.vizuState->gfLowOnly) << name;
    }
}

TEST(PlannerCave, LegWithoutUsableRateDoesNothing) {
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto p =
        planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 10)}, buhlmann(30, 70)));
    for (const auto& rate : {std::optional<double>(), std::optional<double>(0),
                             std::optional<double>(-5), std::optional<double>(nan),
                             std::optional<double>(std::numeric_limits<double>::infinity())}) {
        for (const double target : {10.0, 40.0, nan}) {
            auto sim = loaded(p, 30);
            const auto before = sim;
            auto rec = recorder();
            std::vector<PlanWarning> warnings;
            EXPECT_FALSE(p.vizuLeg(sim, leg(target, rate), rec, warnings, 0));
            EXPECT_EQ(sim, before);
            EXPECT_TRUE(rec.steps.empty() && rec.physical.empty() && rec.profile.empty());
        }
    }
    // Same depth: nothing either.
    auto sim = loaded(p, 30);
    const auto before = sim;
    auto rec = recorder();
    std::vector<PlanWarning> warnings;
    EXPECT_FALSE(p.vizuLeg(sim, leg(30 + 1e-10, 9), rec, warnings, 0));
    EXPECT_EQ(sim, before);
    EXPECT_TRUE(rec.steps.empty());
}

TEST(PlannerCave, StopsInsideTheCaveAnchorTheFirstStop) {
    for (const auto& settings : {buhlmann(30, 70), PlanSettings{}}) {
        const auto p = planner(plan({cylinder(Gas::air, GasRole::bottom)},
                                    {level(40, 40), leg(21, 9), leg(9, 9)}, settings));
        SCOPED_TRACE(p.model.label());
        auto sim = loaded(p, 30);
        // Under Bühlmann the leg judges its first rises at gfLow alone.
        ASSERT_FALSE(p.model.isVPM() ? p.vizuCanRise(sim, 27, 9) : p.canAscend(sim, 27, 9, 0, true))
            << "the fixture must owe a stop at 30 m";
        const double arrival = sim.t;
        auto rec = recorder();
        std::vector<PlanWarning> warnings;

        EXPECT_FALSE(p.vizuLeg(sim, p.input.levels[1], rec, warnings, 0));
        EXPECT_EQ(p.vizuState->anchor, 30);
        EXPECT_FALSE(p.vizuState->gfLowOnly);
        EXPECT_FALSE(rec.inVizu);

        // The first step at 30 m ends on a whole minute, the others last one minute each.
        std::vector<double> stopMinutes;
        double stopTotal = 0;
        for (const auto& segment : rec.physical) {
            if (segment.kind == StepKind::stop) {
                EXPECT_TRUE(segment.inVizu);
                EXPECT_EQ(segment.startDepth, segment.endDepth);
                if (segment.startDepth == 30) {
                    stopMinutes.push_back(segment.durationMin);
                }
                stopTotal += segment.durationMin;
            } else {
                EXPECT_FALSE(segment.inVizu);
            }
        }
        ASSERT_GE(stopMinutes.size(), 2u);
        EXPECT_NEAR(stopMinutes[0], std::ceil(arrival) - arrival, 1e-12);
        for (std::size_t i = 1; i < stopMinutes.size(); ++i) {
            EXPECT_EQ(stopMinutes[i], 1);
        }
        EXPECT_NEAR(p.vizuState->stopMinutes, stopTotal, 1e-9);
        // In the schedule the steps at one depth are one row, marked as inside the cave.
        ASSERT_FALSE(rec.steps.empty());
        const PlanStep& first = rec.steps[0];
        EXPECT_EQ(first.kind, StepKind::stop);
        EXPECT_EQ(first.startDepth, 30);
        EXPECT_TRUE(first.inVizu);
        EXPECT_NEAR(first.durationMin, std::accumulate(stopMinutes.begin(), stopMinutes.end(), 0.0),
                    1e-9);
        EXPECT_EQ(first.gasName, p.gasLabel(0, true, 30));
        EXPECT_EQ(sim.depth, 21);

        // A later leg that stops elsewhere keeps the anchor and adds its stop minutes.
        const double before = p.vizuState->stopMinutes;
        auto later = recorder();
        EXPECT_FALSE(p.vizuLeg(sim, p.input.levels[2], later, warnings, 0));
        EXPECT_EQ(p.vizuState->anchor, 30);
        EXPECT_GT(p.vizuState->stopMinutes, before);
        EXPECT_FALSE(segmentEnds(later, StepKind::stop).empty());
        EXPECT_EQ(sim.depth, 9);
        EXPECT_TRUE(warnings.empty());
    }
}

TEST(PlannerCave, SlowRiseTurnsToGfLowWhereTheDiveCouldNoLongerSurface) {
    // A rise at 0.5 m/min from 40 m after a bottom time short enough to surface directly from
    // where the leg starts: on the way the slow tissues take on a stop, and from there on every
    // rise must be one that gfLow alone allows. The fixture is the shortest bottom time whose
    // rise meets such a step, where gfLow and the line give different answers.
    const PlanSettings settings = buhlmann(10, 90);
    const double rate = 0.5;
    const auto input =
        plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 1), leg(6, rate)}, settings);
    bool found = false;
    for (double bottom = 2; bottom <= 60 && !found; bottom += 1) {
        const auto p = planner(input);
        auto sim = surfaceSim(p);
        p.travel(sim, 40, 20, false, true);
        p.stay(sim, bottom, false);
        if (!p.canAscend(sim, 0, settings.ascentRate, 0, false)) {
            break;
        }
        auto at = sim;
        auto rec = recorder();
        std::vector<PlanWarning> warnings;
        ASSERT_FALSE(p.vizuLeg(sim, p.input.levels[1], rec, warnings, 0));

        // Replays the leg from its start and asks at each step what the diver may do there.
        bool stopped = false;
        for (const auto& segment : rec.physical) {
            SCOPED_TRACE(::testing::Message() << bottom << " min, " << segment.startDepth << " m");
            if (!stopped) {
                const bool canSurface = p.canAscend(at, 0, p.settings.ascentRate, 0, false);
                if (segment.kind == StepKind::ascent) {
                    // Once the dive could not surface directly, only what gfLow allows.
                    EXPECT_TRUE(p.canAscend(at, segment.endDepth, rate, 0, !canSurface));
                } else {
                    ASSERT_EQ(segment.kind, StepKind::stop);
                    stopped = true;
                    const double next =
                        std::max(detail::gridPointAbove(at.depth, p.settings.lastStopDepth,
                                                        p.settings.stopIncrement),
                                 6.0);
                    EXPECT_FALSE(p.canAscend(at, next, rate, 0, !canSurface));
                    found = !canSurface && p.canAscend(at, next, rate, 0, false);
                }
            }
            if (segment.kind == StepKind::stop) {
                p.stay(at, segment.durationMin, true);
            } else {
                p.travel(at, segment.endDepth, rate, false, true);
            }
        }
        EXPECT_EQ(at, sim);
    }
    ASSERT_TRUE(found) << "the fixture needs a rise on which gfLow alone holds the diver";
}

TEST(PlannerCave, BetterGasAtAnInCaveStop) {
    struct Case {
        const char* name;
        BreathingMode mode;
        bool bailout;
        double switchMinutes;
        bool switches;
    };
    const Case cases[] = {
        {"open circuit", BreathingMode::oc, false, 1, true},
        {"open circuit, half-minute switch", BreathingMode::oc, false, 0.5, true},
        {"open circuit, three-minute switch", BreathingMode::oc, false, 3, true},
        {"closed circuit", BreathingMode::ccr, false, 1, false},
        {"closed circuit in bailout", BreathingMode::ccr, true, 1, true},
    };
    for (const auto& c : cases) {
        PlanSettings settings = buhlmann(30, 70);
        settings.mode = c.mode;
        settings.gasSwitchMinutes = c.switchMinutes;
        const auto p = planner(
            plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas(0.5, 0), GasRole::deco)},
                 {level(40, 40), leg(6, 9)}, settings),
            {.bailout = c.bailout});
        auto sim = loaded(p, 21);
        ASSERT_FALSE(p.vizuCanRise(sim, 18, 9)) << c.name;
        auto rec = recorder();
        std::vector<PlanWarning> warnings;

        EXPECT_FALSE(p.vizuLeg(sim, p.input.levels[1], rec, warnings, 0)) << c.name;
        EXPECT_EQ(p.vizuState->anchor, 21) << c.name;
        EXPECT_EQ(sim.cyl, c.switches ? 1 : 0) << c.name;
        ASSERT_GE(rec.steps.size(), 2u) << c.name;
        if (!c.switches) {
            EXPECT_EQ(rec.steps[0].kind, StepKind::stop) << c.name;
            EXPECT_TRUE(rec.steps[0].isLoop) << c.name;
            continue;
        }
        const PlanStep& change = rec.steps[0];
        EXPECT_EQ(change.kind, StepKind::gasSwitch) << c.name;
        EXPECT_EQ(change.durationMin, 0) << c.name;
        EXPECT_EQ(change.gasName, "EAN50") << c.name;
        EXPECT_NEAR(change.ppO2, (seaLevel + 21 * 0.101) * 0.5, 1e-12) << c.name;
        EXPECT_TRUE(change.inVizu) << c.name;
        EXPECT_FALSE(change.isLoop) << c.name;
        // The switch costs at least a minute; then the first stop step ends on a whole minute.
        const double cost = std::max(1.0, c.switchMinutes);
        ASSERT_GE(rec.physical.size(), 3u) << c.name;
        EXPECT_EQ(rec.physical[1].kind, StepKind::stop) << c.name;
        EXPECT_EQ(rec.physical[1].durationMin, cost) << c.name;
        EXPECT_EQ(rec.physical[1].cylinderIndex, 1) << c.name;
        const PlanStep& stop = rec.steps[1];
        EXPECT_EQ(stop.kind, StepKind::stop) << c.name;
        EXPECT_EQ(stop.startDepth, 21) << c.name;
        EXPECT_TRUE(stop.inVizu) << c.name;
        EXPECT_FALSE(stop.isLoop) << c.name;
        EXPECT_GT(stop.durationMin, cost) << c.name;
        EXPECT_NEAR(stop.runtimeMin, std::round(stop.runtimeMin), 1e-9) << c.name;
        double stops = 0;
        for (const auto& segment : rec.physical) {
            if (segment.kind == StepKind::stop) {
                stops += segment.durationMin;
            }
        }
        EXPECT_NEAR(p.vizuState->stopMinutes, stops, 1e-9) << c.name;
        EXPECT_TRUE(warnings.empty()) << c.name;
    }
}

TEST(PlannerCave, LoopRisesSlowlyOnceAnchored) {
    PlanSettings settings = ccr(buhlmann(30, 70));
    settings.ccrStopsAscentRate = 4.5;
    const auto p = planner(plan({cylinder(Gas::air, GasRole::diluent)},
                                {level(40, 40), leg(30, 9), leg(21, 9)}, settings));
    // Before any in-cave stop the leg's own rate holds.
    auto sim = surfaceSim(p);
    p.travel(sim, 40, 20, false, true);
    auto rec = recorder();
    std::vector<PlanWarning> warnings;
    EXPECT_FALSE(p.vizuLeg(sim, p.input.levels[1], rec, warnings, 0));
    for (const auto& segment : rec.physical) {
        EXPECT_NEAR((segment.startDepth - segment.endDepth) / segment.durationMin, 9, 1e-9);
    }
    // Once anchored, rises on the loop are capped at the rebreather's stop ascent rate.
    p.vizuState->anchor = 30;
    auto anchored = recorder();
    sim = loaded(p, 30);
    EXPECT_FALSE(p.vizuLeg(sim, p.input.levels[2], anchored, warnings, 0));
    bool rose = false;
    for (const auto& segment : anchored.physical) {
        if (segment.kind == StepKind::ascent) {
            rose = true;
            EXPECT_NEAR((segment.startDepth - segment.endDepth) / segment.durationMin, 4.5, 1e-9);
            EXPECT_TRUE(segment.isLoop);
        }
    }
    EXPECT_TRUE(rose);
}

TEST(PlannerCave, StopTimeOverAllLegsIsCapped) {
    const auto p = planner(
        plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 40), leg(21, 9)}, buhlmann(30, 70)));
    p.vizuState->stopMinutes = 998.5;
    auto sim = loaded(p, 30);
    auto rec = recorder();
    std::vector<PlanWarning> warnings;
    EXPECT_EQ(p.vizuLeg(sim, p.input.levels[1], rec, warnings, 0),
              I18n::text(PlannerText::stopTimeTooLong));
    EXPECT_FALSE(rec.inVizu);
}

TEST(PlannerCave, CancelledLegFails) {
    const auto input = plan({cylinder(Gas::air, GasRole::bottom)},
                            {level(40, 40), leg(21, 9), leg(45, 9)}, buhlmann(30, 70));
    CancellationSource source;
    std::optional<Trevanorner> p;
    {
        CancellationToken::Scope scope(source.token());
        p.emplace(planner(input));
    }
    auto sim = loaded(*p, 30);
    source.cancel();
    for (std::size_t i : {1u, 2u}) {
        auto copy = sim;
        auto rec = recorder();
        std::vector<PlanWarning> warnings;
        EXPECT_EQ(p->vizuLeg(copy, p->input.levels[i], rec, warnings, 0),
                  I18n::text(PlannerText::cancelled))
            << i;
        EXPECT_FALSE(rec.inVizu);
    }
    EXPECT_FALSE(p->vizuCanRise(surfaceSim(*p), 0, 9));
}

TEST(PlannerCave, RiseFeasibilityUnderBuhlmann) {
    const auto p =
        planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 40)}, buhlmann(30, 85)));
    const auto sim = loaded(p, 21, 40);
    // A rise the gradient-factor line anchored at 30 m allows but gfLow alone does not.
    double x = sim.depth - 0.5;
    while (x > 0 && !(p.canAscend(sim, x, 9, 30, false) && !p.canAscend(sim, x, 9, 0, true))) {
        x -= 0.5;
    }
    ASSERT_GT(x, 0) << "the fixture needs a rise that only the line allows";
    p.vizuState->anchor = 30;
    p.vizuState->gfLowOnly = false;
    EXPECT_TRUE(p.vizuCanRise(sim, x, 9));
    p.vizuState->gfLowOnly = true;
    EXPECT_FALSE(p.vizuCanRise(sim, x, 9));
    // No rate, no rise.
    p.vizuState->gfLowOnly = false;
    EXPECT_FALSE(p.vizuCanRise(sim, x, 0));
    EXPECT_FALSE(p.vizuCanRise(sim, x, std::numeric_limits<double>::quiet_NaN()));
}

TEST(PlannerCave, RiseFeasibilityUnderVpm) {
    PlanSettings settings; // VPM-B +2
    settings.gfsHigh = 20;
    const auto p = planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 40)}, settings));
    ASSERT_TRUE(p.gfs);
    const auto fresh = [&] {
        auto sim = surfaceSim(p);
        p.travel(sim, 20, 20, false, true);
        return sim;
    }();
    EXPECT_TRUE(p.vizuCanRise(fresh, 0, 9));

    const auto sim = loaded(p, 30, 40);
    EXPECT_FALSE(p.vizuCanRise(sim, 0, 9));
    // Between the surface and the bottom lies the depth the ceiling allows; the answer flips
    // there and nowhere else.
    double clear = 30;
    while (clear > 0 && p.vizuCanRise(sim, clear - 1, 9)) {
        clear -= 1;
    }
    ASSERT_GT(clear, 0);
    ASSERT_LT(clear, 30);

    // In the GFS pass the Bühlmann ceiling at the GFS factor holds the diver deeper.
    const double buhlmann =
        (Buhlmann::ceilingPressure(sim.state, 0.2).pressure - p.surfacePressure()) /
        p.barPerMetre();
    ASSERT_GT(buhlmann, clear);
    p.gfsPass->on = true;
    EXPECT_FALSE(p.vizuCanRise(sim, clear, 9));
    p.gfsPass->on = false;
    EXPECT_TRUE(p.vizuCanRise(sim, clear, 9));

    // A state that cannot be read is never clear to rise.
    auto broken = fresh;
    broken.state.pN2[3] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(p.vizuCanRise(broken, 0, 9));
}

TEST(PlannerCave, CompiledLineBreathesAStageOnlyWhereItWaits) {
    // Entry 5 m; an EAN32 deco stage waits at P1, 300 m in at 15 m; the target lies 200 m
    // further at 60 m. On the return the diver owes stops on the leg up to P1, where the stage
    // would be the better gas (it may be breathed from 39 m) but is not yet in hand.
    VizuPlan cave = ostrakel::testing::lineOf({{0, 5}, {300, 15}, {500, 60}});
    cave.targetHoldMin = 25;
    VizuStage stage = ostrakel::testing::stageOn(1, "P1");
    stage.breatheIn = false;
    stage.breatheOut = false;
    cave.stages = {stage};
    PlanInput input = ostrakel::testing::inputOf(
        {ostrakel::testing::cylinderOf(0, GasRole::bottom),
         ostrakel::testing::cylinderOf(1, GasRole::deco, Gas::nitrox(32))},
        cave);
    input.settings = buhlmann(30, 70);
    const auto compiled = VizuRoute::compile(input, cave);
    input.levels = compiled.levels;
    const auto p = planner(input);
    const PlanResult result = p.plan();
    ASSERT_FALSE(result.error) << *result.error;

    const std::int64_t out = compiled.legLevel.find(-2).value();
    const std::int64_t home = compiled.legLevel.find(-1).value();
    ASSERT_EQ(compiled.levels[static_cast<std::size_t>(out)].cylinderIndex, 0);
    ASSERT_EQ(compiled.levels[static_cast<std::size_t>(home)].cylinderIndex, 0);

    double outStops = 0;
    double homeStops = 0;
    std::optional<double> switchedAt;
    for (const PlanStep& segment : result.segments) {
        if (segment.vizuLeg && *segment.vizuLeg > 0) {
            EXPECT_EQ(segment.cylinderIndex, 0) << "going in, the stage is carried, not breathed";
        }
        if (segment.vizuLeg == std::optional<std::int64_t>(-2)) {
            EXPECT_EQ(segment.cylinderIndex, 0) << "at " << segment.startDepth << " m";
            EXPECT_GE(segment.endDepth, 15 - 1e-9);
            if (segment.kind == StepKind::stop) {
                outStops += segment.durationMin;
            }
        }
        if (segment.vizuLeg == std::optional<std::int64_t>(-1)) {
            if (segment.kind == StepKind::gasSwitch && !switchedAt) {
                switchedAt = segment.startDepth;
                EXPECT_EQ(segment.cylinderIndex, 1);
                EXPECT_TRUE(segment.inVizu);
            }
            if (segment.kind == StepKind::stop) {
                homeStops += segment.durationMin;
            }
        }
    }
    ASSERT_GT(outStops, 0) << "the fixture must owe stops before P1";
    ASSERT_GT(homeStops, 0) << "the fixture must owe stops between P1 and the entry";
    // Picked up at P1, the stage serves the first stop of the last leg.
    ASSERT_TRUE(switchedAt);
    EXPECT_LE(*switchedAt, 15 + 1e-9);
    const auto usage = std::find_if(result.gasUsage.begin(), result.gasUsage.end(),
                                    [](const GasUsage& u) { return u.cylinderIndex == 1; });
    ASSERT_NE(usage, result.gasUsage.end());
    EXPECT_GT(usage->litres, 0);

    // Were the stage in hand all along, the stops before P1 would already breathe it.
    const std::vector<std::vector<bool>> everywhere(input.levels.size(), {true, true});
    const PlanResult careless = Trevanorner(input, false, false, false, -1, std::nullopt,
                                            std::nullopt, std::nullopt, everywhere, true, false)
                                    .plan();
    ASSERT_FALSE(careless.error);
    EXPECT_TRUE(std::any_of(careless.segments.begin(), careless.segments.end(),
                            [](const PlanStep& s) {
                                return s.vizuLeg == std::optional<std::int64_t>(-2) &&
                                       s.cylinderIndex == 1;
                            }))
        << "the fixture must tempt an early switch";

    // Each leg lasts its compiled minutes plus the stops made on it.
    for (const std::int64_t level : {out, home}) {
        const auto i = static_cast<std::size_t>(level);
        double stops = 0;
        for (const PlanStep& segment : result.segments) {
            if (segment.vizuLeg == compiled.levels[i].vizuLeg && segment.inVizu &&
                segment.kind == StepKind::stop) {
                stops += segment.durationMin;
            }
        }
        EXPECT_NEAR(p.levelEndTimes()[i] - p.levelStartTimes()[i],
                    compiled.levels[i].durationMin + stops, 1e-6)
            << "level " << i;
    }
}

} // namespace ostrakel_tests::planner_cave_test_cpp
