// A cave plan's back gas is a twinset when its cylinder is a set, whatever the rules left unset:
// the rules' choice and the gas-loss check read the same answer.
#include "ostrakel/cave/engine/vizu_twinset.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace ostrakel_tests::vizu_twinset_test_cpp {

namespace {

using namespace ostrakel;

PlanInput caveWith(VizuKits::Kit kit, const std::function<void(PlanInput&)>& change = {}) {
    PlanInput cave = PlanDefaults{}.appliedToNew(PlanInput::sampleTech(), {});
    cave.vizu = ostrakel::testing::lineOf({{0, 5}, {100, 18}, {300, 18}});
    cave = VizuKits::apply(cave, kit);
    if (change) {
        change(cave);
    }
    return cave;
}

TEST(VizuTwinsets, TheBackCylinderSaysWhetherItIsASet) {
    const auto single = [](PlanInput& p) { p.cylinders.front().volumeL = 12; };
    const auto isolator = [](PlanInput& p) { p.vizu.mutate().twinset = VizuTwinset::isolator; };
    const struct {
        const char* name;
        PlanInput input;
        std::optional<VizuTwinset> twinset;
    } cases[] = {
        {"a twin with no rule", caveWith(VizuKits::Kit::back), VizuTwinset::unspecified},
        {"a twin on an isolator", caveWith(VizuKits::Kit::back, isolator), VizuTwinset::isolator},
        {"a single cylinder", caveWith(VizuKits::Kit::back, single), std::nullopt},
        {"a sidemount pair", caveWith(VizuKits::Kit::side), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.input.vizu);
        EXPECT_EQ(VizuTwinsets::of(c.input, *c.input.vizu), c.twinset);
        Vizu::CalcOptions options;
        options.checks = true;
        const auto result = Vizu::plan(c.input, options, VizuFullEngine::hooks());
        ASSERT_TRUE(result.stageCheck);
        // The half of a twinset lost is checked exactly where the plan carries one.
        EXPECT_EQ(result.stageCheck->twinset, c.twinset);
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_twinset_test_cpp
