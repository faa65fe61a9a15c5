// Ambient pressure at depth, stated water densities, their texts and the environment's JSON form.
#include "ostrakel/model/environment.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <unordered_set>

namespace ostrakel_tests::environment_test_cpp {

using namespace ostrakel;

namespace {

// Checks the pressure arithmetic of a dive environment, the rules for its water density, and its
// texts and JSON form. An environment combines an altitude and a water type with an optional
// stated density, which takes the place of the water type's own constants as long as it is valid.
// A density given to the constructor or setter is rounded, clamped and used to pick the water
// type, whereas one read from storage is kept as it was and just ignored if invalid. The text
// tests depend on language and unit guards that must be alive while the texts are made.
constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

} // namespace

TEST(DiveEnvironment, WaterTypeConstants) {
    struct Case {
        WaterType water;
        const char* text;
        double barPerMetre;
        double density;
    };
    const Case cases[] = {{WaterType::salt, "salt", 0.101, 1.03},
                          {WaterType::fresh, "fresh", 0.09807, 1.0},
                          {WaterType::en13319, "en13319", 0.09985, 1.02}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toString(c.water), c.text);
        EXPECT_EQ(waterTypeFromString(c.text), c.water);
        // The pressure per metre is a constant of its own and is not computed from the density:
        // 1.03 times 0.0980665 would give about 0.10101 for salt water, not 0.101.
        EXPECT_EQ(barPerMetre(c.water), c.barPerMetre);
        EXPECT_EQ(nominalDensity(c.water), c.density);
    }
    // The lookup is case-sensitive and answers an unknown text with no value; it does not throw or
    // fall back to a default.
    EXPECT_FALSE(waterTypeFromString("Salt"));
    EXPECT_FALSE(waterTypeFromString("brackish"));
    EXPECT_FALSE(waterTypeFromString(""));
}

TEST(DiveEnvironment, SurfacePressureByAltitude) {
    struct Case {
        double altitudeM;
        double expectedBar;
    };
    // The expected values are rounded to five decimals, so the tolerance is half a unit of the
    // last one. A negative altitude is accepted and gives more than sea-level pressure.
    for (const auto& c : {Case{0, 1.01325}, Case{1000, 0.89875}, Case{-430, 1.06598}}) {
        SCOPED_TRACE(c.altitudeM);
        EXPECT_NEAR(DiveEnvironment(c.altitudeM, WaterType::salt).surfacePressureBar(),
                    c.expectedBar, 5e-6);
    }
}

TEST(DiveEnvironment, PressureAtDepth) {
    struct Case {
        const char* name;
        DiveEnvironment environment;
        double depthM;
        double expectedBar;
    };
    // Pressure is the surface pressure plus depth times bar per metre: salt water at 10 m gives
    // 1.01325 + 10 * 0.101 = 2.02325. With a stated density the factor is density * 0.0980665, so
    // 1.025 gives 0.1005181625 per metre and 2.018431625 bar.
    const Case cases[] = {
        {"salt", DiveEnvironment(0, WaterType::salt), 10, 2.02325},
        {"fresh", DiveEnvironment(0, WaterType::fresh), 10, 1.99395},
        {"en13319", DiveEnvironment(0, WaterType::en13319), 10, 2.01175},
        {"stated 1.025", DiveEnvironment(0, 1.025, WaterType::salt), 10, 2.018431625},
        {"surface", DiveEnvironment(0, WaterType::salt), 0, 1.01325},
        {"altitude 1000 m fresh", DiveEnvironment(1000, WaterType::fresh), 30,
         0.898746 + 30 * 0.09807},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.environment.pressureAtDepth(c.depthM), c.expectedBar, 1e-5);
        // depthAtPressure has to undo pressureAtDepth for each environment here, at a far tighter
        // tolerance than the rounded expectations above.
        EXPECT_NEAR(c.environment.depthAtPressure(c.environment.pressureAtDepth(c.depthM)),
                    c.depthM, 1e-9);
    }
}

