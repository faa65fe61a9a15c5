// Applying an atlas route chosen in the atlas to the current plan or to a new plan.
#include "trevanor/state/store_atlas.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/route/vizu_atlas_choice.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/util/grapheme.hpp"

namespace trevanor {

namespace {

/// Characters of a plan name taken from an atlas place.
constexpr std::size_t maxPlanName = 80;

} // namespace

// Puts a chosen atlas route into the open plan or into a fresh one, and offers the plan before for
// undo. Both ways copy the old plan first, let setTech install the new one, and only then hand the
// copy to setPlanBeforeChange and show the message with undo.
bool StoreAtlas::applyAtlasRouteToCurrent(const ostrakel::VizuAtlasRoute& route) {
    const ostrakel::PlanInput before = store_.tech_;
    auto applied = ostrakel::VizuAtlasChoice::apply(before, route);
    if (!applied) {
        return false;
    }
    store_.setTech(std::move(applied->input));
    // Compares what the state holds after setTech, so a route that leaves the plan equal offers no
    // undo and keeps the cave undo history.
    if (store_.tech_ == before) {
        return false;
    }
    store_.plans().setPlanBeforeChange(before);
    store_.wizard().vizuHistory().reset(store_.tech_.id);
    store_.sayWithUndo(Said::keyed(&ostrakel::VizuAtlasChoice::text, "APPLIED",
                                   ostrakel::PlanCodes::shownName(store_.tech_)));
    return true;
}

void StoreAtlas::newAtlasRoutePlan(const ostrakel::VizuAtlasRoute& route, bool saveFirst) {
    if (saveFirst) {
        store_.plans().saveCurrent();
    }
    // Must be copied before newTechPlan replaces the open plan, or undo would lead back to the
    // empty new plan.
    const ostrakel::PlanInput before = store_.tech_;
    store_.plans().newTechPlan(false, false);
    ostrakel::PlanInput plan =
        ostrakel::VizuAtlasRoutes::applyTo(ostrakel::VizuEdit::enable(store_.tech_), route);
    // Cut by graphemes, not bytes, so a long place name never ends in half a character.
    plan.name = ostrakel::firstGraphemes(route.source.placeName, maxPlanName);
    store_.setTech(std::move(plan));
    store_.plans().markTemplate();
    store_.plans().setPlanBeforeChange(before);
    store_.sayWithUndo(Said::joined({Said::keyed(&ostrakel::VizuAtlasRoutes::text, "RESULT_HEAD"),
                                     Said::asGiven(route.source.placeName)},
                                    ": "));
}

} // namespace trevanor
