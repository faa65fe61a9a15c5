// Labels, pressure phrasings, tables and the slate of a cave result.
#include "ostrakel/cave/engine/vizu_formatter.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_formatter_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find('\n', start);
        lines.push_back(text.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) {
            return lines;
        }
        start = at + 1;
    }
}

TEST(VizuFormatter, PressurePhrasings) {
    const ScopedLanguage en("en");
    const PlanInput input = ocLine();
    const std::string bar = Units::label(UnitQuantity::pressure);
    EXPECT_EQ(VizuFormatter::signedPercent(-0.004), "\u22120 %");
    EXPECT_EQ(VizuFormatter::signedPercent(0), "0 %");
    EXPECT_EQ(VizuFormatter::signedPercent(1.5), "150 %");
    EXPECT_EQ(VizuFormatter::signedPercent(-0.124), "\u221212 %");
    EXPECT_EQ(VizuFormatter::barL(-0.5, input, 0), "0");
    EXPECT_EQ(VizuFormatter::barL(-0.6, input, 0), I18n::text(VizuText::shortBy, "1 " + bar));
    EXPECT_EQ(VizuFormatter::planL(42.0000000005, input, 0), I18n::text(VizuText::planBar, "42"));
    // A pressure left is the fill less the use taken up, so it never shows gas that is not there
    // and adds up with the use to the fill.
    EXPECT_EQ(VizuFormatter::planL(42.01, input, 0), I18n::text(VizuText::planBar, "42"));
    EXPECT_EQ(VizuFormatter::planL(42.5, input, 0), I18n::text(VizuText::planBar, "42"));
    EXPECT_EQ(VizuFormatter::barL(41.49, input, 0), "41");
    EXPECT_EQ(VizuFormatter::planL(-30, input, 0), GasWords::text("PLAN_SHORT", "30 " + bar));
    EXPECT_EQ(VizuFormatter::routeErrorText(VizuDepths::Text::text("ROUTE_EMPTY")),
              VizuDepths::Text::text("ROUTE_EMPTY"));
    EXPECT_EQ(VizuFormatter::routeErrorText("x"), I18n::text(VizuText::routeInvalid, "x"));
    // A failure that says on its own it cannot be planned stands without the route's lead.
    for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
        const ScopedLanguage scoped(language);
        const std::string swim = I18n::text(20100, 700, 600);
        EXPECT_EQ(VizuFormatter::routeErrorText(swim), swim) << language;
        EXPECT_EQ(VizuFormatter::routeErrorText("x"), I18n::text(VizuText::routeInvalid, "x"))
            << language;
    }
}

TEST(VizuFormatter, CylinderLabelsAndFills) {
    const ScopedLanguage en("en");
    PlanInput input = ocLineWithStage();
    const VizuPlan& plan = *input.vizu;
    EXPECT_EQ(VizuFormatter::cylinderLabel(input, plan, -1), "—");
    EXPECT_EQ(VizuFormatter::cylinderLabel(input, plan, 0), I18n::text(VizuText::bottomName));
    EXPECT_EQ(VizuFormatter::cylinderLabel(input, plan, 1), "S1");
    EXPECT_EQ(VizuFormatter::cylinderLabel(input, plan, 2), "EAN50");
    EXPECT_EQ(VizuFormatter::cylinderLabel(input, plan, 9), "—");
    EXPECT_EQ(VizuFormatter::fill(input, 9), 0);
    PlanInput ccr = ccrLine();
    // On a rebreather the back cylinder goes by its gas.
    EXPECT_EQ(VizuFormatter::cylinderLabel(ccr, *ccr.vizu, 0), "Air");
}

TEST(VizuFormatter, PointTableTitlesNameTheirUnits) {
    // The details' point table has no unit row: its titles read "Dist.", "Depth" over bare
    // figures. Each figure column names the diver's unit, in every language and unit system.
    for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
        for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
            const ScopedLanguage scoped(language);
            const ostrakel::tests::ScopedUnits units(system);
            SCOPED_TRACE(std::string(language) +
                         (system == UnitSystem::imperial ? " imperial" : " metric"));
            const auto plain = VizuFormatter::header();
            const auto titled = VizuFormatter::headerWithUnits();
            ASSERT_EQ(titled.size(), 7u);
            const std::string depth = Units::label(UnitQuantity::depth);
            const std::string pressure = Units::label(UnitQuantity::pressure);
            for (const std::size_t c : {1u, 2u}) {
                EXPECT_EQ(titled[c], I18n::text(TextId{26850}, plain[c], depth));
                EXPECT_NE(titled[c].find(depth), std::string::npos) << titled[c];
            }
            EXPECT_NE(titled[6].find(pressure), std::string::npos) << titled[6];
            EXPECT_NE(titled[3], plain[3]); // the run times in minutes
            // The point's name and its gas carry no unit.
            EXPECT_EQ(titled[0], plain[0]);
            EXPECT_EQ(titled[5], plain[5]);
        }
    }
}

