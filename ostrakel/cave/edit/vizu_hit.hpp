// Pointer input on the plan and section drawings of a cave line, turned into edits.
#pragma once

#include "ostrakel/cave/plan/vizu_hit_frame.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace ostrakel {

struct PlanInput;

/// Coordinates and radii are in the drawing units of the view a `Geo` describes; distances
/// and depths in metres. On the section view across is the distance along the line and down
/// the depth; on the plan view across is `x` and down is `y`. Every edit ends in
/// `VizuEdit::recompiled`; one that cannot be applied returns its input unchanged.
namespace VizuHit {

/// One drawn point: its position in the plan's points and where it was drawn.
struct Pt {
    std::int64_t index = 0;
    double x = 0;
    double y = 0;

    bool operator==(const Pt&) const = default;
};

/// What one view drew: its mapping and its points in line order (consecutive ones form legs).
struct Geo {
    Frame frame{};
    std::vector<Pt> points{};

    bool operator==(const Geo&) const = default;
};

enum class Kind { point, segment, none };

struct Hit {
    Kind kind = Kind::none;
    /// A point: its `Pt::index`; a segment: the position in `Geo::points` of the leg's end; -1.
    std::int64_t index = -1;
    /// Where along the leg the nearest spot lies (0 start, 1 end); 0 for a point or nothing.
    double f = 0;

    bool operator==(const Hit&) const = default;
};

/// The nearest point within `radius` (the earlier on a tie), else the nearest leg within it
/// (the later on a tie, a leg exactly at the radius counts), else nothing.
Hit pick(const Geo& geo, double x, double y, double radius);
/// The `Pt::index` of every point inside the rectangle (corners in any order, borders
/// included), in drawing order.
std::vector<std::int64_t> inRect(const Geo& geo, double x1, double y1, double x2, double y2);
/// The distance along `path` of the spot nearest to (x, y), interpolated from the path's own
/// distances (the earlier leg on a tie); absent for fewer than two vertices or a position that
/// is not finite.
std::optional<double> distanceOnPath(const std::vector<VizuNavXY>& path, double x, double y);

/// A point where the section view was tapped: on the placeholder line the target; beyond the
/// end a new target; on a leg a point kept 1 m from both its ends. A tap on a point changes
/// nothing, so that the caller can select it. A tap whose depth is not a number is refused; a
/// frame without a depth scale gives a point of unknown depth.
PlanInput tapSection(const PlanInput& input, const Geo& geo, double x, double y, double radius);
/// A point on a line that is not drawn, at `distanceM` (whole metres, halves to even) and the
/// given depth, else the depth of the line there; refused within 1 m of a point, at 0 m or
/// before, and for a depth that is given but not finite.
PlanInput addAtDistance(const PlanInput& input, double distanceM, std::optional<double> depthM);
/// The point at `index` dragged on the section view to a new depth and, with `moveDistance` on
/// a line that is not drawn, a new distance between its neighbours (never the entry's). A
/// frame without a depth scale keeps the point's depth.
PlanInput dragSection(const PlanInput& input, const Geo& geo, std::int64_t index, double x,
                      double y, bool moveDistance);
/// The point at `index` dragged on the plan view: a drawn point moves (refused when a leg would
/// be under 1 m); on a line that is not drawn, the point slides along the navigation path,
/// between its neighbours, taking the line's depth there.
PlanInput dragPlan(const PlanInput& input, const Geo& geo, std::int64_t index, double x, double y);

} // namespace VizuHit

template <> struct RawEnum<VizuHit::Kind> {
    static constexpr std::array cases{
        std::pair{VizuHit::Kind::point, std::string_view{"point"}},
        std::pair{VizuHit::Kind::segment, std::string_view{"segment"}},
        std::pair{VizuHit::Kind::none, std::string_view{"none"}},
    };
    static constexpr bool enumerable = false;
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::VizuHit::Frame> {
    std::size_t operator()(const ostrakel::VizuHit::Frame& frame) const noexcept;
};
template <> struct std::hash<ostrakel::VizuHit::Pt> {
    std::size_t operator()(const ostrakel::VizuHit::Pt& pt) const noexcept;
};
template <> struct std::hash<ostrakel::VizuHit::Geo> {
    std::size_t operator()(const ostrakel::VizuHit::Geo& geo) const noexcept;
};
template <> struct std::hash<ostrakel::VizuHit::Hit> {
    std::size_t operator()(const ostrakel::VizuHit::Hit& hit) const noexcept;
};
