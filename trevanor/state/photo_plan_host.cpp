// Where a map photo lies under the plan traced from it.
#include "trevanor/state/photo_plan_host.hpp"

namespace trevanor {

PhotoPlanPlacement photoPlanPlacement(double mPerPx, ostrakel::VizuPhotoPlan::Px origin) {
    return {mPerPx, -mPerPx, -origin.x * mPerPx, origin.y * mPerPx};
}

} // namespace trevanor
