// The cave results column's cards and marks, and the section chart's model.
#include "ostrakel/cave/edit/vizu_section_chart.hpp"
#include "ostrakel/cave/engine/vizu_results_rows.hpp"

#include "ostrakel/cave/edit/vizu_section.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_results_rows_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

using Kind = VizuEdit::MarkKind;

/// A calculated result with its turn, stages, scenarios, ranges and itinerary taken out.
Vizu::VizuResult bare() {
    // The calculation runs once, on the first call, and later calls reuse it. Since bare() returns
    // by value, each caller gets its own copy and may add stages, rows or an error without
    // touching the shared base.
    static const Vizu::VizuResult base = [] {
        auto result = calculated(ocLine(), false);
        result.turn.reset();
        result.stages.clear();
        result.outOfGas.reset();
        result.bailout.reset();
        result.bailoutRange.reset();
        result.itinerary.clear();
        // Clearing the error makes the result read as a success, so a test that needs a failed
        // plan has to set the error itself after calling bare().
        result.error.reset();
        return result;
    }();
    return base;
}

// Sets just the two flags that the card and mark rules are checked against; the other fields of
// the row keep their defaults.
Vizu::ScenarioRow scenario(bool ok, bool worst) {
    Vizu::ScenarioRow row;
    row.ok = ok;
    row.worst = worst;
    return row;
}

} // namespace

// Open circuit shows the stages card even with no stages, while a rebreather shows it only once
// the result has one. The out-of-gas card needs open circuit plus either the enabled check or rows
// already in the result; rows alone do not bring it up on a rebreather.
TEST(VizuResultsRows, StagesAndOutOfGasCardsFollowModeAndResult) {
    const auto oc = ocLine();
    const auto ccr = ccrLine();
    auto ocOff = oc;
    // Switched off on a copy, because the first case still needs oc with its check on.
    ocOff.vizu.mutate().outOfGas.enabled = false;
    const auto none = bare();
    auto withStage = bare();
    // One default-constructed stage is enough: the rebreather case turns on the list being
    // non-empty, not on what the stage holds.
    withStage.stages.emplace_back();
    auto withRows = bare();
    withRows.outOfGas = std::vector<Vizu::ScenarioRow>{scenario(true, false)};

    struct Case {
        const char* name;
        // The table points at the plans and results above instead of copying them, so those locals
        // have to stay alive and unmoved until the loop ends.
        const PlanInput* input;
        const Vizu::VizuResult* result;
        bool stages;
        bool outOfGas;
    };
    const Case cases[] = {
        {"open circuit, empty result", &oc, &none, true, true},
        {"rebreather without stages", &ccr, &none, false, false},
        {"rebreather with stages", &ccr, &withStage, true, false},
        {"rebreather with out-of-gas rows", &ccr, &withRows, false, false},
        {"open circuit, check off, no rows", &ocOff, &none, true, false},
        {"open circuit, check off, rows", &ocOff, &withRows, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VizuResultsRows::showsStages(*c.input, *c.result), c.stages);
        EXPECT_EQ(VizuResultsRows::showsOutOfGas(*c.input, *c.result), c.outOfGas);
    }
}

