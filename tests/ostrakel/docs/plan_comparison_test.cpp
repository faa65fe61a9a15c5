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
    // The gas lines take a use up to the pressure they name and name its share of the fill as
    // it reads: the comparison names that figure, in the lines' own decimals.
    struct Case {
        const char* name;
        UnitSystem units;
        double volumeL;
        double startBar;
        std::optional<double> ratedBar;
        double usedL;
        const char* shown;
    } const cases[] = {
        // 814 L drawn is 73.3 bar; 126 bar left of 200 read 1 399 L of 2 220 L.
        {"11.1 L deco cylinder", UnitSystem::metric, 11.1, 200, {}, 814, "821 L"},
        {"another use of 11.1 L", UnitSystem::metric, 11.1, 200, {}, 840, "844 L"},
        // At its rated pressure the cylinder reads its name's whole 81 cu ft (81.1 in fact):
        // the use is its share of them, below the bare 28.75 cu ft drawn.
        {"in cubic feet at the rated fill", UnitSystem::imperial, 11.1, 207, {}, 814, "28.7 cu ft"},
        {"in cubic feet below the rated fill", UnitSystem::imperial, 11.1, 200, 207, 814,
         "28.8 cu ft"},
        // A fill of 100 cu ft or more reads in whole cubic feet, and so does its use.
        {"a twin set in whole cubic feet", UnitSystem::imperial, 24, 232, {}, 2800, "99 cu ft"},
    };
    for (const auto& c : cases) {
        tests::ScopedUnits units(c.units);
        tests::ScopedLanguage en("en");
        Cylinder deco = cylinder(Gas::nitrox(50), GasRole::deco, c.volumeL, c.startBar);
        deco.workingPressureBar = c.ratedBar;
        const PlanInput input =
            plan({cylinder(Gas::air, GasRole::bottom, 12, 200), deco}, {level(30, 20)});
        const double usedBar = c.usedL / c.volumeL;
        const PlanResult r =
            result({}, {GasUsage(0, "Air", 1200, 100, 100, true),
                        GasUsage(1, "EAN50", c.usedL, usedBar, c.startBar - usedBar, true)});
        const auto gasRows = GasRemaining::rows(input, r, GasRemaining::Scenario::plan);
        ASSERT_EQ(gasRows.size(), 2u) << c.name;
        const auto rows = PC::rows(input, r, input, r);
        const auto ean50 = std::find_if(rows.begin(), rows.end(),
                                        [](const PC::Row& row) { return row.gas == "EAN50"; });
        ASSERT_NE(ean50, rows.end()) << c.name;
        const std::string shown = TwoPlanText::value(*ean50, TwoPlanText::Side::a, false);
        EXPECT_EQ(shown, c.shown) << c.name;
        const std::string line = GasRemaining::usedText(gasRows[1]);
        EXPECT_NE(line.find("(" + shown + ")"), std::string::npos)
            << c.name << ": " << shown << " against " << line;
        EXPECT_EQ(TwoPlanText::value(*ean50, TwoPlanText::Side::b, false), shown) << c.name;
    }
}

TEST(PlanComparison, GasRowsAddTheLinesFiguresAndTheNeedBeyondAFill) {
    tests::ScopedLanguage en("en");
    struct Case {
        const char* name;
        UnitSystem units;
        std::vector<Cylinder> cylinders;
        std::vector<GasUsage> usage;
        const char* shown;
    };
    const auto ean50 = [](double volumeL, double startBar) {
        return cylinder(Gas::nitrox(50), GasRole::deco, volumeL, startBar);
    };
    const auto use = [](std::int64_t index, double litres, double volumeL, double startBar) {
        const double bar = litres / volumeL;
        return GasUsage(index, "EAN50", litres, bar, startBar - bar, bar < startBar);
    };
    const Case cases[] = {
        // Two lines of 821 L and 844 L: the row is their sum, not the 1 654 L drawn.
        {"two cylinders of one gas",
         UnitSystem::metric,
         {ean50(11.1, 200), ean50(11.1, 200)},
         {use(0, 814, 11.1, 200), use(1, 840, 11.1, 200)},
         "1\u202f665 L"},
        // One line in whole cubic feet, one in tenths: the sum in tenths.
        {"lines of two precisions",
         UnitSystem::imperial,
         {ean50(24, 232), ean50(11.1, 207)},
         {use(0, 2800, 24, 232), use(1, 814, 11.1, 207)},
         "127.7 cu ft"},
        // Beyond its fill the line gives the fill and names the rest as missing; the plan
        // still needs the whole of it.
        {"used beyond its fill",
         UnitSystem::metric,
         {ean50(5.5, 200)},
         {use(0, 1300, 5.5, 200)},
         "1\u202f300 L"},
        {"beyond its fill in cubic feet",
         UnitSystem::imperial,
         {ean50(5.5, 200)},
         {use(0, 1300, 5.5, 200)},
         "46.0 cu ft"},
        // A use no cylinder of the plan holds is taken up as every use is.
        {"a use of no cylinder",
         UnitSystem::metric,
         {ean50(11.1, 200)},
         {use(4, 813.2, 11.1, 200)},
         "814 L"},
    };
    for (const auto& c : cases) {
        tests::ScopedUnits units(c.units);
        const PlanInput input = plan(c.cylinders, {level(30, 20)});
        const PlanResult r = result({}, c.usage);
        const auto rows = PC::rows(input, r, input, r);
        ASSERT_EQ(rows.back().key, "gas") << c.name;
        EXPECT_EQ(TwoPlanText::value(rows.back(), TwoPlanText::Side::a, false), c.shown) << c.name;
    }
}

TEST(PlanComparison, GasDifferenceIsThatOfTheFiguresShown) {
    tests::ScopedLanguage en("en");
    tests::ScopedUnits imperial(UnitSystem::imperial);
    const auto use = [](double litres, double volumeL, double startBar) {
        const double bar = litres / volumeL;
        return GasUsage(0, "EAN50", litres, bar, startBar - bar, true);
    };
    // A twin set's 99 cu ft against a single cylinder's 28.7 cu ft.
    const PlanInput twin = plan({cylinder(Gas::nitrox(50), GasRole::deco, 24, 232)}, {});
    const PlanInput single = plan({cylinder(Gas::nitrox(50), GasRole::deco, 11.1, 207)}, {});
    const PlanResult a = result({}, {use(2800, 24, 232)});
    const PlanResult b = result({}, {use(814, 11.1, 207)});
    const auto row = PC::rows(twin, a, single, b).back();
    EXPECT_EQ(TwoPlanText::value(row, TwoPlanText::Side::a, false), "99 cu ft");
    EXPECT_EQ(TwoPlanText::value(row, TwoPlanText::Side::b, false), "28.7 cu ft");
    EXPECT_EQ(TwoPlanText::difference(row, false).text, "\u221270.3 cu ft");
    // A gas only one plan breathes counts as none in the other.
    const PlanResult none = result({}, {});
    const auto onlyA = PC::rows(twin, a, twin, none).back();
    EXPECT_EQ(TwoPlanText::value(onlyA, TwoPlanText::Side::b, false), "\u2014");
    EXPECT_EQ(TwoPlanText::difference(onlyA, false).text, "\u221299 cu ft");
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
    EXPECT_EQ(TwoPlanText::value(rows[0], TwoPlanText::Side::a, true), "100:01 min:s");
    EXPECT_EQ(TwoPlanText::value(rows[1], TwoPlanText::Side::a, true), "10:01 min:s");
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
