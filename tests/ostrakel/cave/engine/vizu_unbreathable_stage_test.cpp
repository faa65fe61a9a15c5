// A stage carried the whole dive that the line never lets the diver breathe says why.
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/caveroute/vizu_stage_depth.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_unbreathable_stage_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

constexpr int warningText = 26453;

struct Case {
    const char* name;
    std::vector<std::pair<double, double>> line; ///< distance, depth
    Gas gas;
    GasRole role;
    std::optional<std::string> drop;
    bool ccr;
    bool unbreathable;
};

PlanInput inputOf(const Case& c) {
    PlanInput input = c.ccr ? ccrLine() : ocLine();
    input.vizu.mutate().points = lineOf(c.line).points;
    const auto n = static_cast<std::uint8_t>(input.cylinders.size());
    input.cylinders.push_back(cylinderOf(n, c.role, c.gas, 11.1, 200));
    input.vizu.mutate().stages = {stageOn(n, c.drop)};
    return input;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(VizuUnbreathableStage, ACarriedStageTooRichForTheLineSaysWhy) {
    const tests::ScopedLanguage en("en");
    const std::vector<std::pair<double, double>> deep{{0, 25}, {150, 30}, {300, 30}};
    const std::vector<std::pair<double, double>> shallowEntry{{0, 5}, {150, 25}, {300, 30}};
    const std::vector<Case> cases{
        {"EAN50 carried on a 25-30 m line",
         deep,
         Gas::nitrox(50),
         GasRole::bottom,
         {},
         false,
         true},
        {"EAN50 carried, the entry at 5 m",
         shallowEntry,
         Gas::nitrox(50),
         GasRole::bottom,
         {},
         false,
         false},
        {"EAN50 as a deco gas, breathed after the exit",
         deep,
         Gas::nitrox(50),
         GasRole::deco,
         {},
         false,
         false},
        {"EAN50 dropped at a point", deep, Gas::nitrox(50), GasRole::bottom, "P1", false, false},
        {"air carried on a 30 m line", deep, Gas::air, GasRole::bottom, {}, false, false},
        {"EAN50 bailout on a rebreather", deep, Gas::nitrox(50), GasRole::bailout, {}, true, false},
    };
    for (const Case& c : cases) {
        const PlanInput input = Vizu::withCompiledLevels(inputOf(c));
        const std::size_t stage = 0;
        const auto found = VizuRoute::unbreathableOnLine(input, stage);
        ASSERT_EQ(found.has_value(), c.unbreathable) << c.name;
        const auto result = Vizu::plan(input, {.checks = true});
        ASSERT_FALSE(result.error) << c.name << ": " << *result.error;
        const auto warning =
            std::find_if(result.warnings.begin(), result.warnings.end(),
                         [](const PlanWarning& w) { return w.textId == warningText; });
        EXPECT_EQ(warning != result.warnings.end(), c.unbreathable) << c.name;
        if (!c.unbreathable) {
            continue;
        }
        // EAN50 at 1.4 bar reaches 18.2 m in fresh water; the line's shallowest point is 25 m.
        EXPECT_NEAR(found->maxDepthM, 18.22, 0.01) << c.name;
        EXPECT_DOUBLE_EQ(found->shallowestM, 25) << c.name;
        const std::string expected =
            "Stage S1: EAN50 cannot be breathed deeper than 18 m, and the line lies at 25 m or "
            "deeper: it is carried the whole dive unused.";
        EXPECT_EQ(warning->text, expected) << c.name;
        // The stage is really never breathed, and its line in the result says why.
        for (const GasUsage& use : result.plan.gasUsage) {
            if (use.cylinderIndex == found->cylinderIndex) {
                EXPECT_LE(use.barUsed, 0.5) << c.name;
            }
        }
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track) << c.name;
        const auto why = VizuTrackText::unbreathableUse(input, stage);
        ASSERT_TRUE(why) << c.name;
        const auto lines = VizuTrackText::stageLines(*track);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) {
                                    return line.ends_with(
                                        "S1: carried the whole dive, not dropped; " + *why + ".");
                                }))
            << c.name << ": " << (lines.empty() ? "" : lines.front());
        EXPECT_TRUE(contains(VizuSheet::slateOf(input, result), expected)) << c.name;
        // Kept with its figures, the warning reads in the diver's language and units.
        const tests::ScopedLanguage ru("ru");
        const tests::ScopedUnits imperial(UnitSystem::imperial);
        const std::string again = warning->rendered();
        EXPECT_TRUE(contains(again, "60 фт")) << again;
        EXPECT_TRUE(contains(again, "82 фт")) << again;
    }
}

} // namespace ostrakel_tests::vizu_unbreathable_stage_test_cpp
