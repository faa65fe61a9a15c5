// The cave route form's edit rules: current tags, quick line, marks and zones.
#include "ostrakel/cave/route/vizu_route_rows.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace ostrakel_tests::vizu_route_rows_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using VizuEdit::Current;
using VizuEdit::Strength;

namespace {

// Swaps only the points of the ocLine plan, so its gases and settings stay as they were. The
// middle point lies at a third of the target, and distances rise only for a targetM above zero:
// 300 gives points at 0, 100 and 300 m.
PlanInput lineTo(double targetM) {
    auto input = ocLine();
    input.vizu.mutate().points = lineOf({{0, 5}, {targetM / 3, 15}, {targetM, 25}}).points;
    return input;
}

} // namespace

TEST(VizuRouteRows, CurrentTagsRoundTripAndReadTolerantly) {
    const auto tags = VizuRouteRows::currentTags();
    // Stops the test here on a wrong count, because tags[6] is read below.
    ASSERT_EQ(tags.size(), 7U);
    EXPECT_EQ(tags.front(), "none");
    EXPECT_EQ(tags[6], "againstOut.strong");
    // A copy of the point, never written in the loop, so no tag is tested on top of the current
    // set by the one before.
    auto point = ocLine().vizu->points[1];
    for (const auto& tag : tags) {
        SCOPED_TRACE(tag);
        // Each tag goes through parseCurrentTag, withCurrent and currentTag and must come back
        // unchanged. A tag that is offered but not understood would fail here.
        const auto [current, strength] = VizuRouteRows::parseCurrentTag(tag);
        const auto with = VizuEdit::withCurrent(point, current, strength);
        EXPECT_EQ(VizuRouteRows::currentTag(with), tag);
    }
    struct Case {
        const char* tag;
        Current current;
        Strength strength;
    };
    // A missing or unknown strength reads as medium, while an unknown direction reads as none. The
    // two parts are judged apart, so "sideways.strong" loses its direction but keeps strong.
    const Case cases[] = {
        {"againstIn.weak", Current::againstIn, Strength::weak},
        {"againstIn", Current::againstIn, Strength::medium},
        {"againstOut.gale", Current::againstOut, Strength::medium},
        {"sideways.strong", Current::none, Strength::strong},
        {"", Current::none, Strength::medium},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(VizuRouteRows::parseCurrentTag(c.tag), std::pair(c.current, c.strength));
    }
}

TEST(VizuRouteRows, QuickLineTakesTheEntryAsMaximumWhenDeeper) {
    // The first depth, 20, is larger than the second, 10, so the line must go down to 20 and not
    // stop at 10. The last argument is the distance of the target.
    const auto input = VizuRouteRows::quickLine(ocLine(), 20, 10, 300);
    ASSERT_TRUE(input.vizu);
    double deepest = 0;
    for (const auto& point : input.vizu->points) {
        deepest = std::max(deepest, point.depthM);
    }
    EXPECT_DOUBLE_EQ(deepest, 20);
    EXPECT_DOUBLE_EQ(input.vizu->target().distanceM, 300);
}

