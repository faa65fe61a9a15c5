// Unit conversions, default decimals, number texts and labels in both unit systems.
#include "ostrakel/text/units.hpp"

#include "ostrakel/text/digit_groups.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/pressure_left.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace ostrakel_tests::units_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;
using Q = UnitQuantity;
// Passing the system explicitly keeps an expectation independent of the current one, so a test
// that uses these needs no ScopedUnits guard unless the current system is itself what it checks.
constexpr auto metric = UnitSystem::metric;
constexpr auto imperial = UnitSystem::imperial;

// The text form must parse back to the same system, since a stored choice that did not would be
// lost. Parsing is exact about case: "Imperial" gives nullopt, not a guess at imperial.
TEST(Units, SystemTextsRoundTrip) {
    for (auto s : allUnitSystems) {
        EXPECT_EQ(unitSystemFromString(toString(s)), s);
    }
    EXPECT_EQ(unitSystemFromString("Imperial"), std::nullopt);
    // The guard comes before the direct Units::set below, so that change happens inside the
    // guard's scope.
    ScopedUnits units(imperial);
    EXPECT_TRUE(Units::isImperial());
    Units::set(metric);
    EXPECT_FALSE(Units::isImperial());
}

// Each row is read in both directions. The two temperature rows pin the offset as well as the
// factor: 100 * 9 / 5 + 32 = 212, while -40 is the one value that is the same on both scales. The
// other rows are plain factors, such as 10 / 0.3048 = 32.808 for a depth.
TEST(Units, ConversionsBothWays) {
    struct Case {
        Q q;
        double metricValue;
        double imperialValue;
    } cases[] = {
        {Q::depth, 10, 32.80839895013123},
        {Q::speed, 9, 29.527559055118107},
        {Q::pressure, 200, 2900.7547546041846},
        {Q::pressureRate, 1, 14.503773773020923},
        {Q::gasVolume, 2000, 70.62933344297717},
        {Q::gasRate, 20, 0.7062933344297717},
        {Q::temperature, 100, 212},
        {Q::temperature, -40, -40},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Units::display(c.metricValue, c.q, imperial), c.imperialValue, 1e-9);
        EXPECT_NEAR(Units::metricFromDisplay(c.imperialValue, c.q, imperial), c.metricValue, 1e-9);
        // Metric to metric is compared exactly, without a tolerance: the value has to pass through
        // untouched, not be converted there and back.
        EXPECT_EQ(Units::display(c.metricValue, c.q, metric), c.metricValue);
        EXPECT_EQ(Units::metricFromDisplay(c.metricValue, c.q, metric), c.metricValue);
    }
    EXPECT_DOUBLE_EQ(Units::metricFromDisplay(212, Q::temperature, imperial), 100);
    EXPECT_EQ(Units::metricFromDisplay(212, Q::temperature, metric), 212);
    // NaN survives the conversion, so the formatting step can still recognise it and show a dash.
    EXPECT_TRUE(std::isnan(Units::display(std::nan(""), Q::depth, imperial)));
}

// Contents are water volume times pressure: 11.1 * 207 = 2297.7 litres, and divided by
// 28.316846592 that is 81.14 cubic feet. The reverse divides by the pressure, so 80 cubic feet at
// 200 bar need about 11.33 litres. Pressures of 0 and 0.5 give the same result as a pressure of 1,
// which keeps an unset pressure from dividing by zero.
TEST(Units, CylinderContents) {
    EXPECT_NEAR(Units::cylinderCubicFeet(11.1, 207), 81.14, 0.01);
    EXPECT_DOUBLE_EQ(Units::cylinderLitres(80, 0), 80 * 28.316846592);
    EXPECT_DOUBLE_EQ(Units::cylinderLitres(80, 0.5), 80 * 28.316846592);
    EXPECT_DOUBLE_EQ(Units::cylinderLitres(80, 200), 80 * 28.316846592 / 200);
}

