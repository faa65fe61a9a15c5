// Standard back-gas kits: recognising the standard set, applying a kit, new plans.
#include "ostrakel/cave/route/vizu_kits.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_kits_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using namespace ostrakel::VizuKits;

namespace {

// Checks the kit functions on small cave plans built by backmount, which gives a plan one bottom
// cylinder, or by ccrLine. The tests pass a plan in and compare the returned plan with it, so they
// show which parts a kit replaces and which it keeps. Volume and start pressure follow the kit,
// while cylinder ids and an existing back gas survive.
PlanInput backmount(double volumeL, double bar, Gas gas = Gas::air) {
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, gas, volumeL, bar)},
                              lineOf({{0, 5}, {100, 15}, {200, 20}}));
    return input;
}

TEST(VizuKits, RawValuesAndLabels) {
    for (const Kit kit : allKits) {
        EXPECT_EQ(kitFromRaw(rawValue(kit)), kit);
    }
    // A capitalised word is no raw value and yields no kit instead of a default one.
    EXPECT_EQ(kitFromRaw("Back"), std::nullopt);
    EXPECT_EQ(label(Kit::back), I18n::text(TextId{2788}));
    EXPECT_EQ(label(Kit::ccr), I18n::text(TextId{2790}));
}

TEST(VizuKits, StandardSets) {
    // Volume and pressure both have to match: 24 L at 200 bar passes, while 232 bar or 12 L alone
    // already fails it.
    EXPECT_TRUE(isStandard(backmount(24, 200)));
    EXPECT_FALSE(isStandard(backmount(24, 232)));
    EXPECT_FALSE(isStandard(backmount(12, 200)));
    PlanInput ccr = ccrLine();
    EXPECT_TRUE(isStandard(ccr));
    EXPECT_EQ(of(ccr), Kit::ccr);
    // A rebreather plan is only marked.
    const PlanInput marked = typical(ccr);
    EXPECT_EQ(marked.equipmentChoice, "typical");
    EXPECT_EQ(marked.cylinders, ccr.cylinders);
    EXPECT_EQ(forNewPlan(ccr), ccr);
}

TEST(VizuKits, TypicalReplacesTheBackGasKeepingItsIdentity) {
    const PlanInput input = backmount(24, 232, Gas::nitrox(32));
    const PlanInput out = typical(input);
    ASSERT_EQ(out.cylinders.size(), 1u);
    EXPECT_EQ(out.cylinders[0].id, input.cylinders[0].id);
    EXPECT_EQ(out.cylinders[0].gas, Gas::nitrox(32));
    EXPECT_EQ(out.cylinders[0].volumeL, 24);
    EXPECT_EQ(out.cylinders[0].startPressureBar, 200);
    EXPECT_EQ(out.equipmentChoice, "typical");
    // The diver's own equipment is never replaced for a new plan.
    PlanInput own = input;
    own.equipmentChoice = std::string(PlanInput::equipmentOwn);
    EXPECT_EQ(forNewPlan(own), own);
    EXPECT_EQ(forNewPlan(input).cylinders[0].startPressureBar, 200);
    // A new plan takes the kit's cylinders but leaves equipmentChoice unset, whereas typical
    // records its mark there.
    EXPECT_FALSE(forNewPlan(input).equipmentChoice);
}

TEST(VizuKits, SidemountPairAfterOtherCylindersAreKept) {
    PlanInput input = backmount(18, 232, Gas::nitrox(32));
    // This cylinder has the bottom role too; its stage entry below keeps it out of the sidemount
    // pair.
    input.cylinders.push_back(cylinderOf(1, GasRole::bottom, Gas::air, 7, 200)); // a stage
    input.cylinders.push_back(cylinderOf(2, GasRole::deco, Gas::nitrox(50), 7, 200));
    input.cylinders.push_back(cylinderOf(3, GasRole::bottom, Gas::air, 11, 200)); // second back
    input.vizu.mutate().stages = {stageOn(1, "P1"),
                                  VizuStage{.cylinderId = "gone", .dropPointId = "P2"}};
    input.vizu.mutate().twinset = VizuTwinset::isolator;

    const PlanInput out = apply(input, Kit::side);
    // A lower bound is enough, but it has to stop the test, because the lines below index up to 3.
    ASSERT_GE(out.cylinders.size(), 4u);
    EXPECT_EQ(out.cylinders[0].id, input.cylinders[0].id);
    // The 11 L air cylinder moves up from index 3 to become the second of the pair, taking 12 L
    // and the first one's nitrox 32.
    EXPECT_EQ(out.cylinders[1].id, input.cylinders[3].id);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(out.cylinders[static_cast<std::size_t>(i)].volumeL, 12);
        EXPECT_EQ(out.cylinders[static_cast<std::size_t>(i)].gas, Gas::nitrox(32));
    }
    EXPECT_EQ(out.cylinders[2].id, fixedId(1));
    EXPECT_EQ(out.cylinders[3].id, fixedId(2));
    // The stage whose cylinder is gone leaves the plan; the twinset kind is cleared.
    ASSERT_EQ(out.vizu->stages.size(), 1u);
    EXPECT_EQ(out.vizu->stages[0].cylinderId, fixedId(1).text());
    EXPECT_FALSE(out.vizu->twinset);
    EXPECT_EQ(out.settings.ocConfiguration, EquipmentConfiguration::sidemount);

    // Back to one cylinder: the twinset kind stays.
    PlanInput twin = backmount(18, 232);
    twin.vizu.mutate().twinset = VizuTwinset::isolator;
    EXPECT_EQ(apply(twin, Kit::back).vizu->twinset, VizuTwinset::isolator);
}

TEST(VizuKits, BackKitWithoutBackGasAndWithoutCavePlan) {
    PlanInput input = backmount(12, 200);
    // With no bottom cylinder left to take a gas from, the kit puts a new 24 L one in front with
    // its own default mix.
    input.cylinders[0].role = GasRole::deco;
    const PlanInput out = apply(input, Kit::back);
    ASSERT_EQ(out.cylinders.size(), 2u);
    EXPECT_EQ(out.cylinders[0].gas, Gas(0.32, 0));
    EXPECT_EQ(out.cylinders[0].volumeL, 24);
    EXPECT_EQ(out.cylinders[1].role, GasRole::deco);

    PlanInput bare = backmount(12, 232);
    // Without a cave plan the three functions return the input unchanged, although 12 L at 232 bar
    // is not the standard set.
    bare.vizu = std::nullopt;
    EXPECT_EQ(apply(bare, Kit::side), bare);
    EXPECT_EQ(typical(bare), bare);
    EXPECT_EQ(forNewPlan(bare), bare);
}

} // namespace

} // namespace ostrakel_tests::vizu_kits_test_cpp
