// Rebreather bailout scenarios: the settings check, scenario plans, sentence and litres.
#include "ostrakel/deco/bailout_scenario.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"

#include "planner_test_support.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace ostrakel_tests::bailout_scenario_test_cpp {

using namespace planner_test;

namespace {

/// A rebreather plan over (depth, minutes) levels, descent 20 and ascent 10 m/min.
PlanInput ccr(std::vector<std::pair<double, double>> levels) {
    // The expected minutes in these tests rest on the two rates: 30 m down takes 30 / 20 = 1.5
    // minutes and 10 m up takes 10 / 10 = 1. A level's minutes include the travel to it, so
    // changing a rate changes the expected shapes.
    PlanSettings settings = buhlmann(30, 70);
    settings.mode = BreathingMode::ccr;
    settings.descentRate = 20;
    settings.ascentRate = 10;
    std::vector<DiveLevel> list;
    for (const auto& [depth, minutes] : levels) {
        list.push_back(level(depth, minutes));
    }
    // Tests address these cylinders by index, so their order matters: 0 is the diluent, which may
    // not be named as lost, 1 the air bailout and 2 the nitrox 50.
    return plan({cylinder(Gas::air, GasRole::diluent, 3), cylinder(Gas(0.21, 0), GasRole::bailout),
                 cylinder(Gas(0.5, 0), GasRole::deco, 7)},
                std::move(list), settings);
}

std::vector<std::pair<double, double>> shape(const PlanInput& plan) {
    std::vector<std::pair<double, double>> out;
    for (const DiveLevel& level : plan.levels) {
        out.emplace_back(level.depthM, level.durationMin);
    }
    return out;
}

void expectLevels(const PlanInput& plan, const std::vector<std::pair<double, double>>& want,
                  const char* name) {
    const auto got = shape(plan);
    // A fatal assertion leaves only this helper, which keeps the loop from reading past a shorter
    // list; the calling test carries on. The name tells which case failed.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << name << " level " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << name << " level " << i;
    }
}

} // namespace

TEST(BailoutScenario, TurnPointScenarios) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> levels;
        std::vector<std::pair<double, double>> scenario;
        // Index of the first level of the way back, which is also the number of levels on the way
        // in.
        std::int64_t ocFrom;
    };
    // The turn comes at half the total time. In "way back slower" that is 30 / 2 = 15 minutes: 10
    // at 10 m, then 5 at 50 m, of which 2 are travel and 3 stay. Back are 3 at 50 m, then 4 of
    // ascent + 9.5 of stay at 10 m. That makes 16.5, which is 1.5 over, so the last level is cut
    // from 13.5 to 12.
    const Case cases[] = {
        // Turn in the first level: 1.5 travel + 18.5 stay in; back 18.5 + the 1.5 left over.
        {"turn in the first level", {{30, 20}, {20, 20}}, {{30, 20}, {30, 20}}, 1},
        // Turn in the second level: in 2 + 8 and 1 + 9; back 9, then 0.5 + 8 + 2.5 left over.
        {"turn in the second level",
         {{40, 10}, {30, 30}},
         {{40, 10}, {30, 10}, {30, 9}, {40, 11}},
         2},
        // The way back up is slower than the way down: the last stay gives 1.5 minutes.
        {"way back slower", {{10, 10}, {50, 20}}, {{10, 10}, {50, 5}, {50, 3}, {10, 12}}, 2},
        {"one level", {{30, 40}}, {{30, 20}, {30, 20}}, 1},
    };
    for (const Case& c : cases) {
        PlanInput input = ccr(c.levels);
        // A level and a minute are set on purpose: the turn point must ignore both and clear them
        // in the plan it returns, or the scenario could be cut a second time.
        input.settings.bailoutLevel = 1;
        input.settings.bailoutAfterMinutes = 3;
        const BailoutScenario scenario = turnPointBailout(input);
        expectLevels(scenario.input, c.scenario, c.name);
        EXPECT_EQ(scenario.ocFrom, c.ocFrom) << c.name;
        EXPECT_EQ(scenario.input.settings.bailoutLevel, -1) << c.name;
        EXPECT_FALSE(scenario.input.settings.bailoutAfterMinutes) << c.name;
        // The back levels are made from the first level: its identity and cylinder.
        for (std::size_t k = static_cast<std::size_t>(c.ocFrom); k < scenario.input.levels.size();
             ++k) {
            // Ids therefore repeat within a scenario: in the second case levels 2 and 3 both carry
            // the id of level 0. Tell levels apart by index, not by id.
            EXPECT_EQ(scenario.input.levels[k].id, input.levels[0].id) << c.name;
            EXPECT_EQ(scenario.input.levels[k].cylinderIndex, input.levels[0].cylinderIndex);
        }
        // The scenario keeps the dive's total time.
        double total = 0;
        for (const auto& [depth, minutes] : shape(scenario.input)) {
            total += minutes;
        }
        double planned = 0;
        for (const auto& [depth, minutes] : c.levels) {
            planned += minutes;
        }
        // Holds because the last level back absorbs the difference, longer or shorter: 10 + 10 + 9
        // + 11 = 40 in the second case.
        EXPECT_NEAR(total, planned, 1e-9) << c.name;
    }

    const PlanInput empty = ccr({});
    // Without levels the plan comes back unchanged, with 0 as the start of the way back.
    EXPECT_EQ(turnPointBailout(empty), (BailoutScenario{empty, 0}));
    EXPECT_EQ(turnPointMinutes(empty), 0);
    // Half of 45 is 22.5, and the turn is given as the whole minute 22, not 23.
    EXPECT_EQ(turnPointMinutes(ccr({{30, 20}, {20, 25}})), 22);
    EXPECT_EQ(turnPointMinutes(ccr({{30, 20}, {20, 20}})), 20);
}