TEST(VizuRouteRows, MarkStepBelowFiveMetresStoresNone) {
    // Five is the smallest step that is stored: 4 and 0 give no step, while 5 and 120 are kept as
    // typed.
    const std::pair<double, std::optional<double>> cases[] = {
        {4, std::nullopt}, {5, 5.0}, {120, 120.0}, {0, std::nullopt}};
    for (auto [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(VizuRouteRows::setMarkStep(ocLine(), typed).vizu->lineMarkStepM, stored);
    }
    auto input = ocLine();
    // A step is set first so that ignoring NaN can be told from clearing the step: the result must
    // still hold 50.
    input.vizu.mutate().lineMarkStepM = 50;
    EXPECT_EQ(VizuRouteRows::setMarkStep(input, std::numeric_limits<double>::quiet_NaN()), input);
}

TEST(VizuRouteRows, AddedMarksAndZonesSitAtHalfTheTarget) {
    struct Case {
        double target;
        double mark;
        double zoneFrom;
        double zoneTo;
    };
    // Half the target is rounded to whole metres and the zone runs 20 m on from there, cut off at
    // the target. For 301, 150.5 becomes 151 and the zone ends at 171; for 30, 15 + 20 = 35 is cut
    // to 30.
    const Case cases[] = {
        {301, 151, 151, 171},
        {300, 150, 150, 170},
        {30, 15, 15, 30},
        {100, 50, 50, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto input = lineTo(c.target);
        // Comparing with a list of one also shows that the line had no marks before.
        EXPECT_EQ(VizuRouteRows::addMark(input).vizu->lineMarks, std::vector<double>{c.mark});
        const auto zoned = VizuRouteRows::addZone(input);
        ASSERT_EQ(zoned.vizu->stageZones.size(), 1U);
        EXPECT_EQ(zoned.vizu->stageZones[0],
                  (StageZone{.fromM = c.zoneFrom, .toM = c.zoneTo, .kind = StageZoneKind::noPass}));
    }
}

TEST(VizuRouteRows, ListsStopAtTheirLimits) {
    auto input = lineTo(300);
    // The list is filled with equal marks up to the limit, so addMark has to leave its length
    // alone.
    input.vizu.mutate().lineMarks.assign(VizuRouteRows::maxMarks, 10.0);
    EXPECT_EQ(VizuRouteRows::addMark(input).vizu->lineMarks.size(), VizuRouteRows::maxMarks);
    // With one place free the mark must go in, which shows that the limit itself is an allowed
    // length.
    input.vizu.mutate().lineMarks.resize(VizuRouteRows::maxMarks - 1);
    EXPECT_EQ(VizuRouteRows::addMark(input).vizu->lineMarks.size(), VizuRouteRows::maxMarks);
    input.vizu.mutate().stageZones.assign(VizuRouteRows::maxZones, StageZone{});
    EXPECT_EQ(VizuRouteRows::addZone(input).vizu->stageZones.size(), VizuRouteRows::maxZones);
}

TEST(VizuRouteRows, ZoneEndsKeepTheirOrder) {
    auto input = lineTo(300);
    input.vizu.mutate().stageZones = {{.fromM = 100, .toM = 150, .kind = StageZoneKind::noPass}};
    struct Case {
        const char* name;
        bool from;
        double typed;
        double expectFrom;
        double expectTo;
    };
    // An end typed past the other end takes that end along instead of swapping the two. A start of
    // 180 on the zone from 100 to 150 gives 180 to 180, a zone of no length.
    const Case cases[] = {
        {"start inside", true, 120, 120, 150},
        {"start beyond the end", true, 180, 180, 180},
        {"end inside", false, 130, 100, 130},
        {"end before the start", false, 80, 80, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both setters return a new plan, so each case starts again from the zone of 100 to 150.
        const auto out = c.from ? VizuRouteRows::setZoneFrom(input, 0, c.typed)
                                : VizuRouteRows::setZoneTo(input, 0, c.typed);
        EXPECT_DOUBLE_EQ(out.vizu->stageZones[0].fromM, c.expectFrom);
        EXPECT_DOUBLE_EQ(out.vizu->stageZones[0].toM, c.expectTo);
    }
}

TEST(VizuRouteRows, EditsOfIndicesOutsideTheListChangeNothing) {
    auto input = lineTo(300);
    input.vizu.mutate().lineMarks = {10};
    input.vizu.mutate().stageZones = {{.fromM = 10, .toM = 20, .kind = StageZoneKind::noDrop}};
    // Compares both lists after every edit, so a mark edit that disturbed the zones would be
    // noticed too.
    const auto same = [&](const PlanInput& out) {
        EXPECT_EQ(out.vizu->lineMarks, input.vizu->lineMarks);
        EXPECT_EQ(out.vizu->stageZones, input.vizu->stageZones);
    };
    // Both lists hold one entry, so index 1 is the first one outside; 3 and 5 lie further out.
    same(VizuRouteRows::setMark(input, 3, 50));
    same(VizuRouteRows::removeMark(input, 1));
    same(VizuRouteRows::setZoneFrom(input, 1, 50));
    same(VizuRouteRows::setZoneTo(input, 5, 50));
    same(VizuRouteRows::setZoneKind(input, 1, StageZoneKind::noPass));
    same(VizuRouteRows::removeZone(input, 1));
    // Removing the last entries leaves empty lists.
    const auto emptied = VizuRouteRows::removeZone(VizuRouteRows::removeMark(input, 0), 0);
    EXPECT_TRUE(emptied.vizu->lineMarks.empty());
    EXPECT_TRUE(emptied.vizu->stageZones.empty());
    // Without a cave plan every edit leaves the input as it is.
    auto plain = input;
    plain.vizu = std::nullopt;
    // The whole input is compared, since there is no cave plan whose lists could be read.
    EXPECT_EQ(VizuRouteRows::addMark(plain), plain);
    EXPECT_EQ(VizuRouteRows::addZone(plain), plain);
}

} // namespace ostrakel_tests::vizu_route_rows_test_cpp
