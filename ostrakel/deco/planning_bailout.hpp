// Rebreather bailout plans and the comparison of the turn-point scenario with the other one.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/text_id.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel::Planning {

/// Catalogue texts of the bailout plans.
namespace BailoutPlanText {
/// {0} the decompression breathing rate used for bailout gas, with its unit.
inline constexpr TextId sacNote{338};
} // namespace BailoutPlanText

/// The emergency plan of a rebreather input: for closed circuit the scenario its settings ask
/// for (a failure result carrying the text when the bailout settings are unusable); for
/// semi-closed the dive on open-circuit bailout. Adds the note on the bailout breathing rate
/// when no bailout rate is set and, with `compareScenarios` (closed circuit only, and not when
/// an exit mode chose the scenario), the comparison with the other scenario. Nothing for an
/// open-circuit input without semi-closed settings.
std::optional<PlanResult> bailout(const PlanInput& input, bool compareScenarios);

/// One closed-circuit scenario on bailout: the way back from the turn point (`turnPoint`), or
/// the plan cut at its bailout point.
PlanResult bailoutScenario(const PlanInput& input, bool turnPoint);

/// The comparison of the selected scenario's result with the other scenario: nothing when the
/// other cannot be planned; else the bailout gas of both, plus the other's shortfalls if any.
std::vector<PlanWarning> bailoutComparison(const PlanInput& input, const PlanResult& selected);

/// The bailout and deco gas a result uses, grouped by gas: "2 × Air 120 bar · EAN50 80 bar";
/// "—" when it uses none.
std::string bailoutBar(const PlanInput& input, const PlanResult& result);

/// The note on the breathing rates that bailout gas is planned with (severity info).
PlanWarning bailoutSacNote(const PlanSettings& settings);

} // namespace ostrakel::Planning
