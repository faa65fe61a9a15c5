// Variants of one plan: model comparison, reserve level and the contingency table.
#include "ostrakel/deco/planning_variants.hpp"

#include "planner_test_support.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/planning_variants_internal.hpp"
#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

namespace ostrakel_tests::planning_variants_test_cpp {

using namespace planner_test;

namespace {

/// Open circuit, 18/9 m/min: 40 m then 30 m on trimix with EAN50 for decompression.
PlanInput ocPlan(std::vector<std::pair<double, double>> levels = {{40, 20}, {30, 10}}) {
    // Level minutes include the travel to the level. With the default levels, the 10 minutes at 30
    // m contain the rise from 40 m, 10 m at 9 m/min or about 1.11 minutes.
    PlanSettings settings = buhlmann(30, 70);
    std::vector<DiveLevel> list;
    for (const auto& [depth, minutes] : levels) {
        list.push_back(level(depth, minutes));
    }
    return plan({cylinder(Gas(0.21, 0.35), GasRole::bottom, 24, 230),
                 cylinder(Gas(0.5, 0), GasRole::deco, 11, 200)},
                std::move(list), settings);
}

/// A closed-circuit plan with air diluent and open-circuit bailout.
PlanInput ccrPlan() {
    PlanSettings settings = buhlmann(30, 70);
    settings.mode = BreathingMode::ccr;
    return plan({cylinder(Gas::air, GasRole::diluent, 3), cylinder(Gas(0.21, 0), GasRole::bailout),
                 cylinder(Gas(0.5, 0), GasRole::deco, 7)},
                {level(35, 25)}, settings);
}

/// The row the table must hold for (d, t), made step by step without the table's code.
Planning::Contingency expectedRow(const PlanInput& input, double d, double t, bool emergency) {
    // The input must have at least one level. Without any, `reserveLevel` returns -1, which the
    // cast would turn into a huge index.
    const auto reserve = static_cast<std::size_t>(Planning::reserveLevel(input));
    const PlanSettings& s = input.settings;
    // The first level is reached from the surface, so the depth before it is 0.
    const double previous = reserve == 0 ? 0 : input.levels[reserve - 1].depthM;
    const DiveLevel& r = input.levels[reserve];
    const double rate = r.depthM >= previous ? s.descentRate : s.ascentRate;
    // Takes the travel out of the level's time to get the stay at depth: 10 - 1.11 = 8.89 minutes
    // for the default plan. A level shorter than its travel counts as no stay.
    const double stay = std::max(r.durationMin - std::abs(r.depthM - previous) / rate, 0.0);
    PlanInput variant = input.withDepth(r.depthM + d, static_cast<std::int64_t>(reserve));
    // The depth is read back from the variant, so the travel below matches what `withDepth` really
    // set.
    const double depth = variant.levels[reserve].depthM;
    const double newRate = depth >= previous ? s.descentRate : s.ascentRate;
    // Adds the travel for the new depth, so that a depth change does not eat into the stay. For +3
    // m and +5 minutes the rise from 40 to 33 m takes 7 / 9 = 0.78 minutes, which gives 8.89 + 5 +
    // 0.78 = 14.67. The sum is not clamped and may become negative with a large negative `t`.
    variant.levels[reserve].durationMin = stay + t + std::abs(depth - previous) / newRate;
    // No comparison is asked for, because a danger warning about the alternative scenario would
    // otherwise make `gasOK` false for this one.
    const auto bailout = emergency ? Planning::bailout(variant, false) : std::nullopt;
    const PlanResult result = !emergency ? Planning::plan(variant)
                              : bailout  ? *bailout
                                         : Planning::failure(variant, I18n::text(339));
    // A plan that lists no gas use does not count as having enough gas. After that, one
    // insufficient cylinder or one danger warning is enough to turn the flag off.
    bool gasOK = !result.error && !result.gasUsage.empty();
    for (const GasUsage& usage : result.gasUsage) {
        gasOK = gasOK && usage.sufficient;
    }
    for (const PlanWarning& warning : result.warnings) {
        gasOK = gasOK && warning.severity != WarningSeverity::danger;
    }
    return {d, t, result.runtimeMin, result.decoTimeMin, result.stopTimeMin, result.error, gasOK};
}

} // namespace

TEST(PlanningVariants, CompareKeepsTheModelOrder) {
    EXPECT_TRUE(Planning::compare(ocPlan(), {}, false).empty());

    const PlanInput input = ocPlan();
    // VPM-B stands first and the gradient factors differ, so sorted or swapped results would be
    // noticed.
    const std::vector<DecoModel> models = {DecoModel::vpmB(2), DecoModel::buhlmannGF(30, 70),
                                           DecoModel::buhlmannGF(50, 80)};
    const auto results = Planning::compare(input, models, false);
    ASSERT_EQ(results.size(), models.size());
    for (std::size_t i = 0; i < models.size(); ++i) {
        // Each model is planned alone on its own copy, which shows that the results do not
        // influence one another.
        PlanInput copy = input;
        copy.settings.model = models[i];
        const PlanResult alone = Planning::plan(copy);
        EXPECT_EQ(results[i].modelLabel, models[i].label()) << i;
        EXPECT_EQ(results[i].steps, alone.steps) << i;
        EXPECT_EQ(results[i].runtimeMin, alone.runtimeMin) << i;
        EXPECT_FALSE(results[i].error) << i;
    }
    // GF 50/80 lets the diver surface sooner than 30/70.
    EXPECT_LT(results[2].runtimeMin, results[1].runtimeMin);
}

TEST(PlanningVariants, CompareInAnEmergency) {
    // Open circuit has nothing to bail out from: each model fails with its own label.
    const auto oc =
        Planning::compare(ocPlan(), {DecoModel::buhlmannGF(30, 70), DecoModel::vpmB(0)}, true);
    ASSERT_EQ(oc.size(), 2u);
    EXPECT_EQ(oc[0].error, I18n::text(339));
    EXPECT_EQ(oc[0].modelLabel, DecoModel::buhlmannGF(30, 70).label());
    EXPECT_EQ(oc[1].modelLabel, DecoModel::vpmB(0).label());

    const PlanInput input = ccrPlan();
    const auto ccr = Planning::compare(input, {DecoModel::buhlmannGF(40, 85)}, true);
    ASSERT_EQ(ccr.size(), 1u);
    PlanInput copy = input;
    copy.settings.model = DecoModel::buhlmannGF(40, 85);
    // Planned without a comparison, so the equal warnings below mean that `compare` asks for none
    // either.
    const auto alone = Planning::bailout(copy, false);
    ASSERT_TRUE(alone);
    EXPECT_FALSE(ccr[0].error);
    EXPECT_EQ(ccr[0].steps, alone->steps);
    EXPECT_EQ(ccr[0].warnings, alone->warnings);
}

TEST(PlanningVariants, ReserveLevel) {
    // On an open-water plan the last level is the reserve level, here index 2 at 20 m, although
    // the 40 m level before it is deeper.
    EXPECT_EQ(Planning::reserveLevel(ocPlan({{30, 10}, {40, 10}, {20, 10}})), 2);
    EXPECT_EQ(Planning::reserveLevel(ocPlan({})), -1);

    PlanInput cave = ocPlan({{30, 10}, {45, 10}, {45, 10}, {20, 10}});
    // A cave plan takes the deepest level instead. Levels 1 and 2 are both at 45 m, and the first
    // of them wins.
    cave.vizu = VizuPlan{};
    EXPECT_EQ(Planning::reserveLevel(cave), 1);
    cave.levels.clear();
    EXPECT_EQ(Planning::reserveLevel(cave), -1);
    // A depth that is not a number never counts as the deepest.
    PlanInput odd = ocPlan({{NAN, 10}, {25, 10}});
    // Comparisons with NaN are false, so a search that started from the first depth would never
    // move on from it. The 25 m level must be found all the same.
    odd.vizu = VizuPlan{};
    EXPECT_EQ(Planning::reserveLevel(odd), 1);
}

TEST(PlanningVariants, ContingencyGridIsDepthMajor) {
    const PlanInput input = ocPlan();
    const auto rows = Planning::contingencies(input, {0, 3}, {0, 5}, false);
    ASSERT_EQ(rows.size(), 4u);
    // The depth is the outer loop: all times of one depth come before the next depth.
    const std::pair<double, double> order[] = {{0, 0}, {0, 5}, {3, 0}, {3, 5}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i], expectedRow(input, order[i].first, order[i].second, false)) << i;
    }
    // Every level covers its travel, so the unchanged variant is the plain plan.
    EXPECT_EQ(rows[0].runtimeMin, Planning::plan(input).runtimeMin);
    EXPECT_TRUE(rows[0].gasOK);
    EXPECT_GT(rows[3].runtimeMin, rows[1].runtimeMin);
    EXPECT_GT(rows[3].runtimeMin, rows[2].runtimeMin);

    // The same rows on one thread and on many.
    for (std::size_t threads : {1u, 2u, 8u}) {
        // Eight threads are more than the four rows, so this also covers workers that have nothing
        // to do. Rows must keep their places whichever thread finishes first.
        EXPECT_EQ(detail::contingencies(input, {0, 3}, {0, 5}, false, threads), rows) << threads;
    }
}