TEST(BailoutScenario, RetraceAndLostCylinder) {
    PlanInput input = ccr({{30, 20}, {20, 20}});
    // The nitrox 50 is named as lost, which both kinds of scenario have to respect.
    input.settings.bailoutLostCylinderId = input.cylinders[2].id;
    // Retracing keeps the whole dive as the way in and adds the way back to it, so the time grows:
    // 40 minutes in and 38 back. The 20 m level gives back 19 because 1 of its 20 minutes was the
    // ascent from 30 m.
    const BailoutScenario retrace = retraceBailout(input);
    // Back: 20 m for 0 + 19, then 30 m for 0.5 down + 18.5.
    expectLevels(retrace.input, {{30, 20}, {20, 20}, {20, 19}, {30, 19}}, "retrace");
    EXPECT_EQ(retrace.ocFrom, 2);
    // The lost cylinder is switched off but stays in the list, so the cylinder indexes held by the
    // levels keep their meaning.
    EXPECT_FALSE(retrace.input.cylinders[2].enabled);
    EXPECT_TRUE(retrace.input.cylinders[1].enabled);
    EXPECT_FALSE(turnPointBailout(input).input.cylinders[2].enabled);

    const PlanInput empty = ccr({});
    EXPECT_EQ(retraceBailout(empty), (BailoutScenario{empty, 0}));
}

TEST(BailoutScenario, LevelScenarioInput) {
    PlanInput input = ccr({{40, 20}, {30, 20}, {20, 20}});
    // One input is changed step by step through this test, so each check builds on the settings
    // left by the one before.
    input.settings.bailoutLevel = 1;
    input.settings.bailoutAfterMinutes = 10;
    // 10 minutes at level 1 plus its 1 minute of travel up from 40 m.
    expectLevels(bailoutInput(input), {{40, 20}, {30, 11}}, "after 10 minutes");

    input.settings.bailoutAfterMinutes = std::nullopt;
    // Without a minute the chosen level is kept at its full length; the levels after it are still
    // cut off.
    expectLevels(bailoutInput(input), {{40, 20}, {30, 20}}, "at the end of level 1");

    // -1 stands for the last level, so no level is cut away.
    input.settings.bailoutLevel = -1;
    input.settings.bailoutLostCylinderId = input.cylinders[1].id;
    const PlanInput last = bailoutInput(input);
    expectLevels(last, {{40, 20}, {30, 20}, {20, 20}}, "last level");
    EXPECT_FALSE(last.cylinders[1].enabled);

    input.settings.bailoutLevel = 5;
    // Level 5 does not exist among three. The plan comes back equal to the input, so even the
    // cylinder still named as lost remains enabled.
    EXPECT_EQ(bailoutInput(input), input);
    const PlanInput empty = ccr({});
    EXPECT_EQ(bailoutInput(empty), empty);
}

