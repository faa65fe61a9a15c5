// Stop-grid arithmetic shared by the planner's gas choice, its cave legs and its ascent.
#pragma once

#include <cmath>

namespace ostrakel::detail {

/// The shortest first step of a stop, minutes: ten seconds, the step the planner computes in.
/// A stop reached a few seconds before a whole minute of run time would otherwise end on that
/// minute, a hold of a second or two that no diver can keep and the schedule reads as no stop,
/// where the same stop reached a few seconds later holds a minute.
inline constexpr double shortestFirstStepMinutes = 1.0 / 6;

/// The first step at a stop reached at run time `t`, minutes: to the next whole minute of run
/// time, or to the one after it when that would be shorter than `shortestFirstStepMinutes`.
/// 0 on a whole minute (within 1e-6) and for a run time that is not a number, where the
/// caller's own rule decides.
inline double firstStopStep(double t) {
    const double rest = std::ceil(t - 1e-6) - t;
    if (!(rest > 1e-6)) {
        return 0;
    }
    return rest < shortestFirstStepMinutes ? rest + 1 : rest;
}

/// The deepest stop-grid depth (`lastStop` + k·`increment`) more than 1e-6 m above `depth`;
/// `lastStop` without a positive increment; 0 when even the last stop is not above it.
double gridPointAbove(double depth, double lastStop, double increment);

} // namespace ostrakel::detail
