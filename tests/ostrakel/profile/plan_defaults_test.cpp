// The diver's plan defaults: the file form, validity, environment, application to a plan, the
// summary line, and the kit operations beside them.
#include "ostrakel/profile/plan_defaults.hpp"

#include "ostrakel/deco/equipment_kit_drafts.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "tests/ostrakel/docs/plan_docs_fixtures.hpp"
#include "tests/support/scoped_globals.hpp"
#include "tests/support/temp_dir.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace ostrakel_tests::plan_defaults_test_cpp {

using namespace plan_docs_test;
using Json = nlohmann::json;

namespace {

// Exercises a diver's plan defaults from their JSON form to their effect on a plan. Small builders
// supply a decoded object, an open-circuit plan and an equipment kit, and each test changes only
// what it needs. Reading, writing and the data folder come first, then validity and the water
// environment, then application: `applied` works on an existing plan, while `appliedToNew` may
// also replace the decompression model and round figures to the diver's units. Both return a new
// plan and give back the original when the result could not be planned. Kits are matched by
// identifier from a list the caller passes in.
PlanDefaults decode(std::string_view text) {
    return planDefaultsFromJson(Json::parse(text));
}

// Two levels, 30 m for 20 minutes and 20 m for 10, breathed from air with a 50 % nitrox cylinder
// for decompression. The model is 40/85, not the 30/70 of the defaults, so a test can see whether
// the defaults replaced it.
PlanInput ocPlan() {
    PlanSettings s;
    s.model = DecoModel::buhlmannGF(40, 85);
    return plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas::nitrox(50), GasRole::deco, 7)},
                {level(30, 20), level(20, 10)}, s);
}

// Takes the cylinders by value and moves them into the kit. Tests that want another configuration
// or breathing mode set the field afterwards.
EquipmentKit ocKit(std::vector<Cylinder> cylinders) {
    return EquipmentKit("My twin", BreathingMode::oc, std::move(cylinders), 3, 200);
}

} // namespace

