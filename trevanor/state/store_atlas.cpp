// The current plan's atlas route (edit, detach, restore) and the cave wizard's checked run.
#include "trevanor/state/store_atlas.hpp"

#include "trevanor/state/store.hpp"

#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"

#include <QPointer>

#include <algorithm>

namespace trevanor {

StoreAtlas::StoreAtlas(Store& store) : store_(store) {}

using ostrakel::PlanInput;

namespace {

/// Every route change replaces the line the undo steps were recorded on.
void takeRouteChange(Store& store, PlanInput plan) {
    store.setTech(std::move(plan));
    store.wizard().vizuHistory().reset(store.tech().id);
}

} // namespace

void StoreAtlas::editAtlasRoute(const ostrakel::VizuAtlasRoute& route) {
    takeRouteChange(store_, ostrakel::VizuAtlasRoutes::applyTo(store_.tech_, route));
}

void StoreAtlas::detachAtlasRoute() {
    if (!store_.tech_.vizu || !store_.tech_.vizu->atlasRoute ||
        !ostrakel::VizuAtlasRoutes::canDetach(store_.tech_)) {
        return;
    }
    takeRouteChange(store_, ostrakel::VizuAtlasRoutes::detach(store_.tech_));
}

void StoreAtlas::restoreAtlasRoute() {
    if (!store_.tech_.vizu || !store_.tech_.vizu->atlasRoute) {
        return;
    }
    takeRouteChange(store_, ostrakel::VizuAtlasRoutes::restore(store_.tech_));
}

} // namespace trevanor
