// An instant in time as the records hold it: seconds since 2001-01-01 00:00:00 UTC.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace ostrakel {

/// Seconds since 2001-01-01 00:00:00 UTC, with fraction. The stored files hold exactly this
/// number, so keeping it (and not a 1970-based count) makes loading and saving a file
/// reproduce every date bit for bit.
struct Date {
    double secondsSince2001 = 0;

    /// Seconds between 1970-01-01 and 2001-01-01, both 00:00:00 UTC.
    static constexpr double kSecondsFrom1970To2001 = 978'307'200.0;

    static constexpr Date fromSecondsSince1970(double seconds) {
        return Date{seconds - kSecondsFrom1970To2001};
    }
    /// `milliseconds / 1000` seconds after 1970-01-01 00:00:00 UTC.
    static constexpr Date fromMillisecondsSince1970(double milliseconds) {
        return fromSecondsSince1970(milliseconds / 1000.0);
    }

    constexpr double secondsSince1970() const { return secondsSince2001 + kSecondsFrom1970To2001; }

    /// Seconds since 1970 times 1000, rounded to the nearest whole number with halves away from
    /// zero; nothing when the date is not finite or the count does not fit 64 bits.
    std::optional<std::int64_t> roundedMillisecondsSince1970() const;

    /// The current time of the system clock.
    static Date now();

    friend constexpr bool operator==(const Date&, const Date&) = default;
    friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

} // namespace ostrakel
