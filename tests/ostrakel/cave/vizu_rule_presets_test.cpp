#include "ostrakel/cave/vizu_rule_presets.hpp"

#include "ostrakel/cave/vizu_calc.hpp"
#include "ostrakel/cave/vizu_plan.hpp"
#include "ostrakel/cave/vizu_profile_text.hpp"
#include "ostrakel/cave/vizu_result.hpp"
#include "ostrakel/cave/vizu_route_kinds.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel {
namespace {

using namespace testing;

class VizuRulePresetsTest : public ::testing::Test {
protected:
    tests::ScopedLanguage language{"en"};
    tests::ScopedUnits units{UnitSystem::metric};
};

PlanInput atLevel(PlanInput input, VizuRuleLevel level,
                  std::optional<VizuRulePreset> preset = std::nullopt) {
    input.vizu.mutate().level = level;
    input.vizu.mutate().preset = preset;
    return input;
}

TEST_F(VizuRulePresetsTest, TableAndShares) {
    ASSERT_EQ(VizuRules::specs().size(), 11u);
    for (std::size_t i = 0; i < VizuRules::specs().size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(VizuRules::specs()[i].preset), i);
    }
    const PlanInput input = ocLine(); // one 12 L cylinder at 200 bar: 2400 L
    const auto& cave = *input.vizu;
    // a single small cylinder takes the single share; 4800 L cap the share at 1150 / 4800
    EXPECT_NEAR(VizuRules::effectiveShare(VizuRules::spec(VizuRulePreset::nssCavern), input, cave),
                1.0 / 3.0, 1e-12);
    EXPECT_NEAR(VizuRules::effectiveShare(VizuRules::spec(VizuRulePreset::tdiIntro), input, cave),
                1.0 / 3.0, 1e-12);
    PlanInput twin = input;
    twin.cylinders.push_back(cylinderOf(7, GasRole::bottom, Gas::air, 12, 200));
    EXPECT_NEAR(VizuRules::effectiveShare(VizuRules::spec(VizuRulePreset::nssCavern), twin, cave),
                1150.0 / 4800.0, 1e-12);
    EXPECT_NEAR(VizuRules::effectiveShare(VizuRules::spec(VizuRulePreset::tdiIntro), twin, cave),
                1.0 / 6.0, 1e-12);
    // the stage of ocLineWithStage is not back gas
    const PlanInput staged = ocLineWithStage();
    EXPECT_DOUBLE_EQ(VizuRules::startLitres(staged, *staged.vizu), 2400);
    // intro: nssApprentice caps at 1400 / 2400, tdiIntro 1/3, gueVizu1 2/9, practice 1/3
    EXPECT_EQ(VizuRules::defaultPreset(VizuRuleLevel::intro, input, cave),
              VizuRulePreset::gueVizu1);
    EXPECT_EQ(VizuRules::defaultPreset(VizuRuleLevel::cavern, input, cave),
              VizuRulePreset::nssCavern);
    EXPECT_EQ(VizuRules::defaultPreset(VizuRuleLevel::ccrVizu, input, cave),
              VizuRulePreset::practice);
    EXPECT_EQ(VizuRules::sourceLine(VizuRulePreset::utd),
              I18n::text(VizuProfileText::srcUtd) + " · " +
                  I18n::text(VizuProfileText::interpretation));
}

