// The itinerary of a cave dive and its gas-loss checks.
#include "ostrakel/cave/engine/vizu_itinerary.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/ostrakel/cave/vizu_synthetic_run.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ostrakel_tests::vizu_itinerary_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;
using VizuItinerary::Kind;

namespace {

std::vector<Kind> kinds(const VizuItinerary::Row& row) {
    std::vector<Kind> out;
    for (const auto& ev : row.events) {
        out.push_back(ev.kind);
    }
    return out;
}

bool carries(const VizuItinerary::Row& row, std::int64_t c) {
    return std::any_of(row.carried.begin(), row.carried.end(),
                       [c](const auto& x) { return x.cylinder == c; });
}

TEST(VizuItineraryRows, StageDroppedOnTheWayAndPickedUpComingBack) {
    // Back gas 0, an air stage 1 dropped at P2 of a four-point line, breathed both ways.
    PlanInput input = ocLine(24, 232);
    input.cylinders.push_back(cylinderOf(1, GasRole::bottom, Gas::air, 11.1, 200));
    input.vizu.mutate().stages = {stageOn(1, "P2")};
    const auto result = Vizu::planCalculated(input);
    ASSERT_FALSE(result.error);
    const auto& rows = result.itinerary;
    ASSERT_EQ(rows.size(), 8u); // in at 0, 1, 2; the turn; out at 2, 1, 0; the surface
    struct Expected {
        std::int64_t leg;
        std::int64_t point;
        std::vector<Kind> events;
        std::int64_t breathing;
        bool stageCarried;
        std::size_t left;
    } expected[] = {
        {0, 0, {Kind::start}, 1, true, 0},
        {0, 1, {}, 1, true, 0},
        {0, 2, {Kind::drop, Kind::switchTo}, 0, false, 1},
        {1, 3, {Kind::turn}, 0, false, 1},
        // The outbound leg from P2 is breathed from the stage just picked up: no switch.
        {2, 2, {Kind::pickup}, 1, true, 0},
        {2, 1, {}, 1, true, 0},
        {2, 0, {}, -1, true, 0},
        {3, -1, {Kind::surface}, -1, true, 0},
    };
    for (std::size_t i = 0; i < 8; ++i) {
        const auto& row = rows[i];
        const auto& e = expected[i];
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(row.leg, e.leg);
        EXPECT_EQ(row.point, e.point);
        EXPECT_EQ(kinds(row), e.events);
        EXPECT_EQ(row.breathing, e.breathing);
        EXPECT_EQ(carries(row, 1), e.stageCarried);
        EXPECT_EQ(row.left.size(), e.left);
    }
    // The row at P2 on the way in carries the stage table's rule pressure on its drop.
    EXPECT_EQ(rows[2].events[0].ruleBar, result.stages[0].ruleBar);
    EXPECT_EQ(rows[2].events[0].bar, result.points[2].barIn[1]);
    EXPECT_EQ(rows[2].left[0].point, 2);
    // The turn event shows the back gas turn pressure.
    EXPECT_EQ(rows[3].events[0].ruleBar, result.turn->cylinders[0].turnBar);
    // Out at P1 is rows[5]; the exit row lists the ascent's cylinders.
    EXPECT_EQ(rows[6].point, 0);
    EXPECT_FALSE(rows[6].then.empty());
}

TEST(VizuItineraryRows, ATurnShortOfTheTargetNamesNoMissingTurnPressure) {
    // A plan turned short of its target read "turn on B at 137 bar (turn pressure —)": a dash
    // where nothing is measured reads as a figure gone missing.
    struct Case {
        const char* name;
        PlanInput input;
    };
    const Case cases[] = {{"12 L of air on 300 m to 30 m", ocLine()},
                          {"a stage on 300 m to 30 m", ocLineWithStage()},
                          {"rock bottom before the stage's drop", stageBreathedAtTheTurn(true)},
                          {"rock bottom after the stage's drop", stageBreathedAtTheTurn(false)}};
    std::size_t short_ = 0;
    for (const char* language : {"en", "ru"}) {
        const ScopedLanguage scoped(language);
        const std::string dash = VizuAtlasRoutes::text("IT_TURN", "\x01", "\x01", "—");
        const std::string noFigure = dash.substr(dash.rfind('\x01') + 1);
        for (const Case& c : cases) {
            const auto result = calculated(c.input);
            ASSERT_FALSE(result.error) << c.name;
            ASSERT_TRUE(result.turn) << c.name;
            if (!result.turn->beforeTarget) {
                continue;
            }
            ++short_;
            for (const auto& rows : {result.itinerary, VizuItinerary::rows(c.input, result)}) {
                bool turned = false;
                for (const auto& cells : VizuItinerary::cells(c.input, rows)) {
                    ASSERT_GE(cells.size(), 3u) << c.name;
                    EXPECT_EQ(cells[2].find(noFigure), std::string::npos)
                        << c.name << ", " << language << ": " << cells[2];
                    turned =
                        turned ||
                        cells[2].find(VizuAtlasRoutes::text("IT_TURN_LEG")) != std::string::npos ||
                        cells[0].find(VizuAtlasRoutes::text("IT_TURN_LEG")) != std::string::npos;
                }
                EXPECT_TRUE(turned) << c.name;
            }
        }
    }
    EXPECT_GE(short_, 2u);
}

TEST(VizuItineraryRows, ADiveTurnedShortOfItsTargetNamesNoTurnThere) {
    // A failing plan's target row read "turn on Back gas at 54 bar" (what the plan as written
    // leaves there, the fill where a stage is breathed to the target) beside the turn line's
    // 134 bar. The dive does not turn at the target: its row names no turn, and still reads
    // what is carried there. A dive that reaches its target turns there at the turn record's
    // pressure.
    PlanInput smallStage = ocLine();
    smallStage.cylinders.push_back(cylinderOf(1, GasRole::bottom, Gas::air, 3, 200));
    smallStage.cylinders.push_back(cylinderOf(2, GasRole::deco, Gas::nitrox(50), 2, 200));
    smallStage.vizu.mutate().stages = {stageOn(1, "P2")};
    struct Case {
        const char* name;
        PlanInput input;
        bool turnsShort;
    };
    const Case cases[] = {
        {"12 L of air on 300 m to 30 m", ocLine(), true},
        {"7 L of air, short at the target", ocLine(7, 200), true},
        {"a stage on 300 m to 30 m", ocLineWithStage(), true},
        {"a 3 L stage run dry before its drop", smallStage, true},
        {"rock bottom before the stage's drop", stageBreathedAtTheTurn(true), true},
        {"24 L of air on 120 m to 15 m", comfortableLine(), false}};
    for (const char* language : {"en", "ru"}) {
        const ScopedLanguage scoped(language);
        const std::string turnWords = I18n::text(TextId{27650}, "\x01", "\x01");
        const std::string turnHead = turnWords.substr(0, turnWords.find('\x01'));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + language);
            const auto result = calculated(c.input);
            ASSERT_FALSE(result.error);
            ASSERT_TRUE(result.turn);
            ASSERT_EQ(result.turn->beforeTarget, c.turnsShort);
            const auto& rows = result.itinerary;
            const auto at = std::ranges::find_if(rows, [](const auto& r) { return r.leg == 1; });
            ASSERT_NE(at, rows.end());
            const auto turns = std::ranges::count_if(
                at->events, [](const auto& ev) { return ev.kind == Kind::turn; });
            EXPECT_EQ(turns, c.turnsShort ? 0 : 1);
            const auto cells = VizuItinerary::cells(c.input, rows);
            const auto& cell = cells[static_cast<std::size_t>(at - rows.begin())];
            EXPECT_EQ(cell[2].find(turnHead) == std::string::npos, c.turnsShort) << cell[2];
            EXPECT_TRUE(carries(*at, 0));
            EXPECT_NE(cell[4], "");
            if (!c.turnsShort) {
                const auto ev = std::ranges::find_if(
                    at->events, [](const auto& e) { return e.kind == Kind::turn; });
                ASSERT_NE(ev, at->events.end());
                EXPECT_EQ(ev->ruleBar, result.turn->cylinders.front().turnBar);
            }
        }
    }
}

