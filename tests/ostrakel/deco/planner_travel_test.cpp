// Travel, stays, ceilings, ascent feasibility and profile sampling of the planner.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/deco/buhlmann.hpp"
#include "ostrakel/deco/vpmb.hpp"
#include "ostrakel/model/oxygen.hpp"
#include "ostrakel/physics/work_counters.hpp"
#include "planner_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace ostrakel_tests::planner_travel_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

/// Air at 40 m for 30 minutes: a dive that needs decompression.
Trevanorner::Sim decoDive(const Trevanorner& p) {
    auto sim = surfaceSim(p);
    p.travel(sim, 40, 20, false, true);
    p.stay(sim, 30, false);
    return sim;
}

Trevanorner airPlanner(PlanSettings settings = buhlmann(100, 100)) {
    return planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 30)}, settings));
}

} // namespace

TEST(PlannerTravel, SubStepCounts) {
    struct Case {
        const char* name;
        double minutes;
        std::int64_t steps;
    };
    const Case cases[] = {
        {"30 m at 20 m/min", 30.0 / 20.0, 9},
        {"0.1 m at 18 m/min", 0.1 / 18.0, 1},
        {"exactly ten seconds", 1.0 / 6.0, 1},
        {"no time", 0, 1},
        {"negative", -3, 1},
        {"not a number", notANumber, 1},
        {"endless", std::numeric_limits<double>::infinity(), Trevanorner::maxSubSteps},
        {"days", 1e9, Trevanorner::maxSubSteps},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trevanorner::subSteps(c.minutes), c.steps) << c.name;
    }
}

TEST(PlannerTravel, DescentLoadsInSubSteps) {
    const auto p = airPlanner();
    auto sim = surfaceSim(p);
    const auto start = sim;
    p.travel(sim, 30, 20, false, true);
    EXPECT_DOUBLE_EQ(sim.t, 1.5);
    EXPECT_EQ(sim.depth, 30);
    EXPECT_EQ(sim.cyl, 0);

    // Nine linear pieces between the inspired pressures at both ends.
    TissueState expected = start.state;
    const InspiredGas top = p.inspired(0, 0, false, std::nullopt);
    const InspiredGas bottom = p.inspired(30, 0, false, std::nullopt);
    InspiredGas from = top;
    for (int i = 1; i <= 9; ++i) {
        const double f = i / 9.0;
        const InspiredGas to = i == 9 ? bottom
                                      : InspiredGas{top.pN2 + (bottom.pN2 - top.pN2) * f,
                                                    top.pHe + (bottom.pHe - top.pHe) * f,
                                                    top.pO2 + (bottom.pO2 - top.pO2) * f};
        expected.loadLinear(from, to, 1.5 / 9);
        from = to;
    }
    EXPECT_EQ(sim.state, expected);

    const auto dose = Oxygen::exposure(p.ppO2(0, 0, false, std::nullopt),
                                       p.ppO2(30, 0, false, std::nullopt), 1.5);
    EXPECT_DOUBLE_EQ(sim.cns, dose.cns);
    EXPECT_DOUBLE_EQ(sim.otu, dose.otu);
}

TEST(PlannerTravel, NoMoveChangesNothing) {
    const auto p = airPlanner();
    auto sim = decoDive(p);
    const auto before = sim;
    p.travel(sim, sim.depth, 9, true, true);
    EXPECT_EQ(sim, before);
    p.stay(sim, 0, true);
    p.stay(sim, -2, true);
    p.stay(sim, notANumber, true);
    EXPECT_EQ(sim, before);
}

TEST(PlannerTravel, StayLoadsAtConstantDepth) {
    const auto p = airPlanner();
    auto sim = surfaceSim(p);
    sim.depth = 40;
    auto expected = sim.state;
    p.stay(sim, 12.5, false);
    expected.loadConstant(p.inspired(40, 0, false, std::nullopt), 12.5);
    EXPECT_EQ(sim.state, expected);
    EXPECT_DOUBLE_EQ(sim.t, 12.5);
    const double pp = p.ppO2(40, 0, false, std::nullopt);
    EXPECT_DOUBLE_EQ(sim.cns, Oxygen::exposure(pp, pp, 12.5).cns);
}

