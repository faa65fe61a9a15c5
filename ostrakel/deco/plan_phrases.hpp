// Short phrases about one plan result or one step: stops, first stop, gas verdict, setpoint
// actions, level timing and severity marks.
#pragma once

#include "ostrakel/model/plan_step.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/text_id.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanResult;

/// Catalogue texts of the plan phrases.
namespace PlanPhraseText {
inline constexpr TextId recStop{88};        ///< {0} depth with its unit, {1} hold
inline constexpr TextId firstStop{130};     ///< label of the first stop without a hold
inline constexpr TextId recStopsValue{413}; ///< {0} total hold
inline constexpr TextId firstStopChip{967}; ///< {0} depth in whole metres
} // namespace PlanPhraseText

namespace PlanFormatter {

/// Total hold time of a recreational result (text 413); zero without stops.
std::string recStopsValue(const PlanResult& result);
/// Every stop with its hold, joined with ", "; empty without stops.
std::string recStopsList(const PlanResult& result);

/// (label, value) of the first stop, preceded by the hold before it when there is one; empty
/// when the first stop is not below the surface.
std::vector<std::pair<std::string, std::string>> firstStopItems(const PlanResult& result);
/// One chip per item, or the depth chip alone when no hold precedes the stop.
std::vector<std::string> firstStopChips(const PlanResult& result);
/// The plan has a decompression stop: `firstStopChips` is not empty. The summary's "No stop"
/// and the totals' ascent line both follow it.
bool hasDecoStops(const PlanResult& result);

/// No error, some gas use, every cylinder sufficient, and, for a bailout plan, that it computed
/// and kept its reserve.
bool gasOk(const PlanResult& result, const PlanResult* bailout);

/// The step's gas name; on the loop with the interface language's decimal sign.
std::string stepGas(const PlanStep& step);
/// What a gas switch asks the diver to do by hand: the setpoint change, or the switch to an
/// open-circuit gas; nothing for other steps and for a loop switch without a setpoint.
std::optional<std::string> manualAction(const PlanStep& step);
/// "⚠ ", the depth, ": " and the action.
std::optional<std::string> manualActionLine(const PlanStep& step);
/// The action of a switch folded into row `index`, with the dive-computer note, led by two
/// blanks; for a change of cylinder its text alone; empty when no folded switch precedes it or
/// `index` is out of range.
std::string switchNote(const std::vector<PlanStep>& steps, std::size_t index);
/// Row `index` is a switch onto another open-circuit cylinder of the gas breathed before it
/// (one stage dropped for the next): no gas changes, so it is neither a switch nor a warning.
bool isCylinderChange(const std::vector<PlanStep>& steps, std::size_t index);
/// "Next cylinder of EAN50": what such a row asks of the diver.
std::string cylinderChangeText(const PlanStep& step);
/// One line per gas switch of the schedule that sets a setpoint by hand.
std::vector<std::string> manualSetpointSummary(const PlanResult& result);

/// The travel into level `index` to its second and the cumulative end of it in whole minutes
/// (each level's end rounded up before the next is added, as the schedule holds it); empty for
/// an index outside the levels.
std::string levelTiming(const PlanInput& input, std::size_t index);

/// "‼" danger, "!" warning, "·" info.
std::string severityMark(WarningSeverity severity);

} // namespace PlanFormatter

} // namespace ostrakel
