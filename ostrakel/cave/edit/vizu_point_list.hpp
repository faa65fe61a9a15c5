// The rows of a cave plan's point list and the depth edits typed into them.
#pragma once

#include "ostrakel/caveplan/vizu_limits.hpp"
#include "ostrakel/caveplan/vizu_photo_plan.hpp"
#include "ostrakel/caveplan/vizu_point.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

/// Every call computes afresh from the input; an edit that a row does not offer gives nothing
/// and the caller keeps its input.
namespace VizuPointList {

inline constexpr double maxDepthM = 300;
inline constexpr double maxDistanceM = vizuMaxDistanceM;
inline constexpr double extendM = 50;

struct Range {
    double lower = 0;
    double upper = 0;
    bool contains(double value) const { return value >= lower && value <= upper; }
    bool operator==(const Range&) const = default;
};

struct Row {
    std::int64_t index = 0;
    std::string id{};
    std::string name{};
    double distanceM = 0;
    double depthM = 0;
    VizuPointKind kind = VizuPointKind::point;
    std::optional<Range> distanceRange{}; ///< absent when the distance cannot be edited
    std::optional<Range> depthRange{};    ///< absent when the depth cannot be edited
    std::vector<std::string> stageIds{};  ///< stages dropped here
    std::vector<std::string> jumpIds{};   ///< manual jumps starting or ending here
    bool canTarget = false;
    bool canRemove = false;
    bool canAddAfter = false;
    bool depthKnown = true;
    bool operator==(const Row&) const = default;
};

/// Points of a plan that follows an atlas route are shown, not edited.
bool editable(const VizuPlan& cave);
/// One row per point in line order; empty without a cave plan.
std::vector<Row> rows(const PlanInput& input);
/// The point draft of the effective photo plan whose point id equals `pointId` exactly.
std::optional<VizuPhotoPlan::PointDraft> photoPoint(const VizuPlan& cave, std::string_view pointId);
/// A depth typed in the current unit system, in metres: blanks and tabs trimmed, a decimal
/// comma accepted; nothing for an empty, unreadable or non-finite text. No range check.
std::optional<double> parseDepth(std::string_view text);

/// The point's depth set (rounded to 0.1 m) and known, its photo-plan draft point taken as the
/// diver's confirmed value; nothing outside the row's depth range or for a depth not finite.
std::optional<PlanInput> setDepth(const PlanInput& input, std::int64_t index, double depthM);
/// The point's depth unknown again, its photo-plan draft point without a value; nothing for a
/// row without a depth range.
std::optional<PlanInput> clearDepth(const PlanInput& input, std::int64_t index);
/// The point's distance from the entry (rounded to 0.1 m); on a drawn line it slides along the
/// leg before it and every later point moves with it. Nothing outside the row's distance range,
/// for a distance not finite, or when two neighbouring points would end closer than 1 m.
std::optional<PlanInput> setDistance(const PlanInput& input, std::int64_t index, double distanceM);
/// A drawn line made to end `distanceM` from the entry, its drawing following: the end slides
/// along its last leg, or, when points lie beyond the new end, the whole drawing shrinks about
/// the entry. Nothing for an undrawn line, a distance not positive and finite, or a leg that
/// would end under 1 m.
std::optional<PlanInput> setDrawnPenetration(const PlanInput& input, double distanceM);
/// One new point of unknown depth after the point: midway to the next point, or `extendM` on
/// past the last one. Nothing when the row does not offer it or the gap is under 2 m.
std::optional<PlanInput> addAfter(const PlanInput& input, std::int64_t index);
/// `addAfter`, else the empty placeholder line stretched to `extendM`, else the input itself.
PlanInput addPointAfter(const PlanInput& input, std::int64_t index);

} // namespace VizuPointList

} // namespace ostrakel
