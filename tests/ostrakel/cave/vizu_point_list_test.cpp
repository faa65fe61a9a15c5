// The point list's rows, its depth parser and its depth edits.
#include "ostrakel/cave/vizu_point_list.hpp"

#include "ostrakel/cave/vizu_plan.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedUnits;

namespace {

using Range = VizuPointList::Range;

TEST(VizuPointList, RowsOfAnUndrawnLine) {
    const auto rows = VizuPointList::rows(caveInput({{0, 5}, {10, 8}, {11, 9}, {40, 12}}));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(rows[0].distanceRange);
    EXPECT_EQ(rows[1].distanceRange, (Range{1, 10}));
    EXPECT_EQ(rows[2].distanceRange, (Range{11, 39}));
    EXPECT_EQ(rows[3].distanceRange, (Range{12, 20000}));
    for (const auto& row : rows) {
        EXPECT_EQ(row.depthRange, (Range{0, 300})) << row.index;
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
    EXPECT_FALSE(VizuPointList::setDepth(input, 3, 10));
    EXPECT_FALSE(VizuPointList::setDepth(input, -1, 10));

    const auto cleared = VizuPointList::clearDepth(input, 1);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->vizu->points[1].depthM, 0);
    EXPECT_FALSE(cleared->vizu->points[1].depthKnown);
}

TEST(VizuPointList, DepthEditsReachThePhotoDraft) {
    PlanInput input = caveInput({{0, 5}, {50, 10}, {100, 15}});
    VizuPhotoPlan::Draft draft;
    for (const auto& point : input.vizu->points) {
        draft.points.push_back({.pointId = point.id, .depth = {.v = point.depthM}});
    }
    input.vizu.mutate().photoPlan = draft;

    const auto set = VizuPointList::setDepth(input, 1, 22);
    ASSERT_TRUE(set && set->vizu->photoPlan);
    const auto& points = set->vizu->photoPlan->points;
    EXPECT_EQ(points[1].depth,
              (VizuPhotoPlan::Value{
                  .v = 22.0, .origin = VizuPhotoPlan::Origin::user, .confirmed = true}));
    EXPECT_EQ(points[0], draft.points[0]);
    EXPECT_EQ(points[2], draft.points[2]);

    const auto cleared = VizuPointList::clearDepth(*set, 1);
    ASSERT_TRUE(cleared && cleared->vizu->photoPlan);
    EXPECT_EQ(cleared->vizu->photoPlan->points[1].depth,
              (VizuPhotoPlan::Value{.origin = VizuPhotoPlan::Origin::user, .confirmed = false}));
    // Letter case counts when the draft point is looked up.
    EXPECT_FALSE(VizuPointList::photoPoint(*input.vizu, "p1"));
    EXPECT_TRUE(VizuPointList::photoPoint(*input.vizu, "P1"));
}

} // namespace
