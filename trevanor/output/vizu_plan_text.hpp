// The text page of a cave plan's print: name, sources, time and distance, verdict, the most
// serious warning, route check, depth assumption, cylinders, back-gas reserve and stages.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {
struct PlanInput;
struct VizuPlan;
class VizuTrack;
namespace Vizu {
struct VizuResult;
} // namespace Vizu
} // namespace ostrakel

namespace trevanor::PlanPrint {

/// The lines joined by line feeds, in the interface language and unit system. `calibrated`:
/// a backdrop of the print is calibrated, so a photo plan is no longer reference only.
std::string vizuPlanText(const ostrakel::PlanInput& input, const ostrakel::Vizu::VizuResult& result,
                         const ostrakel::VizuTrack& track, bool calibrated);
/// The photo source line, then the atlas route line; none without a cave plan.
std::vector<std::string> citationLines(const ostrakel::VizuPlan* cave);

} // namespace trevanor::PlanPrint
