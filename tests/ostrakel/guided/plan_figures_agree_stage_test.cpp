// A cave line with a stage dropped on the way in: the reserve, the drop and the turn each read
// as one figure on every output of the plan.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/cave/engine/vizu_pipeline_internal.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/vizu_run_plan.hpp"
#include "ostrakel/guided/duzedurid_advice.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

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
        for (const auto& [where, dropM] : {std::pair{"drop at 600 m", std::optional<double>(600)},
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
        const std::string notes =
            PlanFormatter::wetNotes(run.input, run.vizu->plan, &*run.vizu, run.input.name);
        const std::string slate = VizuInventorySheet::slate(run.input, *run.vizu);
        for (const auto& line : lines(notes)) {
            EXPECT_FALSE(contains(line, general)) << name << ": " << line;
            // Each warning the notes give is the slate's, word for word and mark for mark.
            if (line.starts_with("! ") || line.starts_with("‼ ") || line.starts_with("· ")) {
                EXPECT_TRUE(contains(slate, line)) << name << ": " << line;
            }
        }
        for (const auto& warning : run.vizu->warnings) {
            EXPECT_TRUE(
                contains(notes, PlanFormatter::severityMark(warning.severity) + " " + warning.text))
                << name << ": " << warning.text;
        }
    });
}

