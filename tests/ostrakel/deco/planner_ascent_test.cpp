// The ascent of a planner run: stops on the grid, gas switches, air breaks, padding, the safety
// stop, bailout at the ascent start and the VPM-B passes.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/i18n.hpp"
#include "planner_test_support.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel_tests::planner_ascent_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

using Sim = Trevanorner::Sim;
using Recorder = Trevanorner::Recorder;

const Gas tx1845(0.18, 0.45);
const Gas ean50(0.5, 0);
const Gas oxygen(1, 0);

/// The end of the bottom: descent at the plan's rate, then time at depth up to `runtime`.
Sim bottomAt(const Trevanorner& p, double depth, double runtime, std::int64_t cyl = 0) {
    Sim sim = surfaceSim(p, cyl);
    p.travel(sim, depth, p.settings.descentRate, false, true);
    p.stay(sim, runtime - sim.t, false);
    return sim;
}

Recorder recorder() {
    Recorder rec;
    rec.profileOn = true;
    return rec;
}

Trevanorner::AscentOutcome ascend(const Trevanorner& p, const Sim& sim, bool safety = true) {
    return p.runAscent(sim, sim.depth, recorder(), safety);
}

bool wholeMinute(double t) {
    return std::abs(t - std::round(t)) < 1e-6;
}

/// Rows of one kind at one depth.
std::vector<PlanStep> rowsAt(const std::vector<PlanStep>& rows, StepKind kind, double depth) {
    std::vector<PlanStep> found;
    for (const PlanStep& row : rows) {
        if (row.kind == kind && std::abs(row.startDepth - depth) < 1e-6) {
            found.push_back(row);
        }
    }
    return found;
}

Trevanorner trimixPlanner(PlanSettings settings, double bottomMinutes = 30) {
    return planner(plan({cylinder(tx1845, GasRole::bottom, 24), cylinder(ean50, GasRole::deco),
                         cylinder(oxygen, GasRole::deco, 7)},
                        {level(60, bottomMinutes)}, std::move(settings)));
}

/// A depth as the planner's texts name it: with its unit, as the tables write it.
std::string shownDepth(double metres) {
    return Units::format(metres, UnitQuantity::depth);
}

} // namespace

TEST(PlannerAscent, NoStopDiveMakesItsSafetyStopAndSurfacesOnAWholeMinute) {
    const auto p =
        planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(18, 21)}, buhlmann(100, 100)));
    const auto outcome = ascend(p, bottomAt(p, 18, 21));
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.firstStop, 0);
    EXPECT_EQ(outcome.stopMinutes, 0);

    // 18 → 5 m at 9 m/min, 3 minutes at 5 m taken up to run time 26, on to 3 m, the wait for a
    // whole minute, 1 minute to the surface.
    const auto& rows = outcome.recorder.steps;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].kind, StepKind::safetyStop);
    EXPECT_EQ(rows[0].startDepth, 5);
    EXPECT_NEAR(rows[0].runtimeMin, 26, 1e-9);
    EXPECT_NEAR(rows[0].durationMin, 5, 1e-9); // the folded 13/9 minutes of travel included
    EXPECT_EQ(rows[1].kind, StepKind::ascent);
    EXPECT_EQ(rows[1].startDepth, 5);
    EXPECT_EQ(rows[1].endDepth, 0);
    EXPECT_NEAR(rows[1].durationMin, 2, 1e-9);
    EXPECT_NEAR(outcome.sim.t, 28, 1e-9);
    EXPECT_EQ(outcome.sim.depth, 0);

    // The wait before the final ascent is a physical segment only.
    const auto& segments = outcome.recorder.physical;
    ASSERT_GE(segments.size(), 2u);
    EXPECT_EQ(segments[segments.size() - 2].kind, StepKind::stop);
    EXPECT_EQ(segments[segments.size() - 2].startDepth, 3);
    EXPECT_NEAR(segments[segments.size() - 2].durationMin, 28 - 1 - (26 + 2.0 / 9), 1e-9);
    EXPECT_EQ(outcome.recorder.profile.back().depthM, 0);

    // Above 10 m no safety stop.
    const auto shallow = ascend(p, bottomAt(p, 9, 30));
    ASSERT_EQ(shallow.recorder.steps.size(), 1u);
    EXPECT_EQ(shallow.recorder.steps[0].kind, StepKind::ascent);
    EXPECT_EQ(shallow.recorder.steps[0].startDepth, 9);
    EXPECT_TRUE(wholeMinute(shallow.sim.t));
}

