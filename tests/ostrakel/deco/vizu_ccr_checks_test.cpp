// Rebreather bailout along the cave line: rows, the range per mode, cached runs, worst case.
#include "ostrakel/deco/vizu_ccr_checks.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ostrakel_tests::vizu_ccr_checks_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;

namespace {

Vizu::CcrChecks checksOf(const PlanInput& input) {
    auto checks = Vizu::CcrChecks::make(input, Vizu::defaultTeam(input));
    EXPECT_TRUE(checks);
    return *checks;
}

TEST(VizuCcrChecks, RangeReachesTheTargetWhenEveryPointPasses) {
    const auto checks = checksOf(ccrLine(24, 15));
    const auto range = checks.range(VizuBailoutMode::self);
    EXPECT_TRUE(range.reachesTarget);
    EXPECT_DOUBLE_EQ(range.distanceM, 200);
    EXPECT_DOUBLE_EQ(range.depthM, 30);
    EXPECT_DOUBLE_EQ(range.rt, checks.runAt(std::nullopt, std::nullopt)->rtIn(2));
    const PlanInput input = ccrLine(24, 15);
    EXPECT_FALSE(Vizu::limitingGas(input, Vizu::defaultTeam(input), VizuBailoutMode::self));
}

TEST(VizuCcrChecks, RangeEndsBeforeTheNearestWholeMetreThatFails) {
    const PlanInput input = ccrLine(5);
    const auto checks = checksOf(input);
    const auto range = checks.range(VizuBailoutMode::self);
    ASSERT_FALSE(range.reachesTarget);
    const auto passes = [&](double x) {
        const auto run = x >= 200 - 1e-9 ? checks.runAt(std::nullopt, std::nullopt)
                                         : checks.runAt(x, std::nullopt);
        return !run->result.error && checks.margin(*run, x, VizuBailoutMode::self).ratio >= -1e-9;
    };
    // A halving of the first failing leg stopped at 40.6 m here, past a failure at 34 m.
    EXPECT_EQ(range.distanceM, std::floor(range.distanceM));
    for (double m = 1; m <= range.distanceM + 1e-9; m += 1) {
        EXPECT_TRUE(passes(m)) << m;
    }
    EXPECT_FALSE(passes(range.distanceM + 1));
    // The depth is interpolated on its leg (5 to 20 m over the first 100 m, 20 to 30 beyond).
    const std::vector<double> points{0, 100, 200};
    const std::vector<double> depths{5, 20, 30};
    const std::size_t leg = range.distanceM <= points[1] ? 1 : 2;
    const double f = (range.distanceM - points[leg - 1]) / (points[leg] - points[leg - 1]);
    EXPECT_NEAR(range.depthM, depths[leg - 1] + (depths[leg] - depths[leg - 1]) * f, 1e-9);
    EXPECT_TRUE(Vizu::limitingGas(input, Vizu::defaultTeam(input), VizuBailoutMode::self));
}

TEST(VizuCcrChecks, RunsAreCachedByCaseWhateverTheMode) {
    const auto checks = checksOf(ccrLine());
    const auto a = checks.runAt(150, std::nullopt);
    const auto b = checks.runAt(150.0000000001, std::nullopt); // the same to six decimals
    EXPECT_EQ(a, b);
    EXPECT_EQ(checks.cache->order, (std::vector<std::string>{"in:150.000000|"}));
    const auto rows = checks.pointRows(VizuBailoutMode::self);
    ASSERT_EQ(rows.size(), 3u); // in at 100 and the target, out at 100
    const auto made = checks.cache->order.size();
    (void)checks.pointRows(VizuBailoutMode::team);
    (void)checks.pointRows(VizuBailoutMode::hybrid);
    EXPECT_EQ(checks.cache->order.size(), made);
    const auto lost = checks.sharing({1});
    EXPECT_EQ(lost.cache, checks.cache);
    (void)lost.runAt(std::nullopt, 1);
    EXPECT_EQ(checks.cache->order.back(), "out:1|1");
}

TEST(VizuCcrChecks, GasOnHandByMode) {
    PlanInput input = ccrLine();
    input.settings.reserveBar = 50;
    const auto checks = checksOf(input);
    // Own: the 11.1 L air and 5.5 L EAN50 above 50 bar.
    const auto own = checks.carried(false);
    EXPECT_NEAR(own.at("Air"), 11.1 * 150, 1e-9);
    EXPECT_NEAR(own.at("EAN50"), 5.5 * 150, 1e-9);
    // The default team is two divers with the same cylinders: twice as much.
    EXPECT_NEAR(checks.carried(true).at("Air"), 2 * 11.1 * 150, 1e-9);
    // In hybrid the team's extra gas joins only after a pickup: without stages, never.
    const auto run = checks.runAt(std::nullopt, std::nullopt);
    EXPECT_EQ(checks.margin(*run, 200, VizuBailoutMode::hybrid),
              checks.margin(*run, 200, VizuBailoutMode::self));
    EXPECT_FALSE(checks.stressShort()); // mode self
    Vizu::BailoutRange ranges{{10, 5, 1, false}, std::nullopt, Vizu::RangeInfo{30, 5, 2, false}};
    EXPECT_EQ(ranges.of(VizuBailoutMode::team).distanceM, 10);
    EXPECT_EQ(ranges.of(VizuBailoutMode::hybrid).distanceM, 30);
}

TEST(VizuCcrChecks, StageLitresCountTheTeamsMatchingStages) {
    PlanInput input = ccrLine();
    input.cylinders.push_back(cylinderOf(3, GasRole::bailout, Gas::nitrox(50), 10, 200));
    input.vizu.mutate().stages = {stageOn(3, "P1")};
    input.settings.reserveBar = 0;
    std::vector<TeamMember> team{
        TeamMember{"a", "A", 20, {{Gas::air, 11.1, 200, false}, {Gas::nitrox(50), 7, 200, true}}},
        TeamMember{"b", "B", 20, {{Gas::air, 11.1, 200, false}, {Gas::nitrox(32), 7, 200, true}}},
    };
    auto checks = Vizu::CcrChecks::make(input, team);
    ASSERT_TRUE(checks);
    EXPECT_DOUBLE_EQ(checks->stageLitres(0, false), 2000);
    EXPECT_DOUBLE_EQ(checks->stageLitres(0, true), 1400); // only the EAN50 of diver A matches
    input.vizu.mutate().stages[0].carrierId = "a";
    EXPECT_DOUBLE_EQ(Vizu::CcrChecks::make(input, team)->stageLitres(0, true), 2000);
    // A team that carries no stages counts the stage once per diver.
    team[0].cylinders.pop_back();
    team[1].cylinders.pop_back();
    input.vizu.mutate().stages[0].carrierId.reset();
    EXPECT_DOUBLE_EQ(Vizu::CcrChecks::make(input, team)->stageLitres(0, true), 4000);
}

TEST(VizuCcrChecks, PipelineMarksTheWorstRowAndWarnsOnTheRange) {
    const ScopedLanguage en("en");
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    const auto result =
        Vizu::plan(ccrLine(5),
                   {.checks = true, .progress = [&](auto d, auto t) { calls.emplace_back(d, t); }});
    ASSERT_TRUE(result.bailout);
    ASSERT_TRUE(result.bailoutRange);
    EXPECT_TRUE(result.bailoutRange->team);
    EXPECT_TRUE(result.bailoutRange->hybrid);
    EXPECT_EQ(calls.size(), 3u);
    const auto worst = std::count_if(result.bailout->begin(), result.bailout->end(),
                                     [](const auto& r) { return r.worst; });
    EXPECT_EQ(worst, 1);
    double lowest = 1e9;
    for (const auto& row : *result.bailout) {
        if (!row.error) {
            lowest = std::min(lowest, row.margin);
        }
    }
    for (const auto& row : *result.bailout) {
        if (row.worst) {
            EXPECT_EQ(row.margin, lowest);
        }
    }
    EXPECT_FALSE(result.turn);
    EXPECT_FALSE(result.outOfGas);
    EXPECT_FALSE(result.stageCheck);
    const auto& r = result.bailoutRange->single;
    ASSERT_FALSE(r.reachesTarget);
    // The reach is named at the moment the bailout line names it: the turn's clock.
    const std::string rangeText =
        I18n::text(VizuText::r4Range, VizuFormat::metres(r.distanceM),
                   VizuFormat::turnMinutes(r.rt), VizuFormat::metres(200));
    EXPECT_TRUE(std::any_of(result.warnings.begin(), result.warnings.end(), [&](const auto& w) {
        return w.severity == WarningSeverity::danger && w.text == rangeText;
    }));
}

TEST(VizuCcrChecks, WorstBailoutIsTheRowTheCheckJudgesWorst) {
    // The bailout plan, its heading and the advice take the case of the check's worst row, the
    // one with the smallest margin, in every mode: the team's gas joins a hybrid check only after
    // a pickup, so the case burning the most gas need not be the worst there.
    const struct {
        const char* name;
        std::function<PlanInput()> plan;
    } cases[] = {
        {"own bailout", [] { return ccrLine(); }},
        {"short own bailout", [] { return ccrLine(5); }},
        {"an air stage dropped at P1, hybrid",
         [] {
             PlanInput input = ccrLine(24, 5.5);
             input.cylinders.push_back(cylinderOf(3, GasRole::bailout, Gas::air, 3, 200));
             input.vizu.mutate().stages = {stageOn(3, "P1")};
             input.vizu.mutate().bailout.mode = VizuBailoutMode::hybrid;
             return input;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanInput input = c.plan();
        const auto result = Vizu::plan(input, {.checks = true});
        ASSERT_TRUE(result.bailout);
        const auto row = std::find_if(result.bailout->begin(), result.bailout->end(),
                                      [](const auto& r) { return r.worst; });
        ASSERT_NE(row, result.bailout->end());
        const auto worst = Vizu::worstBailoutCase(input);
        ASSERT_TRUE(worst);
        EXPECT_DOUBLE_EQ(worst->failureMin, row->rt);
        const auto own = Vizu::worstBailoutRow(input);
        ASSERT_TRUE(own);
        EXPECT_EQ(own->point, row->point);
        EXPECT_EQ(own->inbound, row->inbound);
        EXPECT_DOUBLE_EQ(own->margin, row->margin);
    }
    const PlanInput input = ccrLine();
    PlanInput noCave = input;
    noCave.vizu.reset();
    EXPECT_FALSE(Vizu::worstBailout(noCave));
}

} // namespace

} // namespace ostrakel_tests::vizu_ccr_checks_test_cpp