TEST(VizuItineraryRows, StageLeftAtTheEntry) {
    PlanInput input = ocLine(24, 232);
    input.cylinders.push_back(cylinderOf(1, GasRole::deco, Gas::nitrox(50), 7, 200));
    input.vizu.mutate().stages = {stageOn(1, "P0")};
    const auto result = Vizu::planCalculated(input);
    const auto& rows = result.itinerary;
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(kinds(rows[0]), (std::vector<Kind>{Kind::deposit, Kind::start}));
    EXPECT_EQ(kinds(rows[6]), (std::vector<Kind>{Kind::available}));
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FALSE(carries(rows[i], 1)) << i;
        EXPECT_EQ(rows[i].left.size(), 1u) << i;
    }
    EXPECT_TRUE(carries(rows[6], 1));
    EXPECT_TRUE(rows[6].left.empty());
}

TEST(VizuItineraryChecks, MixKeysAndThresholds) {
    EXPECT_EQ(VizuItinerary::mixKey(Gas(0.32, 0)), VizuItinerary::mixKey(Gas(0.3200000001, 0)));
    EXPECT_NE(VizuItinerary::mixKey(Gas(0.32, 0)), VizuItinerary::mixKey(Gas(0.321, 0)));
    EXPECT_FALSE(VizuItinerary::depositTooDeep(1.65, 1.6));
    EXPECT_TRUE(VizuItinerary::depositTooDeep(1.6501, 1.6));
    EXPECT_FALSE(VizuItinerary::belowFloor(49.9999999999, 50));
    EXPECT_TRUE(VizuItinerary::belowFloor(49.9999, 50));
    EXPECT_TRUE(VizuItinerary::decoOk(50 - 0.5e-9, 50, -1, true));
    EXPECT_FALSE(VizuItinerary::decoOk(50 - 1e-8, 50, -1, true));
    EXPECT_FALSE(VizuItinerary::decoOk(std::nullopt, 50, 2, true));
    const auto row = [](double need, double have, std::optional<std::string> hazard) {
        return VizuItinerary::PrimaryLoss{1, true, 100, need, have, false, std::move(hazard)};
    };
    EXPECT_FALSE(VizuItinerary::worstPrimary({}));
    EXPECT_EQ(
        VizuItinerary::worstPrimary({row(10, 50, {}), row(10, 20, {}), row(30, 40, {})})->haveL,
        20);
    EXPECT_EQ(VizuItinerary::worstPrimary({row(10, 5, {}), row(1, 50, "h")})->hazard, "h");
    EXPECT_TRUE(std::isnan(
        VizuItinerary::worstPrimary({row(1, 50, "h"), row(std::nan(""), 0, {})})->needL));
}

