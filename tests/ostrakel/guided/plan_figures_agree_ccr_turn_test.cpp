// One rebreather cave plan, one turn: the nearest of its bailout reach and loop supplies sets it,
// and the sheet, the slate, the point table, the map, the section and the verdict all read it.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/edit/vizu_section.hpp"
#include "ostrakel/cave/engine/vizu_ccr_turn.hpp"
#include "ostrakel/drawing/vizu_map.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace ostrakel_tests::plan_figures_agree_ccr_turn_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// 3,000 ft at 100 ft from an entry at 15 ft on the sample rebreather with its bailout gases:
/// the bailout reaches 625 ft, every loop supply farther.
PlanInput caveRebreather() {
    auto plan = VizuEdit::simple(PlanInput::sampleCCR(), 4.572, 30.48, 914.4);
    plan.settings.bailoutTurnPoint = false;
    return plan;
}

struct Case {
    const char* name;
    Vizu::CcrLimit limit;
    TextId limitName;
    std::function<void(PlanInput&)> change;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> list{
        {"bailout reach nearest", Vizu::CcrLimit::bailout, VizuProfileText::ccrByBailout,
         [](PlanInput&) {}},
        // A third of 24 minutes of scrubber runs out 8 minutes in, before the bailout's 13.
        {"scrubber nearest", Vizu::CcrLimit::scrubber, VizuProfileText::ccrByScrubber,
         [](PlanInput& p) {
             VizuPlan cave = *p.vizu;
             cave.ccr = VizuCcrLimits{.scrubberMin = 24};
             p.vizu = cave;
         }},
        // A third of 0.1 L of oxygen at 207 bar lasts about 6 minutes.
        {"oxygen nearest", Vizu::CcrLimit::oxygen, VizuProfileText::ccrByO2,
         [](PlanInput& p) { p.settings.ccrO2CylinderL = 0.1; }},
        // A loop losing 5 L a minute uses a tenth of the diluent about 8 minutes in.
        {"diluent nearest", Vizu::CcrLimit::diluent, VizuProfileText::ccrByDil,
         [](PlanInput& p) {
             VizuPlan cave = *p.vizu;
             cave.ccr = VizuCcrLimits{.diluentShare = 0.1};
             p.vizu = cave;
             p.settings.ccrDiluentLpm = 5;
         }},
    };
    return list;
}

} // namespace

