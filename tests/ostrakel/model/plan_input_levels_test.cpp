// Level edits of a plan that keep each level's time at depth.
#include "ostrakel/model/plan_input.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ostrakel_tests::plan_input_levels_test_cpp {

using namespace ostrakel;

namespace {

/// Descent 20 and ascent 10 m/min over (depth, minutes) levels.
PlanInput plan(std::vector<std::pair<double, double>> levels) {
    PlanSettings settings;
    settings.descentRate = 20;
    settings.ascentRate = 10;
    std::vector<DiveLevel> list;
    for (const auto& [depth, minutes] : levels) {
        list.emplace_back(Uuid::random(), depth, minutes, 0);
    }
    return PlanInput(Uuid::random(), "levels", DiveEnvironment(0, WaterType::salt),
                     {Cylinder(Uuid::random(), Gas::air, GasRole::bottom, 12, 200, true)},
                     std::move(list), settings, std::nullopt, Date::fromSecondsSince1970(0));
}

} // namespace

TEST(PlanInputLevels, WithDepthKeepsEveryStay) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> levels;
        double depth;
        std::int64_t index;
        std::vector<double> durations;
    };
    // A level's duration includes the travel to it. Moving the first level to 40 m costs 40/20 = 2
    // min down plus the 23.5 min stay, and the next level now rises 20 m at 10 m/min, 2 min plus
    // its 9 min. Indices outside the list leave the plan as it was.
    const Case cases[] = {
        // 1.5 min down, 23.5 at depth; the next level 1 min up, 9 at depth.
        {"deeper first level", {{30, 25}, {20, 10}}, 40, 0, {2 + 23.5, 2 + 9}},
        {"second level below the first", {{30, 25}, {20, 10}}, 35, 1, {25, 0.25 + 9}},
        // A level shorter than its travel has no stay: it becomes its new travel.
        {"level shorter than its travel", {{30, 1}, {30, 5}}, 50, 0, {2.5, 2 + 5}},
        {"index past the end", {{30, 25}}, 40, 1, {25}},
        {"negative index", {{30, 25}}, 40, -1, {25}},
    };
    for (const Case& c : cases) {
        const PlanInput original = plan(c.levels);
        const PlanInput edited = original.withDepth(c.depth, c.index);
        // ASSERT stops the test here, because the loop below would index past the end if a level
        // were lost.
        ASSERT_EQ(edited.levels.size(), c.durations.size()) << c.name;
        for (std::size_t i = 0; i < c.durations.size(); ++i) {
            EXPECT_NEAR(edited.levels[i].durationMin, c.durations[i], 1e-9) << c.name << " " << i;
            // The sign is tested before the cast, since -1 as size_t would become a huge number.
            const bool moved = c.index >= 0 && static_cast<std::size_t>(c.index) == i;
            EXPECT_EQ(edited.levels[i].depthM, moved ? c.depth : original.levels[i].depthM)
                << c.name << " " << i;
            EXPECT_EQ(edited.levels[i].id, original.levels[i].id) << c.name;
        }
        EXPECT_EQ(edited.settings, original.settings) << c.name;
    }
}

TEST(PlanInputLevels, WithDepthKeepsACaveLegsSwimAlongTheLine) {
    // Entry at 5 m, a leg swum to 20 m in 13.3 min (1.125 m/min), the way back to 15 m in as
    // long (0.375 m/min).
    PlanInput cave = plan({{5, 0.25}, {20, 40.0 / 3}, {15, 40.0 / 3}});
    // A level with vizuLeg and its own travelRateMpm follows the cave line, so its duration is the
    // swim itself, not travel at the settings' rates plus a stay.
    cave.levels[1].vizuLeg = 1;
    cave.levels[1].travelRateMpm = 1.125;
    cave.levels[2].vizuLeg = -1;
    cave.levels[2].travelRateMpm = 0.375;
    const PlanInput deeper = cave.withDepth(29, 1);
    EXPECT_EQ(deeper.levels[1].depthM, 29);
    // The line is as long as before: both legs swim 13.3 min, at the rate their new depth
    // change asks for, and keep their durations.
    for (std::size_t i : {std::size_t(1), std::size_t(2)}) {
        EXPECT_NEAR(deeper.levels[i].durationMin, 40.0 / 3, 1e-9) << i;
        ASSERT_TRUE(deeper.levels[i].travelRateMpm) << i;
    }
    // From 5 to 29 m is 24 m in 13.3 min, 1.8 m/min. The way back to 15 m is 14 m in the same
    // time, 1.05 m/min, so the neighbour's rate must be rewritten too.
    EXPECT_NEAR(*deeper.levels[1].travelRateMpm, 24 / (40.0 / 3), 1e-9);
    EXPECT_NEAR(*deeper.levels[2].travelRateMpm, 14 / (40.0 / 3), 1e-9);
    EXPECT_NEAR(deeper.levels[0].durationMin, 0.25, 1e-9);
}

