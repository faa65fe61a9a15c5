// Days of the proleptic Gregorian calendar counted from 1970-01-01, in plain integer arithmetic.
#pragma once

#include <cstdint>

namespace ostrakel::CivilDay {

struct Ymd {
    std::int64_t year = 0;
    int month = 1;
    int day = 1;
    bool operator==(const Ymd&) const = default;
};

constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

constexpr bool leap(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int daysIn(std::int64_t year, int month) {
    constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        return leap(year) ? 29 : 28;
    }
    return month >= 1 && month <= 12 ? lengths[month - 1] : 0;
}

/// Valid for years within about ±2.5e13; callers keep well inside.
constexpr std::int64_t fromCivil(std::int64_t year, int month, int day) {
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = month > 2 ? month - 3 : month + 9;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

constexpr Ymd toCivil(std::int64_t days) {
    const std::int64_t z = days + 719'468;
    const std::int64_t era = floorDiv(z, 146'097);
    const std::int64_t doe = z - era * 146'097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return Ymd{yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

/// 0 for Sunday.
constexpr int weekday(std::int64_t days) {
    return static_cast<int>(days + 4 - floorDiv(days + 4, 7) * 7);
}

} // namespace ostrakel::CivilDay
