// Preparing a cave plan for calculation, its compiled levels and the turn rule notices.
#include "ostrakel/caveroute/vizu_preparation.hpp"

#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_gate.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_preparation_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;

namespace {

// A plan that passes every check: back gas in cylinders[0] and EAN50 in cylinders[1], staged at
// P1. The tests break one thing at a time in it, and the levels stay empty so that compiling has
// something to fill.
PlanInput planned() {
    VizuPlan cave = lineOf({{0, 5}, {100, 20}, {200, 30}});
    cave.stages = {stageOn(1, "P1")};
    return inputOf({cylinderOf(0, GasRole::bottom), cylinderOf(1, GasRole::deco, Gas::nitrox(50))},
                   cave);
}

std::string errorOf(const PlanInput& input) {
    const auto prepared = Vizu::prepared(input);
    // Exactly one of the two may be set: the test fails both when neither is there and when both
    // are. An empty result therefore stands for an accepted plan, which is how callers compare it
    // with "".
    EXPECT_NE(prepared.input.has_value(), prepared.error.has_value());
    return prepared.error.value_or("");
}

TEST(VizuPreparation, Refusals) {
    const ScopedLanguage en("en");
    PlanInput input = planned();
    input.vizu.reset();
    EXPECT_EQ(errorOf(input), I18n::text(VizuText::errPoints));

    input = planned();
    input.cylinders.pop_back(); // the stage's cylinder
    EXPECT_EQ(errorOf(input), I18n::text(VizuText::errStage));
    // The stage's cylinder is still missing here, so the plan has two faults and the answer shows
    // which is looked at first.
    input.vizu.mutate().swimSpeedMpm = 0; // the plan's own validation comes first
    EXPECT_EQ(errorOf(input),
              I18n::text(VizuText::errSpeedRange, "1 m/min", "100 m/min", "1 m/min", "150 m/min"));

    input = planned();
    // The only back gas becomes a deco gas, which leaves nothing to breathe along the line.
    input.cylinders[0].role = GasRole::deco;
    EXPECT_EQ(errorOf(input), I18n::text(VizuText::errGas));

    // Through-trips are planned for one diver on open circuit without scooters.
    input = planned();
    input.vizu.mutate().routeKind = VizuRouteKind::traverse;
    EXPECT_EQ(errorOf(input), "");
    // From here on the faults are added and none is taken away, so each answer also fixes the
    // order of the checks: the rebreather is named before the scooter, and the scooter before the
    // team.
    input.vizu.mutate().team = std::vector<VizuDiver>(2, VizuDiver{});
    EXPECT_EQ(errorOf(input), VizuRouteKinds::text("ERR_TEAM"));
    input.vizu.mutate().dpv = VizuDpv{};
    EXPECT_EQ(errorOf(input), VizuRouteKinds::text("ERR_DPV"));
    input.settings.mode = BreathingMode::ccr;
    EXPECT_EQ(errorOf(input), VizuRouteKinds::text("ERR_CCR"));
    // One change lifts all three refusals, as they belong to the route kind. The team, the scooter
    // and the rebreather are still in the plan.
    input.vizu.mutate().routeKind.reset(); // out and back: all allowed
    EXPECT_EQ(errorOf(input), "");
}

// A failure of the plan's own checks is kept by what it was written from: shown again later, it
// reads in the language and the units of that moment, never in those it was found in.
TEST(VizuPreparation, AKeptFailureReadsInTheLanguageAndUnitsOfTheMoment) {
    struct Case {
        const char* name;
        std::function<void(VizuPlan&)> edit;
        std::vector<std::string> imperialRu; ///< what the Russian imperial text must hold
        std::vector<std::string> never;      ///< and must not
    };
    // Limits are rounded inwards when converted. 1 m/min is 3.28 ft/min and must read 4, since 3
    // would be below the limit; 100 and 150 m/min are 328.08 and 492.1 and read 328 and 492. The
    // leading space in " 3 фт/мин" keeps it from matching the end of a longer number.
    const Case cases[] = {
        {"plan speed",
         [](VizuPlan& p) { p.swimSpeedMpm = 0; },
         {"4 фт/мин", "328 фт/мин", "492 фт/мин"},
         {"m/min", "м/мин", " 3 фт/мин"}},
        {"point speed",
         [](VizuPlan& p) { p.points[1].speedMpm = 151; },
         {"4 фт/мин", "328 фт/мин", "492 фт/мин"},
         {"m/min", "м/мин", " 3 фт/мин"}},
        {"photo plan gate",
         [](VizuPlan& p) {
             namespace PP = VizuPhotoPlan;
             // The whole cave is replaced, stages included, so that its points match those of the
             // draft. The third photo point has no confirmed depth, and the text counts from 1:
             // index 2 is "точки 3".
             p = lineOf({{0, 0}, {100, 10}, {200, 0}});
             p.photoPlan =
                 PP::Draft{.mPerPx = 1,
                           .points = {{.pointId = "P0", .depth = {.v = 0, .confirmed = true}},
                                      {.pointId = "P1", .depth = {.v = 10, .confirmed = true}},
                                      {.pointId = "P2", .depth = {}}}};
         },
         {"У точки 3 нет глубины"},
         {"Point 3"}},
    };
    for (const auto& c : cases) {
        PlanInput input = planned();
        c.edit(input.vizu.mutate());
        std::optional<PlanWarning> reason;
        {
            // The failure is found in English and metric units, and both settings end with this
            // block. Only the reason outlives it, as a stored failure would.
            const ScopedLanguage en("en");
            const ostrakel::tests::ScopedUnits metric(UnitSystem::metric);
            reason = Vizu::prepared(input).reason;
        }
        ASSERT_TRUE(reason) << c.name;
        // A reason needs a text id or a text table to be written again later; a finished sentence
        // alone could not change its language.
        EXPECT_TRUE(reason->textId != 0 || !reason->textTable.empty()) << c.name;
        const ScopedLanguage ru("ru");
        const ostrakel::tests::ScopedUnits imperial(UnitSystem::imperial);
        const std::string shown = reason->rendered();
        // The kept reason must read exactly like one found now under the Russian imperial
        // settings. The parts checked below then make sure that both are not wrong in the same
        // way.
        EXPECT_EQ(shown, Vizu::prepared(input).reason->text) << c.name;
        for (const auto& part : c.imperialRu) {
            EXPECT_NE(shown.find(part), std::string::npos) << c.name << ": " << shown;
        }
        for (const auto& part : c.never) {
            EXPECT_EQ(shown.find(part), std::string::npos) << c.name << ": " << shown;
        }
    }
}

TEST(VizuPreparation, PreparedInputCompilesTheLine) {
    const PlanInput input = planned();
    const auto prepared = Vizu::prepared(input);
    ASSERT_TRUE(prepared.input);
    // Preparing must give the same levels as compiling the route directly, so the two ways into
    // the engine cannot drift apart.
    EXPECT_EQ(prepared.input->levels, VizuRoute::compile(input, *input.vizu).levels);
    EXPECT_EQ(prepared.input->cylinders, input.cylinders);
    EXPECT_TRUE(input.levels.empty()); // the caller's plan is left alone
}

TEST(VizuPreparation, SidemountPairIsMerged) {
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200),
                               cylinderOf(1, GasRole::bottom, Gas::air, 10, 180)},
                              lineOf({{0, 5}, {100, 20}}));
    input.settings.ocConfiguration = EquipmentConfiguration::sidemount;
    const auto prepared = Vizu::prepared(input);
    ASSERT_TRUE(prepared.input);
    // The pair becomes one cylinder of 12 + 10 = 22 litres. Its pressure is the mean weighted by
    // volume, (2400 + 1800) / 22, about 190.9 bar, which keeps the amount of gas; a plain mean of
    // 190 would lose some.
    EXPECT_EQ(prepared.input->cylinders[0].volumeL, 22);
    EXPECT_NEAR(prepared.input->cylinders[0].startPressureBar, (200.0 * 12 + 180.0 * 10) / 22,
                1e-12);
    // The second cylinder keeps its place and values, so the indexes of the list still hold after
    // the merge.
    EXPECT_EQ(prepared.input->cylinders[1], input.cylinders[1]);

    // An empty pair is refused: every turn and share would divide by its volume.
    input.cylinders[0].volumeL = 0;
    input.cylinders[1].volumeL = 0;
    const auto empty = Vizu::prepared(input);
    EXPECT_FALSE(empty.input);
    EXPECT_TRUE(empty.error);
}