TEST(VizuFormatter, TablesOfACalculatedDive) {
    const ScopedLanguage en("en");
    const PlanInput input = ocLineWithStage();
    const auto result = Vizu::plan(input, {.checks = true});
    ASSERT_FALSE(result.error);
    const auto points = VizuFormatter::pointCells(input, result);
    ASSERT_EQ(points.size(), 4u);
    for (const auto& row : points) {
        EXPECT_EQ(row.size(), 7u);
    }
    EXPECT_EQ(VizuFormatter::header().size(), 7u);
    // The stage is dropped at P1: its gas cell names the drop, its pressure cell the rule.
    EXPECT_NE(points[1][5].find(I18n::text(VizuText::evDropPick, "S1")), std::string::npos);
    EXPECT_NE(points[1][6].find("S1 ≥"), std::string::npos);
    // The line turns short of its target: the table is of the dive as planned, as the gas left
    // and the schedule beside it, to the target; the diver does not turn there.
    ASSERT_TRUE(result.turn && result.turn->beforeTarget);
    EXPECT_EQ(points[3][1], VizuFormat::group(Units::display(input.vizu->points.back().distanceM,
                                                             UnitQuantity::depth)));
    EXPECT_EQ(points[3][5].find(I18n::text(VizuText::evTurn)), std::string::npos) << points[3][5];
    // One stage row and the back-gas row.
    const auto stages = VizuFormatter::stageCells(input, result);
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[1][0], I18n::text(VizuText::bottomName));
    // The back gas is never dropped: its turn stands under the pressures, not under the drops.
    EXPECT_EQ(stages[1][4], "");
    EXPECT_TRUE(stages[1][5].starts_with(I18n::text(VizuText::evTurn))) << stages[1][5];
    const auto scenarios = VizuFormatter::scenarioCells(input, *result.outOfGas);
    ASSERT_EQ(scenarios.size(), result.outOfGas->size());
    std::size_t worst = 0;
    for (const auto& row : scenarios) {
        // The time of the problem carries its unit: a bare figure reads as a distance.
        EXPECT_TRUE(row[1].ends_with(" min")) << row[1];
        worst += row[4] == I18n::text(VizuText::worstPoint) ? 1 : 0;
    }
    EXPECT_EQ(worst, 1u);
}

TEST(VizuFormatter, BackGasRowNamesTheTurnTheHeadlineNames) {
    const ScopedLanguage en("en");
    const PlanInput input = ocLineWithStage();
    const auto limited = Vizu::plan(input, {.checks = true});
    ASSERT_FALSE(limited.error);
    ASSERT_TRUE(limited.turn && !limited.turn->cylinders.empty());
    const auto backRow = [&input](const Vizu::VizuResult& result) {
        const auto stages = VizuFormatter::stageCells(input, result);
        return stages.empty() ? std::string() : stages.back()[5];
    };
    // This line turns short of its target: the row names the turn's minute and pressure, as the
    // headline does, and no planned reading at a target the diver never reaches.
    ASSERT_TRUE(limited.turn->beforeTarget);
    const std::string headline = *VizuFormatter::maxPenetrationLine(limited);
    const std::string minute = VizuFormat::turnMinutes(limited.turn->maxPenetrationRt);
    ASSERT_NE(headline.find(minute), std::string::npos) << headline;
    const std::string turnPressure =
        detail::vizu::pressureFigure(limited.turn->cylinders[0].turnBar);
    // The row's clock stands bare, as the table's other moments do.
    EXPECT_EQ(backRow(limited), I18n::text(TextId{21410}, turnPressure,
                                           VizuFormat::turnMinute(limited.turn->maxPenetrationRt)));
    const std::string atTarget = "at " + VizuFormat::turnMinute(limited.times.inMin);
    EXPECT_EQ(backRow(limited).find(atTarget), std::string::npos) << backRow(limited);
    // Nor does the point table turn the diver at the target: its last row is the target of the
    // dive as planned, with no turn there.
    const auto targetRow = [&input](const Vizu::VizuResult& result) {
        return VizuFormatter::pointCells(input, result).back();
    };
    const std::string turnMark = I18n::text(VizuText::evTurn);
    // The cell holds the pressure alone: the gas column names the back gas.
    const std::string turnAtTarget = turnPressure + " (";
    EXPECT_EQ(targetRow(limited)[1], VizuFormat::group(Units::display(
                                         input.vizu->points.back().distanceM, UnitQuantity::depth)))
        << targetRow(limited)[1];
    EXPECT_EQ(targetRow(limited)[5].find(turnMark), std::string::npos) << targetRow(limited)[5];
    EXPECT_EQ(targetRow(limited)[6].find(turnAtTarget), std::string::npos) << targetRow(limited)[6];
    // A dive that reaches its target turns there, at the reading there.
    auto reached = limited;
    reached.turn->beforeTarget = false;
    EXPECT_NE(backRow(reached).find(atTarget), std::string::npos) << backRow(reached);
    EXPECT_NE(targetRow(reached)[5].find(turnMark), std::string::npos) << targetRow(reached)[5];
    EXPECT_TRUE(targetRow(reached)[6].starts_with(turnAtTarget)) << targetRow(reached)[6];
}

