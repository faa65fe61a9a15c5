// One breathing rate reads one figure wherever it stands beside its product: the rule's lines,
// the guided result's rate text and the cave form's calculation facts.
#include "ostrakel/cave/edit/vizu_fix181_cards.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::plan_figures_agree_rate_digits_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::testing;

// A plain substring test, so a line may carry other words around the equation that is looked for.
bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(PlanFiguresAgree, ABreathingRateReadsOneFigureBesideItsProduct) {
    struct Case {
        const char* name;
        UnitSystem units;
        double bottomLpm;
        // Kept as text because the number of decimals is what is tested: "0.706" and "0.71" differ
        // here, though as numbers they nearly agree.
        double decoLpm;
        // The figures the diver reads, base and planned, for the bottom and the decompression.
        const char* bottomBase;
        // The planned figure comes from the unrounded rate. 25 L/min is 0.8829 cu ft/min, and ×
        // 1.5 gives 1.324, which reads 1.32. As 0.88 × 1.5 is also 1.32, that base stays at two
        // decimals.
        const char* bottomPlanned;
        const char* decoBase;
        const char* decoPlanned;
    };
    // Under the standard rule: bottom × 1.5, decompression × 2. 20 L/min is 0.7063 cu ft/min:
    // 0.71 × 1.5 reads 1.07 where the plan breathes 1.06, so the base takes a third decimal.
    const Case cases[] = {
        {"imperial 20 and 15", UnitSystem::imperial, 20, 15, "0.706", "1.06", "0.53", "1.06"},
        {"imperial 20 and 20", UnitSystem::imperial, 20, 20, "0.706", "1.06", "0.706", "1.41"},
        {"imperial 25 and 20", UnitSystem::imperial, 25, 20, "0.88", "1.32", "0.706", "1.41"},
        {"metric 20 and 15", UnitSystem::metric, 20, 15, "20", "30", "15", "30"},
        {"metric 17.5 and 17.5", UnitSystem::metric, 17.5, 17.5, "17.5", "26.3", "17.5", "35"},
    };
    const tests::ScopedLanguage english("en");
    for (const Case& c : cases) {
        const tests::ScopedUnits units(c.units);
        PlanInput input = caveInput({{0, 5}, {100, 20}, {200, 25}});
        input.settings.sacBottom = c.bottomLpm;
        input.settings.sacDeco = c.decoLpm;
        // The expected texts have × 1.5 and × 2 written into them. If the default factors change,
        // the test stops here instead of failing on every figure below.
        ASSERT_DOUBLE_EQ(input.settings.bottomSacFactor(), 1.5) << c.name;
        ASSERT_DOUBLE_EQ(input.settings.decoSacFactor(), 2.0) << c.name;
        // The label is read after the case's units are set, so it follows the case.
        const std::string unit = " " + Units::label(UnitQuantity::gasRate);
        const std::string bottom =
            std::string(c.bottomBase) + unit + " × 1.5 = " + c.bottomPlanned + unit;
        const std::string deco = std::string(c.decoBase) + unit + " × 2 = " + c.decoPlanned + unit;

        // The flag picks the rate: true for the bottom, false for the decompression.
        const auto bottomFigures = GasRule::figures(input.settings, true);
        const auto decoFigures = GasRule::figures(input.settings, false);
        EXPECT_EQ(bottomFigures.base, c.bottomBase) << c.name;
        EXPECT_EQ(bottomFigures.planned, c.bottomPlanned) << c.name;
        EXPECT_EQ(decoFigures.base, c.decoBase) << c.name;
        EXPECT_EQ(decoFigures.planned, c.decoPlanned) << c.name;

        // The bottom must be the first line and the decompression the second. The size is asserted
        // before either is indexed.
        const auto lines = GasRule::lines(input.settings);
        ASSERT_GE(lines.size(), 2U) << c.name;
        EXPECT_TRUE(holds(lines[0], bottom)) << c.name << ": " << lines[0];
        EXPECT_TRUE(holds(lines[1], deco)) << c.name << ": " << lines[1];

        // The whole text is compared here, with the planned rate first and the base inside the
        // brackets.
        EXPECT_EQ(GasRule::calcText(input.settings, true),
                  std::string(c.bottomPlanned) + unit + " (RMV " + c.bottomBase + unit + " × 1.5)")
            << c.name;

        // Both optionals are asserted before they are read. The one RMV text must hold the bottom
        // and the decompression equations alike.
        const auto facts = VizuFix181Cards::gearFacts(input, PlanDefaults{});
        ASSERT_TRUE(facts && facts->rmv) << c.name;
        EXPECT_TRUE(holds(*facts->rmv, bottom)) << c.name << ": " << *facts->rmv;
        EXPECT_TRUE(holds(*facts->rmv, deco)) << c.name << ": " << *facts->rmv;
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_rate_digits_test_cpp
