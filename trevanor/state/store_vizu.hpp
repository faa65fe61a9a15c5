// The cave calculations of the current plan in the state: a quick run, a checking run with
// progress, the wizard's checked run of any plan, and a small cache of results.
#pragma once

#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/vizu_key.hpp"

#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/team_member.hpp"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QObject;

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; its fields are announced as the state's.
class StoreVizu {
public:
    using Progress = std::pair<std::int64_t, std::int64_t>; ///< done, total

    explicit StoreVizu(Store& store);
    ~StoreVizu();
    StoreVizu(const StoreVizu&) = delete;
    StoreVizu& operator=(const StoreVizu&) = delete;

    const std::optional<ostrakel::Vizu::VizuResult>& vizuResult() const { return vizuResult_; }
    bool vizuBusy() const { return vizuBusy_; }
    bool vizuChecking() const { return vizuChecking_; }
    const std::optional<Progress>& vizuProgress() const { return vizuProgress_; }
    const std::optional<std::string>& vizuError() const { return vizuError_; }
    std::int64_t vizuGeneration() const { return vizuGeneration_; }
    /// Starts the cave calculation of `tech`: a cached result at once, else a quick run and
    /// then a checking run with progress.
    void recomputeVizu();
    /// Stores a result; beyond 12 keys the first stored one goes.
    void cacheVizu(const VizuKey& key, ostrakel::Vizu::VizuResult result);
    std::optional<ostrakel::Vizu::VizuResult> cachedVizu(const VizuKey& key) const;
    const std::vector<VizuKey>& vizuCacheOrder() const { return vizuCacheOrder_; }
    /// The key of a plan's cave calculation now.
    VizuKey vizuKey(const ostrakel::PlanInput& plan);

    using VizuCheckDone = std::function<void(std::optional<ostrakel::Vizu::VizuResult>)>;
    /// The checked cave calculation of `plan` (prepared as the recalculation prepares it) for
    /// the wizard: a cached checked result at once, else a run off the main thread with its own
    /// time-out. `done` runs on the main thread while `receiver` lives, with none after a
    /// failure or time-out. Nothing published changes.
    void vizuFullCheck(const ostrakel::PlanInput& plan, QObject* receiver, VizuCheckDone done);

private:
    friend class Store;

    void startVizuCheck(const ostrakel::PlanInput& input,
                        const std::optional<std::vector<ostrakel::TeamMember>>& crew,
                        const VizuKey& key, std::int64_t generation);
    void vizuFailed(std::int64_t generation, const std::exception_ptr& error);

    Store& store_;
    OffMainRun vizuRun_;
    std::optional<ostrakel::Vizu::VizuResult> vizuResult_;
    bool vizuBusy_ = false;
    bool vizuChecking_ = false;
    std::optional<Progress> vizuProgress_;
    std::optional<std::string> vizuError_;
    std::int64_t vizuGeneration_ = 0;
    std::unordered_map<VizuKey, ostrakel::Vizu::VizuResult> vizuCache_;
    std::vector<VizuKey> vizuCacheOrder_;
};

} // namespace trevanor