TEST(VizuItineraryChecks, AscentDrawsFromTheFullestCylinderOfTheMixFirst) {
    // Two EAN50 cylinders hold 800 L and 1200 L at the exit (40 min); the ascent after it needs
    // 1000 L, then 300 L, then 1200 L of EAN50 at 6 m.
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 10, 200),
                               cylinderOf(1, GasRole::deco, Gas::nitrox(50), 8, 100),
                               cylinderOf(2, GasRole::deco, Gas::nitrox(50), 12, 100),
                               cylinderOf(3, GasRole::deco, Gas::oxygen, 3, 200)},
                              lineOf({{0, 10}, {100, 10}, {200, 10}}));
    input.cylinders[3].enabled = false;
    const Vizu::Run run = syntheticRun(input, twoLegLine(),
                                       {{6, 6, 5, 45, 1, 1000, false, "EAN50"},
                                        {6, 6, 5, 50, 1, 300, false, "EAN50"},
                                        {6, 6, 5, 55, 1, 1200, false, "EAN50"}},
                                       {10, 20, 30, 40});
    const auto loss =
        VizuItinerary::evaluate(input, input, *input.vizu, run, 3, std::nullopt, 0, 20, 2, 55, -1);
    // 1000 from the 1200 L cylinder; 300 from the other (800 against 200 left); 1200 then
    // takes 500 + 200 and leaves 500 L short.
    ASSERT_TRUE(loss.ascentGas);
    EXPECT_EQ(*loss.ascentGas, "EAN50");
    EXPECT_NEAR(loss.ascentNeedL, 2500, 1e-9);
    EXPECT_NEAR(loss.ascentHaveL, 2000, 1e-9);
    EXPECT_NEAR(loss.ascentVolumeL, 20, 1e-9);
    EXPECT_FALSE(loss.ok);
    EXPECT_FALSE(loss.hazard);
    EXPECT_EQ(loss.shortCylinder, -1);
    EXPECT_NEAR(*loss.backAtExit, 200, 1e-9);
}

