// The current plan's atlas route (edit, detach, restore) and the cave wizard's checked run.
#include "trevanor/state/store.hpp"

#include "trevanor/state/store_internal.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"

#include <QPointer>

#include <algorithm>

namespace trevanor {

using ostrakel::PlanInput;

namespace {

/// Every route change replaces the line the undo steps were recorded on.
void takeRouteChange(Store& store, PlanInput plan) {
    store.setTech(std::move(plan));
    store.vizuHistory().reset(store.tech().id);
}

} // namespace

void Store::editAtlasRoute(const ostrakel::VizuAtlasRoute& route) {
    takeRouteChange(*this, ostrakel::VizuAtlasRoutes::applyTo(tech_, route));
}

void Store::detachAtlasRoute() {
    if (!tech_.vizu || !tech_.vizu->atlasRoute || !ostrakel::VizuAtlasRoutes::canDetach(tech_)) {
        return;
    }
    takeRouteChange(*this, ostrakel::VizuAtlasRoutes::detach(tech_));
}

void Store::restoreAtlasRoute() {
    if (!tech_.vizu || !tech_.vizu->atlasRoute) {
        return;
    }
    takeRouteChange(*this, ostrakel::VizuAtlasRoutes::restore(tech_));
}

void Store::vizuFullCheck(const PlanInput& plan, QObject* receiver, VizuCheckDone done) {
    PlanInput input = plan;
    input.settings.gasSwitchMinutes = std::max(input.settings.gasSwitchMinutes, 1.0);
    if (auto sealed = ostrakel::VizuAtlasRoutes::sealed(input)) {
        input = std::move(*sealed);
    }
    if (input.vizu) {
        input = ostrakel::Vizu::withCompiledLevels(input);
    }
    const VizuKey key = vizuKey(input);
    QPointer<QObject> target(receiver);
    if (auto cached = cachedVizu(key); cached && cached->checked) {
        if (target) {
            done(std::move(cached));
        }
        return;
    }
    const auto& members = team();
    const auto crew = members.empty() ? std::nullopt : std::make_optional(members);
    QPointer<Store> self(this);
    // A run of its own: the wizard may ask again before an earlier check is back, and the
    // recalculation's run must not be cancelled by it.
    runDetached(
        timing_.fullCheckTimeout,
        [input, crew](const ostrakel::CancellationToken&) {
            ostrakel::Vizu::CalcOptions options;
            options.team = crew;
            options.checks = true;
            options.ndl = true;
            return ostrakel::Vizu::plan(input, options, vizuEngineHooks());
        },
        [self, key, target, done](ostrakel::Vizu::VizuResult result) {
            if (self && !result.error && result.checked) {
                self->cacheVizu(key, result);
            }
            if (target) {
                done(std::move(result));
            }
        },
        [target, done] {
            if (target) {
                done(std::nullopt);
            }
        });
}

} // namespace trevanor
