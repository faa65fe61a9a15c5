// Stage cylinders of a cave plan, stretches closed to stages, and the stage sizes on offer.
#pragma once

#include "ostrakel/caveplan/vizu_enums.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel {

enum class UnitSystem;

/// A cylinder of the plan input used as a stage: where it is dropped, by which rule, by whom.
struct VizuStage {
    std::string cylinderId{};                 ///< required; matched case-insensitively
    std::optional<std::string> dropPointId{}; ///< absent or naming no point: no drop point
    std::optional<double> dropFraction{};     ///< share of usable gas before the drop, 0 to 1
    bool breatheIn = true;
    bool breatheOut = true;
    std::optional<StageRule> rule{}; ///< absent: the plan's stage rule
    std::optional<std::string> carrierId{};
    /// Present for a cache waiting at the entry at this depth instead of being carried.
    std::optional<double> externalCacheDepthM{};

    bool operator==(const VizuStage&) const = default;
};

/// A stretch of line, in metres from the entry, closed to stages.
struct StageZone {
    double fromM = 0; ///< required
    double toM = 0;   ///< required
    StageZoneKind kind = StageZoneKind::noPass;

    bool operator==(const StageZone&) const = default;
};

/// A stage cylinder size the stage advice may propose.
struct StageSize {
    double volumeL = 0; ///< required, water volume
    double fillBar = 0; ///< required

    bool operator==(const StageSize&) const = default;

    /// 5.7 L at 207 bar, 7 L at 232, 11.1 L at 207 and 12 L at 232, in that order: offered
    /// when a plan names no sizes of its own. The fills are those `system` (the current one
    /// when not given) fills to: 3000 psi and 3350 psi in imperial units.
    static std::vector<StageSize> defaults(std::optional<UnitSystem> system = {});
};

/// "cylinderId" is required; "externalCacheDepthM" must be a number when present and not null;
/// every other key falls back to its default.
nlohmann::ordered_json toJson(const VizuStage& stage);
VizuStage fromJson(const nlohmann::json& json, std::type_identity<VizuStage>);

/// "fromM" and "toM" are required; an unknown "kind" reads as `noPass`.
nlohmann::ordered_json toJson(const StageZone& zone);
StageZone fromJson(const nlohmann::json& json, std::type_identity<StageZone>);

/// Both keys are required.
nlohmann::ordered_json toJson(const StageSize& size);
StageSize fromJson(const nlohmann::json& json, std::type_identity<StageSize>);

} // namespace ostrakel