// With no digits given, the number of decimals follows the converted value, not the metric input.
// 5.6 l/min is 0.1978 cubic feet, below 0.2, and gets three decimals; 5.7 is 0.2013 and gets two.
// In the same way 2000 litres become 70.6, but 3000 litres are 105.9 and lose their decimal to
// read 106.
TEST(Units, NumbersInBothSystems) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* lang;
        double value;
        Q q;
        std::optional<int> digits;
        UnitSystem system;
        std::string_view expected;
    } cases[] = {
        {"en", 10, Q::depth, {}, imperial, "33"},
        {"en", 2000, Q::gasVolume, {}, imperial, "70.6"},
        {"ru", 2000, Q::gasVolume, {}, imperial, "70,6"},
        {"en", 3000, Q::gasVolume, {}, imperial, "106"},
        {"en", 1.5, Q::pressureRate, {}, metric, "1.5"},
        {"de", 1.5, Q::pressureRate, {}, metric, "1,5"},
        {"en", 230, Q::pressureRate, {}, imperial, "3\u202F336"},
        {"en", 0.5, Q::pressureRate, {}, imperial, "7.3"},
        {"en", 20, Q::gasRate, {}, imperial, "0.71"},
        {"en", 20, Q::gasRate, {}, metric, "20"},
        // A rebreather's flows are a few hundredths of a cubic foot: thousandths keep them.
        {"en", 1, Q::gasRate, {}, imperial, "0.035"},
        {"ru", 0.5, Q::gasRate, {}, imperial, "0,018"},
        {"en", 5.6, Q::gasRate, {}, imperial, "0.198"},
        {"en", 5.7, Q::gasRate, {}, imperial, "0.20"},
        {"en", 2.5, Q::depth, {}, metric, "3"},   // halves away from zero
        {"en", -2.5, Q::depth, {}, metric, "-3"}, // also below zero
        {"en", -0.2, Q::depth, {}, metric, "0"},  // never "-0"
        {"es", 12.345, Q::depth, 2, metric, "12,35"},
        {"en", 12.3, Q::depth, 0, metric, "12"},
        {"en", nan, Q::depth, {}, metric, "—"},
        {"en", nan, Q::gasRate, 2, imperial, "—"},
        {"en", std::numeric_limits<double>::infinity(), Q::temperature, {}, imperial, "—"},
        // Finite in metres but beyond any double in feet: a dash, never "inf".
        {"en", 1e308, Q::depth, {}, imperial, "—"},
        {"en", -1e308, Q::depth, 1, imperial, "—"},
        {"en", 20, Q::temperature, {}, imperial, "68"},
        // A temperature's half goes to the colder figure, in either unit.
        {"en", 14.5, Q::temperature, {}, metric, "14"},
        {"en", 14.5, Q::temperature, {}, imperial, "58"},
        {"en", 14.51, Q::temperature, {}, metric, "15"},
        {"en", 14.45, Q::temperature, {}, metric, "14"},
        {"en", -0.5, Q::temperature, {}, metric, "-1"},
        {"en", -0.2, Q::temperature, {}, metric, "0"},
        {"en", (58.5 - 32) * 5 / 9, Q::temperature, {}, imperial, "58"},
        {"de", 14.5, Q::temperature, 1, metric, "14,5"},
    };
    for (const auto& c : cases) {
        // The decimal sign comes from the current language, so each row sets its own: 1.5 reads
        // "1.5" in English and "1,5" in German.
        ScopedLanguage lang(c.lang);
        EXPECT_EQ(Units::number(c.value, c.q, c.digits, c.system), c.expected)
            << c.lang << " " << c.value;
    }
}

