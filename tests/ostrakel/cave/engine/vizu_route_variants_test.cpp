// Splitting a line, the stages that travel with the divers, the role of an added stage and the
// names of the route kinds.
#include "ostrakel/caveroute/vizu_route.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_route_variants_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;

namespace {

TEST(VizuRouteSplit, InsertsAPointOrUsesOne) {
    VizuPlan cave = lineOf({{0, 10}, {100, 20}, {200, 30}});
    // Only the second and third points are given coordinates here, so the split at 150 can be
    // checked for interpolated x and y as well as depth.
    cave.points[1].x = 0;
    cave.points[1].y = 0;
    cave.points[2].x = 10;
    cave.points[2].y = 20;
    cave.points[2].inFactor = 1.5;
    {
        // 150 lies halfway between the points at 100 and 200, so depth, x and y are halfway too:
        // 25, 5 and 10. The new point goes in at index 2, ahead of the old target, and takes that
        // target's inFactor of 1.5.
        const auto [plan, index] = VizuRoute::split(cave, 150);
        ASSERT_EQ(plan.points.size(), 4u);
        EXPECT_EQ(index, 2);
        const VizuPoint& p = plan.points[2];
        EXPECT_EQ(p.id, VizuRoute::splitId);
        EXPECT_DOUBLE_EQ(p.depthM, 25);
        EXPECT_EQ(p.kind, VizuPointKind::point);
        EXPECT_EQ(p.inFactor, 1.5);
        EXPECT_DOUBLE_EQ(*p.x, 5);
        EXPECT_DOUBLE_EQ(*p.y, 10);
        EXPECT_TRUE(p.depthKnown);
    }
    // Where a point can be used the plan keeps its 3 points. A distance within 1e-10 of a point
    // counts as that point. Distances outside the line, whether -5 or 250, both give the target at
    // index 2. Only 40, inside the first leg, adds a fourth point.
    struct Case {
        const char* name;
        double distance;
        std::int64_t index;
        std::size_t points;
    } cases[] = {{"at a point", 100 + 1e-10, 1, 3},
                 {"before the first point", -5, 2, 3},
                 {"beyond the target", 250, 2, 3},
                 {"on the first leg", 40, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same cave is split in each case, which works because split returns a new plan and
        // leaves its argument as it was.
        const auto [plan, index] = VizuRoute::split(cave, c.distance);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(plan.points.size(), c.points);
    }
}

TEST(VizuRouteStages, SharedStagesLeaveOutCachedOnes) {
    VizuPlan cave = lineOf({{0, 10}, {100, 20}});
    cave.stages = {stageOn(1, "P1"), stageOn(2, "P0")};
    // An external cache depth is what marks stage 2 as cached, and so keeps it out of the shared
    // set.
    cave.stages[1].externalCacheDepthM = 6;
    EXPECT_EQ(VizuRoute::sharedStages(cave, {1, 2}), (std::set<std::int64_t>{1}));
    // An id that matches no stage of the plan is kept: only ids found to be cached are dropped, so
    // 5 passes through.
    EXPECT_EQ(VizuRoute::sharedStages(cave, {1, 2, 5}), (std::set<std::int64_t>{1, 5}));
}

TEST(VizuRouteStages, RoleOfAnAddedStage) {
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom)}, lineOf({{0, 5}, {100, 30}}));
    input.env = DiveEnvironment(0, WaterType::salt);
    // With 1.4 as the limit, EAN50 may be breathed at up to 1.4 / 0.5 = 2.8 bar, about 18 m, and
    // EAN32 at up to about 4.4 bar, a little over 33 m. On a line reaching 30 m the first is
    // therefore a deco gas and the second a bottom gas.
    input.settings.bottomPpO2Max = 1.4;
    EXPECT_EQ(VizuRoute::addedStageRole(input, Gas::nitrox(50)), GasRole::deco);
    EXPECT_EQ(VizuRoute::addedStageRole(input, Gas::oxygen), GasRole::deco);
    EXPECT_EQ(VizuRoute::addedStageRole(input, Gas::nitrox(32)), GasRole::bottom);
    // At 15 m EAN50 is within its limit, so the same gas changes role with the line's depth.
    input.vizu.mutate().points[1].depthM = 15;
    EXPECT_EQ(VizuRoute::addedStageRole(input, Gas::nitrox(50)), GasRole::bottom);
    // The depth is raised to 60 but flagged unknown. If it counted, EAN50 would be a deco gas
    // again, so the role has to rest on known depths only.
    input.vizu.mutate().points[1].depthKnown = false;
    input.vizu.mutate().points[1].depthM = 60;
    EXPECT_EQ(VizuRoute::addedStageRole(input, Gas::nitrox(50)), GasRole::bottom);
    // On a rebreather even oxygen gets the bottom role, though it was a deco gas on open circuit.
    input.settings.mode = BreathingMode::ccr;
    EXPECT_EQ(VizuRoute::addedStageRole(input, Gas::oxygen), GasRole::bottom);
}