TEST(VizuPreparation, CompiledLevels) {
    PlanInput input = planned();
    const PlanInput compiled = Vizu::compiledLevels(input);
    EXPECT_EQ(compiled.levels, VizuRoute::compile(input, *input.vizu).levels);
    // Only the levels are new. The cave is shared with the caller's plan and not copied, which
    // also proves that compiling did not write to it.
    EXPECT_TRUE(compiled.vizu.sharesStorageWith(input.vizu));

    // Assumed depths shape the levels, not the stored plan.
    auto& cave = input.vizu.mutate();
    // The last point is unknown and stores 0 m. Under the assumption it is compiled as 40 m, while
    // the stored point must keep both its 0 and its unknown mark, or the guess would later pass
    // for a measured depth.
    cave.points[2].depthKnown = false;
    cave.points[2].depthM = 0;
    cave.depthAssumption = VizuDepthAssumption{VizuDepthMode::max, 40};
    const PlanInput assumed = Vizu::compiledLevels(input);
    EXPECT_EQ(assumed.levels[2].depthM, 40);
    EXPECT_EQ(assumed.vizu->points[2].depthM, 0);
    EXPECT_FALSE(assumed.vizu->points[2].depthKnown);

    // A plan that cannot be compiled comes back as it was.
    PlanInput invalid = planned();
    // A level is put in by hand so that the comparison can tell "left as it was" from "levels
    // cleared". A single point has no leg to swim and cannot be compiled.
    invalid.levels = {DiveLevel(fixedId(9), 30, 20, 0)};
    invalid.vizu.mutate().points.resize(1);
    EXPECT_EQ(Vizu::compiledLevels(invalid), invalid);
    PlanInput noStageCylinder = planned();
    // The line itself is fine here; the missing cylinder of the stage is enough to give the plan
    // back untouched.
    noStageCylinder.cylinders.pop_back();
    EXPECT_EQ(Vizu::compiledLevels(noStageCylinder), noStageCylinder);
    PlanInput noCave = planned();
    noCave.vizu.reset();
    EXPECT_EQ(Vizu::compiledLevels(noCave), noCave);
}