TEST(PlannerAscent, AnAscentFromTheSafetyDepthHoldsTheSafetyStopWhereItStarts) {
    // A cave left at 5 m after 20 m surfaced without the stop, while the same exit read in feet
    // (16.4 ft, deeper than the 15 ft stop) held it; 15 ft, shallower than 5 m, held it only in
    // feet: the two unit systems gave two schedules.
    const double foot = 0.3048;
    struct Case {
        const char* name;
        double safetyM;              ///< the safety stop depth of the settings
        double startM;               ///< where the ascent starts
        double maxDepthM;            ///< the deepest the dive went
        bool safety;                 ///< the safety stop asked for
        std::optional<double> stopM; ///< where the safety stop is held; none: no safety stop
        double lastStopM = 3;        ///< the last stop depth of the settings
    } const cases[] = {
        {"at 5 m after 20 m", 5, 5, 20, true, 5},
        {"a foot below 5 m after 20 m", 5, 5 + foot, 20, true, 5},
        {"a foot above 5 m after 20 m", 5, 5 - foot, 20, true, 5 - foot},
        {"at 15 ft (4.572 m) under a 5 m stop", 5, 15 * foot, 20, true, 15 * foot},
        {"at 4.6 m after 20 m", 5, 4.6, 20, true, 4.6},
        {"at 4.0 m after 20 m", 5, 4.0, 20, true, 4.0},
        {"at the 3 m last stop after 20 m", 5, 3.0, 20, true, 3.0},
        {"at 2.9 m, above the last stop, after 20 m", 5, 2.9, 20, true, std::nullopt},
        {"at 15 ft after 20 m", 15 * foot, 15 * foot, 20, true, 15 * foot},
        {"at 5 m (16.4 ft) under a 15 ft stop", 15 * foot, 5, 20, true, 15 * foot},
        {"at 5 m, never deeper than 9 m", 5, 5, 9, true, std::nullopt},
        {"at 4.6 m, never deeper than 9 m", 5, 4.6, 9, true, std::nullopt},
        {"at 5 m after 20 m, safety stop off", 5, 5, 20, false, std::nullopt},
        // A last stop deeper than the safety stop: an ascent from between them still stops.
        {"at the 6 m last stop after 20 m", 5, 6, 20, true, 5, 6},
        {"at 6 m under a 20 ft last stop", 15 * foot, 6, 20, true, 15 * foot, 20 * foot},
        {"at 4.6 m under a 6 m last stop", 5, 4.6, 20, true, std::nullopt, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = buhlmann(100, 100);
        settings.safetyStopDepth = c.safetyM;
        settings.lastStopDepth = c.lastStopM;
        const auto p = planner(
            plan({cylinder(Gas::air, GasRole::bottom)}, {level(c.maxDepthM, 15)}, settings));
        Sim sim = bottomAt(p, c.maxDepthM, 15);
        p.travel(sim, c.startM, p.settings.ascentRate, true, true);
        const auto outcome = p.runAscent(sim, c.maxDepthM, recorder(), c.safety);
        ASSERT_FALSE(outcome.error);
        EXPECT_EQ(outcome.firstStop, 0);
        const auto& rows = outcome.recorder.steps;
        const auto held = std::count_if(rows.begin(), rows.end(), [](const PlanStep& row) {
            return row.kind == StepKind::safetyStop;
        });
        EXPECT_EQ(held, c.stopM ? 1 : 0);
        if (c.stopM) {
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[0].kind, StepKind::safetyStop);
            EXPECT_NEAR(rows[0].startDepth, *c.stopM, 1e-9);
            EXPECT_NEAR(rows[0].endDepth, *c.stopM, 1e-9);
            EXPECT_GE(rows[0].durationMin, p.settings.safetyStopMinutes - 1e-9);
            // The row holds the climb to the stop too, and ends on the next whole minute.
            const double climbMin =
                (c.startM - *c.stopM) / std::min(p.settings.ascentRate, p.settings.finalAscentRate);
            EXPECT_LT(rows[0].durationMin, p.settings.safetyStopMinutes + 1 + climbMin + 1e-9);
            EXPECT_NEAR(rows[0].runtimeMin - rows[0].durationMin, sim.t, 1e-9);
            EXPECT_TRUE(wholeMinute(rows[0].runtimeMin)) << rows[0].runtimeMin;
            EXPECT_EQ(rows[1].kind, StepKind::ascent);
            EXPECT_NEAR(rows[1].startDepth, *c.stopM, 1e-9);
        }
        EXPECT_TRUE(wholeMinute(outcome.sim.t)) << outcome.sim.t;
        EXPECT_EQ(outcome.sim.depth, 0);
    }
}

TEST(PlannerAscent, DecoStopsCoverTheGridOnWholeMinutes) {
    const auto gf = [](std::int64_t low, std::int64_t high) {
        return planner(
            plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 25)}, buhlmann(low, high)));
    };
    const auto p = gf(30, 70);
    const auto outcome = ascend(p, bottomAt(p, 40, 25));
    ASSERT_FALSE(outcome.error);
    ASSERT_GT(outcome.firstStop, 3);
    EXPECT_NEAR(std::fmod(outcome.firstStop, 3), 0, 1e-9);

    // Nothing but stops between the first stop and the final ascent: the travel up to the first
    // stop is folded into it.
    const auto& rows = outcome.recorder.steps;
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.front().kind, StepKind::stop);
    EXPECT_EQ(rows.front().startDepth, outcome.firstStop);
    EXPECT_EQ(rows.back().kind, StepKind::ascent);
    double expected = outcome.firstStop;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        EXPECT_EQ(rows[i].kind, StepKind::stop) << i;
        EXPECT_NEAR(rows[i].startDepth, expected, 1e-9) << i;
        EXPECT_TRUE(wholeMinute(rows[i].runtimeMin)) << rows[i].runtimeMin;
        expected -= 3;
    }
    EXPECT_NEAR(expected, 0, 1e-9) << "every grid depth down to the last stop";
    // The last stop lasts at least the safety stop time, its travel from 6 m included.
    EXPECT_GE(rows[rows.size() - 2].durationMin, 3 - 1e-9);
    EXPECT_TRUE(wholeMinute(outcome.sim.t));
    EXPECT_GT(outcome.stopMinutes, 0);

    // A lower gradient factor starts deeper and stops longer.
    const auto plain = gf(100, 100);
    const auto loose = ascend(plain, bottomAt(plain, 40, 25));
    EXPECT_LT(loose.firstStop, outcome.firstStop);
    EXPECT_LT(loose.stopMinutes, outcome.stopMinutes);
    EXPECT_LT(loose.sim.t, outcome.sim.t);
}

