// The scrubber duration a rebreather cave plan is checked with.
#pragma once

#include <functional>
#include <optional>

namespace ostrakel {

struct PlanInput;

namespace VizuMax {

/// Scrubber minutes read from the diver's equipment for a plan, when known.
using ScrubberSource = std::function<std::optional<double>(const PlanInput&)>;

/// Process-wide; an empty function removes it. Safe to call from any thread.
void setScrubberFromEquipment(ScrubberSource source);

/// The equipment's value when the source gives a finite one within 10 to 1000 minutes, else the
/// cave plan's own scrubber time, else 180 minutes.
double scrubberMinutes(const PlanInput& input);

} // namespace VizuMax

} // namespace ostrakel