TEST(PlanningVariants, ContingencyEdges) {
    const PlanInput input = ocPlan();
    EXPECT_TRUE(Planning::contingencies(input, {}, {0, 5}, false).empty());
    EXPECT_TRUE(Planning::contingencies(input, {0, 3}, {}, false).empty());
    // Without levels there is no reserve level to vary, so the table is empty even though both
    // delta lists have an entry.
    EXPECT_TRUE(Planning::contingencies(ocPlan({}), {0}, {0}, false).empty());

    struct Case {
        const char* name;
        PlanInput input;
        std::vector<double> depths;
        std::vector<double> times;
        bool emergency;
    };
    PlanInput cave = ocPlan({{30, 10}, {45, 15}, {20, 10}});
    // Here the deepest level is the middle one, so changing the last level by mistake would give
    // different rows.
    cave.vizu = VizuPlan{};
    const Case cases[] = {
        // The reserve level is the last; a shallower variant rises from the level before.
        {"shallower last level", ocPlan(), {-15, -5}, {0}, false},
        // A time delta beyond the stay leaves less than the travel; nothing is clamped.
        {"time delta beyond the stay", ocPlan({{40, 20}, {30, 10}}), {0}, {-20}, false},
        {"single level", ocPlan({{45, 20}}), {0, 6}, {0, 10, 20}, false},
        {"cave plan changes the deepest level", cave, {3}, {0, 5}, false},
        {"emergency of a rebreather", ccrPlan(), {0, 5}, {0, 5}, true},
    };
    for (const Case& c : cases) {
        const auto rows = Planning::contingencies(c.input, c.depths, c.times, c.emergency);
        ASSERT_EQ(rows.size(), c.depths.size() * c.times.size()) << c.name;
        // Turns the row number back into its two deltas. With two depths and three times, row 4 is
        // depth 4 / 3 = 1 and time 4 % 3 = 1, which is +6 m and +10 minutes in the single-level
        // case.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i], expectedRow(c.input, c.depths[i / c.times.size()],
                                           c.times[i % c.times.size()], c.emergency))
                << c.name << " row " << i;
        }
    }
}

