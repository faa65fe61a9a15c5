// A rebreather plan in open water: the bailout sentence speaks of the dive's depths, not of a
// way in, and its minutes are those the bailout table runs.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/planning_bailout.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_bailout_words_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// The run time at which the bailout plan leaves the bottom: its last descent or level step.
std::optional<double> bottomUntil(const PlanResult& result) {
    for (auto step = result.steps.rbegin(); step != result.steps.rend(); ++step) {
        if (step->kind == StepKind::descent || step->kind == StepKind::level) {
            return step->runtimeMin;
        }
    }
    return std::nullopt;
}

} // namespace

TEST(PlanFiguresAgree, AnOpenWaterBailoutIsToldAtTheDivesDepthsWithTheTablesMinutes) {
    // "then 16 min back along the way in" stood on an open-water dive at 45 m, over a bailout
    // table whose bottom ran a minute past the plan's.
    struct Case {
        const char* name;
        double depthM;
        double minutes;
    };
    const Case cases[] = {{"45 m", 45, 25}, {"30 m", 30, 40}, {"60 m", 60, 20}};
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(variant.name) + " " + c.name);
            auto tree = Duzedurid::newTree(ProvMode::ccrTech);
            tree.answers.depth = c.depthM;
            tree.answers.time = c.minutes;
            tree.answers.branch = GasBranch::calc;
            const auto run = DuzeduridMapper::run(tree, context(variant.units));
            ASSERT_EQ(run.input.settings.mode, BreathingMode::ccr);
            ASSERT_FALSE(run.input.vizu);
            ASSERT_TRUE(run.input.settings.bailoutAtTurnPoint());
            ASSERT_TRUE(run.bailout && !run.bailout->error);
            const std::string said = bailoutDescription(run.input);
            // Failure minute and minutes on bailout add up to where the table leaves the bottom.
            const auto point = bailoutPoint(run.input);
            ASSERT_TRUE(point);
            const auto until = bottomUntil(*run.bailout);
            ASSERT_TRUE(until);
            const std::string onBailout = PlanFormatter::clock(*until - point->runtimeMin);
            EXPECT_NE(said.find(onBailout), std::string::npos) << said << " / " << onBailout;
            // And the bottom time it names as left is the main plan's, from the failure on.
            ASSERT_TRUE(bottomUntil(run.result));
            const std::string left =
                PlanFormatter::clock(*bottomUntil(run.result) - point->runtimeMin);
            EXPECT_NE(said.find(left), std::string::npos) << said << " / " << left;
            if (std::string(variant.language) == "en") {
                EXPECT_EQ(said.find("way in"), std::string::npos) << said;
            }
        }
    }
}

TEST(PlanFiguresAgree, TheBailoutGasLeftIsTheGasTheComparisonSaysToCarry) {
    // "2 × EAN50 7 L, each: used 136 bar" in the gas left after bailout, beside "carry the
    // larger of each: … 2 × EAN50 141 bar" on the same screen and slate.
    const tests::ScopedLanguage language("en");
    bool otherNeedsMore = false;
    for (const auto& [depth, minutes] : {std::pair{45.0, 25.0}, {45.0, 40.0}, {60.0, 20.0}}) {
        SCOPED_TRACE(std::to_string(depth) + " m " + std::to_string(minutes) + " min");
        auto tree = Duzedurid::newTree(ProvMode::ccrTech);
        tree.answers.depth = depth;
        tree.answers.time = minutes;
        tree.answers.branch = GasBranch::calc;
        const auto run = DuzeduridMapper::run(tree, context(UnitSystem::metric));
        ASSERT_TRUE(run.bailout && !run.bailout->error);
        const auto turn = Planning::bailoutScenario(run.input, true);
        const auto end = Planning::bailoutScenario(run.input, false);
        ASSERT_FALSE(turn.error || end.error);
        const auto usedIn = [](const PlanResult& r, std::int64_t index) {
            for (const auto& u : r.gasUsage) {
                if (u.cylinderIndex == index) {
                    return u.barUsed;
                }
            }
            return 0.0;
        };
        for (const auto& usage : run.bailout->gasUsage) {
            if (usage.cylinderIndex < 0) {
                continue; // the rebreather's own oxygen
            }
            const auto role =
                run.input.cylinders.at(static_cast<std::size_t>(usage.cylinderIndex)).role;
            if (role != GasRole::bailout && role != GasRole::deco) {
                continue;
            }
            const double larger =
                std::max(usedIn(turn, usage.cylinderIndex), usedIn(end, usage.cylinderIndex));
            otherNeedsMore = otherNeedsMore || usedIn(end, usage.cylinderIndex) >
                                                   usedIn(turn, usage.cylinderIndex) + 1e-9;
            EXPECT_NEAR(usage.barUsed, larger, 1e-9) << usage.gasName;
        }
    }
    EXPECT_TRUE(otherNeedsMore);
}

} // namespace ostrakel_tests::plan_figures_agree_bailout_words_test_cpp
