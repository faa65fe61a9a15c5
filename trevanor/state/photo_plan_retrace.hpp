// Whether a photo plan's route can be traced again over its saved backdrop, the run, and the
// edit that applies its result.
#pragma once

#include "ostrakel/cave/photo/vizu_photo_retrace.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <functional>

namespace trevanor {

class VizuBackdropStore;

namespace PhotoPlanRetrace {

/// The plan carries a photo-plan draft, its plan-view backdrop picture exists and its
/// calibration loads.
bool can(const ostrakel::PlanInput& input, const VizuBackdropStore& backdrops);

/// Called before each leg is traced with the legs done so far and the plan's legs; may run on
/// any thread.
using Progress = std::function<void(int done, int legs)>;

/// Reads and decodes the backdrop picture anew, takes its gray copy and retraces the cave plan
/// over it. No draft, or no readable picture: `NO_POINTS`; no calibration: `BAD_CALIBRATION`;
/// otherwise what the core answers. Safe off the main thread; polls the calling thread's
/// cancellation token.
ostrakel::VizuPhotoPlan::Retrace run(const ostrakel::PlanInput& input,
                                     const VizuBackdropStore& backdrops,
                                     const Progress& progress = {});

/// The plan edit that sets the cave plan's points and draft to the retraced ones and keeps
/// every other field; a plan without cave plan passes unchanged.
std::function<ostrakel::PlanInput(const ostrakel::PlanInput&)>
applied(const ostrakel::VizuPhotoPlan::Retraced& retraced);

} // namespace PhotoPlanRetrace

} // namespace trevanor
