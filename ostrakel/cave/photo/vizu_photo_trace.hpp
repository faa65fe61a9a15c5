// Follows the dark drawn line of a cave map between two pixels of a gray image.
#pragma once

#include "ostrakel/caveplan/vizu_photo_image.hpp"

#include <optional>
#include <span>
#include <vector>

namespace ostrakel::VizuPhotoTrace {

using VizuPhotoPlan::Gray;
using VizuPhotoPlan::Px;

/// The search window may hold at most eight times this many pixels.
inline constexpr int maxNodes = 600000;
/// Least share of a path's pixels that must be dark.
inline constexpr double minDarkShare = 0.8;
/// Least darkness (window median minus the pixel's gray) of a dark pixel.
inline constexpr int minContrast = 50;
/// Greatest ratio of a path's length to the straight distance.
inline constexpr double maxDetour = 3;
/// Tolerance of the simplification of a traced path, pixels.
inline constexpr double tolerancePx = 3;

/// The simplified path from `from` to `to` along the drawn line, both ends as whole pixels;
/// nothing whenever no convincing line joins them (a position outside the image or not
/// finite, points under 2 pixels apart, a window too large, a path far longer than the
/// straight line or not dark enough, an image whose sizes do not hold its bytes). Polls the
/// calling thread's cancellation token and throws `CancellationError` once it is cancelled.
std::optional<std::vector<Px>> trace(const Gray& image, Px from, Px to);

struct Route {
    std::vector<Px> route{};
    /// Positions in the tapped points whose leg from the point before was not traced.
    std::vector<int> failed{};

    bool operator==(const Route&) const = default;
};

/// Leg by leg; an untraced leg becomes a straight one to the tapped point and is listed.
Route traceRoute(const Gray& image, std::span<const Px> points);

/// Ramer–Douglas–Peucker: the points that stay within `tolerance` of the chords between them,
/// always the first and the last.
std::vector<Px> simplify(std::span<const Px> points, double tolerance);
/// One point per corner: two inner points joined by a short segment (under half of both
/// segments beside it) where the line turns one way through at most 160° become the corner
/// where the segments beside them meet, as a bend drawn round by hand leaves them. A jog (turns
/// both ways) and a turn back stay as they are.
std::vector<Px> mergeBends(std::vector<Px> points);

} // namespace ostrakel::VizuPhotoTrace
