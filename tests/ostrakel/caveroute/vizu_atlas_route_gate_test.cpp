// The calculation gate of plans built from an atlas route, and its texts.
#include "ostrakel/caveroute/vizu_atlas_route_gate.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::vizu_atlas_route_gate_test_cpp {

using namespace ostrakel;
using ostrakel::testing::atlasRoute;
using ostrakel::testing::atlasSection;
using ostrakel::testing::sampleRoute;
using ostrakel::tests::ScopedLanguage;

namespace {

// Each test starts from here: a sample technical plan whose cave comes from the given route. Any
// cave in the sample is dropped first, so what applyTo builds rests on the route and not on an
// earlier line.
PlanInput applied(const VizuAtlasRoute& route) {
    PlanInput input = PlanInput::sampleTech();
    input.vizu.reset();
    return VizuAtlasRoutes::applyTo(input, route);
}

} // namespace

TEST(VizuAtlasRouteGate, Keys) {
    // Only "DEPTH" problems: the gate is open on an up-to-date plan.
    const PlanInput open = applied(sampleRoute());
    EXPECT_TRUE(VizuAtlasRoutes::calcProblems(*open.vizu->atlasRoute).empty());
    EXPECT_FALSE(VizuAtlasRoutes::gateKey(open.vizu, false).has_value());
    EXPECT_FALSE(VizuAtlasRoutes::gateOf(open).has_value());

    auto incomplete = sampleRoute();
    // One missing length is enough to close the gate. The same plan is then asked with the flag
    // set, and GATE_SCR takes the place of GATE_INCOMPLETE, so the SCR refusal outranks the
    // route's own problems.
    incomplete.sections[0].lengthM.reset();
    const PlanInput closed = applied(incomplete);
    EXPECT_EQ(VizuAtlasRoutes::gateKey(closed.vizu, false), "GATE_INCOMPLETE");
    EXPECT_EQ(VizuAtlasRoutes::gateKey(closed.vizu, true), "GATE_SCR");

    // A cave without an atlas route, and a plan without a cave, have nothing to gate. The flag is
    // true here to show that GATE_SCR also needs a route.
    VizuPlan plain;
    EXPECT_FALSE(VizuAtlasRoutes::gateKey(plain, true).has_value());
    EXPECT_FALSE(VizuAtlasRoutes::gateKey(CowOptional<VizuPlan>(), true).has_value());

    // An empty list of conflict points closes the gate of a complete route.
    auto conflict = sampleRoute();
    conflict.conflictPoints = std::vector<VizuPoint>{};
    EXPECT_EQ(VizuAtlasRoutes::gateKey(applied(conflict).vizu, false), "GATE_CONFLICT");

    PlanInput moved = open;
    // The change goes through mutate() on a copy, so `open` stays up to date and can serve as the
    // start of the next case.
    moved.vizu.mutate().points[1].distanceM = 90;
    EXPECT_EQ(VizuAtlasRoutes::gateKey(moved.vizu, false), "GATE_STALE");
    // A route edited after it was applied makes the line stale too.
    PlanInput edited = open;
    edited.vizu.mutate().atlasRoute->sections[0].lengthM = 120;
    EXPECT_EQ(VizuAtlasRoutes::gateKey(edited.vizu, false), "GATE_STALE");
}

TEST(VizuAtlasRouteGate, Texts) {
    const ScopedLanguage english("en");
    auto route = sampleRoute();
    route.sections[0].lengthM.reset();
    // Two edits are made, yet the text below must count 3 problems: the count is that of the list
    // from calcProblems, not of the sections touched.
    route.sections[1].speedMpm = 500;
    const PlanInput closed = applied(route);
    const auto text = VizuAtlasRoutes::gate(closed.vizu, false);
    ASSERT_TRUE(text.has_value());
    // The text quotes the first problem of the list, so the expected sentence is built from
    // front() and follows the order of calcProblems.
    const auto first = VizuAtlasRoutes::describe(*closed.vizu->atlasRoute,
                                                 VizuAtlasRoutes::calcProblems(route).front());
    EXPECT_EQ(*text, VizuAtlasRoutes::text("GATE_INCOMPLETE", 3, first));
    // The bracket and the space pin the whole number; a plain "3" would also match inside 13 or in
    // a depth.
    EXPECT_NE(text->find("(3 "), std::string::npos) << *text;
    EXPECT_NE(text->find(first), std::string::npos) << *text;

    EXPECT_EQ(VizuAtlasRoutes::gate(closed.vizu, true), VizuAtlasRoutes::text("GATE_SCR"));
    EXPECT_FALSE(VizuAtlasRoutes::gate(applied(sampleRoute()).vizu, false).has_value());

    // gateOf takes no flag and has to find the SCR setting in the plan itself. The route is still
    // incomplete, so this also shows the order of the two refusals.
    PlanInput scr = closed;
    scr.settings.scr = ScrSettings{};
    ASSERT_TRUE(scr.isSCR());
    EXPECT_EQ(VizuAtlasRoutes::gateOf(scr), VizuAtlasRoutes::text("GATE_SCR"));
}

} // namespace ostrakel_tests::vizu_atlas_route_gate_test_cpp
