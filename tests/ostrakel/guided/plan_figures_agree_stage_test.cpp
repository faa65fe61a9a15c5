// A cave line with a stage dropped on the way in: the reserve, the drop and the turn each read
// as one figure on every output of the plan.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/caveroute/vizu_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrakel_tests::plan_figures_agree_stage_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// A 1,000 m line at `depthM` (20 m) on twin 12 L filled to 232 bar, with an 11 L stage of `gas`
/// (EAN40, breathable at 20 m) dropped at `dropM` (the line's end when absent).
DuzeduridRun stagedLine(UnitSystem units, std::optional<double> dropM, double depthM = 20,
                        const char* gas = "EAN40") {
    const auto tree =
        Duzedurid::setManual(caveLine(1000, depthM),
                             {row("Air", {}, 12.0, 2, "bottom"), row(gas, {}, 11.0, 1, "stage")});
    return changed([dropM](PlanInput& input) {
        for (auto& cylinder : input.cylinders) {
            cylinder.startPressureBar = 232;
        }
        auto& cave = input.vizu.mutate();
        VizuPoint drop = cave.points.back();
        if (dropM) {
            drop.id = "DROP";
            drop.name = "Drop";
            drop.distanceM = *dropM;
            drop.kind = VizuPointKind::point;
            const auto after = std::ranges::find_if(
                cave.points, [&](const VizuPoint& p) { return p.distanceM > *dropM; });
            cave.points.insert(after, drop);
        }
        for (auto& stage : cave.stages) {
            stage.dropPointId = drop.id;
        }
    })(tree, context(units));
}

/// The staged line with its drop at 300 m and at the line's end: both lie beyond the rock-bottom
/// turn, so the stage is breathed there and comes back with the diver.
template <typename Check> void forEachStagedLine(Check check) {
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& [where, dropM] : {std::pair{"drop at 300 m", std::optional<double>(300)},
                                           std::pair{"drop at the end", std::optional<double>()}}) {
            const auto run = stagedLine(variant.units, dropM);
            const std::string name = std::string(where) + " · " + variant.name;
            ASSERT_TRUE(run.vizu && !run.vizu->error && run.vizu->turn) << name;
            check(run, name);
        }
    }
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST(PlanFiguresAgree, TheWetNotesJudgeByTheCavePlansReserve) {
    // The wet notes read "plus the 50 bar reserve" beside "plus the 77 bar reserve" in the gas
    // left and on the slate.
    forEachStagedLine([](const DuzeduridRun& run, const std::string& name) {
        const std::string general =
            Units::format(run.input.settings.reserveBar, UnitQuantity::pressure, 0);
        const bool plannerNamedIt =
            std::ranges::any_of(run.vizu->plan.warnings,
                                [&](const PlanWarning& w) { return contains(w.text, general); });
        ASSERT_TRUE(plannerNamedIt) << name << ": the case no longer shows the fault";
        const std::string notes = PlanFormatter::wetNotes(run.input, run.vizu->plan, &*run.vizu);
        const std::string slate = VizuInventorySheet::slate(run.input, *run.vizu);
        for (const auto& line : lines(notes)) {
            EXPECT_FALSE(contains(line, general)) << name << ": " << line;
            // Each warning the notes give is the slate's, word for word.
            if (line.starts_with("! ")) {
                EXPECT_TRUE(contains(slate, line.substr(2))) << name << ": " << line;
            }
        }
        for (const auto& warning : run.vizu->warnings) {
            EXPECT_TRUE(contains(notes, "! " + warning.text)) << name << ": " << warning.text;
        }
    });
}

