// Cave calculations of the technical plan: a quick run, a checking run, and a small cache.
#include "trevanor/state/store.hpp"

#include "trevanor/state/store_internal.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace trevanor {

namespace {

/// Results kept for stepping back and forth between recent variants.
constexpr std::size_t vizuCacheSize = 12;

} // namespace

ostrakel::Vizu::EngineHooks vizuEngineHooks() {
    return ostrakel::VizuFullEngine::hooks();
}

VizuKey Store::vizuKey(const ostrakel::PlanInput& plan) {
    const auto& members = team();
    return VizuKey{plan.calculationInput(),
                   members.empty() ? std::nullopt : std::make_optional(members),
                   ostrakel::I18n::language(), ostrakel::Units::isImperial()};
}

void Store::cacheVizu(const VizuKey& key, ostrakel::Vizu::VizuResult result) {
    if (!vizuCache_.contains(key)) {
        vizuCacheOrder_.push_back(key);
    }
    vizuCache_.insert_or_assign(key, std::move(result));
    while (vizuCacheOrder_.size() > vizuCacheSize) {
        vizuCache_.erase(vizuCacheOrder_.front());
        vizuCacheOrder_.erase(vizuCacheOrder_.begin());
    }
}

std::optional<ostrakel::Vizu::VizuResult> Store::cachedVizu(const VizuKey& key) const {
    const auto it = vizuCache_.find(key);
    if (it == vizuCache_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void Store::recomputeVizu() {
    vizuRun_.cancel();
    ++vizuGeneration_;
    vizuChecking_ = false;
    vizuProgress_.reset();
    vizuError_.reset();
    const std::initializer_list<Field> fields = {Field::vizuChecking, Field::vizuProgress,
                                                 Field::vizuError, Field::vizuResult,
                                                 Field::vizuBusy};
    if (!tech_.vizu) {
        vizuResult_.reset();
        vizuBusy_ = false;
        announce(fields);
        return;
    }
    const auto key = vizuKey(tech_);
    if (auto cached = cachedVizu(key)) {
        vizuResult_ = std::move(cached);
        vizuBusy_ = false;
        announce(fields);
        return;
    }
    const auto& members = team();
    const auto crew = members.empty() ? std::nullopt : std::make_optional(members);
    const ostrakel::PlanInput input = tech_;
    const std::int64_t generation = vizuGeneration_;
    vizuRun_.start(
        timing_.calcPause, timing_.planTimeout,
        [input, crew](const ostrakel::CancellationToken&) {
            ostrakel::Vizu::CalcOptions options;
            options.team = crew;
            options.ndl = true;
            return ostrakel::Vizu::plan(input, options, vizuEngineHooks());
        },
        [this, input, crew, key, generation](ostrakel::Vizu::VizuResult quick) {
            vizuResult_ = quick;
            vizuBusy_ = false;
            if (quick.error) {
                cacheVizu(key, std::move(quick));
            } else {
                vizuChecking_ = true;
                startVizuCheck(input, crew, key, generation);
            }
            announce({Field::vizuResult, Field::vizuBusy, Field::vizuChecking});
        },
        [this, generation](std::exception_ptr error) { vizuFailed(generation, error); });
    vizuResult_.reset();
    vizuBusy_ = true;
    announce(fields);
}

void Store::startVizuCheck(const ostrakel::PlanInput& input,
                           const std::optional<std::vector<ostrakel::TeamMember>>& crew,
                           const VizuKey& key, std::int64_t generation) {
    QPointer<Store> self(this);
    // Reports come from the calculating thread; each is checked against the newest
    // recalculation on the GUI thread before it is shown.
    ostrakel::Vizu::Progress progress = [self, generation](std::int64_t done, std::int64_t total) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, done, total] {
                if (self && self->vizuGeneration_ == generation && self->vizuChecking_) {
                    self->vizuProgress_ = Progress{done, total};
                    self->publish(Field::vizuProgress);
                }
            },
            Qt::QueuedConnection);
    };
    vizuRun_.start(
        std::chrono::milliseconds(0), timing_.checkTimeout,
        [input, crew, progress](const ostrakel::CancellationToken&) {
            ostrakel::Vizu::CalcOptions options;
            options.team = crew;
            options.checks = true;
            options.ndl = true;
            options.progress = progress;
            return ostrakel::Vizu::plan(input, options, vizuEngineHooks());
        },
        [this, key](ostrakel::Vizu::VizuResult checked) {
            vizuResult_ = checked;
            vizuChecking_ = false;
            vizuProgress_.reset();
            cacheVizu(key, std::move(checked));
            announce({Field::vizuResult, Field::vizuChecking, Field::vizuProgress});
        },
        [this, generation](std::exception_ptr error) { vizuFailed(generation, error); });
}

void Store::vizuFailed(std::int64_t generation, const std::exception_ptr& error) {
    if (generation != vizuGeneration_) {
        return;
    }
    vizuError_ = describe(error);
    vizuBusy_ = false;
    vizuChecking_ = false;
    vizuProgress_.reset();
    announce({Field::vizuError, Field::vizuBusy, Field::vizuChecking, Field::vizuProgress});
}

} // namespace trevanor
