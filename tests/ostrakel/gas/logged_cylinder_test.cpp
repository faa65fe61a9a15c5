// Logged cylinders made from a plan's cylinders.
#include "ostrakel/gas/logged_cylinder.hpp"

#include "ostrakel/model/plan_input.hpp"

#include <gtest/gtest.h>

using namespace ostrakel;

namespace {

// The fixed 210 bar differs from the 200 bar expected below for the oxygen entry that no planned
// cylinder stands behind, so the two sources of a start pressure can be told apart.
Cylinder cylinder(GasRole role, Gas gas, double volumeL, bool enabled = true) {
    return Cylinder(Uuid::random(), gas, role, volumeL, 210, enabled);
}

TEST(LoggedCylinderFromPlan, UsesTwinsAndTheOxygenSupply) {
    PlanInput plan = PlanInput::sampleTech();
    plan.cylinders = {cylinder(GasRole::bottom, Gas::trimix(21, 35), 20),
                      cylinder(GasRole::deco, Gas::oxygen, 7),
                      cylinder(GasRole::deco, Gas::nitrox(50), 7, false)};
    // The plan gives 20 L for the whole twin set, while a logged volume is per cylinder: 20 / 2 =
    // 10 L. The disabled nitrox entry drops out, which leaves two of the three.
    plan.cylinders[0].body = CylinderBody{.modelId = "twin-2x10-232"};
    auto logged = LoggedCylinder::fromPlan(plan);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_TRUE(logged[0].twin);
    EXPECT_EQ(logged[0].volumeL, 10);
    EXPECT_EQ(logged[0].startBar, 210);
    EXPECT_FALSE(logged[0].endBar);
    EXPECT_EQ(logged[1].use, CylinderUse::deco); // oxygen on open circuit is a deco gas
    EXPECT_NE(logged[0].id, logged[1].id);

    plan.settings.mode = BreathingMode::ccr;
    logged = LoggedCylinder::fromPlan(plan);
    EXPECT_EQ(logged[1].use, CylinderUse::oxygen);
    EXPECT_EQ(logged.size(), 2u);

    // No oxygen cylinder is planned here, yet two planned cylinders give three logged ones: an
    // oxygen entry of 3 L at 200 bar is put ahead of them.
    plan.cylinders = {cylinder(GasRole::diluent, Gas::air, 3),
                      cylinder(GasRole::bailout, Gas::nitrox(32), 7)};
    logged = LoggedCylinder::fromPlan(plan);
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0].use, CylinderUse::oxygen);
    EXPECT_EQ(logged[0].volumeL, 3);
    EXPECT_EQ(logged[0].startBar, 200);
    EXPECT_EQ(logged[0].gas, Gas::oxygen.name());
    EXPECT_EQ(logged[1].use, CylinderUse::diluent);
    EXPECT_EQ(logged[2].use, CylinderUse::bailout);
}

} // namespace