TEST(BailoutScenario, SettingsCheck) {
    tests::ScopedLanguage english("en");
    const PlanInput base = ccr({{30, 20}, {20, 20}});
    // The base has to pass the check, so that an error below can be put down to the one change of
    // its case.
    EXPECT_EQ(bailoutScenarioError(base), std::nullopt);

    struct Case {
        const char* name;
        std::function<void(PlanInput&)> change;
        // Number of the expected message in the text catalogue, or nothing where the settings must
        // be accepted.
        std::optional<int> text;
    };
    // The limits themselves are allowed: 200 passes and 250 does not. Not-a-number needs a case of
    // its own because it compares false with both bounds, so a plain "below or above" test would
    // let it through.
    const std::vector<Case> cases = {
        {"rate too low", [](PlanInput& p) { p.settings.bailoutSAC = 0.5; }, 283},
        {"rate too high", [](PlanInput& p) { p.settings.bailoutSAC = 250; }, 283},
        {"rate not a number", [](PlanInput& p) { p.settings.bailoutSAC = std::nan(""); }, 283},
        {"rate at its bounds", [](PlanInput& p) { p.settings.bailoutSAC = 200; }, std::nullopt},
        {"delay too long", [](PlanInput& p) { p.settings.bailoutDelayMinutes = 31; }, 284},
        {"delay negative", [](PlanInput& p) { p.settings.bailoutDelayMinutes = -1; }, 284},
        {"delay infinite", [](PlanInput& p) { p.settings.bailoutDelayMinutes = HUGE_VAL; }, 284},
        {"turn point without levels",
         [](PlanInput& p) {
             p.levels.clear();
             p.settings.bailoutTurnPoint = true;
         },
         285},
        {"level outside the plan",
         [](PlanInput& p) {
             // With the turn point off the level index is what counts; the base has only levels 0
             // and 1.
             p.settings.bailoutTurnPoint = false;
             p.settings.bailoutLevel = 5;
         },
         285},
        {"last level of no levels",
         [](PlanInput& p) {
             p.levels.clear();
             p.settings.bailoutTurnPoint = false;
         },
         285},
        {"minute equal to the stay",
         [](PlanInput& p) {
             p.settings.bailoutLevel = 1;
             p.settings.bailoutAfterMinutes = 19; // 20 minus 1 minute up from 30 m
         },
         std::nullopt},
        {"minute beyond the stay",
         [](PlanInput& p) {
             // The minute counts from arrival, so the limit is the stay of 19 and not the level's
             // 20 minutes.
             p.settings.bailoutLevel = 1;
             p.settings.bailoutAfterMinutes = 19.01;
         },
         286},
        {"negative minute",
         [](PlanInput& p) {
             p.settings.bailoutLevel = 0;
             p.settings.bailoutAfterMinutes = -0.5;
         },
         286},
        {"minute on arrival at a level the travel ate up",
         [](PlanInput& p) {
             // The ascent takes 1 minute but the level lasts only 0.5. The stay must count as 0
             // rather than -0.5, or bailing out on arrival would be refused.
             p.levels[1].durationMin = 0.5;
             p.settings.bailoutLevel = 1;
             p.settings.bailoutAfterMinutes = 0;
         },
         std::nullopt},
        {"lost diluent", [](PlanInput& p) { p.settings.bailoutLostCylinderId = p.cylinders[0].id; },
         287},
        {"lost unknown cylinder",
         [](PlanInput& p) { p.settings.bailoutLostCylinderId = Uuid::random(); }, 287},
        {"lost deco cylinder",
         [](PlanInput& p) { p.settings.bailoutLostCylinderId = p.cylinders[2].id; }, std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the changes from adding up.
        PlanInput input = base;
        c.change(input);
        const auto error = bailoutScenarioError(input);
        // These two messages carry formatted bounds, so they are compared with whole sentences.
        // This branch has to come before the general one, which looks up the text by number alone.
        if (c.text == 283 || c.text == 284) {
            // The bounds are figures of the text, no longer words of the catalogue's.
            EXPECT_EQ(error,
                      std::optional<std::string>(
                          c.text == 283
                              ? "Bailout breathing rate must be between 1 L/min and 200 L/min."
                              : "Bailout delay must be between 0 min and 30 min."))
                << c.name;
        } else if (c.text) {
            EXPECT_EQ(error, std::optional<std::string>(I18n::text(*c.text))) << c.name;
        } else {
            EXPECT_EQ(error, std::nullopt) << c.name;
        }
    }
}

TEST(BailoutScenario, ARateOutOfRangeNamesItsBoundsInTheUnitsOfTheMoment) {
    PlanInput input = ccr({{30, 20}, {20, 20}});
    input.settings.bailoutSAC = 250;
    {
        tests::ScopedLanguage english("en");
        // Rounding inwards keeps the bounds shown within the real ones: 0.035 cu ft/min would be
        // 0.99 L/min, under the minimum, and 7.07 would be 200.2, over the maximum. The inner
        // block ends the English and imperial settings before the Russian part begins.
        tests::ScopedUnits imperial(UnitSystem::imperial);
        // Inwards in the unit shown: 0.036 cu ft/min is 1.02 L/min, 7.06 is 199.9.
        EXPECT_EQ(
            bailoutScenarioError(input),
            std::optional<std::string>(
                "Bailout breathing rate must be between 0.036 cu ft/min and 7.06 cu ft/min."));
    }
    tests::ScopedLanguage russian("ru");
    tests::ScopedUnits metric(UnitSystem::metric);
    // The same input is checked again, so the sentence has to be built at the call from the
    // language and units then in force.
    const auto error = bailoutScenarioError(input);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("от 1 л/мин до 200 л/мин"), std::string::npos) << *error;
}

