// The bubble model's no-stop time: the first minute whose whole ascent stops, found from a cheap
// guess with few whole ascents.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/deco/ndl_search.hpp"
#include "ostrakel/deco/vpmb.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ostrakel {

bool Trevanorner::vpmStopsLikely(const Sim& at) const {
    // A direct ascent in one piece of reasoning: the gradients relaxed over about the minutes a
    // first pass counts (the climb, the wait for a whole minute, and as much again for the stops
    // it tends to make), the climb to the last stop, the wait, the slow climb, read at the
    // surface.
    Sim up = at;
    const double rate = settings.ascentRate;
    // A rate that cannot be climbed at would make the guess's climb endless.
    const double finalRate = settings.finalAscentRate > 0 && std::isfinite(settings.finalAscentRate)
                                 ? settings.finalAscentRate
                                 : rate;
    const double last = std::min(std::max(settings.lastStopDepth, 0.0), up.depth);
    const double climb = (up.depth - last) / rate + (last > 0 ? last / finalRate : 0.0);
    const double arrival = up.t + climb;
    const double wait = std::ceil(arrival - 1e-6) - arrival;
    VPMB::nuclearRegeneration(up.state, vpm);
    VPMB::startGradient(up.state, vpm);
    VPMB::nextGradient(up.state, 1.5 * (climb + wait), surfaceBar_, wv, vpm);
    travel(up, last, rate, true, false, Dose::skipped);
    if (last > 0) {
        if (wait > 1e-6) {
            stay(up, wait, true, Dose::skipped);
        }
        travel(up, 0, finalRate, true, false, Dose::skipped);
    }
    up.state.firstCeilingPressure = surfaceBar_;
    return !(VPMB::ceilingPressure(up.state, surfaceBar_, vpm).pressure <= surfaceBar_);
}

std::int64_t
Trevanorner::vpmNdlSearch(const Sim& sim, bool askStart,
                          const std::function<std::optional<bool>(const Sim&)>& stops) const {
    // States are reached minute by minute, exactly as a count would reach them; the furthest one
    // reached is kept, so a later search need not stay there again.
    Sim waypoint = sim;
    std::int64_t waypointMinutes = 0;
    const auto advance = [&](Sim& state, std::int64_t from, std::int64_t to) {
        if (waypointMinutes > from && waypointMinutes <= to) {
            state = waypoint;
            from = waypointMinutes;
        }
        for (std::int64_t m = from; m < to; ++m) {
            if (cancelled()) {
                return false;
            }
            stay(state, 1, false, Dose::skipped);
        }
        if (to > waypointMinutes) {
            waypoint = state;
            waypointMinutes = to;
        }
        return true;
    };
    // The guess costs a few tissue loadings a probe where a whole ascent costs hundreds. It runs
    // long by about 15 % of the dive's whole time (the tissues' loading, not the minutes left,
    // sets its error), so the search starts that much earlier. Only the number of ascents
    // depends on it, never the answer.
    const std::optional<std::int64_t> guessed = NdlSearch::firstStopMinute(
        sim, 1, ndlCap, advance,
        [&](const Sim& at) -> std::optional<bool> { return vpmStopsLikely(at); });
    if (!guessed) {
        return ndlNone;
    }
    if (askStart && *guessed <= 1) {
        // The guess says the start itself already stops. A state that needs stops has no no-stop
        // time, and its own ascent says so at once: the search from a later minute would spend
        // ascents bracketing a minute only to ask the start after all.
        const std::optional<bool> stopsNow = stops(sim);
        if (!stopsNow || *stopsNow) {
            return ndlNone;
        }
        askStart = false;
    }
    constexpr double guessShare = 0.85;
    const double guessedEnd = sim.t + static_cast<double>(*guessed);
    const std::int64_t start =
        *guessed > ndlCap
            ? ndlCap
            : clampedInt64(std::floor(guessShare * guessedEnd - sim.t) - 1, 1, ndlCap, 1);
    const std::optional<std::int64_t> first =
        NdlSearch::firstStopMinute(sim, start, ndlCap, advance, stops);
    if (!first) {
        return ndlNone;
    }
    if (*first == 1 && askStart) {
        // No minute after the start was seen to surface directly, so the start answers alone.
        const std::optional<bool> stopsNow = stops(sim);
        if (!stopsNow || *stopsNow) {
            return ndlNone;
        }
    }
    return *first - 1;
}

} // namespace ostrakel