/// A plan input built from a complete atlas route: entry at 5 m, 100 m to 12 m, 50 m to 20 m.
PlanInput fromRoute() {
    const auto route =
        atlasRoute(5.0, {atlasSection("s1", 100.0, 12.0), atlasSection("s2", 50.0, 20.0)});
    // The plan starts with an empty cave, so its line comes from the route alone. No stage is set,
    // and one back gas is enough for the plan to be accepted.
    return VizuAtlasRoutes::applyTo(inputOf({cylinderOf(0, GasRole::bottom)}, VizuPlan{}), route);
}

TEST(VizuPreparation, AtlasRouteGateComesFirst) {
    const ScopedLanguage en("en");
    PlanInput input = fromRoute();
    ASSERT_TRUE(Vizu::prepared(input).input);
    // Two faults are set at once, the SCR gate and a swim speed of zero. The speed would be
    // refused by the plan's own validation, so getting the gate's text proves that the gate is
    // asked before it.
    input.settings.scr = ScrSettings{};
    input.vizu.mutate().swimSpeedMpm = 0;
    const auto gate = VizuAtlasRoutes::gateOf(input);
    ASSERT_TRUE(gate);
    EXPECT_EQ(errorOf(input), *gate);
}

TEST(VizuPreparation, WithCompiledLevelsSealsAnAtlasRoute) {
    const PlanInput fresh = fromRoute();
    // An up-to-date route needs no sealing: sealed() gives nothing and withCompiledLevels falls
    // back to plain compiling.
    EXPECT_FALSE(VizuAtlasRoutes::sealed(fresh));
    EXPECT_EQ(Vizu::withCompiledLevels(fresh), Vizu::compiledLevels(fresh));

    PlanInput edited = fresh;
    // Moving a point by 10 m makes the line differ from the route it came from. sealed() now
    // returns a plan, and that plan is used in place of the compiled one.
    edited.vizu.mutate().points[1].distanceM += 10; // off the route
    const auto sealed = VizuAtlasRoutes::sealed(edited);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(Vizu::withCompiledLevels(edited), *sealed);

    // Without an atlas route there is nothing to seal, and the plan is compiled as usual.
    const PlanInput plain = planned();
    EXPECT_EQ(Vizu::withCompiledLevels(plain), Vizu::compiledLevels(plain));
}

TEST(VizuPreparation, TurnRuleNotices) {
    const ScopedLanguage en("en");
    PlanInput input = planned();
    EXPECT_TRUE(Vizu::retiredRuleWarnings(input).empty());
    input.vizu.mutate().turnRule = TurnRule::halfPlus15;
    // The fraction of 0.4 would be too large for a custom rule, but only the notice about the
    // retired rule appears: the fraction counts only while the rule is custom.
    input.vizu.mutate().turnFraction = 0.4;
    EXPECT_EQ(Vizu::retiredRuleWarnings(input),
              (std::vector<PlanWarning>{
                  {WarningSeverity::warning, VizuExtraText::text("TURN_HALF15_RETIRED")}}));
    input.vizu.mutate().turnRule = TurnRule::custom;
    // The limit is one third. 0.34 is just above it and gives a danger notice with 34 percent;
    // exactly 1.0 / 3.0 gives none.
    input.vizu.mutate().turnFraction = 0.34;
    EXPECT_EQ(Vizu::retiredRuleWarnings(input),
              (std::vector<PlanWarning>{
                  {WarningSeverity::danger, VizuExtraText::text("TURN_CUSTOM_SOFT", 34)}}));
    input.vizu.mutate().turnFraction = 1.0 / 3.0;
    EXPECT_TRUE(Vizu::retiredRuleWarnings(input).empty());
    // The share is shown in whole percent and a half goes up: 34.5 reads 35.
    EXPECT_EQ(Vizu::softShareText(0.345), VizuExtraText::text("TURN_CUSTOM_SOFT", 35));
    EXPECT_EQ(Vizu::softShareText(0.4), VizuExtraText::text("TURN_CUSTOM_SOFT", 40));
    input.vizu.reset();
    EXPECT_TRUE(Vizu::retiredRuleWarnings(input).empty());
}

} // namespace

