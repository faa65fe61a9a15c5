// Water density in imperial units: the field's numbers read back as typed, and every catalogue
// and note text that writes a density in kg/L writes it in lb/ft³.
#include "ostrakel/model/water_density_units.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::water_density_units_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;
namespace DensityUnits = WaterDensityUnits;

// Typed pounds are converted to kg/L, rounded for storage and converted back for display. One
// tenth of a lb/ft³ is about 0.0016 kg/L, so storage in thousandths is fine enough: an error of
// half a thousandth is 0.03 lb/ft³, below the 0.05 that would change the shown digit.
TEST(WaterDensityUnits, EveryTypedTenthOfAPoundPerCubicFootReadsBackAsTyped) {
    ScopedLanguage lang("en");
    const auto format = DensityUnits::fieldFormat(UnitSystem::imperial);
    EXPECT_EQ(format.digits, 1);
    EXPECT_DOUBLE_EQ(format.lower, 62.4);
    EXPECT_DOUBLE_EQ(format.upper, 65.5);
    int checked = 0;
    // Counting in whole tenths avoids the error that adding 0.1 repeatedly would build up, which
    // could skip the upper end.
    for (int tenths = 624; tenths <= 655; ++tenths) {
        const double typed = tenths / 10.0;
        // What the field stores, then shows again.
        DiveEnvironment env(0, WaterType::salt);
        env.setWaterDensity(
            WaterDensity::rounded(DensityUnits::fromShown(typed, UnitSystem::imperial)));
        // The density is optional, so it has to be present before the next check dereferences it.
        ASSERT_TRUE(env.density()) << typed;
        EXPECT_EQ(DensityUnits::text(*env.density(), UnitSystem::imperial),
                  WaterDensity::decimalText(typed, 1))
            << typed;
        ++checked;
    }
    // From 624 to 655 inclusive there are 32 values; the count fails if the loop bounds drift from
    // the field's range.
    EXPECT_EQ(checked, 32);
    // Both ends stay inside the stored range: fresh water is 62.4, the densest 65.5.
    EXPECT_EQ(DensityUnits::text(WaterDensity::minKgL, UnitSystem::imperial), "62.4");
    EXPECT_EQ(DensityUnits::text(WaterDensity::maxKgL, UnitSystem::imperial), "65.5");
    // Metric units are as they were.
    EXPECT_EQ(DensityUnits::text(1.025, UnitSystem::metric), "1.025");
    EXPECT_EQ(DensityUnits::fieldFormat(UnitSystem::metric).digits, 3);
    EXPECT_DOUBLE_EQ(DensityUnits::shown(1.02, UnitSystem::metric), 1.02);
}

// One sea water density, 1.025 kg/L, is 63.99 lb/ft³ and shows as 64.0. The cases differ in
// decimal sign and in unit wording, since Russian writes the unit in Cyrillic while the other
// languages keep lb/ft³.
TEST(WaterDensityUnits, CatalogueTextsWriteDensitiesInPoundsPerCubicFoot) {
    const DiveEnvironment sea(0, 1.025, WaterType::salt);
    struct Case {
        const char* language;
        std::string summary;
        std::string label;
    } cases[] = {
        {"en", "Water 64.0 lb/ft³", "Water density, lb/ft³"},
        {"ru", "Вода 64,0 фунт/фут³", "Плотность воды, фунт/фут³"},
        {"de", "Wasser 64,0 lb/ft³", "Wasserdichte, lb/ft³"},
        {"es", "Agua 64,0 lb/ft³", "Densidad del agua, lb/ft³"},
        {"zh", "水 64.0 lb/ft³", "水密度，lb/ft³"},
        {"zh-Hant", "水 64.0 lb/ft³", "水密度，lb/ft³"},
    };
    for (const auto& c : cases) {
        ScopedLanguage lang(c.language);
        {
            // The inner block ends the imperial scope before the metric one starts, while the
            // language stays set for both.
            ScopedUnits units(UnitSystem::imperial);
            EXPECT_EQ(WaterDensityText::summary(sea), c.summary) << c.language;
            EXPECT_EQ(I18n::text(WaterDensityText::field), c.label) << c.language;
        }
        // Metric texts keep their kilograms per litre.
        ScopedUnits units(UnitSystem::metric);
        EXPECT_EQ(I18n::text(WaterDensityText::field).find("lb"), std::string::npos) << c.language;
    }
}

