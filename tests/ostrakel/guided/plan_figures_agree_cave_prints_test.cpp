// The printed outputs of a cave plan against its result: the wet notes carry the turn and the
// stages' drop pressures as the cave slate does, the slate's levels read each leg as the schedule
// swims it, and its bottom ends where its bottom time does.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/plan_issues.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/deco/wet_notes_text.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace ostrakel_tests::plan_figures_agree_cave_prints_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// The new plan's kit on the straight line, its stages applied when `staged`.
PlanInput line(double lengthM, double depthM, bool staged = false) {
    return ostrakel::testing::advisedLine(lengthM, depthM, staged);
}

struct Case {
    const char* name;
    PlanInput input;
};

const std::vector<Case>& cases() {
    // The walk's line to 600 m, its turn made the target, and the 700 m line with its stages.
    static const std::vector<Case> list{{"600 m", line(600, 21)},
                                        {"329 m", line(329, 5 + 16.0 * 329 / 600)},
                                        {"700 m staged", line(700, 21, true)}};
    return list;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool hasLine(const std::string& text, const std::string& line) {
    const auto lines = linesOf(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

/// Each case in each unit system and language, calculated; a case that fails to plan fails.
void forEachPlan(const std::function<void(const std::string&, const PlanInput&,
                                          const Vizu::VizuResult&)>& check) {
    for (const auto& v : variants()) {
        const tests::ScopedUnits units(v.units);
        const tests::ScopedLanguage language(v.language);
        for (const Case& c : cases()) {
            const std::string name = std::string(c.name) + ", " + v.name;
            const auto result = checked(c.input);
            if (result.error) {
                ADD_FAILURE() << name << ": " << *result.error;
                continue;
            }
            check(name, c.input, result);
        }
    }
}

TEST(PlanFiguresAgree, CaveWetNotesCarryTheSlatesTurnAndDrops) {
    // The notes had no turn pressure and no stage drop pressure ("Turn: Back gas 134 bar",
    // "drop S1 at 155 bar") where the cave slate and the result named them.
    forEachPlan([](const std::string& name, const PlanInput& input,
                   const Vizu::VizuResult& result) {
        ASSERT_TRUE(result.turn) << name;
        const auto turn = VizuTrackText::turnLine(input, result);
        ASSERT_TRUE(turn) << name;
        const std::string slate = VizuInventorySheet::slate(input, result);
        ASSERT_TRUE(hasLine(slate, *turn)) << name << "\n" << slate;
        const std::string notes = PlanFormatter::wetNotes(input, result.plan, &result, input.name);
        // The turn pressures and the line under them, where and when the dive turns.
        const auto slateLines = linesOf(slate);
        const auto at = std::find(slateLines.begin(), slateLines.end(), *turn);
        ASSERT_TRUE(at + 1 < slateLines.end()) << name;
        for (const std::string& line : {*at, *(at + 1)}) {
            EXPECT_TRUE(hasLine(notes, line)) << name << ": " << line << "\n" << notes;
        }
        if (!result.stages.empty()) {
            for (const auto& stage : result.stages) {
                const auto drop = I18n::text(VizuText::stageDropLine,
                                             Vizu::stageLabel(input, *input.vizu, stage.stage), "");
                EXPECT_NE(turn->find(drop.substr(0, drop.size() - 1)), std::string::npos)
                    << name << ": " << *turn;
            }
        }
    });
}

TEST(PlanFiguresAgree, CaveSlateLevelsReadEachLegAsTheScheduleSwimsIt) {
    // Legs of 21:56 in and out read "14 m 22 min / 5 m 21 min": the way out named as minutes at
    // the entry's depth, and one figure short of the same leg in.
    forEachPlan([](const std::string& name, const PlanInput& input,
                   const Vizu::VizuResult& result) {
        const std::string slate = PlanFormatter::slate(input, input.name, result.plan, nullptr, {});
        const auto lines = linesOf(slate);
        ASSERT_GE(lines.size(), 2U) << name;
        const std::string levels = lines[1];
        const std::string label = I18n::text(SlateText::levels) + ": ";
        ASSERT_EQ(levels.rfind(label, 0), 0U) << name << ": " << levels;
        const auto& legs = input.levels;
        ASSERT_GE(legs.size(), 3U) << name;
        // Leg i and its mirror on the way out swim the same line in the same time.
        const auto parts = [&] {
            std::vector<std::string> out;
            std::string rest = levels.substr(label.size());
            for (std::size_t at; (at = rest.find(" / ")) != std::string::npos;) {
                out.push_back(rest.substr(0, at));
                rest = rest.substr(at + 3);
            }
            out.push_back(rest);
            return out;
        }();
        ASSERT_EQ(parts.size(), legs.size()) << name << ": " << levels;
        const auto timeOf = [](const std::string& part) {
            // "5–14 m 21:56 min:s Tx21/35": the figure after the depth unit.
            const std::size_t unit = part.find(' ' + Units::label(UnitQuantity::depth) + ' ');
            const std::size_t from = unit + Units::label(UnitQuantity::depth).size() + 2;
            return part.substr(from, part.find(' ', from) - from);
        };
        for (std::size_t i = 1; i + 1 < legs.size(); ++i) {
            const std::size_t mirror = legs.size() - i;
            if (mirror <= i || std::abs(legs[i].durationMin - legs[mirror].durationMin) > 1e-9) {
                continue;
            }
            EXPECT_EQ(timeOf(parts[i]), timeOf(parts[mirror]))
                << name << ": " << parts[i] << " | " << parts[mirror];
        }
        for (std::size_t i = 1; i < legs.size(); ++i) {
            const std::string from = Units::number(legs[i - 1].depthM, UnitQuantity::depth);
            const std::string to = Units::number(legs[i].depthM, UnitQuantity::depth);
            const std::string depths = from == to ? to : from + "–" + to;
            EXPECT_EQ(parts[i].rfind(depths + " ", 0), 0U) << name << ": " << parts[i];
        }
    });
}

TEST(PlanFiguresAgree, CaveSlateBottomEndsWithItsBottomTime) {
    // "Bottom time 45 min" stood above "Bottom until 23 min", the end of the way in; with
    // stages, "Bottom until" named the last pick-up on the way out.
    forEachPlan([](const std::string& name, const PlanInput& input,
                   const Vizu::VizuResult& result) {
        const std::string slate = PlanFormatter::slate(input, input.name, result.plan, nullptr, {});
        const double bottom = PlanFormatter::bottomTimeMinutes(result.plan);
        const std::string until = I18n::text(SlateText::bottom, PlanFormatter::minutes(bottom));
        EXPECT_TRUE(hasLine(slate, until)) << name << "\n" << slate;
        const std::string time = PlanFormatter::totals(result.plan).front();
        EXPECT_NE(time.find(PlanFormatter::clock(bottom)), std::string::npos)
            << name << ": " << time;
    });
}

/// How often `part` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(PlanFiguresAgree, CaveStageChangeOfOneGasIsNoSwitch) {
    // Dropping S1 for S2, both EAN50, printed "⚠ Switch to EAN50 · Switch gas on the dive
    // computer" on the slate and "Gas switch" in the wet notes: a warning to switch to the gas
    // already breathed.
    std::size_t changes = 0;
    forEachPlan([&changes](const std::string& name, const PlanInput& input,
                           const Vizu::VizuResult& result) {
        const auto steps = ScheduleDisplay::steps(result.plan);
        std::size_t sameGas = 0;
        std::size_t otherGas = 0;
        for (std::size_t i = 1; i < steps.size(); ++i) {
            if (steps[i].kind != StepKind::gasSwitch || steps[i].isLoop) {
                continue;
            }
            (steps[i].gasName == steps[i - 1].gasName ? sameGas : otherGas) += 1;
        }
        changes += sameGas;
        const std::string slate = PlanFormatter::slate(input, input.name, result.plan, nullptr, {});
        const std::string notes = PlanFormatter::wetNotes(input, result.plan, &result, input.name);
        std::size_t warned = 0;
        std::size_t told = 0;
        for (const std::string gas : {"EAN50", "O2", "Tx21/35"}) {
            warned += occurrences(slate, "⚠ " + I18n::text(CcrText::gasAction, gas));
            told += occurrences(slate, I18n::text(CcrText::cylinderAction, gas));
        }
        EXPECT_EQ(warned, otherGas) << name << "\n" << slate;
        EXPECT_EQ(told, sameGas) << name << "\n" << slate;
        EXPECT_EQ(occurrences(notes, "\n" + I18n::text(WetNotesText::gasSwitch) + " | "), otherGas)
            << name << "\n"
            << notes;
        EXPECT_EQ(occurrences(notes, "\n" + I18n::text(CcrText::cylinderChange) + " | "), sameGas)
            << name << "\n"
            << notes;
        // The issues list asks for the real switches alone.
        std::size_t asked = 0;
        for (const auto& issue : PlanIssues::analyze(input, result.plan, nullptr, {}, {})) {
            asked += issue.category == PlanIssues::Category::manualAction ? 1 : 0;
        }
        EXPECT_EQ(asked, otherGas) << name;
    });
    // The staged line goes from S1 onto S2 on the way in and back on the way out.
    EXPECT_GT(changes, 0U);
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_cave_prints_test_cpp
