// Cave calculations of the technical plan: a quick run, a checking run, and a small cache.
#include "trevanor/state/store.hpp"

#include "trevanor/state/store_internal.hpp"

#include "ostrakel/text/i18n.hpp"

#include <algorithm>

namespace trevanor {

namespace {

/// Results kept for stepping back and forth between recent variants.
constexpr std::size_t vizuCacheSize = 12;

} // namespace

void Store::publishVizu(Field field) {
    publish(field);
    emit vizuChanged();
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
    publishVizu(Field::vizuChecking);
    vizuProgress_.reset();
    publishVizu(Field::vizuProgress);
    vizuError_.reset();
    publishVizu(Field::vizuError);
    if (!tech_.vizu) {
        vizuResult_.reset();
        publishVizu(Field::vizuResult);
        vizuBusy_ = false;
        publishVizu(Field::vizuBusy);
        return;
    }
    const auto key = vizuKey(tech_);
    if (auto cached = cachedVizu(key)) {
        vizuResult_ = std::move(cached);
        publishVizu(Field::vizuResult);
        vizuBusy_ = false;
        publishVizu(Field::vizuBusy);
        return;
    }
}

} // namespace trevanor
