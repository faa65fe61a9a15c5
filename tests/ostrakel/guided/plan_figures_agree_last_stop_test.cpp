// The shallowest stop of a plan is the last stop the diver chose, whatever the water, the altitude
// or the units.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_last_stop_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

// Plans guided, cave and technical dives under sixteen combinations of water, altitude, units and
// last stop, and checks that the shallowest stop lies at the chosen depth. The guided test goes
// through the interview tree and the mapper; the technical one fills a plan input and calls the
// planner directly. Both search the resulting steps for the shallowest stop and print the whole
// table on failure. Units must be scoped before any depth is rounded, since the rounding call is
// not told which system applies.
std::optional<double> shallowestStop(const std::vector<PlanStep>& steps) {
    std::optional<double> found;
    for (const auto& step : steps) {
        // Stops at the surface are left out, as a depth of 0 would otherwise win over every real
        // stop. The result stays empty when the dive has none.
        if (step.kind == StepKind::stop && step.startDepth > 1e-6 &&
            (!found || step.startDepth < *found)) {
            found = step.startDepth;
        }
    }
    return found;
}

std::string table(const std::vector<PlanStep>& steps) {
    std::string out;
    for (const auto& s : steps) {
        out += std::string(toString(s.kind)) + " " + std::to_string(s.startDepth) + " -> " +
               std::to_string(s.endDepth) + ", " + std::to_string(s.durationMin) + " min\n";
    }
    return out;
}

struct Where {
    WaterType water;
    double altitudeM;
    UnitSystem units;
    double lastStopM;

    // Identifies the failing combination in messages; the casts drop the decimals, which loses
    // nothing for the whole metres used here.
    std::string name() const {
        return std::string(water == WaterType::salt ? "salt" : "fresh") + " at " +
               std::to_string(static_cast<int>(altitudeM)) + " m, " +
               (units == UnitSystem::metric ? "metric" : "imperial") + ", last stop " +
               std::to_string(static_cast<int>(lastStopM)) + " m";
    }
};

// Two choices for each of four conditions give 16 entries.
std::vector<Where> everywhere() {
    std::vector<Where> out;
    for (const WaterType water : {WaterType::salt, WaterType::fresh}) {
        for (const double altitude : {0.0, 1500.0}) {
            for (const UnitSystem units : {UnitSystem::metric, UnitSystem::imperial}) {
                for (const double lastStop : {3.0, 6.0}) {
                    out.push_back({water, altitude, units, lastStop});
                }
            }
        }
    }
    return out;
}