TEST(VizuRouteDpvFail, RawValuesEqualityAndHash) {
    EXPECT_EQ(rawValue(VizuRoute::DpvFailMode::tow), "tow");
    EXPECT_EQ(fromRawValue<VizuRoute::DpvFailMode>("swim"), VizuRoute::DpvFailMode::swim);
    // Raw values are matched exactly, case included, and an unknown one gives an empty result
    // instead of a default mode.
    EXPECT_FALSE(fromRawValue<VizuRoute::DpvFailMode>("Tow"));
    EXPECT_FALSE(fromRawValue<VizuRoute::DpvFailMode>("walk"));
    const VizuRoute::DpvFail a{VizuRoute::DpvFailMode::tow, 2};
    const VizuRoute::DpvFail b{VizuRoute::DpvFailMode::swim, 2};
    const VizuRoute::DpvFail c{VizuRoute::DpvFailMode::tow, 3};
    EXPECT_EQ(a, (VizuRoute::DpvFail{VizuRoute::DpvFailMode::tow, 2}));
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    // Equal values must hash alike for use in hashed containers. The two inequalities show that
    // both the mode and the number feed the hash, though in general different values are allowed
    // to collide.
    const std::hash<VizuRoute::DpvFail> hash;
    EXPECT_EQ(hash(a), hash(VizuRoute::DpvFail{VizuRoute::DpvFailMode::tow, 2}));
    EXPECT_NE(hash(a), hash(b));
    EXPECT_NE(hash(a), hash(c));
}

TEST(VizuRouteKinds, NamesHintsAndChoices) {
    const ScopedLanguage en("en");
    EXPECT_EQ(VizuRouteKinds::name(VizuRouteKind::outAndBack),
              VizuRouteKinds::text("KIND_OUT_BACK"));
    EXPECT_EQ(VizuRouteKinds::hint(VizuRouteKind::circuit), VizuRouteKinds::text("HINT_CIRCUIT"));
    // Guards against a lookup that finds no text and hands back the key itself.
    EXPECT_NE(VizuRouteKinds::name(VizuRouteKind::traverse), "KIND_TRAVERSE");
    VizuPlan plan = lineOf({{0, 5}, {100, 30}});
    EXPECT_EQ(VizuRouteKinds::choices(plan),
              (std::vector<VizuRouteKind>{VizuRouteKind::outAndBack, VizuRouteKind::traverse,
                                          VizuRouteKind::circuit}));
    // Even a default-constructed atlas route narrows the choices to out and back.
    plan.atlasRoute = VizuAtlasRoute{};
    EXPECT_EQ(VizuRouteKinds::choices(plan),
              (std::vector<VizuRouteKind>{VizuRouteKind::outAndBack}));
    EXPECT_EQ(fromRawValue<VizuRouteKind>("traverse"), VizuRouteKind::traverse);
    EXPECT_FALSE(fromRawValue<VizuRouteKind>("Traverse"));
    // Pins the declaration order as well, with circuit third.
    EXPECT_EQ(allCases<VizuRouteKind>()[2], VizuRouteKind::circuit);
}

} // namespace

} // namespace ostrakel_tests::vizu_route_variants_test_cpp
