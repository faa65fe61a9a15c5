// Cave calculations of the technical plan: a quick run, a checking run, and a small cache.
#include "trevanor/state/store_vizu.hpp"

#include "trevanor/state/store.hpp"

#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace trevanor {

namespace {
using Field = Store::Field;
}

// One runner serves both the quick run and the check that follows it, so a single cancel() stops
// whichever is under way.
StoreVizu::StoreVizu(Store& store) : store_(store), vizuRun_(store.calcPool_) {}

StoreVizu::~StoreVizu() = default;

namespace {

/// Results kept for stepping back and forth between recent variants.
constexpr std::size_t vizuCacheSize = 12;

} // namespace

ostrakel::Vizu::EngineHooks vizuEngineHooks() {
    return ostrakel::VizuFullEngine::hooks();
}

// Holds what a result depends on: the plan's calculation input, the team, the language and the
// units. Switching the language therefore misses the cache and calculates anew. An empty team
// becomes nullopt, the same form the calculation gets.
VizuKey StoreVizu::vizuKey(const ostrakel::PlanInput& plan) {
    const auto& members = store_.kits().team();
    return VizuKey{plan.calculationInput(),
                   members.empty() ? std::nullopt : std::make_optional(members),
                   ostrakel::I18n::language(), ostrakel::Units::isImperial()};
}

// The order list holds each key once, oldest first, so the test must come before the insertion.
// Replacing a result or reading it does not move its key: the thirteenth different key drops the
// one that was entered first.
void StoreVizu::cacheVizu(const VizuKey& key, ostrakel::Vizu::VizuResult result) {
    if (!vizuCache_.contains(key)) {
        vizuCacheOrder_.push_back(key);
    }
    vizuCache_.insert_or_assign(key, std::move(result));
    while (vizuCacheOrder_.size() > vizuCacheSize) {
        vizuCache_.erase(vizuCacheOrder_.front());
        vizuCacheOrder_.erase(vizuCacheOrder_.begin());
    }
}

std::optional<ostrakel::Vizu::VizuResult> StoreVizu::cachedVizu(const VizuKey& key) const {
    const auto it = vizuCache_.find(key);
    if (it == vizuCache_.end()) {
        return std::nullopt;
    }
    return it->second;
}

// Brings the shown result in line with the current plan in one of three ways: nothing for a plan
// without a cave, a cached result, or a quick run followed by a check. Raising the generation
// makes late reports and failures of earlier runs recognisable.
void StoreVizu::recomputeVizu() {
    vizuRun_.cancel();
    ++vizuGeneration_;
    vizuChecking_ = false;
    vizuProgress_.reset();
    vizuError_.reset();
    const std::initializer_list<Field> fields = {Field::vizuChecking, Field::vizuProgress,
                                                 Field::vizuError, Field::vizuResult,
                                                 Field::vizuBusy};
    if (!store_.tech_.vizu) {
        vizuResult_.reset();
        vizuBusy_ = false;
        store_.announce(fields);
        return;
    }
    const auto key = vizuKey(store_.tech_);
    // What is cached is either a checked result or a quick one that ended in an error, so no check
    // has to follow here.
    if (auto cached = cachedVizu(key)) {
        vizuResult_ = std::move(cached);
        vizuBusy_ = false;
        store_.announce(fields);
        return;
    }
    const auto& members = store_.kits().team();
    const auto crew = members.empty() ? std::nullopt : std::make_optional(members);
    // Copies for the calculating thread, which must not read the state while the plan is being
    // edited.
    const ostrakel::PlanInput input = store_.tech_;
    const std::int64_t generation = vizuGeneration_;
    vizuRun_.start(
        store_.timing_.calcPause, store_.timing_.planTimeout,
        [input, crew](const ostrakel::CancellationToken&) {
            ostrakel::Vizu::CalcOptions options;
            options.team = crew;
            options.ndl = true;
            return ostrakel::Vizu::plan(input, options, vizuEngineHooks());
        },
        [this, input, crew, key, generation](ostrakel::Vizu::VizuResult quick) {
            vizuResult_ = quick;
            vizuBusy_ = false;
            // A quick result without an error is shown but not cached. If it were, returning to
            // this plan would find it at line of the cache lookup and its check would not be run.
            if (quick.error) {
                cacheVizu(key, std::move(quick));
            } else {
                // Set before the check starts, because progress reports are dropped while it is
                // false.
                vizuChecking_ = true;
                startVizuCheck(input, crew, key, generation);
            }
            store_.announce({Field::vizuResult, Field::vizuBusy, Field::vizuChecking});
        },
        [this, generation](std::exception_ptr error) { vizuFailed(generation, error); });
    // Takes away the previous plan's result, so that it is not shown beside the new plan during
    // the run.
    vizuResult_.reset();
    vizuBusy_ = true;
    store_.announce(fields);
}

