// The section chart of a cave line and the marks a calculation puts on it.
#include "ostrakel/cave/edit/vizu_section.hpp"

#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_section_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using VizuEdit::Mark;
using VizuEdit::MarkKind;

namespace {

/// Entry 5 m, P1 at 50 m (10 m), P2 at 100 m (20 m), target at 200 m (20 m).
PlanInput sectionInput() {
    // The second leg falls from 10 m to 20 m over 50 m, so 15 m lies at 75 m, and the last leg is
    // level. The turn and stop cases below rest on both.
    return caveInput({{0, 5}, {50, 10}, {100, 20}, {200, 20}});
}

// Leaves the other fields of the result at their defaults, so a test fills in just the part whose
// marks it looks at.
Vizu::VizuResult resultOf(const PlanInput& input) {
    return Vizu::VizuResult{.plan = Planning::failure(input, ""), .input = input};
}

// The size of the leg names the point at its far end, so 2 is P1 to P2. In the cases below a minus
// sign stands for the way out, where leg -3 starts at P3.
PlanStep stop(std::int64_t leg, double depth, bool inVizu = true) {
    return PlanStep(0, StepKind::stop, depth, depth, 2, 30, 0, "Air", 1, 0, 0, false, 0,
                    std::nullopt, std::nullopt, leg, inVizu);
}

// Keeps the order the chart gives its marks in, so an index into the returned list has a meaning.
// The section is dereferenced unchecked: the input must have a cave line.
std::vector<Mark> marksOf(const PlanInput& input, const Vizu::VizuResult& result, MarkKind kind) {
    std::vector<Mark> out;
    const auto section = VizuEdit::section(input, result);
    for (const auto& m : section->marks) {
        if (m.kind == kind) {
            out.push_back(m);
        }
    }
    return out;
}

TEST(VizuSection, PlainLineHasOnlyTheLastPoint) {
    const PlanInput input = sectionInput();
    const auto section = VizuEdit::section(input, resultOf(input));
    ASSERT_TRUE(section);
    EXPECT_EQ(section->points.size(), 4u);
    EXPECT_EQ(section->points[2], std::make_pair(100.0, 20.0));
    // The last point is marked as the turn even though the result holds no turn of its own.
    EXPECT_EQ(section->marks,
              (std::vector<Mark>{{MarkKind::turn, 200, 20, input.vizu->pointName(3)}}));
    EXPECT_EQ(section->maxDistanceM, 200);
    EXPECT_EQ(section->maxDepthM, 20);

    // The result was still built from the full line, so the empty answer shows that the line is
    // read from the input handed in.
    PlanInput bare = input;
    bare.vizu.reset();
    EXPECT_FALSE(VizuEdit::section(bare, resultOf(input)));
}

TEST(VizuSection, PointsStagesAndEntryCaches) {
    PlanInput input = inputOf({cylinderOf(1, GasRole::bottom), cylinderOf(2, GasRole::deco),
                               cylinderOf(3, GasRole::deco, Gas::oxygen)},
                              *sectionInput().vizu);
    VizuPlan& cave = input.vizu.mutate();
    cave.points[1].kind = VizuPointKind::restriction;
    cave.points[1].name = "Squeeze";
    cave.points[2].kind = VizuPointKind::sump;
    // The rows below refer to this list by index: stage 0 hangs at P2, stages 1 and 2 at the
    // entry, and of these two just stage 1 is given a cache depth.
    cave.stages = {stageOn(2, "P2"), stageOn(3, "P0"), stageOn(2, "P0")};
    cave.stages[1].externalCacheDepthM = 6;
    Vizu::VizuResult result = resultOf(input);
    // The rows decide which drops are drawn. There are three stages and four points, so stage 7
    // and point 4 are out of range and must be skipped, not looked up.
    result.stages = {Vizu::StageInfo{.stage = 0, .dropPoint = 2},
                     Vizu::StageInfo{.stage = 1, .dropPoint = 0},
                     Vizu::StageInfo{.stage = 2, .dropPoint = 0},  // no cache depth: no mark
                     Vizu::StageInfo{.stage = 0, .dropPoint = 4},  // past the line
                     Vizu::StageInfo{.stage = 7, .dropPoint = 0}}; // no such stage
    const tests::ScopedLanguage english("en");
    const auto section = VizuEdit::section(input, result);
    // The comparison is ordered: marks of the points first, then drops in row order, the turn
    // last. The cache mark sits at distance 0 but at its own 6 m, not at the entry's 5 m.
    const std::vector<Mark> expected{
        {MarkKind::restriction, 50, 10, "Squeeze"},
        {MarkKind::sump, 100, 20, input.vizu->pointName(2)},
        {MarkKind::drop, 100, 20, Vizu::stageLabel(input, *input.vizu, 0)},
        {MarkKind::drop, 0, 6, VizuExtraText::text("ED_LABEL", "O2", "6 m")},
        {MarkKind::turn, 200, 20, input.vizu->pointName(3)},
    };
    EXPECT_EQ(section->marks, expected);
}

TEST(VizuSection, TurnAndPointOfNoReturn) {
    const PlanInput input = sectionInput();
    Vizu::VizuResult result = resultOf(input);
    // 75 m is halfway along the leg from 50 m to 100 m, so the mark's depth is 10 + 10 × 25 / 50 =
    // 15 m.
    result.turn = Vizu::TurnInfo{.maxPenetrationM = 75, .beforeTarget = true};
    EXPECT_EQ(marksOf(input, result, MarkKind::turn)[0],
              (Mark{MarkKind::turn, 75, 15, I18n::text(VizuText::evTurn)}));
    result.turn->limit = Vizu::TurnLimit::rockBottom;
    EXPECT_EQ(marksOf(input, result, MarkKind::turn)[0].label, VizuRouteKinds::text("MAP_RB"));
    // The penetration still says 75 m, but a turn that is not before the target adds no mark of
    // its own.
    result.turn->beforeTarget = false;
    EXPECT_EQ(marksOf(input, result, MarkKind::turn).size(), 1u);

    // The point of no return shares the turn kind and is told apart by its label. At 150 m it lies
    // on the level leg, hence 20 m, and it comes ahead of the other turn mark.
    result.through = VizuThrough::Info{.pnrM = 150.0};
    const auto turns = marksOf(input, result, MarkKind::turn);
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0], (Mark{MarkKind::turn, 150, 20, VizuRouteKinds::text("MAP_PNR")}));
}