TEST(PlanFiguresAgree, AStageWhoseDropLiesBeyondTheTurnIsToldAsThePlanDropsIt) {
    // The turn line read "S1 carried, not dropped" and the stage table had no drop, beside a gas
    // left, a schedule and a time bar that drop S1 at its point: a turn short of the target fails
    // the plan, and every output tells the plan as written, its drop included.
    const auto dropTold = [](const PlanInput& input, const std::string& line) {
        return contains(
            line, I18n::text(VizuText::stageDropLine, Vizu::stageLabel(input, *input.vizu, 0), ""));
    };
    forEachStagedLine([&](const DuzeduridRun& run, const std::string& name) {
        ASSERT_TRUE(run.vizu->turn && run.vizu->turn->beforeTarget) << name;
        const auto turnLine = VizuTrackText::turnLine(run.input, *run.vizu);
        ASSERT_TRUE(turnLine) << name;
        EXPECT_TRUE(dropTold(run.input, *turnLine)) << name << ": " << *turnLine;
        // "drop S1 at 134" beside "Back gas 157 bar": the drop pressure carries its unit.
        const std::string drop = I18n::text(VizuText::stageDropLine,
                                            Vizu::stageLabel(run.input, *run.input.vizu, 0), "");
        const auto from = turnLine->find(drop);
        ASSERT_NE(from, std::string::npos) << name << ": " << *turnLine;
        const std::string after = turnLine->substr(from + drop.size());
        const std::string figure = after.substr(0, after.find(" · "));
        EXPECT_TRUE(contains(figure, " " + Units::label(UnitQuantity::pressure)))
            << name << ": " << *turnLine;
        EXPECT_FALSE(contains(*turnLine, I18n::text(TextId{24300}, "S1")))
            << name << ": " << *turnLine;
        // The slate and the sheet print that line; the stage table, the itinerary and the
        // details drop the stage where the plan does.
        EXPECT_TRUE(contains(VizuInventorySheet::slate(run.input, *run.vizu), *turnLine)) << name;
        EXPECT_TRUE(contains(VizuSheet::text(VizuSheet::build(run.input, *run.vizu)), *turnLine))
            << name;
        const auto stages = VizuFormatter::stageCells(run.input, *run.vizu);
        ASSERT_FALSE(stages.empty()) << name;
        EXPECT_NE(stages.front()[4], "—") << name;
        EXPECT_NE(stages.front()[6], "—") << name;
        std::size_t drops = 0;
        for (const auto& row : run.vizu->itinerary) {
            for (const auto& ev : row.events) {
                drops += ev.kind == VizuItinerary::Kind::drop ? 1 : 0;
            }
        }
        EXPECT_EQ(drops, 1u) << name;
        const auto track = VizuTrack::of(*run.vizu);
        ASSERT_TRUE(track) << name;
        const auto lines = VizuTrackText::stageLines(*track);
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_TRUE(contains(lines.front(), I18n::text(TextId{2709})))
            << name << ": " << lines.front();
    });
    // A drop the diver reaches is still told as one.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto run = stagedLine(variant.units, 100);
        ASSERT_TRUE(run.vizu && !run.vizu->error && run.vizu->turn) << variant.name;
        ASSERT_GT(run.vizu->turn->maxPenetrationM, 100) << variant.name;
        const auto turnLine = VizuTrackText::turnLine(run.input, *run.vizu);
        ASSERT_TRUE(turnLine) << variant.name;
        EXPECT_TRUE(dropTold(run.input, *turnLine)) << variant.name << ": " << *turnLine;
        EXPECT_FALSE(contains(*turnLine, I18n::text(TextId{24300}, "S1")))
            << variant.name << ": " << *turnLine;
    }
}

TEST(PlanFiguresAgree, AStageBreathedAtTheTurnIsTheTurnOfTheBackGasRow) {
    // The back-gas row read "turn 200 at 9 min" beside the turn line's "S1 153 bar".
    forEachStagedLine([](const DuzeduridRun& run, const std::string& name) {
        const auto named = VizuTrackText::turnCylinders(*run.vizu);
        ASSERT_FALSE(named.empty()) << name;
        const auto& turned = named.front();
        const std::int64_t back = VizuRoute::bottomCylinder(run.input, *run.input.vizu);
        ASSERT_NE(turned.cylinderIndex, back) << name;
        const std::string figure = VizuFormat::turnPressure(
            turned.turnBar, VizuFormatter::fill(run.input, turned.cylinderIndex));
        const auto rows = VizuFormatter::stageCells(run.input, *run.vizu, &named);
        ASSERT_FALSE(rows.empty()) << name;
        const std::string& backRow = rows.back()[5];
        EXPECT_EQ(backRow, I18n::text(TextId{24301}, "S1", figure,
                                      VizuFormat::latestMinutes(run.vizu->turn->maxPenetrationRt)))
            << name;
        const auto turnLine = VizuTrackText::turnLine(run.input, *run.vizu);
        ASSERT_TRUE(turnLine) << name;
        EXPECT_TRUE(contains(*turnLine, "S1 " + figure)) << name << ": " << *turnLine;
        // The slate and the sheet print that row.
        EXPECT_TRUE(contains(VizuInventorySheet::slate(run.input, *run.vizu), backRow)) << name;
        EXPECT_TRUE(contains(VizuSheet::text(VizuSheet::build(run.input, *run.vizu)), backRow))
            << name;
    });
}

