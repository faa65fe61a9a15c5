// The point list's rows, its depth parser and its depth edits.
#include "ostrakel/cave/edit/vizu_point_list.hpp"

#include "ostrakel/caveplan/vizu_limits.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::vizu_point_list_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedUnits;

namespace {

using Range = VizuPointList::Range;

// Exercises the list that shows a cave line as rows and lets distances and depths be typed. Rows
// are derived from the plan and state what each field may hold; the setters apply those limits and
// return nothing when a value is refused. On an undrawn line a distance is just a number between
// its neighbours, but on a drawn line it has to move the drawing as well, and the stored distances
// follow the positions. Depth edits also reach the photo draft kept inside the plan. Several tests
// set the display units, which the parser and the placing of new points read.
TEST(VizuPointList, RowsOfAnUndrawnLine) {
    const auto rows = VizuPointList::rows(caveInput({{0, 5}, {10, 8}, {11, 9}, {40, 12}}));
    ASSERT_EQ(rows.size(), 4u);
    // The entry's distance is fixed, so its row offers no range and setting a distance on it is
    // refused.
    EXPECT_FALSE(rows[0].distanceRange);
    // A range keeps a metre from each neighbour: the points at 0 and 11 m leave 1 to 10.
    EXPECT_EQ(rows[1].distanceRange, (Range{1, 10}));
    EXPECT_EQ(rows[2].distanceRange, (Range{11, 39}));
    // The last point has no neighbour after it, so its upper end is the limit of the plan itself.
    EXPECT_EQ(rows[3].distanceRange, (Range{12, vizuMaxDistanceM}));
    for (const auto& row : rows) {
        EXPECT_EQ(row.depthRange, (Range{0, 300})) << row.index;
        // The entry cannot become the target, and the last point already is.
        EXPECT_EQ(row.canTarget, row.index == 1 || row.index == 2) << row.index;
        EXPECT_EQ(row.canRemove, row.index > 0) << row.index;
        EXPECT_TRUE(row.canAddAfter);
    }
    // Neighbours closer than 2 m leave the point between them without a range.
    EXPECT_FALSE(VizuPointList::rows(caveInput({{10, 5}, {11, 5}, {11.5, 5}}))[1].distanceRange);
    EXPECT_EQ(VizuPointList::rows(caveInput({{10, 5}, {11, 5}, {12, 5}}))[1].distanceRange,
              (Range{11, 11}));
    EXPECT_TRUE(VizuPointList::rows(PlanInput::sampleTech()).empty());
}

TEST(VizuPointList, TheFieldsOfferTheDistancesThePlanAccepts) {
    // The last point's field, a drawn line's fields and the plan's own check share one limit:
    // what a field offers the plan accepts, and one metre more it refuses.
    auto input = caveInput({{0, 5}, {10, 8}, {40, 12}});
    const auto rows = VizuPointList::rows(input);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_TRUE(rows[2].distanceRange);
    // The limit is read from the row and not from the constant, so the check below fails if the
    // field and the plan's validation ever drift apart.
    const double upper = rows[2].distanceRange->upper;
    EXPECT_EQ(upper, vizuMaxDistanceM);
    struct Case {
        const char* name;
        double lastM;
        bool accepted;
    };
    const Case cases[] = {{"the field's upper end", upper, true},
                          {"one metre beyond", upper + 1, false}};
    for (const auto& c : cases) {
        // The plan is copied for each case, so the refused distance does not carry over into
        // another one.
        auto plan = *input.vizu;
        plan.points.back().distanceM = c.lastM;
        EXPECT_EQ(!plan.validationError().has_value(), c.accepted) << c.name;
    }
}

TEST(VizuPointList, ParsesTypedDepths) {
    struct Case {
        const char* text;
        UnitSystem units;
        std::optional<double> want;
    };
    const Case cases[] = {
        {" 12,5 ", UnitSystem::metric, 12.5},
        {" 12,5 ", UnitSystem::imperial, 12.5 / Units::feetPerMetre},
        {"-4", UnitSystem::metric, -4.0},
        {"", UnitSystem::metric, std::nullopt},
        {"deep", UnitSystem::metric, std::nullopt},
        {"1,2,3", UnitSystem::metric, std::nullopt},
        {"inf", UnitSystem::metric, std::nullopt},
        {"nan", UnitSystem::metric, std::nullopt},
    };
    for (const auto& c : cases) {
        // The parser takes no unit argument, so the case's units have to be in force before it is
        // called.
        ScopedUnits units(c.units);
        const auto got = VizuPointList::parseDepth(c.text);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (c.want) {
            EXPECT_NEAR(*got, *c.want, 1e-12) << c.text;
        }
    }
}

TEST(VizuPointList, SetsAndClearsDepthsWithinTheRow) {
    const PlanInput input = caveInput({{0, 5}, {50, 10}, {100, 15}});
    struct Case {
        double depth;
        std::optional<double> stored;
    };
    // The range is tested before rounding. 300.01 and -0.01 would round to 300 and 0 but are
    // refused, while 299.96 is in range and is then stored as 300.
    const Case cases[] = {{300, 300.0},    {300.01, std::nullopt}, {-0.01, std::nullopt},
                          {299.96, 300.0}, {12.25, 12.3},          {NAN, std::nullopt}};
    for (const auto& c : cases) {
        const auto out = VizuPointList::setDepth(input, 1, c.depth);
        ASSERT_EQ(out.has_value(), c.stored.has_value()) << c.depth;
        if (c.stored) {
            EXPECT_EQ(out->vizu->points[1].depthM, *c.stored);
            EXPECT_TRUE(out->vizu->points[1].depthKnown);
        }
    }
    // An index past the end or below zero is refused, not moved to the nearest row.
    EXPECT_FALSE(VizuPointList::setDepth(input, 3, 10));
    EXPECT_FALSE(VizuPointList::setDepth(input, -1, 10));

    const auto cleared = VizuPointList::clearDepth(input, 1);
    ASSERT_TRUE(cleared);
    // Clearing resets the number as well as the mark, so no old depth stays behind an unknown one.
    EXPECT_EQ(cleared->vizu->points[1].depthM, 0);
    EXPECT_FALSE(cleared->vizu->points[1].depthKnown);
}

TEST(VizuPointList, DepthEditsReachThePhotoDraft) {
    PlanInput input = caveInput({{0, 5}, {50, 10}, {100, 15}});
    VizuPhotoPlan::Draft draft;
    for (const auto& point : input.vizu->points) {
        // Draft points are tied to the line by id, which is how a depth edit finds its
        // counterpart.
        draft.points.push_back({.pointId = point.id, .depth = {.v = point.depthM}});
    }
    input.vizu.mutate().photoPlan = draft;

    const auto set = VizuPointList::setDepth(input, 1, 22);
    ASSERT_TRUE(set && set->vizu->photoPlan);
    const auto& points = set->vizu->photoPlan->points;
    // A typed depth replaces the draft's value whole: it is now the user's own and counts as
    // confirmed.
    EXPECT_EQ(points[1].depth,
              (VizuPhotoPlan::Value{
                  .v = 22.0, .origin = VizuPhotoPlan::Origin::user, .confirmed = true}));
    // The neighbours are compared as a whole, so a change to any of their fields would show.
    EXPECT_EQ(points[0], draft.points[0]);
    EXPECT_EQ(points[2], draft.points[2]);

    const auto cleared = VizuPointList::clearDepth(*set, 1);
    // The second edit starts from the result of the first, so a confirmed depth is being cleared.
    // The draft value then loses its number and its confirmation but remains marked as the user's.
    ASSERT_TRUE(cleared && cleared->vizu->photoPlan);
    EXPECT_EQ(cleared->vizu->photoPlan->points[1].depth,
              (VizuPhotoPlan::Value{.origin = VizuPhotoPlan::Origin::user, .confirmed = false}));
    // Letter case counts when the draft point is looked up.
    EXPECT_FALSE(VizuPointList::photoPoint(*input.vizu, "p1"));
    EXPECT_TRUE(VizuPointList::photoPoint(*input.vizu, "P1"));
}

// Builds a line whose distances agree with its drawing: each one is the sum of the leg lengths up
// to that point, so (0,0), (30,40), (60,80) gives 0, 50 and 100 m. Tests that compare distances
// with positions rely on this. The depth is 10 m throughout.
PlanInput drawnInput(const std::vector<std::pair<double, double>>& positions) {
    PlanInput input = caveInput([&] {
        std::vector<std::pair<double, double>> line;
        double distance = 0;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            if (i > 0) {
                distance += std::hypot(positions[i].first - positions[i - 1].first,
                                       positions[i].second - positions[i - 1].second);
            }
            line.emplace_back(distance, 10);
        }
        return line;
    }());
    // Positions are added afterwards, as the fixture takes distance and depth alone. The indices
    // match because one point was made per position, in the same order.
    auto& points = input.vizu.mutate().points;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        points[i].x = positions[i].first;
        points[i].y = positions[i].second;
    }
    return input;
}

