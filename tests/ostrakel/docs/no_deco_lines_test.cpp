// The recreational planner's gas limit within the no-stop time and its dive card lines.
#include "ostrakel/docs/no_deco_lines.hpp"

#include "ostrakel/deco/planning.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/text/ow_text.hpp"
#include "ostrakel/util/settings.hpp"
#include "plan_docs_fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::no_deco_lines_test_cpp {

using namespace plan_docs_test;
using NoDecoLines::Max;

namespace {

/// One level at 18 m on one cylinder of `litres` of air at 200 bar.
PlanInput recDive(double litres) {
    PlanSettings s;
    s.model = DecoModel::buhlmannGF(40, 85);
    return plan({cylinder(Gas::air, GasRole::bottom, litres, 200)}, {level(18, 30)}, s);
}

bool lasts(const PlanInput& input, std::int64_t minutes, bool bottomBasis) {
    PlanInput probe = input;
    probe.levels[0].durationMin = static_cast<double>(minutes) + (bottomBasis ? 1.0 : 0.0);
    return Planning::plan(probe).hasGasReserve();
}

} // namespace

TEST(NoDecoLines, Switch) {
    MemorySettings defaults;
    EXPECT_TRUE(NoDecoLines::isOn(defaults));
    defaults.setBool("ndGasMax181", false);
    EXPECT_FALSE(NoDecoLines::isOn(defaults));
}

TEST(NoDecoLines, GasMaximum) {
    // Plenty of gas: the no-stop limit itself.
    EXPECT_EQ(NoDecoLines::gasMaxMinutes(recDive(24), 20, false), 20);
    // A small cylinder: the largest minute count that keeps the reserve.
    const PlanInput small = recDive(7);
    const std::int64_t m = NoDecoLines::gasMaxMinutes(small, 40, false);
    ASSERT_GT(m, 1);
    ASSERT_LT(m, 40);
    EXPECT_TRUE(lasts(small, m, false));
    EXPECT_FALSE(lasts(small, m + 1, false));
    // On the bottom-time basis the descent (18 m at 18 m/min) comes on top of each probe.
    const std::int64_t bottom = NoDecoLines::gasMaxMinutes(small, 40, true);
    EXPECT_TRUE(lasts(small, bottom, true));
    EXPECT_FALSE(lasts(small, bottom + 1, true));
    EXPECT_LE(bottom, m);

    // Gas for one minute but not two, with a limit of 2: 1 without a search.
    PlanInput tiny = recDive(12);
    bool found = false;
    for (double fill = 50; fill < 200 && !found; fill += 1) {
        tiny.cylinders[0].startPressureBar = fill;
        found = lasts(tiny, 1, false) && !lasts(tiny, 2, false);
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(NoDecoLines::gasMaxMinutes(tiny, 2, false), 1);
    EXPECT_EQ(NoDecoLines::gasMaxMinutes(tiny, 30, false), 1);
    // Gas that does not last a minute, a failing plan, a limit below 1 or no level: 0.
    PlanInput empty = recDive(12);
    empty.cylinders[0].startPressureBar = 40;
    EXPECT_EQ(NoDecoLines::gasMaxMinutes(empty, 40, false), 0);
    EXPECT_EQ(NoDecoLines::gasMaxMinutes(recDive(24), 0, false), 0);
    PlanInput noLevels = recDive(24);
    noLevels.levels.clear();
    EXPECT_EQ(NoDecoLines::gasMaxMinutes(noLevels, 40, false), 0);
}

TEST(NoDecoLines, Offer) {
    tests::ScopedLanguage en("en");
    const std::string limit = OwText::text("ND_GAS_LIMIT", 23, 40);
    struct Case {
        std::int64_t ndl;
        std::optional<std::int64_t> gasMax;
        double typed;
        Max want;
    } cases[] = {
        {40, 23, 40, {23, OwText::text("ND_USE_GAS", 23), limit}},
        {40, 23, 23, {std::nullopt, std::nullopt, limit}},
        {40, std::nullopt, 40, {}},
        {40, std::nullopt, 35, {40, std::nullopt, std::nullopt}},
        {40, std::nullopt, std::nan(""), {40, std::nullopt, std::nullopt}},
        {320, std::nullopt, 0, {}},
        {40, 55, 30, {40, std::nullopt, std::nullopt}},
        {40, 0, 30, {std::nullopt, std::nullopt, OwText::text("ND_GAS_NONE")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NoDecoLines::max(c.ndl, c.gasMax, c.typed), c.want)
            << c.ndl << " " << c.gasMax.value_or(-1) << " " << c.typed;
    }
}

TEST(NoDecoLines, SafetyAndBreathingLines) {
    tests::ScopedLanguage en("en");
    PlanSettings s;
    s.safetyStopDepth = 5;
    s.safetyStopMinutes = 3;
    EXPECT_EQ(NoDecoLines::safety(s), OwText::text("ND_SAFETY", "5 m", 3));
    s.safetyStopMinutes = 2.5;
    EXPECT_EQ(NoDecoLines::safety(s), OwText::text("ND_SAFETY", "5 m", 3));
    {
        tests::ScopedUnits imperial(UnitSystem::imperial);
        EXPECT_EQ(NoDecoLines::safety(s), OwText::text("ND_SAFETY", "15 ft", 3))
            << "on the 5 ft grid";
    }
    EXPECT_EQ(NoDecoLines::rmvLine(s),
              OwText::text("ND_RMV", GasRule::calcText(s, true), GasRule::calcText(s, false)));
}

} // namespace ostrakel_tests::no_deco_lines_test_cpp
