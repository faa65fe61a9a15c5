// Whether a plan built from an atlas route may be calculated and stored as it is.
#pragma once

#include "ostrakel/util/cow.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

namespace VizuAtlasRoutes {

/// Why the plan may not be calculated: "GATE_SCR" (semi-closed rebreather plans are not
/// calculated on a route), "GATE_INCOMPLETE" (the route has a blocking problem),
/// "GATE_CONFLICT" (the plan's own line is set aside) or "GATE_STALE" (the line no longer
/// follows the route). Absent when the gate is open or the plan has no cave plan or no route.
std::optional<std::string_view> gateKey(const VizuPlan* plan, bool scr);
inline std::optional<std::string_view> gateKey(const VizuPlan& plan, bool scr) {
    return gateKey(&plan, scr);
}
inline std::optional<std::string_view> gateKey(const CowOptional<VizuPlan>& plan, bool scr) {
    return gateKey(plan ? &*plan : nullptr, scr);
}

/// The text of the gate key in the current language; "GATE_INCOMPLETE" names the number of
/// blocking problems and describes the first.
std::optional<std::string> gate(const VizuPlan* plan, bool scr);
inline std::optional<std::string> gate(const CowOptional<VizuPlan>& plan, bool scr) {
    return gate(plan ? &*plan : nullptr, scr);
}
/// The gate text of a plan input, semi-closed plans closed.
std::optional<std::string> gateOf(const PlanInput& input);

/// Validation of a whole plan input: a text when the plan may not be planned.
using PlanValidation = std::function<std::optional<std::string>(const PlanInput&)>;
/// Whether the plan stays invalid even with its route taken away: true without cave plan;
/// otherwise true exactly when the cave plan fails its own validation and the input with the
/// route removed fails `validation`.
bool isSealed(const PlanInput& input, const PlanValidation& validation);

} // namespace VizuAtlasRoutes
} // namespace ostrakel
