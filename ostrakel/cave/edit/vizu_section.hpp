// The section chart of a cave line: depth against distance, with the marks of a calculation.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;

namespace Vizu {
struct VizuResult;
} // namespace Vizu

namespace VizuEdit {

enum class MarkKind { drop, turn, sump, restriction, vizuStop, worst };

/// One mark on the section, at a distance along the line and a depth, metres.
struct Mark {
    MarkKind kind = MarkKind::turn;
    double distanceM = 0;
    double depthM = 0;
    std::string label;

    bool operator==(const Mark&) const = default;
};

struct Section {
    std::vector<std::pair<double, double>> points; ///< (distance, depth) per point, in line order
    std::vector<Mark> marks;
    double maxDistanceM = 0; ///< of the last point
    double maxDepthM = 0;    ///< the deepest point

    bool operator==(const Section&) const = default;
};

/// The section of the input's line with the marks of `result`: restrictions and sumps, stage
/// drops (those left at the entry at their cache depth), the turn before the target, the point
/// of no return, the last point, stops inside the cave and the worst failure case. Absent
/// without a cave plan; a line without points gives an empty section.
std::optional<Section> section(const PlanInput& input, const Vizu::VizuResult& result);

} // namespace VizuEdit

template <> struct RawEnum<VizuEdit::MarkKind> {
    static constexpr std::array cases{
        std::pair{VizuEdit::MarkKind::drop, std::string_view{"drop"}},
        std::pair{VizuEdit::MarkKind::turn, std::string_view{"turn"}},
        std::pair{VizuEdit::MarkKind::sump, std::string_view{"sump"}},
        std::pair{VizuEdit::MarkKind::restriction, std::string_view{"restriction"}},
        std::pair{VizuEdit::MarkKind::vizuStop, std::string_view{"vizuStop"}},
        std::pair{VizuEdit::MarkKind::worst, std::string_view{"worst"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::VizuEdit::Mark> {
    std::size_t operator()(const ostrakel::VizuEdit::Mark& mark) const noexcept;
};