TEST(VizuFormatter, MaximumPenetrationStopsAtTheEndOfTheLine) {
    // 24 L at 232 bar on a 120 m line: the gas would take the diver well past its end.
    for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
        const ScopedLanguage en("en");
        const ostrakel::tests::ScopedUnits units(system);
        const PlanInput input = comfortableLine();
        const auto result = Vizu::plan(input, {.checks = true});
        ASSERT_FALSE(result.error);
        ASSERT_TRUE(result.turn);
        const double endM = input.vizu->points.back().distanceM;
        ASSERT_GT(result.turn->maxPenetrationM, endM + 1);
        const std::string line = *VizuFormatter::maxPenetrationLine(result);
        const std::string end = VizuFormat::metres(endM);
        const std::string reach = VizuFormat::metres(result.turn->maxPenetrationM);
        EXPECT_TRUE(line.starts_with("Maximum penetration " + end + ",")) << line;
        EXPECT_NE(line.find("the gas would allow " + reach), std::string::npos) << line;
        EXPECT_NE(end.find(system == UnitSystem::imperial ? "ft" : "m"), std::string::npos);
    }
    // A line the gas does not reach the end of keeps its one figure.
    const ScopedLanguage en("en");
    const auto short_ = Vizu::plan(ocLineWithStage(), {.checks = true});
    ASSERT_TRUE(short_.turn && short_.turn->beforeTarget);
    EXPECT_EQ(VizuFormatter::maxPenetrationLine(short_)->find("end of the line"),
              std::string::npos);
}

TEST(VizuFormatter, SlateOfAFailureIsTheErrorAlone) {
    const ScopedLanguage en("en");
    PlanInput input = ocLine();
    input.vizu.mutate().points.resize(1);
    const auto result = Vizu::plan(input);
    ASSERT_TRUE(result.error);
    const auto withBanner = linesOf(VizuFormatter::slate(input, result, true));
    ASSERT_EQ(withBanner.size(), 2u);
    EXPECT_EQ(withBanner[0], I18n::text(VizuText::betaBanner));
    EXPECT_EQ(withBanner[1], I18n::text(TextId{292}, *result.error));
    EXPECT_EQ(linesOf(VizuFormatter::slate(input, result, false)).size(), 1u);
}

TEST(VizuFormatter, SlateSectionsInOrder) {
    const ScopedLanguage en("en");
    const PlanInput input = ocLineWithStage();
    const auto result = Vizu::plan(input, {.checks = true});
    VizuFormatter::SlateParts parts;
    parts.schedule = [](const PlanResult& plan, const PlanInput&, const Vizu::VizuResult&) {
        return std::vector<std::string>{"schedule of " + std::to_string(plan.steps.size())};
    };
    parts.emergencyLines = [] { return std::vector<std::string>{"emergency"}; };
    const auto lines = linesOf(VizuFormatter::slate(input, result, false, parts));
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], VizuFormatter::title(input, result));
    // The point table: header, its units and four rows, no trailing blanks.
    for (std::size_t i = 1; i <= 6; ++i) {
        EXPECT_FALSE(lines[i].ends_with(" ")) << lines[i];
    }
    EXPECT_EQ(lines[7], *VizuFormatter::turnLine(input, result));
    EXPECT_EQ(lines.back(), "emergency");
    EXPECT_EQ(lines[lines.size() - 2], "—");
    const auto times = std::find(lines.begin(), lines.end(), VizuFormatter::timesLine(result));
    ASSERT_NE(times, lines.end());
    EXPECT_EQ(*(times + 1), "—");
    EXPECT_EQ((times + 2)->substr(0, 12), "schedule of ");
    // Slate options without the emergency checklists leave them out.
    PlanInput quiet = input;
    quiet.vizu.mutate().slate = VizuSlateOptions{};
    quiet.vizu.mutate().slate->emergency = false;
    EXPECT_NE(
        linesOf(VizuFormatter::slate(quiet, Vizu::plan(quiet, {.checks = true}), false, parts))
            .back(),
        "emergency");
}

