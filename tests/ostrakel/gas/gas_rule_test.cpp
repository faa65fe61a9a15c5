// The breathing-rate rule as text in several languages and both unit systems.
#include "ostrakel/gas/gas_rule.hpp"

#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace ostrakel_tests::gas_rule_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

// Metric rates are rounded to one decimal and imperial ones here to two, and a trailing zero is
// dropped: 20.04 gives 20.0 and reads 20, while 20 L/min is 0.7063 cu ft/min and reads 0.71. The
// language decides the decimal sign and the unit's spelling.
TEST(GasRule, Rates) {
    struct Case {
        const char* lang;
        UnitSystem system;
        double rate;
        std::string expected;
    } cases[] = {
        {"en", UnitSystem::metric, 20.04, "20 L/min"},
        {"en", UnitSystem::metric, 20.06, "20.1 L/min"},
        {"en", UnitSystem::metric, 19.96, "20 L/min"},
        {"en", UnitSystem::metric, 19.94, "19.9 L/min"},
        {"en", UnitSystem::metric, 30, "30 L/min"},
        {"ru", UnitSystem::metric, 22.5, "22,5 л/мин"},
        {"de", UnitSystem::metric, 22.5, "22,5 l/min"},
        {"zh", UnitSystem::metric, 22.5, "22.5 L/min"},
        {"en", UnitSystem::imperial, 20, "0.71 cu ft/min"},
        {"es", UnitSystem::imperial, 30, "1,06 ft³/min"},
    };
    for (const auto& c : cases) {
        // GasRule::rmv takes neither language nor units as an argument, so both must be in force
        // before the call.
        ScopedLanguage language(c.lang);
        ScopedUnits units(c.system);
        EXPECT_EQ(GasRule::rmv(c.rate), c.expected) << c.lang << " " << c.rate;
    }
}

// Factors keep at most two decimals, without trailing zeros: 4/3 reads 1.33, and 1.999 rounds to
// 2.00 and reads 2.
TEST(GasRule, Factors) {
    struct Case {
        const char* lang;
        double factor;
        std::string expected;
    } cases[] = {
        {"en", 2, "2"},       {"en", 1.5, "1.5"},        {"de", 1.5, "1,5"},
        {"es", 1.25, "1,25"}, {"en", 4.0 / 3, "1.33"},   {"en", 1.999, "2"},
        {"ru", 1.999, "2"},   {"en", 1.05, "1.05"},      {"en", 1.10, "1.1"},
        {"zh", 0.5, "0.5"},   {"en", 1.0000000001, "1"},
    };
    for (const auto& c : cases) {
        ScopedLanguage language(c.lang);
        EXPECT_EQ(GasRule::factor(c.factor), c.expected) << c.lang << " " << c.factor;
    }
}

// The flag picks the side: true for the bottom, false for decompression. The planned rate comes
// first, followed by its base and factor in brackets when a factor was applied.
TEST(GasRule, CalcText) {
    ScopedLanguage language("en");
    ScopedUnits units(UnitSystem::metric);
    // The default settings hold 20 × 1.5 and 15 × 2, so both sides plan 30 L/min from different
    // bases.
    const PlanSettings rule1;
    EXPECT_EQ(GasRule::calcText(rule1, true), "30 L/min (RMV 20 L/min \u00D7 1.5)");
    EXPECT_EQ(GasRule::calcText(rule1, false), "30 L/min (RMV 15 L/min \u00D7 2)");

    PlanSettings legacy;
    // Without a stored rule, or with rule 0, the factors are ignored and the plain rate is the
    // planned one.
    legacy.sacRuleStored.reset();
    EXPECT_EQ(GasRule::calcText(legacy, true), "20 L/min");
    EXPECT_EQ(GasRule::calcText(legacy, false), "15 L/min");
    legacy.sacRuleStored = 0;
    EXPECT_EQ(GasRule::calcText(legacy, true), "20 L/min");

    PlanSettings set;
    // A rate set by hand replaces the product altogether: 25 is shown, not 20 × 3 = 60. The
    // decompression side still follows its own factor.
    set.sacBottomCalc = 25;
    set.sacBottomFactor = 3;
    EXPECT_EQ(GasRule::calcText(set, true), "25 L/min");
    EXPECT_EQ(GasRule::calcText(set, false), "30 L/min (RMV 15 L/min \u00D7 2)");

    PlanSettings unit;
    // With a factor of 1 the product equals its base, so the brackets are left out.
    unit.sacDecoFactor = 1;
    EXPECT_EQ(GasRule::calcText(unit, false), "15 L/min");

    // The English scope is still alive here; scoped objects end in reverse order, so German is
    // undone before English.
    ScopedLanguage german("de");
    EXPECT_EQ(GasRule::calcText(rule1, true), "30 l/min (RMV 20 l/min \u00D7 1,5)");
    ScopedUnits imperial(UnitSystem::imperial);
    EXPECT_EQ(GasRule::calcText(rule1, true), "1,06 ft³/min (RMV 0,706 ft³/min \u00D7 1,5)");
}