TEST(VizuPointList, SetsDistancesOnAnUndrawnLine) {
    const PlanInput input = caveInput({{0, 5}, {10, 8}, {20, 9}});
    struct Case {
        std::int64_t index;
        double distance;
        std::optional<double> stored;
    };
    // The point at 10 m lies between 0 and 20, so 1 and 19 are the inclusive ends of its range;
    // 0.5 and 19.5 fall outside. Accepted values are kept to a tenth, so 12.34 gives 12.3.
    const Case cases[] = {{1, 1, 1.0},
                          {1, 19, 19.0},
                          {1, 12.34, 12.3},
                          {1, 19.5, std::nullopt},
                          {1, 0.5, std::nullopt},
                          {0, 5, std::nullopt},
                          {1, NAN, std::nullopt},
                          {1, INFINITY, std::nullopt},
                          {3, 5, std::nullopt}};
    for (const auto& c : cases) {
        const auto out = VizuPointList::setDistance(input, c.index, c.distance);
        ASSERT_EQ(out.has_value(), c.stored.has_value()) << c.index << " " << c.distance;
        if (c.stored) {
            EXPECT_EQ(out->vizu->points[1].distanceM, *c.stored);
        }
    }
}

TEST(VizuPointList, SlidesADrawnPointAndTheRestOfTheLine) {
    const PlanInput input = drawnInput({{0, 0}, {30, 40}, {60, 80}});
    // The point slides back along its 50 m leg to the half, from (30, 40) to (15, 20). The point
    // after it shifts by the same (-15, -20), so the second leg keeps its 50 m and the line ends
    // at 75 m.
    const auto out = VizuPointList::setDistance(input, 1, 25);
    ASSERT_TRUE(out);
    const auto& points = pointsOf(*out);
    EXPECT_EQ(points[1].x, 15.0);
    EXPECT_EQ(points[1].y, 20.0);
    EXPECT_EQ(points[2].x, 45.0);
    EXPECT_EQ(points[2].y, 60.0);
    EXPECT_EQ(distancesOf(*out), (std::vector<double>{0, 25, 75}));
    // Moving onto the point before it would leave a leg under 1 m.
    EXPECT_FALSE(VizuPointList::setDistance(input, 1, 0.5));
}

