// A level typed as its time at depth holds one figure in the guided and the technical planner:
// the schedule's row and the slate of each give it alike, in metric and in imperial.
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::plan_figures_agree_typed_level_test_cpp {

namespace {

using namespace ostrakel;

/// The duration column's text of the result's one level row; empty without one.
std::string levelHold(const PlanResult& result) {
    const auto steps = ScheduleDisplay::steps(result);
    const auto times = PlanFormatter::scheduleTimes(steps);
    std::string hold;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].kind == StepKind::level) {
            EXPECT_TRUE(hold.empty()) << "more than one level row";
            hold = times.duration[i];
        }
    }
    return hold;
}

TEST(PlanFiguresAgree, BothPlannersHoldATypedTimeAtDepthAlike) {
    const struct {
        const char* name;
        UnitSystem units;
        double depthShown;
        /// The level ends on the next whole minute of run time: 25 minutes at depth after a
        /// descent of 3:20 hold to 29:00.
        const char* hold;
    } cases[] = {
        {"60 m, 25 min", UnitSystem::metric, 60, "25:40"},
        {"200 ft, 25 min", UnitSystem::imperial, 200, "25:40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tests::ScopedUnits units(c.units);
        const tests::ScopedLanguage language("en");
        const double depthM = Units::metricFromDisplay(c.depthShown, UnitQuantity::depth);
        // The diver's settings as a new plan takes them: 60 ft/min down in imperial.
        const PlanSettings diver =
            PlanDefaults{}.appliedToNew(PlanInput::sampleTech(), {}).settings;
        DuzeduridContext context(diver, DiveEnvironment(0, WaterType::salt));
        context.newId = [] { return Uuid::random(); };
        auto tree = Duzedurid::newTree(ProvMode::ocTech);
        tree.answers.depth = depthM;
        tree.answers.time = 25;
        const auto guided = DuzeduridMapper::run(tree, context);
        ASSERT_FALSE(guided.result.error) << *guided.result.error;

        // The technical planner's time field on the same dive, gases and settings.
        PlanInput tech = guided.input;
        tech.levels = {DiveLevel(Uuid::random(), depthM, 0, tech.levels.front().cylinderIndex)};
        tech = tech.withExposure(25, 0);
        EXPECT_DOUBLE_EQ(tech.levels.front().durationMin, guided.input.levels.front().durationMin);
        const auto techResult = Planning::plan(tech);
        ASSERT_FALSE(techResult.error) << *techResult.error;

        EXPECT_EQ(levelHold(guided.result), c.hold);
        EXPECT_EQ(levelHold(techResult), c.hold);
        for (const std::string& slate :
             {PlanFormatter::slate(guided.input, guided.input.name, guided.result, nullptr, {}),
              PlanFormatter::slate(tech, tech.name, techResult, nullptr, {})}) {
            EXPECT_NE(slate.find(std::string(c.hold) + " "), std::string::npos) << slate;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_typed_level_test_cpp