TEST(VizuItineraryChecks, ALostGasReadsCylindersOfOneSupplyByTheirShares) {
    // Two 7 L EAN50 cylinders at 200 bar are one supply of 2 800 L. The run draws 1 800 L of it
    // through the first before the exit (40 min) and 200 L after it. Shared out, each gives
    // 900 L by the exit and keeps 500 L: none runs dry, and the ascent has 1 000 L, not the
    // 1 400 L of a second cylinder read as untouched beside a first read 57 bar below empty.
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 10, 200),
                               cylinderOf(1, GasRole::deco, Gas::nitrox(50), 7, 200),
                               cylinderOf(2, GasRole::deco, Gas::nitrox(50), 7, 200),
                               cylinderOf(3, GasRole::deco, Gas::oxygen, 3, 200)},
                              lineOf({{0, 10}, {100, 10}, {200, 10}}));
    input.cylinders[3].enabled = false;
    const Vizu::Run run = syntheticRun(
        input, twoLegLine(),
        {{6, 6, 5, 38, 1, 1800, false, "EAN50"}, {6, 6, 5, 45, 1, 200, false, "EAN50"}},
        {10, 20, 30, 40});
    const auto loss =
        VizuItinerary::evaluate(input, input, *input.vizu, run, 3, std::nullopt, 0, 20, 2, 45, -1);
    EXPECT_EQ(loss.shortCylinder, -1);
    EXPECT_FALSE(loss.shortBar);
    ASSERT_TRUE(loss.ascentGas);
    EXPECT_EQ(*loss.ascentGas, "EAN50");
    EXPECT_NEAR(loss.ascentNeedL, 200, 1e-9);
    EXPECT_NEAR(loss.ascentHaveL, 1000, 1e-6);
    EXPECT_NEAR(loss.ascentVolumeL, 14, 1e-9);
    // Read along the dive, both cylinders stand at the pressure their share leaves.
    const auto bars = Vizu::barsAt(input, input, std::nullopt, run, 40);
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_NEAR(bars[1], 200 - 900.0 / 7, 1e-6);
    EXPECT_NEAR(bars[2], 200 - 900.0 / 7, 1e-6);
}

TEST(VizuItineraryText, InboundShareSeverity) {
    const ScopedLanguage en("en");
    const PlanInput input = ocLine();
    const auto line = [&](double share) {
        VizuItinerary::Check check;
        check.inboundShare = share;
        return VizuItinerary::lines(input, check).at(0);
    };
    EXPECT_EQ(line(0.333335).severity, WarningSeverity::warning);
    EXPECT_EQ(line(0.333334).severity, WarningSeverity::info);
    EXPECT_EQ(line(0.333334).text, VizuAtlasRoutes::text("CHK_SHARE", "33 %"));
    // A check whose lost gases all pass without an ascent need writes no deco line.
    VizuItinerary::Check quiet;
    quiet.decoLoss.push_back(VizuItinerary::DecoLoss{.stage = 0, .cylinder = 1, .ok = true});
    EXPECT_TRUE(VizuItinerary::lines(input, quiet).empty());
}

