// Two results side by side, the model variants of a plan, and the basis lines.
#include "ostrakel/docs/plan_comparison.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/docs/result_grids.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/text/i18n.hpp"
#include "plan_docs_fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrakel_tests::plan_comparison_test_cpp {

using namespace plan_docs_test;
namespace PC = ostrakel::PlanComparison;

namespace {

PlanInput withModel(DecoModel model, std::optional<std::int64_t> gfsHigh) {
    PlanSettings s;
    s.model = model;
    s.gfsHigh = gfsHigh;
    return plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}, s);
}

std::vector<std::string> labels(const std::vector<PlanInput>& plans) {
    std::vector<std::string> out;
    for (const auto& p : plans) {
        out.push_back(PC::label(p));
    }
    return out;
}

} // namespace

TEST(PlanComparison, VariantsAndLabels) {
    EXPECT_EQ(labels(PC::variants(withModel(DecoModel::buhlmannGF(30, 70), std::nullopt))),
              (std::vector<std::string>{"ZHL-16C GF 50/80", "VPM-B +2", "VPM-B +2/GFS 90"}));
    const auto gfs = PC::variants(withModel(DecoModel::buhlmannGF(30, 70), 85));
    ASSERT_EQ(gfs.size(), 4u);
    EXPECT_FALSE(gfs[0].settings.gfsHigh) << "the first variant clears the GFS check";
    EXPECT_EQ(labels(PC::variants(withModel(DecoModel::vpmB(2), 90))),
              (std::vector<std::string>{"ZHL-16C GF 30/70", "ZHL-16C GF 50/80", "VPM-B +2"}));
    EXPECT_EQ(PC::label(withModel(DecoModel::vpmB(2), std::nullopt)), "VPM-B +2");
    EXPECT_EQ(PC::label(withModel(DecoModel::buhlmannGF(30, 70), 90)), "ZHL-16C GF 30/70");
    const PlanInput vpm3 = withModel(DecoModel::vpmB(3), std::nullopt);
    PlanInput copy = PC::variants(vpm3)[0];
    EXPECT_EQ(copy.settings.model, DecoModel::buhlmannGF(30, 70));
    copy.settings.model = vpm3.settings.model;
    EXPECT_EQ(copy, vpm3) << "nothing else changes";
}

TEST(PlanComparison, Rows) {
    tests::ScopedUnits metric(UnitSystem::metric);
    // 10 L cylinders at 200 bar: every use is a whole bar, so the gas lines read it as it is.
    const auto ten = [](Gas gas) { return cylinder(gas, GasRole::bottom, 10, 200); };
    const PlanInput planA = plan({ten(Gas::air), ten(Gas::nitrox(50)), ten(Gas::air)}, {});
    const PlanInput planB = plan({ten(Gas::oxygen), ten(Gas::air)}, {});
    PlanResult a =
        result({step(StepKind::stop, 9, 9, 1, 30), step(StepKind::stop, 6, 6, 2, 33),
                step(StepKind::stop, 3, 3, 4, 38)},
               {GasUsage(0, "Air", 1000, 100, 100, true), GasUsage(1, "EAN50", 300, 30, 170, true),
                GasUsage(2, "Air", 500, 50, 150, true)});
    PlanResult b =
        result({step(StepKind::stop, 12, 12, 1, 28), step(StepKind::stop, 6, 6, 3, 33),
                step(StepKind::stop, 3, 3, 5, 38)},
               {GasUsage(0, "O2", 100, 10, 190, true), GasUsage(1, "Air", 900, 90, 110, true)});
    const auto rows = PC::rows(planA, a, planB, b);
    ASSERT_EQ(rows.size(), 6u + 4u + 3u);
    const char* keys[] = {"runtime", "tts", "stopTime", "firstStop", "cns", "otu"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].key, keys[i]);
        EXPECT_TRUE(rows[i].a && rows[i].b);
    }
    EXPECT_EQ(rows[2].a, 7);
    EXPECT_EQ(rows[2].b, 9);
    EXPECT_EQ(rows[2].delta(), 2);
    // Stop depths of either result, deepest first.
    EXPECT_EQ(rows[6], (PC::Row{"stop", std::nullopt, 1, 12, std::nullopt}));
    EXPECT_EQ(rows[7], (PC::Row{"stop", 1, std::nullopt, 9, std::nullopt}));
    EXPECT_EQ(rows[8], (PC::Row{"stop", 2, 3, 6, std::nullopt}));
    EXPECT_FALSE(rows[6].delta());
    // Gases: A's in its order (one gas of two cylinders summed), then B's others.
    EXPECT_EQ(rows[10], (PC::Row{"gas", 1500, 900, std::nullopt, "Air"}));
    EXPECT_EQ(rows[11], (PC::Row{"gas", 300, std::nullopt, std::nullopt, "EAN50"}));
    EXPECT_EQ(rows[12], (PC::Row{"gas", std::nullopt, 100, std::nullopt, "O2"}));

    b.error = "failed";
    EXPECT_TRUE(PC::rows(planA, a, planB, b).empty());
    EXPECT_TRUE(PC::rows(planB, b, planA, a).empty());
}