TEST(VizuPointList, ATypedPenetrationMovesTheDrawingWithIt) {
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> drawn;
        double metres;
        std::optional<std::vector<std::pair<double, double>>> want;
    } cases[] = {
        // "Draw by hand" on the empty line puts both ends on one spot.
        {"both ends on one spot", {{0, 0}, {0, 0}}, 900, {{{0, 0}, {900, 0}}}},
        {"the end slides along its leg",
         {{0, 0}, {30, 40}, {30, 100}},
         200,
         {{{0, 0}, {30, 40}, {30, 190}}}},
        {"the end slides back to short of it",
         {{0, 0}, {30, 40}, {30, 100}},
         55,
         {{{0, 0}, {30, 40}, {30, 45}}}},
        {"a line shorter than its points keeps its shape",
         {{0, 0}, {30, 40}, {30, 100}},
         40,
         {{{0, 0}, {10.9, 14.5}, {10.9, 36.4}}}},
        {"legs under 1 m are refused", {{0, 0}, {30, 40}, {30, 100}}, 1, std::nullopt},
        {"nothing to end at", {{0, 0}, {30, 40}}, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        PlanInput input = drawnInput(c.drawn);
        const auto out = VizuPointList::setDrawnPenetration(input, c.metres);
        ASSERT_EQ(out.has_value(), c.want.has_value()) << c.name;
        // A refused case has no plan to look at, and the check above has already confirmed the
        // refusal.
        if (!out) {
            continue;
        }
        const auto& points = pointsOf(*out);
        ASSERT_EQ(points.size(), c.want->size()) << c.name;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // A missing coordinate turns into -1, which none of the cases expect, so it fails the
            // comparison instead of throwing.
            EXPECT_NEAR(points[i].x.value_or(-1), (*c.want)[i].first, 0.05) << c.name << " " << i;
            EXPECT_NEAR(points[i].y.value_or(-1), (*c.want)[i].second, 0.05) << c.name << " " << i;
        }
        // The distances are the drawing's, and the line ends where it was typed.
        EXPECT_NEAR(points.back().distanceM, c.metres, 0.05) << c.name;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const double leg =
                std::hypot(*points[i].x - *points[i - 1].x, *points[i].y - *points[i - 1].y);
            EXPECT_NEAR(points[i].distanceM - points[i - 1].distanceM, leg, 0.1) << c.name;
        }
    }
    // An undrawn line is the typed distance's own business.
    EXPECT_FALSE(VizuPointList::setDrawnPenetration(caveInput({{0, 5}, {100, 10}}), 200));
    // Drawn by hand, then typed: a point after the entry lands midway.
    const auto typed = VizuPointList::setDrawnPenetration(drawnInput({{0, 0}, {0, 0}}), 900);
    ASSERT_TRUE(typed);
    // The new point goes to half of 900 m, which works because the typed penetration also moved
    // the drawing's end away from the entry.
    const auto added = VizuPointList::addPointAfter(*typed, 0);
    ASSERT_EQ(pointsOf(added).size(), 3u);
    EXPECT_NEAR(pointsOf(added)[1].distanceM, 450, 0.05);
}

