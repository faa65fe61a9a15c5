// The recreational planner in the state: its inputs, the series calculation and what help
// screens read of it.
#pragma once

#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/rec_state.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/previous_dive.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; its fields are announced as the state's.
class StoreRec {
public:
    using Results = std::vector<ostrakel::PlanResult>;
    using NdlTable = std::map<std::string, std::int64_t, std::less<>>;

    explicit StoreRec(Store& store);
    ~StoreRec();
    StoreRec(const StoreRec&) = delete;
    StoreRec& operator=(const StoreRec&) = delete;

    const RecState& rec() const { return rec_; }
    /// Stores the inputs and recalculates the series.
    void setRec(RecState state);
    void recomputeRec();
    /// While the diver has not used the recreational planner yet, its first dive follows the
    /// plan defaults and the main kit as they change.
    void followPlanDefaults();
    /// After a change of units: a round default fill becomes the new units' round fill (as the
    /// diver would have started there), then the series is recalculated.
    void followUnits();
    const Results& recResults() const { return recResults_; }
    const std::vector<std::int64_t>& recNdls() const { return recNdls_; }
    const std::vector<std::optional<std::int64_t>>& recGasMax() const { return recGasMax_; }
    const auto& recMinIntervals() const { return recMinIntervals_; }
    const NdlTable& ndlTable() const { return ndlTable_; }
    const NdlTable& ndlNextTable() const { return ndlNextTable_; }
    /// The rows, in metres, that both tables were worked out for; empty until a run ends.
    const std::vector<double>& ndlTableDepths() const { return ndlTableDepths_; }
    bool recBusy() const { return recBusy_; }
    const std::optional<std::string>& recError() const { return recError_; }
    /// The plan of dive `index` with fixed identities, for help screens; none out of range.
    std::optional<ostrakel::PlanInput> recInput(std::int64_t index) const;
    /// What dive `index` inherits from the dive before, from the published results.
    std::optional<ostrakel::PreviousDive> recPrevious(std::int64_t index) const;

private:
    friend class Store;

    void publishRec(RecState state);

    Store& store_;
    OffMainRun recRun_;
    RecState rec_;
    bool untouched_ = false; ///< no stored state and no edit yet: the first-run state
    Results recResults_;
    bool recBusy_ = false;
    std::vector<std::int64_t> recNdls_;
    std::vector<std::optional<std::int64_t>> recGasMax_;
    NdlTable ndlTable_;
    std::vector<std::optional<std::int64_t>> recMinIntervals_;
    NdlTable ndlNextTable_;
    std::vector<double> ndlTableDepths_;
    std::optional<std::string> recError_;
};

} // namespace trevanor