TEST(PlannerTravel, CrushingPressureOnlyWhenTrackedUnderVpm) {
    const auto p = airPlanner(PlanSettings{});
    ASSERT_TRUE(p.model.isVPM());
    auto tracked = surfaceSim(p);
    auto untracked = tracked;
    p.travel(tracked, 40, 20, false, true);
    p.travel(untracked, 40, 20, false, false);
    EXPECT_DOUBLE_EQ(tracked.state.maxAmbient, p.pressureAt(40));
    EXPECT_EQ(untracked.state.maxAmbient, 0);
    EXPECT_EQ(tracked.state.pN2, untracked.state.pN2);
    // A stay always records the crushing.
    p.stay(untracked, 1, false);
    EXPECT_DOUBLE_EQ(untracked.state.maxAmbient, p.pressureAt(40));
}

TEST(PlannerTravel, LoopTravelIsCutWhereTheLoopOxygenChanges) {
    PlanSettings settings = buhlmann(100, 100);
    settings.mode = BreathingMode::ccr;
    settings.setpointByDepth = true;
    settings.descentLowSetpoint = 0.7;
    settings.descentSwitchDepth = 35;
    settings.bottomSetpoint = 1.2;
    const auto p = planner(plan({cylinder(Gas::air, GasRole::diluent)}, {level(40, 30)}, settings));

    auto sim = surfaceSim(p);
    const auto start = sim;
    p.travel(sim, 40, 10, false, true);
    EXPECT_DOUBLE_EQ(sim.t, 4);

    // The loop's inspired pressures jump at 35 m (setpoint) and bend where the air diluent
    // alone reaches 0.7 bar (about 23.6 m): a fine step-by-step reference through the true
    // pressures, each step at the setpoint of its middle.
    auto reference = start.state;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        const double a = 40.0 * i / n;
        const double b = 40.0 * (i + 1) / n;
        const double sp = p.setpoint((a + b) / 2, false);
        reference.loadLinear(p.inspired(a, 0, false, sp), p.inspired(b, 0, false, sp), 4.0 / n);
    }
    for (std::size_t i = 0; i < TissueState::compartmentCount; ++i) {
        EXPECT_NEAR(sim.state.pN2[i], reference.pN2[i], 2e-6) << i;
    }

    // One straight piece from surface to bottom would miss the bends by far more.
    auto straight = start.state;
    straight.loadLinear(p.inspired(0, 0, false, 0.7), p.inspired(40, 0, false, 1.2), 4);
    double worst = 0;
    for (std::size_t i = 0; i < TissueState::compartmentCount; ++i) {
        worst = std::max(worst, std::abs(straight.pN2[i] - reference.pN2[i]));
    }
    EXPECT_GT(worst, 1e-3);
}

TEST(PlannerTravel, LoopAscentIsCutAtManualSetpoints) {
    PlanSettings settings = buhlmann(100, 100);
    settings.mode = BreathingMode::ccr;
    settings.decoSetpoint = 1.2;
    settings.manualSetpoints = std::vector<ManualSetpoint>{{1.6, 6}, {1.4, 21}};
    const auto p =
        planner(plan({cylinder(Gas(0.18, 0.45), GasRole::diluent)}, {level(50, 30)}, settings));
    auto sim = surfaceSim(p);
    p.travel(sim, 50, 20, false, true);
    p.stay(sim, 20, false);
    const auto start = sim;
    p.travel(sim, 0, 3, true, true);
    EXPECT_DOUBLE_EQ(sim.t, start.t + 50.0 / 3);

    auto reference = start.state;
    const int n = 5000;
    for (int i = 0; i < n; ++i) {
        const double a = 50.0 - 50.0 * i / n;
        const double b = 50.0 - 50.0 * (i + 1) / n;
        const double sp = p.setpoint((a + b) / 2, true);
        reference.loadLinear(p.inspired(a, 0, true, sp), p.inspired(b, 0, true, sp), 50.0 / 3 / n);
    }
    for (std::size_t i = 0; i < TissueState::compartmentCount; ++i) {
        EXPECT_NEAR(sim.state.pN2[i], reference.pN2[i], 2e-6) << i;
        EXPECT_NEAR(sim.state.pHe[i], reference.pHe[i], 2e-6) << i;
    }
}

TEST(PlannerTravel, RoundUpToStop) {
    PlanSettings settings;
    settings.lastStopDepth = 3;
    settings.stopIncrement = 3;
    const auto p = airPlanner(settings);
    struct Case {
        double depth;
        double expected;
    };
    for (const Case c : {Case{4.1, 6}, Case{1, 3}, Case{0, 0}, Case{-1, 0}, Case{6, 6},
                         Case{6.0000001, 9}, Case{21.5, 24}}) {
        EXPECT_DOUBLE_EQ(p.roundUpToStop(c.depth), c.expected) << c.depth;
    }
    // An unreadable ceiling never becomes the surface.
    EXPECT_TRUE(std::isnan(p.roundUpToStop(notANumber)));
}