TEST(PlanFiguresAgree, AStageWhoseDropLiesBeyondTheTurnIsToldAsThePlanDropsIt) {
    // The turn line read "S1 carried, not dropped" and the stage table had no drop, beside a gas
    // left, a schedule and a time bar that drop S1 at its point: a turn short of the target fails
    // the plan, and the tables tell the plan as written, its drop included. The turn line names
    // what the diver reads at the turn: "Turn: S1 136 bar · drop S1 at 134 bar" on a dive turned
    // at 107 m gave a drop the diver never reaches, as if the stage were left after the turn.
    const auto dropTold = [](const PlanInput& input, const std::string& line) {
        return contains(
            line, I18n::text(VizuText::stageDropLine, Vizu::stageLabel(input, *input.vizu, 0), ""));
    };
    forEachStagedLine([&](const DuzeduridRun& run, const std::string& name) {
        ASSERT_TRUE(run.vizu->turn && run.vizu->turn->beforeTarget) << name;
        const auto turnLine = VizuTrackText::turnLine(run.input, *run.vizu);
        ASSERT_TRUE(turnLine) << name;
        EXPECT_FALSE(dropTold(run.input, *turnLine)) << name << ": " << *turnLine;
        EXPECT_FALSE(contains(*turnLine, I18n::text(TextId{24300}, "S1")))
            << name << ": " << *turnLine;
        const auto plain = VizuFormatter::turnLine(run.input, *run.vizu);
        ASSERT_TRUE(plain) << name;
        EXPECT_FALSE(dropTold(run.input, *plain)) << name << ": " << *plain;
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
    // A drop the diver reaches is still told as one, its pressure with its unit.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto run = stagedLine(variant.units, 100);
        ASSERT_TRUE(run.vizu && !run.vizu->error && run.vizu->turn) << variant.name;
        ASSERT_GT(run.vizu->turn->maxPenetrationM, 100) << variant.name;
        const auto turnLine = VizuTrackText::turnLine(run.input, *run.vizu);
        ASSERT_TRUE(turnLine) << variant.name;
        EXPECT_TRUE(dropTold(run.input, *turnLine)) << variant.name << ": " << *turnLine;
        // "drop S1 at 134" beside "Back gas 157 bar": the drop pressure carries its unit.
        const std::string drop = I18n::text(VizuText::stageDropLine,
                                            Vizu::stageLabel(run.input, *run.input.vizu, 0), "");
        const auto from = turnLine->find(drop);
        ASSERT_NE(from, std::string::npos) << variant.name << ": " << *turnLine;
        const std::string after = turnLine->substr(from + drop.size());
        const std::string figure = after.substr(0, after.find(" · "));
        EXPECT_TRUE(contains(figure, " " + Units::label(UnitQuantity::pressure)))
            << variant.name << ": " << *turnLine;
        EXPECT_FALSE(contains(*turnLine, I18n::text(TextId{24300}, "S1")))
            << variant.name << ": " << *turnLine;
    }
}

TEST(PlanFiguresAgree, AStageBreathedAtTheTurnLeavesTheBackGasRowItsOwnFigure) {
    // The back-gas row read "turn 200 at 9 min" beside the turn line's "S1 153 bar", then
    // "turn S1 153 at 9 min": a stage's turn in the row of the back gas. The row names what the
    // back gas holds at the turn's minute, as a pressure, not as a second turn.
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
        // The table's cell names the clock alone, under the unit of its column.
        const std::string minute = VizuFormat::turnMinute(run.vizu->turn->maxPenetrationRt);
        EXPECT_FALSE(contains(backRow, "S1")) << name << ": " << backRow;
        EXPECT_FALSE(contains(backRow, figure)) << name << ": " << backRow;
        const std::string words = I18n::text(TextId{29372}, "\x01", minute);
        EXPECT_TRUE(contains(backRow, words.substr(words.find('\x01') + 1)))
            << name << ": " << backRow;
        const auto turnLine = VizuTrackText::turnLine(run.input, *run.vizu);
        ASSERT_TRUE(turnLine) << name;
        EXPECT_TRUE(contains(*turnLine, "S1 " + figure)) << name << ": " << *turnLine;
        // The slate and the sheet print that row.
        EXPECT_TRUE(contains(VizuInventorySheet::slate(run.input, *run.vizu), backRow)) << name;
        // The sheet has no unit row: its line of the row names each figure with its unit.
        const auto sheetRows = VizuFormatter::stageCells(run.input, *run.vizu, &named, {}, true);
        ASSERT_EQ(sheetRows.size(), rows.size()) << name;
        const std::string& sheetRow = sheetRows.back()[5];
        const std::string moment = VizuFormat::turnMinutes(run.vizu->turn->maxPenetrationRt);
        const std::string unitWords = I18n::text(TextId{29372}, "\x01", moment);
        EXPECT_TRUE(contains(sheetRow, unitWords.substr(unitWords.find('\x01') + 1)))
            << name << ": " << sheetRow;
        EXPECT_TRUE(contains(sheetRow, Units::label(UnitQuantity::pressure)))
            << name << ": " << sheetRow;
        EXPECT_TRUE(contains(VizuSheet::text(VizuSheet::build(run.input, *run.vizu)), sheetRow))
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
            // The gas's MOD is cut down in the unit read, as every MOD shown: 18.2 m is 59 ft,
            // never the 60 ft past the limit.
            const std::string mod = WarningArg::format("depthLimit", limitM).shownText();
            if (variant.units == UnitSystem::imperial && std::string_view(c.gas) == "EAN50") {
                EXPECT_TRUE(mod.starts_with("59 ")) << name << ": " << mod;
            }
            EXPECT_EQ(*run.vizu->error,
                      I18n::text(TextId{27150}, "S1", c.gas, depth(c.depthM), mod))
                << name;
            EXPECT_TRUE(run.result.error) << name;
            EXPECT_TRUE(run.result.steps.empty()) << name;
        }
    }
}