TEST(PlanFiguresAgree, AGuidedStageIsBreathed) {
    // A walk read "not breathed, left 200 bar" for the interview's EAN32 stage beside back gas
    // 256 bar short: the stage came into the line without a drop point.
    struct Case {
        const char* name;
        double lengthM;
    };
    const Case cases[] = {{"turned short of the target", 1000}, {"reaching the target", 300}};
    for (const auto& c : cases) {
        for (const auto& variant : variants()) {
            const std::string name = std::string(c.name) + " · " + variant.name;
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const auto tree =
                Duzedurid::setManual(caveLine(c.lengthM, 20), {row("EAN32", {}, 12.0, 2, "bottom"),
                                                               row("EAN32", {}, 11.1, 1, "stage"),
                                                               row("O2", 6.0, 11.1, 1, "deco")});
            const auto run = changed([](PlanInput&) {})(tree, context(variant.units));
            ASSERT_TRUE(run.vizu && !run.vizu->error) << name;
            const VizuPlan& cave = *run.input.vizu;
            ASSERT_EQ(cave.stages.size(), 1u) << name;
            const auto cylinders = VizuRoute::stageCylinders(run.input, cave);
            ASSERT_EQ(cylinders.size(), 1u) << name;
            const auto rows =
                GasRemaining::rows(run.input, run.result, GasRemaining::Scenario::plan);
            const auto stageRow = std::ranges::find_if(
                rows, [&](const auto& r) { return r.index == cylinders.front(); });
            ASSERT_NE(stageRow, rows.end()) << name;
            EXPECT_GT(stageRow->usedBar, 1.0) << name;
            // The way in starts on it, as the itinerary's first row says.
            EXPECT_EQ(VizuRoute::legCylinder(run.input, cave, 1, {}), cylinders.front()) << name;
        }
    }
}

TEST(PlanFiguresAgree, AStageDroppedDeeperThanItsGasAllowsIsNeverPlannedAsBreathed) {
    // An EAN50 stage dropped at 300 m on a 30 m line was breathed down to 30 m at ppO₂ 1.98,
    // with only a warning beside the plan.
    struct Case {
        const char* name;
        double depthM;
        const char* gas;
        bool refused;
    };
    const Case cases[] = {{"EAN50 at 30 m", 30, "EAN50", true},
                          {"EAN40 at 30 m", 30, "EAN40", true},
                          {"EAN32 at 30 m", 30, "EAN32", false},
                          {"EAN40 at 20 m", 20, "EAN40", false}};
    for (const Case& c : cases) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string name = std::string(c.name) + " · " + variant.name;
            const auto run = stagedLine(variant.units, 300, c.depthM, c.gas);
            ASSERT_TRUE(run.vizu) << name;
            const Cylinder* stage = nullptr;
            for (const auto& cylinder : run.input.cylinders) {
                if (cylinder.gas.name() == c.gas) {
                    stage = &cylinder;
                }
            }
            ASSERT_NE(stage, nullptr) << name;
            const double limitM =
                run.input.env.depthAtPressure(run.input.settings.bottomPpO2Max / stage->gas.fO2);
            if (!c.refused) {
                EXPECT_FALSE(run.vizu->error) << name << ": " << run.vizu->error.value_or("");
                ASSERT_FALSE(run.vizu->stages.empty()) << name;
                EXPECT_GE(run.vizu->stages.front().dropPoint, 1) << name;
                continue;
            }
            ASSERT_TRUE(run.vizu->error) << name;
            // Refused with the depths that say why, in the diver's units and language; no
            // schedule breathes the gas, and the summary names the failure.
            const auto depth = [](double m) {
                return WarningArg::measure(m, UnitQuantity::depth).shownText();
            };
            EXPECT_EQ(*run.vizu->error,
                      I18n::text(TextId{27150}, "S1", c.gas, depth(c.depthM), depth(limitM)))
                << name;
            EXPECT_TRUE(run.result.error) << name;
            EXPECT_TRUE(run.result.steps.empty()) << name;
        }
    }
}

