// The slate a diver takes underwater: plan lines and fixed-width schedule tables.
#pragma once

#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/text/text_id.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanResult;

/// Catalogue texts of the slate.
namespace SlateText {
inline constexpr TextId bailout{425}; ///< heading of the bailout part
inline constexpr TextId levels{822};  ///< label of the bottom-levels line
inline constexpr TextId header{824};  ///< depth, minutes, run time, gas
inline constexpr TextId bottom{825};  ///< {0} minutes
/// {0} minutes a bailout stays at the bottom, {1} the plan's own, {2} the minutes between.
inline constexpr TextId bailoutBottom{29561};
inline constexpr TextId totals{827}; ///< {0} time to surface, {1} run time, {2} CNS %
/// {0} a cave dive's time to surface from the exit, its stops in the cave included, {1} run
/// time, both with their unit, {2} CNS %.
inline constexpr TextId caveTotals{29910};
} // namespace SlateText

namespace PlanFormatter {

/// The whole slate, lines joined with "\n" and no final line break: `name` (the plan's name as
/// its other outputs show it, in the diver's units and language) and model, bottom
/// levels, totals, manual setpoint changes, `notes` as given, the schedule with the gas left
/// per cylinder, and the bailout schedule when `bailout` is given. A failed plan gives its error
/// line alone; a failed bailout its error line under the bailout heading. With `warnings`, the
/// plan's warning lines as its screen lists them (each with its mark), they stand once after the
/// plan's schedule in place of the plan's and the bailout's own. With `totalLines`, the lines its
/// screen shows (a cave plan's time lines), they stand in place of the open-water totals.
std::string slate(const PlanInput& input, std::string_view name, const PlanResult& result,
                  const PlanResult* bailout, const std::vector<std::string>& notes,
                  const std::vector<std::string>* warnings = nullptr,
                  const std::vector<std::string>* totalLines = nullptr);

/// The schedule block: bottom line, column header, one row per shown step, totals, gas lines
/// (gas left per cylinder with `input`, grouped use without) and warnings. Columns are padded
/// with blanks for a monospaced font; a longer cell pushes the row right, nothing is cut. With
/// `planned`, the plan a bailout schedule is of, a bailout that stays longer at the bottom names
/// the plan's own bottom and the minutes to decide beside its own; without `withWarnings` the
/// block ends at the gas lines. With `gasHeading` the gas lines stand under it in place of
/// their own heading.
std::vector<std::string> slateSchedule(const PlanResult& result, const PlanInput* input,
                                       GasRemaining::Scenario scenario,
                                       const PlanResult* planned = nullptr,
                                       bool withWarnings = true,
                                       const std::optional<std::string>& gasHeading = std::nullopt);

/// The column header of the current language; in feet the depth column is one wider.
std::string slateHeader();

} // namespace PlanFormatter

} // namespace ostrakel
