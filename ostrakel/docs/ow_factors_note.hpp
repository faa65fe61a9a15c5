// The note on breathing-rate factors under the help cards of breathing-rate parameters.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace ostrakel {

struct PlanInput;
struct PlanSettings;
struct PlanDefaults;

namespace OwFactorsNote {

/// With the open-water interface on: the plan's own factors (`plan` given), else the factors
/// the diver set in `defaults` (standard ones count as not set). A factor that is not finite or
/// outside 0.5 … 4 counts as not set; nothing when neither is set.
std::optional<std::string> text(const PlanSettings* plan, const PlanDefaults* defaults,
                                bool openWaterUi);

/// The note under the help card of a parameter whose sources (`paramSources`, those of the
/// card's help parameter, empty without one) include the breathing-rate policy: about the
/// plan's factors when `input` is given without a cave part, else about `defaults`.
std::optional<std::string> forCard(std::span<const std::string> paramSources,
                                   const PlanInput* input, const PlanDefaults* defaults,
                                   bool openWaterUi);

} // namespace OwFactorsNote

} // namespace ostrakel
