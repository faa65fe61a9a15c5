// The through-trip in words: sheet lines, the slate line and the check lines.
#include "ostrakel/cave/timeline/vizu_through_text.hpp"

#include "ostrakel/cave/route/vizu_rock_bottom.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_through_text_test_cpp {

namespace {

using namespace ostrakel;
namespace fx = ostrakel::testing;

// Takes both the figure and its unit from Units, so the expected slate texts hold no hard-coded
// unit label.
std::string pressure(double v) {
    return Units::number(v, UnitQuantity::pressure) + " " + Units::label(UnitQuantity::pressure);
}

TEST(VizuThroughText, SlateLineShowsTheRequiredPressureRoundedUp) {
    auto result = fx::calculated(fx::comfortableLine(), false);
    struct Case {
        const char* name;
        std::optional<double> required;
        std::optional<std::string> expected;
    };
    const std::string m = VizuFormat::metres(80);
    // Two rules meet here. Required pressures round up to a whole bar with a tolerance of 1e-9:
    // 100.000001 is 1e-6 over and becomes 101, while 100.0000000005 is only 5e-10 over and stays
    // 100. A requirement of 0.5 is not rounded up to 1 but gives the same text as no requirement
    // at all.
    const Case cases[] = {
        {"half a bar is no pressure", 0.5, VizuRouteKinds::text("SLATE_PNR_M", m)},
        {"one bar is shown", 1.0, VizuRouteKinds::text("SLATE_PNR", m, pressure(1))},
        {"a hair above 100 is 101", 100.000001,
         VizuRouteKinds::text("SLATE_PNR", m, pressure(101))},
        {"within 1e-9 of 100 is 100", 100.0000000005,
         VizuRouteKinds::text("SLATE_PNR", m, pressure(100))},
        {"no required pressure", std::nullopt, VizuRouteKinds::text("SLATE_PNR_M", m)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A whole new Info replaces the last one, so no field carries over between cases.
        result.through = VizuThrough::Info{.pnrM = 80.0, .requiredBar = c.required, .valid = true};
        EXPECT_EQ(VizuThrough::slateLine(result), c.expected);
    }
    // Without pnrM the slate line is an empty optional, even though the info is valid.
    result.through = VizuThrough::Info{.valid = true, .allBack = true};
    EXPECT_FALSE(VizuThrough::slateLine(result)) << "no point of no return";
}

TEST(VizuThroughText, CheckLines) {
    const PlanInput input = fx::comfortableLine();
    auto result = fx::calculated(input);
    EXPECT_EQ(VizuRouteKinds::checkLine(input, result), VizuRockBottom::checkLine(input, result))
        << "an out-and-back result gets the rock-bottom line";

    // The same call as above now answers from the through-trip info, with the input unchanged.
    result.through = VizuThrough::Info{.valid = true, .allBack = true};
    EXPECT_EQ(VizuRouteKinds::checkLine(input, result), VizuRouteKinds::text("PNR_ALL_BACK"));
    result.through = VizuThrough::Info{.backM = 40, .forwardM = 90, .valid = false};
    EXPECT_EQ(VizuThrough::checkLine(input, result),
              VizuRouteKinds::text("V_NO_PNR", VizuFormat::metres(40), VizuFormat::metres(90)));
    const auto lines = VizuThrough::lines(input, result);
    // Stops the test here on a wrong count, before lines[1] is read.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1],
              VizuRouteKinds::text("PNR_NONE", VizuFormat::metres(40), VizuFormat::metres(90)));
    // The result keeps its through info, so the missing cave alone accounts for the empty check
    // line.
    PlanInput noCave = input;
    noCave.vizu.reset();
    EXPECT_FALSE(VizuThrough::checkLine(noCave, result));
}

} // namespace

} // namespace ostrakel_tests::vizu_through_text_test_cpp