TEST(PlannerAscent, SwitchesGasAtItsDepthForAtLeastOneMinute) {
    auto settings = buhlmann(30, 70);
    settings.gasSwitchMinutes = 0.5;
    const auto p =
        planner(plan({cylinder(Gas::air, GasRole::bottom), cylinder(ean50, GasRole::deco),
                      cylinder(oxygen, GasRole::deco, 7)},
                     {level(40, 25)}, settings));
    const auto outcome = ascend(p, bottomAt(p, 40, 25));
    ASSERT_FALSE(outcome.error);
    const auto& segments = outcome.recorder.physical;
    struct Expected {
        double depth;
        std::int64_t cyl;
    };
    for (const Expected e : {Expected{21, 1}, Expected{6, 2}}) {
        auto it = std::find_if(segments.begin(), segments.end(), [&](const PlanStep& s) {
            return s.kind == StepKind::gasSwitch && s.cylinderIndex == e.cyl;
        });
        ASSERT_NE(it, segments.end()) << e.depth;
        EXPECT_EQ(it->startDepth, e.depth);
        EXPECT_EQ(it->durationMin, 0);
        ASSERT_NE(it + 1, segments.end());
        EXPECT_EQ((it + 1)->kind, StepKind::stop);
        EXPECT_EQ((it + 1)->cylinderIndex, e.cyl);
        EXPECT_NEAR((it + 1)->durationMin, 1, 1e-12) << "0.5 minutes are raised to 1";
    }
    // Every row after a switch breathes the new gas; nothing shallower than 6 m is off oxygen.
    for (const PlanStep& s : segments) {
        if (s.startDepth <= 6 + 1e-9 && s.kind != StepKind::ascent) {
            EXPECT_EQ(s.cylinderIndex, 2) << s.startDepth;
        }
    }
    EXPECT_EQ(outcome.sim.cyl, 2);
}

TEST(PlannerAscent, AirBreaksTwentyOnFiveOff) {
    auto settings = buhlmann(30, 70);
    settings.airBreaks = true;
    const auto p = trimixPlanner(settings, 45);
    const auto outcome = ascend(p, bottomAt(p, 60, 45));
    ASSERT_FALSE(outcome.error);

    // The time held after the switch to oxygen, by breathed cylinder: oxygen for 20 minutes
    // (the switch minute included; the step that passes 20 is already the break's, so a stop's
    // first step up to the whole minute can end the run a little early), the break on EAN50
    // for 5 minutes (up to a whole minute), then whole cycles.
    std::vector<std::pair<std::int64_t, double>> runs; // cylinder, minutes
    bool onOxygen = false;
    for (const PlanStep& s : outcome.recorder.physical) {
        if (s.kind == StepKind::gasSwitch && s.cylinderIndex == 2) {
            onOxygen = true;
        }
        if (!onOxygen || s.kind == StepKind::ascent || s.kind == StepKind::gasSwitch) {
            continue;
        }
        if (runs.empty() || runs.back().first != s.cylinderIndex) {
            runs.emplace_back(s.cylinderIndex, 0);
        }
        runs.back().second += s.durationMin;
    }
    ASSERT_GE(runs.size(), 5u) << "the oxygen stops are long enough for two breaks";
    EXPECT_EQ(runs[0].first, 2);
    EXPECT_GT(runs[0].second, 19);
    EXPECT_LE(runs[0].second, 20 + 1e-9);
    EXPECT_EQ(runs[1].first, 1);
    EXPECT_GE(runs[1].second, 5 - 1e-9);
    EXPECT_LT(runs[1].second, 6);
    EXPECT_EQ(runs[2].first, 2);
    EXPECT_NEAR(runs[2].second, 20, 1e-9);
    EXPECT_EQ(runs[3].first, 1);
    EXPECT_NEAR(runs[3].second, 5, 1e-9);
    EXPECT_EQ(runs[4].first, 2);
    const auto breaks = rowsAt(outcome.recorder.steps, StepKind::airBreak, 3);
    ASSERT_FALSE(breaks.empty());
    EXPECT_EQ(breaks[0].gasName, ean50.name());
    EXPECT_EQ(outcome.sim.cyl, 2) << "the diver surfaces on oxygen";

    // Without a gas to break on (the bottom mix is hypoxic at 6 m) the diver stays on oxygen.
    const auto lean = planner(
        plan({cylinder(Gas(0.10, 0.70), GasRole::bottom, 24), cylinder(oxygen, GasRole::deco, 7)},
             {level(60, 45)}, settings));
    const auto alone = ascend(lean, bottomAt(lean, 60, 45));
    ASSERT_FALSE(alone.error);
    for (const PlanStep& s : alone.recorder.physical) {
        EXPECT_NE(s.kind, StepKind::airBreak);
    }
}

TEST(PlannerAscent, BreakGasChoice) {
    auto settings = buhlmann(30, 70);
    const auto p =
        planner(plan({cylinder(Gas::air, GasRole::bottom), cylinder(ean50, GasRole::deco),
                      cylinder(Gas(0.32, 0), GasRole::deco), cylinder(Gas(0.5, 0), GasRole::deco),
                      cylinder(oxygen, GasRole::deco)},
                     {level(40, 25)}, settings));
    EXPECT_EQ(p.breakGas(6, 4), 1) << "the richest, the earlier on a tie";
    EXPECT_EQ(p.breakGas(21, 4), 1);
    EXPECT_EQ(p.breakGas(24, 4), 2) << "EAN50 is beyond its switch depth";
    EXPECT_EQ(p.breakGas(6, 1), 3) << "never the gas the diver is on";

    const auto bottomOnly =
        planner(plan({cylinder(Gas::air, GasRole::bottom), cylinder(oxygen, GasRole::deco)},
                     {level(40, 25)}, settings));
    EXPECT_EQ(bottomOnly.breakGas(6, 1), 0) << "the last level's gas";
    const auto lean =
        planner(plan({cylinder(Gas(0.10, 0.70), GasRole::bottom), cylinder(oxygen, GasRole::deco)},
                     {level(60, 25)}, settings));
    EXPECT_EQ(lean.breakGas(6, 1), std::nullopt);
    EXPECT_EQ(lean.breakGas(9, 1), 0) << "0.10 × 1.92 bar is breathable";
}

