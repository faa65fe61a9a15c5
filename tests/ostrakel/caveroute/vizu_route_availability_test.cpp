// Cylinders carried along a compiled cave line, and the checks on stages cached at the entry.
#include "ostrakel/caveroute/vizu_route.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::vizu_route_availability_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

constexpr bool T = true;
constexpr bool F = false;

using Rows = std::vector<std::vector<bool>>;

/// Back gas 0, stages on 1 (dropped at P1) and 2 (at P2), oxygen 3 cached outside the entry at
/// 6 m, and a second bottom cylinder 4 that is no stage.
PlanInput cachedLine() {
    VizuPlan cave = lineOf({{0, 5}, {100, 20}, {200, 30}, {300, 30}});
    VizuStage oxygen = stageOn(3, "P0");
    oxygen.externalCacheDepthM = 6;
    oxygen.breatheIn = false;
    oxygen.breatheOut = false;
    cave.stages = {stageOn(1, "P1"), stageOn(2, "P2"), oxygen};
    PlanInput input =
        inputOf({cylinderOf(0, GasRole::bottom), cylinderOf(1, GasRole::deco, Gas::nitrox(50)),
                 cylinderOf(2, GasRole::deco, Gas::nitrox(32)),
                 cylinderOf(3, GasRole::deco, Gas::oxygen), cylinderOf(4, GasRole::bottom)},
                cave);
    input.levels = VizuRoute::compile(input, cave).levels;
    return input;
}

TEST(VizuRouteAvailability, StageCarryRule) {
    struct Case {
        std::int64_t drop, leg;
        bool lost, expected;
    } cases[] = {
        {-1, -3, F, T}, {-1, 0, T, F}, {2, 0, T, T},  {2, -2, T, F},
        {2, 3, F, F},   {2, 2, F, T},  {2, -2, F, T}, {2, -3, F, F},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VizuRoute::available(c.drop, c.leg, c.lost), c.expected)
            << c.drop << " " << c.leg << " " << c.lost;
    }
    // Through-trips: taken back once the route has passed the drop place again.
    EXPECT_TRUE(VizuRoute::availableThrough(2, 5, 2, F));
    EXPECT_FALSE(VizuRoute::availableThrough(2, 5, 5, F));
    EXPECT_TRUE(VizuRoute::availableThrough(2, 5, 6, F));
    EXPECT_FALSE(VizuRoute::availableThrough(2, 5, 6, T));
    EXPECT_FALSE(VizuRoute::availableThrough(2, -1, 6, F));
    EXPECT_FALSE(VizuRoute::availableThrough(-1, -1, 0, T));
}

TEST(VizuRouteAvailability, DropsPickUpsCachesAndLostStages) {
    PlanInput input = cachedLine();
    // A level added by hand, without a cave leg: everything but the outside cache.
    input.levels.emplace_back(fixedId(0x50), 6, 10, 3);
    const auto matrix = VizuRoute::availability(input, *input.vizu, {});
    ASSERT_EQ(matrix.levelCount(), 8u);
    ASSERT_EQ(matrix.cylinderCount(), 5u);
    //                  back stage1 stage2 cache other
    EXPECT_EQ(matrix.rows(), (Rows{
                                 {T, T, T, F, T}, // descent
                                 {T, T, T, F, T}, // to P1: stage 1 dropped there
                                 {T, F, T, F, T}, // to P2
                                 {T, F, F, F, T}, // to P3
                                 {T, F, F, F, T}, // back to P2
                                 {T, F, T, F, T}, // back to P1: stage 2 picked up
                                 {T, T, T, F, T}, // back to the entry
                                 {T, T, T, F, T}, // no cave leg
                             }));
    // A lost stage is gone on the way out, and from levels without a cave leg it is not
    // taken away.
    const auto lost = VizuRoute::availability(input, *input.vizu, {1});
    EXPECT_FALSE(lost.at(5, 2));
    EXPECT_FALSE(lost.at(6, 2));
    EXPECT_TRUE(lost.at(2, 2));
    EXPECT_TRUE(lost.at(7, 2));
    EXPECT_FALSE(lost.at(99, 0)); // outside the matrix
}

TEST(VizuRouteAvailability, ThroughTrips) {
    VizuPlan cave = lineOf({{0, 0}, {100, 10}, {200, 20}, {300, 10}, {400, 5}});
    cave.routeKind = VizuRouteKind::traverse;
    cave.points[3].sameAs = "P1";
    cave.stages = {stageOn(1, "P1")};
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom), cylinderOf(1, GasRole::deco)}, cave);
    input.levels = VizuRoute::compile(input, cave).levels;
    std::vector<bool> stage;
    for (std::size_t l = 0; l < input.levels.size(); ++l) {
        stage.push_back(VizuRoute::availability(input, cave, {}).at(l, 1));
    }
    EXPECT_EQ(stage, (std::vector<bool>{T, T, F, F, T}));
    EXPECT_FALSE(VizuRoute::availability(input, cave, {0}).at(4, 1));

    // A circuit takes a stage left at the entry back only at the end.
    VizuPlan circuit = lineOf({{0, 0}, {100, 10}, {200, 20}, {300, 10}, {400, 0}});
    circuit.routeKind = VizuRouteKind::circuit;
    circuit.stages = {stageOn(1, "P0")};
    input.vizu = circuit;
    input.levels = VizuRoute::compile(input, circuit).levels;
    const auto rows = VizuRoute::availability(input, circuit, {}).rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[0][1]);
    for (std::size_t l = 1; l < rows.size(); ++l) {
        EXPECT_FALSE(rows[l][1]) << l;
    }
    for (const auto& level : input.levels) {
        EXPECT_EQ(level.cylinderIndex, 0); // never breathed
    }
}

