// The inbound gas profile and the stage layout: gas to each distance, drops, zones, failures.
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::vizu_stage_profile_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using namespace ostrakel::VizuStageAdvisor;

namespace {

PlanInput flat(double depthM = 10, double lengthM = 200) {
    return inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200)},
                   lineOf({{0, depthM}, {lengthM, depthM}}));
}

const StageSize small{5.7, 207};

TEST(VizuStageProfile, GasToEachDistance) {
    PlanInput input = flat();
    // A primary reel laid at the entry.
    input.vizu.mutate().nav = VizuNav{};
    input.vizu.mutate().nav->primaryReel = true;
    ASSERT_EQ(VizuRoute::spoolsAt(*input.vizu)[0], 1);
    const VizuPlan& cave = *input.vizu;
    const InProfile p(input, cave, 20);
    const double p10 = input.env.pressureAtDepth(10);
    const double descent = 10 / 18.0 * (input.env.pressureAtDepth(0) + p10) / 2 * 20;
    // The descent and the primary reel laid at the entry.
    EXPECT_NEAR(p.cumAt[0], descent + 1 * 2.0 * 20 * p10, 1e-9);
    EXPECT_EQ(p.at(0), p.cumAt[0]);
    EXPECT_EQ(p.at(-5), p.cumAt[0]);
    EXPECT_NEAR(p.at(200), p.cumAt[1], 1e-9);
    EXPECT_NEAR(p.at(100), (p.cumAt[0] + p.cumAt[1]) / 2, 1e-9);
    EXPECT_NEAR(p.lastPace(), 15.0, 1e-12);
    // Beyond the target the gas grows linearly at the last depth and pace.
    EXPECT_NEAR(p.at(230) - p.at(200), 30 * p10 * 20 / 15.0, 1e-9);
    EXPECT_NEAR(p.at(260) - p.at(230), p.at(230) - p.at(200), 1e-9);
    // reach inverts at, within the line and beyond it.
    EXPECT_NEAR(p.reach(0, p.at(137) - p.at(0)), 137, 1e-6);
    EXPECT_NEAR(p.reach(50, p.at(250) - p.at(50)), 250, 1e-9);

    // Without spool minutes no spool gas enters the profile.
    input.vizu.mutate().jumpSetMin = 0.0;
    const InProfile bare(input, *input.vizu, 20);
    EXPECT_NEAR(bare.cumAt[0], descent, 1e-9);
}

TEST(VizuStageProfile, DepthOnTheLine) {
    // The first two points share a distance: the far one gives the depth there.
    VizuPlan cave = lineOf({{0, 5}, {0, 9}, {100, 29}, {200, 39}});
    struct Case {
        const char* name;
        double d;
        double depth;
    } cases[] = {{"entry", 0, 9},       {"mid leg", 50, 19}, {"point", 100, 29},
                 {"last leg", 150, 34}, {"beyond", 500, 39}, {"before entry", -50, 9}};
    for (const Case& c : cases) {
        EXPECT_NEAR(depthAt(cave, c.d), c.depth, 1e-9) << c.name;
    }
}

TEST(VizuStageProfile, DropsSnapToMarksOrTheGrid) {
    PlanInput input = flat();
    // A primary reel laid at the entry.
    input.vizu.mutate().nav = VizuNav{};
    input.vizu.mutate().nav->primaryReel = true;
    ASSERT_EQ(VizuRoute::spoolsAt(*input.vizu)[0], 1);
    const VizuPlan& cave = *input.vizu;
    const InProfile p(input, cave, 20);
    const double gas = small.volumeL * (small.fillBar - ruleBar(StageRule::thirds, 207, 0));
    const double raw = p.reach(0, gas - p.at(0));
    ASSERT_GT(raw, 10);
    ASSERT_LT(raw, 200);
    auto laid = layout(p, cave, {small}, StageRule::thirds, 1e6);
    ASSERT_TRUE(laid);
    // No mark between the entry and the reach: the 10 m grid.
    EXPECT_EQ(laid->drops[0], std::floor(raw / dropGridM) * dropGridM);
    EXPECT_FALSE(laid->moved[0]);
    EXPECT_NEAR(laid->planBars[0], 207 - p.at(laid->drops[0]) / 5.7, 1e-9);

    // A line mark short of the reach wins over the grid.
    PlanInput marked = input;
    marked.vizu.mutate().lineMarks = {raw - 3};
    laid = layout(p, *marked.vizu, {small}, StageRule::thirds, 1e6);
    ASSERT_TRUE(laid);
    EXPECT_NEAR(laid->drops[0], raw - 3, 1e-9);

    // Back gas only: the reach of the usable back gas, and the gas to the target.
    laid = layout(p, cave, {}, StageRule::thirds, p.at(0) + 100);
    ASSERT_TRUE(laid);
    EXPECT_NEAR(laid->reach, p.reach(0, 100), 1e-9);
    EXPECT_NEAR(laid->backUsed, p.at(200), 1e-9);
    EXPECT_EQ(layout(p, cave, {}, StageRule::thirds, p.at(0))->reach, 0);
}