// Water densities are written with one decimal and gas densities with three: 1.02 kg/L times
// 62.428 is 63.7, and 5.2 g/L times 0.062428 is 0.325. A number glued to a preceding letter, or a
// unit that runs on into a longer word, is left alone. A unit without a number is rewritten when
// it closes a field label, but not inside a sentence.
TEST(WaterDensityUnits, OnlyNumbersWithADensityUnitAreRewritten) {
    ScopedLanguage lang("en");
    struct Case {
        const char* name;
        const char* wording;
        const char* expected;
    } cases[] = {
        {"number and unit", "in water of 1.02 kg/L today", "in water of 63.7 lb/ft³ today"},
        // Russian wording keeps its own decimal sign under an English interface.
        {"comma decimal, Cyrillic unit", "вода 1,03 кг/л", "вода 64,3 фунт/фут³"},
        {"no space", "1.000kg/L", "62.4 lb/ft³"},
        {"no-break space kept", "1.025\u00A0kg/l", "64.0\u00A0lb/ft³"},
        {"bare unit of a field", "Density (kg/L)", "Density (lb/ft³)"},
        {"two densities", "1.00 kg/L and 1.03 kg/L", "62.4 lb/ft³ and 64.3 lb/ft³"},
        {"weights stay", "12 kg in water", "12 kg in water"},
        {"part of a word", "X1.025 kg/L", "X1.025 kg/L"},
        {"unit running on", "1.025 kg/Liter", "1.025 kg/Liter"},
        {"bare unit inside a sentence", "kg/L is the unit", "kg/L is the unit"},
        {"empty", "", ""},
        {"gas density", "density 5.2 g/l is above 6.2 g/L",
         "density 0.325 lb/ft³ is above 0.387 lb/ft³"},
        {"gas density, Cyrillic unit", "плотность 6,3 г/л", "плотность 0,393 фунт/фут³"},
        {"gas density, Chinese unit", "密度 5.2 克/升", "密度 0.325 lb/ft³"},
        {"gas density, traditional Chinese unit", "密度 5.2 公克/公升", "密度 0.325 lb/ft³"},
        {"gas density unit running on", "5.2 g/liter", "5.2 g/liter"},
        {"bare gas unit of a field", "Gas density, g/L", "Gas density, lb/ft³"},
    };
    for (const auto& c : cases) {
        // The language passed in is that of the wording, not of the interface, which stays English
        // throughout. It decides the decimal sign and is picked here from the Cyrillic litre; the
        // Chinese wordings run as English and expect a decimal point.
        const std::string language =
            std::string_view(c.wording).find("/л") != std::string::npos ? "ru" : "en";
        EXPECT_EQ(DensityUnits::imperialText(c.wording, language), c.expected) << c.name;
    }
    // Outside imperial units nothing changes.
    ScopedUnits units(UnitSystem::metric);
    // Unlike imperialText, which is called directly above, inUnits looks at the unit system in
    // force before converting.
    EXPECT_EQ(DensityUnits::inUnits("1.02 kg/L"), "1.02 kg/L");
}

TEST(WaterDensityUnits, ADensityTakesTheDecimalSignOfTheTextItIsWrittenInto) {
    // A converted density took the interface's decimal sign: "Вода 64.0" in a Russian text
    // under an English interface, "Water 64,0" the other way round.
    struct Case {
        // The interface language is set globally, while the language of the text goes to render as
        // an argument. They differ in each case, so a decimal sign taken from the wrong one shows
        // up.
        const char* interface;
        const char* text;
        int id;
        // The metric figure is given with the decimal sign of the text, as it would already stand
        // in it.
        const char* figure;
        const char* want;
    } cases[] = {
        {"en", "ru", WaterDensityText::water, "1,025", "Вода 64,0 фунт/фут³"},
        {"ru", "en", WaterDensityText::water, "1.025", "Water 64.0 lb/ft³"},
        {"zh", "de", WaterDensityText::water, "1,025", "Wasser 64,0 lb/ft³"},
        {"es", "zh", WaterDensityText::water, "1.025", "水 64.0 lb/ft³"},
        {"ru", "en", 298, "1.02", "Altitude 0 ft · water 63.7 lb/ft³"},
        {"en", "ru", 414, "6,2", "плотность 0,387 фунт/фут³"},
        {"de", "en", 414, "6.2", "density 0.387 lb/ft³"},
    };
    for (const auto& c : cases) {
        ScopedLanguage lang(c.interface);
        const TextArg args[] = {TextArg(std::string("0 ft")), TextArg(std::string(c.figure))};
        // Text 298 takes an altitude and then a density. The other texts take the density alone,
        // so the span drops its first argument for them.
        const bool altitude = c.id == 298;
        const auto shown =
            I18n::render(c.text, c.id, altitude ? TextArgs(args) : TextArgs(args).subspan(1),
                         UnitSystem::imperial);
        EXPECT_EQ(shown, c.want) << c.interface << " → " << c.text << " " << c.id;
    }
}

TEST(WaterDensityUnits, GasDensitiesOfTheCatalogueFollowTheUnitSystem) {
    // The Tools' density figure and the recreational card's density line.
    struct Case {
        const char* language;
        int id;
        const char* imperial;
        const char* metric;
    } cases[] = {
        {"en", 245, "0.387 lb/ft³", "6.2 g/L"},
        {"en", 414, "density 0.387 lb/ft³", "density 6.2 g/L"},
        {"ru", 414, "плотность 0,387 фунт/фут³", "плотность 6,2 г/л"},
        {"de", 245, "0,387 lb/ft³", "6,2 g/L"},
        {"zh", 245, "0.387 lb/ft³", "6.2 克/升"},
    };
    for (const auto& c : cases) {
        ScopedLanguage lang(c.language);
        // This has to follow the language scope, because the decimal sign comes from the language
        // in force: Russian and German get "6,2".
        const std::string figure = I18n::localizeDecimal("6.2");
        {
            ScopedUnits units(UnitSystem::imperial);
            // The figure of a text is converted, never left in grams per litre.
            EXPECT_EQ(I18n::text(c.id, figure), c.imperial) << c.language << c.id;
        }
        ScopedUnits units(UnitSystem::metric);
        EXPECT_EQ(I18n::text(c.id, figure), c.metric) << c.language << c.id;
    }
}

} // namespace

} // namespace ostrakel_tests::water_density_units_test_cpp
