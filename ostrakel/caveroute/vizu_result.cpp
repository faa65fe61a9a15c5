// The answer of a cave calculation: point rows, the turn, stages, scenarios, times, warnings.
#include "ostrakel/caveroute/vizu_result.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"

#include <cmath>
#include <functional>

namespace ostrakel::Vizu {

CylinderTurn CylinderTurn::make(std::int64_t cylinderIndex, double turnBar, double actualBar,
                                std::optional<double> ruleBar) {
    return CylinderTurn{cylinderIndex, turnBar, actualBar, ruleBar.value_or(turnBar)};
}

double CylinderTurn::shownBar() const {
    return std::ceil(turnBar - 1e-9);
}

const RangeInfo& BailoutRange::of(VizuBailoutMode mode) const {
    switch (mode) {
    case VizuBailoutMode::self:
        return single;
    case VizuBailoutMode::team:
        return team ? *team : single;
    case VizuBailoutMode::hybrid:
        return hybrid ? *hybrid : single;
    }
    return single;
}

bool VizuResult::isFor(const PlanInput& candidate) const {
    return inputHash == std::hash<PlanInput>{}(candidate);
}

std::pair<double, bool> distanceAt(const VizuPlan& cave, const VizuResult& result, double t) {
    const auto& p = result.points;
    if (p.empty() || t <= p[0].rtIn) {
        return {0.0, false};
    }
    for (std::size_t i = 1; i < p.size(); ++i) {
        if (t <= p[i].rtIn + 1e-9) {
            const double f =
                p[i].rtIn > p[i - 1].rtIn ? (t - p[i - 1].rtIn) / (p[i].rtIn - p[i - 1].rtIn) : 1.0;
            return {p[i - 1].distanceM + (p[i].distanceM - p[i - 1].distanceM) * f, false};
        }
    }
    return {(t - p.back().rtIn) * cave.swimSpeedMpm + p.back().distanceM, true};
}

} // namespace ostrakel::Vizu