TEST(PlanFiguresAgree, ARebreatherCavePlanHasOneTurnOnEveryOutput) {
    for (const auto& c : cases()) {
        PlanInput input = caveRebreather();
        c.change(input);
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string which = std::string(c.name) + " · " + variant.name;
            Vizu::CalcOptions options;
            options.checks = true;
            const auto result = Vizu::plan(input, options, VizuFullEngine::hooks());
            ASSERT_FALSE(result.error) << which;
            ASSERT_TRUE(result.ccrTurn) << which;
            const Vizu::CcrTurn& turn = *result.ccrTurn;
            ASSERT_TRUE(turn.beforeTarget) << which;
            EXPECT_EQ(turn.limit, c.limit) << which;
            const double targetM = input.vizu->points.back().distanceM;
            EXPECT_LT(turn.atM, targetM) << which;

            // The turn is the nearest limit, reached when that limit runs out.
            ASSERT_TRUE(result.bailoutRange) << which;
            const auto& range = result.bailoutRange->of(input.vizu->bailout.effectiveMode());
            EXPECT_LE(turn.atM, range.distanceM + 1e-9) << which;
            const double scrubberMin = result.max && result.max->scrubberMin
                                           ? *result.max->scrubberMin
                                           : VizuCcrLimits{}.scrubberMin;
            for (const auto& supply : Vizu::ccrSupplies(input, result, scrubberMin)) {
                EXPECT_LE(turn.atM, supply.distanceM + 1e-9) << which;
                if (supply.kind == c.limit) {
                    EXPECT_DOUBLE_EQ(turn.atM, supply.distanceM) << which;
                    EXPECT_DOUBLE_EQ(turn.rt, supply.minutes.value_or(-1)) << which;
                }
            }
            if (c.limit == Vizu::CcrLimit::bailout) {
                EXPECT_DOUBLE_EQ(turn.atM, range.distanceM) << which;
                EXPECT_DOUBLE_EQ(turn.rt, range.rt) << which;
            }

            // The sheet and the slate turn there, named by that limit.
            const auto sheet = VizuSheet::build(input, result);
            ASSERT_TRUE(sheet.turnM) << which;
            EXPECT_DOUBLE_EQ(*sheet.turnM, turn.atM) << which;
            EXPECT_FALSE(sheet.turnOk) << which;
            const std::string at = VizuFormat::metres(turn.atM);
            const auto lines = VizuSheet::ccrLines(input, result);
            ASSERT_TRUE(lines) << which;
            EXPECT_FALSE(lines->reachesEnd) << which;
            const std::string slate = VizuSheet::slate(input, result);
            const std::string limitName = I18n::text(c.limitName);
            std::int64_t turnLines = 0;
            for (const auto& line : lines->lines) {
                if (contains(line, limitName) && contains(line, at)) {
                    ++turnLines;
                    // When the diver gets there and what the diluent gauge reads, from the turn.
                    EXPECT_TRUE(contains(line, VizuFormat::turnMinutes(turn.rt)))
                        << which << ": " << line;
                    ASSERT_TRUE(turn.diluentBar) << which;
                    EXPECT_TRUE(contains(
                        line, VizuFormatter::barL(*turn.diluentBar, input,
                                                  VizuFormatter::levelCylinder(result, 0)) +
                                  " " + Units::label(UnitQuantity::pressure)))
                        << which << ": " << line;
                    EXPECT_TRUE(contains(slate, line)) << which << ": " << line;
                }
            }
            EXPECT_EQ(turnLines, 1) << which;
            // The prints that carry the turn without the whole section carry that sentence.
            const auto sentence = VizuSheet::ccrTurnLine(input, result);
            ASSERT_TRUE(sentence) << which;
            EXPECT_TRUE(std::find(lines->lines.begin(), lines->lines.end(), *sentence) !=
                        lines->lines.end())
                << which << ": " << *sentence;
            const auto printed = VizuSheet::turnLines(input, result);
            EXPECT_EQ(std::count(printed.begin(), printed.end(), *sentence), 1) << which;
            const std::string notes = PlanFormatter::wetNotes(input, result.plan, &result, "CCR");
            EXPECT_TRUE(contains(notes, *sentence)) << which;

            // The point table turns nowhere at the target and reads the diluent at every row.
            const auto cells = VizuFormatter::pointCells(input, result);
            ASSERT_EQ(cells.size(), result.points.size()) << which;
            const std::string turnWord = I18n::text(VizuText::evTurn);
            const std::int64_t diluent = VizuFormatter::levelCylinder(result, 0);
            ASSERT_GE(diluent, 0) << which;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                EXPECT_FALSE(contains(cells[i][5], turnWord)) << which << ": " << cells[i][5];
                const double bar = result.points[i].barIn[static_cast<std::size_t>(diluent)];
                EXPECT_EQ(cells[i][6], VizuFormatter::barL(bar, input, diluent))
                    << which << " · " << cells[i][0];
            }

            // The map, the section and the verdict draw and name the same distance.
            std::int64_t mapTurns = 0;
            for (const auto& mark : VizuMap::marks(input, result, nullptr, std::nullopt, false)) {
                if (mark.style == VizuDraw::Style::turn) {
                    ++mapTurns;
                    EXPECT_NEAR(mark.distanceM, turn.atM, 1e-9) << which << ": " << mark.label;
                }
            }
            EXPECT_EQ(mapTurns, 1) << which;
            const auto section = VizuEdit::section(input, result);
            ASSERT_TRUE(section) << which;
            EXPECT_TRUE(std::any_of(section->marks.begin(), section->marks.end(),
                                    [&](const VizuEdit::Mark& m) {
                                        return m.kind == VizuEdit::MarkKind::turn &&
                                               std::abs(m.distanceM - turn.atM) < 1e-9;
                                    }))
                << which;
            if (const auto track = VizuTrack::of(result)) {
                EXPECT_DOUBLE_EQ(VizuVerdict::turnLimitM(*track, result), turn.atM) << which;
            }
        }
    }
}