TEST(DiveEnvironment, DepthAtPressure) {
    const DiveEnvironment sea(0, WaterType::salt);
    // (3.0 - 1.01325) / 0.101 = 19.6708.
    EXPECT_NEAR(sea.depthAtPressure(3.0), 19.6708, 1e-4);
    // Below the surface pressure the formula would turn negative, about -0.13 m here, so the depth
    // is held at zero.
    EXPECT_EQ(sea.depthAtPressure(1.0), 0.0);
    EXPECT_EQ(sea.depthAtPressure(0.0), 0.0);
    // The same kind of pressure is a real depth at altitude: the surface is at about 0.8987 bar
    // there, which leaves roughly 0.51 m.
    EXPECT_EQ(DiveEnvironment(1000, WaterType::salt).depthAtPressure(0.95),
              (0.95 - DiveEnvironment(1000, WaterType::salt).surfacePressureBar()) / 0.101);
}

TEST(DiveEnvironment, StatingADensityClampsAndPicksTheWater) {
    struct Case {
        double stated;
        double stored;
        WaterType water;
    };
    // The stated value is rounded to three decimals and held within 1.0 to 1.05, so 1.0049 is
    // stored as 1.005. The water is then the one with the nearest nominal density: 1.012 is 0.012
    // from fresh and 0.008 from en13319. 1.025 lies midway between 1.02 and 1.03 and goes to salt.
    // The huge values must still end at the limits, although 1.7e308 would overflow if it were
    // scaled up for rounding.
    const Case cases[] = {
        {0.95, 1.0, WaterType::fresh},      {1.2, 1.05, WaterType::salt},
        {1.012, 1.012, WaterType::en13319}, {1.0049, 1.005, WaterType::fresh},
        {1.009, 1.009, WaterType::fresh},   {1.024, 1.024, WaterType::en13319},
        {1.025, 1.025, WaterType::salt},    {1e300, 1.05, WaterType::salt},
        {-1e300, 1.0, WaterType::fresh},    {1.7e308, 1.05, WaterType::salt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stated);
        // Starts from en13319, so the rows that expect fresh or salt show that the setter really
        // changes the water.
        DiveEnvironment environment(0, WaterType::en13319);
        environment.setWaterDensity(c.stated);
        EXPECT_EQ(environment.waterDensity(), c.stored);
        EXPECT_EQ(environment.water(), c.water);
        EXPECT_EQ(environment.density(), c.stored);

        // The constructor has to treat a stated density as the setter does, overriding the water
        // type passed beside it.
        const DiveEnvironment made(0, c.stated, WaterType::en13319);
        EXPECT_EQ(made, environment);
    }
}

TEST(DiveEnvironment, AbsentOrNonFiniteDensityKeepsTheWater) {
    for (const std::optional<double> density : {std::optional<double>(), std::optional(nanValue),
                                                std::optional(inf), std::optional(-inf)}) {
        DiveEnvironment environment(0, 1.03, WaterType::fresh);
        // The stated 1.03 has already replaced fresh with salt. The test relies on this, so it
        // stops here if that fails.
        ASSERT_EQ(environment.water(), WaterType::salt);
        // Withdrawing the density clears it but does not bring back the earlier water: salt stays,
        // and fresh is not restored.
        environment.setWaterDensity(density);
        EXPECT_FALSE(environment.waterDensity());
        EXPECT_EQ(environment.water(), WaterType::salt);

        // In the constructor an unusable density leaves the given water untouched, with nothing
        // stored.
        const DiveEnvironment made(0, density, WaterType::fresh);
        EXPECT_EQ(made.water(), WaterType::fresh);
        EXPECT_FALSE(made.waterDensity());
        EXPECT_FALSE(made.stated());
    }
}

TEST(DiveEnvironment, ChoosingTheWaterDropsTheStatedDensity) {
    DiveEnvironment environment(0, 1.025, WaterType::salt);
    // While a density is stated, the factor comes from it and not from salt's constant 0.101.
    EXPECT_DOUBLE_EQ(environment.barPerMetre(), 1.025 * 0.0980665);
    // Choosing a water has to clear the density; otherwise the old 1.025 would go on deciding the
    // pressure.
    environment.setWater(WaterType::en13319);
    EXPECT_FALSE(environment.waterDensity());
    EXPECT_EQ(environment.shownDensity(), 1.02);
    // The constant is back in use: 1.02 * 0.0980665 would give about 0.10003.
    EXPECT_EQ(environment.barPerMetre(), 0.09985);
}

