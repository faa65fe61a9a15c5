// The route summary's verdict and the value texts with their origin.
#include "ostrakel/cave/network/vizu_atlas_route_summary.hpp"

#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_atlas_route_summary_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuAtlasRoutes;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

TEST(VizuAtlasRouteSummary, Verdicts) {
    // Whether a limit reaches the target is set by hand in these two. The verdict is tested on
    // that flag, with no target distance involved.
    const Limit reaches{.key = "TURN_RULE", .distanceM = 300, .reachesTarget = true};
    const Limit short_{.key = "TURN_RB", .distanceM = 120, .reachesTarget = false};
    struct Case {
        const char* name;
        Summary summary;
        std::optional<std::string> verdict;
        bool reachable;
    };
    // A summary without times counts as not calculated and has no verdict, so the cases meant to
    // get past that point are given empty times.
    const auto timed = [](Summary s) {
        s.times = Vizu::Times{};
        return s;
    };
    // Demo values withhold a positive verdict even when the limit reaches the target, and one
    // short limit outweighs another that reaches it. Only TARGET_OK goes with a reachable target;
    // a pending check or a danger does not.
    const Case cases[] = {
        {"not calculated", Summary{.route = {}}, std::nullopt, false},
        {"an error", timed(Summary{.route = {}, .error = "x"}), std::nullopt, false},
        {"demo values", timed(Summary{.route = {}, .limits = {reaches}, .valuesDemo = 2}),
         "TARGET_DEMO", false},
        {"a limit short of the target", timed(Summary{.route = {}, .limits = {reaches, short_}}),
         "TARGET_NO", false},
        {"not checked", timed(Summary{.route = {}, .checked = false}), "TARGET_PENDING", false},
        {"danger", timed(Summary{.route = {}, .danger = true}), "TARGET_WARN", false},
        {"fine", timed(Summary{.route = {}, .limits = {reaches}}), "TARGET_OK", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.summary.verdictKey(), c.verdict) << c.name;
        EXPECT_EQ(c.summary.targetReachable(), c.reachable) << c.name;
    }
}

TEST(VizuAtlasRouteSummary, ValueTexts) {
    ScopedLanguage en("en");
    EXPECT_EQ(valueText(std::nullopt, VizuValueOrigin::user), text("UNKNOWN_VALUE"));
    // Depths are shown in whole units, so 12.4 m becomes 12.
    EXPECT_EQ(valueText(12.4, VizuValueOrigin::user),
              "12 " + Units::label(UnitQuantity::depth, UnitSystem::metric) + " (" +
                  text("ORIGIN_USER") + ")");
    // Imperial units apply from here to the end of the test. 20 m is about 65.6 ft, which is
    // rounded to 66 after the conversion.
    ScopedUnits feet(UnitSystem::imperial);
    EXPECT_EQ(valueText(20, VizuValueOrigin::demo),
              "66 " + Units::label(UnitQuantity::depth, UnitSystem::imperial) + " (" +
                  text("ORIGIN_DEMO") + ")");
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_route_summary_test_cpp
