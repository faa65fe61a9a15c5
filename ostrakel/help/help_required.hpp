// The inputs a plan or a cave plan still lacks before it can be calculated.
#pragma once

#include "ostrakel/cave/route/vizu_steps.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct Gas;
struct PlanInput;

namespace HelpRequired {

/// One missing or out-of-range input, with the help parameter that fixes it.
struct Need {
    std::optional<std::string> paramId; ///< absent for a general message
    std::string key;                    ///< the help text key, "req.depth" …
    std::string text;                   ///< in the interface language, filled in
    bool blocking = true;               ///< the plan cannot be calculated while it stands

    bool operator==(const Need&) const = default;
};

/// The needs of an open-circuit or rebreather plan; no planner is run. The plan's own
/// validation message is added only when nothing else blocks.
std::vector<Need> plan(const PlanInput& input);
/// The needs of a cave plan at one step of the cave wizard.
std::vector<Need> vizu(const PlanInput& input, VizuSteps::Step step);
/// The needs of the whole cave plan: those of the result step.
std::vector<Need> vizu(const PlanInput& input);
/// One banner line: the blocking needs' texts (all when none blocks) joined into
/// "ui.required"; nothing without needs.
std::optional<std::string> summary(const std::vector<Need>& needs);

/// "Air", "O2", "EAN32", "Tx18/45", "Hx10/90" from whole percentages; the gas's own name when
/// the fractions are not finite or absurdly large.
std::string gasName(const Gas& gas);

} // namespace HelpRequired

} // namespace ostrakel
