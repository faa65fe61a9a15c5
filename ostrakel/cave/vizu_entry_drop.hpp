// Stages left outside the cave at the entry (an external cache) and the checks on them.
#pragma once

#include <optional>
#include <string>

namespace ostrakel {

struct Cylinder;
struct Gas;
struct PlanInput;
struct VizuPlan;
struct VizuStage;

namespace VizuEntryDrop {

/// Shallowest cache depth, and the deepest use of pure oxygen, metres.
inline constexpr double minM = 3;
inline constexpr double o2MaxM = 6;
inline constexpr double o2DefaultM = 6;

/// The input's cylinder named by the stage, compared without regard to case.
std::optional<Cylinder> cylinder(const PlanInput& input, const VizuStage& stage);
/// At least 99.5 % oxygen and no helium.
bool isO2(const Gas& gas);
/// The stage may have a cache depth: an open-circuit plan, a deco cylinder, dropped at the
/// entry.
bool eligible(const PlanInput& input, const VizuStage& stage);
/// The deepest depth the cylinder's gas may be cached at: the depth of its switch partial
/// pressure plus 0.03 bar, rounded down to 0.1 m, at most 6 m for pure oxygen; 0 without
/// oxygen.
double maxDepth(const PlanInput& input, const Cylinder& cylinder);

/// Why the stage's cache depth cannot be used, or nothing (also without a cache depth).
std::optional<std::string> stageError(const PlanInput& input, const VizuStage& stage);
/// The first `stageError` over the plan's stages.
std::optional<std::string> error(const PlanInput& input);

/// The depth of the point the dive ends at, with assumed depths filled in: the entry of an
/// out-and-back line, the last point of a traverse or circuit; 0 for an empty line.
double exitDepth(const VizuPlan& cave);

} // namespace VizuEntryDrop

} // namespace ostrakel
