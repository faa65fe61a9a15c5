// The edit rules of the cave route form: current tags of points, the quick line, line marks,
// stage zones and the limits of the add buttons.
#pragma once

#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/caveplan/vizu_enums.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct VizuPoint;

namespace VizuRouteRows {

/// The add-point button stops at 31 points, the mark button at 200 marks, the zone button at
/// 20 zones.
inline constexpr std::size_t maxPoints = 31;
inline constexpr std::size_t maxMarks = 200;
inline constexpr std::size_t maxZones = 20;

/// "none", or the direction, "." and the strength ("medium" when the point gives none).
std::string currentTag(const VizuPoint& point);
/// A tag read back; an unknown direction is none, an unknown or missing strength medium.
std::pair<VizuEdit::Current, VizuEdit::Strength> parseCurrentTag(std::string_view tag);
/// The seven tags the current picker offers, in its order.
std::vector<std::string> currentTags();

/// The quick line; a maximum shallower than the entry takes the entry depth.
PlanInput quickLine(const PlanInput& input, double entryM, double maxM, double penetrationM);

/// A mark step below 5 m stores no step.
PlanInput setMarkStep(const PlanInput& input, double stepM);
PlanInput setMark(const PlanInput& input, std::size_t index, double distanceM);
PlanInput removeMark(const PlanInput& input, std::size_t index);
/// A mark at half the target's distance, whole metres, halves away from zero.
PlanInput addMark(const PlanInput& input);

/// A start beyond the end moves the end with it, and an end before the start the start.
PlanInput setZoneFrom(const PlanInput& input, std::size_t index, double fromM);
PlanInput setZoneTo(const PlanInput& input, std::size_t index, double toM);
PlanInput setZoneKind(const PlanInput& input, std::size_t index, StageZoneKind kind);
PlanInput removeZone(const PlanInput& input, std::size_t index);
/// A no-pass zone from half the target's distance (as for a mark) for 20 m, ending at the
/// target at the latest.
PlanInput addZone(const PlanInput& input);

} // namespace VizuRouteRows

} // namespace ostrakel