// Three kinds of input are kept apart: absent or null keys take the default, unusable consumption
// factors are mended to their default, and other values of the wrong type throw.
TEST(PlanDefaults, DecodingIsTolerantWhereTheFileFormatSaysSo) {
    EXPECT_EQ(decode("{}"), PlanDefaults{});
    EXPECT_EQ(decode(R"({"gfLow": null, "waterDensity": null})"), PlanDefaults{});

    // 85.0 is accepted as an integer since it has no fraction. The factor 7 is out of range and
    // "two" is no number, so they become 1.5 and 2.0, while the neighbouring keys are read as
    // given.
    PlanDefaults d = decode(R"({"gfLow": 40, "gfHigh": 85.0, "sacBottomFactor": 7,
                                "sacDecoFactor": "two", "sacBottom": 18,
                                "mainKitId": "6f1c9a34-0b7e-4c55-9d0c-3c1b5a7e2f10"})");
    EXPECT_EQ(d.gfLow, 40);
    EXPECT_EQ(d.gfHigh, 85);
    EXPECT_EQ(d.sacBottomFactor, 1.5) << "an out-of-range factor is mended";
    EXPECT_EQ(d.sacDecoFactor, 2.0) << "a factor that is not a number is mended";
    EXPECT_EQ(d.sacBottom, 18);
    // Identifiers are read in either case and come back in upper case, so the text may differ from
    // what the file held.
    EXPECT_EQ(d.mainKitId->text(), "6F1C9A34-0B7E-4C55-9D0C-3C1B5A7E2F10");

    // Mending is limited to the factors. A gradient factor with a fraction, a number written as
    // text, a boolean, a malformed identifier or a root that is not an object makes the whole read
    // fail.
    for (const char* bad : {R"({"gfLow": "30"})", R"({"gfLow": 30.5})", R"({"bottomPpO2": true})",
                            R"({"mainKitId": "not an id"})", R"({"waterDensity": "1.02"})", "[]"}) {
        EXPECT_THROW(decode(bad), DecodingError) << bad;
    }
    // A gradient factor far outside any range is clamped into the integer range and then fails
    // the validity check instead of overflowing.
    d = decode(R"({"gfLow": 1e300, "gfHigh": 18446744073709551615})");
    EXPECT_EQ(d.gfLow, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(d.gfHigh, std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(d.isValid());
}

// The main kit and the water density are the two optional keys. Left out, they leave 13 keys, and
// a missing density stays distinguishable from one the diver chose.
TEST(PlanDefaults, EncodingWritesOptionalKeysOnlyWhenPresent) {
    PlanDefaults d;
    Json out = toJson(d);
    EXPECT_FALSE(out.contains("mainKitId"));
    EXPECT_FALSE(out.contains("waterDensity"));
    EXPECT_EQ(out.size(), 13u);
    // Gradient factors must be written as integers.
    EXPECT_TRUE(out["gfLow"].is_number_integer());
    d.mainKitId = Uuid::parse("6f1c9a34-0b7e-4c55-9d0c-3c1b5a7e2f10");
    d.waterDensity = 1.02;
    // 2.5 differs from the standard 2.0 but lies in range, so reading it back does not mend it and
    // the comparison below can hold.
    d.sacDecoFactor = 2.5;
    out = toJson(d);
    EXPECT_EQ(out["mainKitId"], "6F1C9A34-0B7E-4C55-9D0C-3C1B5A7E2F10");
    EXPECT_EQ(planDefaultsFromJson(out), d);
    // JSON has no NaN, and the library would print null, which reads back as a default for keys
    // such as `gfLow`. Throwing keeps the value from being replaced silently.
    d.descentRate = std::nan("");
    EXPECT_THROW(toJson(d), EncodingError);
}

// The steps depend on each other: the first save leaves a good state in the folder, and the later
// damage is recovered from that state.
TEST(PlanDefaults, DataFolderRoundTripKeepsUnknownKeys) {
    tests::TempDir dir;
    dir.write("plandefaults.json", R"({"gfLow": 35, "gfHigh": 75, "futureKey": {"x": 1}})");
    JSONFileStore store(dir.path());
    auto loaded = store.load<PlanDefaults>(PlanDefaults::fileName);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->gfLow, 35);
    // A real change is made before saving, so the unknown key has to survive a rewrite with new
    // content.
    loaded->waterDensity = 1.0;
    store.save(*loaded, PlanDefaults::fileName);

    // A second store over the same folder has to read from disk, so it cannot answer from anything
    // the first one holds in memory.
    JSONFileStore again(dir.path());
    EXPECT_EQ(again.load<PlanDefaults>(PlanDefaults::fileName), loaded);
    // The file is parsed directly because a loaded `PlanDefaults` would not show whether
    // `futureKey` is still there.
    std::ifstream in(dir.path() / "plandefaults.json");
    const Json written = Json::parse(in);
    EXPECT_EQ(written["futureKey"], Json({{"x", 1}}));

    // A file that does not decode is set aside for its last good copy; without one the caller
    // falls back to the defaults.
    dir.write("plandefaults.json", R"({"gfLow": "thirty"})");
    JSONFileStore restored(dir.path());
    const auto kept = restored.load<PlanDefaults>(PlanDefaults::fileName);
    ASSERT_TRUE(kept);
    // 35 comes from the last good copy, not from the damaged text or the default of 30.
    EXPECT_EQ(kept->gfLow, 35);
    // A separate folder has no earlier good copy, so the load returns nothing rather than
    // throwing.
    tests::TempDir other;
    other.write("plandefaults.json", R"({"gfLow": "thirty"})");
    JSONFileStore broken(other.path());
    EXPECT_FALSE(broken.load<PlanDefaults>(PlanDefaults::fileName));
}

