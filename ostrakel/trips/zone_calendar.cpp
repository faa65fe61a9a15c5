// Days and minutes of a time zone, through the zone database's offsets.
#include "ostrakel/trips/zone_calendar.hpp"

#include <cmath>
#include <cstdint>

namespace ostrakel {

namespace {

/// Whole seconds of an instant within the range every day of the zone database covers.
std::optional<std::int64_t> epochSecond(Date at) {
    const double s = std::floor(at.secondsSince1970());
    constexpr double limit = 253'402'300'799.0; // 9999-12-31T23:59:59Z
    if (!std::isfinite(s) || s < -limit || s > limit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(s);
}

std::int64_t calendarFloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

ZoneCalendar::ZoneCalendar(std::string_view zone)
    : zone_(TripTime::resolve(zone, TripTime::deviceZone())) {}

bool ZoneCalendar::sameDay(Date a, Date b) const {
    const auto sa = epochSecond(a);
    const auto sb = epochSecond(b);
    if (!sa || !sb) {
        return false;
    }
    const auto day = [&](std::int64_t s) {
        return calendarFloorDiv(s + TripTime::offsetSeconds(zone_, s), 86'400);
    };
    return day(*sa) == day(*sb);
}

std::optional<Date> ZoneCalendar::minuteStart(Date at) const {
    const auto s = epochSecond(at);
    if (!s) {
        return std::nullopt;
    }
    const std::int64_t local = *s + TripTime::offsetSeconds(zone_, *s);
    const std::int64_t second = local - calendarFloorDiv(local, 60) * 60;
    if (second == 0) {
        return at;
    }
    // The next moment whose second is 0, which lies after `at`, one minute back.
    return Date::fromSecondsSince1970(static_cast<double>(*s + (60 - second) - 60));
}

std::optional<Date> ZoneCalendar::nextMidnight(Date at) const {
    const auto s = epochSecond(at);
    if (!s) {
        return std::nullopt;
    }
    const std::int64_t days = calendarFloorDiv(*s + TripTime::offsetSeconds(zone_, *s), 86'400);
    // The local day after this one, and one further when a clock set back puts its midnight
    // at or before `at`.
    for (std::int64_t next = days + 1; next <= days + 2; ++next) {
        TripTime::Local local = TripTime::civilFromDays(next);
        local.hour = 0;
        local.minute = 0;
        const std::int64_t midnight = TripTime::epochSeconds(local, zone_);
        if (static_cast<double>(midnight) > at.secondsSince1970()) {
            return Date::fromSecondsSince1970(static_cast<double>(midnight));
        }
    }
    return std::nullopt;
}

} // namespace ostrakel
