// The cave engine with every seam attached.
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"

#include "ostrakel/cave/route/vizu_rock_bottom.hpp"
#include "ostrakel/cave/team/vizu_max.hpp"
#include "ostrakel/cave/timeline/vizu_through.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/cave/timeline/vizu_what_if.hpp"

namespace ostrakel::VizuFullEngine {

Vizu::EngineHooks hooks() {
    auto hooks = VizuMax::withAnalysis(VizuRockBottom::withSearch(VizuThrough::withPlanner()));
    hooks.heldTurn = &VizuWhatIf::heldTurnM;
    hooks.heldPlan = &VizuVerdict::heldPlan;
    return hooks;
}

} // namespace ostrakel::VizuFullEngine
