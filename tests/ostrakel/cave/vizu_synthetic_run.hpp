// Planner runs built by hand, so that the engine's readings can be checked with pencil numbers.
#pragma once

#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/planning.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace ostrakel::testing {

/// One simulated step: depths, minutes, run time at its end, cylinder and litres drawn.
struct StepSpec {
    double from;
    double to;
    double minutes;
    double runtime;
    std::int64_t cylinder;
    double litres;
    bool loop = false;
    std::string gas = "Air";
    StepKind kind = StepKind::level;
    bool inVizu = false;
};

inline Vizu::Run syntheticRun(PlanInput input, VizuRoute::Compiled compiled,
                              const std::vector<StepSpec>& specs, std::vector<double> levelEnd,
                              double failure = -1, double runtimeMin = 0) {
    PlanResult result = Planning::failure(input, "");
    result.error.reset();
    result.warnings.clear();
    result.runtimeMin = runtimeMin;
    std::vector<PlanStep> steps;
    std::vector<double> litres;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const StepSpec& s = specs[i];
        steps.emplace_back(static_cast<std::int64_t>(i), s.kind, s.from, s.to, s.minutes, s.runtime,
                           s.cylinder, s.gas, 0.0, 0.0, 0.0, s.loop, 0.0, std::nullopt,
                           std::nullopt, std::nullopt, s.inVizu);
        litres.push_back(s.litres);
    }
    input.levels = compiled.levels;
    return Vizu::Run(std::move(input), std::move(compiled), std::move(result), std::move(steps),
                     std::move(litres), std::move(levelEnd), failure);
}

/// Two inbound legs of 10 minutes each at 10 m (points at 0, 100 and 200 m), out and back.
inline VizuRoute::Compiled twoLegLine() {
    VizuRoute::Compiled c;
    c.levels = {DiveLevel(fixedId(1), 10, 10, 0, 0.0, 1), DiveLevel(fixedId(2), 10, 10, 0, 0.0, 2),
                DiveLevel(fixedId(3), 10, 10, 0, 0.0, -2),
                DiveLevel(fixedId(4), 10, 10, 0, 0.0, -1)};
    c.exitStart = 2;
    c.legLevel = VizuRoute::LegLevels(3);
    c.legLevel.set(1, 0);
    c.legLevel.set(2, 1);
    c.legLevel.set(-2, 2);
    c.legLevel.set(-1, 3);
    return c;
}

} // namespace ostrakel::testing
