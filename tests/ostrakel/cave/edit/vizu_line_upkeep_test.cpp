// Keeping manual jumps valid, the placeholder line, and grouped numbers of cave texts.
#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"

#include "tests/ostrakel/cave/vizu_line_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_line_upkeep_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

// Covers three helpers that keep a cave line consistent. Jumps set by hand must join two different
// points that still exist and must run in line order. The placeholder line has to be told apart
// from a real one, and numbers must read the same wherever they are grouped. The tests share no
// state.
TEST(VizuFreeKeepJumps, SwapsDropsAndEmpties) {
    VizuPlan plan = lineOf({{0, 0}, {100, 0}, {200, 0}});
    plan.manualJumps = std::vector<VizuJump>{
        {.id = "back", .fromPointId = "p2", .toPointId = "P0", .lengthM = 12},
        {.id = "self", .fromPointId = "P1", .toPointId = "p1"},
        {.id = "gone", .fromPointId = "P1", .toPointId = "P9"},
        {.id = "fine", .fromPointId = "P0", .toPointId = "P1"},
    };
    const VizuPlan kept = VizuFree::keepJumps(plan);
    EXPECT_EQ(*kept.manualJumps,
              (std::vector<VizuJump>{
                  {.id = "back", .fromPointId = "P0", .toPointId = "p2", .lengthM = 12},
                  {.id = "fine", .fromPointId = "P0", .toPointId = "P1"}}));
    // A second pass changes nothing, so the upkeep can be repeated freely.
    EXPECT_EQ(VizuFree::keepJumps(kept), kept);

    plan.manualJumps =
        std::vector<VizuJump>{{.id = "self", .fromPointId = "P1", .toPointId = "P1"}};
    // When no jump survives, the list itself becomes absent rather than empty; plans are compared
    // by value, and the two would differ.
    EXPECT_FALSE(VizuFree::keepJumps(plan).manualJumps.has_value());
    plan.points.clear();
    EXPECT_FALSE(VizuFree::keepJumps(plan).manualJumps.has_value());
    plan.manualJumps.reset();
    EXPECT_FALSE(VizuFree::keepJumps(plan).manualJumps.has_value());
}

TEST(VizuEditEmptyRoute, PlaceholderLine) {
    VizuPlan plan = lineOf({{0, 0}, {0, 0}});
    EXPECT_TRUE(VizuEdit::isEmptyRoute(plan));
    // An attached route makes the line a real one even though both points still lie at zero.
    plan.atlasRoute = VizuAtlasRoute{};
    EXPECT_FALSE(VizuEdit::isEmptyRoute(plan));
    EXPECT_FALSE(VizuEdit::isEmptyRoute(lineOf({{0, 0}, {0, 0}, {0, 0}})));
    EXPECT_FALSE(VizuEdit::isEmptyRoute(lineOf({{0, 0}, {10, 0}})));
}

TEST(VizuFormatGroup, DigitGroupsAndRounding) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {1234567.4, "1\u202F234\u202F567"},
        {-1234.4, "-1\u202F234"},
        {-0.5, "0"},
        {-0.6, "-1"},
        {999, "999"},
        {2.5, "3"},
        {-2.5, "-2"},
        {std::numeric_limits<double>::quiet_NaN(), "\u2014"},
        {1e300, "\u2014"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VizuFormat::group(c.value), c.text) << c.value;
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_line_upkeep_test_cpp