TEST(PlanFiguresAgree, AStageBookedBeyondItsFillIsCarriedByTheBackGas) {
    // The gas left read "Air: not breathed, left 200 bar" and the stage "3 489 bar missing",
    // beside the details' "back gas runs out, short by 237 bar": two figures for one overflow.
    // The stage gives its fill, the back gas breathes the rest: the rows, the summary, the
    // warnings, the slate and the wet notes read that one accounting, and no litre is lost or
    // counted twice.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const std::string name = variant.name;
        const auto tree =
            Duzedurid::setManual(caveLine(900, 20), {row("Air", {}, 12.0, 2, "bottom"),
                                                     row("EAN32", {}, 3.0, 1, "stage")});
        const auto run = changed([](PlanInput& input) {
            auto& cave = input.vizu.mutate();
            for (auto& stage : cave.stages) {
                stage.dropPointId = cave.points.back().id;
            }
        })(tree, context(variant.units));
        ASSERT_TRUE(run.vizu && !run.vizu->error) << name;
        const auto track = VizuTrack::of(*run.vizu);
        ASSERT_TRUE(track) << name;
        const std::int64_t back = VizuRoute::bottomCylinder(run.input, *run.input.vizu);
        const std::int64_t stage = VizuRoute::stageCylinders(run.input, *run.input.vizu).at(0);
        const auto& stageCyl = run.input.cylinders.at(static_cast<std::size_t>(stage));
        const double booked = track->litresUsed(stage, Vizu::endOfDive);
        ASSERT_GT(booked, stageCyl.volumeL * stageCyl.startPressureBar + 1)
            << name << ": the case no longer books the stage beyond its fill";
        const auto end = track->ownerBars(Vizu::endOfDive);
        const auto rows =
            GasRemaining::rows(run.input, run.vizu->plan, GasRemaining::Scenario::plan);
        double rowsL = 0;
        double bookedL = 0;
        for (const auto& r : rows) {
            rowsL += r.usedL;
            bookedL += r.index >= 0 ? track->litresUsed(r.index, Vizu::endOfDive) : 0.0;
            if (r.index == stage) {
                EXPECT_NEAR(r.usedBar, r.startBar, 1e-6) << name;
                EXPECT_FALSE(r.empty()) << name;
            }
            if (r.index == back) {
                EXPECT_TRUE(r.breathed) << name;
                EXPECT_TRUE(r.empty()) << name << ": the back gas carries the stage's overflow";
            }
            if (r.index >= 0) {
                // The figure the details and the verdict read.
                EXPECT_NEAR(r.leftBar(), end.at(static_cast<std::size_t>(r.index)), 1e-6)
                    << name << ": cylinder " << r.index;
            }
        }
        EXPECT_NEAR(rowsL, bookedL, 1e-6) << name;
        // The summary names the one shortfall, on the back gas; the stage ends empty.
        for (const auto& line : run.summary.gas) {
            const bool onBack = line.id == DuzeduridMapper::gasId(tree, run.input, back);
            if (onBack) {
                EXPECT_NEAR(line.endPressure, end.at(static_cast<std::size_t>(back)), 1e-6) << name;
            } else {
                EXPECT_GE(line.endPressure, -1e-6) << name << ": " << line.id;
            }
        }
        // The warnings name the overflow as the back gas's, by the figure the details read.
        const std::string carried =
            Units::formatUp(track->orderShiftBackBar(Vizu::endOfDive), UnitQuantity::pressure);
        const std::string stageShort = Units::formatUp(
            -(stageCyl.startPressureBar - booked / stageCyl.volumeL), UnitQuantity::pressure);
        bool namedCarried = false;
        for (const auto& warning : run.vizu->warnings) {
            EXPECT_NE(warning.textId, VizuText::r2Missing.value) << name << ": " << warning.text;
            EXPECT_FALSE(contains(warning.text, stageShort)) << name << ": " << warning.text;
            if (warning.textId == VizuText::r2Carried.value) {
                EXPECT_TRUE(contains(warning.text, carried)) << name << ": " << warning.text;
                namedCarried = true;
            }
        }
        EXPECT_TRUE(namedCarried) << name;
        // Turned at rock bottom long before the drop, the dive made never breathes the stage dry:
        // the details say no order of the stages costs back gas, the check's warning above says
        // why the plan as written fails.
        ASSERT_TRUE(track->turnedShort()) << name;
        const auto summary = VizuTrackText::summary(*track);
        EXPECT_FALSE(std::ranges::any_of(
            summary, [&](const auto& line) { return contains(line.text, carried); }))
            << name << ": " << carried;
        // The slate and the wet notes print those rows, and no shortfall of the stage's own.
        const auto gasLines =
            GasRemaining::lines(run.input, run.vizu->plan, GasRemaining::Scenario::plan);
        const std::string slate = VizuInventorySheet::slate(run.input, *run.vizu);
        const std::string notes =
            PlanFormatter::wetNotes(run.input, run.vizu->plan, &*run.vizu, run.input.name);
        for (const auto& line : gasLines) {
            EXPECT_TRUE(contains(slate, line)) << name << ": " << line;
            EXPECT_TRUE(contains(notes, line)) << name << ": " << line;
        }
        EXPECT_FALSE(contains(slate, stageShort)) << name << ": " << stageShort;
        EXPECT_FALSE(contains(notes, stageShort)) << name << ": " << stageShort;
        // A bigger cylinder is proposed for what the plan breathes from it, never for the fill
        // the stage gives: the walk was offered a 5.7 L stage for a plan that books 3 689 bar
        // of a 3 L one.
        for (const auto& s : DuzeduridAdvice::all(tree, run, context(variant.units))) {
            if (s.kind != "Volume" || s.gas != stageCyl.gas.name()) {
                continue;
            }
            EXPECT_GE(s.to * (stageCyl.startPressureBar - run.input.settings.reserveBar),
                      booked - 1e-6)
                << name << ": " << s.from << " → " << s.to;
        }
    }
}

