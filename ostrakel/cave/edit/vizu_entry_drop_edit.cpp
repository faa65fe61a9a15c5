// Storing the cache depth of a stage left at the entry.
#include "ostrakel/cave/edit/vizu_entry_drop_edit.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_line.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>

namespace ostrakel::VizuEntryDropEdit {

PlanInput set(const PlanInput& input, std::string_view cylinderId, std::optional<double> depthM) {
    if (!input.vizu) {
        return input;
    }
    const auto old = VizuLine::stageOf(*input.vizu, cylinderId);
    if (!old) {
        return input;
    }
    VizuStage stage = *old;
    if (!depthM) {
        stage.externalCacheDepthM.reset();
    } else if (!VizuEntryDrop::eligible(input, stage)) {
        return input;
    } else if (std::isfinite(*depthM)) {
        stage.externalCacheDepthM = roundHalfAway(*depthM * 10) / 10;
        stage.breatheIn = false;
        stage.breatheOut = false;
    } else {
        stage.externalCacheDepthM.reset();
    }
    if (stage == *old) {
        return input;
    }
    VizuPlan cave = *input.vizu;
    for (auto& s : cave.stages) {
        if (detail::sameIdText(s.cylinderId, cylinderId)) {
            s = stage;
        }
    }
    return VizuEdit::recompiled(input, cave);
}

} // namespace ostrakel::VizuEntryDropEdit
