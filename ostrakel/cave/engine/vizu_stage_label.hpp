// The short label of a stage cylinder in every cave text.
#pragma once

#include <cstdint>
#include <string>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

namespace Vizu {

/// "S1", "S2" ... counting the stages carried into the cave (those left at the entry are
/// skipped and go by their gas name); the stage word for a negative index, "S" and index + 1
/// past the last stage or when an entry stage's cylinder is missing.
std::string stageLabel(const PlanInput& input, const VizuPlan& cave, std::int64_t index);

} // namespace Vizu

} // namespace ostrakel
