// Two results side by side, the model variants of a plan, and the basis lines.
#include "ostrakel/docs/plan_comparison.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/text/i18n.hpp"
#include "plan_docs_fixtures.hpp"

#include <gtest/gtest.h>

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
    PlanResult a =
        result({step(StepKind::stop, 9, 9, 1, 30), step(StepKind::stop, 6, 6, 2, 33),
                step(StepKind::stop, 3, 3, 4, 38)},
               {GasUsage(0, "Air", 1000, 80, 120, true), GasUsage(1, "EAN50", 300, 40, 160, true),
                GasUsage(2, "Air", 500, 40, 160, true)});
    PlanResult b =
        result({step(StepKind::stop, 12, 12, 1, 28), step(StepKind::stop, 6, 6, 3, 33),
                step(StepKind::stop, 3, 3, 5, 38)},
               {GasUsage(0, "O2", 100, 10, 190, true), GasUsage(1, "Air", 900, 70, 130, true)});
    const auto rows = PC::rows(a, b);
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
    EXPECT_TRUE(PC::rows(a, b).empty());
    EXPECT_TRUE(PC::rows(b, a).empty());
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