// Rounding has to happen before grouping, because taking up can change the digits that are
// grouped: 68.97 bar is 1000.33 psi, which becomes 1001 and only then gets its separator. The
// separator is the narrow no-break space U+202F, so a figure cannot be split over two lines.
TEST(Units, EveryFigureIsGroupedAsDistancesAre) {
    // One grouping for pressures, volumes and depths, exact and taken up, in every language:
    // "2 901 psi" beside "1 640 ft", never "2901 psi".
    const std::string nb = "\u202F";
    struct Case {
        const char* name;
        const char* lang;
        double value;
        Q q;
        bool up;
        UnitSystem system;
        std::string expected;
    } cases[] = {
        {"a fill in psi", "en", 200, Q::pressure, false, imperial, "2" + nb + "901"},
        {"a fill in psi, Russian", "ru", 200, Q::pressure, false, imperial, "2" + nb + "901"},
        {"a shortfall in psi taken up", "ru", 68.97, Q::pressure, true, imperial, "1" + nb + "001"},
        {"a gas need in litres", "de", 2400, Q::gasVolume, false, metric, "2" + nb + "400"},
        {"a gas need taken up", "es", 12345.2, Q::gasVolume, true, metric, "12" + nb + "346"},
        {"a depth in feet", "en", 500, Q::depth, false, imperial, "1" + nb + "640"},
        {"a rate with decimals", "ru", 1234.5, Q::pressureRate, false, metric, "1" + nb + "234,5"},
        {"a loss below zero", "en", -1234, Q::pressure, false, metric, "-1" + nb + "234"},
        {"a million", "zh", 1234567, Q::gasVolume, false, metric, "1" + nb + "234" + nb + "567"},
        {"three digits stay whole", "en", 232, Q::pressure, false, metric, "232"},
        {"a volume in cubic feet", "en", 100000, Q::gasVolume, false, imperial, "3" + nb + "531"},
    };
    for (const auto& c : cases) {
        ScopedLanguage lang(c.lang);
        // The flag picks the rounding under test: numberUp goes to the next whole figure (12345.2
        // gives 12346), while number goes to the nearest one.
        const std::string shown = c.up ? Units::numberUp(c.value, c.q, c.system)
                                       : Units::number(c.value, c.q, {}, c.system);
        EXPECT_EQ(shown, c.expected) << c.name;
        const std::string label = c.up ? Units::formatUp(c.value, c.q, c.system)
                                       : Units::format(c.value, c.q, {}, c.system);
        // The label is the same figure, an ordinary space and the unit. Comparing it with the bare
        // number keeps the two paths from rounding or grouping differently.
        EXPECT_EQ(label, c.expected + " " + Units::label(c.q, c.system)) << c.name;
    }
    // A text that is not a plain number comes back as it is.
    for (const std::string_view plain : {"", "—", "-", "12a34", "1234 m", "abc1234"}) {
        EXPECT_EQ(Units::grouped(plain), plain) << plain;
    }
    // Grouping counts from the decimal sign leftwards, so the fraction is left alone.
    EXPECT_EQ(Units::grouped("1234.5"), "1" + nb + "234.5");
    // The minus sign is not counted as a digit. If it were, three digits below zero would get a
    // separator right after the sign.
    EXPECT_EQ(Units::grouped("-123"), "-123");
}

// 1e300 bar is about 1.45e301 psi, far beyond any integer type, and casting such a double to an
// integer is undefined behaviour. The text must therefore be built from the double itself, with
// its 302 digits written out.
TEST(Units, HugeValuesNeverReachAnIntegerCast) {
    std::string text = Units::number(1e300, Q::pressure, {}, imperial);
    // The separator takes three bytes in UTF-8, so each one found is erased by its byte length.
    // The loop ends when none is left, and what remains should be digits only.
    for (std::size_t at; (at = text.find("\u202F")) != std::string::npos;) {
        text.erase(at, std::string_view("\u202F").size());
    }
    // An exponent, a sign or "inf" would show up here as a character that is not a digit.
    EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
    EXPECT_GT(text.size(), 300u);
    EXPECT_EQ(Units::number(-1e300, Q::depth, 0, metric).front(), '-');
}

