// The wording's lines about one point of a cave line: its label and an item left there.
#include "ostrakel/docs/platform_wording_plans.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"

namespace ostrakel::PlatformWording {

// Turns one point of a cave line into text, and gives an item left there the same label. The index
// is checked before the point is read, and the item's text relies on that check: for an index
// outside the line it is still built, with an empty label.
std::string pointLabel(const VizuPlan& cave, std::ptrdiff_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= cave.points.size()) {
        return {};
    }
    const VizuPoint& point = cave.points[static_cast<std::size_t>(index)];
    const std::string name = cave.pointName(index);
    const std::string distance = VizuFormat::metres(point.distanceM);
    // An unknown depth returns here, so depthM is not shown as if it were known.
    if (!point.depthKnown) {
        return text("POINT_AT_NODEPTH", name, distance);
    }
    std::string depth = Units::number(point.depthM, UnitQuantity::depth);
    depth += ' ';
    depth += Units::label(UnitQuantity::depth);
    return text("POINT_AT", name, distance, depth);
}

std::string gearAt(std::string_view item, const VizuPlan& cave, std::ptrdiff_t index) {
    return text("GEAR_AT", std::string(item), pointLabel(cave, index));
}

} // namespace ostrakel::PlatformWording
