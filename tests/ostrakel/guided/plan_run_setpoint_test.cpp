// The ascent's low setpoint in a guided rebreather plan: where the last stop is breathed on it,
// the result says so, and an unanswered switch comes after the last stop.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

namespace ostrakel_tests::plan_run_setpoint_test_cpp {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

namespace {

/// 60 m for 25 min on Tx 18/45 at 0.7/1.3, switched to the high setpoint at 12 m, last stop 6 m.
ModeTree rebreather(std::optional<double> ascentSwitch) {
    auto tree =
        withRows(ProvMode::ccrTech, {row("Tx 18/45", {}, 11.1), row("EAN50", 21.0, 11.1)}, 60, 25);
    auto& a = tree.answers;
    a.diluent = "Tx 18/45";
    a.setpointLow = 0.7;
    a.setpointHigh = 1.3;
    a.spDescentDepth = 12;
    a.spAscentDepth = ascentSwitch;
    a.lastStop = 6;
    return tree;
}

std::vector<std::string> lowStops(const DuzeduridRun& run) {
    std::vector<std::string> found;
    for (const auto& code : run.summary.warnings) {
        if (code.starts_with("LowSpStops(")) {
            found.push_back(code);
        }
    }
    return found;
}

const PlanStep* stopAt(const PlanResult& plan, double depth) {
    for (const PlanStep& step : plan.steps) {
        if (step.kind == StepKind::stop && std::fabs(step.startDepth - depth) < 1e-9) {
            return &step;
        }
    }
    return nullptr;
}

} // namespace

TEST(PlanRunSetpoints, TheLastStopOnTheLowSetpointIsNamedInTheResult) {
    const tests::ScopedUnits units(UnitSystem::metric);
    const tests::ScopedLanguage language("en");
    struct Case {
        const char* name;
        std::optional<double> ascentSwitch;
        double switchUsed;
        const char* lowLabel; ///< the 6 m stop's setpoint as its row names it
        bool named;
    };
    const Case cases[] = {
        {"switch at the last stop", 6.0, 6.0, "SP 0.7", true},
        {"switch deeper than the last stop", 9.0, 9.0, "SP 0.7", true},
        {"switch after the last stop", 3.0, 3.0, "SP 1.3", false},
        {"unanswered switch", std::nullopt, 3.0, "SP 1.3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run =
            DuzeduridMapper::run(rebreather(c.ascentSwitch), context(UnitSystem::metric));
        ASSERT_FALSE(run.result.error);
        ASSERT_TRUE(run.input.settings.setpointByDepth);
        EXPECT_DOUBLE_EQ(run.input.settings.ascentSwitchDepth, c.switchUsed);
        const PlanStep* last = stopAt(run.result, 6);
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(last->gasName.ends_with(c.lowLabel)) << last->gasName;
        const auto codes = lowStops(run);
        if (!c.named) {
            EXPECT_TRUE(codes.empty());
            continue;
        }
        ASSERT_EQ(codes.size(), 1U);
        // Named with the deepest stop breathed on it, in the diver's words.
        const std::string depth = ProvChange::fmt(std::min(c.switchUsed, 9.0));
        EXPECT_EQ(codes.front(), "LowSpStops(0.7," + depth + ")");
        const std::string en = PlanCodes::warning(codes.front(), {}, false);
        EXPECT_EQ(en, "The stops from " + depth +
                          " m up are planned on the low setpoint 0.7: switch shallower than the "
                          "last stop to breathe the high one there");
        EXPECT_NE(PlanCodes::warning(codes.front(), {}, true).find("низком SP 0,7"),
                  std::string::npos);
    }
}

TEST(PlanRunSetpoints, TheLastStopOnTheHighSetpointIsShorter) {
    const tests::ScopedUnits units(UnitSystem::metric);
    const auto atTheStop = DuzeduridMapper::run(rebreather(6.0), context(UnitSystem::metric));
    const auto after = DuzeduridMapper::run(rebreather(3.0), context(UnitSystem::metric));
    ASSERT_FALSE(atTheStop.result.error);
    ASSERT_FALSE(after.result.error);
    // Oxygen at 1.3 rather than 0.7 at 6 m shortens the last stop by far.
    EXPECT_LT(stopAt(after.result, 6)->durationMin,
              0.75 * stopAt(atTheStop.result, 6)->durationMin);
    EXPECT_LT(after.result.runtimeMin, atTheStop.result.runtimeMin);
}

} // namespace ostrakel_tests::plan_run_setpoint_test_cpp
