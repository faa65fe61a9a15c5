// A set carried over from the last plan, a kit or the full form comes back as its count of
// cylinders and the size of one, never as one cylinder no row takes, and plans as it did.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/guided/duzedurid_full_form.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_carried_set_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// The walk's last plan: 60 m for 25 min with the set the planner proposed, its bottom gas
/// made `gas` in one cylinder of `litres` when given.
PlanInput lastPlan(UnitSystem units, std::optional<std::pair<Gas, double>> bottom) {
    auto tree = Duzedurid::newTree(ProvMode::ocTech);
    tree.answers.depth = 60;
    tree.answers.time = 25;
    tree.answers.branch = GasBranch::calc;
    auto plan = DuzeduridMapper::run(tree, context(units)).input;
    if (bottom) {
        for (auto& c : plan.cylinders) {
            if (c.role == GasRole::bottom) {
                c.gas = bottom->first;
                c.volumeL = bottom->second;
            }
        }
    }
    return plan;
}

TEST(PlanFiguresAgree, TheLastPlansSetComesBackAsItsCylindersAndPlansAsItDid) {
    struct Case {
        const char* name;
        std::optional<std::pair<Gas, double>> bottom;
        std::int64_t count; ///< of the bottom row
    } const cases[] = {
        {"proposed quad", std::nullopt, 4},
        {"three of 11.1 L", std::pair{Gas::trimix(18, 45), 33.3}, 3},
    };
    for (const auto units : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits scoped(units);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (units == UnitSystem::metric ? " · metric" : " · imperial"));
            const PlanInput plan = lastPlan(units, c.bottom);
            auto ctx = context(units);
            ctx.lastOfMode = [plan](ProvMode) { return std::optional(plan); };
            auto asLast = Duzedurid::newTree(ProvMode::ocTech);
            asLast.answers.depth = 60;
            asLast.answers.time = 25;
            asLast.answers.branch = GasBranch::last;
            const auto before = DuzeduridMapper::run(asLast, ctx);
            ASSERT_FALSE(before.result.error);

            const auto rows = DuzeduridGasFork::fromPlan(plan);
            ASSERT_FALSE(rows.empty());
            const auto bottom =
                std::find_if(plan.cylinders.begin(), plan.cylinders.end(),
                             [](const Cylinder& k) { return k.role == GasRole::bottom; });
            ASSERT_NE(bottom, plan.cylinders.end());
            EXPECT_EQ(rows.front().count, c.count);
            EXPECT_NEAR(rows.front().volumeL.value_or(0) * double(c.count), bottom->volumeL, 1e-6);
            EXPECT_LE(rows.front().volumeL.value_or(0), ManualGas::maxVolumeL);
            auto byHand = Duzedurid::setManual(asLast, rows);
            byHand.answers.branch = GasBranch::manual;
            EXPECT_TRUE(DuzeduridMapper::unreadableAnswers(byHand).empty());
            const auto after = DuzeduridMapper::run(byHand, ctx);
            ASSERT_FALSE(after.result.error);
            EXPECT_EQ(after.summary.runtime, before.summary.runtime);
            EXPECT_NEAR(after.summary.cns, before.summary.cns, 1e-9);
            ASSERT_EQ(after.summary.gas.size(), before.summary.gas.size());
            for (std::size_t i = 0; i < after.summary.gas.size(); ++i) {
                EXPECT_EQ(after.summary.gas[i].count,
                          i == 0 ? c.count : before.summary.gas[i].count);
                EXPECT_NEAR(after.summary.gas[i].needed, before.summary.gas[i].needed, 1e-6);
                EXPECT_NEAR(after.summary.gas[i].endPressure, before.summary.gas[i].endPressure,
                            1e-6);
            }
        }
    }
}

TEST(PlanFiguresAgree, AKitOrAnEditedSetComesBackAsItsCylinders) {
    const auto units = UnitSystem::metric;
    const PlanInput plan = lastPlan(units, std::pair{Gas::trimix(18, 45), 33.3});
    auto tree = Duzedurid::newTree(ProvMode::ocTech);
    tree.answers.depth = 60;

    // A kit saved from the plan seeds the rows with the set as it was.
    const EquipmentKit kit("kit", BreathingMode::oc, plan.cylinders, 3, 200);
    const auto seeded = DuzeduridGasFork::seedManual(tree, {kit}, context(units).env);
    ASSERT_FALSE(seeded.empty());
    EXPECT_EQ(seeded.front().count, 3);
    EXPECT_NEAR(seeded.front().volumeL.value_or(0), 11.1, 1e-9);

    // A set made in the full form comes back to the rows the same way.
    auto opened = plan;
    for (auto& c : opened.cylinders) {
        if (c.role == GasRole::bottom) {
            c.volumeL = 12;
        }
    }
    const auto edited = DuzeduridFullForm::rows(tree, opened, plan);
    ASSERT_TRUE(edited && !edited->empty());
    EXPECT_EQ(edited->front().count, 3);
    EXPECT_NEAR(edited->front().volumeL.value_or(0), 11.1, 1e-9);
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_carried_set_test_cpp
