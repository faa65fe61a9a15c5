// The cave wizard's step model: opening step, completed steps and board hints.
#include "ostrakel/cave/route/vizu_steps.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_steps_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using namespace ostrakel::VizuSteps;

namespace {

/// The placeholder line of a new plan: two points at distance 0, undrawn.
PlanInput placeholder() {
    // Both points carry distance 0 and depth 0, and no drawing coordinates are set here, which is
    // how a plan looks before anything has been entered.
    VizuPlan cave = lineOf({{0, 0}, {0, 0}});
    return inputOf({cylinderOf(0, GasRole::bottom)}, cave);
}

// Takes distance and depth pairs and lays the points along the x axis at their own distance, so
// the line counts as drawn. The one bottom cylinder it adds is what makes the gear step complete
// in the rows that keep it.
PlanInput drawn(std::vector<std::pair<double, double>> points) {
    VizuPlan cave = lineOf(points);
    for (VizuPoint& p : cave.points) {
        p.x = p.distanceM;
        p.y = 0;
    }
    return inputOf({cylinderOf(0, GasRole::bottom)}, cave);
}

// The round trip guards the stored form of a step. A string that matches no raw value, here one
// with a capital letter, gives nullopt instead of a default step.
TEST(VizuSteps, RawValuesAndLabels) {
    for (const Step step : all) {
        EXPECT_EQ(stepFromRaw(rawValue(step)), step);
    }
    EXPECT_EQ(stepFromRaw("Check"), std::nullopt);
    EXPECT_EQ(label(Step::vizu), I18n::text(TextId{2757}));
    EXPECT_EQ(label(Step::result), I18n::text(TextId{2761}));
}

TEST(VizuSteps, OpeningStepAndDoneSteps) {
    PlanInput bare = placeholder();
    // Without a cave plan no step may be read from its points, so every step of this row stays
    // open.
    bare.vizu = std::nullopt;
    PlanInput site = placeholder();
    // The site alone completes the first step, yet the wizard still opens there because the line
    // is a placeholder.
    site.siteId = "site";
    PlanInput network = ocLine();
    network.vizu.mutate().nav = VizuNav{};
    PlanInput twoPoints = drawn({{0, 5}, {100, 10}});
    PlanInput threePoints = drawn({{0, 5}, {100, 10}, {200, 12}});
    PlanInput diluentOnly = drawn({{0, 5}, {100, 10}});
    // Diluent counts as gear for the gear step, while the next plan shows that deco and bailout
    // cylinders do not.
    diluentOnly.cylinders = {cylinderOf(0, GasRole::diluent)};
    PlanInput decoOnly = drawn({{0, 5}, {100, 10}});
    decoOnly.cylinders = {cylinderOf(0, GasRole::deco), cylinderOf(1, GasRole::bailout)};
    PlanInput disabled = drawn({{0, 5}, {100, 10}});
    disabled.cylinders[0].enabled = false;

    struct Case {
        const char* name;
        // The plans are held by reference, so the named ones above must outlive the table. The
        // temporary in the last row lives as long as the table because brace initialisation of an
        // aggregate extends it.
        const PlanInput& input;
        Step initial;
        bool vizu, path, gear;
    } cases[] = {
        {"no cave plan", bare, Step::vizu, false, false, false},
        {"placeholder at a site", site, Step::vizu, true, false, false},
        {"network route", network, Step::check, true, true, true},
        {"entry and target", twoPoints, Step::check, true, false, true},
        {"three points", threePoints, Step::check, true, true, true},
        {"diluent only", diluentOnly, Step::check, true, false, true},
        {"deco and bailout only", decoOnly, Step::check, true, false, false},
        {"disabled back gas", disabled, Step::check, true, false, false},
        {"undrawn placeholder", placeholder(), Step::vizu, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(initial(c.input), c.initial) << c.name;
        EXPECT_EQ(done(c.input, Step::vizu), c.vizu) << c.name;
        EXPECT_EQ(done(c.input, Step::path), c.path) << c.name;
        EXPECT_EQ(done(c.input, Step::gear), c.gear) << c.name;
        EXPECT_FALSE(done(c.input, Step::check)) << c.name;
        EXPECT_FALSE(done(c.input, Step::result)) << c.name;
    }
}

TEST(VizuSteps, HintsInOrderOfPrecedence) {
    struct Case {
        const char* name;
        // Fields left out keep their defaults, so a row shows just the states that compete.
        Situation s;
        std::string hint;
    } cases[] = {
        {"calibration first",
         {.noPlan = true, .jumpFrom = "A", .calibrating = "Tap north"},
         "Tap north"},
        {"jump before no plan", {.noPlan = true, .jumpFrom = "A"}, I18n::text(TextId{2736}, "A")},
        {"no plan", {.noPlan = true, .aim = true}, I18n::text(TextId{2743})},
        {"aiming", {.selectedName = "B", .aim = true}, I18n::text(TextId{2782})},
        {"selected", {.points = 5, .selectedName = "B"}, I18n::text(TextId{2783}, "B")},
        {"a line", {.drawn = true, .points = 3}, I18n::text(TextId{2786})},
        {"drawn", {.drawn = true, .points = 2}, I18n::text(TextId{2784})},
        {"nothing", {}, I18n::text(TextId{2785})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hint(c.s), c.hint) << c.name;
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_steps_test_cpp
