// Level edits of a plan that keep each level's time at depth.
#include "ostrakel/model/plan_input.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"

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

bool isCaveLeg(const DiveLevel& level) {
    return level.vizuLeg && level.travelRateMpm && *level.travelRateMpm > 0 &&
           std::isfinite(*level.travelRateMpm);
}

/// Minutes a cave leg swims along the line into its depth: its depth change at its own rate, or
/// its whole duration when it is flat.
double caveSwimMinutes(const std::vector<DiveLevel>& levels, std::size_t index) {
    const double change =
        std::abs(levels[index].depthM - (index == 0 ? 0.0 : levels[index - 1].depthM));
    return change > 1e-9 ? change / *levels[index].travelRateMpm : levels[index].durationMin;
}

double exposureOf(const std::vector<DiveLevel>& levels, const PlanSettings& settings,
                  std::size_t index) {
    const double exposure = levels[index].durationMin - travelInto(levels, settings, index);
    // Not-a-number (a zero rate, say) fails the comparison and counts as no stay too.
    return exposure > 0 ? exposure : 0.0;
}

std::vector<double> exposuresOf(const PlanInput& plan) {
    std::vector<double> exposures(plan.levels.size());
    for (std::size_t i = 0; i < plan.levels.size(); ++i) {
        exposures[i] = exposureOf(plan.levels, plan.settings, i);
    }
    return exposures;
}

/// Durations from kept exposures and the copy's own travel. A cave leg keeps its duration: its
/// swim follows the line, whose length a depth does not change (see `keepSwims`).
void applyExposures(PlanInput& plan, const std::vector<double>& exposures) {
    for (std::size_t i = 0; i < plan.levels.size(); ++i) {
        if (!isCaveLeg(plan.levels[i])) {
            plan.levels[i].durationMin = exposures[i] + travelInto(plan.levels, plan.settings, i);
        }
    }
}

/// The cave legs of `copy` swim as long as they did in `original`: a leg's vertical rate is set
/// anew for its new depth change. A leg that was flat swam its whole duration.
void keepSwims(const PlanInput& original, PlanInput& copy) {
    for (std::size_t i = 0; i < copy.levels.size(); ++i) {
        DiveLevel& level = copy.levels[i];
        if (!isCaveLeg(level)) {
            continue;
        }
        const double change = std::abs(level.depthM - (i == 0 ? 0.0 : copy.levels[i - 1].depthM));
        const double swim = caveSwimMinutes(original.levels, i);
        if (!(change > 1e-9) || !(swim > 0) || !std::isfinite(change / swim)) {
            continue;
        }
        level.travelRateMpm = change / swim;
    }
}

bool isLevel(const PlanInput& plan, std::int64_t index) {
    return index >= 0 && static_cast<std::uint64_t>(index) < plan.levels.size();
}

} // namespace

PlanInput PlanInput::withDepth(double depthM, std::int64_t index) const {
    PlanInput copy = *this;
    if (!isLevel(*this, index)) {
        return copy;
    }
    const auto exposures = exposuresOf(*this);
    copy.levels[static_cast<std::size_t>(index)].depthM = depthM;
    applyExposures(copy, exposures);
    keepSwims(*this, copy);
    return copy;
}

double PlanInput::travelMinutes(std::int64_t index) const {
    return isLevel(*this, index) ? travelInto(levels, settings, static_cast<std::size_t>(index))
                                 : 0.0;
}

double PlanInput::exposureMinutes(std::int64_t index) const {
    return isLevel(*this, index) ? exposureOf(levels, settings, static_cast<std::size_t>(index))
                                 : 0.0;
}

PlanInput PlanInput::withExposure(double minutes, std::int64_t index) const {
    PlanInput copy = *this;
    if (isLevel(*this, index)) {
        copy.levels[static_cast<std::size_t>(index)].durationMin = minutes + travelMinutes(index);
    }
    return copy;
}

PlanInput PlanInput::withTravelRates(double descent, double ascent) const {
    const auto exposures = exposuresOf(*this);
    PlanInput copy = *this;
    copy.settings.descentRate = descent;
    copy.settings.ascentRate = ascent;
    applyExposures(copy, exposures);
    return copy;
}

PlanInput PlanInput::withoutLevel(std::int64_t index) const {
    PlanInput copy = *this;
    if (levels.size() < 2 || !isLevel(*this, index)) {
        return copy;
    }
    std::vector<double> exposures = exposuresOf(*this);
    exposures.erase(exposures.begin() + index);
    copy.levels.erase(copy.levels.begin() + index);
    auto& bailout = copy.settings.bailoutLevel;
    if (bailout < 0 || bailout == index) {
        bailout = -1;
    } else if (bailout > index) {
        --bailout;
    }
    applyExposures(copy, exposures);
    return copy;
}

PlanInput PlanInput::calculationInput() const {
    PlanInput copy = *this;
    copy.name.clear();
    copy.savedAt = Date::fromSecondsSince1970(0);
    if (copy.vizu && (copy.vizu->inventory || copy.vizu->checklist)) {
        VizuPlan& vizuPlan = copy.vizu.mutate();
        vizuPlan.inventory.reset();
        vizuPlan.checklist.reset();
    }
    return copy;
}

} // namespace ostrakel