TEST(VizuItineraryText, ALostGasThatCostsLessThanAMinuteSaysSo) {
    // "Loss of EAN50: the ascent works, run time 43 min instead of 43 min": the two run times
    // round to one minute, and the line reads as a fault in the figures.
    const PlanInput input = ocLineWithStage();
    struct Case {
        const char* name;
        double runtimeMin;
        double normalRuntimeMin;
        bool ok;
        bool same;
    };
    const Case cases[] = {{"no difference", 43, 43, true, true},
                          {"seconds apart", 43.4, 43.2, true, true},
                          {"five minutes longer", 48, 43, true, false},
                          {"short, no difference", 43, 43, false, true},
                          {"short, longer", 50, 43, false, false}};
    for (const char* language : {"en", "ru"}) {
        const ScopedLanguage scoped(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + language);
            VizuItinerary::Check check;
            check.decoLoss.push_back(VizuItinerary::DecoLoss{.stage = 0,
                                                             .cylinder = 1,
                                                             .runtimeMin = c.runtimeMin,
                                                             .normalRuntimeMin = c.normalRuntimeMin,
                                                             .ok = c.ok,
                                                             .ascentGas = "EAN50",
                                                             .ascentNeedL = 111,
                                                             .ascentHaveL = c.ok ? 2220 : 55.5,
                                                             .ascentVolumeL = 11.1});
            const auto lines = VizuItinerary::lines(input, check);
            ASSERT_EQ(lines.size(), 1u);
            const std::string& text = lines.front().text;
            const std::string shown = PlanFormatter::clock(c.runtimeMin);
            const std::string normal = PlanFormatter::clock(c.normalRuntimeMin);
            EXPECT_EQ(shown == normal, c.same) << "the case must round as named";
            const auto count = [&text](const std::string& figure) {
                std::size_t n = 0;
                for (auto at = text.find(figure); at != std::string::npos;
                     at = text.find(figure, at + figure.size())) {
                    ++n;
                }
                return n;
            };
            // Either the difference in figures, or one figure said to be the plan's.
            const std::string key = c.ok ? "CHK_DECO_OK_SAME" : "CHK_DECO_SHORT_SAME";
            const std::string words = VizuAtlasRoutes::text(key, "", "", "", "", "");
            const std::string plainly =
                words.substr(words.rfind('('), words.rfind(')') - words.rfind('('));
            EXPECT_EQ(text.find(plainly) != std::string::npos, c.same) << text;
            EXPECT_EQ(count(normal), 1u) << text;
            EXPECT_EQ(count(shown), 1u) << text;
            EXPECT_EQ(lines.front().severity,
                      c.ok ? WarningSeverity::info : WarningSeverity::danger);
        }
    }
}

