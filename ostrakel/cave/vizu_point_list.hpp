// One row of the cave plan's point list, and the photo-plan draft point behind a cave point.
#pragma once

#include "ostrakel/cave/vizu_enums.hpp"
#include "ostrakel/cave/vizu_photo_plan.hpp"
#include "ostrakel/cave/vizu_plan.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel::VizuPointList {

/// A closed range of metres.
using Range = std::pair<double, double>;

struct Row {
    std::int64_t index = 0;
    std::string id;
    std::string name; ///< the point's display name
    double distanceM = 0;
    double depthM = 0;
    VizuPointKind kind = VizuPointKind::point;
    std::optional<Range> distanceRange{};
    std::optional<Range> depthRange{};   ///< absent when the depth is not edited in the row
    std::vector<std::string> stageIds{}; ///< stage cylinders left at the point
    std::vector<std::string> jumpIds{};
    bool canTarget = false;
    bool canRemove = false;
    bool canAddAfter = false;
    bool depthKnown = true; ///< the point's own flag

    bool operator==(const Row&) const = default;
};

/// The photo-plan draft's point for `pointId`; nothing without a draft or such a point.
std::optional<VizuPhotoPlan::PointDraft> photoPoint(const VizuPlan& cave, std::string_view pointId);

} // namespace ostrakel::VizuPointList
