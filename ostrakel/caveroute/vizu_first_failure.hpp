// The nearest whole metre along a line from which a turn check fails.
#pragma once

#include "ostrakel/model/plan_step.hpp"

#include <cmath>
#include <map>
#include <optional>

namespace ostrakel::Vizu {

/// Where a turn check first fails on the whole metres after `fromM` up to `toM`.
struct FirstFailure {
    double lastPassM = 0;          ///< the last whole metre before it that passes, else `fromM`
    std::optional<double> failM{}; ///< absent when every whole metre passes
};

/// Minutes of holding a nearer turn may need on one gas beyond what a farther turn needs. A run
/// holds its stops and surfaces on whole minutes of run time: a farther turn starts the way out
/// later by its extra swim, the first hold after it waits that much less for its whole minute
/// (a whole minute more once the exit's minute ticks over), and the holds after it keep to the
/// same minutes. So between two turns less than a minute of holding moves from one gas or depth
/// to another, while the swim and the stops a farther turn adds only grow its need; a farther
/// turn with twice that to spare on every gas, at its costliest hold, vouches for the nearer.
inline constexpr double roundingMinutes = 2;

/// Whether a run may spend a wait for a whole minute in this step: waits hold a depth, and the
/// swim along the line is never rounded.
inline bool mayRound(const PlanStep& step) {
    return step.kind != StepKind::descent && step.kind != StepKind::ascent &&
           !(step.kind == StepKind::level && step.vizuLeg);
}

/// One trial of a turn check at one distance.
struct TurnTrial {
    bool passes = false;
    /// The check passes with room for everything a nearer turn could need more: then every
    /// nearer whole metre passes too. Each caller proves this of its own check.
    bool nearerPass = false;
};

/// Surfacing on whole minutes makes the gas a turn needs jump up and down with its distance, so
/// a check can pass beyond a distance it fails at and no search may take a passing trial for
/// the passes of the metres before it. Only a trial that says so (`nearerPass`) speaks for them:
/// halving finds a far one, and from there every whole metre is tried in order. No whole metre
/// is left out: those up to the farthest vouching trial pass by its word, the rest are tried.
/// `trial` is called at most once per whole metre.
template <class Trial> FirstFailure firstFailure(double fromM, double toM, const Trial& trial) {
    FirstFailure out{fromM, std::nullopt};
    if (!std::isfinite(fromM) || !std::isfinite(toM)) {
        return out;
    }
    const double first = std::floor(fromM + 1e-9) + 1;
    const double last = std::floor(toM + 1e-9);
    if (last < first) {
        return out;
    }
    std::map<double, bool> passed;
    // `lo` vouches for itself and every metre before it; `hi` does not, or lies past the line.
    double lo = first - 1;
    double hi = last + 1;
    while (hi - lo > 1) {
        const double mid = std::floor((lo + hi) / 2);
        const TurnTrial t = trial(mid);
        passed[mid] = t.passes;
        (t.passes && t.nearerPass ? lo : hi) = mid;
    }
    if (lo >= first) {
        out.lastPassM = lo;
    }
    for (double m = lo + 1; m <= last; m += 1) {
        const auto known = passed.find(m);
        if (!(known != passed.end() ? known->second : trial(m).passes)) {
            out.failM = m;
            return out;
        }
        out.lastPassM = m;
    }
    return out;
}

} // namespace ostrakel::Vizu