TEST(VizuFormatter, ResultOfAnOlderInputIsNotShown) {
    const ScopedLanguage en("en");
    const PlanInput input = ocLineWithStage();
    const auto result = Vizu::plan(input, {.checks = true});
    ASSERT_FALSE(result.error);
    ASSERT_FALSE(VizuFormatter::pointCells(input, result).empty());
    ASSERT_TRUE(VizuFormatter::turnLine(input, result));
    // The line edited after the calculation: the old numbers belong to no current plan.
    PlanInput edited = input;
    edited.vizu.mutate().points[2].distanceM += 40;
    EXPECT_TRUE(VizuFormatter::pointCells(edited, result).empty());
    EXPECT_TRUE(VizuFormatter::stageCells(edited, result).empty());
    EXPECT_FALSE(VizuFormatter::turnLine(edited, result));
    EXPECT_FALSE(VizuFormatter::outOfGasLine(edited, result));
    EXPECT_TRUE(VizuFormatter::pairLines(edited, result).empty());
    EXPECT_TRUE(VizuFormatter::lostLines(edited, result).empty());
    EXPECT_EQ(linesOf(VizuFormatter::slate(edited, result, true)),
              std::vector<std::string>{I18n::text(VizuText::betaBanner)});
    EXPECT_FALSE(VizuFormatter::pointCells(edited, Vizu::plan(edited)).empty());
}

TEST(VizuFormatter, AStageShortOfItsRuleCountsItsOwnFill) {
    const ScopedLanguage en("en");
    PlanInput input = ocLineWithStage();
    // The stage is filled to half the back gas: a shortfall counted in back-gas fills would
    // name one cylinder too few. Every cylinder counted keeps the stage's reserve.
    input.cylinders[1].startPressureBar = 100;
    auto result = Vizu::plan(input, {.checks = true});
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.stages.size(), 1u);
    ASSERT_EQ(result.stages[0].cylinderIndex, 1);
    result.stages[0].ruleBar = -250;
    const double reserve = GasRemaining::reserveBar(input, 1);
    ASSERT_GT(reserve, 0);
    const std::string own = GasWords::shortBy(250, fillOf(input, 1).keeping(reserve));
    ASSERT_NE(own, GasWords::shortBy(250, capFill(input).keeping(reserve)));
    ASSERT_NE(own, GasWords::shortBy(250, fillOf(input, 1)));
    const auto stages = VizuFormatter::stageCells(input, result);
    ASSERT_FALSE(stages.empty());
    EXPECT_NE(stages[0][5].find("≥" + own), std::string::npos) << stages[0][5];
    const auto points = VizuFormatter::pointCells(input, result);
    ASSERT_GT(points.size(), 1u);
    EXPECT_NE(points[1][6].find("S1 ≥" + own), std::string::npos) << points[1][6];
    const auto turn = VizuFormatter::turnLine(input, result);
    ASSERT_TRUE(turn);
    EXPECT_NE(turn->find(own), std::string::npos) << *turn;
}

TEST(VizuFormatter, AnOutOfGasLineOfTwoShortfallsIsOneSentence) {
    for (const char* language : {"en", "ru", "zh"}) {
        const ScopedLanguage scoped(language);
        // A deco gas too small for two divers runs dry on its own: the donor's back gas gives
        // a stage's lack, never a deco gas's, so both parts are told.
        PlanInput source = stageBreathedAtTheTurn(true);
        source.cylinders.push_back(cylinderOf(2, GasRole::deco, Gas::nitrox(50), 1, 200));
        const auto input = Vizu::withCompiledLevels(source);
        Vizu::CalcOptions options;
        options.checks = true;
        const auto result = Vizu::plan(input, options, VizuFullEngine::hooks());
        const auto line = VizuFormatter::outOfGasLine(input, result);
        ASSERT_TRUE(line) << language;
        // The donor and the deco gas both run short: two parts, one semicolon, no stop before
        // it.
        ASSERT_NE(line->find("; "), std::string::npos) << *line;
        EXPECT_EQ(line->find(".;"), std::string::npos) << *line;
        EXPECT_EQ(line->find("\u3002;"), std::string::npos) << *line;
    }
}