namespace {

TEST(VizuPreparation, CylinderWithoutVolumeIsAnInputError) {
    const ScopedLanguage en("en");
    struct Case {
        const char* name;
        std::size_t cylinder;
        double volumeL;
    } cases[] = {{"back gas", 0, 0}, {"stage", 1, 0}, {"not a number", 0, std::nan("")}};
    // Zero and NaN are both refused, for the back gas as well as for a stage. NaN needs its own
    // case because a test such as "volume <= 0" is false for it. The message names the gas, so the
    // user can tell which cylinder is meant.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInput input = planned();
        input.cylinders[c.cylinder].volumeL = c.volumeL;
        EXPECT_EQ(errorOf(input),
                  I18n::text(VizuText::errEmptyCylinder, input.cylinders[c.cylinder].gas.name()));
    }
    // A cylinder the cave engine never divides by may stay empty.
    PlanInput input = planned();
    // This oxygen is neither back gas nor laid as a stage, so its zero volume does not stop the
    // plan.
    input.cylinders.push_back(cylinderOf(7, GasRole::deco, Gas::oxygen, 0));
    EXPECT_EQ(errorOf(input), "");
}

TEST(VizuPreparation, DiveTeams) {
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200),
                               cylinderOf(1, GasRole::deco, Gas::nitrox(50), 7, 190),
                               cylinderOf(2, GasRole::bottom, Gas::nitrox(32), 11.1, 210),
                               cylinderOf(3, GasRole::diluent, Gas::air, 3, 200)},
                              lineOf({{0, 5}, {100, 20}}));
    // Cylinder 2 has the bottom role but is laid as a stage. It must appear once, as the stage
    // with the flag set to true, and not a second time among the back gases.
    input.vizu.mutate().stages = {stageOn(2, "P1")};
    input.settings.sacBottom = 17;
    const auto team = Vizu::defaultTeam(input);
    ASSERT_EQ(team.size(), 2u);
    EXPECT_EQ(team[0].id, "A");
    // Both default divers carry the same cylinders and are named A and B; the breathing rate comes
    // from the plan's settings.
    EXPECT_EQ(team[1].name, "B");
    EXPECT_EQ(team[0].sacLpm, 17);
    // Back and deco cylinders first, then the stage; never the diluent.
    const std::vector<TeamCylinder> expected{{Gas::air, 12, 200, false},
                                             {Gas::nitrox(50), 7, 190, false},
                                             {Gas::nitrox(32), 11.1, 210, true}};
    EXPECT_EQ(team[0].cylinders, expected);
    EXPECT_EQ(team[1].cylinders, expected);
    // On a rebreather the bottom cylinders stay out as well.
    input.settings.mode = BreathingMode::ccr;
    // Two are left: the EAN50 deco cylinder and the stage. The stage stays in spite of its bottom
    // role, because being laid in the cave decides before the role does.
    EXPECT_EQ(Vizu::defaultTeam(input)[0].cylinders.size(), 2u);

    EXPECT_FALSE(Vizu::planTeam(input));
    // planTeam does not fill a lone diver up with a default partner; the result stays empty until
    // the plan itself holds two.
    input.vizu.mutate().team = std::vector<VizuDiver>{VizuDiver{.id = "x", .name = "X"}};
    EXPECT_FALSE(Vizu::planTeam(input)); // one diver is no team
    input.vizu.mutate().team->push_back(VizuDiver{.id = "y", .name = "Y", .sacLpm = 14});
    // The divers come back as the plan stores them, in the same order and with their own breathing
    // rate, not with the 17 l/min of the settings.
    const auto own = Vizu::planTeam(input);
    ASSERT_TRUE(own);
    ASSERT_EQ(own->size(), 2u);
    EXPECT_EQ((*own)[1].id, "y");
    EXPECT_EQ((*own)[1].sacLpm, 14);
}

} // namespace

} // namespace ostrakel_tests::vizu_preparation_test_cpp