TEST(PlanFiguresAgree, EachReserveOnACaveSlateIsNamedByItsRule) {
    // One slate read "above the 67 bar reserve" for the back gas and "above the 50 bar reserve"
    // for a deco gas: two figures for what reads as one reserve. They are different rules (the
    // back gas keeps its turn rule's share, a stage what its drop rule leaves, a deco gas the
    // plan's reserve), so each row names its own, and one name never carries two figures.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const std::string name = variant.name;
        const auto tree =
            Duzedurid::setManual(caveLine(400, 20), {row("Air", {}, 12.0, 2, "bottom"),
                                                     row("EAN32", {}, 11.1, 1, "stage"),
                                                     row("EAN50", 21.0, 11.1, 1, "deco")});
        const auto run = changed([](PlanInput&) {})(tree, context(variant.units));
        ASSERT_TRUE(run.vizu && !run.vizu->error) << name;
        const auto rows =
            GasRemaining::rows(run.input, run.vizu->plan, GasRemaining::Scenario::plan);
        std::map<GasRemaining::ReserveKind, double> figureOf;
        for (const auto& r : rows) {
            const auto [at, fresh] = figureOf.emplace(r.reserveKind, r.reserveBar);
            EXPECT_TRUE(fresh || std::fabs(at->second - r.reserveBar) < 1e-9)
                << name << ": one name, two figures";
        }
        EXPECT_EQ(figureOf.size(), 3u) << name;
        EXPECT_TRUE(figureOf.contains(GasRemaining::ReserveKind::backGas)) << name;
        EXPECT_TRUE(figureOf.contains(GasRemaining::ReserveKind::stage)) << name;
        EXPECT_TRUE(figureOf.contains(GasRemaining::ReserveKind::decoGas)) << name;
        // The sentence names the rule: the same figures under another rule read otherwise, and
        // the slate and the wet notes print each named sentence.
        const std::string slate = VizuInventorySheet::slate(run.input, *run.vizu);
        const std::string notes =
            PlanFormatter::wetNotes(run.input, run.vizu->plan, &*run.vizu, run.input.name);
        for (const auto& r : rows) {
            const std::string named = GasRemaining::reserveBarText(r);
            auto plain = r;
            plain.reserveKind = GasRemaining::ReserveKind::plan;
            EXPECT_NE(named, GasRemaining::reserveBarText(plain)) << name << ": " << named;
            EXPECT_NE(GasRemaining::reserveText(r), GasRemaining::reserveText(plain))
                << name << ": " << GasRemaining::reserveText(r);
            EXPECT_TRUE(contains(slate, named)) << name << ": " << named;
            EXPECT_TRUE(contains(notes, named)) << name << ": " << named;
            std::set<std::string> sentences;
            for (const auto kind :
                 {GasRemaining::ReserveKind::backGas, GasRemaining::ReserveKind::stage,
                  GasRemaining::ReserveKind::decoGas}) {
                auto other = r;
                other.reserveKind = kind;
                sentences.insert(GasRemaining::reserveBarText(other));
            }
            EXPECT_EQ(sentences.size(), 3u) << name << ": " << named;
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
    const Case cases[] = {{"the walk's plan", 30, 50},
                          {"a shallower plan", 21, 60},
                          {"a short plan, dropped on the way in", 30, 25}};
    std::set<bool> dropsReached;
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
            // The turn line tells the drop only where the diver reaches it before turning; a
            // drop farther in is no figure to act on at the turn. Never "carried" beside it.
            const auto turnLine = VizuTrackText::turnLine(run.input, *run.vizu);
            ASSERT_TRUE(turnLine) << name;
            EXPECT_FALSE(contains(*turnLine, I18n::text(TextId{24300}, "S1")))
                << name << ": " << *turnLine;
            const bool reached = !run.vizu->turn->beforeTarget ||
                                 cave.points[static_cast<std::size_t>(stage.dropPoint)].distanceM <=
                                     run.vizu->turn->maxPenetrationM + 0.5;
            EXPECT_EQ(contains(*turnLine, I18n::text(VizuText::stageDropLine, "S1", "")), reached)
                << name << ": " << *turnLine;
            dropsReached.insert(reached);
        }
    }
    // The stage gives its gas and the back gas the rest, so the guided plans reach their drops
    // (the walk's turned before it only while the stage's shortfall failed the turn); a drop
    // beyond the turn is the case of AStageWhoseDropLiesBeyondTheTurnIsToldAsThePlanDropsIt.
    EXPECT_TRUE(dropsReached.contains(true));
}

