// The demo cave of the cave profile samples: a site, a surveyed cave with a branch, and a
// plan routed to the branch's end.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/places/dive_site.hpp"

namespace ostrakel::VizuProfileUI {

struct Demo {
    PlanInput plan;
    DiveSite site;
    VizuProfile profile;
};

/// "Cenote Prueba": stations "0" (entrance, 6 m), "T1" at 100 m (12 m, a restriction) and "2"
/// at 150 m (18 m); from "2" a jump of 10 m to the right and 50 m of line "A" at 15 m to
/// station "4", whose leg carries a medium flow toward the main line. The plan is `plan` at
/// that site, routed to station "4" when a route exists.
Demo demo(const PlanInput& plan);

} // namespace ostrakel::VizuProfileUI
