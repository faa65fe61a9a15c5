// The nearest whole metre along a line from which a turn check fails.
#pragma once

#include <cmath>
#include <optional>

namespace ostrakel::Vizu {

/// Where a turn check first fails on the whole metres after `fromM` up to `toM`.
struct FirstFailure {
    double lastPassM = 0;          ///< the last whole metre before it that passes, else `fromM`
    std::optional<double> failM{}; ///< absent when every whole metre passes
};

/// The whole metres are tried in order from the entry side, never bisected: surfacing on whole
/// minutes makes the gas a turn needs jump up and down with its distance, so a check can pass
/// beyond a distance it fails at, and a bisection would land on whichever edge it meets first.
/// `passes` is called at most once per whole metre.
template <class Passes> FirstFailure firstFailure(double fromM, double toM, const Passes& passes) {
    FirstFailure out{fromM, std::nullopt};
    if (!std::isfinite(fromM) || !std::isfinite(toM)) {
        return out;
    }
    for (double m = std::floor(fromM + 1e-9) + 1; m <= toM + 1e-9; m += 1) {
        if (!passes(m)) {
            out.failM = m;
            return out;
        }
        out.lastPassM = m;
    }
    return out;
}

} // namespace ostrakel::Vizu
