// The open-water helpers: the environment question, the gas source, handed plans, the typed
// bottom time beside the level's own time and the breathing-rate factor note.
#include "ostrakel/deco/ow_handed.hpp"
#include "ostrakel/docs/ow_bottom_typed.hpp"
#include "ostrakel/docs/ow_env.hpp"
#include "ostrakel/docs/ow_factors_note.hpp"
#include "ostrakel/docs/ow_gas_source.hpp"
#include "ostrakel/profile/plan_defaults.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/model/scr_settings.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"
#include "ostrakel/util/any_json.hpp"
#include "plan_docs_fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::ow_helpers_test_cpp {

using namespace plan_docs_test;

namespace {

// One 30 m level of 25 minutes on one air cylinder, open circuit. The tests below rely on these
// figures: the bottom-time notes subtract the descent from the 25 minutes, and the cylinder's
// default size shows up as 12 in the gas list.
PlanInput ow() {
    return plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 25)});
}

} // namespace

// The question needs the flag set, a plan that has not yet been accepted and no cave plan; each of
// the three is switched on its own.
TEST(OwEnv, Question) {
    tests::ScopedLanguage en("en");
    PlanInput p = ow();
    EXPECT_TRUE(OwEnv181::asks(p, true));
    EXPECT_FALSE(OwEnv181::asks(p, false));
    EXPECT_FALSE(OwEnv181::asks(OwEnv181::accept(p), true));
    PlanInput cave = p;
    cave.vizu = VizuPlan{};
    EXPECT_FALSE(OwEnv181::asks(cave, true));

    // A typed density outside 1.0 to 1.05 is pulled to the nearer end, so 0.98 stores 1.0 and 1.2
    // stores 1.05. Within the range it is rounded, as 1.0149 to 1.015, and the water type goes
    // with the result. A value that is not a number stores no density.
    struct Case {
        double density;
        std::optional<double> stored;
        WaterType water;
    } cases[] = {
        {0.98, 1.0, WaterType::fresh},       {1.0, 1.0, WaterType::fresh},
        {1.0149, 1.015, WaterType::en13319}, {1.02, 1.02, WaterType::en13319},
        {1.0245, 1.025, WaterType::salt},    {1.03, 1.03, WaterType::salt},
        {1.2, 1.05, WaterType::salt},        {std::nan(""), std::nullopt, WaterType::fresh}};
    for (const auto& c : cases) {
        PlanInput start = p;
        // Starting from fresh water means the EN 13319 and salt rows cannot pass by merely keeping
        // the water the plan had.
        start.env.setWater(WaterType::fresh);
        const PlanInput chosen = OwEnv181::choose(start, c.density);
        EXPECT_EQ(chosen.env.waterDensity(), c.stored) << c.density;
        EXPECT_EQ(chosen.env.water(), c.water) << c.density;
        // Making a choice marks the environment as stated, even in the row where no density could
        // be stored.
        EXPECT_EQ(chosen.env.stated(), true) << c.density;
    }

    // Both ends of the altitude range are still accepted and stored unchanged.
    for (const double ok : {6000.0, -500.0}) {
        EXPECT_EQ(OwEnv181::setAltitude(p, ok)->env.altitudeM(), ok);
    }
    // Unlike the density, an altitude out of range is refused with an empty result instead of
    // being pulled to the limit; half a metre beyond either end is enough.
    for (const double bad : {6000.5, -500.5, std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(OwEnv181::setAltitude(p, bad)) << bad;
    }

    PlanDefaults defaults;
    defaults.waterDensity = 1.0;
    // 1.08 lies above the 1.05 that a choice can store at most, so the plan counts as having no
    // usable density, and the question below reads 1.00 with the plan's own 400 m.
    p.env = DiveEnvironment::fromStored(400, WaterType::fresh, 1.08, std::nullopt);
    EXPECT_EQ(OwEnv181::sourceKey(p, defaults), "SRC_DEFAULT_OW")
        << "an invalid stored density is not the profile's";
    EXPECT_EQ(OwEnv181::askText(p, defaults),
              VizuFix181Text::text("OW_ENV_ASK", "1.00", "400 m",
                                   VizuFix181Text::text("SRC_DEFAULT_OW")));
    p.env.setWaterDensity(1.025);
    EXPECT_EQ(OwEnv181::sourceKey(p, defaults), "SRC_PROFILE_OW");
    // The key depends on both arguments: the same valid plan density no longer counts as the
    // profile's once the defaults carry no density set by this test.
    EXPECT_EQ(OwEnv181::sourceKey(p, PlanDefaults{}), "SRC_DEFAULT_OW");
}

// A suggestion is named while the equipment choice is "typical" or the gas set is marked as
// proposed. Accepting the typical set turns the choice into "own", which takes away the first of
// these grounds.
TEST(OwGasSource, KindAndCylinders) {
    tests::ScopedLanguage en("en");
    PlanInput p = ow();
    EXPECT_FALSE(OwGasSource181::kind(p, true));
    p.equipmentChoice = "typical";
    EXPECT_EQ(OwGasSource181::kind(p, true), OwGasSource181::Kind::typical);
    p.settings.gasSetProposed = true;
    EXPECT_EQ(OwGasSource181::kind(p, true), OwGasSource181::Kind::proposed) << "proposed wins";
    EXPECT_FALSE(OwGasSource181::kind(p, false));
    // The copy still carries both the typical choice and the proposed mark, so the empty answers
    // come from the semi-closed settings alone.
    PlanInput scr = p;
    scr.settings.scr = ScrSettings{};
    EXPECT_FALSE(OwGasSource181::kind(scr, true));
    EXPECT_FALSE(OwGasSource181::cylindersSuggested(scr, true));
    EXPECT_EQ(OwGasSource181::acceptTypical(p).equipmentChoice, "own");

    // In closed circuit the list names the bailout cylinder and leaves out the diluent, the bottom
    // cylinder and the deco cylinder built with a final false. The mode is set afterwards because
    // the plan is built here without settings.
    PlanInput ccr =
        plan({cylinder(Gas::air, GasRole::diluent, 3), cylinder(Gas::air, GasRole::bottom),
              cylinder(Gas::air, GasRole::bailout, 11.1),
              cylinder(Gas::nitrox(50), GasRole::deco, 7, 200, false)},
             {level(30, 25)});
    ccr.settings.mode = BreathingMode::ccr;
    const std::string list = OwGasSource181::cylinders(ccr);
    EXPECT_EQ(list, I18n::text(95) + " 11.1 " + I18n::text(98));
    {
        // The decimal mark follows the language, so 11.1 becomes 11,1 within this scope.
        tests::ScopedLanguage de("de");
        EXPECT_EQ(OwGasSource181::cylinders(ccr), I18n::text(95) + " 11,1 " + I18n::text(98));
    }
    // In open circuit the cylinders come in plan order, joined by a comma, and a whole size shows
    // no decimal.
    PlanInput two = ow();
    two.cylinders.push_back(cylinder(Gas::nitrox(50), GasRole::deco, 7));
    EXPECT_EQ(OwGasSource181::cylinders(two),
              I18n::text(95) + " 12 " + I18n::text(98) + ", EAN50 7 " + I18n::text(98));
    EXPECT_EQ(OwGasSource181::text(OwGasSource181::Kind::typical, two),
              OwUiText::text("owGasTypical", OwGasSource181::cylinders(two)));
    EXPECT_EQ(OwGasSource181::acceptLabel(OwGasSource181::Kind::proposed),
              OwUiText::text("owAcceptSet"));
    // Without cylinders the text is empty, with no stray unit or separator.
    two.cylinders.clear();
    EXPECT_EQ(OwGasSource181::cylinders(two), "");
}

// Setpoints count as suggested while an unsaved closed-circuit plan still holds the sample's
// values and the last flag is set.
TEST(OwGasSource, SuggestedSetpoints) {
    PlanInput ccr = PlanInput::sampleCCR();
    EXPECT_TRUE(OwGasSource181::setpointsSuggested(ccr, false, true));
    EXPECT_FALSE(OwGasSource181::setpointsSuggested(ccr, true, true)) << "a saved plan";
    EXPECT_FALSE(OwGasSource181::setpointsSuggested(ccr, false, false));
    // A change to one setpoint is enough to make the values the diver's own.
    ccr.settings.decoSetpoint += 0.1;
    EXPECT_FALSE(OwGasSource181::setpointsSuggested(ccr, false, true));
    EXPECT_FALSE(OwGasSource181::setpointsSuggested(ow(), false, true));
}

// The key joins depth/minutes pairs with semicolons and ends in the breathing mode. Comparing it
// with the key remembered from the last proposal tells whether the levels have changed since, so a
// new proposal cannot overwrite an unchanged plan.
TEST(OwHanded, PlansKeysAndScenarioLines) {
    tests::ScopedLanguage en("en");
    PlanInput p = plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20), level(21, 5)});
    EXPECT_EQ(OwHanded181::key(p), "30.0/20.0;21.0/5.0|oc");
    // The key keeps the decimals it needs: rounding 5.25 to one place could make two different
    // plans look alike.
    p.levels[1].durationMin = 5.25;
    EXPECT_EQ(OwHanded181::key(p), "30.0/20.0;21.0/5.25|oc");
    PlanInput none = p;
    none.levels.clear();
    EXPECT_EQ(OwHanded181::key(none), "|oc");
    // No remembered key, or a different one, allows a new proposal; the plan's own current key
    // forbids it.
    EXPECT_TRUE(OwHanded181::mayRepropose(p, std::nullopt));
    EXPECT_FALSE(OwHanded181::mayRepropose(p, OwHanded181::key(p)));
    EXPECT_TRUE(OwHanded181::mayRepropose(p, std::string("|oc")));

    p.settings.gasSetProposed = true;
    // The record is present although it holds a JSON null, so its absence from the copy below
    // shows that handing over drops it.
    p.androidRecord = AnyJSON(nullptr);
    const Date now = Date::fromSecondsSince1970(1'700'000'000);
    // The handed plan is a separate one with a new id, the given date and a name cut from 100 to
    // 80 characters. The third argument decides whether the copy is marked as a proposed gas set.
    const PlanInput copy = OwHanded181::plan(p, std::string(100, 'x'), true, now);
    EXPECT_NE(copy.id, p.id);
    EXPECT_EQ(copy.name, std::string(80, 'x'));
    EXPECT_EQ(copy.savedAt, now);
    EXPECT_FALSE(copy.androidRecord);
    EXPECT_EQ(copy.settings.gasSetProposed, true);
    EXPECT_FALSE(OwHanded181::plan(p, "n", false, now).settings.gasSetProposed);

    PlanInput ccr = PlanInput::sampleCCR();
    ccr.settings.bailoutTurnPoint = true;
    EXPECT_EQ(OwHanded181::scenarioLine(ccr, true), OwUiText::text("owBailoutTurn"));
    ccr.settings.bailoutTurnPoint = false;
    EXPECT_EQ(OwHanded181::scenarioLine(ccr, true), OwUiText::text("owBailoutEnd"));
    // With the turn-point setting empty, the line is worked out from the level and the minutes:
    // level -1 without minutes reads as the turn, and adding 10 minutes makes it the end wording.
    ccr.settings.bailoutTurnPoint.reset();
    ccr.settings.bailoutLevel = -1;
    ccr.settings.bailoutAfterMinutes.reset();
    EXPECT_EQ(OwHanded181::scenarioLine(ccr, true), OwUiText::text("owBailoutTurn"));
    ccr.settings.bailoutAfterMinutes = 10;
    EXPECT_EQ(OwHanded181::scenarioLine(ccr, true), OwUiText::text("owBailoutEnd"));
    EXPECT_FALSE(OwHanded181::scenarioLine(ccr, false));
    EXPECT_FALSE(OwHanded181::scenarioLine(ow(), true));
}

