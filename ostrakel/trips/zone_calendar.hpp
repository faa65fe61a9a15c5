// Days and minutes as the clock of one time zone counts them, for displays that redraw on them.
#pragma once

#include "ostrakel/trips/trip_time.hpp"
#include "ostrakel/util/date.hpp"

#include <optional>
#include <string_view>

namespace ostrakel {

class ZoneCalendar {
public:
    /// The zone named, else the computer's zone, else UTC.
    explicit ZoneCalendar(std::string_view zone);

    const TripZone& zone() const { return zone_; }

    /// Whether both instants fall on the same day of the zone.
    bool sameDay(Date a, Date b) const;
    /// The start of the minute `at` lies in: `at` itself when its second is already 0.
    /// Nothing for an instant that is not finite or beyond the zone database's years.
    std::optional<Date> minuteStart(Date at) const;
    /// The first moment after `at` that the zone's clock shows as 00:00; where a day has no
    /// 00:00 the first moment it has, where it has two the first of them.
    std::optional<Date> nextMidnight(Date at) const;

private:
    TripZone zone_;
};

} // namespace ostrakel
