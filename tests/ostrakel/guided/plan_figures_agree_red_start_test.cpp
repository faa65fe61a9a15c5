// The red zone of a cave plan starts at the nearest turn the out-of-gas check fails, never past
// a nearer one, on open circuit and on a rebreather's bailout, in either unit system.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel_tests::plan_figures_agree_red_start_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// Finer than the whole metres the turn is told in, so a failure between them shows.
constexpr double sweepM = 0.25;

/// 400 m at 70 ft on 36 L of Tx21/35 with the advised stages and an EAN50 deco cylinder of
/// `decoL`: its last stop grows by a whole minute each time the exit's surfacing minute ticks
/// over, so the check fails and passes again every few metres of turn.
PlanInput openCircuit(double decoL) {
    PlanInput plan = newPlanLine(400, 70 * 0.3048, 36);
    for (auto& cylinder : plan.cylinders) {
        if (cylinder.role == GasRole::deco) {
            cylinder.volumeL = decoL;
        }
    }
    plan = Vizu::withCompiledLevels(plan);
    return Vizu::withCompiledLevels(
        VizuStageAdvisor::applyAll(VizuStageAdvisor::advise(plan), plan));
}

/// 200 m to 30 m on a rebreather bailing out on air and an EAN50 cylinder of `decoL`.
PlanInput rebreather(double decoL) {
    return Vizu::withCompiledLevels(ostrakel::testing::ccrLine(11.1, decoL));
}

/// Whether a turn at `distanceM` survives every buddy out-of-gas case it must: the one at the
/// turn and each on the way out, as the engine's own rows judge them.
std::function<bool(double)> openCircuitCheck(const PlanInput& input) {
    const auto ready = Vizu::prepared(input);
    EXPECT_TRUE(ready.input) << ready.error.value_or("");
    const PlanInput prepared = ready.input.value_or(input);
    return [prepared](double distanceM) {
        const VizuPlan& cave = *prepared.vizu;
        const VizuPlan cut = VizuRoute::truncate(cave, distanceM);
        const auto last = static_cast<std::int64_t>(cut.points.size()) - 1;
        const auto rows =
            Vizu::outOfGas(prepared, cut, VizuRoute::bottomCylinder(prepared, cave),
                           VizuRoute::stageCylinders(prepared, cave), {}, std::nullopt);
        return std::ranges::all_of(rows, [&](const Vizu::ScenarioRow& row) {
            return row.ok || (row.inbound && row.point != last);
        });
    };
}

/// Whether the bailout from a loop failure at `distanceM` on the way in gets the diver out.
std::function<bool(double)> rebreatherCheck(const PlanInput& input) {
    auto checks = Vizu::CcrChecks::make(input, Vizu::defaultTeam(input));
    EXPECT_TRUE(checks);
    const auto mode = input.vizu->bailout.effectiveMode();
    const double targetM = input.vizu->points.back().distanceM;
    return [checks = std::make_shared<Vizu::CcrChecks>(*checks), mode, targetM](double at) {
        const auto run = at >= targetM - 1e-9 ? checks->runAt(std::nullopt, std::nullopt)
                                              : checks->runAt(at, std::nullopt);
        return !run->result.error && checks->margin(*run, at, mode).ratio >= -1e-9;
    };
}

struct Case {
    const char* name;
    bool ccr;
    double decoL;
    /// How far the metric and imperial red starts may lie apart: the imperial stops keep a
    /// 10 ft grid and surface these exits a minute later, which moves the minute ticks by up to
    /// one minute of swim in and out (7.5 m here). Absent where that minute alone runs the deco
    /// cylinder dry from the entry in imperial while the metric plan holds far in.
    std::optional<double> apartM;
};

const Case cases[] = {
    {"open circuit, EAN50 of 0.5 L", false, 0.5, 0.0},
    {"open circuit, EAN50 of 0.55 L", false, 0.55, 7.5},
    {"open circuit, EAN50 of 0.7 L", false, 0.7, std::nullopt},
    {"open circuit, EAN50 of 0.8 L", false, 0.8, 0.0},
    {"rebreather, EAN50 of 2 L", true, 2, 0.0},
    {"rebreather, EAN50 of 3 L", true, 3, 0.0},
    {"rebreather, EAN50 of 3.5 L", true, 3.5, 0.0},
    // Gas to spare far in, then bands: in metric a bailout at 58 m passes past a failure at 56 m,
    // and with 9 L one from 130 m to 145 m passes past a failure at 86 m.
    {"rebreather, EAN50 of 7 L", true, 7, 7.5},
    {"rebreather, EAN50 of 9 L", true, 9, 0.0},
};

} // namespace

TEST(PlanFiguresAgree, TheRedZoneStartsAtTheNearestTurnTheCheckFails) {
    // The walk found one plan red from 116 m in metric and from the entry in imperial: the check
    // failed at 5 m already, and a search that bisected the line landed on a farther edge.
    for (const auto& c : cases) {
        std::vector<double> starts;
        for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
            const tests::ScopedUnits units(system);
            const tests::ScopedLanguage language("en");
            const std::string name =
                std::string(c.name) + (system == UnitSystem::metric ? ", metric" : ", imperial");
            const PlanInput input = c.ccr ? rebreather(c.decoL) : openCircuit(c.decoL);
            const auto result = checked(input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            const auto track = VizuTrack::of(result);
            ASSERT_TRUE(track) << name;
            const auto verdict = VizuVerdict::shown(*track, result);
            ASSERT_EQ(verdict.level, VizuVerdict::Level::red) << name << ": " << verdict.headline;
            double start = 0;
            if (c.ccr) {
                ASSERT_TRUE(result.ccrTurn && result.ccrTurn->beforeTarget) << name;
                start = result.ccrTurn->atM;
            } else {
                ASSERT_TRUE(track->redFromM()) << name;
                start = *track->redFromM();
                ASSERT_TRUE(result.turn) << name;
                EXPECT_DOUBLE_EQ(result.turn->maxPenetrationM, start) << name;
            }
            // The headline names that one start, or says the plan fails from the entry.
            const bool entry = start <= input.vizu->points.front().distanceM + 1e-6;
            if (!entry) {
                EXPECT_TRUE(contains(verdict.headline, VizuFormat::metres(start)))
                    << name << ": " << verdict.headline;
            }
            const auto passes = c.ccr ? rebreatherCheck(input) : openCircuitCheck(input);
            for (double d = sweepM; d < start - 1e-9; d += sweepM) {
                EXPECT_TRUE(passes(d)) << name << ": red from " << start << " m, fails at " << d;
            }
            EXPECT_FALSE(passes(start + 1)) << name << ": passes a metre past its red start";
            starts.push_back(start);
        }
        if (c.apartM && starts.size() == 2) {
            EXPECT_LE(std::abs(starts[0] - starts[1]), *c.apartM + 1e-6)
                << c.name << ": red from " << starts[0] << " m in metric, " << starts[1]
                << " m in imperial";
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_red_start_test_cpp