TEST(PlannerAscent, PaddingLengthensItsStop) {
    auto settings = buhlmann(30, 70);
    const auto p = planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 25)}, settings));
    settings.stopPadding = std::vector<StopPadding>{StopPadding(6, 2)};
    const auto padded =
        planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 25)}, settings));
    const auto base = ascend(p, bottomAt(p, 40, 25));
    const auto more = ascend(padded, bottomAt(padded, 40, 25));
    ASSERT_FALSE(base.error);
    ASSERT_FALSE(more.error);
    const auto before = rowsAt(base.recorder.steps, StepKind::stop, 6);
    const auto after = rowsAt(more.recorder.steps, StepKind::stop, 6);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NEAR(after[0].durationMin, before[0].durationMin + 2, 1e-9);
    EXPECT_NEAR(after[0].paddingMin, 2, 1e-9);
    EXPECT_EQ(before[0].paddingMin, 0);
    // Deeper stops are untouched.
    const auto nine = rowsAt(more.recorder.steps, StepKind::stop, 9);
    ASSERT_EQ(nine.size(), 1u);
    EXPECT_EQ(nine[0].runtimeMin, rowsAt(base.recorder.steps, StepKind::stop, 9)[0].runtimeMin);
}

TEST(PlannerAscent, StopTimeAbove999MinutesFails) {
    const auto p =
        planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(90, 600)}, buhlmann(30, 70)));
    const auto outcome = ascend(p, bottomAt(p, 90, 600));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->text, I18n::text(PlannerText::stopTimeTooLong));
    // Kept by its id, so that a kept result names the failure in the language of the moment.
    EXPECT_EQ(outcome.error->textId, PlannerText::stopTimeTooLong);
}

TEST(PlannerAscent, UnreadableTissuesNeverClear) {
    for (const auto& model : {DecoModel::buhlmannGF(30, 70), DecoModel::vpmB(2)}) {
        PlanSettings settings;
        settings.model = model;
        const auto p =
            planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(18, 20)}, settings));
        auto sim = bottomAt(p, 18, 20);
        sim.state.pN2[3] = std::numeric_limits<double>::quiet_NaN();
        const auto outcome = ascend(p, sim);
        ASSERT_TRUE(outcome.error) << model.label();
        EXPECT_GT(outcome.sim.depth, 0) << model.label();
    }
}

TEST(PlannerAscent, BailoutAtTheAscentStartWaitsForTheDelayAndAWholeMinute) {
    PlanSettings settings = buhlmann(30, 70);
    settings.mode = BreathingMode::ccr;
    settings.bailoutDelayMinutes = 2;
    const auto input = plan({cylinder(Gas(0.21, 0.35), GasRole::diluent, 3),
                             cylinder(Gas(0.21, 0.35), GasRole::bailout, 11),
                             cylinder(ean50, GasRole::bailout, 7)},
                            {level(40, 25)}, settings);
    const auto p = planner(input, {.bailout = true});
    auto sim = bottomAt(p, 40, 25.3);
    ASSERT_NEAR(sim.t, 25.3, 1e-12);
    const auto outcome = ascend(p, sim);
    ASSERT_FALSE(outcome.error);
    EXPECT_NEAR(p.failureTime(), 25.3, 1e-12);
    const auto& segments = outcome.recorder.physical;
    ASSERT_GE(segments.size(), 2u);
    EXPECT_EQ(segments[0].kind, StepKind::gasSwitch);
    EXPECT_EQ(segments[0].cylinderIndex, 1);
    EXPECT_FALSE(segments[0].isLoop);
    EXPECT_EQ(segments[1].kind, StepKind::stop);
    EXPECT_EQ(segments[1].startDepth, 40);
    EXPECT_NEAR(segments[1].durationMin, 2.7, 1e-9);
    EXPECT_NEAR(segments[1].runtimeMin, 28, 1e-9);

    // Nothing to bail out onto at 40 m: the ascent fails with the deepest switch depth.
    const auto shallowOnly = planner(
        plan({cylinder(Gas(0.21, 0.35), GasRole::diluent, 3), cylinder(ean50, GasRole::bailout, 7)},
             {level(40, 25)}, settings),
        {.bailout = true});
    const auto failed = ascend(shallowOnly, bottomAt(shallowOnly, 40, 25));
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->text,
              I18n::text(PlannerText::bailoutGasTooShallow, shownDepth(40), shownDepth(21)));
    {
        // Kept with its figures: the same failure reads in Russian.
        const tests::ScopedLanguage ru("ru");
        EXPECT_EQ(failed.error->rendered(),
                  I18n::text(PlannerText::bailoutGasTooShallow, shownDepth(40), shownDepth(21)));
    }
    EXPECT_EQ(failed.stopMinutes, 0);
}

TEST(PlannerAscent, ManualSetpointsShowWhereTheyChange) {
    PlanSettings settings = buhlmann(30, 70);
    settings.mode = BreathingMode::ccr;
    settings.decoSetpoint = 1.3;
    settings.manualSetpoints = std::vector<ManualSetpoint>{{.setpoint = 1.6, .depthM = 6},
                                                           {.setpoint = 1.4, .depthM = 21}};
    const auto p = planner(plan({cylinder(Gas(0.21, 0.35), GasRole::diluent, 3),
                                 cylinder(Gas(0.21, 0.35), GasRole::bailout, 11)},
                                {level(45, 30)}, settings));
    const auto outcome = ascend(p, bottomAt(p, 45, 30));
    ASSERT_FALSE(outcome.error);
    std::vector<PlanStep> changes;
    for (const PlanStep& row : outcome.recorder.steps) {
        if (row.manualSetpoint) {
            changes.push_back(row);
        }
    }
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].startDepth, 21);
    EXPECT_EQ(*changes[0].manualSetpoint, 1.4);
    EXPECT_EQ(*changes[0].manualSetpointFrom, 1.3);
    EXPECT_TRUE(changes[0].isLoop);
    EXPECT_EQ(changes[1].startDepth, 6);
    EXPECT_EQ(*changes[1].manualSetpoint, 1.6);
    EXPECT_EQ(*changes[1].manualSetpointFrom, 1.4);
    // The segments carry no manual setpoint; the loop slows to 3 m/min between stops.
    for (const PlanStep& s : outcome.recorder.physical) {
        EXPECT_FALSE(s.manualSetpoint);
        if (s.kind == StepKind::ascent && s.startDepth <= outcome.firstStop - 1e-9 &&
            s.endDepth > 0) {
            EXPECT_NEAR((s.startDepth - s.endDepth) / s.durationMin, 3, 1e-9);
        }
    }
}

