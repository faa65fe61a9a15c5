// Wall-clock times of dive files in the computer's current zone.
#pragma once

#include "ostrakel/util/date.hpp"

#include <optional>

namespace ostrakel::detail {

struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

/// The instant of a wall-clock time in the process's zone; nothing for a day or time that no
/// calendar has.
std::optional<Date> localDateTime(const LocalTime& time);

} // namespace ostrakel::detail
