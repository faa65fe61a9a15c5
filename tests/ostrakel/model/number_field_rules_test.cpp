// Conversion, bounds, refusal messages and guarded rounding of the number fields.
#include "ostrakel/model/number_field_rules.hpp"

#include "ostrakel/text/units.hpp"

#include "ostrakel/text/vizu_keyed_table.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::number_field_rules_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::NumberFieldRules;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;
constexpr auto metric = UnitSystem::metric;
constexpr auto imperial = UnitSystem::imperial;

const VizuKeyedTable& texts() {
    // Loaded once on first use and shared by all tests. The messages still change with the
    // language because it is looked up at each call, not at loading.
    static const VizuKeyedTable table = VizuKeyedTable::load("vizu-ux-text");
    return table;
}

// Bounds and step are given in metres whatever units are shown; the quantity is what makes the
// rules convert them.
Format depth(double lower, double upper) {
    return {
        .step = 3, .lower = lower, .upper = upper, .digits = 0, .quantity = UnitQuantity::depth};
}

// Bounds are rounded inward, the lower one up and the upper one down, so that a whole number of
// feet inside the shown range also lies inside the metric range.
TEST(NumberFieldRules, ImperialDepthKeepsWholeFeetInsideTheMetricRange) {
    ScopedLanguage en("en");
    const Format f = depth(0, 300);
    const Range r = displayRange(f, imperial);
    EXPECT_EQ(r.lower, 0);
    EXPECT_EQ(r.upper, 984); // 984.25 ft rounded down
    const std::string ft = Units::label(UnitQuantity::depth, imperial);
    EXPECT_EQ(rangeText(f, imperial, texts()), "from 0 to 984 " + ft);
    // The first argument is the number typed in shown units, the second the value now stored in
    // metric units: here 984 ft typed over 10 m.
    EXPECT_EQ(commit(984, 10, f, imperial, texts()).outcome, Outcome::accepted);
    // The stored 30 m is 98.4 ft, which the message shows as 98 ft.
    const Commit refused = commit(985, 30, f, imperial, texts());
    EXPECT_EQ(refused.outcome, Outcome::refused);
    EXPECT_EQ(refused.message,
              "“985” not accepted (allowed from 0 to 984 " + ft + ") — kept 98 " + ft);

    // 1 m is 3.28 ft: the whole-feet range starts at 4, so 3 ft is refused.
    const Format shallow = depth(1, 300);
    EXPECT_EQ(displayRange(shallow, imperial).lower, 4);
    EXPECT_EQ(commit(3, 10, shallow, imperial, texts()).outcome, Outcome::refused);
    // In metric units 1 is the lower bound itself, and bounds are inclusive.
    EXPECT_EQ(commit(1, 10, shallow, metric, texts()).outcome, Outcome::accepted);

    // An accepted number goes back to metres unchecked.
    EXPECT_NEAR(commit(984, 10, f, imperial, texts()).stored, 984 * 0.3048, 1e-9);
}

// Inward rounding works at the decimals the quantity shows, two for a rate and one for a volume.
// Rounding to whole cubic feet would leave a rate range of only 1 to 2.
TEST(NumberFieldRules, ImperialRatesAndVolumesKeepTheirDecimalsInTheRange) {
    ScopedLanguage en("en");
    const Format rate{
        .step = 1, .lower = 5, .upper = 60, .digits = 0, .quantity = UnitQuantity::gasRate};
    const Range r = displayRange(rate, imperial);
    EXPECT_DOUBLE_EQ(r.lower, 0.18); // 0.177 cu ft/min rounded up
    EXPECT_DOUBLE_EQ(r.upper, 2.11); // 2.119 rounded down
    // 0.71 cu ft/min is about 20.1 L/min and fits; 0.17 is about 4.8 L/min, below the minimum of
    // 5.
    EXPECT_EQ(commit(0.71, 20, rate, imperial, texts()).outcome, Outcome::accepted);
    EXPECT_EQ(commit(0.17, 20, rate, imperial, texts()).outcome, Outcome::refused);
    const Format volume{
        .step = 1, .lower = 1, .upper = 50, .digits = 1, .quantity = UnitQuantity::gasVolume};
    // 1 L is 0.035 cu ft and goes up to 0.1; 50 L is 1.77 cu ft and goes down to 1.7.
    EXPECT_DOUBLE_EQ(displayRange(volume, imperial).lower, 0.1);
    EXPECT_DOUBLE_EQ(displayRange(volume, imperial).upper, 1.7);
    EXPECT_EQ(displayRange(rate, metric).lower, 5);
}