// A missing value still carries its unit: NaN gives "— bar", so the reader can see what is
// missing. Labels depend on both the language and the system, and each can be given or taken from
// the current setting.
TEST(Units, FormatAndLabels) {
    {
        ScopedLanguage lang("en");
        EXPECT_EQ(Units::format(12, Q::depth, 0, metric), "12 m");
        EXPECT_EQ(Units::format(std::nan(""), Q::pressure, {}, metric), "— bar");
        EXPECT_EQ(Units::format(10, Q::depth, {}, imperial), "33 ft");
        EXPECT_EQ(Units::label(Q::pressureRate, metric), "bar/min");
        EXPECT_EQ(Units::label(Q::gasRate, imperial), "cu ft/min");
        EXPECT_EQ(Units::minuteLabel(), "min");
        // A metric label asked for while imperial is current is not rewritten.
        ScopedUnits units(imperial);
        EXPECT_EQ(Units::label(Q::depth, metric), "m");
        // Without a system argument the label follows the current one, here the imperial set by
        // the guard above.
        EXPECT_EQ(Units::label(Q::depth), "ft");
    }
    ScopedLanguage lang("ru");
    EXPECT_EQ(Units::format(12, Q::depth, 0, metric), "12 м");
    EXPECT_EQ(Units::label(Q::pressureRate, metric), "бар/мин");
    EXPECT_EQ(Units::label(Q::speed, imperial), "фт/мин");
    // Every interface language has to supply its own non-empty labels. imperialLabel takes the
    // language as an argument, whereas label reads the current language and therefore needs the
    // guard set in each round.
    for (const auto& l : I18n::languages) {
        EXPECT_EQ(Units::imperialLabel(Q::temperature, l.code), "°F");
        EXPECT_FALSE(Units::imperialLabel(Q::depth, l.code).empty()) << l.code;
        ScopedLanguage each(l.code);
        EXPECT_EQ(Units::label(Q::temperature, metric), "°C");
        for (auto q : allUnitQuantities) {
            EXPECT_FALSE(Units::label(q, metric).empty()) << l.code;
            EXPECT_FALSE(Units::label(q, imperial).empty()) << l.code;
        }
    }
    EXPECT_EQ(Units::imperialLabel(Q::depth, "fr"), "ft"); // English fallback
}

// The value passed in is already in the shown unit, and its size counts without its sign: -100
// cubic feet get no decimals, just as 100 would. A limit itself belongs to the coarser side: 10
// psi/min has none while 9.99 has one, and 0.2 has two while 0.199 has three. The metric rows keep
// their decimals whatever the size.
TEST(Units, DefaultDigits) {
    EXPECT_EQ(Units::defaultDigits(Q::gasVolume, 99.9, imperial), 1);
    EXPECT_EQ(Units::defaultDigits(Q::gasVolume, -100, imperial), 0);
    EXPECT_EQ(Units::defaultDigits(Q::gasVolume, 5, metric), 0);
    EXPECT_EQ(Units::defaultDigits(Q::pressureRate, 500, metric), 1);
    EXPECT_EQ(Units::defaultDigits(Q::pressureRate, 9.99, imperial), 1);
    EXPECT_EQ(Units::defaultDigits(Q::pressureRate, 10, imperial), 0);
    EXPECT_EQ(Units::defaultDigits(Q::gasRate, 1, imperial), 2);
    EXPECT_EQ(Units::defaultDigits(Q::gasRate, 0.199, imperial), 3);
    EXPECT_EQ(Units::defaultDigits(Q::gasRate, 0.2, imperial), 2);
    EXPECT_EQ(Units::defaultDigits(Q::gasRate, 0.035, metric), 0);
    EXPECT_EQ(Units::defaultDigits(Q::depth, 1.5, imperial), 0);
}

TEST(Units, FixedUsesTheLanguageDecimalSign) {
    ScopedLanguage lang("de");
    EXPECT_EQ(Units::fixed(1.025, 3), "1,025");
    // The language is changed under the same guard, so fixed has to look it up on each call. The
    // whole value also keeps its zeros, as the caller asked for two places.
    I18n::setLanguage("zh");
    EXPECT_EQ(Units::fixed(1.0, 2), "1.00");
}