TEST(PlanInputLevels, TravelAndExposureOfTheWorkedPlan) {
    const PlanInput p = plan({{30, 25}, {20, 10}});
    // Level 0 is measured from the surface, 30/20 = 1.5 min, and later levels from the one before:
    // 20 m lies 10 m higher, 10/10 = 1 min. Exposure is the duration less that travel, floored at
    // 0, and indices outside the list give 0.
    EXPECT_DOUBLE_EQ(p.travelMinutes(0), 1.5);
    EXPECT_DOUBLE_EQ(p.exposureMinutes(0), 23.5);
    EXPECT_DOUBLE_EQ(p.travelMinutes(1), 1);
    EXPECT_DOUBLE_EQ(p.exposureMinutes(1), 9);
    EXPECT_DOUBLE_EQ(plan({{30, 1}}).exposureMinutes(0), 0);
    EXPECT_DOUBLE_EQ(plan({{30, 10}, {30, 10}}).travelMinutes(1), 0);
    EXPECT_DOUBLE_EQ(p.travelMinutes(2), 0);
    EXPECT_DOUBLE_EQ(p.exposureMinutes(-1), 0);

    // The arguments are minutes at depth, then index. Travel is added back, so an exposure of 0
    // leaves the 1 min ascent, and 12.5 min on level 0 makes 1.5 + 12.5 = 14. An unknown index
    // returns an equal plan.
    EXPECT_DOUBLE_EQ(p.withExposure(0, 1).levels[1].durationMin, 1);
    EXPECT_DOUBLE_EQ(p.withExposure(12.5, 0).levels[0].durationMin, 14);
    EXPECT_DOUBLE_EQ(p.withExposure(12.5, 0).levels[1].durationMin, 10);
    EXPECT_EQ(p.withExposure(3, 7), p);
}

TEST(PlanInputLevels, NewRatesKeepEveryStay) {
    const PlanInput p = plan({{30, 25}, {20, 10}, {20, 0.5}});
    const PlanInput slower = p.withTravelRates(10, 5);
    EXPECT_EQ(slower.settings.descentRate, 10);
    EXPECT_EQ(slower.settings.ascentRate, 5);
    // At half the rates travel doubles, 1.5 to 3 min and 1 to 2 min, while the stays of 23.5 and 9
    // min remain. The third level is as deep as the second, so it has no travel and keeps its 0.5
    // min.
    EXPECT_DOUBLE_EQ(slower.levels[0].durationMin, 3 + 23.5);
    EXPECT_DOUBLE_EQ(slower.levels[1].durationMin, 2 + 9);
    EXPECT_DOUBLE_EQ(slower.levels[2].durationMin, 0.5);
    // A level shorter than its travel ends up exactly as long as its new travel.
    const PlanInput shortLevel = plan({{30, 1}}).withTravelRates(10, 5);
    EXPECT_DOUBLE_EQ(shortLevel.levels[0].durationMin, 3);
    // A plan without levels has no durations to adjust but must still take the new rates.
    const PlanInput none = plan({}).withTravelRates(12, 6);
    EXPECT_EQ(none.settings.descentRate, 12);
}

TEST(PlanInputLevels, RemovingALevelKeepsTheOthersStays) {
    const PlanInput deeper = plan({{30, 25}, {40, 10}});
    // Stays have to be measured before the level goes, since removal changes the depth from which
    // the next level's travel starts.
    const PlanInput left = deeper.withoutLevel(0);
    ASSERT_EQ(left.levels.size(), 1u);
    EXPECT_EQ(left.levels[0].id, deeper.levels[1].id);
    // 9.5 min at 40 m measured against 30 m, then 2 min of travel from the surface.
    EXPECT_DOUBLE_EQ(left.levels[0].durationMin, 11.5);

    const PlanInput three = plan({{30, 25}, {20, 10}, {10, 5}});
    // The 10 m level loses its 20 m neighbour: 1 min of travel becomes 2 from 30 m, and the 4 min
    // stay remains.
    EXPECT_DOUBLE_EQ(three.withoutLevel(1).levels[1].durationMin, 2 + 4);
    for (const std::int64_t index : {5, -1, 3}) {
        EXPECT_EQ(three.withoutLevel(index), three) << index;
    }
    const PlanInput single = plan({{30, 25}});
    EXPECT_EQ(single.withoutLevel(0), single); // the last level stays

    struct Bailout {
        std::int64_t before;
        std::int64_t removed;
        std::int64_t after;
    };
    // The bailout level is an index into the levels, so removing an earlier one moves it down by
    // one and removing a later one leaves it. If its own level goes it becomes -1, and -1 stays
    // -1.
    for (const auto& b : {Bailout{2, 0, 1}, Bailout{0, 0, -1}, Bailout{0, 1, 0}, Bailout{-1, 1, -1},
                          Bailout{1, 1, -1}}) {
        PlanInput p = three;
        p.settings.bailoutLevel = b.before;
        EXPECT_EQ(p.withoutLevel(b.removed).settings.bailoutLevel, b.after)
            << b.before << " without " << b.removed;
    }
}

TEST(PlanInputLevels, CalculationInputBlanksOnlyWhatDoesNotPlan) {
    PlanInput a = plan({{30, 25}});
    a.vizu.emplace();
    PlanInput b = a;
    b.name = "another name";
    b.savedAt = Date::fromSecondsSince1970(1e9);
    // mutate() gives b its own cave plan before writing, so a, which shared the storage after the
    // copy, keeps the old one.
    b.vizu.mutate().inventory.emplace();
    b.vizu.mutate().checklist = std::vector<std::string>{"reel"};
    EXPECT_NE(a, b);
    EXPECT_EQ(a.calculationInput(), b.calculationInput());
    EXPECT_EQ(b.calculationInput().name, "");
    EXPECT_EQ(b.calculationInput().savedAt, Date::fromSecondsSince1970(0));
    // The id is kept, so inputs of two different plans stay unequal even when their figures agree.
    EXPECT_EQ(b.calculationInput().id, b.id);

    PlanInput deeper = a;
    deeper.levels[0].depthM = 31;
    PlanInput colder = a;
    colder.settings.descentRate = 19;
    // Level depth, descent rate and cylinder volume each affect the calculation, so a change to
    // one of them must survive the blanking.
    PlanInput smaller = a;
    smaller.cylinders[0].volumeL = 11;
    for (const auto& other : {deeper, colder, smaller}) {
        EXPECT_NE(other.calculationInput(), a.calculationInput());
    }
}

} // namespace ostrakel_tests::plan_input_levels_test_cpp