TEST(PlanFiguresAgree, AStageShortForTwoDiversIsSaidAsTheGasMissing) {
    // The what-if line read "stage S1 does not last for two divers, short by 1 732 bar" for a
    // 3 L stage filled to 200 bar: no cylinder holds a pressure beyond its fill. The gas missing
    // is said as the gas-left rows say it: within one fill the pressure and its gas, beyond it
    // the gas alone.
    std::size_t beyond = 0;
    std::size_t carried = 0;
    std::size_t within = 0;
    for (const double stageL : {3.0, 5.0}) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string name = fmt::format("{} L stage · {}", stageL, variant.name);
            const auto tree =
                Duzedurid::setManual(caveLine(900, 20), {row("Air", {}, 12.0, 2, "bottom"),
                                                         row("EAN32", {}, stageL, 1, "stage")});
            const auto run = changed([](PlanInput& input) {
                auto& cave = input.vizu.mutate();
                for (auto& stage : cave.stages) {
                    stage.dropPointId = cave.points.back().id;
                }
            })(tree, context(variant.units));
            ASSERT_TRUE(run.vizu && !run.vizu->error && run.vizu->outOfGas) << name;
            const VizuPlan& cave = *run.input.vizu;
            std::vector<std::string> texts;
            for (const auto& warning : run.vizu->warnings) {
                texts.push_back(warning.text);
            }
            texts.push_back(VizuSheet::text(VizuSheet::build(run.input, *run.vizu)));
            texts.push_back(VizuInventorySheet::slate(run.input, *run.vizu));
            for (const auto& r : *run.vizu->outOfGas) {
                // What a stage lacks is the donor's back gas, in the donor's figure: no row says
                // the stage's gas as missing on its own.
                if (!r.ok && r.stage >= 0 && r.stageBar && *r.stageBar < -0.5) {
                    const double stageShortfall = -*r.stageBar;
                    const std::string stageGas = GasRemaining::shortfallVolumeText(
                        stageShortfall, VizuFormatter::scenarioVolume(run.input, cave, r));
                    ++carried;
                    EXPECT_FALSE(
                        contains(VizuFormatter::oogText(run.input, cave, r, r.ok), stageGas))
                        << name << ": " << stageGas;
                }
                const auto missing = Vizu::uncarriedShortBar(r);
                if (r.ok || !missing || *missing < 0.5) {
                    continue;
                }
                const std::string line = VizuFormatter::oogText(run.input, cave, r, r.ok);
                const double fillBar = VizuFormatter::scenarioFill(run.input, cave, r).bar;
                const double shortfall = *missing;
                const double volume = VizuFormatter::scenarioVolume(run.input, cave, r);
                const bool pastFill = shortfall > fillBar + 0.5;
                ++(pastFill ? beyond : within);
                const std::string bar = Units::formatUp(shortfall, UnitQuantity::pressure);
                const std::string gas = GasRemaining::shortfallVolumeText(shortfall, volume);
                EXPECT_TRUE(contains(line, gas)) << name << ": " << gas << " in " << line;
                EXPECT_EQ(contains(line, bar), !pastFill) << name << ": " << bar << " in " << line;
                for (const auto& text : texts) {
                    if (pastFill) {
                        EXPECT_FALSE(contains(text, bar)) << name << ": " << bar << " in " << text;
                    }
                }
            }
        }
    }
    // A stage's shortfall is never its own: the donor draws it.
    EXPECT_GT(carried, 0u) << "the cases no longer show the fault";
}

