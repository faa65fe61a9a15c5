// Plans handed between the open-water screens: adjustments for a new rebreather plan.
#include "ostrakel/docs/ow_handed.hpp"

namespace ostrakel::OwHanded181 {

PlanInput newCcr(const PlanInput& input, bool openWaterUi) {
    if (!openWaterUi || input.vizu || !input.isCCR()) {
        return input;
    }
    PlanInput adjusted = input;
    adjusted.settings.bailoutTurnPoint = false;
    return adjusted;
}

} // namespace ostrakel::OwHanded181
