// Schedule rows as a result shows them: exact run times or run times on whole minutes.
#pragma once

#include "ostrakel/model/plan_step.hpp"

#include <vector>

/// Durations are recomputed from the run times of the rows that last at least 1e-9 minutes
/// ("positive" rows); every other row shows 0 minutes.
namespace ostrakel::PlanRows {

/// `durationMin` ≥ 1e-9.
bool positive(const PlanStep& step);
/// Each positive row lasts from the run time of the last earlier positive row (0 before the
/// first) to its own.
std::vector<PlanStep> exact(const std::vector<PlanStep>& steps);
/// `exact` after every run time is taken up to the next whole minute (1e-6 tolerance).
std::vector<PlanStep> wholeMinute(const std::vector<PlanStep>& steps);
/// Some positive row would last less than half a minute on whole minutes.
bool hidesHold(const std::vector<PlanStep>& steps);
/// Exact rows for a cave plan or when whole minutes would hide a hold, else whole minutes.
std::vector<PlanStep> shown(const std::vector<PlanStep>& steps, bool cave);

} // namespace ostrakel::PlanRows
