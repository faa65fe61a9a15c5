// The answer of a cave calculation: point rows, the turn, stages, scenarios, times, warnings.
#include "ostrakel/cave/engine/vizu_result.hpp"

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

} // namespace ostrakel::Vizu
