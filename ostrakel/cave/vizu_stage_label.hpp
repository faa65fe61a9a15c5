// The short label of a stage cylinder of a cave plan, as every cave text shows it.
#pragma once

#include <cstdint>
#include <string>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

namespace Vizu {

/// "S" and the stage's number among the stages not left at the entry; a stage left at the
/// entry is named by its gas. A negative position gives the word for the diver's own stage
/// text; a position past the last stage "S" and the position plus one.
std::string stageLabel(const PlanInput& input, const VizuPlan& plan, std::int64_t stage);

} // namespace Vizu
} // namespace ostrakel
