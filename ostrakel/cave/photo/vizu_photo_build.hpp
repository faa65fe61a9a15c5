// Cave plan points and their photo draft from a route traced on a map image.
#pragma once

#include "ostrakel/cave/photo/vizu_photo_measure.hpp"
#include "ostrakel/cave/photo/vizu_photo_records.hpp"

#include <optional>
#include <span>

namespace ostrakel::VizuPhotoPlan {

/// Longest route a photo plan takes.
inline constexpr std::size_t maxRoutePoints = 31;
/// Consecutive route points closer than this cannot be built.
inline constexpr double minPointGapM = 1;

/// One cave point per route point (entry first, target last, new identifiers, positions in
/// metres from the entry in image directions, distances rounded at every step) and the draft
/// recording where each value came from. A depth outside 0 to `maxDepthM` leaves the point at
/// 0 m and its draft depth empty, which blocks the plan until the diver gives one. Nothing for
/// fewer than 2 or more than 31 points, an unusable scale, a position that is not finite, or
/// two consecutive points under 1 m apart.
std::optional<Built> build(std::span<const RoutePoint> route, const Scale& scale, Capture capture,
                           std::optional<double> rulerM);

} // namespace ostrakel::VizuPhotoPlan
