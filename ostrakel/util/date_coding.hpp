// JSON and text forms of dates: the data folder's form, the account server's form and the
// internet date-time text.
#pragma once

#include "ostrakel/util/date.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

/// Which JSON form a record's dates take; the coder that carries the record decides it, never
/// the record itself.
enum class DateCoding {
    /// Files of the data and photo folders: a JSON number of seconds since
    /// 2001-01-01 00:00:00 UTC, fraction kept.
    store,
    /// Account server bodies, records converted to `AnyJSON` and record hashes: a JSON integer
    /// of milliseconds since 1970-01-01 00:00:00 UTC. Reading also takes a fractional count of
    /// milliseconds and internet date-time text without fractional seconds.
    sync,
};

/// The date in `coding`'s form. Throws `EncodingError` for a date that is not finite and, in
/// the sync form, for one whose millisecond count does not fit 64 bits.
nlohmann::json encodeDate(Date date, DateCoding coding);

/// Reads a date written in `coding`'s form; throws `DecodingError` with the description "date"
/// for any other value.
Date decodeDate(const nlohmann::json& json, DateCoding coding);

enum class FractionalSeconds { refused, allowed };

/// Reads internet date-time text: "YYYY-MM-DDTHH:MM:SS" then "Z" or an offset "+HH:MM" /
/// "-HH:MM", with a fraction of any length after the seconds when `fraction` allows it.
/// Nothing for any other text or an impossible calendar date or time.
std::optional<Date> parseInternetDateTime(std::string_view text, FractionalSeconds fraction);

enum class InternetDatePrecision { seconds, milliseconds };

/// The date in UTC as "YYYY-MM-DDTHH:MM:SSZ", or with a point and three digits of
/// milliseconds before the "Z". The date is first rounded to the nearest millisecond, so a date
/// made from whole milliseconds keeps them; whole seconds drop the rest. Throws
/// `EncodingError` when the date is not finite or lies beyond the 64-bit millisecond range.
std::string formatInternetDateTime(Date date, InternetDatePrecision precision);

} // namespace ostrakel
