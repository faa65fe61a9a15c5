// Kit cylinders named across saved plans: references, the plans that use a cylinder, new fill
// pressures, the pending change, the marks of saved and dived plans, and the breathing rates of
// the logged dives.
#pragma once

#include "ostrakel/guided/plan_summary.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/util/date.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ostrakel {

struct Cylinder;
struct DiveLogEntry;
struct DiveProfile;
struct EquipmentKit;
struct PlanInput;

namespace DuzeduridGear {

/// One enabled cylinder of a kit; identifiers in the upper-case text form.
struct Ref {
    std::string kitId;
    std::string cylinderId;
    std::string gas;
    double volumeL;
    double bar;

    friend bool operator==(const Ref&, const Ref&) = default;
};

} // namespace DuzeduridGear

struct GearPending {
    std::string kitId;
    std::string cylinderId;
    std::string gas;
    double volumeL;
    double oldBar;
    double newBar;
    std::vector<std::string> planIds; ///< lower case

    /// The kit, the cylinder and the new pressure with at least one decimal ("200.0").
    std::string id() const;
    DuzeduridGear::Ref ref() const;
    static GearPending of(const DuzeduridGear::Ref& ref, double newBar,
                          const std::vector<std::string>& ids);

    friend bool operator==(const GearPending&, const GearPending&) = default;
};

/// The guided planner's marks: per mode text, the summary last saved and last dived, and the
/// saved plan last saved; the pending kit pressure change.
struct DuzeduridMarks {
    std::map<std::string, PlanSummary> saved{};
    std::map<std::string, PlanSummary> dived{};
    std::optional<GearPending> gearPending{};
    std::map<std::string, std::string> savedId{};

    friend bool operator==(const DuzeduridMarks&, const DuzeduridMarks&) = default;
};

/// Every key required; throws `DecodingError` on a missing or mistyped key and
/// `EncodingError` on a number that is not finite.
nlohmann::json toJson(const GearPending& pending);
GearPending fromJson(const nlohmann::json& json, std::type_identity<GearPending>);
/// All four keys always, an absent pending change as null.
nlohmann::json toJson(const DuzeduridMarks& marks);
/// Key by key: a missing, null or unreadable key takes its default; only a value that is not
/// an object fails (`DecodingError`).
DuzeduridMarks fromJson(const nlohmann::json& json, std::type_identity<DuzeduridMarks>);

namespace DuzeduridGear {

std::vector<Ref> refs(const std::vector<EquipmentKit>& kits);
/// Enabled, the same gas name, within 0.05 L and 0.5 bar (both strict).
bool uses(const Cylinder& cylinder, std::string_view gas, double volumeL, double bar);
std::vector<SavedPlanGear> savedGear(const std::vector<PlanInput>& plans, const Ref& ref);
std::vector<std::string> affected(const std::vector<PlanInput>& plans, const Ref& ref,
                                  double newBar);
PlanInput withPressure(const PlanInput& plan, const Ref& ref, double bar);
std::vector<EquipmentKit> withKitPressure(const std::vector<EquipmentKit>& kits, const Ref& ref,
                                          double bar);
/// The mean bottom and decompression RMV of the open-circuit dives of the 365 days before
/// `now` (later dates count too); nothing without a usable dive. `profile` gives the stored
/// profile of a dive (null for none, kept by the caller) and is asked only for dives that pass
/// the date, mode and summary tests.
std::optional<std::pair<double, double>>
loggedRmv(const std::vector<DiveLogEntry>& log,
          const std::function<const DiveProfile*(const DiveLogEntry&)>& profile, Date now);

} // namespace DuzeduridGear

} // namespace ostrakel
