// An imperial cave plan's stops lie on the grids its note names, on the screen and the slate.
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_feet_grid_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

constexpr double tenFeet = Units::tenFeet;
constexpr double fiveFeet = tenFeet / 2;

bool onGrid(double metres, double grid) {
    const double q = metres / grid;
    return std::abs(q - std::round(q)) < 1e-6;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct Case {
    const char* name;
    std::function<PlanInput()> input;
    double lastStopM; ///< the last stop the diver chose, stored metric
};

PlanInput withLastStop(PlanInput input, double metres) {
    input.settings.lastStopDepth = metres;
    return input;
}

/// 40 m of water 100 m in: the way out stops inside the cave, where the line lies.
PlanInput deepLine() {
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas(0.21, 0.35), 24, 232),
                               cylinderOf(1, GasRole::deco, Gas::nitrox(50), 11.1, 200)},
                              lineOf({{0, 5}, {100, 40}, {200, 41}}));
    input.settings.model = DecoModel::buhlmannGF(30, 70);
    return input;
}

const std::vector<Case>& cases() {
    static const std::vector<Case> list{
        {"open circuit", [] { return ocLine(); }, 3},
        {"open circuit, last stop 6 m", [] { return withLastStop(ocLine(), 6); }, 6},
        {"a stage and a deco gas switched at the exit", ocLineWithStage, 3},
        {"rebreather", [] { return ccrLine(); }, 3},
        {"trimix, stage breathed at the turn", [] { return stageBreathedAtTheTurn(true); }, 3},
        {"trimix, last stop 6 m", [] { return withLastStop(stageBreathedAtTheTurn(false), 6); }, 6},
        {"deep line, stops in the cave", deepLine, 3},
    };
    return list;
}

} // namespace

TEST(VizuFeetGrid, ImperialStopsLieOnTheGridsTheNoteNames) {
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits units(UnitSystem::imperial);
    const std::string gridText = I18n::text(TextId{17862});
    const std::string offGridText = I18n::text(TextId{26451});
    bool sawOffGrid = false;
    bool sawSafety = false;
    for (const Case& c : cases()) {
        const PlanInput input = Vizu::withCompiledLevels(c.input());
        const auto result = Vizu::plan(input, {.checks = true});
        ASSERT_FALSE(result.error) << c.name << ": " << *result.error;
        // A dive without decompression stops holds no grid stop to speak of.
        const auto kept = VizuTrackText::feetGridNote(result);
        EXPECT_EQ(kept.has_value(), result.plan.isDecoDive()) << c.name;
        const std::string note = kept.value_or(std::string());
        EXPECT_TRUE(!kept || note.starts_with(gridText)) << c.name << ": " << note;
        const double lastStopM = c.lastStopM > 4.5 ? 2 * tenFeet : tenFeet;
        double shallowestOnGrid = 1e9;
        bool offGrid = false;
        bool stops = false;
        for (const PlanStep& step : result.plan.steps) {
            const std::string which =
                std::string(c.name) + " at " + Units::format(step.startDepth, UnitQuantity::depth);
            if (step.kind == StepKind::safetyStop) {
                sawSafety = true;
                EXPECT_TRUE(onGrid(step.startDepth, fiveFeet)) << which;
                const std::string named =
                    I18n::text(TextId{26450}, Units::format(step.startDepth, UnitQuantity::depth));
                EXPECT_TRUE(!kept || contains(note, named)) << which << ": " << note;
            }
            if (step.kind != StepKind::stop) {
                continue;
            }
            stops = true;
            if (onGrid(step.startDepth, tenFeet)) {
                EXPECT_GE(step.startDepth, lastStopM - 1e-6) << which;
                shallowestOnGrid = std::min(shallowestOnGrid, step.startDepth);
            } else {
                // Off the grid only where the line lies: inside the cave or at its exit.
                offGrid = true;
                const bool atExit =
                    std::abs(step.startDepth - input.vizu->points.front().depthM) < 1e-6;
                EXPECT_TRUE(step.inVizu || atExit) << which;
            }
        }
        // The last stop is the one chosen, unless the line leaves the cave shallower than it.
        if (stops && input.vizu->points.front().depthM > lastStopM) {
            EXPECT_NEAR(shallowestOnGrid, lastStopM, 1e-6) << c.name;
        }
        sawOffGrid = sawOffGrid || offGrid;
        if (!kept) {
            continue;
        }
        EXPECT_EQ(contains(note, offGridText), offGrid) << c.name << ": " << note;
        // The slate carries the note, and the screen's summary, where it shows one, the same.
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track) << c.name;
        for (const auto& line : VizuTrackText::summary(*track)) {
            if (line.text.starts_with(gridText)) {
                EXPECT_EQ(line.text, note) << c.name;
            }
        }
        EXPECT_TRUE(contains(VizuSheet::slateOf(input, result), note)) << c.name;
    }
    // The table reaches every part of the note.
    EXPECT_TRUE(sawOffGrid);
    EXPECT_TRUE(sawSafety);
}

TEST(VizuFeetGrid, AMetricPlanHasNoFeetNote) {
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits units(UnitSystem::metric);
    for (const Case& c : cases()) {
        const auto result = Vizu::plan(Vizu::withCompiledLevels(c.input()), {.checks = true});
        ASSERT_FALSE(result.error) << c.name;
        EXPECT_FALSE(VizuTrackText::feetGridNote(result)) << c.name;
    }
}

} // namespace ostrakel_tests::vizu_feet_grid_test_cpp
