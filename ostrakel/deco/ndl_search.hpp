// The search for the first minute of a stay whose ascent needs a stop.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace ostrakel::NdlSearch {

/// The first minute in [1, cap] at which `stops(state)` holds for the state stayed to from
/// `start` minute by minute; cap + 1 when none does; nothing when `stops` failed (gave nothing)
/// or `advance(state, fromMinute, toMinute)` gave up (false). A longer stay never shortens the
/// obligation, so any probing order finds the same minute: this one probes `guess` first (held
/// to [1, cap]), gallops away from it until the answer is bracketed, then halves the bracket.
/// Every probe advances a copy of the latest state known to surface directly.
template <typename State, typename Advance, typename Stops>
std::optional<std::int64_t> firstStopMinute(const State& start, std::int64_t guess,
                                            std::int64_t cap, Advance&& advance, Stops&& stops) {
    State low = start;
    std::int64_t lowMinutes = 0;
    bool directSeen = false;
    std::int64_t high = cap + 1; // the first minute known to stop
    std::int64_t next = std::clamp<std::int64_t>(guess, 1, std::max<std::int64_t>(cap, 1));
    std::int64_t stepUp = 1;
    std::int64_t stepDown = 1;
    while (high - lowMinutes > 1) {
        State here = low;
        if (!advance(here, lowMinutes, next)) {
            return std::nullopt;
        }
        const std::optional<bool> stopped = stops(std::as_const(here));
        if (!stopped) {
            return std::nullopt;
        }
        if (*stopped) {
            high = next;
        } else {
            low = std::move(here);
            lowMinutes = next;
            directSeen = true;
        }
        if (high > cap) {
            next = std::min(lowMinutes + stepUp, cap);
            stepUp *= 2;
        } else if (!directSeen) {
            next = std::max<std::int64_t>(high - stepDown, 1);
            stepDown *= 2;
        } else {
            next = lowMinutes + (high - lowMinutes) / 2;
        }
    }
    return high;
}

} // namespace ostrakel::NdlSearch
