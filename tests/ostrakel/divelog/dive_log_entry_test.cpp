// The draft of a logged dive from a plan.
#include "ostrakel/divelog/dive_log_entry.hpp"

#include "ostrakel/deco/planning.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <gtest/gtest.h>

using namespace ostrakel;

namespace {

PlanInput twoLevels() {
    PlanInput plan = PlanInput::sampleTech();
    plan.levels = {DiveLevel(Uuid::random(), 30, 20, 0), DiveLevel(Uuid::random(), 20, 10, 0)};
    return plan;
}

TEST(DiveLogEntryDraft, DepthAndTimeFromLevelsOrResult) {
    const PlanInput plan = twoLevels();
    const DiveLogEntry fromLevels = DiveLogEntry::from(plan, nullptr);
    EXPECT_EQ(fromLevels.maxDepthM, 30);
    EXPECT_EQ(fromLevels.durationMin, 30);
    EXPECT_EQ(fromLevels.site, plan.name);
    EXPECT_EQ(fromLevels.planId, plan.id);
    EXPECT_EQ(fromLevels.mode, plan.settings.mode);

    PlanResult failed = Planning::failure(plan, "no");
    failed.maxDepthM = 41;
    failed.runtimeMin = 77;
    const DiveLogEntry withError = DiveLogEntry::from(plan, &failed);
    EXPECT_EQ(withError.durationMin, 30);
    EXPECT_EQ(withError.maxDepthM, 41);
    failed.error.reset();
    EXPECT_EQ(DiveLogEntry::from(plan, &failed).durationMin, 77);
}

TEST(DiveLogEntryDraft, WaterDensityOnlyWithCylinderBodies) {
    PlanInput plan = twoLevels();
    plan.env = DiveEnvironment(0, WaterType::salt);
    for (auto& c : plan.cylinders) {
        c.body.reset();
    }
    EXPECT_FALSE(DiveLogEntry::from(plan, nullptr).waterDensity);
    plan.cylinders[0].body = CylinderBody{.modelId = "twin-2x10-232"};
    EXPECT_EQ(DiveLogEntry::from(plan, nullptr).waterDensity, 1.03);
}

} // namespace
