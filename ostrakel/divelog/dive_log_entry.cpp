// One logged dive: when, where, how deep and long, the gas and gear, and its links.
#include "ostrakel/divelog/dive_log_entry.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"

#include <algorithm>

namespace ostrakel {

DiveLogEntry DiveLogEntry::from(const PlanInput& plan, const PlanResult* result) {
    DiveLogEntry entry;
    entry.site = plan.name;
    double levelDepth = 0;
    double levelMinutes = 0;
    for (const auto& level : plan.levels) {
        levelDepth = std::max(levelDepth, level.depthM);
        levelMinutes += level.durationMin;
    }
    if (result) {
        entry.maxDepthM = result->maxDepthM;
        entry.durationMin = result->error ? levelMinutes : result->runtimeMin;
    } else {
        entry.maxDepthM = levelDepth;
        entry.durationMin = levelMinutes;
    }
    const PlanSettings& s = plan.settings;
    entry.mode = s.mode;
    for (const auto& c : plan.cylinders) {
        if (c.enabled) {
            entry.gases.push_back(c.gas.name());
        }
    }
    entry.suit = s.suit;
    entry.wetsuitMm = s.wetsuitMm;
    entry.undersuitG = s.undersuitG;
    entry.weightsKg = s.weightsKg;
    entry.undersuitKind = s.undersuitKind;
    entry.undersuitName = s.undersuitName;
    entry.planId = plan.id;
    entry.cylinders = LoggedCylinder::from(plan);
    const bool bodies = std::any_of(plan.cylinders.begin(), plan.cylinders.end(),
                                    [](const Cylinder& c) { return c.enabled && c.body; });
    if (bodies) {
        entry.waterDensity = plan.env.shownDensity();
    }
    return entry;
}

} // namespace ostrakel
