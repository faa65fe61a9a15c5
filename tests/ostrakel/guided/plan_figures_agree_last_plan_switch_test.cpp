// Gases taken "as in the last plan" switch where that plan switched them and plan the same
// schedule, in either unit system and water: a switch at the limit's own stop is stored as the
// limit, which only the planner's allowance takes back to that stop.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/store/plan_record_codec.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_last_plan_switch_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

constexpr double footM = 0.3048;

struct TypedGas {
    const char* gas;
    double switchM;  ///< absent for the bottom gas
    double switchFt; ///< as typed in imperial
};

struct Case {
    const char* name;
    double depthM;
    double depthFt;
    std::vector<TypedGas> gases; ///< the bottom gas first, with no switch
};

std::vector<Case> cases() {
    return {
        {"O2 at its limit's stop", 45, 150, {{"Tx 21/35", 0, 0}, {"EAN50", 21, 70}, {"O2", 6, 20}}},
        {"switches chosen shallower than the limits",
         45,
         150,
         {{"Tx 21/35", 0, 0}, {"EAN50", 15, 50}, {"O2", 3, 10}}},
        {"three deco gases",
         60,
         200,
         {{"Tx 18/45", 0, 0}, {"EAN36", 30, 100}, {"EAN80", 9, 30}, {"O2", 6, 20}}},
    };
}

ModeTree typed(const Case& c, UnitSystem units, const char* water) {
    const bool metric = units == UnitSystem::metric;
    std::vector<ManualGas> rows;
    for (const TypedGas& g : c.gases) {
        const bool bottom = &g == &c.gases.front();
        const std::optional<double> at =
            bottom ? std::nullopt : std::optional(metric ? g.switchM : g.switchFt * footM);
        rows.push_back(row(g.gas, at, 11.1, 1, bottom ? "bottom" : "deco"));
    }
    auto tree = withRows(ProvMode::ocTech, rows, metric ? c.depthM : c.depthFt * footM, 25);
    tree.answers.gfLow = 30;
    tree.answers.gfHigh = 70;
    tree.answers.water = water;
    return tree;
}

} // namespace

TEST(PlanFiguresAgree, GasesAsInTheLastPlanSwitchWhereItDidAndPlanItsSchedule) {
    for (const auto units : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits scoped(units);
        for (const char* water : {"salt", "fresh"}) {
            for (const Case& c : cases()) {
                SCOPED_TRACE(std::string(c.name) + " · " + water +
                             (units == UnitSystem::metric ? " · metric" : " · imperial"));
                const auto ctx = context(units);
                const auto tree = typed(c, units, water);
                const auto saved = DuzeduridMapper::run(tree, ctx);
                ASSERT_FALSE(saved.result.error);
                const PlanInput stored =
                    planInputFromJson(toJson(saved.input, DateCoding::store), DateCoding::store);

                const auto rows = DuzeduridGasFork::fromPlan(stored);
                ASSERT_EQ(rows.size(), c.gases.size());
                const auto typedRows = *tree.answers.memory(GasBranch::manual).manual;
                for (std::size_t i = 1; i < rows.size(); ++i) {
                    SCOPED_TRACE(rows[i].gas);
                    ASSERT_TRUE(rows[i].switchDepth);
                    EXPECT_NEAR(*rows[i].switchDepth, *typedRows[i].switchDepth, 1e-6);
                }

                auto again = tree;
                again = Duzedurid::setManual(again, rows);
                again.answers.branch = GasBranch::manual;
                EXPECT_TRUE(DuzeduridMapper::unreadableAnswers(again).empty());
                const auto replanned = DuzeduridMapper::run(again, ctx);
                ASSERT_FALSE(replanned.result.error);
                EXPECT_EQ(replanned.result.steps, saved.result.steps);
                EXPECT_EQ(replanned.summary.runtime, saved.summary.runtime);
                EXPECT_EQ(replanned.summary.tts, saved.summary.tts);
                EXPECT_NEAR(replanned.summary.cns, saved.summary.cns, 1e-9);
            }
        }
    }
}

TEST(PlanFiguresAgree, AGasWithoutItsOwnSwitchLimitComesBackAtThePlansLimit) {
    // A plan made elsewhere may leave a deco cylinder to the plan's limit: read back, it
    // switches where the planner took it at that limit, not at a fixed 1.6 bar.
    struct Limit {
        double decoPpO2;
        double ean50M;
        double o2M;
    } const limits[] = {{1.6, 21, 6}, {1.4, 18, 3}};
    const tests::ScopedUnits scoped(UnitSystem::metric);
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.decoPpO2);
        auto plan = PlanInput::sampleTech();
        plan.env = DiveEnvironment(0, WaterType::salt);
        plan.settings.decoSwitchPpO2 = l.decoPpO2;
        const auto bottom = plan.cylinders.front();
        plan.cylinders = {bottom,
                          Cylinder(Uuid::random(), Gas::nitrox(50), GasRole::deco, 11.1, 200, true),
                          Cylinder(Uuid::random(), Gas::oxygen, GasRole::deco, 11.1, 200, true)};
        plan.levels.front().cylinderIndex = 0;
        const auto rows = DuzeduridGasFork::fromPlan(plan);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_NEAR(rows[1].switchDepth.value_or(-1), l.ean50M, 1e-9);
        EXPECT_NEAR(rows[2].switchDepth.value_or(-1), l.o2M, 1e-9);
    }
}

} // namespace ostrakel_tests::plan_figures_agree_last_plan_switch_test_cpp