TEST(PlannerTravel, DisplayCeilingGradientFactors) {
    const auto p = airPlanner(buhlmann(30, 80));
    const auto sim = decoDive(p);
    auto depthOf = [&](double gf) {
        return p.depthAt(Buhlmann::ceilingPressure(sim.state, gf).pressure);
    };
    ASSERT_GT(depthOf(0.8), 0);
    // No first stop yet and a ceiling below the surface: the gfLow ceiling.
    EXPECT_DOUBLE_EQ(p.displayCeiling(sim.state, 40, 0, false), depthOf(0.3));
    EXPECT_DOUBLE_EQ(p.displayCeiling(sim.state, 40, 0, true), depthOf(0.3));
    // With a first stop at 12 m: gfLow there, gfHigh at the surface, the line between.
    EXPECT_DOUBLE_EQ(p.displayCeiling(sim.state, 12, 12, false), depthOf(0.3));
    EXPECT_DOUBLE_EQ(p.displayCeiling(sim.state, 0, 12, false), depthOf(0.8));
    EXPECT_DOUBLE_EQ(p.displayCeiling(sim.state, 6, 12, false), depthOf(0.55));
    EXPECT_DOUBLE_EQ(p.displayCeiling(sim.state, 20, 12, false), depthOf(0.3));

    // A short dive whose gfHigh ceiling stays at the surface shows it.
    auto shallow = surfaceSim(p);
    p.travel(shallow, 12, 18, false, true);
    p.stay(shallow, 10, false);
    EXPECT_EQ(p.displayCeiling(shallow.state, 12, 0, false), 0);
}

TEST(PlannerTravel, DisplayCeilingBeforeTheFirstStopOverADive) {
    // Minute by minute from a no-stop dive into decompression, with the gfHigh ceiling first at
    // the surface while the gfLow one is not: what the chart shows is, bit for bit, the gfLow
    // ceiling once the gfHigh one lies below the surface and the gfHigh one before.
    for (const PlanSettings& settings : {buhlmann(30, 80), buhlmann(80, 80), buhlmann(90, 70)}) {
        const auto p = airPlanner(settings);
        auto sim = surfaceSim(p);
        p.travel(sim, 30, 18, false, true);
        int both = 0;
        int lowOnly = 0;
        for (int minute = 0; minute < 40; ++minute) {
            const double high =
                p.depthAt(Buhlmann::ceilingPressure(sim.state, p.gfHighFraction()).pressure);
            const double low =
                p.depthAt(Buhlmann::ceilingPressure(sim.state, p.gfLowFraction()).pressure);
            const bool lowShown = p.gfLowFraction() < p.gfHighFraction() && high > 0;
            const double expected = lowShown ? low : high;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(p.displayCeiling(sim.state, 30, 0, false)),
                      std::bit_cast<std::uint64_t>(expected))
                << minute;
            both += high > 0 ? 1 : 0;
            lowOnly += low > 0 && !(high > 0) ? 1 : 0;
            p.stay(sim, 1, false);
        }
        EXPECT_GT(both, 0);
        if (p.gfLowFraction() < p.gfHighFraction()) {
            EXPECT_GT(lowOnly, 0);
        }
    }
}

TEST(PlannerTravel, DisplayCeilingVpmAndGfs) {
    for (const std::int64_t gfsHigh : {10, 90}) {
        PlanSettings settings;
        settings.model = DecoModel::vpmB(2);
        settings.gfsHigh = gfsHigh;
        const auto p = airPlanner(settings);
        const auto sim = decoDive(p);
        // Gradients not yet set: read through a prepared copy.
        auto prepared = sim.state;
        VPMB::nuclearRegeneration(prepared, p.vpm);
        VPMB::startGradient(prepared, p.vpm);
        const double vpm =
            p.depthAt(VPMB::ceilingPressure(prepared, p.pressureAt(40), p.vpm).pressure);
        EXPECT_DOUBLE_EQ(p.displayCeiling(sim.state, 40, 0, false), vpm);
        EXPECT_DOUBLE_EQ(p.displayCeiling(prepared, 40, 0, false), vpm);
        // In the GFS pass the Bühlmann ceiling at the GFS factor counts when it is deeper.
        const double gfs =
            p.depthAt(Buhlmann::ceilingPressure(sim.state, gfsHigh / 100.0).pressure);
        p.gfsPass->on = true;
        EXPECT_DOUBLE_EQ(p.displayCeiling(sim.state, 40, 0, false), std::max(vpm, gfs));
        EXPECT_EQ(gfs > vpm, gfsHigh == 10);
    }
}