TEST(VizuStageProfile, StageZonesMoveAndStackDrops) {
    PlanInput input = flat(10, 400);
    const InProfile p(input, *input.vizu, 20);
    const auto plain = layout(p, *input.vizu, {small}, StageRule::thirds, 1e6);
    ASSERT_TRUE(plain);
    const double c = plain->drops[0];

    PlanInput noDrop = input;
    noDrop.vizu.mutate().stageZones = {StageZone{c - 20, c + 20, StageZoneKind::noDrop}};
    auto laid = layout(p, *noDrop.vizu, {small}, StageRule::thirds, 1e6);
    ASSERT_TRUE(laid);
    EXPECT_EQ(laid->drops[0], c - 20);
    EXPECT_EQ(laid->moved[0], c);

    // Behind a no-pass zone later stages stack at its start and keep their fill.
    PlanInput noPass = input;
    noPass.vizu.mutate().stageZones = {StageZone{c - 30, c - 25, StageZoneKind::noPass}};
    laid = layout(p, *noPass.vizu, {small, small}, StageRule::thirds, 1e6);
    ASSERT_TRUE(laid);
    EXPECT_EQ(laid->drops, (std::vector<double>{c - 30, c - 30}));
    EXPECT_EQ(laid->moved[0], c);
    EXPECT_EQ(laid->planBars[1], 207);
}

TEST(VizuStageProfile, StagesThatCannotBePlaced) {
    PlanInput input = flat();
    const InProfile p(input, *input.vizu, 20);
    struct Case {
        const char* name;
        std::vector<StageSize> sizes;
        StageRule rule;
    } cases[] = {
        {"no usable gas in the first stage", {{7, 14}}, StageRule::halfPlus7},
        {"first stage ends at the entry", {{0.2, 200}}, StageRule::thirds},
        {"later stage below one gas switch", {small, {0.2, 200}}, StageRule::thirds},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(layout(p, *input.vizu, c.sizes, c.rule, 1e6)) << c.name;
    }
}

TEST(VizuStageProfile, RuleBarsAndNotes) {
    EXPECT_NEAR(ruleBar(StageRule::thirds, 210, 30), 150, 1e-12);
    EXPECT_NEAR(ruleBar(StageRule::custom, 210, 30), 150, 1e-12);
    EXPECT_NEAR(ruleBar(StageRule::half, 210, 30), 105, 1e-12);
    EXPECT_NEAR(ruleBar(StageRule::halfPlus7, 210, 30), 112, 1e-12);

    EXPECT_EQ(capNote(3, 2).severity, WarningSeverity::info);
    EXPECT_EQ(capNote(3, 2).text, I18n::text(TextId{1484}, "3", 2));
    // No stage allowed reads as such, never "allowed: 0"; a count not found is never written
    // as a bound ("> 0"), but as the most stages tried.
    struct Case {
        const char* language;
        std::optional<std::int64_t> needed;
        std::int64_t cap;
        std::int64_t tried;
        const char* text;
    } const cases[] = {
        {"en", 1, 0, 6, "Stages needed: 1; your cards allow none."},
        {"en", std::nullopt, 0, 6,
         "Even with 6 stages the target is out of reach; your cards allow none."},
        {"en", std::nullopt, 2, 6, "Even with 6 stages the target is out of reach; allowed: 2."},
        {"en", std::nullopt, 1, 4, "Even with 4 stages the target is out of reach; allowed: 1."},
        {"ru", 4, 0, 6, "Нужно стейджей: 4; ваши карточки не допускают ни одного."},
        {"ru", std::nullopt, 0, 6,
         "Цель недостижима даже со стейджами (6); ваши карточки не допускают ни одного."},
        {"ru", std::nullopt, 2, 6, "Цель недостижима даже со стейджами (6); допустимо: 2."},
    };
    for (const Case& c : cases) {
        const tests::ScopedLanguage language(c.language);
        EXPECT_EQ(capNote(c.needed, c.cap, c.tried).text, c.text) << c.text;
    }
    EXPECT_EQ(capNote(std::nullopt, 2).text, capNote(std::nullopt, 2, mostStages).text);

    Proposal moved;
    moved.index = 1;
    moved.distanceM = 120;
    moved.movedFromM = 140;
    EXPECT_EQ(movedNote(moved).text,
              I18n::text(VizuText::a12, "S2", VizuFormat::metres(120), VizuFormat::metres(140)));
}

} // namespace

} // namespace ostrakel_tests::vizu_stage_profile_test_cpp