TEST(VizuPointList, AddsAPointAfterAnother) {
    // Finds the added point by its id, since an insertion shifts the indices of the points after
    // it. If several ids were new, the last one would be returned.
    const auto newPoint = [](const PlanInput& before, const PlanInput& after) {
        std::optional<VizuPoint> found;
        for (const auto& p : pointsOf(after)) {
            bool old = false;
            for (const auto& q : pointsOf(before)) {
                old = old || q.id == p.id;
            }
            if (!old) {
                found = p;
            }
        }
        return found;
    };
    {
        const PlanInput input = caveInput({{0, 5}, {10, 8}, {14, 9}, {120, 12}});
        const auto middle = VizuPointList::addAfter(input, 1);
        ASSERT_TRUE(middle);
        const auto added = newPoint(input, *middle);
        ASSERT_TRUE(added);
        // Halfway between 10 and 14 m. The depth is left unknown and is not interpolated, unlike
        // when a point is added by distance in VizuHit.
        EXPECT_EQ(added->distanceM, 12);
        EXPECT_EQ(added->depthM, 0);
        EXPECT_FALSE(added->depthKnown);
        const auto end = VizuPointList::addAfter(input, 3);
        ASSERT_TRUE(end);
        // After the last point there is no middle, so the line is carried on by 50 m, from 120 to
        // 170.
        EXPECT_EQ(newPoint(input, *end)->distanceM, 170);
        EXPECT_FALSE(newPoint(input, *end)->depthKnown);
    }
    // The leg of 1.5 m has no place a metre from both ends.
    EXPECT_FALSE(VizuPointList::addAfter(caveInput({{0, 5}, {10, 8}, {11.5, 9}}), 1));
    {
        const PlanInput drawn = drawnInput({{0, 0}, {30, 40}});
        const auto out = VizuPointList::addAfter(drawn, 1);
        ASSERT_TRUE(out);
        ASSERT_EQ(pointsOf(*out).size(), 3u);
        // The 50 m continue in the direction of the last leg: (30, 40) is 50 m from the entry, so
        // the new end is twice as far out.
        EXPECT_NEAR(pointsOf(*out)[2].x.value_or(-1), 60, 1e-9);
        EXPECT_NEAR(pointsOf(*out)[2].y.value_or(-1), 80, 1e-9);
    }
    {
        // A lone point gives no direction either, so the new one goes 50 m along x.
        const auto out = VizuPointList::addAfter(drawnInput({{5, 5}}), 0);
        ASSERT_TRUE(out);
        ASSERT_EQ(pointsOf(*out).size(), 2u);
        EXPECT_NEAR(pointsOf(*out)[1].x.value_or(-1), 55, 1e-9);
        EXPECT_NEAR(pointsOf(*out)[1].y.value_or(-1), 5, 1e-9);
    }
    // The points are 10 m apart, which leaves room on each leg, so it is the number of points that
    // causes the refusal.
    std::vector<std::pair<double, double>> full;
    for (int i = 0; i < 31; ++i) {
        full.emplace_back(i * 10.0, 5);
    }
    const PlanInput crowded = caveInput(full);
    EXPECT_FALSE(VizuPointList::addAfter(crowded, 10));
    // The two calls report a refusal differently: addAfter returns nothing, while addPointAfter
    // always returns a plan, here still with 31 points.
    EXPECT_EQ(pointsOf(VizuPointList::addPointAfter(crowded, 10)).size(), 31u);
}