TEST_F(VizuRulePresetsTest, LevelIssues) {
    using P = VizuRulePreset;
    using L = VizuRuleLevel;
    const auto issues = [](const PlanInput& input) {
        return VizuRules::levelIssues(input, nullptr);
    };
    const PlanInput oc = ocLine(); // 300 m, deepest 30 m, 2400 L
    EXPECT_TRUE(issues(atLevel(oc, L::cavern, P::nssCavern)).size() > 0);
    {
        PlanInput plain = oc;
        plain.vizu.mutate().preset = P::nssCavern;
        EXPECT_TRUE(issues(plain).empty()) << "no level, no checks";
    }
    // depth: 30 m passes the cavern limit, 31 m does not; the default preset is nssCavern
    PlanInput shallow = atLevel(oc, L::cavern);
    shallow.vizu.mutate().points.resize(2); // 100 m at 15 m
    shallow.vizu.mutate().points[1].depthM = 30;
    shallow.vizu.mutate().points[1].distanceM = 50;
    EXPECT_TRUE(issues(shallow).empty());
    shallow.vizu.mutate().points[1].depthM = 31;
    EXPECT_EQ(issues(shallow),
              std::vector<std::string>{I18n::text(VizuProfileText::limDepth, "31 m",
                                                  I18n::text(VizuProfileText::levelCavern), "30 m",
                                                  I18n::text(VizuProfileText::srcNssCavern))});

    // turn share against gueVizu1's 2/9
    PlanInput gue = atLevel(oc, L::intro, P::gueVizu1);
    gue.vizu.mutate().points.back().depthM = 20;
    gue.cylinders[0].startPressureBar = 250; // above the 2800 L minimum
    const auto turn = issues(gue);
    ASSERT_EQ(turn.size(), 1u);
    EXPECT_EQ(turn[0],
              VizuExtraText::text("LIM_TURN", 33, "Thirds", I18n::text(VizuProfileText::levelIntro),
                                  22, I18n::text(VizuProfileText::srcGueVizu1)));
    gue.vizu.mutate().turnRule = TurnRule::sixth;
    EXPECT_TRUE(issues(gue).empty());

    // penetration 300 m passes nssApprentice, 300.5 m does not; a stage beyond the entry counts
    // once
    PlanInput apprentice = atLevel(ocLineWithStage(), L::intro, P::nssApprentice);
    apprentice.cylinders[0].startPressureBar = 250; // 3000 L
    apprentice.vizu.mutate().stages.push_back(stageOn(2, "P2"));
    const auto stages = issues(apprentice);
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0],
              I18n::text(VizuProfileText::limStages, I18n::text(VizuProfileText::levelIntro),
                         I18n::text(VizuProfileText::srcNssApprentice)));
    apprentice.vizu.mutate().points.back().distanceM = 300.5;
    EXPECT_EQ(issues(apprentice).size(), 2u);

    // start litres, grouped
    PlanInput full = atLevel(oc, L::fullVizu, P::nssVizu);
    full.vizu.mutate().points.back().depthM = 20;
    EXPECT_TRUE(issues(full).empty());
    full.cylinders[0].startPressureBar = 170;
    EXPECT_EQ(issues(full),
              std::vector<std::string>{I18n::text(
                  VizuProfileText::limStart, "2\u202F040", I18n::text(VizuProfileText::levelFull),
                  "2\u202F100", I18n::text(VizuProfileText::srcNssVizu))});

    // a stage zone counts as a restriction; a decompression stop fails a no-deco level
    PlanInput cavern = shallow;
    cavern.vizu.mutate().points[1].depthM = 20;
    cavern.vizu.mutate().stageZones = {StageZone{.fromM = 10, .toM = 20}};
    EXPECT_EQ(issues(cavern).size(), 1u);
    cavern.vizu.mutate().stageZones.clear();
    PlanResult withStop = Vizu::plan(oc).plan;
    for (auto& step : withStop.steps) {
        step.kind = StepKind::level;
    }
    EXPECT_TRUE(VizuRules::levelIssues(cavern, &withStop).empty());
    withStop.steps.back().kind = StepKind::stop;
    EXPECT_EQ(VizuRules::levelIssues(cavern, &withStop).size(), 1u);

    // rebreather: bailout litres, setpoint, mixed team
    PlanInput ccr = atLevel(ccrLine(), L::ccrVizu, P::nssCcr); // 11.1 × 200 + 5.5 × 200 = 3320 L
    ccr.settings.bottomSetpoint = 1.3;
    EXPECT_EQ(issues(ccr).size(), 1u);
    ccr.settings.bottomSetpoint = 1.4;
    ccr.vizu.mutate().ccr = VizuCcrLimits{.mixedTeam = true};
    EXPECT_EQ(issues(ccr).size(), 3u);
    ccr.vizu.mutate().bailout.margin = 2;
    EXPECT_EQ(issues(ccr).size(), 2u);
    EXPECT_TRUE(issues(atLevel(ccrLine(), L::ccrVizu, P::gueCcr)).empty());
}

} // namespace
} // namespace ostrakel