// Unlike calcText, the lines spell out base, factor and product even where the factor is 1.
TEST(GasRule, Lines) {
    ScopedUnits units(UnitSystem::metric);
    {
        ScopedLanguage language("en");
        EXPECT_EQ(GasRule::lines(PlanSettings{}),
                  (std::vector<std::string>{"Bottom: RMV 20 L/min × 1.5 = 30 L/min",
                                            "Deco: RMV 15 L/min × 2 = 30 L/min"}));

        PlanSettings legacy;
        // Settings without a rule show a factor of 1 and get a third line with the legacy note.
        legacy.sacRuleStored.reset();
        const auto legacyLines = GasRule::lines(legacy);
        ASSERT_EQ(legacyLines.size(), 3u);
        EXPECT_EQ(legacyLines[0], "Bottom: RMV 20 L/min × 1 = 20 L/min");
        EXPECT_EQ(legacyLines[2], I18n::text(GasRuleText::legacy));

        PlanSettings set;
        // The hand-set bottom rate drops its factor of 1.8 from the text but still names the RMV.
        // On the other side 15 × 1.25 = 18.75 is rounded to 18.8.
        set.sacBottomCalc = 25;
        set.sacBottomFactor = 1.8;
        set.sacDecoFactor = 1.25;
        EXPECT_EQ(GasRule::lines(set),
                  (std::vector<std::string>{"Bottom: 25 L/min, set by hand (RMV 20 L/min)",
                                            "Deco: RMV 15 L/min × 1.25 = 18.8 L/min"}));
    }
    // The expected text is built from each language's own template, so this checks which figures
    // go in and in what order (base, factor, product), not the wording.
    for (const auto& lang : I18n::languages) {
        ScopedLanguage language(lang.code);
        const auto lines = GasRule::lines(PlanSettings{});
        ASSERT_EQ(lines.size(), 2u) << lang.code;
        EXPECT_EQ(lines[0], I18n::text(GasRuleText::lineBottom, GasRule::rmv(20),
                                       GasRule::factor(1.5), GasRule::rmv(30)))
            << lang.code;
        EXPECT_EQ(lines[1], I18n::text(GasRuleText::lineDeco, GasRule::rmv(15), GasRule::factor(2),
                                       GasRule::rmv(30)))
            << lang.code;
    }
    ScopedLanguage russian("ru");
    EXPECT_EQ(GasRule::lines(PlanSettings{})[0], "Дно: RMV 20 л/мин × 1,5 = 30 л/мин");
    ScopedUnits imperial(UnitSystem::imperial);
    EXPECT_EQ(GasRule::lines(PlanSettings{})[0],
              "Дно: RMV 0,706 куб. фт/мин × 1,5 = 1,06 куб. фт/мин");
}

