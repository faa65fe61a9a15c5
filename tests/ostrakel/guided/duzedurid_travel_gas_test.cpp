// The gas set picked automatically: a travel trimix is switched to on the way up, never at the
// bottom where its ppO2 is above the bottom limit; a set whose plan fails is never recommended.
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel_tests::duzedurid_travel_gas_test_cpp {

namespace {

using namespace ostrakel;

constexpr double footM = 0.3048;

DuzeduridContext context() {
    PlanSettings s;
    s.bottomPpO2Max = 1.4;
    s.decoSwitchPpO2 = 1.6;
    return DuzeduridContext(s, DiveEnvironment(0, WaterType::salt));
}

ModeTree tree(double depthM, double minutes) {
    auto t = Duzedurid::newTree(ProvMode::ocTech);
    t.answers.depth = depthM;
    t.answers.time = minutes;
    t.answers.gfLow = 30;
    t.answers.gfHigh = 70;
    t = Duzedurid::setCalcPick(t, CalcPick::optimal);
    t.answers.branch = GasBranch::calc;
    return t;
}

bool carries(const PlanInput& input, const Gas& gas) {
    return std::any_of(input.cylinders.begin(), input.cylinders.end(), [&](const Cylinder& c) {
        return c.enabled && std::abs(c.gas.fO2 - gas.fO2) < 0.005 &&
               std::abs(c.gas.fHe - gas.fHe) < 0.005;
    });
}

} // namespace

TEST(DuzeduridTravelGas, NoSwitchAtTheBottomAroundTheDeepBand) {
    struct Case {
        const char* name;
        UnitSystem units;
        double depthM;
        bool travelGas; ///< the set carries the agency's deep trimix
    };
    // Tx21/35 is taken wherever its ppO2 is within 1.63 bar: from 66.8 m up on the 3 m grid,
    // from 65.3 m up on the 10 ft grid (its switch at 210 ft holds 1.57 bar).
    const Case cases[] = {
        {"60 m", UnitSystem::metric, 60, false},
        {"61 m", UnitSystem::metric, 61, false},
        {"62 m", UnitSystem::metric, 62, false},
        {"66 m", UnitSystem::metric, 66, false},
        {"67 m", UnitSystem::metric, 67, true},
        {"70 m", UnitSystem::metric, 70, true},
        {"195 ft", UnitSystem::imperial, 195 * footM, false},
        {"201 ft", UnitSystem::imperial, 201 * footM, false},
        {"210 ft", UnitSystem::imperial, 210 * footM, false},
        {"220 ft", UnitSystem::imperial, 220 * footM, true},
        {"230 ft", UnitSystem::imperial, 230 * footM, true},
    };
    for (const auto& c : cases) {
        const tests::ScopedUnits units(c.units);
        const auto ctx = context();
        const auto run = DuzeduridMapper::run(tree(c.depthM, 25), ctx);
        ASSERT_FALSE(run.result.steps.empty()) << c.name;
        EXPECT_EQ(carries(run.input, Gas(0.21, 0.35)), c.travelGas) << c.name;
        EXPECT_TRUE(carries(run.input, Gas(0.5, 0))) << c.name;
        EXPECT_TRUE(carries(run.input, Gas::oxygen)) << c.name;
        const double bottomLimit = DuzeduridMapper::settings(tree(c.depthM, 25), ctx).bottomPpO2Max;
        for (const auto& step : run.result.steps) {
            if (step.kind != StepKind::gasSwitch) {
                continue;
            }
            // A gas switched to at the bottom must be one the diver may breathe there.
            EXPECT_TRUE(step.startDepth < c.depthM - 1e-6 || step.ppO2 <= bottomLimit + 0.03)
                << c.name << ": " << step.gasName << " at " << step.startDepth;
        }
        // The schedule keeps no hold at the bottom depth after the bottom time.
        const auto level =
            std::find_if(run.result.steps.begin(), run.result.steps.end(),
                         [](const PlanStep& s) { return s.kind == StepKind::level; });
        ASSERT_NE(level, run.result.steps.end()) << c.name;
        const auto next = std::next(level);
        if (next != run.result.steps.end()) {
            EXPECT_LT(std::min(next->startDepth, next->endDepth), c.depthM - 1e-6)
                << c.name << ": " << next->gasName;
        }
        // Without the deep trimix no warning calls a gas the agency's standard mix.
        for (const auto& w : c.travelGas ? std::vector<std::string>{} : run.summary.warnings) {
            EXPECT_EQ(w.find("\"id\":1428,"), std::string::npos) << c.name << ": " << w;
            EXPECT_EQ(w.find("\"id\":1431,"), std::string::npos) << c.name << ": " << w;
        }
    }
}

TEST(DuzeduridTravelGas, ASetOverTheOxygenClockIsNotRecommended) {
    // 201 ft for 25 min: every set goes past CNS 100 %, so none is offered as passing.
    for (const auto units : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits scoped(units);
        const auto cards = DuzeduridGasFork::calcCards(tree(201 * footM, 25), context());
        ASSERT_FALSE(cards.empty());
        for (const auto& card : cards) {
            EXPECT_GT(PlanFormatter::cnsPercent(card.summary.cns), 100);
            EXPECT_FALSE(card.passes());
        }
        EXPECT_FALSE(DuzeduridGasFork::recommendedPick(cards));
        EXPECT_TRUE(DuzeduridGasFork::noCardPassesText(cards));
    }
}

TEST(DuzeduridTravelGas, AHandPickedTrimixAtTheBottomIsNotCalledTheAgencysMix) {
    // At 201 ft the agency's set holds no deep trimix: a Tx21/35 the diver takes at the bottom
    // is judged by the density limit, not excused as the standard mix for the depth.
    const auto row = [](std::string gas, std::optional<double> switchM, std::string_view role) {
        ManualGas r{std::move(gas), switchM, 11.1, 1, 200.0};
        r.role = std::string(role);
        return r;
    };
    auto t = tree(201 * footM, 25);
    t = Duzedurid::setManual(t, {row("Tx18/44", std::nullopt, ManualGas::roleBottom),
                                 row("Tx21/35", 66, ManualGas::roleDeco),
                                 row("EAN50", 21, ManualGas::roleDeco)});
    t.answers.branch = GasBranch::manual;
    const auto run = DuzeduridMapper::run(t, context());
    const auto has = [&](std::string_view id) {
        return std::any_of(
            run.summary.warnings.begin(), run.summary.warnings.end(), [&](const std::string& w) {
                return w.find("Tx21/35") != std::string::npos && w.find(id) != std::string::npos;
            });
    };
    EXPECT_FALSE(has("\"id\":1428,"));
    EXPECT_FALSE(has("\"id\":1431,"));
    EXPECT_TRUE(has("\"id\":22701,"));
}

} // namespace ostrakel_tests::duzedurid_travel_gas_test_cpp
