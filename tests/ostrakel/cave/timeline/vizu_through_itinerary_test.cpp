// The through-trip itinerary over hand-made point rows: order, events, carried and left stages.
#include "ostrakel/cave/timeline/vizu_through_internal.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/planning.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_through_itinerary_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using VizuItinerary::Carried;
using VizuItinerary::Ev;
using VizuItinerary::Kind;
using VizuItinerary::Left;
using VizuItinerary::Row;

namespace {

/// A result whose point i is reached at 10 × i minutes with pressures `bars[i]`, surfacing at
/// `runtimeMin` after `steps`.
Vizu::VizuResult resultOf(const PlanInput& input, const std::vector<std::vector<double>>& bars,
                          double runtimeMin, std::vector<PlanStep> steps = {},
                          std::vector<GasUsage> usage = {}) {
    // The failure only supplies a plan to fill in; its error is cleared at once, so the result
    // counts as a success.
    Vizu::VizuResult r{.plan = Planning::failure(input, ""), .input = input};
    r.plan.error.reset();
    r.plan.runtimeMin = runtimeMin;
    r.plan.steps = std::move(steps);
    r.plan.gasUsage = std::move(usage);
    const VizuPlan& cave = *input.vizu;
    // The pressures set the number of rows, so there may be no more of them than the line has
    // points.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const auto index = static_cast<std::int64_t>(i);
        Vizu::PointRow row;
        row.index = index;
        row.name = cave.pointName(index);
        row.distanceM = cave.points[i].distanceM;
        row.depthM = cave.points[i].depthM;
        // Arrival and departure are the same minute, so no time passes at a point: P3 is reached
        // and left at 30.
        row.rtIn = row.rtOut = 10.0 * static_cast<double>(i);
        row.barIn = row.barOut = bars[i];
        r.points.push_back(std::move(row));
    }
    return r;
}

// The runtime is the minute the step ends, not the one it starts: 2 minutes with runtime 12 cover
// 10 to 12.
PlanStep stepOn(std::int64_t cylinder, double minutes, double runtime) {
    return PlanStep(0, StepKind::level, 6, 6, minutes, runtime, cylinder, "", 0, 0, 0, false);
}

// Keeps the row's order and drops the pressures, for tests that ask only which cylinders the diver
// has.
std::vector<std::int64_t> carriedOf(const Row& row) {
    std::vector<std::int64_t> out;
    for (const Carried& c : row.carried) {
        out.push_back(c.cylinder);
    }
    return out;
}

std::vector<Row> itineraryOf(const PlanInput& input, const Vizu::VizuResult& result) {
    return VizuThrough::detail::itinerary(input, *input.vizu, result);
}

// A circuit ends where it began, so a stage left at P0 is within reach again at the last point. It
// is never breathed, and its pressure stays at 200 bar throughout.
TEST(VizuThroughItinerary, CircuitCollectsTheEntryStageOnItsWayOut) {
    struct Case {
        const char* name;
        bool cached;
        Kind atEntry;
        Kind atEnd;
    };
    const Case cases[] = {{"left at the entry", false, Kind::deposit, Kind::available},
                          {"cached outside", true, Kind::cache, Kind::cache}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VizuPlan cave = lineOf({{0, 5}, {100, 10}, {200, 5}});
        cave.routeKind = VizuRouteKind::circuit;
        cave.stages = {stageOn(1, "P0")};
        // Setting a cache depth is all that separates the two cases; it changes the event's kind
        // at both ends but not what is carried or left.
        if (c.cached) {
            cave.stages[0].externalCacheDepthM = 6;
        }
        const PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200),
                                         cylinderOf(1, GasRole::deco, Gas::nitrox(50), 7, 200)},
                                        cave);
        const auto result = resultOf(input, {{200, 200}, {170, 200}, {140, 200}}, 45);
        const auto rows = itineraryOf(input, result);
        // Three points and a closing row for the surface.
        ASSERT_EQ(rows.size(), 4u);
        // The stage is put down before the dive starts on the back gas, so its event comes first.
        EXPECT_EQ(rows[0].events,
                  (std::vector<Ev>{{c.atEntry, 1, 200.0, {}}, {Kind::start, 0, 200.0, {}}}));
        // Cylinder 1 lies at point 0 with 200 bar.
        EXPECT_EQ(rows[0].left, (std::vector<Left>{{1, 0, 200}}));
        EXPECT_EQ(carriedOf(rows[0]), (std::vector<std::int64_t>{0}));
        EXPECT_EQ(carriedOf(rows[1]), (std::vector<std::int64_t>{0}));
        EXPECT_TRUE(rows[1].events.empty());
        EXPECT_EQ(rows[2].leg, 2);
        EXPECT_EQ(rows[2].events, (std::vector<Ev>{{c.atEnd, 1, 200.0, {}}}));
        // The pick-up takes effect in its own row: the stage is carried here already and the list
        // of left stages is empty.
        EXPECT_EQ(carriedOf(rows[2]), (std::vector<std::int64_t>{0, 1}));
        EXPECT_TRUE(rows[2].left.empty());
        EXPECT_EQ(rows[3].leg, 3);
        EXPECT_EQ(carriedOf(rows[3]), (std::vector<std::int64_t>{0, 1}));
    }
}