TEST(PlannerAscent, VpmPassesSettleAndTheGfsPassEndsOff) {
    auto vpm = [](std::int64_t conservatism, std::optional<std::int64_t> gfsHigh) {
        PlanSettings settings;
        settings.model = DecoModel::vpmB(conservatism);
        settings.gfsHigh = gfsHigh;
        return trimixPlanner(settings);
    };
    std::vector<double> runtimes;
    for (const std::int64_t conservatism : {0, 2, 4}) {
        const auto p = vpm(conservatism, std::nullopt);
        const auto outcome = ascend(p, bottomAt(p, 60, 30));
        ASSERT_FALSE(outcome.error);
        EXPECT_TRUE(wholeMinute(outcome.sim.t));
        runtimes.push_back(outcome.sim.t);
    }
    EXPECT_LT(runtimes[0], runtimes[1]);
    EXPECT_LT(runtimes[1], runtimes[2]);

    // The same ascent held to Bühlmann at GF 50 as well: never shorter; the flag ends off.
    const auto plain = vpm(2, std::nullopt);
    const auto checked = vpm(2, 50);
    const auto a = ascend(plain, bottomAt(plain, 60, 30));
    const auto b = ascend(checked, bottomAt(checked, 60, 30));
    ASSERT_FALSE(b.error);
    EXPECT_GT(b.sim.t, a.sim.t);
    EXPECT_GE(b.firstStop, a.firstStop);
    EXPECT_FALSE(checked.gfsPass->on);
}

TEST(PlannerAscent, CancelledAscentFailsWith311) {
    const auto input =
        plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 25)}, buhlmann(30, 70));
    const auto sim = bottomAt(planner(input), 40, 25);
    CancellationSource source;
    source.cancel();
    CancellationToken::Scope scope(source.token());
    const auto p = planner(input);
    const auto outcome = ascend(p, sim);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->text, I18n::text(PlannerText::cancelled));
    EXPECT_EQ(outcome.sim, sim);
}

namespace {

// An independent replay of a finished open-circuit run: the published ZH-L16C constants, the
// Haldane and Schreiner equations and the gradient-factor line, written out here rather than
// taken from the planner.
struct Compartments {
    double n2[16];
    double he[16];
};

constexpr double n2HalfTime[16] = {5.0,   8.0,   12.5,  18.5,  27.0,  38.3,  54.3,  77.0,
                                   109.0, 146.0, 187.0, 239.0, 305.0, 390.0, 498.0, 635.0};
constexpr double n2A[16] = {1.1696, 1.0,  0.8618, 0.7562, 0.62,   0.5043, 0.441, 0.4,
                            0.375,  0.35, 0.3295, 0.3065, 0.2835, 0.261,  0.248, 0.2327};
constexpr double n2B[16] = {0.5578, 0.6514, 0.7222, 0.7825, 0.8126, 0.8434, 0.8693, 0.891,
                            0.9092, 0.9222, 0.9319, 0.9403, 0.9477, 0.9544, 0.9602, 0.9653};
constexpr double heHalfTime[16] = {1.88, 3.02,  4.72,  6.99,  10.21,  14.48,  20.53,  29.11,
                                   41.2, 55.19, 70.69, 90.34, 115.29, 147.42, 188.24, 240.03};
constexpr double heA[16] = {1.6189, 1.383,  1.1919, 1.0458, 0.922,  0.8205, 0.7305, 0.6502,
                            0.595,  0.5545, 0.5333, 0.5189, 0.5181, 0.5176, 0.5172, 0.5119};
constexpr double heB[16] = {0.477,  0.5747, 0.6527, 0.7223, 0.7582, 0.7957, 0.8279, 0.8553,
                            0.8757, 0.8903, 0.8997, 0.9073, 0.9122, 0.9171, 0.9217, 0.9267};

struct Replay {
    double surface; ///< bar
    double perMetre;
    Gas gas;
    double wv = 0.0627;

    double pressure(double depth) const { return surface + depth * perMetre; }
    double inspiredN2(double depth) const {
        return (pressure(depth) - wv) * (1 - gas.fO2 - gas.fHe);
    }
    double inspiredHe(double depth) const { return (pressure(depth) - wv) * gas.fHe; }

    /// Depth changing linearly from `from` to `to` over `minutes`.
    void move(Compartments& c, double from, double to, double minutes) const {
        if (!(minutes > 0)) {
            return;
        }
        const double rN2 = (inspiredN2(to) - inspiredN2(from)) / minutes;
        const double rHe = (inspiredHe(to) - inspiredHe(from)) / minutes;
        for (int i = 0; i < 16; ++i) {
            const double kN2 = std::log(2.0) / n2HalfTime[i];
            const double kHe = std::log(2.0) / heHalfTime[i];
            c.n2[i] = inspiredN2(from) + rN2 * (minutes - 1 / kN2) -
                      (inspiredN2(from) - c.n2[i] - rN2 / kN2) * std::exp(-kN2 * minutes);
            c.he[i] = inspiredHe(from) + rHe * (minutes - 1 / kHe) -
                      (inspiredHe(from) - c.he[i] - rHe / kHe) * std::exp(-kHe * minutes);
        }
    }

    /// Ceiling depth at gradient factor `gf` (a fraction), not below the surface.
    double ceiling(const Compartments& c, double gf) const {
        double tolerated = 0;
        for (int i = 0; i < 16; ++i) {
            const double p = c.n2[i] + c.he[i];
            const double a = (n2A[i] * c.n2[i] + heA[i] * c.he[i]) / p;
            const double b = (n2B[i] * c.n2[i] + heB[i] * c.he[i]) / p;
            tolerated = std::max(tolerated, (p - a * gf) / (gf / b + 1 - gf));
        }
        return std::max(0.0, (tolerated - surface) / perMetre);
    }