TEST(Units, DecimalTiesRoundAwayFromZeroAsWritten) {
    // 0.25 and 1.005 are stored a hair below their ties; the diver reads them rounded up.
    ScopedLanguage lang("ru");
    EXPECT_EQ(Units::figure(0.25, 1), "0,3");
    EXPECT_EQ(Units::figure(-0.25, 1), "-0,3");
    // The double nearest to 1.005 lies slightly below it, so rounding the stored value would give
    // 1,00. The result has to follow the decimal digits as a person writes them.
    EXPECT_EQ(Units::fixed(1.005, 2), "1,01");
    EXPECT_EQ(I18n::decimal(2.675, Digits{2}), "2,68");
    EXPECT_EQ(Units::number(0.25, Q::pressureRate, 1, metric), "0,3");
    I18n::setLanguage("en");
    EXPECT_EQ(Units::figure(1234.45, 1), "1\u202F234.5");
    // A value truly below the tie stays down. The treatment of ties must not turn into a general
    // push upwards.
    EXPECT_EQ(Units::figure(0.24999, 1), "0.2");
    EXPECT_EQ(Units::figure(2.5, 0), "3");
}

// A second thread keeps switching the current system while this one formats with an explicit one.
// If any step on the way read the current system instead of the argument, some round would show
// feet for metres or the reverse.
TEST(Units, AnExplicitSystemIgnoresTheCurrentOneWhileItChanges) {
    ScopedLanguage lang("en");
    ScopedUnits units(metric);
    std::atomic<bool> stop{false};
    std::thread flipper([&] {
        while (!stop.load()) {
            Units::set(imperial);
            Units::set(metric);
        }
    });
    // The outcome is collected in a flag and checked after the join. Leaving the test early with
    // the thread still joinable would make its destructor call std::terminate.
    bool allMetric = true;
    for (int i = 0; i < 2000 && allMetric; ++i) {
        allMetric = Units::format(12, Q::depth, 0, metric) == "12 m" &&
                    Units::number(10, Q::depth, {}, imperial) == "33";
    }
    // The flag must be set before the join, because the thread's loop has no other way to end.
    stop = true;
    flipper.join();
    EXPECT_TRUE(allMetric);
}

// Depths and speeds here land on multiples of five: 5 m is 16.4 ft and becomes 15, while 21 m is
// 68.9 ft and becomes 70. Pressures may move further: 200 bar is 2901 psi and becomes 3000, and 50
// bar is 725 psi and becomes 750.
TEST(Units, DefaultsTakeTheRoundFiguresOfTheDiversUnits) {
    // Shown in imperial, a default reads as the figure an imperial diver would have typed
    // (thousands grouped as every figure is), and it is kept in metric units so that it reads
    // back the same.
    struct Case {
        const char* name;
        double metricValue;
        Q q;
        const char* shown;
    };
    const Case cases[] = {
        {"a 200 bar fill", 200, Q::pressure, "3\u202f000"},
        {"a 207 bar fill", 207, Q::pressure, "3\u202f000"},
        {"a 50 bar reserve", 50, Q::pressure, "750"},
        {"a 232 bar fill", 232, Q::pressure, "3\u202f350"},
        {"6 m", 6, Q::depth, "20"},
        {"3 m", 3, Q::depth, "10"},
        {"5 m", 5, Q::depth, "15"},
        {"21 m", 21, Q::depth, "70"},
        {"18 m/min", 18, Q::speed, "60"},
        {"9 m/min", 9, Q::speed, "30"},
    };
    ScopedLanguage language("en");
    for (const auto& c : cases) {
        const double kept = Units::roundDefault(c.metricValue, c.q, imperial);
        EXPECT_EQ(Units::number(kept, c.q, {}, imperial), c.shown) << c.name;
        // Rounding a default that was already rounded must not move it again, so it can pass
        // through this step more than once without drifting.
        EXPECT_DOUBLE_EQ(Units::roundDefault(kept, c.q, imperial), kept) << c.name;
        EXPECT_EQ(Units::roundDefault(c.metricValue, c.q, metric), c.metricValue) << c.name;
    }
    // The kept figure is the exact metric equivalent of 3000 psi, about 206.84 bar, not the 200
    // bar that went in.
    EXPECT_DOUBLE_EQ(Units::roundDefault(200, Q::pressure, imperial), 3000 / Units::psiPerBar);
    // Quantities without a round imperial figure, and values that would round to nothing.
    EXPECT_EQ(Units::roundDefault(12, Q::gasVolume, imperial), 12);
    EXPECT_EQ(Units::roundDefault(20, Q::gasRate, imperial), 20);
    // 0.5 m is 1.64 ft, whose nearest multiple of five is zero. A default of nothing would be
    // useless, so the value stays as it was.
    EXPECT_EQ(Units::roundDefault(0.5, Q::depth, imperial), 0.5);
    EXPECT_EQ(Units::roundDefault(0, Q::pressure, imperial), 0);
    EXPECT_TRUE(std::isnan(
        Units::roundDefault(std::numeric_limits<double>::quiet_NaN(), Q::pressure, imperial)));
    ScopedUnits units(imperial);
    EXPECT_EQ(Units::number(Units::roundDefault(50, Q::pressure), Q::pressure), "750");
}

