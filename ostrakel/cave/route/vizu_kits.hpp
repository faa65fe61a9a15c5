// Standard back-gas kits of a cave plan: a twinset, a sidemount pair, or the rebreather's own
// set.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuKits {

enum class Kit { back, side, ccr };
inline constexpr std::array<Kit, 3> allKits{Kit::back, Kit::side, Kit::ccr};

/// A kit's back cylinders in one unit system: a 24 L twinset or a pair of 12 L sides at the
/// standard fill of the system (200 bar; 3000 psi, so 2 × 88 cu ft), as new plans start theirs.
struct Sizes {
    double twinL;
    double sideL;
    double fillBar;
};
/// The sizes of `system`, the current one when not given.
Sizes sizes(std::optional<UnitSystem> system = {});

std::string_view rawValue(Kit kit);
/// Nothing for a text other than "back", "side" and "ccr".
std::optional<Kit> kitFromRaw(std::string_view raw);

/// The kit the plan's settings call for.
Kit of(const PlanInput& input);
/// The kit's name in the current interface language.
std::string label(Kit kit);
/// Whether the plan still carries its standard back gas (always on a rebreather): the kit of
/// either unit system, so that a plan stored in one still reads as standard in the other.
bool isStandard(const PlanInput& input);
/// The kit's back cylinders of the current unit system in place of the plan's, stages and other
/// cylinders kept, the line compiled again. Unchanged without a cave plan.
PlanInput apply(const PlanInput& input, Kit kit);
/// The plan set to its typical kit and marked as such; unchanged without a cave plan.
PlanInput typical(const PlanInput& input);
/// The plan as a new cave plan starts: its typical kit unless the diver chose their own.
PlanInput forNewPlan(const PlanInput& input);

} // namespace ostrakel::VizuKits