TEST(OwBottomTyped, Line) {
    tests::ScopedLanguage en("en");
    PlanInput p = ow();
    p.settings.descentRate = 20;
    // 25 minutes at 30 m, 1.5 of them descending: 23.5 at depth.
    const PlanResult r =
        result({step(StepKind::descent, 0, 30, 1.5, 1.5), step(StepKind::level, 30, 30, 23.5, 25)});
    EXPECT_EQ(OwBottomTyped::line(p, r, true), OwUiText::text("owBottomTyped", "23.5"));
    // The descent row takes 1 minute here but the typed rate gives 1.5, so the table's 25 minutes
    // at depth stand against 23.5 and the note adds the longer time.
    const PlanResult whole =
        result({step(StepKind::descent, 0, 30, 1, 1), step(StepKind::level, 30, 30, 25, 26)});
    EXPECT_EQ(OwBottomTyped::line(p, whole, true), OwUiText::text("owBottomTyped", "23.5") + " " +
                                                       OwUiText::text("owBottomLonger", "25"))
        << "the table holds the level longer than the typed time at depth";
    const PlanResult rounded =
        result({step(StepKind::descent, 0, 30, 1, 1), step(StepKind::level, 30, 30, 24, 25)});
    EXPECT_EQ(OwBottomTyped::line(p, rounded, true), OwUiText::text("owBottomTyped", "23.5"))
        << "23.5 rounds to the table's 24";
    // At 30 m/min the descent takes 1 minute, which leaves 24. The result's 23.5 minutes round to
    // the same 24, so no longer time is added.
    p.settings.descentRate = 30;
    EXPECT_EQ(OwBottomTyped::line(p, r, true), OwUiText::text("owBottomTyped", "24"))
        << "a whole number drops its zero decimal";

    // From here each case switches off the note by one cause: a second level, a failed result, a
    // cave plan, then the flag.
    PlanInput two = ow();
    two.levels.push_back(level(20, 5));
    EXPECT_FALSE(OwBottomTyped::line(two, r, true));
    PlanResult failed = r;
    failed.error = "x";
    EXPECT_FALSE(OwBottomTyped::line(p, failed, true));
    PlanInput cave = p;
    cave.vizu = VizuPlan{};
    EXPECT_FALSE(OwBottomTyped::line(cave, r, true));
    EXPECT_FALSE(OwBottomTyped::line(p, r, false));
}

