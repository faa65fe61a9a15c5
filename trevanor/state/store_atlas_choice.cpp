// Applying an atlas route chosen in the atlas to the current plan or to a new plan.
#include "trevanor/state/store.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/route/vizu_atlas_choice.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/util/grapheme.hpp"

namespace trevanor {

namespace {

/// Characters of a plan name taken from an atlas place.
constexpr std::size_t maxPlanName = 80;

} // namespace

bool Store::applyAtlasRouteToCurrent(const ostrakel::VizuAtlasRoute& route) {
    const ostrakel::PlanInput before = tech_;
    auto applied = ostrakel::VizuAtlasChoice::apply(before, route);
    if (!applied) {
        return false;
    }
    setTech(std::move(applied->input));
    if (tech_ == before) {
        return false;
    }
    setPlanBeforeChange(before);
    vizuHistory().reset(tech_.id);
    sayWithUndo(ostrakel::VizuAtlasChoice::text("APPLIED", tech_.name));
    return true;
}

void Store::newAtlasRoutePlan(const ostrakel::VizuAtlasRoute& route, bool saveFirst) {
    if (saveFirst) {
        saveCurrent();
    }
    const ostrakel::PlanInput before = tech_;
    newTechPlan(false);
    ostrakel::PlanInput plan =
        ostrakel::VizuAtlasRoutes::applyTo(ostrakel::VizuEdit::enable(tech_), route);
    plan.name = ostrakel::firstGraphemes(route.source.placeName, maxPlanName);
    setTech(std::move(plan));
    markTemplate();
    setPlanBeforeChange(before);
    sayWithUndo(ostrakel::VizuAtlasRoutes::text("RESULT_HEAD") + ": " + route.source.placeName);
}

} // namespace trevanor