TEST(PlanComparison, GasRowsReadTheUseTheGasLinesName) {
    // The gas lines take a use up to the pressure they name, and name its share of the fill:
    // the comparison read the bare litres beside them (814 L against a line's 821 L).
    struct Case {
        const char* name;
        UnitSystem units;
        double volumeL;
        double startBar;
        double usedL;
    } const cases[] = {
        {"11.1 L deco cylinder", UnitSystem::metric, 11.1, 200, 814},
        {"another use of 11.1 L", UnitSystem::metric, 11.1, 200, 840},
        {"in cubic feet", UnitSystem::imperial, 11.1, 207, 814},
        {"used beyond its fill", UnitSystem::metric, 5.5, 200, 1300},
    };
    for (const auto& c : cases) {
        tests::ScopedUnits units(c.units);
        tests::ScopedLanguage en("en");
        const PlanInput input =
            plan({cylinder(Gas::air, GasRole::bottom, 12, 200),
                  cylinder(Gas::nitrox(50), GasRole::deco, c.volumeL, c.startBar)},
                 {level(30, 20)});
        const double usedBar = c.usedL / c.volumeL;
        const PlanResult r = result(
            {}, {GasUsage(0, "Air", 1200, 100, 100, true),
                 GasUsage(1, "EAN50", c.usedL, usedBar, c.startBar - usedBar, usedBar < 150)});
        const auto gasRows = GasRemaining::rows(input, r, GasRemaining::Scenario::plan);
        ASSERT_EQ(gasRows.size(), 2u) << c.name;
        const auto rows = PC::rows(input, r, input, r);
        const auto ean50 = std::find_if(rows.begin(), rows.end(),
                                        [](const PC::Row& row) { return row.gas == "EAN50"; });
        ASSERT_NE(ean50, rows.end()) << c.name;
        const std::string shown = TwoPlanText::value(*ean50, ean50->a, false);
        const std::string line = GasRemaining::usedText(gasRows[1]);
        EXPECT_NE(line.find("(" + shown + ")"), std::string::npos)
            << c.name << ": " << shown << " against " << line;
        EXPECT_GE(*ean50->a, c.usedL - 1e-6) << c.name << ": never less than the gas used";
    }
}

TEST(PlanComparison, CaveTimeToSurfaceIsTheHeadlines) {
    // A cave headline names the run time less the route, each in whole seconds: 100:00.5 and a
    // route of 90:00.4 read 100:01 and 10:01 to surface, where the bare 10:00.1 reads 10:00.
    tests::ScopedLanguage en("en");
    tests::ScopedUnits metric(UnitSystem::metric);
    PlanInput cave = plan({cylinder(Gas::air, GasRole::bottom)}, {level(20, 30)});
    cave.vizu = VizuPlan{};
    PlanResult r = result({});
    r.runtimeMin = 6000.5 / 60;
    r.decoTimeMin = 600.1 / 60;
    const auto rows = PC::rows(cave, r, cave, r);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(TwoPlanText::value(rows[0], rows[0].a, true), "100:01 min:s");
    EXPECT_EQ(TwoPlanText::value(rows[1], rows[1].a, true), "10:01 min:s");
    // Without a cave plan the time to surface is the planner's own, in whole minutes.
    const PlanInput open = plan({cylinder(Gas::air, GasRole::bottom)}, {level(20, 30)});
    EXPECT_EQ(PC::rows(open, r, open, r)[1].a, r.decoTimeMin);
}

TEST(PlanBasis, Lines) {
    tests::ScopedLanguage en("en");
    PlanInput oc = withModel(DecoModel::buhlmannGF(30, 70), std::nullopt);
    const PlanResult r = result({});
    const auto rule = GasRule::lines(oc.settings);
    ASSERT_GE(rule.size(), 2u);
    EXPECT_EQ(PlanBasis::modelLine(r), I18n::text(196) + ": ZHL-16C GF 30/70");
    EXPECT_EQ(PlanBasis::sacLines(oc, false), rule);
    EXPECT_EQ(PlanBasis::sacLines(oc, true),
              std::vector<std::string>(rule.begin() + 1, rule.end()));
    auto lines = PlanBasis::lines(r, oc, false);
    ASSERT_EQ(lines.size(), 1 + rule.size());
    EXPECT_EQ(lines[0], PlanBasis::modelLine(r));

    PlanInput ccr = oc;
    ccr.settings.mode = BreathingMode::ccr;
    EXPECT_TRUE(PlanBasis::sacLines(ccr, false).empty());
    EXPECT_EQ(PlanBasis::sacLines(ccr, true), GasRule::lines(ccr.settings));
    ccr.settings.bailoutSAC = 22;
    EXPECT_EQ(PlanBasis::sacLines(ccr, true),
              std::vector<std::string>{I18n::text(27) + ": " + GasRule::rmv(22)});

    PlanInput cave = oc;
    cave.vizu = VizuPlan{};
    EXPECT_TRUE(PlanBasis::sacLines(cave, false).empty());
    EXPECT_TRUE(PlanBasis::sacLines(cave, true).empty());
    EXPECT_TRUE(PlanBasis::lines(r, cave, false).empty());
    PlanResult failed = r;
    failed.error = "x";
    EXPECT_TRUE(PlanBasis::lines(failed, oc, false).empty());
}

} // namespace ostrakel_tests::plan_comparison_test_cpp