// A traverse surfaces elsewhere, so the stage dropped at P2 stays in the left list to the end,
// with the pressure it had there.
TEST(VizuThroughItinerary, StageDroppedOnATraverseIsNeverCarriedAgain) {
    VizuPlan cave = lineOf({{0, 5}, {100, 10}, {200, 15}, {300, 15}});
    cave.routeKind = VizuRouteKind::traverse;
    cave.stages = {stageOn(1, "P2")};
    const PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200),
                                     cylinderOf(1, GasRole::bottom, Gas::air, 10, 200)},
                                    cave);
    Vizu::VizuResult result = resultOf(input, {{200, 200}, {200, 170}, {200, 140}, {160, 140}}, 50);
    Vizu::StageInfo info;
    // Differs from the 140 bar in the point row, so the drop event shows whether both figures come
    // from their own source: the actual pressure and the rule's.
    info.ruleBar = 133.5;
    result.stages = {info};
    const auto rows = itineraryOf(input, result);
    ASSERT_EQ(rows.size(), 5u);
    // The stage is breathed in to P2, the back gas from there on.
    EXPECT_EQ(rows[0].events, (std::vector<Ev>{{Kind::start, 1, 200.0, {}}}));
    EXPECT_TRUE(rows[1].events.empty());
    EXPECT_EQ(rows[2].events,
              (std::vector<Ev>{{Kind::drop, 1, 140.0, 133.5}, {Kind::switchTo, 0, 200.0, {}}}));
    // A point's row names the cylinder breathed from there on, so P2 already shows the back gas.
    // The last point and the surface have no leg after them and show -1.
    const std::vector<std::int64_t> breathing{1, 1, 0, -1, -1};
    const std::vector<Left> atP2{{1, 2, 140}};
    const std::vector<std::int64_t> both{0, 1};
    const std::vector<std::int64_t> backOnly{0};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].breathing, breathing[i]);
        // The drop counts from its own row, index 2, not from the next one.
        const bool dropped = i >= 2;
        EXPECT_EQ(carriedOf(rows[i]), dropped ? backOnly : both);
        EXPECT_EQ(rows[i].left, dropped ? atP2 : std::vector<Left>{});
    }
    EXPECT_EQ(rows[3].leg, 2);
    // P3 is reached at 3 × 10 minutes, while the surface row below takes its time from the plan's
    // runtime.
    EXPECT_EQ(rows[3].rt, 30);
    EXPECT_EQ(rows[4].rt, 50);
    EXPECT_EQ(rows[4].events, (std::vector<Ev>{{Kind::surface, -1, {}, {}}}));
}

// The single point is both entry and exit. It must come out once, as leg 2 of the way out, and not
// a second time as a start row; the surface row follows and belongs to no point.
TEST(VizuThroughItinerary, OnePointLineIsItsOwnLastRow) {
    VizuPlan cave = lineOf({{0, 5}});
    cave.routeKind = VizuRouteKind::traverse;
    const PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200)}, cave);
    const auto rows = itineraryOf(input, resultOf(input, {{200}}, 8));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].leg, 2);
    EXPECT_EQ(rows[0].point, 0);
    EXPECT_EQ(rows[0].breathing, -1);
    EXPECT_EQ(rows[1].leg, 3);
    EXPECT_EQ(rows[1].point, -1);
}

// The two sides are breathed in turn but count as one supply, so the list of gases to come names
// the pair by cylinder 0. The pressures at the end are still given for both sides.
TEST(VizuThroughItinerary, SidemountPairIsBookedOnItsFirstSide) {
    VizuPlan cave = lineOf({{0, 5}, {100, 10}});
    cave.routeKind = VizuRouteKind::traverse;
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200),
                               cylinderOf(1, GasRole::bottom, Gas::air, 12, 190),
                               cylinderOf(2, GasRole::deco, Gas::nitrox(50), 7, 200)},
                              cave);
    input.settings.ocConfiguration = EquipmentConfiguration::sidemount;
    // After P1 at 10 minutes: the second side, the first, EAN50 twice, then an empty step.
    const std::vector<PlanStep> steps{stepOn(1, 5, 10), stepOn(1, 2, 12), stepOn(0, 1, 13),
                                      stepOn(2, 3, 16), stepOn(2, 1, 17), stepOn(0, 0, 18)};
    // The pair has one usage entry: 1200 L from 2 × 12 L is 50 bar. The first side ends at 200 -
    // 50 = 150 and the second, which has no entry, at 190 - 50 = 140.
    const std::vector<GasUsage> usage{GasUsage(0, "Air", 1200, 50, 150, true),
                                      GasUsage(2, "EAN50", 140, 20, 180, true)};
    const auto rows =
        itineraryOf(input, resultOf(input, {{200, 190, 200}, {170, 160, 200}}, 20, steps, usage));
    ASSERT_EQ(rows.size(), 3u);
    // The step that ends at 10 minutes belongs to the way to P1 and is left out. Sides 1 and 0
    // merge into 0, the two EAN50 steps into 2, and the step of zero minutes adds nothing;
    // otherwise a second 0 would follow.
    EXPECT_EQ(rows[1].then, (std::vector<std::int64_t>{0, 2}));
    EXPECT_EQ(rows[2].carried, (std::vector<Carried>{{0, 150}, {1, 140}, {2, 180}}));
}

} // namespace

} // namespace ostrakel_tests::vizu_through_itinerary_test_cpp
