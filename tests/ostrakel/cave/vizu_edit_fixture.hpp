// Plan inputs with small cave lines and readers of their points, for the edit tests.
#pragma once

#include "ostrakel/model/plan_input.hpp"

#include "tests/ostrakel/cave/vizu_line_fixture.hpp"

#include <string>
#include <utility>
#include <vector>

namespace ostrakel::testing {

/// A line of `lineOf` with the entry and target kinds set, in a plan input with one bottom
/// cylinder (fixed id 1, air, 12 L at 200 bar).
inline PlanInput caveInput(const std::vector<std::pair<double, double>>& distanceAndDepth) {
    VizuPlan plan = lineOf(distanceAndDepth);
    if (!plan.points.empty()) {
        plan.points.front().kind = VizuPointKind::entry;
        plan.points.back().kind = VizuPointKind::target;
    }
    return inputOf({cylinderOf(1, GasRole::bottom)}, std::move(plan));
}

inline PlanInput caveInput(VizuPlan plan) {
    return inputOf({cylinderOf(1, GasRole::bottom)}, std::move(plan));
}

inline const std::vector<VizuPoint>& pointsOf(const PlanInput& input) {
    return input.vizu->points;
}

inline std::vector<double> distancesOf(const PlanInput& input) {
    std::vector<double> out;
    for (const auto& p : input.vizu->points) {
        out.push_back(p.distanceM);
    }
    return out;
}

inline std::vector<std::string> idsOf(const PlanInput& input) {
    std::vector<std::string> out;
    for (const auto& p : input.vizu->points) {
        out.push_back(p.id);
    }
    return out;
}

inline std::vector<VizuPointKind> kindsOf(const PlanInput& input) {
    std::vector<VizuPointKind> out;
    for (const auto& p : input.vizu->points) {
        out.push_back(p.kind);
    }
    return out;
}

/// Whether the input's levels are the line compiled (each level a cave leg).
inline bool compiledFromLine(const PlanInput& input) {
    if (input.levels.empty()) {
        return false;
    }
    for (const auto& level : input.levels) {
        if (!level.vizuLeg) {
            return false;
        }
    }
    return true;
}

} // namespace ostrakel::testing