TEST(VizuSection, StopsInsideTheCave) {
    const tests::ScopedLanguage english("en");
    PlanInput input = sectionInput();
    Vizu::VizuResult result = resultOf(input);
    // A stop is placed where its leg passes its depth: 50 + 50 × (15 − 10) / (20 − 10) = 75 m. At
    // 30 m the leg never gets that deep, so the stop goes to the deeper end, 100 m, and keeps its
    // own depth.
    struct Case {
        const char* name;
        std::vector<PlanStep> steps;
        std::optional<VizuRouteKind> kind;
        std::vector<std::pair<double, double>> stops; // (distance, depth)
    } cases[] = {
        {"out and back, leg -2", {stop(-2, 15)}, std::nullopt, {{75, 15}}},
        {"out and back ignores +2", {stop(2, 15)}, std::nullopt, {}},
        {"traverse, leg +2", {stop(2, 15)}, VizuRouteKind::traverse, {{75, 15}}},
        {"deeper than both ends", {stop(-2, 30)}, std::nullopt, {{100, 30}}},
        {"level leg: its start", {stop(-3, 20)}, std::nullopt, {{200, 20}}},
        {"twice the same stop", {stop(-2, 15), stop(-2, 15)}, std::nullopt, {{75, 15}}},
        {"outside the cave", {stop(-2, 15, false)}, std::nullopt, {}},
        {"leg beyond the line", {stop(-4, 15), stop(0, 15)}, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        // Input and result are shared by all cases, so an empty kind has to be written too, or the
        // traverse would carry over into the cases after it.
        input.vizu.mutate().routeKind = c.kind;
        result.plan.steps = c.steps;
        std::vector<std::pair<double, double>> got;
        for (const auto& m : marksOf(input, result, MarkKind::vizuStop)) {
            got.emplace_back(m.distanceM, m.depthM);
            EXPECT_EQ(m.label, Units::format(m.depthM, UnitQuantity::depth)) << c.name;
        }
        EXPECT_EQ(got, c.stops) << c.name;
    }
    // Units change the label alone: the mark's depth stays in metres, and 15 m × 3.28 = 49.2 is
    // shown as 49.
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    input.vizu.mutate().routeKind.reset();
    result.plan.steps = {stop(-2, 15)};
    const auto feet = marksOf(input, result, MarkKind::vizuStop);
    EXPECT_EQ(feet[0].depthM, 15);
    EXPECT_EQ(feet[0].label, "49 " + Units::label(UnitQuantity::depth));
}

TEST(VizuSection, WorstCase) {
    const PlanInput input = sectionInput();
    Vizu::VizuResult result = resultOf(input);
    result.outOfGas =
        std::vector<Vizu::ScenarioRow>{{.point = 1, .distanceM = 50, .depthM = 10},
                                       {.point = 2, .distanceM = 100, .depthM = 20, .worst = true},
                                       {.point = 3, .distanceM = 200, .depthM = 20, .worst = true}};
    // Two rows are flagged as worst, and the first of them in list order gives the single mark.
    EXPECT_EQ(marksOf(input, result, MarkKind::worst),
              (std::vector<Mark>{{MarkKind::worst, 100, 20, ""}}));
    // A bailout list is searched alone, even without a worst row.
    result.bailout = std::vector<Vizu::ScenarioRow>{{.point = 1, .distanceM = 50}};
    EXPECT_TRUE(marksOf(input, result, MarkKind::worst).empty());
}

} // namespace

} // namespace ostrakel_tests::vizu_section_test_cpp
