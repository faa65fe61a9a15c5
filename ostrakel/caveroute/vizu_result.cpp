// The answer of a cave calculation: point rows, the turn, stages, scenarios, times, warnings.
#include "ostrakel/caveroute/vizu_result.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_identity.hpp"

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

std::size_t identity(const PlanInput& input) {
    // The name, the saving time, the notes and how the slate is printed are never planned: a
    // renamed or saved copy, a slate in another format, or a result kept for an equal
    // calculation has the same figures.
    PlanInput planned = input.calculationInput();
    if (planned.vizu && planned.vizu->slate) {
        planned.vizu.mutate().slate.reset();
    }
    return std::hash<PlanInput>{}(planned);
}

bool VizuResult::isFor(const PlanInput& candidate) const {
    return inputHash == identity(candidate);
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