TEST(GasRule, AShownProductHoldsForItsShownFigures) {
    // 20 L/min is 0.706 cu ft/min: shown as 0.71 beside "× 1.5 = 1.06" it made 1.065.
    struct Case {
        UnitSystem system;
        double base;
        double factor;
        const char* expected;
    } const cases[] = {
        {UnitSystem::imperial, 20, 1.5, "0.706"},
        {UnitSystem::imperial, 15, 2, "0.53"},
        {UnitSystem::imperial, 0.71 * 28.316846592, 1.5, "0.71"},
        {UnitSystem::metric, 20, 1.5, "20"},
        {UnitSystem::metric, 15, 1.25, "15"},
        {UnitSystem::metric, 19.96, 1.5, "19.96"},
        // 0.5297 × 1.5 = 0.7946: two decimals cannot hold it, three hold it with a third on
        // the product (0.53 × 1.5 = 0.795), four are never written.
        {UnitSystem::imperial, 15, 1.5, "0.53"},
        {UnitSystem::imperial, 15, 2.5, "0.530"},
        {UnitSystem::metric, 19.9996, 1.5, "20"},
    };
    // English is needed for the whole test because the figures are parsed back below, and
    // std::from_chars accepts only a point as the decimal sign.
    ScopedLanguage language("en");
    for (const auto& c : cases) {
        ScopedUnits units(c.system);
        // The base takes more decimals only where the product demands it. For 19.96 × 1.5 = 29.94,
        // shown as 29.9, a base rounded to 20 would give 30, so 19.96 stays. For 19.9996 the
        // product rounds to 30 anyway and 20 is enough.
        EXPECT_EQ(GasRule::baseNumber(c.base, c.factor), c.expected) << c.base << " × " << c.factor;
    }
    // Every rate a diver can set, with factors as they are stored (in hundredths): the shown base
    // times the shown factor rounds to the shown product.
    const auto read = [](const std::string& text) {
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    // Counts the characters after the point, so the text must be a bare number without its unit:
    // "0.706" gives 3 and "20" gives 0.
    const auto decimals = [](const std::string& text) {
        const auto dot = text.find('.');
        return dot == std::string::npos ? 0 : int(text.size() - dot - 1);
    };
    for (const auto system : {UnitSystem::metric, UnitSystem::imperial}) {
        ScopedUnits units(system);
        // Counting in whole tenths keeps the steps free of accumulated rounding error: the rates
        // run from 5.0 to 39.8 L/min in steps of 0.3.
        for (int tenths = 50; tenths <= 400; tenths += 3) {
            for (const double f : {1.0, 1.2, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
                const double base = tenths / 10.0;
                const std::string shownBase = GasRule::baseNumber(base, f);
                const std::string product = GasRule::productRmv(base, f);
                EXPECT_LE(decimals(shownBase), 3) << shownBase;
                // The product comes with its unit; everything from the first space on is cut off
                // so that the helpers see only the number.
                const std::string shownProduct = product.substr(0, product.find(' '));
                const double scale = std::pow(10.0, decimals(shownProduct));
                // Both sides are scaled to whole units of the product's last decimal and compared
                // as integers: 0.706 × 1.5 = 1.059 becomes 105.9, then 106, which matches 1.06.
                // The small addend lifts a product that is exactly half in decimal but may land
                // just below it in binary, so that it rounds up.
                EXPECT_EQ(std::round(read(shownBase) * read(GasRule::factor(f)) * scale + 1e-6),
                          std::round(read(shownProduct) * scale))
                    << shownBase << " × " << GasRule::factor(f) << " = " << product;
                EXPECT_LE(decimals(shownProduct), 3) << product;
                // The product keeps the planned rate's own figure unless the base needs more.
                const std::string planned = GasRule::rmv(base * f);
                const std::string plannedNumber = planned.substr(0, planned.find(' '));
                if (decimals(shownProduct) == decimals(plannedNumber)) {
                    EXPECT_EQ(shownProduct, plannedNumber) << shownBase << " × " << f;
                }
            }
        }
    }
}

TEST(GasRule, OneBaseRateIsOneFigureBesideEachOfItsProducts) {
    // One rate for the bottom and the decompression, as the recreational planner keeps it:
    // 15 L/min reads 0.53 beside × 2 and, its product taking a third decimal, beside × 1.5.
    PlanSettings one;
    // The rule must be on for the factors to count; unset or 0 would give the plain rates without
    // brackets.
    one.sacRuleStored = 1;
    one.sacBottom = 15;
    one.sacDeco = 15;
    one.sacBottomFactor = 1.5;
    one.sacDecoFactor = 2;
    // Only the bottom rate differs from the first settings, so the two sides no longer share a
    // base.
    PlanSettings two = one;
    two.sacBottom = 20;
    struct Case {
        const char* language;
        const PlanSettings* settings;
        const char* bottom;
        const char* deco;
        const char* line;
    } const cases[] = {
        {"en", &one, "0.795 cu ft/min (RMV 0.53 cu ft/min \u00D7 1.5)",
         "1.06 cu ft/min (RMV 0.53 cu ft/min \u00D7 2)",
         "Bottom: RMV 0.53 cu ft/min \u00D7 1.5 = 0.795 cu ft/min"},
        {"ru", &one, "0,795 куб. фт/мин (RMV 0,53 куб. фт/мин \u00D7 1,5)",
         "1,06 куб. фт/мин (RMV 0,53 куб. фт/мин \u00D7 2)",
         "Дно: RMV 0,53 куб. фт/мин \u00D7 1,5 = 0,795 куб. фт/мин"},
        // Two bases, each its own figure.
        {"en", &two, "1.06 cu ft/min (RMV 0.706 cu ft/min \u00D7 1.5)",
         "1.06 cu ft/min (RMV 0.53 cu ft/min \u00D7 2)",
         "Bottom: RMV 0.706 cu ft/min \u00D7 1.5 = 1.06 cu ft/min"},
    };
    ScopedUnits imperial(UnitSystem::imperial);
    for (const auto& c : cases) {
        ScopedLanguage language(c.language);
        EXPECT_EQ(GasRule::calcText(*c.settings, true), c.bottom) << c.language;
        EXPECT_EQ(GasRule::calcText(*c.settings, false), c.deco) << c.language;
        EXPECT_EQ(GasRule::lines(*c.settings).at(0), c.line) << c.language;
        // baseDigits must agree with the decimals really written in the base: 0.53 gives 2 and
        // 0.706 gives 3. Either decimal sign is searched for, as Russian writes a comma. The
        // expression needs a base that has a decimal sign, which holds for these imperial rates.
        const auto bottom = GasRule::figures(*c.settings, true);
        EXPECT_EQ(GasRule::baseDigits(*c.settings, true),
                  int(bottom.base.size() - bottom.base.find_first_of(".,") - 1));
    }
}

} // namespace

} // namespace ostrakel_tests::gas_rule_test_cpp