TEST(DiveEnvironment, ValidityOfAStatedDensity) {
    struct Case {
        std::optional<double> density;
        bool valid;
    };
    // The range 1.0 to 1.05 is tested after rounding to three decimals: 0.9996 becomes 1.000 and
    // passes, while 0.99949 becomes 0.999 and fails. Likewise 1.05049 passes as 1.050, and 1.0506
    // fails as 1.051.
    const Case cases[] = {{std::nullopt, false}, {nanValue, false}, {inf, false},   {1.0, true},
                          {1.05, true},          {0.99949, false},  {0.9996, true}, {1.05049, true},
                          {1.0506, false},       {0.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.density ? *c.density : -1);
        EXPECT_EQ(WaterDensity::isValid(c.density), c.valid);
    }
}

TEST(DiveEnvironment, InvalidStoredDensityIsKeptButNotUsed) {
    // Reading does not clamp: 0.5 stays as it is and the water type stays fresh, where the setter
    // would have stored 1.0.
    const auto environment = diveEnvironmentFromJson(
        nlohmann::json{{"altitudeM", 0}, {"water", "fresh"}, {"waterDensity", 0.5}});
    EXPECT_EQ(environment.waterDensity(), 0.5);
    // density() gives just a usable value, while waterDensity() gives what is stored. The shown
    // density and the pressure factor then fall back to the water type.
    EXPECT_FALSE(environment.density());
    EXPECT_EQ(environment.shownDensity(), 1.0);
    EXPECT_EQ(environment.barPerMetre(), 0.09807);
    // The unusable value is written back unchanged, so loading and saving a record does not alter
    // it.
    EXPECT_EQ(toJson(environment).at("waterDensity"), 0.5);
}

TEST(DiveEnvironment, NearestWater) {
    struct Case {
        double density;
        WaterType water;
    };
    // The density is rounded to three decimals before the distances are compared. 1.0246 lies
    // nearer to 1.02, but it becomes 1.025, the midpoint, and a tie goes to the denser water, here
    // salt. 1.0244 becomes 1.024 and stays en13319.
    const Case cases[] = {{1.0, WaterType::fresh},     {1.009, WaterType::fresh},
                          {1.0094, WaterType::fresh},  {1.0101, WaterType::en13319},
                          {1.024, WaterType::en13319}, {1.0244, WaterType::en13319},
                          {1.0246, WaterType::salt},   {1.05, WaterType::salt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.density);
        EXPECT_EQ(WaterDensity::nearestWater(c.density), c.water);
    }
}