TEST(VizuRouteExternalCache, Errors) {
    const ScopedLanguage en("en");
    const ScopedUnits metric(UnitSystem::metric);
    const std::string errStage = I18n::text(VizuText::errStage);

    PlanInput input = cachedLine();
    EXPECT_EQ(VizuRoute::externalCacheError(input), std::nullopt);

    // Deeper than oxygen may be breathed.
    input.vizu.mutate().stages[2].externalCacheDepthM = 7;
    EXPECT_EQ(VizuRoute::externalCacheError(input),
              VizuExtraText::text("ED_RANGE", "O2", "3 m", "6 m", "1.6", "7 m"));

    // A gas that cannot be breathed at 3 m has no range at all.
    input = cachedLine();
    input.cylinders[3].switchPpO2 = 1.2;
    EXPECT_EQ(VizuRoute::externalCacheError(input),
              VizuExtraText::text("ED_NO_RANGE", "O2", "1.2", "2 m", "3 m"));

    // Only deco cylinders wait outside.
    input = cachedLine();
    input.cylinders[3].role = GasRole::bottom;
    EXPECT_EQ(VizuRoute::externalCacheError(input), errStage);
    input = cachedLine();
    input.settings.mode = BreathingMode::ccr;
    EXPECT_EQ(VizuRoute::externalCacheError(input), VizuExtraText::text("ED_ONLY_DECO"));

    // The plan's own validation comes first: a traverse never passes the entry again.
    input = cachedLine();
    input.vizu.mutate().routeKind = VizuRouteKind::traverse;
    EXPECT_EQ(VizuRoute::externalCacheError(input), VizuExtraText::text("ED_TRAVERSE"));
    input.vizu.mutate().routeKind = VizuRouteKind::circuit;
    EXPECT_EQ(VizuRoute::externalCacheError(input), std::nullopt);

    // Without an outside cache there is nothing to check.
    input = cachedLine();
    input.vizu.mutate().stages.pop_back();
    input.cylinders[3].role = GasRole::bottom;
    EXPECT_EQ(VizuRoute::externalCacheError(input), std::nullopt);
}

TEST(VizuRouteExternalCache, ReturnNeedsTheCompiledLevels) {
    const std::string errStage = I18n::text(VizuText::errStage);
    PlanInput input = cachedLine();
    EXPECT_EQ(VizuRoute::externalCacheReturnError(input), std::nullopt);

    struct Edit {
        const char* name;
        void (*apply)(PlanInput&);
    } edits[] = {
        {"a leg deeper", [](PlanInput& p) { p.levels[2].depthM += 1; }},
        {"no cave leg", [](PlanInput& p) { p.levels[3].vizuLeg.reset(); }},
        {"ends elsewhere", [](PlanInput& p) { p.levels.pop_back(); }},
        {"ends deeper", [](PlanInput& p) { p.levels.back().depthM = 9; }},
        {"a travel leg more",
         [](PlanInput& p) {
             auto extra = p.levels[3];
             p.levels.insert(p.levels.begin() + 3, extra);
         }},
        {"no levels", [](PlanInput& p) { p.levels.clear(); }},
    };
    for (const auto& edit : edits) {
        PlanInput edited = cachedLine();
        edit.apply(edited);
        EXPECT_EQ(VizuRoute::externalCacheReturnError(edited), errStage) << edit.name;
        // Without an outside cache the levels are the diver's business.
        edited.vizu.mutate().stages.pop_back();
        EXPECT_EQ(VizuRoute::externalCacheReturnError(edited), std::nullopt) << edit.name;
    }

    // Hold and spool levels carry no travel rate and do not count.
    input.levels.insert(input.levels.begin() + 2, DiveLevel(fixedId(0x51), 20, 5, 0, {}, 1));
    EXPECT_EQ(VizuRoute::externalCacheReturnError(input), std::nullopt);
}

TEST(VizuRouteExternalCache, ReturnComparesWithAssumedDepths) {
    PlanInput input = cachedLine();
    auto& cave = input.vizu.mutate();
    cave.points[2].depthKnown = false;
    cave.points[2].depthM = 0;
    cave.depthAssumption = VizuDepthAssumption{.mode = VizuDepthMode::max, .depthM = 30};
    // Levels compiled from the line as stored (P2 at 0 m) no longer match the assumed line.
    input.levels = VizuRoute::compile(input, *input.vizu).levels;
    EXPECT_EQ(VizuRoute::externalCacheReturnError(input), I18n::text(VizuText::errStage));
    VizuPlan filled = *input.vizu;
    filled.points[2].depthM = 30;
    input.levels = VizuRoute::compile(input, filled).levels;
    EXPECT_EQ(VizuRoute::externalCacheReturnError(input), std::nullopt);
}

} // namespace

} // namespace ostrakel_tests::vizu_route_availability_test_cpp