TEST(PlanFiguresAgree, AGuidedCaveStageKeepsItsShareAndTheBackGasTheRest) {
    // A walk's 30 m / 50 min cave plan breathed the stage the whole dive ("used 503 bar") and
    // left the doubles "not breathed", beside "carried, not dropped" and "drop at Target".
    struct Case {
        const char* name;
        double depthM;
        double timeMin;
    };
    const Case cases[] = {{"the walk's plan, turned before the drop", 30, 50},
                          {"a shallower plan", 21, 60},
                          {"a short plan, dropped on the way in", 30, 25}};
    for (const auto& c : cases) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const auto tree =
                withRows(ProvMode::vizu,
                         {row("EAN32", {}, 12.0, 2, "bottom"), row("EAN32", {}, 11.1, 1, "stage"),
                          row("O2", 6.0, 11.1, 1)},
                         c.depthM, c.timeMin);
            const auto run = changed([](PlanInput&) {})(tree, context(variant.units));
            const std::string name = std::string(c.name) + " · " + variant.name;
            ASSERT_TRUE(run.vizu && !run.vizu->error && run.vizu->turn) << name;
            const VizuPlan& cave = *run.input.vizu;
            ASSERT_EQ(run.vizu->stages.size(), 1u) << name;
            const auto& stage = run.vizu->stages.front();
            const std::int64_t back = VizuRoute::bottomCylinder(run.input, cave);
            const auto rows =
                GasRemaining::rows(run.input, run.result, GasRemaining::Scenario::plan);
            const auto rowOf = [&](std::int64_t index) {
                return std::ranges::find_if(rows, [&](const auto& r) { return r.index == index; });
            };
            const auto backRow = rowOf(back);
            const auto stageRow = rowOf(stage.cylinderIndex);
            ASSERT_NE(backRow, rows.end()) << name;
            ASSERT_NE(stageRow, rows.end()) << name;
            // Both are breathed, neither beyond its fill.
            EXPECT_GT(backRow->usedBar, 1.0) << name;
            EXPECT_GT(stageRow->usedBar, 1.0) << name;
            EXPECT_FALSE(stageRow->empty()) << name << ": stage used " << stageRow->usedBar;
            EXPECT_FALSE(backRow->empty()) << name << ": back gas used " << backRow->usedBar;
            // The stage is left on the line within its share of the way in.
            ASSERT_GE(stage.dropPoint, 1) << name;
            EXPECT_FALSE(stage.overBreathed())
                << name << ": " << stage.actualBar << " against " << stage.ruleBar;
            for (const auto& warning : run.vizu->warnings) {
                EXPECT_NE(warning.textId, VizuText::r2.value) << name << ": " << warning.text;
            }
            // The turn line tells the drop as the plan writes it, also on a dive turned before
            // it: one dive on every output, never "carried" beside "drop at".
            const auto turnLine = VizuTrackText::turnLine(run.input, *run.vizu);
            ASSERT_TRUE(turnLine) << name;
            EXPECT_FALSE(contains(*turnLine, I18n::text(TextId{24300}, "S1")))
                << name << ": " << *turnLine;
            EXPECT_TRUE(contains(*turnLine, I18n::text(VizuText::stageDropLine, "S1", "")))
                << name << ": " << *turnLine;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_stage_test_cpp