TEST(VizuPointList, APointAddedInTheMiddleReadsTheRoundFigureOfTheDiversUnits) {
    const auto figure = [](double metres) { return Units::number(metres, UnitQuantity::depth, 0); };
    // Lines as typed in feet (to the tenth of a metre) and in metres.
    const struct {
        const char* name;
        UnitSystem units;
        double toM;
        std::string middle;
    } cases[] = {
        {"2 000 ft", UnitSystem::imperial, 609.6, "1000"},
        {"1 000 ft", UnitSystem::imperial, 304.8, "500"},
        {"333 ft", UnitSystem::imperial, 101.5, "167"},
        {"600 m", UnitSystem::metric, 600, "300"},
        {"25 m", UnitSystem::metric, 25, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The units must be set before the point is added, because they decide where it lands as
        // well as how its distance is shown.
        const ScopedUnits units(c.units);
        const PlanInput input = caveInput({{0, 5}, {c.toM, 25}});
        const auto added = VizuPointList::addAfter(input, 0);
        ASSERT_TRUE(added);
        ASSERT_EQ(pointsOf(*added).size(), 3u);
        const VizuPoint& middle = pointsOf(*added)[1];
        std::string shown = figure(middle.distanceM);
        // Everything but digits is removed, so a group mark in 1000 does not affect the
        // comparison.
        std::erase_if(shown, [](char ch) { return ch < '0' || ch > '9'; });
        EXPECT_EQ(shown, c.middle) << middle.distanceM;
        EXPECT_FALSE(middle.depthKnown);
    }
}

TEST(VizuPointList, StretchesThePlaceholderLine) {
    const PlanInput placeholder = caveInput({{0, 0}, {0, 0}});
    // Index 5 does not exist on this line, but the placeholder is handled before the index
    // matters. Its second point is moved out to 50 m and no third one is added.
    const PlanInput out = VizuPointList::addPointAfter(placeholder, 5);
    ASSERT_EQ(pointsOf(out).size(), 2u);
    EXPECT_EQ(pointsOf(out)[1].distanceM, 50);
    EXPECT_EQ(pointsOf(out)[1].depthM, 0);
    EXPECT_FALSE(pointsOf(out)[1].depthKnown);
    // Stretching changes the distance alone; the line stays undrawn.
    EXPECT_FALSE(pointsOf(out)[1].x);
}

} // namespace

} // namespace ostrakel_tests::vizu_point_list_test_cpp
