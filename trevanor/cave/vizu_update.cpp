// The one way the cave sections of the plan form change the cave plan.
#include "trevanor/cave/vizu_update.hpp"

#include "trevanor/state/store.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>
#include <cmath>

namespace trevanor {

void updateVizu(Store& store, const std::function<void(ostrakel::VizuPlan&)>& edit) {
    store.setTech(ostrakel::VizuEdit::update(store.tech(), edit));
}

double shareFromPercent(double percent, double lower, double upper) {
    const double share = percent / 100;
    return std::isnan(share) ? lower : std::clamp(share, lower, upper);
}

double routeDepth(const ostrakel::VizuPlan& plan, double distanceM) {
    const auto& points = plan.points;
    if (points.empty()) {
        return 0;
    }
    if (distanceM >= points.back().distanceM) {
        return points.back().depthM;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto& p = points[i];
        if (p.distanceM < distanceM - 1e-9) {
            continue;
        }
        const auto& q = points[i - 1];
        // Two points at one distance would divide by zero: the later one's depth stands.
        if (p.distanceM > q.distanceM) {
            return q.depthM +
                   (distanceM - q.distanceM) * (p.depthM - q.depthM) / (p.distanceM - q.distanceM);
        }
        return p.depthM;
    }
    return points.back().depthM;
}

} // namespace trevanor
