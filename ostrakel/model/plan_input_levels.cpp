// Level edits of a plan that keep each level's time at depth.
#include "ostrakel/model/plan_input.hpp"

#include <cmath>

namespace ostrakel {

namespace {

/// Minutes from the level before `index` (or the surface) to level `index`.
double travelInto(const std::vector<DiveLevel>& levels, const PlanSettings& settings,
                  std::size_t index) {
    const double previous = index == 0 ? 0.0 : levels[index - 1].depthM;
    const double depth = levels[index].depthM;
    const double rate = depth >= previous ? settings.descentRate : settings.ascentRate;
    return std::abs(depth - previous) / rate;
}

/// Each level's time at depth, not below 0.
std::vector<double> exposures(const PlanInput& plan) {
    std::vector<double> out(plan.levels.size());
    for (std::size_t i = 0; i < plan.levels.size(); ++i) {
        const double exposure =
            plan.levels[i].durationMin - travelInto(plan.levels, plan.settings, i);
        // Not-a-number (a zero rate, say) fails the comparison and counts as no stay too.
        out[i] = exposure > 0 ? exposure : 0.0;
    }
    return out;
}

/// Gives each level of `copy` its kept time at depth plus its travel as `copy` now stands.
void addTravel(PlanInput& copy, const std::vector<double>& kept) {
    for (std::size_t i = 0; i < copy.levels.size(); ++i) {
        copy.levels[i].durationMin = kept[i] + travelInto(copy.levels, copy.settings, i);
    }
}

} // namespace

PlanInput PlanInput::withDepth(double depthM, std::int64_t index) const {
    PlanInput copy = *this;
    if (index < 0 || static_cast<std::uint64_t>(index) >= levels.size()) {
        return copy;
    }
    const auto kept = exposures(*this);
    copy.levels[static_cast<std::size_t>(index)].depthM = depthM;
    addTravel(copy, kept);
    return copy;
}

PlanInput PlanInput::withTravelRates(double descentRate, double ascentRate) const {
    PlanInput copy = *this;
    const auto kept = exposures(*this);
    copy.settings.descentRate = descentRate;
    copy.settings.ascentRate = ascentRate;
    addTravel(copy, kept);
    return copy;
}

} // namespace ostrakel
