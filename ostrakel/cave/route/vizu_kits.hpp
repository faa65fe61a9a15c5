// Standard back-gas kits of a cave plan: one 24 L cylinder, a 12 L sidemount pair, or the
// rebreather's own set.
#pragma once

#include "ostrakel/model/plan_input.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuKits {

enum class Kit { back, side, ccr };
inline constexpr std::array<Kit, 3> allKits{Kit::back, Kit::side, Kit::ccr};

inline constexpr double twinL = 24;
inline constexpr double sideL = 12;
inline constexpr double fillBar = 200;

std::string_view rawValue(Kit kit);
/// Nothing for a text other than "back", "side" and "ccr".
std::optional<Kit> kitFromRaw(std::string_view raw);

/// The kit the plan's settings call for.
Kit of(const PlanInput& input);
/// The kit's name in the current interface language.
std::string label(Kit kit);
/// Whether the plan still carries its standard back gas (always on a rebreather).
bool isStandard(const PlanInput& input);
/// The kit's back cylinders in place of the plan's, stages and other cylinders kept, the line
/// compiled again. Unchanged without a cave plan.
PlanInput apply(const PlanInput& input, Kit kit);
/// The plan set to its typical kit and marked as such; unchanged without a cave plan.
PlanInput typical(const PlanInput& input);
/// The plan as a new cave plan starts: its typical kit unless the diver chose their own.
PlanInput forNewPlan(const PlanInput& input);

} // namespace ostrakel::VizuKits
