// Questions about a cave line that need no calculation.
#include "ostrakel/caveplan/vizu_line.hpp"

#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <cmath>
#include <cstdint>

namespace ostrakel::VizuLine {

// Answers questions about a line straight from its stored points and stages. depthAt finds the leg
// around a distance and interpolates on it, and locate adds a catalogue text naming the place to
// that depth. Both walk the points from the front, so they rely on distances that do not decrease
// along the line.
bool isEmptyRoute(const VizuPlan& cave) {
    return !cave.atlasRoute && cave.points.size() == 2 && cave.points[0].distanceM == 0 &&
           cave.points[1].distanceM == 0;
}

double depthAt(const VizuPlan& cave, double distanceM) {
    const auto& points = cave.points;
    if (points.empty()) {
        return 0;
    }
    // A single point has no leg, and the search below reads points[i - 1] and points[i], so it
    // needs at least two.
    if (points.size() == 1 || distanceM >= points.back().distanceM) {
        return points.back().depthM;
    }
    std::size_t i = 1;
    // Stops at the first point at or past the distance, and at the last index at the latest, so i
    // stays valid. The 1e-9 absorbs rounding. Where two later points share 30 m, asking for 30
    // ends at the first of them and gives its depth.
    while (i + 1 < points.size() && !(points[i].distanceM >= distanceM - 1e-9)) {
        ++i;
    }
    const VizuPoint& a = points[i - 1];
    const VizuPoint& b = points[i];
    // Keeps the divisor above zero. If the first two points both lie at 0 m with depths 0 and 6,
    // distance 0 on a longer line gives 6.
    if (b.distanceM > a.distanceM) {
        // From 20 m at depth 10 to 60 m at depth 18, distance 30 gives 10 + 10 * 8 / 40 = 12.
        return a.depthM +
               (distanceM - a.distanceM) * (b.depthM - a.depthM) / (b.distanceM - a.distanceM);
    }
    return b.depthM;
}

std::optional<VizuStage> stageOf(const VizuPlan& cave, std::string_view cylinderId) {
    for (const auto& stage : cave.stages) {
        // The first match wins when a cylinder has several stages, and the caller gets a copy, so
        // changing it does not alter the plan.
        if (detail::sameIdText(stage.cylinderId, cylinderId)) {
            return stage;
        }
    }
    return std::nullopt;
}

std::pair<std::string, double> locate(const VizuPlan& cave, double d) {
    namespace Id = VizuProfileText;
    const double at = depthAt(cave, d);
    const auto& points = cave.points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first point within half a metre wins, not the nearest: with points at 10.0 and 10.6,
        // a distance of 10.4 is named after the first. The depth still belongs to the distance
        // itself, not to the named point.
        if (std::abs(points[i].distanceM - d) <= 0.5) {
            return {I18n::text(Id::atPoint, cave.pointName(static_cast<std::ptrdiff_t>(i))), at};
        }
    }
    // The empty test must come first, because back() on an empty vector is undefined.
    if (points.empty() || d >= points.back().distanceM) {
        return {I18n::text(Id::beyond, cave.pointName(cave.lastIndex())), at};
    }
    // Starting at 1 keeps jj - 1 from going below 0, so on a line of two or more points a distance
    // before the first point is named by the first leg.
    std::size_t j = 1;
    while (j < points.size() && points[j].distanceM < d) {
        ++j;
    }
    const auto jj = static_cast<std::ptrdiff_t>(j);
    return {I18n::text(Id::between, cave.pointName(jj - 1), cave.pointName(jj)), at};
}

} // namespace ostrakel::VizuLine
