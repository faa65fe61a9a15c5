// Fly-after-dive checks: the no-fly rules applied per departure.
#include "ostrakel/trips/trip_safety.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/trips/trip_time.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace ostrakel::TripSafety {

namespace {

// Decides for the flights of a trip whether the dives before them leave enough time until
// departure. checks() turns TripDive values into NoFly dives, takes the overall verdict from
// NoFly::status() and works out dive by dive which ones reach past the departure, with ruleMs()
// giving the wait. planned() makes a TripDive out of a planned dive so that it can go into
// checks(). The resulting FlightCheck values feed the text functions, planWarnings() and
// nextFlight(). Instants are epoch milliseconds throughout.
constexpr std::int64_t ruleMs(NoFly::Rule rule) {
    switch (rule) {
    case NoFly::Rule::single:
        return 12 * hourMs;
    case NoFly::Rule::repetitive:
        return 18 * hourMs;
    case NoFly::Rule::deco:
        return 24 * hourMs;
    }
    return 24 * hourMs;
}

std::int64_t toMs(Date date) {
    // Dates made from whole milliseconds come back exactly through the nearest rounding.
    return date.roundedMillisecondsSince1970().value_or(0);
}

std::optional<std::string> line(int id, const FlightCheck& check, std::string_view deviceZone,
                                std::string_view lang) {
    // Rounded up to a full minute so the text does not name a time before the wait is over:
    // 14:30:20 is shown as 14:31.
    const std::int64_t clear = TripTime::ceilMinute(check.until);
    const TripZone zone = TripTime::resolve(check.zone, deviceZone);
    // Both times carry a date or neither does. A departure at 18:00 with clearance at 02:00 the
    // next day needs the dates, or the clearance would read as the earlier time.
    const bool withDate = !TripTime::sameLocalDay(check.departAt, clear, zone.id, deviceZone);
    const std::string depart =
        TripTime::shortText(check.departAt, zone.id, deviceZone, lang, withDate);
    const std::string until = TripTime::shortText(clear, zone.id, deviceZone, lang, withDate);
    const TextArg args[] = {TextArg(depart), TextArg(until)};
    return I18n::substitute(I18n::templateText(&I18n::catalog(lang), id), args);
}

} // namespace

