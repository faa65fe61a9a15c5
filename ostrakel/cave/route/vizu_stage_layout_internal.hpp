// One stage of a stage layout, shared by the layout and the search over stage sizes.
#pragma once

#include "ostrakel/cave/route/vizu_stage_advisor.hpp"

#include <optional>
#include <vector>

namespace ostrakel::VizuStageAdvisor::detail {

/// Where one stage goes after the previous drop `prev`, and the no-pass limit after it.
struct StageStep {
    bool ok = false;
    double drop = 0;
    std::optional<double> moved{};
    std::optional<double> limit{};
    bool stacked = false;
};

/// The gas of one gas switch at distance `d`.
double switchGas(const InProfile& p, double d);

/// The drop of stage `size` following a drop at `prev` (`first` for the stage dropped first)
/// under the no-pass `limit` so far, breathing `share` of the gas the rule allows. Depends only
/// on these, so the search may reuse it.
StageStep stageStep(const InProfile& p, const VizuPlan& vizu, const std::vector<double>& marks,
                    const StageSize& size, StageRule rule, bool first, double prev,
                    std::optional<double> limit, double share = 1);

} // namespace ostrakel::VizuStageAdvisor::detail