void StoreVizu::startVizuCheck(const ostrakel::PlanInput& input,
                               const std::optional<std::vector<ostrakel::TeamMember>>& crew,
                               const VizuKey& key, std::int64_t generation) {
    // Looked at only inside the queued call below, on the GUI thread; the calculating thread
    // merely carries it along.
    QPointer<Store> self(&store_);
    // Reports come from the calculating thread; each is checked against the newest
    // recalculation on the GUI thread before it is shown.
    ostrakel::Vizu::Progress progress = [self, generation](std::int64_t done, std::int64_t total) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, done, total] {
                // With generation 5 current, a report from generation 4 is ignored. The checking
                // flag also stops a report that was still queued when its own check ended, which
                // would bring the cleared progress back.
                if (self && self->vizu().vizuGeneration_ == generation &&
                    self->vizu().vizuChecking_) {
                    self->vizu().vizuProgress_ = Progress{done, total};
                    self->publish(Field::vizuProgress);
                }
            },
            Qt::QueuedConnection);
    };
    vizuRun_.start(
        std::chrono::milliseconds(0), store_.timing_.checkTimeout,
        [input, crew, progress](const ostrakel::CancellationToken&) {
            ostrakel::Vizu::CalcOptions options;
            options.team = crew;
            options.checks = true;
            options.ndl = true;
            options.progress = progress;
            return ostrakel::Vizu::plan(input, options, vizuEngineHooks());
        },
        [this, key](ostrakel::Vizu::VizuResult checked) {
            // The checked result takes the quick one's place and is cached even if it carries an
            // error.
            vizuResult_ = checked;
            vizuChecking_ = false;
            vizuProgress_.reset();
            cacheVizu(key, std::move(checked));
            store_.announce({Field::vizuResult, Field::vizuChecking, Field::vizuProgress});
        },
        [this, generation](std::exception_ptr error) { vizuFailed(generation, error); });
}

// Serves both runs. It leaves the result alone: after a failed check the quick result stays
// visible, after a failed quick run there is none. Nothing is cached, so the next recalculation of
// the same plan tries again.
void StoreVizu::vizuFailed(std::int64_t generation, const std::exception_ptr& error) {
    if (generation != vizuGeneration_) {
        return;
    }
    vizuError_ = describe(error);
    vizuBusy_ = false;
    vizuChecking_ = false;
    vizuProgress_.reset();
    store_.announce({Field::vizuError, Field::vizuBusy, Field::vizuChecking, Field::vizuProgress});
}

// Checks any plan without touching the shown result, progress or error. A cache hit calls done
// before this method returns, otherwise it is called later; if the receiver is gone by then, it is
// not called.
void StoreVizu::vizuFullCheck(const ostrakel::PlanInput& plan, QObject* receiver,
                              VizuCheckDone done) {
    ostrakel::PlanInput input = plan;
    // At least one minute per gas switch: 0.5 becomes 1, while 3 stays 3.
    input.settings.gasSwitchMinutes = std::max(input.settings.gasSwitchMinutes, 1.0);
    if (auto sealed = ostrakel::VizuAtlasRoutes::sealed(input)) {
        input = std::move(*sealed);
    }
    if (input.vizu) {
        input = ostrakel::Vizu::withCompiledLevels(input);
    }
    // Taken after all the adjustments above, so that the key describes the plan that is really
    // calculated.
    const VizuKey key = vizuKey(input);
    QPointer<QObject> target(receiver);
    // An unchecked entry, such as a quick run's error, does not answer a full check.
    if (auto cached = cachedVizu(key); cached && cached->checked) {
        if (target) {
            done(std::move(cached));
        }
        return;
    }
    const auto& members = store_.kits().team();
    const auto crew = members.empty() ? std::nullopt : std::make_optional(members);
    QPointer<Store> self(&store_);
    // A run of its own: the wizard may ask again before an earlier check is back, and the
    // recalculation's run must not be cancelled by it.
    store_.runDetached(
        store_.timing_.fullCheckTimeout,
        [input, crew](const ostrakel::CancellationToken&) {
            ostrakel::Vizu::CalcOptions options;
            options.team = crew;
            options.checks = true;
            options.ndl = true;
            return ostrakel::Vizu::plan(input, options, vizuEngineHooks());
        },
        [self, key, target, done](ostrakel::Vizu::VizuResult result) {
            // Cached even when the receiver is gone, so a later request or recalculation with the
            // same key can use it. Results with an error or without the checks are passed on but
            // not kept.
            if (self && !result.error && result.checked) {
                self->vizu().cacheVizu(key, result);
            }
            if (target) {
                done(std::move(result));
            }
        },
        [target, done] {
            // An empty result tells the receiver that the run ended without one.
            if (target) {
                done(std::nullopt);
            }
        });
}

} // namespace trevanor
