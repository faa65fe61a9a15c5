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

struct Case {
    const char* name;
    std::vector<std::pair<double, double>> line; ///< distance, depth
    Gas gas;
    GasRole role;
    std::optional<std::string> drop;
    bool ccr;
    int warning;     ///< the plan's note of it; 0 for none
    std::string use; ///< the end of its stage line in the result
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
    // EAN50 reaches 18.2 m at the bottom limit of 1.4 bar and 22.9 m at the switch limit of 1.6
    // bar and its allowance in fresh water; the deep line's shallowest point is 25 m.
    const std::vector<Case> cases{
        {"EAN50 bottom gas carried on a 25-30 m line",
         deep,
         Gas::nitrox(50),
         GasRole::bottom,
         {},
         false,
         26453,
         "not breathed: EAN50 cannot be breathed deeper than 18 m and the line lies at 25 m or "
         "deeper, so it is carried unused."},
        {"EAN50 deco gas carried on a 25-30 m line",
         deep,
         Gas::nitrox(50),
         GasRole::deco,
         {},
         false,
         26458,
         "breathed only on the ascent after the exit: EAN50 cannot be breathed deeper than 22 m "
         "and the line lies at 25 m or deeper."},
        {"EAN50 bottom gas, the entry at 5 m",
         shallowEntry,
         Gas::nitrox(50),
         GasRole::bottom,
         {},
         false,
         0,
         "not breathed: a reserve."},
        {"EAN50 deco gas, the entry at 5 m",
         shallowEntry,
         Gas::nitrox(50),
         GasRole::deco,
         {},
         false,
         0,
         "breathed only on the ascent after the exit."},
        {"EAN50 dropped at a point", deep, Gas::nitrox(50), GasRole::bottom, "P1", false, 0, ""},
        {"air carried on a 30 m line",
         deep,
         Gas::air,
         GasRole::bottom,
         {},
         false,
         0,
         "not breathed: a reserve."},
        {"EAN50 bailout on a rebreather", deep, Gas::nitrox(50), GasRole::bailout, {}, true, 0, ""},
    };
    for (const Case& c : cases) {
        const PlanInput input = Vizu::withCompiledLevels(inputOf(c));
        const std::size_t stage = 0;
        const auto found = VizuRoute::unbreathableOnLine(input, stage);
        EXPECT_EQ(found.has_value(), c.warning != 0) << c.name;
        const auto result = Vizu::plan(input, {.checks = true});
        ASSERT_FALSE(result.error) << c.name << ": " << *result.error;
        const auto noted =
            std::find_if(result.warnings.begin(), result.warnings.end(), [](const PlanWarning& w) {
                return w.textId == 26453 || w.textId == 26458;
            });
        const int warning = noted == result.warnings.end() ? 0 : noted->textId;
        EXPECT_EQ(warning, c.warning) << c.name;
        // The stage's line in the result says how the calculation used it.
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track) << c.name;
        const auto lines = VizuTrackText::stageLines(*track);
        if (!c.use.empty()) {
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& line) {
                                        return line.ends_with(
                                            "S1: carried the whole dive, not dropped; " + c.use);
                                    }))
                << c.name << ": " << (lines.empty() ? "" : lines.front());
        }
        if (!found || noted == result.warnings.end()) {
            continue;
        }
        // A bottom gas is never breathed; a deco gas not before the exit.
        const double used = track->litresUsed(found->cylinderIndex, track->exitMin());
        EXPECT_LE(used, 0.5) << c.name;
        EXPECT_EQ(found->deco, c.role == GasRole::deco) << c.name;
        EXPECT_TRUE(contains(VizuSheet::slateOf(input, result), noted->text)) << c.name;
        // Kept with its figures, the note reads in the diver's language and units.
        const tests::ScopedLanguage ru("ru");
        const tests::ScopedUnits imperial(UnitSystem::imperial);
        const std::string again = noted->rendered();
        EXPECT_TRUE(contains(again, "Стейдж S1")) << again;
        EXPECT_TRUE(contains(again, "82 фт")) << again;
    }
}

} // namespace ostrakel_tests::vizu_unbreathable_stage_test_cpp