TEST(PlanFiguresAgree, AReserveWarningNamesTheReserveAsTheGasLeftDoes) {
    // The warning read "…plus the 1 000 psi reserve" beside the gas-left row's "back-gas
    // reserve": a reserve warning on a cave plan names the rule its cylinder's row names.
    struct Family {
        GasRemaining::ReserveKind kind;
        std::set<int> ids;
    };
    const Family families[] = {{GasRemaining::ReserveKind::plan, {23100, 23101, 24350}},
                               {GasRemaining::ReserveKind::backGas, {27751, 27752, 27753}},
                               {GasRemaining::ReserveKind::stage, {27754, 27755, 27756}},
                               {GasRemaining::ReserveKind::decoGas, {27757, 27758, 27759}}};
    struct Case {
        const char* name;
        double stageL;
        GasRemaining::ReserveKind warned;
    };
    const Case cases[] = {
        {"back gas carries a 3 L stage", 3.0, GasRemaining::ReserveKind::backGas},
        {"back gas carries a 5 L stage", 5.0, GasRemaining::ReserveKind::backGas},
    };
    for (const auto& c : cases) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string name = std::string(c.name) + " · " + variant.name;
            const auto tree =
                Duzedurid::setManual(caveLine(900, 20), {row("Air", {}, 12.0, 2, "bottom"),
                                                         row("EAN32", {}, c.stageL, 1, "stage")});
            const auto run = changed([](PlanInput& input) {
                auto& cave = input.vizu.mutate();
                for (auto& stage : cave.stages) {
                    stage.dropPointId = cave.points.back().id;
                }
            })(tree, context(variant.units));
            ASSERT_TRUE(run.vizu && !run.vizu->error) << name;
            const auto rows =
                GasRemaining::rows(run.input, run.vizu->plan, GasRemaining::Scenario::plan);
            std::size_t named = 0;
            for (const auto& warning : run.vizu->warnings) {
                const auto family = std::ranges::find_if(
                    families, [&](const Family& f) { return f.ids.contains(warning.textId); });
                if (family == std::end(families)) {
                    continue;
                }
                EXPECT_NE(family->kind, GasRemaining::ReserveKind::plan)
                    << name << ": " << warning.text;
                named += family->kind == c.warned ? 1 : 0;
                // The figure is the one its rule's row keeps.
                const bool sameFigure = std::ranges::any_of(rows, [&](const auto& r) {
                    return r.reserveKind == family->kind &&
                           contains(warning.text,
                                    WarningArg::measure(r.reserveBar, UnitQuantity::pressure)
                                        .shownText());
                });
                EXPECT_TRUE(sameFigure) << name << ": " << warning.text;
            }
            EXPECT_GT(named, 0u) << name << ": the case no longer warns";
        }
    }
}