    /// The ascent from `from` to `to` at `rate`, judged after every ten seconds of travel.
    bool clear(Compartments c, double from, double to, double rate, double gf) const {
        const int n = std::max(1, static_cast<int>(std::ceil((from - to) / rate * 6)));
        double depth = from;
        for (int i = 1; i <= n; ++i) {
            const double next = from + (to - from) * i / n;
            move(c, depth, next, (depth - next) / rate);
            depth = next;
            if (ceiling(c, gf) > depth + 1e-6) {
                return false;
            }
        }
        return true;
    }
};

} // namespace

// Replays each run's segments with the model written out by hand and checks the tissues at the
// end, that every stop ends as soon as the gradient-factor line allows the move to the next one,
// and that the first stop lies where gfLow first forbids going on.
TEST(PlannerAscent, StopsFollowTheGradientFactorLineByHand) {
    struct Case {
        const char* name;
        DiveEnvironment env;
        double surface;
        double perMetre;
        Gas gas;
        double depth;
        double minutes;
        std::int64_t low;
        std::int64_t high;
    };
    const double altitude = 1500;
    const Case cases[] = {
        {"sea level, salt", DiveEnvironment(0, WaterType::salt), 1.01325, 0.101, Gas::air, 40, 25,
         30, 80},
        {"1500 m, fresh", DiveEnvironment(altitude, WaterType::fresh),
         1.01325 * std::pow(1 - 2.25577e-5 * altitude, 5.25588), 0.09807, Gas::air, 36, 30, 40, 85},
        {"density 1.03, trimix", DiveEnvironment(0, 1.03, WaterType::fresh), 1.01325,
         1.03 * 0.0980665, Gas(0.21, 0.35), 50, 20, 20, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanSettings settings = buhlmann(c.low, c.high);
        settings.safetyStop = false;
        settings.ascentRate = 10;
        settings.finalAscentRate = 3;
        settings.sacBottomCalc = 20;
        settings.sacDecoCalc = 15;
        PlanInput input =
            plan({cylinder(c.gas, GasRole::bottom, 24)}, {level(c.depth, c.minutes)}, settings);
        input.env = c.env;
        const PlanResult result = planner(input).plan();
        ASSERT_FALSE(result.error) << *result.error;
        ASSERT_GT(result.firstStopM, 0);

        const Replay model{c.surface, c.perMetre, c.gas};
        Compartments tissues{};
        for (int i = 0; i < 16; ++i) {
            tissues.n2[i] = (c.surface - model.wv) * 0.79;
        }
        const double gfLow = static_cast<double>(c.low) / 100;
        const double gfHigh = static_cast<double>(c.high) / 100;
        const double first = result.firstStopM;
        auto gfAt = [&](double depth) {
            return gfHigh + (gfLow - gfHigh) * std::clamp(depth / first, 0.0, 1.0);
        };

        // Stops: runs of stop segments at one depth; `ends` holds the tissues after each step
        // of the stop, `arrival` the tissues on arriving there.
        struct Stop {
            double depth;
            Compartments arrival;
            std::vector<Compartments> ends;
            std::vector<double> endTimes;
        };
        std::vector<Stop> stops;
        std::optional<double> lastAscentFrom;
        Compartments beforeLastAscent{};
        double litres = 0;
        for (const PlanStep& s : result.segments) {
            const bool bottom = s.kind == StepKind::descent || s.kind == StepKind::level;
            litres += (bottom ? 20 : 15) *
                      (model.pressure(s.startDepth) + model.pressure(s.endDepth)) / 2 *
                      s.durationMin;
            const Compartments before = tissues;
            model.move(tissues, s.startDepth, s.endDepth, s.durationMin);
            if (s.kind == StepKind::ascent) {
                lastAscentFrom = s.startDepth;
                beforeLastAscent = before;
            }
            if (s.kind != StepKind::stop || !wholeMinute(s.runtimeMin)) {
                continue; // the wait for a whole minute before surfacing is not a stop step
            }
            if (stops.empty() || std::abs(stops.back().depth - s.startDepth) > 1e-9) {
                stops.push_back(Stop{s.startDepth, before, {}, {}});
                if (stops.size() == 1) {
                    // Reaching the first stop was allowed at gfLow.
                    ASSERT_TRUE(lastAscentFrom);
                    EXPECT_TRUE(
                        model.clear(beforeLastAscent, *lastAscentFrom, s.startDepth, 10, gfLow));
                }
            }
            stops.back().ends.push_back(tissues);
            stops.back().endTimes.push_back(s.runtimeMin);
        }

        ASSERT_EQ(result.gasUsage.size(), 1u);
        EXPECT_NEAR(result.gasUsage[0].litres, litres, 1e-9);

        // The end state agrees with the replay.
        for (std::size_t i = 0; i < 16; ++i) {
            EXPECT_NEAR(result.tissuesAtEnd.pN2[i], tissues.n2[i], 1e-9) << i;
            EXPECT_NEAR(result.tissuesAtEnd.pHe[i], tissues.he[i], 1e-9) << i;
        }

        ASSERT_FALSE(stops.empty());
        EXPECT_NEAR(stops.front().depth, first, 1e-9);
        // At the first stop, gfLow forbade going on to the next grid depth.
        EXPECT_FALSE(model.clear(stops.front().arrival, first, first - 3, 10, gfLow));
        for (std::size_t k = 0; k < stops.size(); ++k) {
            const Stop& stop = stops[k];
            SCOPED_TRACE(stop.depth);
            const double next = k + 1 < stops.size() ? stops[k + 1].depth : 0.0;
            EXPECT_NEAR(stop.depth - next, 3, 1e-9) << "every grid depth gets a stop";
            const double rate = stop.depth <= 3 + 1e-6 ? 3.0 : 10.0;
            EXPECT_TRUE(model.clear(stop.ends.back(), stop.depth, next, rate, gfAt(next)));
            if (stop.ends.size() >= 2) {
                // One step less and the move would have broken the ceiling.
                EXPECT_FALSE(model.clear(stop.ends[stop.ends.size() - 2], stop.depth, next, rate,
                                         gfAt(next)));
            }
        }
    }
}

TEST(PlannerAscent, LeanGasStopsAgreeWithAHandCalculation) {
    const UnitScope metric(UnitSystem::metric);
    // 50 m for 25 min on Tx18/45 alone, GF 30/70. Reference stop minutes worked out apart from
    // the planner (ZHL-16C, Schreiner steps, 18 and 9 m/min, salt water at sea level).
    struct Stop {
        double depthM;
        double minutes;
    };
    const Stop reference[] = {{15, 5}, {12, 8}, {9, 15}, {6, 30}, {3, 84}};
    constexpr double toleranceMin = 1.5;
    PlanInput input =
        plan({cylinder(tx1845, GasRole::bottom, 24)}, {level(50, 25)}, buhlmann(30, 70));
    const PlanResult planned = planner(input).plan();
    ASSERT_FALSE(planned.error) << *planned.error;
    for (const Stop& expected : reference) {
        const auto stop =
            std::find_if(planned.steps.begin(), planned.steps.end(), [&](const auto& s) {
                return s.kind == StepKind::stop && s.startDepth == expected.depthM;
            });
        ASSERT_NE(stop, planned.steps.end()) << expected.depthM;
        EXPECT_NEAR(stop->durationMin, expected.minutes, toleranceMin) << expected.depthM << " m";
    }
}

TEST(PlannerAscent, ImperialStopsEndOnWholeMinutesAndTheTotalsAddUp) {
    // On the 10 ft grid a climb at a rate set in m/min takes no whole share of a minute; a
    // gas-switch hold made on the way up must still end on a whole minute of run time, or every
    // stop after it reads minutes and seconds and one of them shrinks to a few seconds.
    const UnitScope imperial(UnitSystem::imperial);
    const tests::ScopedLanguage english("en");
    constexpr double metricRate = 9;
    constexpr double feetRate = 30 * 0.3048;
    const auto oc = [](double depthM, double minutes, PlanSettings settings) {
        return plan({cylinder(Gas::air, GasRole::bottom, 24), cylinder(ean50, GasRole::deco),
                     cylinder(oxygen, GasRole::deco, 7)},
                    {level(depthM, minutes)}, std::move(settings));
    };
    const auto trimix = [](double minutes, PlanSettings settings) {
        return plan({cylinder(tx1845, GasRole::bottom, 24), cylinder(ean50, GasRole::deco),
                     cylinder(oxygen, GasRole::deco, 7)},
                    {level(60, minutes)}, std::move(settings));
    };
    const auto ccr = [](double depthM, double minutes, PlanSettings settings) {
        settings.mode = BreathingMode::ccr;
        settings.bottomSetpoint = 1.2;
        settings.decoSetpoint = 1.3;
        settings.bailoutDelayMinutes = 1;
        return plan({cylinder(tx1845, GasRole::diluent, 3),
                     cylinder(Gas(0.21, 0.35), GasRole::bailout, 11.1),
                     cylinder(ean50, GasRole::bailout, 11.1),
                     cylinder(oxygen, GasRole::bailout, 5.5)},
                    {level(depthM, minutes)}, std::move(settings));
    };
    const auto rate = [](PlanSettings settings, double metresPerMinute) {
        settings.ascentRate = metresPerMinute;
        return settings;
    };
    struct Case {
        const char* name;
        PlanInput input;
        bool bailout;
    };
    const Case cases[] = {
        {"OC 45 m air, EAN50 + O2, GF, 9 m/min", oc(45, 20, rate(buhlmann(30, 70), metricRate)),
         false},
        {"OC 40 m air, EAN50 + O2, GF, 9 m/min", oc(40, 15, rate(buhlmann(30, 70), metricRate)),
         false},
        {"OC 150 ft air, EAN50 + O2, VPM-B, 30 ft/min",
         oc(45.72, 20, rate(PlanSettings{}, feetRate)), false},
        {"trimix 60 m, 10 min, GF, 9 m/min", trimix(10, rate(buhlmann(30, 70), metricRate)), false},
        {"trimix 60 m, 10 min, GF, 30 ft/min", trimix(10, rate(buhlmann(30, 70), feetRate)), false},
        {"trimix 60 m, 25 min, GF, 30 ft/min", trimix(25, rate(buhlmann(30, 70), feetRate)), false},
        {"trimix 60 m, 10 min, VPM-B, 30 ft/min", trimix(10, rate(PlanSettings{}, feetRate)),
         false},
        {"rebreather 60 m, 10 min, GF, 9 m/min", ccr(60, 10, rate(buhlmann(30, 70), metricRate)),
         true},
        {"rebreather 45 m, 15 min, GF, 9 m/min", ccr(45, 15, rate(buhlmann(30, 70), metricRate)),
         true},
        {"rebreather 40 m, 20 min, VPM-B, 9 m/min", ccr(40, 20, rate(PlanSettings{}, metricRate)),
         true},
        {"rebreather 60 m, 25 min, VPM-B, 30 ft/min", ccr(60, 25, rate(PlanSettings{}, feetRate)),
         true},
    };
    const auto check = [](const std::string& name, const PlanResult& result) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(result.error) << *result.error;
        EXPECT_TRUE(wholeMinute(result.runtimeMin)) << result.runtimeMin;
        EXPECT_TRUE(wholeMinute(result.decoTimeMin)) << result.decoTimeMin;
        const std::vector<PlanStep> shown = ScheduleDisplay::steps(result);
        const ScheduleTimes times = PlanFormatter::scheduleTimes(shown);
        ASSERT_EQ(times.runtimeUnits.size(), shown.size());
        const double perMinute = times.exact ? 60 * std::pow(10.0, times.decimals) : 1;
        const auto unitsOf = [&](double minutes) {
            return static_cast<std::int64_t>(std::llround(minutes * perMinute));
        };
        std::size_t bottomEnd = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i].kind == StepKind::descent || shown[i].kind == StepKind::level) {
                bottomEnd = i + 1;
            }
        }
        std::int64_t holds = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const PlanStep& row = shown[i];
            const bool hold = row.kind == StepKind::stop || row.kind == StepKind::safetyStop ||
                              row.kind == StepKind::airBreak;
            const std::string at =
                Units::format(row.startDepth, UnitQuantity::depth) + " to " + times.runtime[i];
            if (hold && row.durationMin >= 1e-9) {
                EXPECT_TRUE(wholeMinute(row.runtimeMin)) << "a hold ends off the minute: " << at;
                holds += times.durationUnits[i];
            }
            if (row.kind == StepKind::gasSwitch && !row.isLoop && i + 1 < shown.size() &&
                shown[i + 1].kind == StepKind::stop) {
                EXPECT_GE(shown[i + 1].durationMin, 1 - 1e-9) << "a switch hold shrank: " << at;
            }
        }
        // The rows add up to the run time, those after the bottom to the time to surface, and
        // the stops total reads the stop rows.
        const auto sum = [&](std::size_t from) {
            return std::accumulate(times.durationUnits.begin() + static_cast<std::ptrdiff_t>(from),
                                   times.durationUnits.end(), std::int64_t{0});
        };
        EXPECT_EQ(sum(0), times.runtimeUnits.back());
        EXPECT_EQ(times.runtimeUnits.back(), unitsOf(result.runtimeMin));
        EXPECT_EQ(sum(bottomEnd), unitsOf(result.decoTimeMin));
        EXPECT_EQ(holds, unitsOf(ScheduleDisplay::holdMinutes(result)));
    };
    for (const Case& c : cases) {
        check(c.name, Planning::plan(c.input));
        if (c.bailout) {
            const std::optional<PlanResult> bailout = Planning::bailout(c.input, false);
            ASSERT_TRUE(bailout) << c.name;
            check(std::string(c.name) + ", bailout", *bailout);
        }
    }
}

