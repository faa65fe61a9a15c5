// The desktop wording of plan and cave texts: the cave board's hint, replacing a line by an
// atlas route, the gas wording of a plan's texts, a verdict's word and the points of a line.
#pragma once

#include "ostrakel/model/plan_warning.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {
struct PlanInput;
struct VizuPlan;
namespace VizuVerdict {
struct Verdict;
}
namespace VizuSteps {
struct Situation;
}
} // namespace ostrakel

namespace ostrakel::PlatformWording {

/// The cave board's hint line: during a calibration the wizard's general hint; else the
/// second point of a jump; else, on a plan with at most two points, nothing selected and no
/// aim, where to click to add a point; else the general hint.
std::string macHint(const VizuSteps::Situation& situation);

/// "REPLACE_BODY" for choosing the atlas place `place` for the plan: its name, the place and
/// what the plan holds now ("NOW_EMPTY" for the empty placeholder line, else the atlas choice's
/// description of its line).
std::string replaceBody(const PlanInput& input, std::string_view place);

/// `display` with the cave planner's route-kind table: the gas wording of a plan's texts.
std::string gasWords(std::string_view text, const PlanInput& plan);
/// The word of a verdict: "V_WORD_DANGER" for a red verdict held back by a gate, else the
/// level's word.
std::string verdictWord(const VizuVerdict::Verdict& verdict);
/// The warnings with their texts reworded; severities and order unchanged.
std::vector<PlanWarning> gasWords(std::vector<PlanWarning> warnings, const PlanInput& plan);

/// Point `index` of the cave's line: "POINT_AT" with its name, distance and depth, or
/// "POINT_AT_NODEPTH" while its depth is not known; empty outside the line.
std::string pointLabel(const VizuPlan& cave, std::ptrdiff_t index);
/// "GEAR_AT": the item left at point `index` of the cave's line.
std::string gearAt(std::string_view item, const VizuPlan& cave, std::ptrdiff_t index);

} // namespace ostrakel::PlatformWording