TEST(VizuItineraryText, ChecksOfTheWholeLineNameThatDiveWhenTheDiveTurnsShort) {
    const ScopedLanguage en("en");
    // Rock bottom turns this dive short of its target; the checks are made on the whole line.
    const PlanInput shortInput = Vizu::withCompiledLevels(stageBreathedAtTheTurn(true));
    const auto turned = calculated(shortInput);
    ASSERT_FALSE(turned.error);
    ASSERT_TRUE(turned.turn && turned.turn->beforeTarget);
    ASSERT_TRUE(turned.stageCheck && turned.stageCheck->targetM);
    EXPECT_DOUBLE_EQ(*turned.stageCheck->targetM, shortInput.vizu->points.back().distanceM);
    const std::string head = I18n::text(TextId{25101}, VizuFormat::metres(900), "");
    const auto lines = VizuItinerary::lines(shortInput, turned.stageCheck);
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_TRUE(line.text.starts_with(head)) << line.text;
    }
    // The same lines among the plan's warnings carry the same name.
    const std::string share = VizuAtlasRoutes::text("CHK_SHARE", "");
    for (const auto& warning : turned.warnings) {
        if (warning.text.find(share.substr(0, share.find("{0}"))) != std::string::npos) {
            EXPECT_TRUE(warning.text.starts_with(head)) << warning.text;
        }
    }
    // A dive that reaches its target is the dive checked: its lines stay as they are.
    const auto reached = calculated(ocLineWithStage());
    ASSERT_TRUE(reached.stageCheck);
    if (!(reached.turn && reached.turn->beforeTarget)) {
        EXPECT_FALSE(reached.stageCheck->targetM);
    }
    VizuItinerary::Check plain;
    plain.inboundShare = 0.5;
    EXPECT_EQ(VizuItinerary::lines(ocLine(), plain).at(0).text,
              VizuAtlasRoutes::text("CHK_SHARE", "50 %"));
    plain.targetM = 1000;
    EXPECT_EQ(VizuItinerary::lines(ocLine(), plain).at(0).text,
              I18n::text(TextId{25101}, VizuFormat::metres(1000),
                         VizuAtlasRoutes::text("CHK_SHARE", "50 %")));
}

TEST(VizuItineraryText, RowTitlesKeepTheLegApartFromThePlace) {
    // In Russian the titles read "Внутрь Вход" and "Разворот Цель": the leg and the point's
    // name glued into one phrase. Each language keeps them apart as its catalogue writes it.
    const PlanInput input = ocLine();
    struct Case {
        const char* language;
        std::int64_t leg;
        const char* name;
        const char* title;
    };
    const Case cases[] = {
        {"ru", 0, "Вход", "Внутрь: Вход"},  {"ru", 1, "Цель", "Разворот: Цель"},
        {"ru", 2, "Вход", "Наружу: Вход"},  {"en", 0, "Entry", "In Entry"},
        {"en", 1, "Target", "Turn Target"}, {"es", 0, "Entrada", "Entrada: Entrada"},
        {"zh", 1, "目标", "掉头：目标"}};
    for (const Case& c : cases) {
        const ScopedLanguage scoped(c.language);
        VizuItinerary::Row row{.leg = c.leg, .point = 0, .name = c.name, .distanceM = 0};
        const auto cells = VizuItinerary::cells(input, {row});
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_TRUE(cells[0][0].starts_with(std::string(c.title) + " · "))
            << c.language << ": " << cells[0][0];
    }
    // A row without a name is titled by its leg alone.
    const ScopedLanguage ru("ru");
    VizuItinerary::Row unnamed{.leg = 2, .point = 0, .distanceM = 0};
    EXPECT_TRUE(VizuItinerary::cells(input, {unnamed})[0][0].starts_with("Наружу · "));
}

TEST(VizuItineraryText, CellsOfARow) {
    const ScopedLanguage en("en");
    const PlanInput input = ocLine();
    VizuItinerary::Row row{
        .leg = 2, .point = 1, .name = "P1", .distanceM = 100, .depthM = 15, .rt = 12.3};
    row.events.push_back(VizuItinerary::Ev{Kind::drop, 0, 150.0, std::nullopt});
    const auto cells = VizuItinerary::cells(input, {row});
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_EQ(cells[0].size(), 6u);
    EXPECT_EQ(cells[0][1], "12:18");                     // the moment, as the schedule reads it
    EXPECT_NE(cells[0][2].find("—"), std::string::npos); // a drop without a rule pressure
    EXPECT_EQ(cells[0][3], "—");                         // nothing breathed, no ascent
    EXPECT_EQ(cells[0][4], "");                          // nothing carried
    EXPECT_EQ(cells[0][5], "—");                         // nothing left in the cave
    EXPECT_EQ(VizuItinerary::header().size(), 6u);
}

} // namespace

} // namespace ostrakel_tests::vizu_itinerary_test_cpp