TEST(PlannerAscent, AStopReachedAtAnySecondOfTheMinuteHoldsMoreThanASliver) {
    // A stop's first step runs to a whole minute of run time: one reached a few seconds before
    // the minute was held those seconds alone (0:01 on an imperial schedule) and left, where
    // one reached a moment later held a minute. Bottoms half a metre apart reach the first stop
    // at every few seconds of the minute.
    const tests::ScopedLanguage english("en");
    constexpr double shortestHoldSec = 10;
    const auto oc = [](double depthM, PlanSettings settings) {
        return plan({cylinder(Gas::air, GasRole::bottom, 24), cylinder(ean50, GasRole::deco),
                     cylinder(oxygen, GasRole::deco, 7)},
                    {level(depthM, 20)}, std::move(settings));
    };
    const auto trimix = [](double depthM, PlanSettings settings) {
        return plan({cylinder(tx1845, GasRole::bottom, 24), cylinder(ean50, GasRole::deco),
                     cylinder(oxygen, GasRole::deco, 7)},
                    {level(depthM + 15, 15)}, std::move(settings));
    };
    const auto ccr = [](double depthM, PlanSettings settings) {
        settings.mode = BreathingMode::ccr;
        return plan(
            {cylinder(tx1845, GasRole::diluent, 3), cylinder(ean50, GasRole::bailout, 11.1)},
            {level(depthM, 25)}, std::move(settings));
    };
    struct Dive {
        const char* name;
        std::function<PlanInput(double, PlanSettings)> input;
        PlanSettings settings;
    };
    const Dive dives[] = {
        {"air, EAN50 + O2, GF 30/70", oc, buhlmann(30, 70)},
        {"trimix, EAN50 + O2, VPM-B", trimix, PlanSettings{}},
        {"rebreather, GF 30/70", ccr, buhlmann(30, 70)},
    };
    struct System {
        const char* name;
        UnitSystem units;
        double ascentRate;
    } const systems[] = {{"metric", UnitSystem::metric, 9},
                         {"imperial", UnitSystem::imperial, 30 * 0.3048}};
    for (const System& system : systems) {
        const UnitScope units(system.units);
        int reachedJustBefore = 0;
        for (const Dive& dive : dives) {
            for (int k = 0; k < 19; ++k) {
                const double depthM = 40 + 0.5 * k;
                PlanSettings settings = dive.settings;
                settings.ascentRate = system.ascentRate;
                const PlanResult result = Planning::plan(dive.input(depthM, settings));
                const std::string name =
                    std::string(system.name) + ", " + dive.name + ", " + shownDepth(depthM);
                ASSERT_FALSE(result.error) << name << ": " << *result.error;
                const std::vector<PlanStep> shown = ScheduleDisplay::steps(result);
                const ScheduleTimes times = PlanFormatter::scheduleTimes(shown);
                const double unitsPerSecond =
                    times.exact ? std::pow(10.0, times.decimals) : 1.0 / 60;
                for (std::size_t i = 1; i < shown.size(); ++i) {
                    const PlanStep& row = shown[i];
                    if (row.kind != StepKind::stop || !(row.durationMin >= 1e-9)) {
                        continue;
                    }
                    const double arrival = shown[i - 1].runtimeMin;
                    const double beforeMinute = std::ceil(arrival - 1e-6) - arrival;
                    if (beforeMinute > 1e-6 && beforeMinute < shortestHoldSec / 60) {
                        ++reachedJustBefore;
                    }
                    EXPECT_GE(static_cast<double>(times.durationUnits[i]) / unitsPerSecond,
                              shortestHoldSec)
                        << name << ": the stop at " << shownDepth(row.endDepth) << " reads "
                        << times.duration[i] << " to " << times.runtime[i];
                }
            }
        }
        // The sweep reaches a stop in the last seconds before a minute in either system.
        EXPECT_GT(reachedJustBefore, 0) << system.name;
    }
}

} // namespace ostrakel_tests::planner_ascent_test_cpp
