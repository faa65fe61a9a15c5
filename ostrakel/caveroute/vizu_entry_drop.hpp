// Stages left outside the cave at the entry (an external cache) and the checks on them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

struct Cylinder;
struct Gas;
struct PlanInput;
struct PlanWarning;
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
/// pressure and its allowance, rounded down to 0.1 m, at most 6 m for pure oxygen; 0 without
/// oxygen.
double maxDepth(const PlanInput& input, const Cylinder& cylinder);

/// The cache depths a gas allows: 3 m to its usable depth; absent when that is shallower.
std::optional<std::pair<double, double>> range(const PlanInput& input, const Cylinder& cylinder);
/// The cache depth an open-circuit oxygen deco cylinder gets by default: its usable depth, at
/// most 6 m; absent for every other cylinder or when that is under 3 m.
std::optional<double> defaultDepth(const PlanInput& input, const Cylinder& cylinder);
/// The stage to store once its drop point was set (`old`: the entry as it was, absent for a
/// new stage): away from the entry it has no cache depth; newly dropped at the entry outside a
/// traverse it takes the default depth, breathed neither way; already at the entry it keeps
/// what it had.
VizuStage onDrop(const PlanInput& input, const std::optional<VizuStage>& old, VizuStage stage,
                 const VizuPlan& cave);
/// Plans stored before cache depths existed: an oxygen stage dropped at an entry deeper than
/// oxygen may be breathed gets its default cache depth. Not recompiled; unchanged in a
/// traverse, on an empty line or when the entry's depth was not given.
PlanInput legacyDefaults(const PlanInput& input);
PlanInput legacy(const PlanInput& input);

/// The model of the cache-depth input field.
struct Field {
    std::optional<double> depthM;
    double minM = 0;
    double maxM = 0;
    std::string label;
    std::string hint;
    std::optional<std::string> error;

    bool operator==(const Field&) const = default;
};

/// The field of an eligible stage outside a traverse whose gas can be cached at 3 m; absent
/// otherwise.
std::optional<Field> field(const PlanInput& input, const VizuStage& stage);
/// "gas at depth" of a stage with a cache depth; absent without one.
std::optional<std::string> label(const PlanInput& input, const VizuStage& stage);
/// The label of the plan's stage at `index`; absent outside the list.
std::optional<std::string> labelOf(const PlanInput& input, const VizuPlan& cave,
                                   std::int64_t index);
/// One warning per cached stage while the entry's depth is unknown and not assumed as the
/// deepest.
std::vector<PlanWarning> warnings(const PlanInput& input);
/// The gear line of a stage: at its cache depth, or at the entry point's depth.
std::string gearText(const PlanInput& input, const VizuStage& stage, std::string_view gas);

/// Why the stage's cache depth cannot be used, or nothing (also without a cache depth).
std::optional<std::string> stageError(const PlanInput& input, const VizuStage& stage);
/// The first `stageError` over the plan's stages.
std::optional<std::string> error(const PlanInput& input);

/// The depth of the point the dive ends at, with assumed depths filled in: the entry of an
/// out-and-back line, the last point of a traverse or circuit; 0 for an empty line.
double exitDepth(const VizuPlan& cave);
/// The depth a cache at `depthM` is picked up at: no deeper than the exit.
double useDepth(const VizuPlan& cave, double depthM);
/// The slate line of picking up a cache at `depthM` (with the exit depth when it lies deeper).
std::string pickupText(const VizuPlan& cave, std::string_view gas, double depthM,
                       std::string_view text);

} // namespace VizuEntryDrop

} // namespace ostrakel