TEST(VizuResultsRows, RangeButtonFollowsTheBailoutMode) {
    // The three distances differ so that the expected number tells which range was read: 120 is
    // the single range, 160 the team range, and 200 belongs to a range that already reaches the
    // target and so must yield no target.
    const auto single = Vizu::RangeInfo{.distanceM = 120, .reachesTarget = false};
    const auto team = Vizu::RangeInfo{.distanceM = 160, .reachesTarget = false};
    const auto reaching = Vizu::RangeInfo{.distanceM = 200, .reachesTarget = true};
    struct Case {
        const char* name;
        bool teamMode;
        std::optional<Vizu::BailoutRange> range;
        std::optional<double> target;
    };
    // Team mode prefers the team range, so 120 and 160 give 160, and falls back to the single
    // range when there is no team range, giving 120. The chosen range alone decides: with a team
    // range that reaches the target nothing is offered, although the single range stops short at
    // 120.
    const Case cases[] = {
        {"no range", false, std::nullopt, std::nullopt},
        {"single short of the target", false, Vizu::BailoutRange{.single = single}, 120.0},
        {"single reaches", false, Vizu::BailoutRange{.single = reaching}, std::nullopt},
        {"team range ignored alone", false, Vizu::BailoutRange{.single = single, .team = team},
         120.0},
        {"team mode, team range", true, Vizu::BailoutRange{.single = single, .team = team}, 160.0},
        {"team mode without team range", true, Vizu::BailoutRange{.single = single}, 120.0},
        {"team mode, team reaches", true, Vizu::BailoutRange{.single = single, .team = reaching},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Input and result are rebuilt for each case, so neither the team flag nor the range
        // carries over to the next.
        auto input = ccrLine();
        input.vizu.mutate().bailout.team = c.teamMode;
        auto result = bare();
        result.bailoutRange = c.range;
        EXPECT_EQ(VizuResultsRows::rangeTargetM(input, result), c.target);
    }
}

TEST(VizuResultsRows, TurnCardOffersTheTargetMoveOnlyForATurnBeforeTheTarget) {
    const ScopedLanguage en("en");
    const auto input = ocLine(24, 232);
    auto result = calculated(input);
    // Fatal on purpose, since the loop below writes through result.turn.
    ASSERT_TRUE(result.turn);
    // Only beforeTarget changes between the two passes. The card and its turn lines stay in both,
    // and just the offered target comes and goes with the flag.
    for (bool before : {true, false}) {
        SCOPED_TRACE(before);
        result.turn->beforeTarget = before;
        const auto card = VizuResultsRows::turnCard(input, result);
        ASSERT_TRUE(card);
        EXPECT_FALSE(card->turnLines.empty());
        EXPECT_EQ(card->targetM.has_value(), before);
        if (before) {
            // Dereferenced only in the pass where a target is expected. The offer is the turn's
            // own maximum penetration, not a rounded or shortened distance.
            EXPECT_DOUBLE_EQ(*card->targetM, result.turn->maxPenetrationM);
        }
    }
    // A result with nothing to say about the turn has no card.
    EXPECT_FALSE(VizuResultsRows::turnCard(input, bare()));
}

TEST(VizuResultsRows, SmallRules) {
    // The position of the mark decides: a line ending in ✗ is a failure, while the same sign at
    // the front, or an empty line, is not.
    EXPECT_TRUE(VizuResultsRows::lostLineFails("Stage 1 lost at P2 ✗"));
    EXPECT_FALSE(VizuResultsRows::lostLineFails("✗ marks a failure, stage 1 ok"));
    EXPECT_FALSE(VizuResultsRows::lostLineFails(""));

    // In each expected pair the first flag follows worst and the second is the opposite of ok. The
    // row (ok false, worst true) gives {true, true}, and the row that is both ok and worst gives
    // {true, false}.
    const auto marks = VizuResultsRows::scenarioMarks(
        {scenario(true, false), scenario(false, true), scenario(true, true)});
    const std::vector<VizuResultsRows::RowMark> expected{
        {false, false}, {true, true}, {true, false}};
    EXPECT_EQ(marks, expected);

    // The height grows by 24 per step on top of 36, with the step count held between 3 and 30. Ten
    // steps give 10 × 24 + 36 = 276; 0 and 1 count as 3 and give 108; 45 counts as 30 and gives
    // 756.
    const std::pair<std::size_t, int> heights[] = {{0, 108},  {1, 108},  {3, 108},
                                                   {10, 276}, {30, 756}, {45, 756}};
    for (auto [steps, height] : heights) {
        EXPECT_EQ(VizuResultsRows::runtimeTableHeight(steps), height) << steps;
    }

    // The expected texts below are English literals, so the language is fixed until the test ends.
    const ScopedLanguage en("en");
    // Without a progress pair the text has no numbers; with one, the first number is the position
    // and the second the total.
    EXPECT_EQ(VizuResultsRows::checkingText(std::nullopt), "Checking…");
    EXPECT_EQ(VizuResultsRows::checkingText(std::pair<std::int64_t, std::int64_t>{3, 8}),
              "Checking 3 of 8…");
}

TEST(VizuSectionChart, NothingWithoutACavePlan) {
    auto input = ocLine();
    // Dropping the whole cave plan differs from having a plan without points: here there is no
    // chart, while the empty plan in the next test still gets a frame.
    input.vizu = std::nullopt;
    EXPECT_FALSE(VizuSectionChart::chart(input, nullptr));
}

TEST(VizuSectionChart, EmptyPlanDrawsTheDefaultFrameAndOnlyItsZones) {
    auto input = ocLine();
    input.vizu.mutate().points.clear();
    input.vizu.mutate().stageZones = {{.fromM = 10, .toM = 20, .kind = StageZoneKind::noDrop}};
    const auto chart = VizuSectionChart::chart(input, nullptr);
    ASSERT_TRUE(chart);
    // With no points the last distance counts as 1, and the 5 % margin makes it 1.05. The top is
    // 11.2, a default depth of 10 with a 12 % margin. The zone from 10 to 20 does not widen the
    // frame.
    EXPECT_DOUBLE_EQ(chart->xMax, 1.05);
    EXPECT_DOUBLE_EQ(chart->yTop, 11.2);
    EXPECT_TRUE(chart->marks.empty());
    EXPECT_TRUE(chart->markKinds.empty());
    EXPECT_EQ(chart->zoneKinds, std::vector<StageZoneKind>{StageZoneKind::noDrop});
    EXPECT_FALSE(chart->worstNote);
}

TEST(VizuSectionChart, Extents) {
    struct Case {
        const char* name;
        UnitSystem units;
        std::vector<std::pair<double, double>> points;
        double xMax;
        double yTop;
    };
    // The feet case is worked out in metres and then multiplied by this factor, so the margins
    // have to scale along with the unit.
    const double ft = Units::feetPerMetre;
    // The width is the last distance × 1.05 and the height the greatest depth × 1.12. For the 40 m
    // line that is 300 × 1.05 = 315 and 40 × 1.12 = 44.8. The shallow line would come to 2 × 1.12
    // = 2.24 and is raised to 3. A last point at 0.5 counts as 1, giving 1.05.
    const Case cases[] = {
        {"shallow line is 3 deep", UnitSystem::metric, {{0, 1}, {50, 2}}, 52.5, 3},
        {"40 m line", UnitSystem::metric, {{0, 5}, {300, 40}}, 315, 44.8},
        {"last point below 1 counts as 1", UnitSystem::metric, {{0, 5}, {0.5, 6}}, 1.05, 6.72},
        {"feet", UnitSystem::imperial, {{0, 5}, {100, 30}}, 105 * ft, 1.12 * 30 * ft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the chart is built, because the chart's numbers come out already converted to
        // the unit shown.
        const ScopedUnits units(c.units);
        auto input = ocLine();
        input.vizu.mutate().points = lineOf(c.points).points;
        const auto chart = VizuSectionChart::chart(input, nullptr);
        ASSERT_TRUE(chart);
        EXPECT_NEAR(chart->xMax, c.xMax, 1e-9);
        EXPECT_NEAR(chart->yTop, c.yTop, 1e-9);
        // Every depth is known here, so the line is one unbroken run, and its last entry must be
        // the last point's depth in the shown unit.
        ASSERT_EQ(chart->runs.size(), 1U);
        EXPECT_NEAR(chart->runs.back().back().second,
                    Units::display(c.points.back().second, UnitQuantity::depth, c.units), 1e-9);
    }
}

// A depth the diver has not given is never drawn as 0: the line breaks at the point, which is
// listed by name and distance, and a restriction there gets no mark at the surface.
TEST(VizuSectionChart, UnknownDepthsBreakTheLineInsteadOfSittingAtTheSurface) {
    struct Case {
        const char* name;
        std::vector<bool> known;
        std::vector<std::size_t> runSizes;
        std::vector<double> unknownX;
    };
    // Unknown points split the line into runs of neighbouring known ones. With only the second of
    // four unknown, the first stands alone and the last two form a run, so the sizes are 1 and 2,
    // and the point at 100 is listed as unknown.
    const Case cases[] = {
        {"entry and target unknown", {false, true, true, false}, {2}, {0, 300}},
        {"a point inside unknown", {true, false, true, true}, {1, 2}, {100}},
        {"all known", {true, true, true, true}, {4}, {}},
        {"nothing known", {false, false, false, false}, {}, {0, 100, 200, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = ocLine();
        input.vizu.mutate().points = lineOf({{0, 5}, {100, 20}, {200, 24}, {300, 30}}).points;
        auto& points = input.vizu.mutate().points;
        // The restriction sits on the second point, so whether the chart has a mark depends on
        // that one point's depth being known.
        points[1].kind = VizuPointKind::restriction;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!c.known[i]) {
                points[i].depthKnown = false;
                // The stored depth is zeroed too, so a chart that ignored depthKnown would draw
                // the point at 0 and fail the checks for depths above 0.
                points[i].depthM = 0;
            }
        }
        const auto chart = VizuSectionChart::chart(input, nullptr);
        ASSERT_TRUE(chart);
        std::vector<std::size_t> sizes;
        for (const auto& run : chart->runs) {
            sizes.push_back(run.size());
            for (const auto& [x, y] : run) {
                EXPECT_GT(y, 0) << "at " << x;
            }
        }
        EXPECT_EQ(sizes, c.runSizes);
        std::vector<double> xs;
        for (const auto& u : chart->unknown) {
            xs.push_back(u.x);
            EXPECT_FALSE(u.name.empty());
        }
        EXPECT_EQ(xs, c.unknownX);
        for (const auto& mark : chart->marks) {
            EXPECT_GT(mark.depthM, 0) << mark.label;
        }
        // A restriction with an unknown depth loses its mark altogether; it is not moved to some
        // other depth.
        EXPECT_EQ(chart->marks.size(), c.known[1] ? 1U : 0U);
    }

    // An assumed depth fills the unknown points as the calculation takes them.
    auto input = ocLine();
    input.vizu.mutate().points = lineOf({{0, 5}, {100, 20}, {300, 30}}).points;
    // The stored depth stays 20 while the flag says unknown. The 25 expected at the end can
    // therefore come only from the assumption, and the line stays one run of three points.
    input.vizu.mutate().points[1].depthKnown = false;
    input.vizu.mutate().depthAssumption =
        VizuDepthAssumption{.mode = VizuDepthMode::max, .depthM = 25};
    const auto chart = VizuSectionChart::chart(input, nullptr);
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->unknown.empty());
    ASSERT_EQ(chart->runs.size(), 1U);
    EXPECT_DOUBLE_EQ(chart->runs[0][1].second, 25);
}

TEST(VizuSectionChart, ShortZonesAreAtLeastOneMetreWide) {
    auto input = ocLine();
    input.vizu.mutate().stageZones = {{.fromM = 100, .toM = 100.5, .kind = StageZoneKind::noPass},
                                      {.fromM = 100, .toM = 150, .kind = StageZoneKind::noDrop},
                                      {.fromM = 80, .toM = 70, .kind = StageZoneKind::noPass}};
    const auto chart = VizuSectionChart::chart(input, nullptr);
    ASSERT_TRUE(chart);
    // A zone's end is raised to at least its start plus 1. So 100 to 100.5 becomes 100 to 101, 100
    // to 150 is left alone, and the reversed 80 to 70 becomes 80 to 81. The bands keep the plan's
    // order, and overlapping ones are not merged.
    const std::vector<VizuSectionChart::Band> expected{{100, 101, StageZoneKind::noPass},
                                                       {100, 150, StageZoneKind::noDrop},
                                                       {80, 81, StageZoneKind::noPass}};
    EXPECT_EQ(chart->bands, expected);
    // Three zones of two kinds: each kind is listed once.
    EXPECT_EQ(chart->zoneKinds,
              (std::vector<StageZoneKind>{StageZoneKind::noPass, StageZoneKind::noDrop}));
}

TEST(VizuSectionChart, FailedResultShowsThePlansOwnRestrictionsAndSumps) {
    auto input = ocLine();
    auto& points = input.vizu.mutate().points;
    points[1].kind = VizuPointKind::sump;
    points[1].name = "Sump one";
    points[2].kind = VizuPointKind::restriction;
    auto failed = bare();
    failed.error = "no route";
    // A missing result and a failed one must give the same chart, built from the plan's points
    // alone. The casts give both list entries one type, without which the loop's braced list could
    // not be deduced.
    for (const Vizu::VizuResult* result : {static_cast<const Vizu::VizuResult*>(nullptr),
                                           static_cast<const Vizu::VizuResult*>(&failed)}) {
        const auto chart = VizuSectionChart::chart(input, result);
        ASSERT_TRUE(chart);
        ASSERT_EQ(chart->marks.size(), 2U);
        EXPECT_EQ(chart->marks[0].kind, Kind::sump);
        EXPECT_EQ(chart->marks[0].label, "Sump one");
        EXPECT_EQ(chart->marks[1].kind, Kind::restriction);
        // This point was given no name of its own, so its label must equal what the plan's
        // pointName gives for index 2.
        EXPECT_EQ(chart->marks[1].label, input.vizu->pointName(2));
        EXPECT_EQ(chart->markKinds, (std::vector<Kind>{Kind::sump, Kind::restriction}));
    }
}

TEST(VizuSectionChart, CloseMarksShareOneLabel) {
    auto input = ocLine();
    input.vizu.mutate().points = lineOf({{0, 5}, {100, 20}, {102, 20.5}, {300, 30}}).points;
    auto& points = input.vizu.mutate().points;
    points[1].kind = VizuPointKind::sump;
    points[2].kind = VizuPointKind::restriction;
    const auto chart = VizuSectionChart::chart(input, nullptr);
    ASSERT_TRUE(chart);
    // The marks at 100 and 102 are too close for two labels. The list still has one entry per
    // mark: the first names both points and the second is blank, so a label can be matched to its
    // mark by index.
    ASSERT_EQ(chart->labels.size(), 2U);
    EXPECT_NE(chart->labels[0].find(input.vizu->pointName(1)), std::string::npos);
    EXPECT_NE(chart->labels[0].find(input.vizu->pointName(2)), std::string::npos);
    EXPECT_TRUE(chart->labels[1].empty());
}

TEST(VizuSectionChart, CalculatedPlanTakesTheSectionMarksInLegendOrder) {
    const auto input = ocLineWithStage();
    const auto result = calculated(input);
    ASSERT_FALSE(result.error);
    const auto section = VizuEdit::section(input, result);
    ASSERT_TRUE(section);
    const auto chart = VizuSectionChart::chart(input, &result);
    ASSERT_TRUE(chart);
    // With a successful result the marks are taken over from the section unchanged, in content and
    // order, instead of being rebuilt from the plan's points.
    EXPECT_EQ(chart->marks, section->marks);
    EXPECT_FALSE(chart->markKinds.empty());
    // Sorted by the enumerators' own order, which makes the declaration order of MarkKind the
    // legend order; moving an enumerator moves its legend entry.
    EXPECT_TRUE(std::ranges::is_sorted(chart->markKinds));
    EXPECT_EQ(chart->worstNote,
              std::ranges::any_of(section->marks, [](auto& m) { return m.kind == Kind::worst; }));
}

// Each head names its run time in the language shown: a Russian itinerary read "RT".
TEST(VizuResultsRows, ItineraryBlocksFollowTheCells) {
    for (const auto& [language, runTime] :
         {std::pair{"en", " · RT "}, std::pair{"ru", " · ран-тайм "}}) {
        SCOPED_TRACE(language);
        // Has to come before the calculation and the cells, since both sides of the comparisons
        // below are built in the language set here.
        const ScopedLanguage shown(language);
        const auto input = ocLineWithStage();
        const auto result = calculated(input);
        ASSERT_FALSE(result.itinerary.empty());
        const auto cells = VizuItinerary::cells(input, result.itinerary);
        const auto header = VizuItinerary::header();
        const auto blocks = VizuResultsRows::itineraryBlocks(input, result);
        // Fatal, because the loop uses one index for both lists.
        ASSERT_EQ(blocks.size(), cells.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(blocks[i].head, cells[i][0] + runTime + cells[i][1]);
            EXPECT_EQ(blocks[i].details[0], header[3] + ": " + cells[i][3]);
            // A dash in cell 5 means there is no note. The block then has two detail lines;
            // otherwise the note is added as a third, and lastIsNote tells that the last line is
            // one.
            EXPECT_EQ(blocks[i].details.size(), cells[i][5] == "—" ? 2U : 3U);
            EXPECT_EQ(blocks[i].lastIsNote, cells[i][5] != "—");
            // An events cell holding nothing but spaces or tabs counts as blank, and the block
            // then has no events at all, not an empty text.
            const bool blank = cells[i][2].find_first_not_of(" \t") == std::string::npos;
            EXPECT_EQ(blocks[i].events.has_value(), !blank);
        }
    }
}

} // namespace ostrakel_tests::vizu_results_rows_test_cpp