TEST(PlanningVariants, GasOkNeedsAPlanWithEnoughGasAndNoDanger) {
    // An emergency plan of an open-circuit dive cannot be made.
    const auto failed = Planning::contingencies(ocPlan(), {0}, {0}, true);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].error, I18n::text(339));
    EXPECT_FALSE(failed[0].gasOK);

    // A bottom cylinder far too small for the dive.
    PlanInput small = ocPlan();
    // At 230 bar this holds only about 690 L. The dive can still be planned, so the row has no
    // error and its times stay usable, but `gasOK` is false.
    small.cylinders[0].volumeL = 3;
    const auto shortRow = Planning::contingencies(small, {0}, {0}, false);
    ASSERT_EQ(shortRow.size(), 1u);
    EXPECT_FALSE(shortRow[0].error);
    EXPECT_FALSE(shortRow[0].gasOK);

    // A danger warning alone is enough: air far below its oxygen limit's depth.
    PlanInput deep =
        plan({cylinder(Gas::air, GasRole::bottom, 24, 230)}, {level(70, 5)}, buhlmann(30, 70));
    const PlanResult deepPlan = Planning::plan(deep);
    bool danger = false;
    for (const PlanWarning& warning : deepPlan.warnings) {
        danger = danger || warning.severity == WarningSeverity::danger;
    }
    // Confirms that the dive really raises a danger: at 70 m air reaches about 8 × 0.21 = 1.68 bar
    // of oxygen. Without it the check on the row would prove little.
    ASSERT_TRUE(danger);
    const auto deepRow = Planning::contingencies(deep, {0}, {0}, false);
    ASSERT_EQ(deepRow.size(), 1u);
    EXPECT_FALSE(deepRow[0].gasOK);
}

TEST(PlanningVariants, CancelledVariantsFailOnEveryThread) {
    CancellationSource source;
    // The token is made current on this thread, while the rows are computed with four. The workers
    // must see the same token, or some rows would come back as finished plans.
    const CancellationToken::Scope scope(source.token());
    source.cancel();
    const auto rows = detail::contingencies(ocPlan(), {0, 3, 6}, {0, 5, 10}, false, 4);
    // Cancelling does not shorten the table: all 3 × 3 rows are there, and each carries the
    // cancellation text.
    ASSERT_EQ(rows.size(), 9u);
    for (const auto& row : rows) {
        EXPECT_EQ(row.error, I18n::text(311));
        EXPECT_FALSE(row.gasOK);
    }
    const auto results =
        detail::compare(ocPlan(), {DecoModel::vpmB(0), DecoModel::buhlmannGF(30, 70)}, false, 4);
    for (const auto& result : results) {
        EXPECT_EQ(result.error, I18n::text(311));
    }
}

TEST(PlanningVariants, ContingencyRowsHashByValue) {
    const Planning::Contingency a{3, 5, 60, 30, 25, std::nullopt, true};
    // The copy differs in nothing until the error is set, so equal hashes here show that the hash
    // depends on the values and not on the object.
    Planning::Contingency b = a;
    EXPECT_EQ(std::hash<Planning::Contingency>{}(a), std::hash<Planning::Contingency>{}(b));
    b.error = "x";
    EXPECT_NE(a, b);
    // The second `a` is dropped as a duplicate, while `b` stays because its error makes it
    // unequal.
    const std::unordered_set<Planning::Contingency> set = {a, b, a};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace ostrakel_tests::planning_variants_test_cpp