TEST(PlanDefaults, Validity) {
    EXPECT_TRUE(PlanDefaults{}.isValid());
    // The defaults are valid as constructed, so each case spoils or stretches that one state. The
    // high factor 25 fails because it falls below the default low factor of 30, whereas equal
    // factors of 100 pass. A density of 1.0504 is still accepted and 1.0506 is not, so the upper
    // edge lies a little above 1.05.
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(PlanDefaults&);
        bool valid;
    } cases[] = {
        {"last stop 4.5", [](PlanDefaults& d) { d.lastStopDepth = 4.5; }, false},
        {"last stop 6", [](PlanDefaults& d) { d.lastStopDepth = 6; }, true},
        {"gf high below low", [](PlanDefaults& d) { d.gfHigh = 25; }, false},
        {"gf low 4", [](PlanDefaults& d) { d.gfLow = 4; }, false},
        {"gf 100/100", [](PlanDefaults& d) { d.gfLow = d.gfHigh = 100; }, true},
        {"bailout delay -1", [](PlanDefaults& d) { d.bailoutDelayMinutes = -1; }, false},
        {"bailout delay 30", [](PlanDefaults& d) { d.bailoutDelayMinutes = 30; }, true},
        {"density 1.0506", [](PlanDefaults& d) { d.waterDensity = 1.0506; }, false},
        {"density 1.0504", [](PlanDefaults& d) { d.waterDensity = 1.0504; }, true},
        {"density NaN", [](PlanDefaults& d) { d.waterDensity = std::nan(""); }, false},
        {"ppO2 NaN", [](PlanDefaults& d) { d.bottomPpO2 = std::nan(""); }, false},
        {"deco ppO2 1.61", [](PlanDefaults& d) { d.decoPpO2 = 1.61; }, false},
        {"END 60", [](PlanDefaults& d) { d.endLimit = 60; }, true},
        {"descent 31", [](PlanDefaults& d) { d.descentRate = 31; }, false},
        {"ascent 2.9", [](PlanDefaults& d) { d.ascentRate = 2.9; }, false},
        {"rmv 61", [](PlanDefaults& d) { d.sacDeco = 61; }, false},
        {"factor 0.49", [](PlanDefaults& d) { d.sacBottomFactor = 0.49; }, false},
        {"factor inf", [](PlanDefaults& d) { d.sacDecoFactor = INFINITY; }, false},
    };
    for (const auto& c : cases) {
        PlanDefaults d;
        c.change(d);
        EXPECT_EQ(d.isValid(), c.valid) << c.name;
    }
}

// Density alone decides the water type. 1.2 is cut to 1.05 and counts as salt; a missing density
// and NaN both give salt water with no stored density, so NaN does not reach the environment.
// Altitude stays 0 and the environment is not marked as stated.
TEST(PlanDefaults, Environment) {
    struct Case {
        std::optional<double> density;
        WaterType water;
        std::optional<double> stored;
    } cases[] = {{1.0, WaterType::fresh, 1.0},
                 {1.02, WaterType::en13319, 1.02},
                 {1.025, WaterType::salt, 1.025},
                 {1.2, WaterType::salt, 1.05},
                 {std::nullopt, WaterType::salt, std::nullopt},
                 {std::nan(""), WaterType::salt, std::nullopt}};
    for (const auto& c : cases) {
        PlanDefaults d;
        d.waterDensity = c.density;
        const DiveEnvironment env = d.environment();
        // -1 only labels a failure for a case without a density; it is not a value under test.
        EXPECT_EQ(env.water(), c.water) << c.density.value_or(-1);
        EXPECT_EQ(env.waterDensity(), c.stored) << c.density.value_or(-1);
        EXPECT_EQ(env.altitudeM(), 0);
        EXPECT_FALSE(env.stated());
    }
}