TEST(OwBottomTyped, TheLevelsOwnTimeBesideAFoldedClimb) {
    // A level a few centimetres below the 30 ft line: the table's level row takes the 3 s climb
    // to the line, the note names the level's own time.
    tests::ScopedLanguage en("en");
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    PlanInput p = plan({cylinder(Gas::air, GasRole::bottom)}, {level(9.2, 19)});
    // 9.2 m at 9.2 m/min is a descent of exactly 1 minute, so the typed 19 minutes leave 18 at
    // depth.
    p.settings.descentRate = 9.2;
    // The third step climbs from 9.2 m to 9.144 m, which is 30 ft, in 0.05 minutes. Each runtime
    // includes the steps before it, so it has to move along with the level's length.
    const auto held = [](double levelMin) {
        return result({step(StepKind::descent, 0, 9.2, 1, 1),
                       step(StepKind::level, 9.2, 9.2, levelMin, 1 + levelMin),
                       step(StepKind::ascent, 9.2, 9.144, 0.05, 1.05 + levelMin),
                       step(StepKind::ascent, 9.144, 0, 1, 2.05 + levelMin)});
    };
    // The folded row would read 18:03 and 18:33. The first case must not be reported as longer,
    // and the second must name 18:30.
    struct Case {
        const char* name;
        double levelMin;
        std::optional<std::string> longer;
    } const cases[] = {
        {"held as typed", 18, std::nullopt},
        {"held longer", 18.5, "18:30"},
    };
    for (const auto& c : cases) {
        const PlanResult r = held(c.levelMin);
        // The table folds the climb into the level row.
        const auto shown = ScheduleDisplay::steps(r);
        // Four steps become three rows; the check stops the test before the second row is read
        // from a shorter list.
        ASSERT_EQ(shown.size(), 3u) << c.name;
        EXPECT_NEAR(shown[1].durationMin, c.levelMin + 0.05, 1e-9) << c.name;
        std::string expected = OwUiText::text("owBottomTyped", "18");
        if (c.longer) {
            expected += " " + OwUiText::text("owBottomLonger", *c.longer);
        }
        EXPECT_EQ(OwBottomTyped::line(p, r, true), expected) << c.name;
    }
}