TEST(BailoutScenario, Description) {
    tests::ScopedLanguage english("en");
    const std::string minutes = " " + Units::minuteLabel();
    PlanInput input = ccr({{30, 20}, {20, 20}});

    // Turn point: 30 m after 20 min; back 20 min plus the switch minute. In open water the
    // time is spent at the dive's depths, never "back along the way in".
    EXPECT_EQ(bailoutDescription(input),
              I18n::text(CcrText::turnDescriptionOpenWater, "30 m", "20" + minutes, "21" + minutes,
                         "20" + minutes, "1" + minutes));
    EXPECT_EQ(bailoutDescription(input).find("way in"), std::string::npos);
    // The delay shows up twice: added to the turn minute, 20 + 3 = 23, and by itself as the time
    // of the switch.
    input.settings.bailoutDelayMinutes = 3;
    EXPECT_EQ(bailoutDescription(input),
              I18n::text(CcrText::turnDescriptionOpenWater, "30 m", "20" + minutes, "23" + minutes,
                         "20" + minutes, "3" + minutes));
    {
        // A cave plan attached to the dive selects the other sentence, which takes fewer figures.
        // The change is made on a copy, so the checks below still describe open water.
        PlanInput cave = input;
        cave.vizu = VizuPlan{};
        EXPECT_EQ(bailoutDescription(cave),
                  I18n::text(CcrText::turnDescription, "30 m", "20" + minutes, "23" + minutes));
    }

    // Exit modes: the dive's minutes plus the delay, and the delay.
    const VizuKeyedTable ow = VizuKeyedTable::load("ow-fix-text");
    // Here the minutes are those of the whole dive, 20 + 20 + 3 = 43, not those of the turn.
    input.settings.bailoutExitMode = "free";
    EXPECT_EQ(bailoutDescription(input), ow("EXIT_FREE", 43, "3" + minutes));
    input.settings.bailoutExitMode = "retrace";
    EXPECT_EQ(bailoutDescription(input), ow("EXIT_RETRACE", 43, "3" + minutes));
    // If the table gave back the key of a row it lacks, both sides of the comparisons above would
    // still agree; this check would catch it.
    EXPECT_EQ(bailoutDescription(input).find("EXIT_"), std::string::npos);
    // An unknown exit mode falls back to the turn point sentence.
    input.settings.bailoutExitMode = "other";
    EXPECT_EQ(bailoutDescription(input),
              I18n::text(CcrText::turnDescriptionOpenWater, "30 m", "20" + minutes, "23" + minutes,
                         "20" + minutes, "3" + minutes));

    // A level: the moment at its end, or after some minutes.
    input.settings.bailoutExitMode = "free";
    // The exit mode is still "free", yet the level sentence is expected: a chosen level takes
    // precedence.
    input.settings.bailoutLevel = 1;
    EXPECT_EQ(bailoutDescription(input),
              I18n::text(BailoutText::atLevel, "20 m", I18n::text(BailoutText::atLevelEnd),
                         "3" + minutes));
    // The 7.5 minutes are shown as the whole number 8, and below 20.9 m becomes 21 m, rounded
    // rather than cut off.
    input.settings.bailoutAfterMinutes = 7.5;
    // The level named as the tables name its depth.
    input.levels[1].depthM = 20.9;
    EXPECT_EQ(bailoutDescription(input),
              I18n::text(BailoutText::atLevel, "21 m",
                         I18n::text(BailoutText::afterPrefix) + "8" + minutes +
                             I18n::text(BailoutText::afterSuffix),
                         "3" + minutes));
    // A literal phrase, because the comparison above builds its text from the same prefix and
    // suffix and would not notice a missing space between them.
    EXPECT_NE(bailoutDescription(input).find("after 8 min at the level"), std::string::npos);

    // A level outside the plan gets the same sentence as a plan with no levels.
    input.settings.bailoutLevel = 4;
    EXPECT_EQ(bailoutDescription(input), I18n::text(BailoutText::noLevels));
    EXPECT_EQ(bailoutDescription(ccr({})), I18n::text(BailoutText::noLevels));

    // Depths follow the unit system.
    UnitScope imperial(UnitSystem::imperial);
    // The imperial scope lasts to the end of the test, so the metric checks have to stand above
    // it. 30 m is 98.4 ft, shown as 98.
    PlanInput feet = ccr({{30, 20}, {20, 20}});
    EXPECT_NE(bailoutDescription(feet).find("98 ft"), std::string::npos)
        << bailoutDescription(feet);
}

TEST(BailoutScenario, BailoutGasLitres) {
    const PlanInput input = ccr({{30, 20}});
    const auto usage = [](std::int64_t cyl, double litres) {
        return GasUsage(cyl, "gas", litres, 0, 0, true);
    };
    // The litres all differ, so a wrongly counted or forgotten entry changes the sum in its own
    // way.
    const PlanResult result("ZHL-16C", {}, 0, 0, 0, 0, 0, 0, 0, 0,
                            {usage(GasUsage::rebreatherOxygen, 90), usage(0, 70), usage(1, 1200),
                             usage(2, 300), usage(3, 999)},
                            0, 0, {}, {}, TissueState(1.01325, 0.0627, VPMBParams()), {}, {},
                            std::nullopt);
    // Only the bailout and deco cylinders count: 1200 + 300 = 1500. Left out are the rebreather's
    // oxygen (90), the diluent at index 0 (70) and the entry for index 3 (999), which the
    // three-cylinder plan does not have and which must not be used to index its list.
    EXPECT_EQ(bailoutGasLitres(input, result), 1500);
}

} // namespace ostrakel_tests::bailout_scenario_test_cpp