TEST(PlanDefaults, AppliedToAPlan) {
    PlanDefaults d;
    d.gfLow = 35;
    d.gfHigh = 75;
    d.bottomPpO2 = 1.3;
    d.descentRate = 10;
    d.ascentRate = 6;
    d.lastStopDepth = 6;
    d.waterDensity = 1.0;
    d.sacDecoFactor = 2.5;
    PlanInput p = ocPlan();
    // The defaults keep their standard bottom factor of 1.5 here, so the plan's 1.8 must survive.
    // The decompression factor 2.5 is not standard and replaces the plan's.
    p.settings.sacBottomFactor = 1.8;
    const PlanInput out = d.applied(p, {});
    EXPECT_EQ(out.settings.model, DecoModel::buhlmannGF(35, 75));
    EXPECT_EQ(out.settings.bottomPpO2Max, 1.3);
    EXPECT_EQ(out.settings.lastStopDepth, 6);
    EXPECT_EQ(out.settings.sacBottomFactor, 1.8) << "a standard factor leaves the plan's own";
    EXPECT_EQ(out.settings.sacDecoFactor, 2.5);
    EXPECT_EQ(out.env.water(), WaterType::fresh);
    EXPECT_EQ(out.settings.descentRate, 10);
    // Each level keeps its time at depth with the new travel: 20 − 30/18 + 30/10.
    EXPECT_NEAR(out.levels[0].durationMin, 20 - 30.0 / 18 + 3, 1e-12);
    // The duration includes travel, so changed rates must change it. The plan descends at 18 and
    // ascends at 9 metres a minute, the defaults at 10 and 6. The first level goes from 20 to
    // about 21.33 minutes; the second is reached by a 10 m ascent and goes from 10 to about 10.56.
    EXPECT_NEAR(out.levels[1].durationMin, 10 - 10.0 / 9 + 10.0 / 6, 1e-12);

    // On an existing plan gradient factors only replace other gradient factors. A VPM-B plan keeps
    // its model and its conservatism.
    PlanInput vpm = p;
    vpm.settings.model = DecoModel::vpmB(3);
    EXPECT_EQ(d.applied(vpm, {}).settings.model, DecoModel::vpmB(3));

    // Defaults that make the plan unplannable leave it untouched.
    PlanDefaults broken = d;
    // A descent rate of 0 leaves no finite travel time. The whole plan comes back unchanged,
    // including settings that could have been applied.
    broken.descentRate = 0;
    EXPECT_EQ(broken.applied(p, {}), p);
}

// A new plan differs from an existing one in that VPM-B may be replaced, but only if the diver's
// factors are not the factory 30/70. Factory values say nothing about a preference, so the
// sample's model stays.
TEST(PlanDefaults, AppliedToANewPlan) {
    struct Case {
        const char* name;
        std::int64_t low;
        std::int64_t high;
        DecoModel planModel;
        DecoModel expect;
    };
    const Case cases[] = {
        {"factors the diver set replace a sample's VPM-B", 40, 85, DecoModel::vpmB(2),
         DecoModel::buhlmannGF(40, 85)},
        {"factory factors leave the sample's VPM-B", 30, 70, DecoModel::vpmB(2),
         DecoModel::vpmB(2)},
        {"a gradient-factor sample takes the diver's", 40, 85, DecoModel::buhlmannGF(30, 70),
         DecoModel::buhlmannGF(40, 85)},
    };
    for (const auto& c : cases) {
        PlanDefaults d;
        d.gfLow = c.low;
        d.gfHigh = c.high;
        PlanInput p = ocPlan();
        p.settings.model = c.planModel;
        EXPECT_EQ(d.appliedToNew(p, {}).settings.model, c.expect) << c.name;
    }
    // The factors become 40/70, which would replace VPM-B by the rule above. The zero descent rate
    // must undo that as well, so no half-applied plan is returned.
    PlanDefaults broken;
    broken.gfLow = 40;
    broken.descentRate = 0;
    PlanInput p = ocPlan();
    p.settings.model = DecoModel::vpmB(2);
    EXPECT_EQ(broken.appliedToNew(p, {}), p) << "an unplannable result leaves the plan";
}

