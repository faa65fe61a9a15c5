// What the hand-entered cylinder fields take for a row's fill, mix and switch depth, and the
// codes of the figures they refuse: a figure its field shows red is never planned.
#pragma once

#include "ostrakel/guided/tree_answers.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel::ManualRowBounds {

inline constexpr double minFillBar = 50;
inline constexpr double maxFillBar = 300;
inline constexpr double minO2Percent = 5;
inline constexpr double maxO2Percent = 100;
inline constexpr double minHePercent = 0;
inline constexpr double maxHePercent = 95;
inline constexpr double minSwitchM = 0;
inline constexpr double maxSwitchM = 200;

/// A fill as its field shows it: whole bar, or whole psi in imperial units.
double shownFill(double bar);
/// A switch depth as its field shows it: whole metres, or whole feet in imperial units.
double shownSwitch(double metres);
/// The field's bounds of a switch depth in its unit: the deepest is taken up to the whole unit.
double shallowestShownSwitch();
double deepestShownSwitch();

/// The codes of the row's fields that show red, each naming the figure as the field shows it:
/// "UnreadableFill(..)", "UnreadableO2(..)", "UnreadableHe(..)", "UnreadableSwitch(..)". A
/// switch depth counts only on a row that switches (its field is shown); a gas that is no gas
/// is left to its own code.
std::vector<std::string> refusedFields(const ManualGas& row);

/// The code of a recreational cylinder answer (litres) whose volume no cylinder of a row may
/// have, named as its field shows it at `fillBar`; nothing for a volume it takes, and for text
/// that is no number (another code names that).
std::optional<std::string> refusedRecCylinder(const std::string& litres,
                                              std::optional<double> fillBar);

} // namespace ostrakel::ManualRowBounds