/// The cylinders to add each "takes N more" phrase of `text` names.
std::vector<int> moreCounts(const std::string& text) {
    std::vector<int> counts;
    const std::string marker = "takes ";
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        const auto start = at + marker.size();
        const auto end = text.find(" more", start);
        if (end != std::string::npos && end > start) {
            counts.push_back(std::stoi(text.substr(start, end - start)));
        }
    }
    return counts;
}

TEST(VizuFormatter, OneShortfallOfAStageHasOneCountOnEveryLine) {
    // A stage too small for two divers: its pair line, the out-of-gas line, the slate and the
    // warnings name one shortfall, and every one counted the cylinders to add without the
    // stage's reserve while the banner counts keeping it.
    const ScopedLanguage en("en");
    struct Case {
        const char* name;
        double stageL;
        double stageBar;
    } cases[] = {
        {"3 L", 3, 200},
        {"1.5 L", 1.5, 200},
        {"1.5 L filled to 150 bar", 1.5, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInput source = ocLineWithStage();
        source.cylinders[1].volumeL = c.stageL;
        source.cylinders[1].startPressureBar = c.stageBar;
        // With the out-of-gas cases on, the donor's back gas gives what the stage lacks and
        // their line tells it once; without them the stage's own shortfall is the figure.
        source.vizu.mutate().outOfGas.enabled = false;
        const auto result = calculated(source);
        ASSERT_FALSE(result.error);
        const PlanInput& input = result.input;
        ASSERT_EQ(result.stages.size(), 1u);
        const auto& stage = result.stages[0];
        ASSERT_LT(stage.pairLeftBar, -c.stageBar) << "short by more than a fill";
        const double shortfall = -stage.pairLeftBar;
        const GasWords::Fill kept = VizuFormatter::shortFill(input, stage.cylinderIndex);
        ASSERT_GT(kept.reserveBar, 0);
        const auto expected = static_cast<int>(GasWords::moreCount(c.stageBar + shortfall, kept));
        ASSERT_NE(expected,
                  GasWords::moreCount(c.stageBar + shortfall, fillOf(input, stage.cylinderIndex)))
            << "the reserve changes the count";

        std::vector<std::string> lines = VizuFormatter::pairLines(input, result);
        ASSERT_FALSE(lines.empty());
        if (const auto oog = VizuFormatter::outOfGasLine(input, result)) {
            lines.push_back(*oog);
        }
        for (const auto& w : result.warnings) {
            lines.push_back(w.text);
        }
        for (const auto& line : linesOf(VizuFormatter::slate(input, result, true))) {
            lines.push_back(line);
        }
        std::size_t counted = 0;
        for (const auto& line : lines) {
            const bool pair = line.find("two divers") != std::string::npos ||
                              line.find("shared with a buddy") != std::string::npos;
            if (!pair || line.find("S1") == std::string::npos) {
                continue;
            }
            // The donor's own shortfall, told first on an out-of-gas line, counts its own
            // cylinders.
            for (const int n : moreCounts(line.substr(line.find("S1")))) {
                ++counted;
                EXPECT_EQ(n, expected) << line;
            }
        }
        EXPECT_GE(counted, 2u) << "the pair line and the warning both count";
    }
}

TEST(VizuFormatter, ShortfallsCountCylindersKeepingTheirReserve) {
    // The stage rule's shortfall, the back gas's turn shortfall and a scenario's short stage
    // are each counted in cylinders that keep that cylinder's reserve.
    const ScopedLanguage en("en");
    PlanInput input = ocLineWithStage();
    auto result = Vizu::plan(input, {.checks = true});
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.stages.size(), 1u);
    result.stages[0].ruleBar = -450;
    const std::string rule = GasWords::shortBy(450, VizuFormatter::shortFill(input, 1));
    ASSERT_NE(rule, GasWords::shortBy(450, fillOf(input, 1)));
    const auto stages = VizuFormatter::stageCells(input, result);
    ASSERT_FALSE(stages.empty());
    EXPECT_NE(stages[0][5].find(rule), std::string::npos) << stages[0][5];
    const auto slate = VizuFormatter::slate(input, result, true);
    EXPECT_NE(slate.find(rule), std::string::npos) << slate;

    Vizu::ScenarioRow row;
    row.stage = 0;
    const auto fill = VizuFormatter::scenarioFill(input, *input.vizu, row);
    EXPECT_EQ(fill, VizuFormatter::shortFill(input, 1));
    row.shortCylinder = 2;
    EXPECT_EQ(VizuFormatter::scenarioFill(input, *input.vizu, row),
              VizuFormatter::shortFill(input, 2));
}

} // namespace

} // namespace ostrakel_tests::vizu_formatter_test_cpp