TEST(PlanFiguresAgree, TheEmergencyRowsNameTheirRunsMinutesAsTheHeadlineWould) {
    // "S1 missing at Drop: run time 398 min, time to surface 264 min" took the planner's stop
    // time up on its own, while the headline and the slate of that very run say 263 min: the
    // moments of the run are taken up, and the time to surface is their difference. The buddy
    // out of gas row read its run the same way.
    struct Case {
        const char* name;
        double dropM;
        double depthM;
        const char* gas;
    };
    const Case cases[] = {{"EAN32 dropped at 300 m, 25 m", 300, 25, "EAN32"},
                          {"EAN40 dropped at 100 m, 20 m", 100, 20, "EAN40"},
                          {"air dropped at 500 m, 25 m", 500, 25, "Air"}};
    std::size_t rows = 0;
    for (const auto& c : cases) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string name = std::string(c.name) + " · " + variant.name;
            const auto run = stagedLine(variant.units, c.dropM, c.depthM, c.gas);
            ASSERT_TRUE(run.vizu && !run.vizu->error && run.vizu->mainRun) << name;
            const VizuPlan& cave = *run.input.vizu;
            const auto last = static_cast<std::int64_t>(cave.points.size()) - 1;
            // The reading the headline's own minutes come from.
            ASSERT_EQ(Vizu::detail::timesOf(*run.vizu->mainRun, last), run.vizu->times) << name;

            const auto table = VizuWhatIf::table(run.input, &*run.vizu, std::nullopt);
            const auto row = std::ranges::find_if(table.rows, [](const VizuWhatIf::Row& r) {
                return r.kind == VizuWhatIf::Kind::lostStage && r.stage == 0;
            });
            ASSERT_NE(row, table.rows.end()) << name;
            ASSERT_TRUE(row->runtimeMin && row->decoMin) << name;
            ++rows;

            const auto prepared = Vizu::prepared(run.input);
            ASSERT_TRUE(prepared.input) << name;
            const auto compiled =
                VizuRoute::compile(*prepared.input, cave, 1, std::nullopt, 0, {0}, {});
            Vizu::RunOptions options;
            options.lost = {0};
            const auto lost = Vizu::run(*prepared.input, compiled, options);
            ASSERT_FALSE(lost->result.error) << name;
            // That run as the headline and the slate would show it.
            Vizu::VizuResult shown = *run.vizu;
            shown.plan = lost->result;
            shown.times = Vizu::detail::timesOf(*lost, last);
            const auto minutes = VizuTimePresentation::shown(shown.times);
            ASSERT_TRUE(minutes) << name;
            const std::string deco = PlanFormatter::secondsClock(minutes->decoSec());
            const std::string total = PlanFormatter::secondsClock(minutes->totalSec);
            const auto totals = VizuTimePresentation::totals(shown, false);
            ASSERT_TRUE(contains(totals[1], deco)) << name << ": " << totals[1];
            ASSERT_TRUE(contains(totals[3], total)) << name << ": " << totals[3];
            EXPECT_EQ(PlanFormatter::momentClock(*row->decoMin), deco) << name;
            EXPECT_EQ(PlanFormatter::momentClock(*row->runtimeMin), total) << name;
            EXPECT_TRUE(contains(VizuWhatIf::timesText(*row), deco))
                << name << ": " << VizuWhatIf::timesText(*row);

            const auto oog = std::ranges::find_if(table.rows, [](const VizuWhatIf::Row& r) {
                return r.kind == VizuWhatIf::Kind::outOfGas;
            });
            ASSERT_NE(oog, table.rows.end()) << name;
            ASSERT_TRUE(oog->runtimeMin && oog->decoMin) << name;
            // Moments rounded to the second leave whole seconds between them.
            EXPECT_NEAR(*oog->runtimeMin * 60, std::round(*oog->runtimeMin * 60), 1e-6) << name;
            EXPECT_NEAR(*oog->decoMin * 60, std::round(*oog->decoMin * 60), 1e-6) << name;
        }
    }
    EXPECT_EQ(rows, std::size(cases) * variants().size());
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_stage_test_cpp