TEST(PlannerTravel, CanAscendWorksOnACopy) {
    const auto p = airPlanner(buhlmann(100, 100));
    const auto sim = decoDive(p);
    const auto before = sim;
    const double ceiling = p.displayCeiling(sim.state, 40, 0, false);
    ASSERT_GT(ceiling, 3);
    EXPECT_FALSE(p.canAscend(sim, 0, 9, 0, false));
    EXPECT_TRUE(p.canAscend(sim, std::ceil(ceiling) + 3, 9, 0, false));
    EXPECT_EQ(sim, before);

    // With the line anchored the test uses the factor at the target.
    const auto low = airPlanner(buhlmann(30, 100));
    const auto lowSim = decoDive(low);
    const double at30 = low.depthAt(Buhlmann::ceilingPressure(lowSim.state, 0.3).pressure);
    EXPECT_FALSE(low.canAscend(lowSim, std::floor(at30) - 1, 9, 0, true));
    EXPECT_TRUE(low.canAscend(lowSim, std::ceil(at30) + 1, 9, 0, true));
}

TEST(PlannerTravel, RepeatedAscentTestsAnswerAsAFreshPlanner) {
    // A planner keeps where its last test broke the ceiling and the last direct ascent it
    // answered; at every minute of every stop its answer must be a fresh planner's.
    const auto input =
        plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 30)}, buhlmann(30, 80));
    const auto p = planner(input);
    auto sim = surfaceSim(p);
    p.travel(sim, 40, 20, false, true);
    p.stay(sim, 30, false);
    int stayed = 0;
    for (double stop = 21; stop > 0; stop -= 3) {
        p.travel(sim, stop, 9, true, true);
        const double next = stop - 3;
        // The last three metres at 3 m/min: six sub-steps, the ceiling breaking at later ones
        // minute after minute.
        const double rate = next > 0 ? 9 : 3;
        for (int minute = 0; minute < 200; ++minute) {
            const bool asked = p.canAscend(sim, next, rate, 21, false);
            EXPECT_EQ(asked, planner(input).canAscend(sim, next, rate, 21, false))
                << stop << " m, minute " << minute;
            if (asked) {
                break;
            }
            ++stayed;
            p.stay(sim, 1, true);
        }
        const bool direct = p.canAscend(sim, 0, 3, 0, false);
        EXPECT_EQ(direct, planner(input).canAscend(sim, 0, 3, 0, false)) << stop;
        EXPECT_EQ(direct, p.canAscend(sim, 0, 3, 0, false)) << stop;
    }
    EXPECT_GT(stayed, 10);
}

TEST(PlannerTravel, LongAscentTestsAnswerAsThePlainWalk) {
    // A long move that starts under a deeper ceiling is first walked by the compartment leading
    // that ceiling alone; whatever it finds, the answer must be the plain walk's: every sub-step
    // travelled and its whole ceiling compared with the sub-step's depth.
    const auto plainWalk = [](const Trevanorner& p, Trevanorner::Sim sim, double to, double rate,
                              double gf) {
        const double from = sim.depth;
        const std::int64_t n = Trevanorner::subSteps((from - to) / rate);
        for (std::int64_t i = 1; i <= n; ++i) {
            const double depth =
                i == n ? to : from + (to - from) * static_cast<double>(i) / static_cast<double>(n);
            p.travel(sim, depth, rate, true, false);
            const TissueCeiling ceiling = Buhlmann::ceilingPressure(sim.state, gf);
            if (!(p.depthAt(ceiling.pressure) <= depth + 1e-6)) {
                return false;
            }
        }
        return true;
    };
    struct Dive {
        const char* name;
        Gas gas;
        double depth;
    };
    const Dive dives[] = {{"air", Gas::air, 40}, {"trimix", Gas(0.18, 0.45), 60}};
    int clear = 0;
    int broken = 0;
    for (const Dive& dive : dives) {
        const auto input =
            plan({cylinder(dive.gas, GasRole::bottom)}, {level(dive.depth, 1)}, buhlmann(30, 80));
        const auto p = planner(input);
        auto sim = surfaceSim(p);
        p.travel(sim, dive.depth, 20, false, true);
        for (int minute = 0; minute < 40; ++minute) {
            p.stay(sim, 1, false);
            // To the surface, and to half way at the ascent rate and at a slow one.
            for (const auto& [to, rate] : {std::pair{0.0, 9.0}, std::pair{dive.depth / 2, 9.0},
                                           std::pair{dive.depth / 2, 3.0}}) {
                const bool asked = p.canAscend(sim, to, rate, 0, false);
                EXPECT_EQ(asked, plainWalk(p, sim, to, rate, 0.8))
                    << dive.name << ", minute " << minute << ", to " << to << " at " << rate;
                ++(asked ? clear : broken);
            }
        }
    }
    EXPECT_GT(clear, 20);
    EXPECT_GT(broken, 20);
}