TEST(PlanFiguresAgree, TheShallowestStopIsTheChosenLastStop) {
    // A walk chose a last stop of 6 m on a cave line entered at 9 m and read "5 m 33:52": the
    // swim out had cleared the way to 5 m, and the safety stop took the diver there before the
    // stop he still owed.
    struct Case {
        const char* name;
        ProvMode mode;
        double depthM;
        double timeMin;
        // Absent for the guided dives, which leave it out of their rows. An entry of 0.0 is still
        // a value, so cave lines from the surface are planned by route too.
        std::optional<double> entryM{};
    } const plans[] = {
        {"cave line 1 000 m at 20.4 m from the surface", ProvMode::vizu, 20.4, 134, 0.0},
        {"cave line 1 000 m at 17.4 m from the surface", ProvMode::vizu, 17.4, 134, 0.0},
        {"cave line 1 000 m at 20.4 m from 6 m", ProvMode::vizu, 20.4, 134, 6.0},
        {"cave line 1 000 m at 20.4 m from 9 m", ProvMode::vizu, 20.4, 134, 9.0},
        {"cave line 1 000 m at 17.4 m from 9 m", ProvMode::vizu, 17.4, 134, 9.0},
        {"guided 45 m / 25 min", ProvMode::ocTech, 45, 25},
        {"guided 21 m / 60 min", ProvMode::ocTech, 21, 60},
        {"guided 15 m / 120 min", ProvMode::ocTech, 15, 120},
    };
    for (const auto& plan : plans) {
        for (const auto& where : everywhere()) {
            const tests::ScopedUnits units(where.units);
            const tests::ScopedLanguage language("en");
            const std::string name = std::string(plan.name) + ", " + where.name();
            const double depth = Units::roundDefault(plan.depthM, UnitQuantity::depth);
            auto tree =
                withRows(plan.mode, {row("Air", {}, 12.0, 2, "bottom")}, depth, plan.timeMin);
            // Tests whether an entry depth was given, not whether it is above zero. The tree built
            // above is then replaced completely, which is why depth and time are set again.
            if (plan.entryM) {
                // Planned as the walk did: the route sets the time, the gas is picked for it.
                tree = Duzedurid::setRoute(Duzedurid::newTree(ProvMode::vizu),
                                           Units::roundDefault(*plan.entryM, UnitQuantity::depth),
                                           1000.0);
                tree.answers.depth = depth;
                tree.answers.time = plan.timeMin;
                tree.answers.gasRule = TurnRule::thirds;
                tree.answers.branch = GasBranch::calc;
            }
            // Set after the branch, so the replaced tree gets the last stop and the altitude as
            // well.
            tree.answers.lastStop = where.lastStopM;
            tree.answers.altitudeM = where.altitudeM;
            auto c = context(where.units);
            // The altitude goes into the environment as well as into the answers, so both describe
            // the same place; the water is set only here.
            c.env = DiveEnvironment(where.altitudeM, where.water);
            const auto run = DuzeduridMapper::run(tree, c);
            // A cave run carries its schedule in its own plan, so the steps come from there when
            // it exists.
            const auto& steps = run.vizu ? run.vizu->plan.steps : run.result.steps;
            const auto stop = shallowestStop(steps);
            ASSERT_TRUE(stop) << name << "\n" << table(steps);
            // The expected depth is the one planned with in this unit system, which need not be
            // exactly the 3 or 6 m put into the answers.
            const double chosen =
                Units::planningSettings(run.input.settings, where.units).lastStopDepth;
            EXPECT_NEAR(*stop, chosen, 1e-6) << name << "\n" << table(steps);
        }
    }
}

TEST(PlanFiguresAgree, TheTechnicalPlannersShallowestStopIsTheChosenLastStop) {
    // Bottom times that leave a small obligation: one whose ascent clears the safety depth before
    // the last stop is due is among them.
    std::size_t stopped = 0;
    for (const auto& where : everywhere()) {
        // Nineteen bottom times in each of 16 places make 304 plans.
        for (double minutes = 30; minutes <= 120; minutes += 5) {
            const tests::ScopedUnits units(where.units);
            const tests::ScopedLanguage language("en");
            auto input = PlanInput::sampleTech();
            input.env = DiveEnvironment(where.altitudeM, where.water);
            // Keeps only the first cylinder, which becomes air, so no deco gas shortens the stops.
            // The sample must hold at least one cylinder for this range to be valid.
            input.cylinders.erase(input.cylinders.begin() + 1, input.cylinders.end());
            input.cylinders.front().gas = Gas::air;
            input.levels.front().depthM = Units::roundDefault(18, UnitQuantity::depth);
            input.levels.front().durationMin = minutes;
            input.settings.lastStopDepth = where.lastStopM;
            // Converted after the last stop is set, so the chosen depth is adapted to the units
            // along with the other settings.
            input.settings = Units::planningSettings(input.settings, where.units);
            const auto result = Planning::plan(input);
            const std::string name =
                where.name() + ", 18 m for " + std::to_string(static_cast<int>(minutes)) + " min";
            // A plan without stops has nothing to compare and is passed over, not failed.
            if (const auto stop = shallowestStop(result.steps)) {
                ++stopped;
                EXPECT_NEAR(*stop, input.settings.lastStopDepth, 1e-6) << name << "\n"
                                                                       << table(result.steps);
            }
        }
    }
    // Without this floor the test would pass even if no plan had a stop. It counts over all places
    // together, so it does not prove one stop in each.
    EXPECT_GE(stopped, 16u);
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_last_stop_test_cpp