// The note appears when the factors in force differ from the standard ones. Plan settings, when
// given, decide alone; otherwise the diver's defaults do.
TEST(OwFactorsNote, PlanAndDefaults) {
    tests::ScopedLanguage en("en");
    PlanDefaults defaults;
    EXPECT_FALSE(OwFactorsNote::text(nullptr, &defaults, true)) << "standard factors say nothing";
    defaults.sacDecoFactor = 2.5;
    EXPECT_EQ(OwFactorsNote::text(nullptr, &defaults, true),
              OwUiText::text("owHelpFactorsDefaults", GasRule::factor(1.5), GasRule::factor(2.5)));
    EXPECT_FALSE(OwFactorsNote::text(nullptr, &defaults, false));
    EXPECT_FALSE(OwFactorsNote::text(nullptr, nullptr, true));

    PlanSettings s;
    // The defaults still hold a deco factor of 2.5, yet nothing is said: the plan's settings are
    // in force, and their unusable 5.0 falls back to the standard factor.
    s.sacBottomFactor = 5.0;
    EXPECT_FALSE(OwFactorsNote::text(&s, &defaults, true)) << "out of range counts as not set";
    // The deco factor in the text is the standard 2.0, not the 2.5 of the defaults, so the two
    // sources are not mixed.
    s.sacBottomFactor = 1.2;
    EXPECT_EQ(OwFactorsNote::text(&s, &defaults, true),
              OwUiText::text("owHelpFactorsPlan", GasRule::factor(1.2), GasRule::factor(2.0)));

    PlanInput p = ow();
    p.settings = s;
    // The card's policy keys decide whether it carries the note; with an empty list it has none.
    const std::vector<std::string> policy = {"policy_gas", "policy_sac"};
    EXPECT_EQ(OwFactorsNote::forCard(policy, &p, &defaults, true),
              OwFactorsNote::text(&s, &defaults, true));
    EXPECT_FALSE(OwFactorsNote::forCard({}, &p, &defaults, true));
    PlanInput cave = p;
    // The cave copy keeps the bottom factor of 1.2, so matching the text for no plan settings
    // proves that the factor is passed over.
    cave.vizu = VizuPlan{};
    EXPECT_EQ(OwFactorsNote::forCard(policy, &cave, &defaults, true),
              OwFactorsNote::text(nullptr, &defaults, true))
        << "a cave plan uses the diver's defaults";
}

} // namespace ostrakel_tests::ow_helpers_test_cpp