TEST(PlannerTravel, AscentTestsOfOneMoveOnOtherGasesAndRatesAnswerAsAFreshPlanner) {
    // A planner keeps what it read of the last short move besides the tensions (the gases
    // breathed, the pieces): asked the same move on another gas or at another rate, minute after
    // minute, its answer must stay a fresh planner's.
    const auto input =
        plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas(0.5, 0), GasRole::deco),
              cylinder(Gas(1, 0), GasRole::deco)},
             {level(45, 35)}, buhlmann(30, 80));
    const auto p = planner(input);
    auto sim = surfaceSim(p);
    p.travel(sim, 45, 20, false, true);
    p.stay(sim, 35, false);
    p.travel(sim, 9, 9, true, true);
    int clear = 0;
    int asked = 0;
    for (int minute = 0; minute < 40; ++minute) {
        for (const double rate : {9.0, 3.0, 1.0}) {
            for (const std::int64_t cyl : {0, 1, 2, 0}) {
                auto probe = sim;
                probe.cyl = cyl;
                const bool answer = p.canAscend(probe, 6, rate, 9, false);
                EXPECT_EQ(answer, planner(input).canAscend(probe, 6, rate, 9, false))
                    << "minute " << minute << ", cylinder " << cyl << ", " << rate << " m/min";
                clear += answer ? 1 : 0;
                ++asked;
            }
        }
        sim.cyl = 2;
        p.stay(sim, 1, true);
    }
    EXPECT_GT(clear, 0);
    EXPECT_LT(clear, asked);
}

TEST(PlannerTravel, MovesAfterTheirClearTestEndAsAFreshPlannersMoves) {
    // A move an ascent test just found clear is travelled, and the ceiling at its end shown, from
    // what the test read. Over every stop of these ascents (metric and imperial grids, gas
    // switches, the slow last metres, the gradient-factor line and gfLow alone) the state and the
    // ceiling must be a fresh planner's to the bit.
    struct Dive {
        const char* name;
        Gas bottom;
        double depth;
        double minutes;
        double increment;
        bool gfLowOnly;
    };
    const Dive dives[] = {
        {"air 40 m, metric", Gas::air, 40, 30, 3, false},
        {"trimix 60 m, metric", Gas(0.18, 0.45), 60, 25, 3, false},
        {"trimix 90 m, imperial", Gas(0.10, 0.70), 90, 20, 3.048, false},
        {"air 30 m, gfLow alone", Gas::air, 30, 40, 3, true},
    };
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    int moves = 0;
    int reused = 0;
    for (const Dive& dive : dives) {
        PlanSettings settings = buhlmann(30, 80);
        settings.stopIncrement = dive.increment;
        const auto input =
            plan({cylinder(dive.bottom, GasRole::bottom, 24), cylinder(Gas(0.5, 0), GasRole::deco),
                  cylinder(Gas(1, 0), GasRole::deco)},
                 {level(dive.depth, dive.minutes)}, settings);
        const auto p = planner(input);
        auto sim = surfaceSim(p);
        p.travel(sim, dive.depth, 20, false, true);
        p.stay(sim, dive.minutes, false);
        const double anchor = 30;
        // Up the grid to the surface: the deepest grid depth above the bottom first.
        double at = std::floor(dive.depth / dive.increment - 1e-9) * dive.increment;
        std::vector<double> stops;
        for (; at > 1e-9; at -= dive.increment) {
            stops.push_back(at);
        }
        stops.push_back(0);
        for (const double next : stops) {
            if (next <= 21 + 1e-9 && sim.cyl == 0) {
                sim.cyl = 1;
            }
            if (next <= 6 + 1e-9 && sim.cyl == 1) {
                sim.cyl = 2;
            }
            const double rate = next > 1e-9 ? 9 : 3;
            for (int minute = 0; minute < 300; ++minute) {
                if (!p.canAscend(sim, next, rate, anchor, dive.gfLowOnly)) {
                    p.stay(sim, 1, true);
                    continue;
                }
                auto fresh = sim;
                const auto freshPlanner = planner(input);
                freshPlanner.travel(fresh, next, rate, true, true);
                const std::uint64_t before = WorkCounters::counts.tissueUpdates;
                p.travel(sim, next, rate, true, true);
                reused += WorkCounters::counts.tissueUpdates == before ? 1 : 0;
                ++moves;
                EXPECT_EQ(sim, fresh) << dive.name << ", to " << next;
                EXPECT_EQ(
                    bits(p.displayCeiling(sim.state, next, anchor, dive.gfLowOnly)),
                    bits(freshPlanner.displayCeiling(fresh.state, next, anchor, dive.gfLowOnly)))
                    << dive.name << ", to " << next;
                break;
            }
        }
        EXPECT_EQ(sim.depth, 0) << dive.name;
    }
    EXPECT_GT(moves, 40);
    // Some moves load as the test walked them and are taken from it, some not.
    EXPECT_GT(reused, 5);
    EXPECT_LT(reused, moves);
}