TEST(DiveEnvironment, ParseTypedDensity) {
    struct Case {
        const char* typed;
        std::optional<double> density;
    };
    // Either a comma or a point may separate the decimals, but not both and not twice. Spaces
    // around the number are trimmed, including no-break and ideographic ones. Range is not judged
    // here, so 0.5 and 2 are read. The words nan and inf, a number too large for a double and
    // broken UTF-8 give no value. The literal after \xff is split because a hex escape would
    // otherwise swallow the digit 1.
    const Case cases[] = {
        {"1,025", 1.025},
        {" 1.03\n", 1.03},
        {"\t1.02\r\n", 1.02},
        {"\u00a01,02\u00a0", 1.02},
        {"\u3000"
         "1.01",
         1.01},
        {"0.5", 0.5},
        {"2", 2.0},
        {"1.0.2", std::nullopt},
        {"1,02.5", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"1.03 kg", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e400", std::nullopt},
        {"\xff"
         "1.0",
         std::nullopt},
        {"1.0\xe2\x80", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(WaterDensity::parse(c.typed), c.density);
    }
}

TEST(DiveEnvironment, DensityTextsFollowTheLanguage) {
    struct Case {
        const char* language;
        double density;
        std::string shortText;
        std::string fieldText;
    };
    // The short text drops the third decimal when it is zero, so 1.03 stays "1.03" but 1.025 keeps
    // three; the field text has three in each row. Russian, German and Spanish use a comma,
    // English and both Chinese forms a point.
    const Case cases[] = {
        {"en", 1.0, "1.00", "1.000"},         {"en", 1.025, "1.025", "1.025"},
        {"en", 1.03, "1.03", "1.030"},        {"en", 1.0251, "1.025", "1.025"},
        {"ru", 1.03, "1,03", "1,030"},        {"de", 1.025, "1,025", "1,025"},
        {"es", 1.0, "1,00", "1,000"},         {"zh", 1.03, "1.03", "1.030"},
        {"zh-Hant", 1.025, "1.025", "1.025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.density));
        // The functions below take no language argument, so the guard has to live until both texts
        // have been made.
        tests::ScopedLanguage language(c.language);
        EXPECT_EQ(WaterDensity::shortText(c.density), c.shortText);
        EXPECT_EQ(WaterDensity::fieldText(c.density), c.fieldText);
    }
    tests::ScopedLanguage language("ru");
    // 12.25 is exact in binary and so a true tie; it goes to the even digit, giving 12,2 and not
    // 12,3.
    EXPECT_EQ(WaterDensity::decimalText(12.25, 1), "12,2");
    EXPECT_EQ(WaterDensity::text(1.0304, 2), "1,03");
}

TEST(DiveEnvironment, ShortTextOfNonFiniteValuesIsSafe) {
    tests::ScopedLanguage language("en");
    EXPECT_EQ(WaterDensity::shortText(nanValue), "nan");
    EXPECT_EQ(WaterDensity::shortText(inf), "inf");
    // Asks just for some text: a value hundreds of digits long must neither break the formatting
    // nor come back empty.
    EXPECT_FALSE(WaterDensity::shortText(1e300).empty());
}

TEST(DiveEnvironment, SummaryNamesTheShownDensity) {
    tests::ScopedLanguage language("en");
    // The expected text is built from the same translated template, so this checks which number is
    // put in, not the wording. The wording is checked once, in English, further down.
    EXPECT_EQ(WaterDensityText::summary(DiveEnvironment(0, WaterType::salt)),
              I18n::text(WaterDensityText::water, "1.03"));
    EXPECT_EQ(WaterDensityText::summary(DiveEnvironment(0, 1.025, WaterType::salt)),
              I18n::text(WaterDensityText::water, "1.025"));
    // Guards the comparisons above: if the template dropped its argument, both sides would lack
    // the number and still agree.
    EXPECT_NE(I18n::text(WaterDensityText::water, "1.03").find("1.03"), std::string::npos);
    EXPECT_EQ(WaterDensityText::summary(DiveEnvironment(0, WaterType::fresh)), "Water 1.00 kg/L");
    {
        // In imperial units the density is in pounds per cubic foot.
        tests::ScopedUnits imperial(UnitSystem::imperial);
        // One kg/L is about 62.43 lb/ft³, so 1.025 gives 63.99, shown with one decimal as 64.0.
        EXPECT_EQ(WaterDensityText::summary(DiveEnvironment(0, 1.025, WaterType::salt)),
                  "Water 64.0 lb/ft³");
    }
    {
        // Laid over the English guard of the whole test, and with metric units in force again
        // because the imperial guard ended with its block.
        tests::ScopedLanguage russian("ru");
        EXPECT_EQ(WaterDensityText::summary(DiveEnvironment(0, 1.025, WaterType::salt)),
                  I18n::text(WaterDensityText::water, "1,025"));
    }
    // Each chip's label has to show its own density, so a translation that loses the placeholder
    // is caught here.
    for (const auto& chip : WaterDensity::chips) {
        EXPECT_NE(I18n::text(chip.label, WaterDensity::shortText(chip.valueKgL))
                      .find(WaterDensity::shortText(chip.valueKgL)),
                  std::string::npos);
    }
}

TEST(DiveEnvironment, JsonRoundTrip) {
    // Salt is passed, but 1.012 turns the water into en13319, which is why the written form
    // expected below names en13319.
    DiveEnvironment stated(350, 1.012, WaterType::salt);
    stated.setStated(true);
    // The last environment holds 1.7, outside the valid range, and goes through fromStored, which
    // keeps it. It would come back unequal if reading clamped the value.
    const DiveEnvironment cases[] = {
        DiveEnvironment(0, WaterType::salt),
        DiveEnvironment(-430, WaterType::fresh),
        stated,
        DiveEnvironment::fromStored(12.5, WaterType::en13319, 1.7, false),
    };
    for (const auto& environment : cases) {
        const auto json = toJson(environment);
        // Read once from the JSON value in memory and once from its text, since numbers pass
        // through digits on the second way.
        EXPECT_EQ(diveEnvironmentFromJson(json), environment) << json.dump();
        EXPECT_EQ(diveEnvironmentFromJson(nlohmann::json::parse(json.dump())), environment);
    }
    // An absent density and an absent stated flag leave no members behind, not even null ones.
    EXPECT_EQ(toJson(DiveEnvironment(0, WaterType::salt)),
              (nlohmann::json{{"altitudeM", 0.0}, {"water", "salt"}}));
    EXPECT_EQ(toJson(stated), (nlohmann::json{{"altitudeM", 350.0},
                                              {"water", "en13319"},
                                              {"waterDensity", 1.012},
                                              {"stated", true}}));
}

TEST(DiveEnvironment, StrictReadingFailures) {
    struct Case {
        const char* name;
        const char* json;
        const char* member;
    };
    const Case cases[] = {
        {"missing altitude", R"({"water":"salt"})", "altitudeM"},
        {"missing water", R"({"altitudeM":0})", "water"},
        {"unknown water", R"({"altitudeM":0,"water":"brackish"})", "water"},
        {"water in capitals", R"({"altitudeM":0,"water":"SALT"})", "water"},
        {"water as number", R"({"altitudeM":0,"water":1})", "water"},
        {"altitude as text", R"({"altitudeM":"0","water":"salt"})", "altitudeM"},
        {"null altitude", R"({"altitudeM":null,"water":"salt"})", "altitudeM"},
        {"density as text", R"({"altitudeM":0,"water":"salt","waterDensity":"1.02"})",
         "waterDensity"},
        {"stated as number", R"({"altitudeM":0,"water":"salt","stated":1})", "stated"},
        {"not an object", R"([0,"salt"])", "DiveEnvironment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            diveEnvironmentFromJson(nlohmann::json::parse(c.json));
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "read without error";
        } catch (const DecodingError& e) {
            // The message has to name the offending member, or the type itself when the input is
            // not an object at all.
            EXPECT_NE(std::string(e.what()).find(c.member), std::string::npos) << e.what();
        }
    }
    // JSON text cannot express infinity or NaN, so these values are built in memory to reach the
    // reader's own check.
    EXPECT_THROW(diveEnvironmentFromJson(
                     nlohmann::json{{"altitudeM", 0}, {"water", "salt"}, {"waterDensity", inf}}),
                 DecodingError);
    EXPECT_THROW(
        diveEnvironmentFromJson(nlohmann::json{{"altitudeM", nanValue}, {"water", "salt"}}),
        DecodingError);
    // For the two optional members null means absent, whereas a null altitude is refused in the
    // table above.
    const auto nullOptionals = diveEnvironmentFromJson(nlohmann::json::parse(
        R"({"altitudeM":0,"water":"salt","waterDensity":null,"stated":null})"));
    EXPECT_EQ(nullOptionals, DiveEnvironment(0, WaterType::salt));
}

TEST(DiveEnvironment, EncodingRefusesNonFiniteNumbers) {
    EXPECT_THROW(toJson(DiveEnvironment(nanValue, WaterType::salt)), EncodingError);
    // Made with fromStored because the ordinary constructor discards a non-finite density, and
    // there would be nothing to refuse.
    EXPECT_THROW(toJson(DiveEnvironment::fromStored(0, WaterType::salt, inf, std::nullopt)),
                 EncodingError);
}

TEST(DiveEnvironment, EqualityAndHash) {
    const DiveEnvironment plain(0, WaterType::salt);
    auto stated = plain;
    // A flag set to false is not the same as a flag never set.
    stated.setStated(false);
    EXPECT_NE(plain, stated);
    // The densities agree, since salt is nominally 1.03, but a stated value still differs from an
    // implied one.
    EXPECT_NE(plain, DiveEnvironment(0, 1.03, WaterType::salt));
    EXPECT_EQ(DiveEnvironment(0.0, WaterType::salt), DiveEnvironment(-0.0, WaterType::salt));
    const std::hash<DiveEnvironment> hash;
    // Both zeros compare equal although their bits differ, so they must hash alike; otherwise
    // equal environments could land in different buckets of a set.
    EXPECT_EQ(hash(DiveEnvironment(0.0, WaterType::salt)),
              hash(DiveEnvironment(-0.0, WaterType::salt)));
    const std::unordered_set<DiveEnvironment> set = {plain, stated, plain};
    // The repeated plain environment collapses into one entry, while the one with the flag set to
    // false stays separate.
    EXPECT_EQ(set.size(), 2u);
}

} // namespace ostrakel_tests::environment_test_cpp