TEST(PlanDefaults, ANewPlanStartsOnTheRoundFiguresOfTheDiversUnits) {
    const PlanInput p = ocPlan();
    PlanDefaults d;
    {
        // The inner block ends the metric setting before the imperial one is made. In metric units
        // nothing extra happens, so both ways of applying the defaults agree.
        ostrakel::tests::ScopedUnits units(UnitSystem::metric);
        EXPECT_EQ(d.appliedToNew(p, {}), d.applied(p, {}));
    }
    ostrakel::tests::ScopedUnits units(UnitSystem::imperial);
    ostrakel::tests::ScopedLanguage language("en");
    const PlanInput out = d.appliedToNew(p, {});
    // Comparing the displayed number avoids the fractions left by unit conversion. The plan's 18
    // metres a minute is about 59 feet and is set to 60; its 9 is about 29.5 and is set to 30.
    const auto shown = [](double value, UnitQuantity q) { return Units::number(value, q); };
    EXPECT_EQ(shown(out.settings.reserveBar, UnitQuantity::pressure), "750");
    EXPECT_EQ(shown(out.settings.descentRate, UnitQuantity::speed), "60");
    EXPECT_EQ(shown(out.settings.ascentRate, UnitQuantity::speed), "30");
    ASSERT_EQ(out.cylinders.size(), p.cylinders.size());
    // Only the start pressures are rounded. Volumes must stay as they are, since another volume
    // would change the amount of gas.
    for (std::size_t i = 0; i < p.cylinders.size(); ++i) {
        EXPECT_DOUBLE_EQ(
            out.cylinders[i].startPressureBar,
            Units::roundDefault(p.cylinders[i].startPressureBar, UnitQuantity::pressure))
            << i;
        EXPECT_EQ(out.cylinders[i].volumeL, p.cylinders[i].volumeL) << i;
    }
    // What the diver set stays as set.
    d.descentRate = 20;
    // 20 and 10 metres a minute are about 65.6 and 32.8 feet. They are not round in imperial
    // units, which shows that the diver's own rates skip the rounding.
    d.ascentRate = 10;
    const PlanInput own = d.appliedToNew(p, {});
    EXPECT_EQ(own.settings.descentRate, 20);
    EXPECT_EQ(own.settings.ascentRate, 10);
}

// The defaults store only the identifier of the kit, so the kits themselves have to be passed to
// `applied`.
TEST(PlanDefaults, MainKit) {
    PlanDefaults d;
    const PlanInput p = ocPlan();
    // A kit whose gases differ from the plan's still fits with the levels kept.
    EquipmentKit kit = ocKit({cylinder(Gas::nitrox(32), GasRole::bottom, 24),
                              cylinder(Gas::nitrox(50), GasRole::deco, 7)});
    d.mainKitId = kit.id;
    // The strict form finds no match because the plan breathes air and the kit holds 32 % nitrox.
    // The defaults still take the kit, by way of the form that keeps the levels.
    EXPECT_FALSE(EquipmentKits::applied(kit, p));
    const PlanInput withKit = d.applied(p, {kit});
    EXPECT_EQ(withKit.cylinders, kit.cylinders);
    EXPECT_EQ(withKit.levels[0].cylinderIndex, 0);
    EXPECT_EQ(withKit.equipmentChoice, "own");

    // No kit with the identifier, or a rebreather kit on an open-circuit plan: the cylinders
    // stay while the other defaults still apply.
    EXPECT_EQ(d.applied(p, {}).cylinders, p.cylinders);
    EquipmentKit ccr("Loop", BreathingMode::ccr, {cylinder(Gas::air, GasRole::diluent, 3)}, 3, 200);
    // The rebreather kit is found in the list this time but does not suit the plan's breathing
    // mode. The model below changes from 40/85 to 30/70, so only the kit is skipped.
    d.mainKitId = ccr.id;
    const PlanInput ignored = d.applied(p, {kit, ccr});
    EXPECT_EQ(ignored.cylinders, p.cylinders);
    EXPECT_EQ(ignored.settings.model, DecoModel::buhlmannGF(30, 70));
}