TEST(NumberFieldRules, AnImperialRateReadsBackAsTheRateStored) {
    // A rebreather's 1.0 L/min of oxygen read "0.04 cu ft/min", 13 % more when typed back.
    // Each field shows its rates as every other output does, to a figure that typed back as read
    // stays within the field's own tenth of a litre (or whole litre) a minute.
    ScopedLanguage en("en");
    // Units::number takes no unit system as an argument, so the global setting must be imperial
    // for the comparison below; the field rules get theirs passed in.
    const ScopedUnits units(imperial);
    struct Case {
        const char* name;
        double lower;
        double upper;
        int metricDigits;
        double storedLpm;
        const char* shown;
    } const cases[] = {
        {"oxygen flow", 0.3, 3, 1, 1.0, "0.035"},
        {"oxygen flow, least", 0.3, 3, 1, 0.3, "0.011"},
        {"diluent flow", 0, 5, 1, 0.5, "0.018"},
        {"breathing rate", 5, 60, 0, 20, "0.71"},
    };
    for (const Case& c : cases) {
        const Format f{.step = c.metricDigits > 0 ? 0.1 : 1,
                       .lower = c.lower,
                       .upper = c.upper,
                       .digits = c.metricDigits,
                       .quantity = UnitQuantity::gasRate};
        const std::string text = numberText(toDisplay(c.storedLpm, f, imperial), f, imperial);
        EXPECT_EQ(text, c.shown) << c.name;
        EXPECT_EQ(Units::number(c.storedLpm, UnitQuantity::gasRate), text) << c.name;
        // The shown text is typed back unchanged: 0.035 cu ft/min becomes about 0.991 L/min
        // against the 1.0 stored.
        const Commit back = commit(std::stod(text), c.storedLpm, f, imperial, texts(), text);
        ASSERT_EQ(back.outcome, Outcome::accepted) << c.name;
        // The allowance is half a unit of the last metric digit: 0.05 L/min for a field with one
        // decimal, 0.5 for a whole-number field.
        EXPECT_LE(std::fabs(back.stored - c.storedLpm), 0.5 * std::pow(10.0, -c.metricDigits))
            << c.name << ": " << back.stored;
    }
}

// Conversion can leave a number a hair outside its bound, so commit tolerates 1e-10 but not 1e-8.
TEST(NumberFieldRules, BoundsAllowATinyOvershootThatReturnClampsBack) {
    const Format f{.step = 1, .lower = 0, .upper = 300, .digits = 0};
    const double over = 300 + 1e-10;
    const Commit c = commit(over, 45, f, metric, texts());
    ASSERT_EQ(c.outcome, Outcome::accepted);
    // commit returns the number as it came, overshoot included. Bringing it back into the range is
    // a separate step, clampToRange.
    EXPECT_EQ(c.stored, over);
    EXPECT_EQ(clampToRange(c.stored, f), 300);
    EXPECT_EQ(clampToRange(-5, f), 0);
    EXPECT_EQ(clampToRange(12, f), 12);
    EXPECT_EQ(commit(300 + 1e-8, 45, f, metric, texts()).outcome, Outcome::refused);
}

