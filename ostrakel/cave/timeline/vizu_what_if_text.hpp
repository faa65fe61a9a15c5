// The what-if table in words: pressures, the cells of a row and one line per row.
#pragma once

#include "ostrakel/cave/timeline/vizu_what_if.hpp"
#include "ostrakel/text/text_id.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel::VizuWhatIf {

/// The distance cell of a through-trip row, by what it measures; {0}: the distance.
inline constexpr TextId reachNoReturn{29710};
inline constexpr TextId reachBackAnywhere{29711};
inline constexpr TextId reachBackOnly{29712};
/// A lost stage on a through-trip, judged by the plan's back-gas reserve; {0}: the back gas at
/// the exit (short by, in the last), {1}: the reserve.
inline constexpr TextId lostReserveOk{29713};
inline constexpr TextId lostReserveTight{29714};
inline constexpr TextId lostReserveBelow{29715};
inline constexpr TextId lostReserveShort{29716};
/// Why the gradient factor row needs more gas than the plan. {0}: the deco gas breathed later;
/// {0}, {1}: the minutes and the depth of the safety stop kept.
inline constexpr TextId gfLaterSwitch{29717};
inline constexpr TextId gfSafetyStop{29718};
/// The same safety stop kept in the rock-bottom case's own ascent; {0}, {1} as above.
inline constexpr TextId gfRockBottomSafetyStop{30010};

/// A pressure in bar in the current units; below -0.5 bar a shortfall led by the minus sign
/// U+2212, otherwise never below 0 (not a number reads as 0).
std::string bar(double value);

/// A pressure left in a cylinder filled to `fillBar`, taken down as the exit cell reads it; a
/// shortfall below -0.5 bar as `bar` writes it.
std::string left(double value, double fillBar);
/// What the end pressure keeps above the reserve: the end as `left` reads it less the reserve
/// as it reads, in the current units (not a number reads as 0).
std::string margin(double endBar, double reserveBar, double fillBar);

/// The row's label, with the worst mark on the worst row.
std::string label(const Row& row);
/// The turn cell, or what stands for the turn on a through-trip; the dash without a distance.
std::string turnText(const Row& row);
/// The run time and decompression cell; the dash for an absent figure.
std::string timesText(const Row& row);
/// The back gas cell; nothing when the row has no reserve and no exit figure.
std::optional<std::string> backText(const Row& row);
/// The cells of the figures the row holds: the turn cell with a turn distance, the times cell
/// with a run time or a decompression time, the back gas cell with an exit figure. Empty for
/// a row that was not computed (no stage to lose, a run that failed before its turn).
std::vector<std::string> figureTexts(const Row& row);
/// The level word shows only for a row with figures or a known level: a row that could not be
/// computed says why in its reason alone.
bool showsLevel(const Row& row);
/// The table's error line alone, or its note and one line per row.
std::vector<std::string> lines(const Table& table);

} // namespace ostrakel::VizuWhatIf
