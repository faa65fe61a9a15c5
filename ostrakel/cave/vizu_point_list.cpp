// One row of the cave plan's point list, and the photo-plan draft point behind a cave point.
#include "ostrakel/cave/vizu_point_list.hpp"

#include <algorithm>

namespace ostrakel::VizuPointList {

std::optional<VizuPhotoPlan::PointDraft> photoPoint(const VizuPlan& cave,
                                                    std::string_view pointId) {
    if (!cave.photoPlan) {
        return std::nullopt;
    }
    const auto& points = cave.photoPlan->points;
    const auto found = std::find_if(points.begin(), points.end(),
                                    [pointId](const auto& p) { return p.pointId == pointId; });
    if (found == points.end()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace ostrakel::VizuPointList