// The verdict follows the one turn: a loop supply that runs out before the target fails the plan
// as a short bailout does, and the headline, the danger warning and the turn line name the turn's
// distance; a plan whose every limit lasts the line is green at the target.
TEST(PlanFiguresAgree, ARebreatherCaveVerdictFollowsItsTurn) {
    std::vector<Case> all = cases();
    all.push_back(
        {"nothing short", Vizu::CcrLimit::bailout, VizuProfileText::ccrByBailout, [](PlanInput& p) {
             p = VizuEdit::simple(PlanInput::sampleCCR(), 4.572, 30.48, 45.72);
             p.settings.bailoutTurnPoint = false;
         }});
    // The bailout brings the diver out from the whole short line; only the scrubber turns it.
    all.push_back({"scrubber short, bailout reaching", Vizu::CcrLimit::scrubber,
                   VizuProfileText::ccrByScrubber, [](PlanInput& p) {
                       p = VizuEdit::simple(PlanInput::sampleCCR(), 4.572, 30.48, 45.72);
                       p.settings.bailoutTurnPoint = false;
                       VizuPlan cave = *p.vizu;
                       cave.ccr = VizuCcrLimits{.scrubberMin = 12, .scrubberShare = 0.25};
                       p.vizu = cave;
                   }});
    for (const auto& c : all) {
        const bool holds = std::string(c.name) == "nothing short";
        PlanInput input = caveRebreather();
        c.change(input);
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string which = std::string(c.name) + " · " + variant.name;
            Vizu::CalcOptions options;
            options.checks = true;
            const auto result = Vizu::plan(input, options, VizuFullEngine::hooks());
            ASSERT_FALSE(result.error) << which;
            ASSERT_TRUE(result.ccrTurn) << which;
            const Vizu::CcrTurn& turn = *result.ccrTurn;
            ASSERT_EQ(turn.beforeTarget, !holds) << which;
            if (!holds) {
                EXPECT_EQ(turn.limit, c.limit) << which;
            }
            const auto track = VizuTrack::of(result);
            ASSERT_TRUE(track) << which;
            const auto verdict = VizuVerdict::shown(*track, result);
            const std::string target = VizuFormat::metres(input.vizu->points.back().distanceM);
            const std::string at = VizuFormat::metres(turn.atM);
            EXPECT_DOUBLE_EQ(verdict.turnM, turn.atM) << which;
            EXPECT_TRUE(contains(verdict.headline, target)) << which << ": " << verdict.headline;
            std::vector<std::string> dangers;
            for (const auto& w : result.warnings) {
                if (w.severity == WarningSeverity::danger) {
                    dangers.push_back(w.text);
                }
            }
            const auto sentence = VizuSheet::ccrTurnLine(input, result);
            ASSERT_TRUE(sentence) << which;
            if (holds) {
                EXPECT_EQ(verdict.level, VizuVerdict::Level::green) << which;
                EXPECT_EQ(verdict.headline, I18n::text(TextId{30250}, target)) << which;
                EXPECT_TRUE(dangers.empty()) << which << ": " << dangers.front();
                EXPECT_TRUE(contains(*sentence, target)) << which << ": " << *sentence;
                continue;
            }
            EXPECT_EQ(verdict.level, VizuVerdict::Level::red) << which;
            EXPECT_FALSE(verdict.gated) << which;
            EXPECT_TRUE(contains(verdict.headline, at)) << which << ": " << verdict.headline;
            if (c.limit != Vizu::CcrLimit::bailout) {
                EXPECT_TRUE(contains(verdict.headline, I18n::text(c.limitName)))
                    << which << ": " << verdict.headline;
            }
            EXPECT_EQ(std::count_if(dangers.begin(), dangers.end(),
                                    [&](const std::string& w) {
                                        return contains(w, at) && contains(w, target);
                                    }),
                      1)
                << which;
            EXPECT_TRUE(contains(*sentence, at)) << which << ": " << *sentence;
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_ccr_turn_test_cpp
