// The texts of the stage advisor and the named identifiers of the cave texts.
#include "ostrakel/cave/engine/vizu_formatter.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_stage_advice_text_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

// The rule pressure sits a hair above 138, as a calculated value may, and the texts must still
// read 138: the excess must neither show as decimals nor push the number up to 139.
VizuStageAdvisor::Proposal proposal(double volumeL, Gas gas) {
    return {.index = 0,
            .size = {volumeL, 207},
            .gas = gas,
            .distanceM = 150,
            .ruleBar = 138.0000000001};
}

TEST(VizuStageAdviceText, ProposalNamesItsStageAndAReplacedCylinder) {
    const ScopedLanguage en("en");
    PlanInput input = ocLineWithStage(); // cylinder 1: 11.1 L air
    const std::string bar = Units::label(UnitQuantity::pressure);
    auto p = proposal(11.1, Gas::air);
    // Built from the same text ids and formatters as the code under test, so a changed translation
    // does not break the check, while a wrong argument or argument order does.
    const std::string plain =
        I18n::text(VizuText::proposal, "S1", "11.1 " + Units::label(UnitQuantity::gasVolume), "Air",
                   VizuFormat::metres(150), "138 " + bar);
    EXPECT_EQ(VizuFormatter::proposalText(input, p), plain);
    // The same cylinder with another fill is still the plan's stage moved, and says so, as
    // does another gas.
    p.replacesCylinderId = fixedId(1).text();
    // The fill differs from the proposal's 207 bar, which must not stop the replaced cylinder from
    // being named.
    input.cylinders[1].startPressureBar = 180;
    const std::string instead = " · " + I18n::text(VizuText::proposalInstead, "S1",
                                                   VizuFormat::cylinder(input.cylinders[1]));
    // Naming the replaced cylinder only appends to the plain text; the part before it stays the
    // same.
    EXPECT_EQ(VizuFormatter::proposalText(input, p), plain + instead);
    p.gas = Gas::nitrox(32);
    EXPECT_NE(VizuFormatter::proposalText(input, p).find(instead), std::string::npos);
    // An id that matches no cylinder is passed over silently, leaving no trailing separator.
    p.replacesCylinderId = "no such cylinder";
    EXPECT_EQ(VizuFormatter::proposalText(input, p).find(" · "), std::string::npos);
    {
        // The inner scope ends the German setting, so the imperial check after it runs in English
        // again.
        const ScopedLanguage de("de");
        EXPECT_NE(VizuFormatter::proposalText(input, proposal(11.1, Gas::air)).find("11,1"),
                  std::string::npos);
    }
    const ScopedUnits imperial(UnitSystem::imperial);
    // In imperial units a cylinder is named by the gas it holds, not by its water volume: 11.1 L
    // at 207 bar is about 2298 L, or 81 cu ft.
    EXPECT_NE(VizuFormatter::proposalText(input, proposal(11.1, Gas::air)).find("81 cu ft"),
              std::string::npos);
}

TEST(VizuStageAdviceText, GainAndFixedLines) {
    const ScopedLanguage en("en");
    const PlanInput input = ocLine();
    VizuStageAdvisor::StageAdvice advice;
    // The first gain has no earlier reach, so it is written as the range limit alone. The second
    // goes from 150 to 300 and its flag adds the tick.
    advice.gains = {{0, std::nullopt, 120, false}, {1, 150.0, 300, true}};
    const auto gains = VizuFormatter::gainLines(advice);
    ASSERT_EQ(gains.size(), 2u);
    EXPECT_EQ(gains[0], I18n::text(VizuText::rangeLimit) + ": " + VizuFormat::metres(120));
    EXPECT_EQ(gains[1], I18n::text(VizuText::advGain, "S1", VizuFormat::metres(150),
                                   VizuFormat::metres(300) + " ✓"));
    // Without a fixed reach and without fixed sizes there is nothing to say, so no lines come
    // back.
    EXPECT_TRUE(VizuFormatter::fixedLines(input, advice, {}).empty());
    advice.fixedReachM = 240;
    advice.needed = 3;
    const StageSize a{11.1, 207};
    const StageSize b{7, 232};
    // Equal sizes are counted together even when they are not neighbours: a, b, a becomes two of
    // 11.1 and one of 7.
    const auto fixed = VizuFormatter::fixedLines(input, advice, {a, b, a});
    ASSERT_EQ(fixed.size(), 2u);
    const std::string litres = " " + Units::label(UnitQuantity::gasVolume);
    EXPECT_EQ(fixed[0], I18n::text(VizuText::advFixed, "2 × 11.1" + litres + " + 1 × 7" + litres,
                                   VizuFormat::metres(240)));
    EXPECT_EQ(fixed[1], I18n::text(VizuText::advNeed, VizuFormat::metres(300), 3));
}

TEST(VizuGasText, BlockOrder) {
    // The ids are fixed numbers in one unbroken block from title to worstLegend. Inserting a text
    // in the middle shifts the later ones, and the checks on 2707 and 2757, 16 and 66 past the
    // base, then fail.
    EXPECT_EQ(VizuGasText::base, 2691);
    EXPECT_EQ(VizuGasText::title.value, VizuGasText::base);
    EXPECT_EQ(VizuGasText::worstLegend.value, VizuGasText::base + VizuGasText::count - 1);
    EXPECT_EQ(VizuGasText::redGas.value, 2707);
    EXPECT_EQ(VizuGasText::stepVizu.value, 2757);
    // The words from green to unknown take four consecutive ids, and the kit names from kitBack to
    // kitCcr three.
    EXPECT_EQ(VizuGasText::vWordGreen.value + 3, VizuGasText::vWordUnknown.value);
    EXPECT_EQ(VizuGasText::kitBack.value + 2, VizuGasText::kitCcr.value);
}

} // namespace

} // namespace ostrakel_tests::vizu_stage_advice_text_test_cpp
