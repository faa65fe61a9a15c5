// The answer of a cave calculation: point rows, the turn, stages, scenarios, times, warnings.
#include "ostrakel/cave/vizu_result.hpp"

#include <cmath>

namespace ostrakel::Vizu {

CylinderTurn CylinderTurn::make(std::int64_t cylinderIndex, double turnBar, double actualBar,
                                std::optional<double> ruleBar) {
    return CylinderTurn{cylinderIndex, turnBar, actualBar, ruleBar.value_or(turnBar)};
}

double CylinderTurn::shownBar() const {
    return std::ceil(turnBar - 1e-9);
}

} // namespace ostrakel::Vizu