TEST(PlannerTravel, AscentTestReadsEverySubStepWhateverBrokeBefore) {
    // A fast helium compartment on oxygen sheds its load quicker than the diver rises: the
    // ceiling breaks at the first sub-step of the last three metres and holds at later ones.
    // Asked right after a test of the same move that broke late, the answer must still be no.
    const auto input =
        plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas(1, 0), GasRole::deco)},
             {level(40, 30)}, buhlmann(30, 80));
    const auto p = planner(input);
    const double rate = 3;
    // Which of the six sub-steps from 3 m to the surface break the ceiling.
    const auto breaks = [&](const Trevanorner::Sim& start) {
        std::vector<bool> broken;
        auto copy = start;
        for (int i = 1; i <= 6; ++i) {
            const double depth = i == 6 ? 0.0 : 3.0 - 3.0 * i / 6.0;
            p.travel(copy, depth, rate, true, false);
            broken.push_back(
                !(p.depthAt(Buhlmann::ceilingPressure(copy.state, 0.8).pressure) <= depth + 1e-6));
        }
        return broken;
    };
    auto atStop = surfaceSim(p, 1);
    p.travel(atStop, 3, 9, true, true);
    // A state that breaks late: nitrogen only, loaded until the ceiling reaches the last step.
    std::optional<Trevanorner::Sim> late;
    for (double load = 1.0; load < 3.0 && !late; load += 0.01) {
        auto sim = atStop;
        sim.state.pN2.fill(load);
        const auto broken = breaks(sim);
        if (!broken[0] && !broken[1] && broken[5]) {
            late = sim;
        }
    }
    ASSERT_TRUE(late);
    int tried = 0;
    for (double helium = 0.5; helium < 6.0; helium += 0.05) {
        auto sim = atStop;
        sim.state.pN2.fill(0.5);
        sim.state.pHe[0] = helium;
        const auto broken = breaks(sim);
        if (!broken[0] || broken[5]) {
            continue;
        }
        ++tried;
        ASSERT_FALSE(p.canAscend(*late, 0, rate, 0, false));
        EXPECT_FALSE(p.canAscend(sim, 0, rate, 3, false)) << helium;
        ASSERT_FALSE(p.canAscend(*late, 0, rate, 0, false));
        EXPECT_FALSE(p.canAscend(sim, 0, rate, 0, false)) << helium;
    }
    EXPECT_GT(tried, 0);
}