std::optional<std::int64_t> minutesMs(double minutes) {
    if (!std::isfinite(minutes)) {
        return std::nullopt;
    }
    // Fractions of a minute survive down to the millisecond: 12.5 minutes is 750,000 ms.
    return truncatedInt64(minutes * 60'000.0);
}

std::optional<std::int64_t> TripDive::modelClearMs() const {
    if (!modelMin) {
        return std::nullopt;
    }
    const auto extra = minutesMs(*modelMin);
    // The quarter-range bounds leave room for the addition below: the sum cannot overflow while
    // the end time stays within three quarters of the 64-bit range.
    if (!extra || *extra > INT64_MAX / 4 || *extra < INT64_MIN / 4) {
        return std::nullopt;
    }
    return end + *extra;
}

NoFly::Dive TripDive::noFly() const {
    NoFly::Dive dive{Date::fromMillisecondsSince1970(static_cast<double>(start)),
                     Date::fromMillisecondsSince1970(static_cast<double>(end)), deco, std::nullopt};
    if (const auto clear = modelClearMs()) {
        dive.modelClearAt = Date::fromMillisecondsSince1970(static_cast<double>(*clear));
    }
    return dive;
}

std::string displayZone(const Flight& flight, std::string_view deviceZone) {
    // zoneOk() accepts an empty text, so the separate test is needed to send a flight without a
    // zone to the device zone.
    if (!flight.departZone.empty() && TripTime::zoneOk(flight.departZone)) {
        return flight.departZone;
    }
    return std::string(deviceZone);
}

std::vector<FlightCheck> checks(const Trip& trip, const std::vector<TripDive>& dives,
                                std::string_view deviceZone) {
    std::vector<TripDive> kept;
    std::set<std::string> seen;
    for (const TripDive& dive : dives) {
        // Of several dives with the same id the first one given is kept, with its times and model
        // minutes.
        if (seen.insert(detail::trips::lowerId(dive.id)).second) {
            kept.push_back(dive);
        }
    }
    std::vector<FlightCheck> out;
    for (const Flight& flight : trip.flights) {
        const auto departAt = flight.departAt(deviceZone);
        if (!departAt) {
            continue;
        }
        std::vector<const TripDive*> earlier;
        std::vector<NoFly::Dive> noFly;
        for (const TripDive& dive : kept) {
            // A dive ending exactly at departure still counts; one that ends later has no bearing
            // on this flight.
            if (dive.end <= *departAt) {
                // Both lists grow together, so index i means the same dive in each. The pointers
                // lead into kept, which must not change while they are in use.
                earlier.push_back(&dive);
                noFly.push_back(dive.noFly());
            }
        }
        const auto status = NoFly::status(noFly);
        if (!status) {
            continue;
        }
        FlightCheck check;
        for (std::size_t i = 0; i < earlier.size(); ++i) {
            // The rule is asked for with the whole list, not the dive alone. Under the single
            // rule, a dive ending at 10:00 clears at 22:00; a model time of 23:00 moves that to
            // 23:00, and a 22:30 departure is then limited by this dive.
            std::int64_t clearance = earlier[i]->end + ruleMs(NoFly::rule(i, noFly));
            // The model can only lengthen the wait; an earlier model time leaves the rule's hours
            // in force.
            if (const auto model = earlier[i]->modelClearMs(); model && *model > clearance) {
                clearance = *model;
            }
            // Leaving exactly at the clearance time is not too early; tooEarly below compares in
            // the same strict way.
            if (*departAt < clearance) {
                check.limitingDiveIds.push_back(earlier[i]->id);
            }
        }
        check.flightId = flight.id;
        check.departAt = *departAt;
        check.zone = displayZone(flight, deviceZone);
        check.until = toMs(status->until);
        check.rule = status->rule;
        check.fromModel = status->byModel;
        check.lastEnd = toMs(status->lastEnd);
        check.tooEarly = check.departAt < check.until;
        out.push_back(std::move(check));
    }
    return out;
}

std::optional<TripDive> planned(const Trip& trip, const PlannedDive& dive,
                                std::optional<double> runtimeMin, std::optional<bool> deco,
                                std::string_view deviceZone) {
    const auto start = TripTime::epoch(dive.at, trip.timeZone, deviceZone);
    if (!start) {
        return std::nullopt;
    }
    std::int64_t run = 60 * 60'000;
    // A missing, non-finite, zero or negative run time leaves the 60 minutes set above.
    if (runtimeMin && std::isfinite(*runtimeMin) && *runtimeMin > 0) {
        // A run time too long to count in milliseconds is no run time at all.
        if (const auto ms = minutesMs(*runtimeMin); ms && *ms < 365 * dayMs) {
            run = *ms;
        }
    }
    // The id is that of the planned dive, not of its plan; planWarnings() relies on this when it
    // looks through the limiting dives.
    return TripDive{dive.id, *start, *start + run, deco, std::nullopt, true};
}

std::optional<std::string> warningText(const FlightCheck& check, std::string_view deviceZone,
                                       std::string_view lang) {
    if (!check.tooEarly) {
        return std::nullopt;
    }
    return line(TripText::noflyFlightWarn, check, deviceZone, lang);
}

std::optional<std::string> okText(const FlightCheck& check, std::string_view deviceZone,
                                  std::string_view lang) {
    if (check.tooEarly) {
        return std::nullopt;
    }
    return line(TripText::noflyFlightOk, check, deviceZone, lang);
}

std::vector<FlightCheck> planWarnings(const Trip& trip, const std::vector<FlightCheck>& checks,
                                      std::string_view planId) {
    const std::string wanted = detail::trips::lowerId(planId);
    std::set<std::string> ids;
    for (const PlannedDive& dive : trip.plannedDives) {
        // Checks name dives, not plans, so the plan id is first translated into the ids of the
        // trip's dives that use it.
        if (detail::trips::lowerId(dive.planId) == wanted) {
            ids.insert(detail::trips::lowerId(dive.id));
        }
    }
    std::vector<FlightCheck> out;
    if (ids.empty()) {
        return out;
    }
    for (const FlightCheck& check : checks) {
        if (!check.tooEarly) {
            continue;
        }
        for (const auto& id : check.limitingDiveIds) {
            if (ids.contains(detail::trips::lowerId(id))) {
                out.push_back(check);
                // One limiting dive of the plan is enough; going on could add the same check
                // twice.
                break;
            }
        }
    }
    return out;
}

std::optional<NextFlight> nextFlight(const std::vector<Trip>& trips,
                                     const std::map<std::string, std::vector<FlightCheck>>& checks,
                                     std::int64_t now, std::string_view deviceZone,
                                     std::int64_t windowDays) {
    // The clamp keeps the product small: 1,000,000 days are 8.64e13 ms, far inside 64 bits. With
    // zero or negative days the window is empty and no flight is found.
    const std::int64_t windowEnd =
        now + std::clamp<std::int64_t>(windowDays, -1'000'000, 1'000'000) * dayMs;
    std::optional<NextFlight> best;
    for (const Trip& trip : trips) {
        for (const Flight& flight : trip.flights) {
            const auto departAt = flight.departAt(deviceZone);
            if (!departAt || *departAt <= now || *departAt > windowEnd) {
                continue;
            }
            // Of two flights leaving at the same instant, the one met first stays.
            if (best && *departAt >= best->departAt) {
                continue;
            }
            bool tooEarly = false;
            // Without a check for the flight tooEarly stays false, so false also covers flights
            // that have no dives before them.
            if (const auto found = checks.find(trip.id); found != checks.end()) {
                for (const FlightCheck& check : found->second) {
                    if (check.flightId == flight.id) {
                        tooEarly = check.tooEarly;
                        break;
                    }
                }
            }
            best = NextFlight{trip.id,        flight.id, *departAt, displayZone(flight, deviceZone),
                              flight.label(), tooEarly};
        }
    }
    return best;
}

} // namespace ostrakel::TripSafety