TEST(NumberFieldRules, MessagesWithoutUnitHaveNoTrailingBlankInEveryLanguage) {
    // Neither a quantity nor a unit is set, so each text must end right after its last figure.
    const Format f{.step = 1, .lower = 0, .upper = 300, .digits = 0};
    struct Case {
        const char* language;
        const char* range;
        const char* refused;
    };
    // Whole messages are compared, since quotation marks, dashes and brackets differ by language
    // along with the words.
    const Case cases[] = {
        {"en", "from 0 to 300", "“350” not accepted (allowed from 0 to 300) — kept 45"},
        {"ru", "от 0 до 300", "«350» не принято (допустимо от 0 до 300) — осталось 45"},
        {"de", "von 0 bis 300", "„350“ nicht übernommen (erlaubt von 0 bis 300) – bleibt 45"},
        {"es", "de 0 a 300", "«350» no aceptado (se admite de 0 a 300): queda 45"},
        {"zh", "0 至 300", "“350”未接受（允许 0 至 300）——保持 45"},
        {"zh-Hant", "0 至 300", "「350」未接受（允許 0 至 300）——維持 45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ScopedLanguage language(c.language);
        EXPECT_EQ(rangeText(f, metric, texts()), c.range);
        EXPECT_EQ(commit(350, 45, f, metric, texts()).message, c.refused);
    }
    EXPECT_EQ(valueText(45, f, metric), "45");
}

// The decimal sign follows the language, and a bound that is whole drops its decimal: 400 stands
// beside 24,5 in the same message.
TEST(NumberFieldRules, RefusalsWriteEveryFigureInTheLanguagesForm) {
    const Format f{
        .step = 0.5, .lower = 0, .upper = 400, .digits = 1, .quantity = UnitQuantity::depth};
    // A unit given as text is shown as it is in every language, while the depth unit taken from
    // the quantity turns into the Russian letter.
    const Format rate{.step = 0.5, .lower = 5.5, .upper = 60, .unit = "L/min", .digits = 1};
    struct Case {
        const char* language;
        const char* typed;
        const char* refused;
        const char* rateRange;
    };
    const Case cases[] = {
        {"en", "500", "“500” not accepted (allowed from 0 to 400 m) — kept 24.5 m",
         "from 5.5 to 60 L/min"},
        {"ru", "500", "«500» не принято (допустимо от 0 до 400 м) — осталось 24,5 м",
         "от 5,5 до 60 L/min"},
        {"de", "500,0", "„500,0“ nicht übernommen (erlaubt von 0 bis 400 m) – bleibt 24,5 m",
         "von 5,5 bis 60 L/min"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ScopedLanguage language(c.language);
        // The number 500 decides the outcome; the typed text only serves as the quotation and is
        // repeated exactly, so "500,0" keeps its decimal.
        EXPECT_EQ(commit(500, 24.5, f, metric, texts(), c.typed).message, c.refused);
        EXPECT_EQ(rangeText(rate, metric, texts()), c.rateRange);
        // The expected text is cut from the refusal itself: from the last "24" to the end stands
        // the kept value with its unit.
        EXPECT_EQ(valueText(24.5, f, metric),
                  std::string(c.refused).substr(std::string(c.refused).rfind("24")));
    }
    // Without the typed text the number reads in the field's own form.
    ScopedLanguage ru("ru");
    EXPECT_EQ(commit(500, 24.5, f, metric, texts()).message,
              "«500,0» не принято (допустимо от 0 до 400 м) — осталось 24,5 м");
}

TEST(NumberFieldRules, RefusalsGroupThousandsAsEveryFigureOnScreen) {
    // A pressure field of 1 to 300 bar reads 15 to 4351 psi; the bounds and the figure kept are
    // grouped as the card's other figures ("3 000 psi"), the typed text stays as typed.
    const Format pressure{
        .step = 5, .lower = 1, .upper = 300, .digits = 0, .quantity = UnitQuantity::pressure};
    const Format plain{.step = 1, .lower = 0, .upper = 50000, .unit = "m", .digits = 0};
    // The separator is the narrow no-break space, the same one in each language tested.
    const std::string g = "\u202F";
    struct Case {
        const char* language;
        UnitSystem units;
        // A pointer lets several rows share one format.
        const Format* format;
        double kept;
        const char* typed;
        std::string refused;
    };
    const Case cases[] = {
        {"en", imperial, &pressure, 300, "99999",
         "“99999” not accepted (allowed from 15 to 4" + g + "351 psi) — kept 4" + g + "351 psi"},
        {"ru", imperial, &pressure, 58.6, "99999",
         "«99999» не принято (допустимо от 15 до 4" + g + "351 psi) — осталось 850 psi"},
        {"en", metric, &pressure, 200, "400",
         "“400” not accepted (allowed from 1 to 300 bar) — kept 200 bar"},
        {"de", metric, &plain, 12000, "60000",
         "„60000“ nicht übernommen (erlaubt von 0 bis 50" + g + "000 m) – bleibt 12" + g + "000 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.typed);
        ScopedLanguage language(c.language);
        // One million lies above every range in the table, so each row is refused. The message
        // quotes the row's typed text instead of this number.
        const Commit refused = commit(1e6, c.kept, *c.format, c.units, texts(), c.typed);
        EXPECT_EQ(refused.outcome, Outcome::refused);
        EXPECT_EQ(refused.message, c.refused);
    }
}

// Casting a floating-point number that does not fit the integer type is undefined behaviour, so
// such numbers have to be caught or limited beforehand.
TEST(NumberFieldRules, NonFiniteAndHugeNumbersAreNeverCast) {
    ScopedLanguage en("en");
    const Format f{.step = 1, .lower = 0, .upper = 300, .digits = 0};
    constexpr double inf = std::numeric_limits<double>::infinity();
    // NaN and the infinities are ignored, not refused: there is no number to judge against the
    // range.
    EXPECT_EQ(commit(std::nan(""), 45, f, metric, texts()).outcome, Outcome::ignored);
    EXPECT_EQ(commit(inf, 45, f, metric, texts()).outcome, Outcome::ignored);
    EXPECT_EQ(commit(-inf, 45, f, metric, texts()).outcome, Outcome::ignored);

    // 1e19 exceeds the largest signed 64-bit integer, about 9.22e18, yet its digits must be
    // written in full. A refusal hands back the old value, 45, as stored.
    const Commit huge = commit(1e19, 45, f, metric, texts());
    EXPECT_EQ(huge.outcome, Outcome::refused);
    EXPECT_EQ(huge.stored, 45);
    EXPECT_EQ(huge.message,
              "“10000000000000000000” not accepted (allowed from 0 to 300) — kept 45");
    EXPECT_EQ(numberText(-1e19, f, metric), "-10000000000000000000");
    EXPECT_EQ(numberText(std::nan(""), f, metric), "nan");
    EXPECT_EQ(numberText(inf, f, metric), "inf");

    // Finite numbers are limited to the range however large they are, while those that are not
    // finite give no value.
    EXPECT_EQ(wholeNumber(1e300, 5, 100), 100);
    EXPECT_EQ(wholeNumber(-1e300, 5, 100), 5);
    EXPECT_EQ(wholeNumber(std::nan(""), 5, 100), std::nullopt);
    EXPECT_EQ(wholeNumber(inf, 5, 100), std::nullopt);
    EXPECT_EQ(wholeNumber(42.5, 5, 100), 43);
    // This function has no way to return "no value", so NaN becomes 0 and a number that is too
    // large stops at the largest int.
    EXPECT_EQ(roundedWhole(std::nan("")), 0);
    EXPECT_EQ(roundedWhole(1e300), std::numeric_limits<int>::max());
}

TEST(NumberFieldRules, NumberTextRoundsHalvesAwayAndAlwaysUsesAFullStop) {
    // German would show a decimal comma, as valueText does; numberText must not, because it gives
    // the plain form that std::stod reads back above.
    ScopedLanguage de("de");
    const Format whole{.digits = 0};
    const Format two{.digits = 2};
    // Rounding to the even neighbour would give 2 and -2 here.
    EXPECT_EQ(numberText(2.5, whole, metric), "3");
    EXPECT_EQ(numberText(-2.5, whole, metric), "-3");
    EXPECT_EQ(numberText(2.5, two, metric), "2.50");
}

// Imperial steps are round figures and not exact conversions: 3 m would be 9.8 ft, and the field
// steps by 10.
TEST(NumberFieldRules, ImperialStepsAndDecimalsFollowTheQuantity) {
    struct Case {
        UnitQuantity quantity;
        double step;
        double shownStep;
        int decimals;
    };
    const Case cases[] = {
        {UnitQuantity::depth, 100, 100, 0},    {UnitQuantity::depth, 3, 10, 0},
        {UnitQuantity::depth, 1, 3, 0},        {UnitQuantity::depth, 0.5, 1, 0},
        {UnitQuantity::pressure, 10, 100, 0},  {UnitQuantity::pressure, 5, 50, 0},
        {UnitQuantity::gasVolume, 10, 1, 1},   {UnitQuantity::gasRate, 1, 0.05, 2},
        {UnitQuantity::gasRate, 0.5, 0.01, 2}, {UnitQuantity::speed, 1, 5, 0},
        {UnitQuantity::pressureRate, 1, 1, 1}, {UnitQuantity::temperature, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Units::label(c.quantity, imperial) + " step " + std::to_string(c.step));
        // The 3 digits match none of the imperial results in the table, so decimals taken from the
        // format and not from the quantity would be noticed.
        const Format f{
            .step = c.step, .lower = 0, .upper = 100, .digits = 3, .quantity = c.quantity};
        EXPECT_EQ(displayStep(f, imperial), c.shownStep);
        EXPECT_EQ(decimals(f, imperial), c.decimals);
        // In metric units the format's own step and digits apply as given.
        EXPECT_EQ(displayStep(f, metric), c.step);
        EXPECT_EQ(decimals(f, metric), 3);
    }
}

TEST(NumberFieldRules, CylinderSizeInCubicFeetAtTheFillPressure) {
    ScopedLanguage en("en");
    // The bounds are 3 and 20 L of water volume. Cubic feet count the gas held at the fill
    // pressure, so the shown range depends on the 207 bar as well.
    const CylinderSize cf = cylinderSize(3, 20, 207, imperial, "L");
    ASSERT_TRUE(cf.cubicFeet);
    EXPECT_EQ(cf.format.unit, Units::label(UnitQuantity::gasVolume, imperial));
    EXPECT_EQ(cf.format.lower, 22); // 3 L × 207 bar is 21.9 cu ft, rounded up
    // 20 L × 207 bar is 4140 L or 146.2 cu ft, rounded down.
    EXPECT_EQ(cf.format.upper, 146);
    // 11.1 L × 207 bar is 2297.7 L, or 81.1 cu ft.
    EXPECT_EQ(numberText(cylinderShown(cf, 11.1, 207), cf.format, imperial), "81");
    EXPECT_NEAR(cylinderLitres(cf, 80, 207, 3, 20), 80 * 28.316846592 / 207, 1e-12);
    // 1000 cu ft would need about 137 L at 207 bar, so the result is held at the 20 L maximum.
    EXPECT_EQ(cylinderLitres(cf, 1000, 207, 3, 20), 20);

    // A small cylinder still keeps one cubic foot as its floor; no fill pressure shows litres.
    EXPECT_EQ(cylinderSize(0.1, 3, 50, imperial, "L").format.lower, 1);
    // The way back divides by the fill pressure, so at zero the field stays in litres and the
    // typed number passes through as it is.
    const CylinderSize litres = cylinderSize(3, 20, 0, imperial, "L");
    EXPECT_FALSE(litres.cubicFeet);
    EXPECT_EQ(litres.format.digits, 1);
    EXPECT_EQ(cylinderLitres(litres, 12.5, 0, 3, 20), 12.5);
    // Below 1 bar the typed volume is taken at 1 bar.
    const CylinderSize thin = cylinderSize(0.001, 2000, 0.5, imperial, "L");
    EXPECT_NEAR(cylinderLitres(thin, 1, 0.5, 0.001, 2000), 28.316846592, 1e-12);
}

TEST(NumberFieldRules, CylinderSizeText) {
    {
        ScopedUnits units(imperial);
        {
            ScopedLanguage language("en");
            // 11.1 L × 232 bar is 2575.2 L or 90.9 cu ft, shown whole.
            EXPECT_EQ(cylinderSizeText(11.1, 232), "91 cu ft");
        }
        {
            // The unit is the language's own, as every other imperial label.
            ScopedLanguage language("ru");
            EXPECT_EQ(cylinderSizeText(11.1, 232), "91 куб. фт");
        }
        // The product overflows to infinity; like NaN it is shown as a dash and never as a number.
        EXPECT_EQ(cylinderSizeText(1e300, 1e300), "—");
        EXPECT_EQ(cylinderSizeText(std::nan(""), 200), "—");
    }
    ScopedUnits units(metric);
    struct Case {
        const char* language;
        const char* text;
    };
    for (const Case& c :
         {Case{"en", "11.1 L"}, Case{"zh", "11.1 "}, Case{"de", "11,1 "}, Case{"ru", "11,1 "}}) {
        SCOPED_TRACE(c.language);
        ScopedLanguage language(c.language);
        // Only the start is compared, figure and blank, so the rows without a unit leave its
        // wording open.
        EXPECT_EQ(cylinderSizeText(11.1, 232).rfind(c.text, 0), 0u);
    }
    // A size within a rounding of a whole number reads whole, as cylinders are named.
    ScopedLanguage language("en");
    struct Size {
        double litres;
        const char* text;
    };
    // The size is rounded to one decimal first and a zero decimal is then dropped: 11.96 becomes
    // 12.0 and reads "12 L", while 11.94 becomes 11.9 and keeps its decimal.
    for (const Size& c :
         {Size{12.0, "12 L"}, Size{11.96, "12 L"}, Size{12.04, "12 L"}, Size{11.94, "11.9 L"},
          Size{0.5, "0.5 L"}, Size{3.0, "3 L"}, Size{0.0, "0 L"}}) {
        EXPECT_EQ(cylinderSizeText(c.litres, 200), c.text) << c.litres;
    }
    EXPECT_EQ(cylinderSizeText(std::nan(""), 200), "—");
}

} // namespace

} // namespace ostrakel_tests::number_field_rules_test_cpp