TEST(PlannerTravel, LongAscentTestsAnswerAsTheWalkInOrder) {
    // Long moves are read from where the diver rises above the ceiling he starts under, the
    // sub-steps before kept (or, beyond what is kept, walked again) and read last. Whatever the
    // order, the answer must be the walk in order's, also where the ceiling deepens on the way
    // up and breaks before that point: fast compartments nearly empty, loading from air.
    const auto p = airPlanner(buhlmann(100, 100));
    struct Walk {
        bool clear = true;
        bool breaksBeforeStartCeiling = false;
    };
    const auto inOrder = [&](const Trevanorner::Sim& start, double to, double rate) {
        Walk walk;
        const double startCeiling = p.depthAt(Buhlmann::ceilingPressure(start.state, 1.0).pressure);
        const std::int64_t n = Trevanorner::subSteps((start.depth - to) / rate);
        auto copy = start;
        for (std::int64_t i = 1; i <= n && walk.clear; ++i) {
            const double depth = i == n
                                     ? to
                                     : start.depth + (to - start.depth) * static_cast<double>(i) /
                                                         static_cast<double>(n);
            p.travel(copy, depth, rate, true, false);
            if (!(p.depthAt(Buhlmann::ceilingPressure(copy.state, 1.0).pressure) <= depth + 1e-6)) {
                walk.clear = false;
                walk.breaksBeforeStartCeiling = startCeiling > to && depth >= startCeiling;
            }
        }
        return walk;
    };
    int clear = 0;
    int early = 0;
    for (const double depth : {40.0, 60.0}) {
        for (const double fast : {0.3, 0.8, 1.4}) {
            for (const double middle : {1.4, 2.2, 3.0}) {
                for (const double slow : {0.8, 1.4, 1.9, 2.4, 3.0}) {
                    auto sim = surfaceSim(p);
                    p.travel(sim, depth, 20, false, true);
                    for (std::size_t i = 0; i < 16; ++i) {
                        sim.state.pN2[i] = i < 3 ? fast : (i < 8 ? middle : slow);
                    }
                    for (const double rate : {3.0, 9.0}) {
                        for (const double to : {0.0, 9.0}) {
                            const Walk expected = inOrder(sim, to, rate);
                            EXPECT_EQ(p.canAscend(sim, to, rate, 0, false), expected.clear)
                                << depth << " m, fast " << fast << ", middle " << middle
                                << ", slow " << slow << ", " << rate << " m/min to " << to;
                            clear += expected.clear ? 1 : 0;
                            early += expected.breaksBeforeStartCeiling ? 1 : 0;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(clear, 0);
    EXPECT_GT(early, 0);
}

TEST(PlannerTravel, UnreadableStateIsNeverClear) {
    for (const PlanSettings& settings : {buhlmann(30, 80), PlanSettings{}}) {
        const auto p = airPlanner(settings);
        auto sim = surfaceSim(p);
        p.travel(sim, 20, 18, false, true);
        sim.state.pN2[4] = notANumber;
        EXPECT_FALSE(p.canAscend(sim, 19, 9, 0, false));
        EXPECT_FALSE(p.canAscend(sim, 19, 9, 12, false));
        EXPECT_FALSE(p.canTravelBetweenLevels(sim, 19));
        EXPECT_EQ(p.decoZoneExcess(sim.state, 20), std::numeric_limits<double>::infinity());
        EXPECT_EQ(p.decoZoneStart(sim, 9), 20);
        EXPECT_EQ(p.vpmFirstStop(sim, 9, 20), 20);
    }
}

TEST(PlannerTravel, CancelledFeasibilityAnswersNo) {
    const auto input =
        plan({cylinder(Gas::air, GasRole::bottom)}, {level(20, 20)}, buhlmann(100, 100));
    CancellationSource source;
    std::optional<Trevanorner> p;
    {
        CancellationToken::Scope scope(source.token());
        p.emplace(planner(input));
    }
    auto sim = surfaceSim(*p);
    p->travel(sim, 10, 18, false, true);
    ASSERT_TRUE(p->canAscend(sim, 0, 9, 0, false));
    source.cancel();
    EXPECT_FALSE(p->canAscend(sim, 0, 9, 0, false));
    EXPECT_FALSE(p->canTravelBetweenLevels(sim, 0));
    // Travel stops at once; the run is about to fail anyway.
    const auto before = sim;
    p->travel(sim, 40, 18, false, true);
    EXPECT_EQ(sim, before);
    Trevanorner::Recorder rec;
    rec.profileOn = true;
    p->sampleTravel(sim, 40, 18, 0, rec);
    p->samplePoints(sim, 10, 0, rec);
    EXPECT_TRUE(rec.profile.empty());
}

TEST(PlannerTravel, TravelBetweenLevels) {
    const auto p = airPlanner(buhlmann(30, 80));
    auto shallow = surfaceSim(p);
    p.travel(shallow, 30, 18, false, true);
    p.stay(shallow, 5, false);
    EXPECT_TRUE(p.canTravelBetweenLevels(shallow, 15));
    const auto deep = decoDive(p);
    EXPECT_FALSE(p.canTravelBetweenLevels(deep, 0));
    EXPECT_TRUE(p.canTravelBetweenLevels(deep, 35));
}

TEST(PlannerTravel, DecoZoneStart) {
    const auto p = airPlanner(PlanSettings{});
    const auto sim = decoDive(p);
    const double zone = p.decoZoneStart(sim, 9);
    ASSERT_GT(zone, 0);
    ASSERT_LT(zone, 40);
    // The excess turns from negative to non-negative at the zone start.
    auto at = sim;
    p.travel(at, zone, 9, true, false);
    EXPECT_GE(p.decoZoneExcess(at.state, zone), 0);
    auto below = sim;
    p.travel(below, zone + 1e-4, 9, true, false);
    EXPECT_LT(p.decoZoneExcess(below.state, zone + 1e-4), 0);

    EXPECT_EQ(p.decoZoneStart(surfaceSim(p), 9), 0);
    // Already inside the zone: here.
    auto inside = sim;
    p.travel(inside, 3, 9, true, false);
    ASSERT_GE(p.decoZoneExcess(inside.state, 3), 0);
    EXPECT_EQ(p.decoZoneStart(inside, 9), 3);
}

TEST(PlannerTravel, VpmFirstStop) {
    const auto p = airPlanner(PlanSettings{});
    auto sim = decoDive(p);
    VPMB::nuclearRegeneration(sim.state, p.vpm);
    VPMB::startGradient(sim.state, p.vpm);
    const double first = p.vpmFirstStop(sim, 9, 40);
    ASSERT_GT(first, 0);
    EXPECT_NEAR(std::fmod(first - p.settings.lastStopDepth, p.settings.stopIncrement), 0, 1e-9);
    // Clear where it stops, and the grid depth above it is not.
    auto there = sim;
    p.travel(there, first, 9, true, false);
    auto fresh = there.state;
    fresh.firstCeilingPressure = 0;
    EXPECT_LE(p.depthAt(VPMB::ceilingPressure(fresh, p.pressureAt(first), p.vpm).pressure),
              first + 1e-6);
    // A dive without a ceiling has no first stop.
    auto shallow = surfaceSim(p);
    p.travel(shallow, 10, 18, false, true);
    VPMB::nuclearRegeneration(shallow.state, p.vpm);
    VPMB::startGradient(shallow.state, p.vpm);
    EXPECT_EQ(p.vpmFirstStop(shallow, 9, 10), 0);
}

TEST(PlannerTravel, ProfileSamplingWithinStays) {
    const auto p = airPlanner();
    auto sim = surfaceSim(p);
    p.travel(sim, 20, 18, false, true);
    const auto before = sim;

    Trevanorner::Recorder off;
    p.samplePoints(sim, 5, 0, off);
    EXPECT_TRUE(off.profile.empty());

    Trevanorner::Recorder rec;
    rec.profileOn = true;
    p.samplePoints(sim, 0.1, 0, rec);
    EXPECT_TRUE(rec.profile.empty());

    p.samplePoints(sim, 2, 0, rec);
    EXPECT_EQ(sim, before);
    ASSERT_EQ(rec.profile.size(), 11u);
    auto copy = sim;
    for (std::size_t i = 0; i < rec.profile.size(); ++i) {
        p.stay(copy, 2.0 / 12, false);
        const auto& point = rec.profile[i];
        EXPECT_DOUBLE_EQ(point.timeMin, copy.t) << i;
        EXPECT_EQ(point.depthM, 20);
        EXPECT_EQ(point.ceilingM, p.displayCeiling(copy.state, 20, 0, false));
        ASSERT_TRUE(point.pN2.has_value());
        EXPECT_EQ(*point.pN2, std::vector<double>(copy.state.pN2.begin(), copy.state.pN2.end()));
    }
}

TEST(PlannerTravel, ProfileSamplingWithinTravel) {
    const auto p = airPlanner();
    const auto sim = surfaceSim(p);
    Trevanorner::Recorder rec;
    rec.profileOn = true;
    // 60 m at 18 m/min: 20 sub-steps of ten seconds, the end left to the caller.
    p.sampleTravel(sim, 60, 18, 0, rec);
    ASSERT_EQ(rec.profile.size(), 19u);
    for (std::size_t i = 0; i < rec.profile.size(); ++i) {
        EXPECT_NEAR(rec.profile[i].depthM, 3.0 * static_cast<double>(i + 1), 1e-9) << i;
        EXPECT_NEAR(rec.profile[i].timeMin, (i + 1) / 6.0, 1e-9) << i;
        EXPECT_TRUE(rec.profile[i].pHe.has_value());
    }
    EXPECT_EQ(sim, surfaceSim(p));

    Trevanorner::Recorder tiny;
    tiny.profileOn = true;
    p.sampleTravel(sim, 0.1, 18, 0, tiny);
    EXPECT_TRUE(tiny.profile.empty());
}

} // namespace ostrakel_tests::planner_travel_test_cpp
