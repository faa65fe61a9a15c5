// A rebreather cave plan's bailout gas as its line check counts it: the worst case's use with
// the check's margin, and the note that says what that need is made of.
#pragma once

#include "ostrakel/caveplan/vizu_out_of_gas.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/text_id.hpp"

namespace ostrakel::Vizu {

namespace BailoutNeedText {
/// {0} the stress breathing rate, {1} its minutes, {2} the margin factor.
inline constexpr TextId basis{30470};
} // namespace BailoutNeedText

/// The worst case's result with every bailout and deco cylinder's use taken times the check's
/// margin, so that its gas left, its shortfalls and their cylinder counts are the need the check
/// judges; the planner's reserve warnings of those cylinders are said again of that need. The
/// result as it is when failed or without a margin above one.
PlanResult checkedNeed(const WorstBailout& worst);

/// The basis of that need, once per output: the stress rate and its minutes after the loop
/// fails, and the margin (severity info).
PlanWarning needBasisNote(const VizuBailout& bailout);

} // namespace ostrakel::Vizu
