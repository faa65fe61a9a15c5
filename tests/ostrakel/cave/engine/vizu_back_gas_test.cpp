// The back gas line of the cave form: unknown depths, proposals, accepting a mix.
#include "ostrakel/cave/engine/vizu_back_gas.hpp"

#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_back_gas_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
namespace Cards = ostrakel::VizuFix181Cards;
using BackGas = Cards::BackGas;

namespace {

// The middle point lies at half the depth, so the last one is the deepest: airLine(40) runs 5, 20,
// 40 m.
PlanInput airLine(double deepestM) {
    return caveInput({{0, 5}, {100, deepestM / 2}, {200, deepestM}});
}

// Refers into the optional passed in, so that must outlive the reference. An empty optional is not
// checked for, and std::get throws if the line is of another kind.
const BackGas::Proposal& proposalOf(const std::optional<BackGas>& backGas) {
    return std::get<BackGas::Proposal>(backGas->kind);
}

TEST(VizuBackGas, UnknownDepths) {
    PlanInput input = airLine(40);
    for (auto& p : input.vizu.mutate().points) {
        p.depthKnown = false;
    }
    // One depth is known again, but at 0.9 m it does not count, so the line still reports the
    // depths as unknown.
    input.vizu.mutate().points[1].depthKnown = true;
    input.vizu.mutate().points[1].depthM = 0.9; // known, but shallower than a metre
    EXPECT_EQ(Cards::backGas(input, false),
              (BackGas{BackGas::UnknownDepth{VizuFix181Text::text("BG_UNKNOWN", "Air")}}));

    PlanInput ccr = input;
    ccr.settings.mode = BreathingMode::ccr;
    // With a rebreather the diluent takes the place of the back gas, and both the text and the mix
    // named in it change.
    ccr.cylinders = {cylinderOf(1, GasRole::diluent, Gas::trimix(21, 35), 3)};
    EXPECT_EQ(Cards::backGas(ccr, false)->kind,
              (BackGas{BackGas::UnknownDepth{
                           VizuFix181Text::text("DIL_UNKNOWN", Gas::trimix(21, 35).name())}}
                   .kind));

    // With this setting off there is no line at all, although the depths are still unknown.
    input.settings.gasSetProposed = false;
    EXPECT_FALSE(Cards::backGas(input, false));
}

TEST(VizuBackGas, NoMainCylinderOrNoPlan) {
    PlanInput input = airLine(40);
    input.cylinders[0].enabled = false;
    EXPECT_FALSE(Cards::backGas(input, false));
    // An empty cylinder list must give no line either, as a disabled main cylinder does.
    input.cylinders.clear();
    EXPECT_FALSE(Cards::backGas(input, false));
    PlanInput bare = airLine(40);
    bare.vizu.reset();
    EXPECT_FALSE(Cards::backGas(bare, false));
}

TEST(VizuBackGas, ProposalForTheDeepestKnownDepth) {
    const PlanInput input = airLine(60);
    const auto backGas = Cards::backGas(input, false);
    ASSERT_TRUE(backGas);
    const auto& p = proposalOf(backGas);
    EXPECT_EQ(p.depthM, 60);
    EXPECT_EQ(p.current, Gas::air);
    EXPECT_GT(p.proposed.fHe, 0); // air is no back gas for 60 m
    {
        // The block ends the imperial units before the checks that follow. The proposal stays in
        // metres and the text converts it: 60 m × 3.28 = 196.9, shown as 197.
        const tests::ScopedUnits imperial(UnitSystem::imperial);
        EXPECT_EQ(Cards::backGasText(*backGas),
                  VizuFix181Text::text("BG_PROPOSED", "197 " + Units::label(UnitQuantity::depth),
                                       p.proposed.name(), "Air"));
    }
    // The proposed mix already in the cylinder: no line.
    EXPECT_FALSE(Cards::backGas(Cards::acceptBackGas(input, p.proposed), false));

    // Deeper than 300 m is proposed for 300 m.
    const auto deep = Cards::backGas(airLine(320), false);
    ASSERT_TRUE(deep);
    // The depth is capped, so 320 m is reported as 300 m.
    EXPECT_EQ(proposalOf(deep).depthM, 300);
}

TEST(VizuBackGas, CancelledGivesNoLine) {
    CancellationSource source;
    source.cancel();
    // The same line gives a proposal when not cancelled. Here the cancelled token leads to an
    // empty answer, not an exception.
    EXPECT_FALSE(Cards::backGas(airLine(60), false, source.token()));
}

TEST(VizuBackGas, AcceptReplacesEveryEnabledMainCylinder) {
    PlanInput input = airLine(60);
    input.cylinders = {cylinderOf(1, GasRole::bottom), cylinderOf(2, GasRole::bottom),
                       cylinderOf(3, GasRole::bottom), cylinderOf(4, GasRole::deco),
                       cylinderOf(5, GasRole::diluent)};
    // The third bottom cylinder is switched off and must keep its air, as must the deco cylinder
    // and the diluent.
    input.cylinders[2].enabled = false;
    const Gas tx = Gas::trimix(18, 45);
    // The change is made in a returned copy; the input keeps its air, so the rebreather case below
    // starts from the same cylinders.
    const PlanInput oc = Cards::acceptBackGas(input, tx);
    EXPECT_EQ(oc.cylinders[0].gas, tx);
    EXPECT_EQ(oc.cylinders[1].gas, tx);
    EXPECT_EQ(oc.cylinders[2].gas, Gas::air);
    EXPECT_EQ(oc.cylinders[3].gas, Gas::air);
    EXPECT_EQ(oc.cylinders[4].gas, Gas::air);
    EXPECT_EQ(oc.vizu, input.vizu);
    input.settings.mode = BreathingMode::ccr;
    const PlanInput ccr = Cards::acceptBackGas(input, tx);
    EXPECT_EQ(ccr.cylinders[0].gas, Gas::air);
    // In rebreather mode the diluent is the main cylinder, so it takes the mix and the bottom
    // cylinder keeps air.
    EXPECT_EQ(ccr.cylinders[4].gas, tx);
}

} // namespace

} // namespace ostrakel_tests::vizu_back_gas_test_cpp