TEST(PlanDefaults, AppliedKeepingLevels) {
    const PlanInput p = ocPlan();
    // The order matters: the first cylinder is switched off, the second is for decompression, and
    // the only bottom gas comes last. The fallback therefore has to pick index 2, not the first
    // entry.
    EquipmentKit side = ocKit({cylinder(Gas::nitrox(50), GasRole::deco, 7, 200, false),
                               cylinder(Gas::nitrox(50), GasRole::deco, 7),
                               cylinder(Gas::trimix(21, 35), GasRole::bottom, 12)});
    side.ocConfiguration = EquipmentConfiguration::sidemount;
    const auto out = EquipmentKits::appliedKeepingLevels(side, p);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->settings.ocConfiguration, EquipmentConfiguration::sidemount);
    // Air is not in the kit: the levels take the first enabled bottom cylinder.
    EXPECT_EQ(out->levels[0].cylinderIndex, 2);
    EXPECT_EQ(out->levels[1].cylinderIndex, 2);

    PlanInput ccrPlan = p;
    // Only the plan's mode changes, so the empty result can be put down to the mismatch in
    // breathing mode.
    ccrPlan.settings.mode = BreathingMode::ccr;
    EXPECT_FALSE(EquipmentKits::appliedKeepingLevels(side, ccrPlan))
        << "a kit of the other breathing mode";
}

// A model passed in takes precedence over the diver's own factors. The second argument is shown as
// GFS only beside VPM-B: 90 is ignored next to 45/85, and 85 appears next to VPM-B +2. A missing
// density is shown as 1.03, and a stated one keeps two decimals, as in 1.00.
TEST(PlanDefaults, HomeLine) {
    tests::ScopedLanguage en("en");
    const PlanDefaults d;
    const std::string water = I18n::text(2634, "1.03");
    EXPECT_EQ(d.homeLine(std::nullopt, std::nullopt), "ZHL-16C GF 30/70 · " + water);
    EXPECT_EQ(d.homeLine(DecoModel::buhlmannGF(45, 85), 90), "ZHL-16C GF 45/85 · " + water);
    EXPECT_EQ(d.homeLine(DecoModel::vpmB(2), 85), "VPM-B +2 / GFS 85 · " + water);
    EXPECT_EQ(d.homeLine(DecoModel::vpmB(2), std::nullopt), "VPM-B +2 · " + water);
    PlanDefaults fresh;
    fresh.waterDensity = 1.0;
    EXPECT_EQ(fresh.homeLine(std::nullopt, std::nullopt),
              "ZHL-16C GF 30/70 · " + I18n::text(2634, "1.00"));
}

TEST(EquipmentKitText, CylinderSummaryAndConfigurationLabel) {
    tests::ScopedLanguage en("en");
    // The oxygen cylinder is switched off and must not appear in the summary. 11.1 keeps its
    // decimal, while 12 is written without one.
    EquipmentKit kit = ocKit({cylinder(Gas::air, GasRole::bottom, 11.1),
                              cylinder(Gas::nitrox(50), GasRole::deco, 12),
                              cylinder(Gas::oxygen, GasRole::deco, 7, 200, false)});
    EXPECT_EQ(kit.cylinderSummary(), "Air 11.1 L · EAN50 12 L");
    {
        tests::ScopedLanguage de("de");
        EXPECT_EQ(kit.cylinderSummary(), "Air 11.1 l · EAN50 12 l") << "the volume keeps its point";
    }
    // A kit without cylinders gives an empty text, with no separator or placeholder.
    EXPECT_EQ(ocKit({}).cylinderSummary(), "");

    EXPECT_EQ(kit.configurationLabel(false), I18n::text(989));
    // The flag selects a second set of wording, taken from another text table.
    EXPECT_EQ(kit.configurationLabel(true), OwUiText::text("eqOcBack"));
    kit.ocConfiguration = EquipmentConfiguration::sidemount;
    EXPECT_EQ(kit.configurationLabel(false), I18n::text(990));
    EXPECT_EQ(kit.configurationLabel(true), OwUiText::text("eqOcSide"));
    // The sidemount setting is still in place, but the rebreather mode takes precedence in the
    // label.
    kit.mode = BreathingMode::ccr;
    EXPECT_EQ(kit.configurationLabel(false), "CCR");
}

} // namespace ostrakel_tests::plan_defaults_test_cpp
