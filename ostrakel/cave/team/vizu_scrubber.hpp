// The scrubber duration a rebreather cave plan is checked with, and the battery share text.
#pragma once

#include "ostrakel/caveroute/vizu_max_result.hpp"

#include <functional>
#include <optional>
#include <string>

namespace ostrakel {

struct PlanInput;

namespace VizuMax {

/// Scrubber minutes read from the diver's equipment for a plan, when known.
using ScrubberLookup = std::function<std::optional<double>(const PlanInput&)>;

inline constexpr double typicalScrubberMin = 180.0;

/// The plan's rebreather record's scrubber minutes; the lookup in place until one is set.
std::optional<double> defaultScrubberSource(const PlanInput& input);

/// Process-wide; an empty function clears it. Safe to call from any thread, also while
/// calculations read it.
void setScrubberFromEquipment(ScrubberLookup lookup);
/// The lookup in place, empty when cleared.
ScrubberLookup scrubberFromEquipment();

/// The equipment's value when the lookup gives a finite one within 10 to 1000 minutes, else the
/// cave plan's own scrubber time, else `typicalScrubberMin`.
double scrubberMinutes(const PlanInput& input);
/// Which of the three sources `scrubberMinutes` takes for the same plan.
ScrubberSource scrubberSource(const PlanInput& input);

/// "1/3", "1/4", "1/2", "1/6" within 1e-6, else whole percent and " %"; "—" when not finite.
std::string shareText(double share);

} // namespace VizuMax

} // namespace ostrakel