TEST(Units, APressureLeftIsTheFillLessTheUseAsItReads) {
    // A use is taken up; the left is what the fill's figure leaves of it, never the left
    // rounded on its own, so "used 108 · left 93" of 200 bar cannot appear.
    const double psiFill = 3000 / Units::psiPerBar;
    struct Case {
        const char* name;
        UnitSystem system;
        double fillBar;
        double usedBar;
        const char* used;
        const char* left;
    };
    const Case cases[] = {
        {"107.3 of 200 bar", metric, 200, 107.3, "108", "92"},
        {"83.4 of 200 bar", metric, 200, 83.4, "84", "116"},
        {"a whole use", metric, 200, 150, "150", "50"},
        {"a trace", metric, 200, 0.05, "1", "199"},
        {"nothing", metric, 200, 0, "0", "200"},
        {"2 540.3 of 3 000 psi", imperial, psiFill, 2540.3 / Units::psiPerBar, "2\u202f541", "459"},
        {"100 bar of a 200 bar fill", imperial, 200, 100, "1\u202f451", "1\u202f450"},
        {"all of it", imperial, psiFill, psiFill, "3\u202f000", "0"},
    };
    ScopedLanguage language("en");
    for (const auto& c : cases) {
        const double left = c.fillBar - c.usedBar;
        EXPECT_EQ(Units::numberUp(c.usedBar, Q::pressure, c.system), c.used) << c.name;
        EXPECT_EQ(Units::numberLeft(left, c.fillBar, c.system), c.left) << c.name;
        // The kept figure reads back as the same text, so margins can be taken from it.
        EXPECT_EQ(
            Units::number(Units::shownLeft(left, c.fillBar, c.system), Q::pressure, {}, c.system),
            c.left)
            << c.name;
    }
    // Beyond the fill the fill; short, not finite or without a fill it is left as it came.
    EXPECT_DOUBLE_EQ(Units::shownLeft(210, 207, metric), 207);
    // A use of 0.001 bar is too small to be taken up, so the full fill is returned. The 0.05 bar
    // of the trace row above does cost a whole bar.
    EXPECT_DOUBLE_EQ(Units::shownLeft(206.999, 207, imperial), 207);
    // A shortfall keeps its exact size and sign, so a caller can still tell how much gas is
    // lacking.
    EXPECT_DOUBLE_EQ(Units::shownLeft(-3.5, 200, metric), -3.5);
    EXPECT_DOUBLE_EQ(Units::shownLeft(92.7, 0, metric), 92.7);
    EXPECT_TRUE(std::isnan(Units::shownLeft(std::nan(""), 200, metric)));
}

} // namespace

} // namespace ostrakel_tests::units_test_cpp
