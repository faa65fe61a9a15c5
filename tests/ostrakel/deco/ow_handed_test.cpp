// New open-water rebreather plans size their bailout at the end of the bottom time.
#include "ostrakel/deco/ow_handed.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::ow_handed_test_cpp {

using namespace ostrakel;

TEST(OwHanded, NewRebreatherPlan) {
    const auto ccr = PlanInput::sampleCCR();
    EXPECT_EQ(OwHanded181::newCcr(ccr, true).settings.bailoutTurnPoint, false);
    EXPECT_EQ(OwHanded181::newCcr(ccr, false), ccr);
    const auto oc = PlanInput::sampleTech();
    EXPECT_EQ(OwHanded181::newCcr(oc, true), oc);
    auto cave = ccr;
    cave.vizu = VizuPlan{};
    EXPECT_EQ(OwHanded181::newCcr(cave, true), cave);
}

} // namespace ostrakel_tests::ow_handed_test_cpp
