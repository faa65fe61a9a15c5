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

bool Trevanorner::vpmStopsCertain(const Sim& at) const {
    // Every pass but the first breathes gradients relaxed over the decompression time of the
    // pass before, and no pass surfaces sooner than a climb at the fastest rate to the next
    // whole minute allows: gradients relaxed over that shortest time lie above those of every
    // pass. A pass whose uncompensated ceiling at the start of the deco zone lies below the
    // surface stops there, so when it does so under those gradients the ascent stops whatever
    // its passes find. The question's ascent is then never run: nothing it would note may be
    // left unnoted (a gas passed over for its lack of helium).
    const double rate = settings.ascentRate;
    const double finalRate = settings.finalAscentRate;
    if (forceOC || !(rate > 0) || !std::isfinite(rate) || !(finalRate > 0) ||
        !std::isfinite(finalRate) || !(at.depth > 0) || !std::isfinite(at.depth) ||
        !std::isfinite(at.t)) {
        return false;
    }
    if (!skippedBox->name && (settings.mode != BreathingMode::ccr || forceOC)) {
        bool helium = false;
        bool leanCandidate = false;
        for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
            const auto cyl = static_cast<std::int64_t>(i);
            const Gas& mix = gas(cyl);
            helium = helium || mix.fHe > 1e-6;
            leanCandidate =
                leanCandidate || (isDecoCylinder(cyl) && mix.fHe < 0.005 && mix.fO2 < 0.499999999);
        }
        if (helium && leanCandidate) {
            return false;
        }
    }
    Sim up = at;
    VPMB::nuclearRegeneration(up.state, vpm);
    VPMB::startGradient(up.state, vpm);
    const double zone = std::min(decoZoneStart(up, rate), up.depth);
    // Margins far wider than the roundings of the run's own sums of minutes.
    const double fastest = std::max(rate, finalRate);
    const double surfacing = std::ceil(up.t + up.depth / fastest - 2e-6) - 1e-5;
    const double decoClock = up.t + (up.depth - zone) / rate;
    if (cancelled() ||
        !VPMB::nextGradientBound(up.state, surfacing - decoClock, surfaceBar_, wv, vpm)) {
        return false;
    }
    travel(up, zone, rate, true, false, Dose::skipped);
    up.state.firstCeilingPressure = 0;
    const double ceiling = VPMB::ceilingPressure(up.state, pressureAt(zone), vpm).pressure;
    return !cancelled() && std::isfinite(ceiling) && depthAt(ceiling) > 1e-3;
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
    if (askStart && vpmStopsCertain(sim)) {
        // A state that needs stops has no no-stop time.
        return ndlNone;
    }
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
