// Hand-made plans, steps and results for the plan document tests.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/physics/vpmb_params.hpp"
#include "tests/support/scoped_globals.hpp"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace plan_docs_test {

using namespace ostrakel;

// Builds plans, steps and results in which most figures are fixed, so a test spells out just the
// values it is about. Cylinders and levels go into plan(), which moves them into the PlanInput.
// step() and result() make output directly with no planning in between, so a result need not agree
// with any plan. lines() and has() then check a text line by line. Cylinders, levels and plans get
// random ids, so two calls with equal arguments differ in their ids.
inline Cylinder cylinder(Gas gas, GasRole role, double volumeL = 12, double startBar = 200,
                         bool enabled = true) {
    return Cylinder(Uuid::random(), gas, role, volumeL, startBar, enabled);
}

inline DiveLevel level(double depthM, double durationMin, std::int64_t cyl = 0) {
    return DiveLevel(Uuid::random(), depthM, durationMin, cyl);
}

/// Sea level, salt water, default settings; named "Test".
inline PlanInput plan(std::vector<Cylinder> cylinders, std::vector<DiveLevel> levels,
                      PlanSettings settings = {}) {
    return PlanInput(Uuid::random(), "Test", DiveEnvironment(0, WaterType::salt),
                     std::move(cylinders), std::move(levels), std::move(settings), std::nullopt,
                     Date::fromSecondsSince1970(0));
}

inline PlanStep step(StepKind kind, double from, double to, double minutes, double runtime,
                     std::string gas = "Air", std::int64_t cyl = 0, bool loop = false) {
    // The first argument is 0 for each step, so steps made here cannot be told apart by it.
    return PlanStep(0, kind, from, to, minutes, runtime, cyl, std::move(gas), 1.0, 10, 0, loop);
}

/// A computed result with these steps, gas use and warnings; every figure else fixed.
inline PlanResult result(std::vector<PlanStep> steps, std::vector<GasUsage> usage = {},
                         std::vector<PlanWarning> warnings = {},
                         std::optional<std::string> error = std::nullopt) {
    return PlanResult("ZHL-16C GF 30/70", std::move(steps), 45, 12, 10, 9, 0, 40, 12.2, 30.6,
                      std::move(usage), 0, 0, std::move(warnings), {},
                      TissueState(1.01325, 0.0627, VPMBParams()), {}, {}, std::move(error));
}

/// The lines of a text joined with "\n".
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    // A final "\n" adds no empty line, but an empty line in between is kept: "a\n\nb\n" gives "a",
    // "" and "b".
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

inline bool has(const std::vector<std::string>& all, const std::string& line) {
    // Compares whole lines, so a part of a line or a stray space at its end does not match.
    return std::find(all.begin(), all.end(), line) != all.end();
}

} // namespace plan_docs_test
