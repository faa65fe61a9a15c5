// Small text parsers shared by the dive file readers: date-time texts, zones, durations and
// numbers with units.
#pragma once

#include "ostrakel/util/date.hpp"

#include <optional>
#include <string_view>

namespace ostrakel::DiveFileImport {

/// An internet date-time (with zone, fraction allowed), else local time in the process's zone
/// in one of the forms "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm", "yyyy-MM-ddTHH:mm:ss.SSS",
/// "yyyy-MM-dd HH:mm:ss"; spaces and tabs around the text are ignored. Nothing for any other
/// text or an impossible calendar date.
std::optional<Date> date(std::string_view text);

/// Whether a date-time text names its zone: after its first "T" or space it ends in "Z" or "z"
/// or holds a "+" or "-". A text without a time part has none.
bool hasZone(std::string_view text);

/// Seconds of a duration text: "45:30 min" and "45:30" give 2730, "45 min" 2700, "90" 90,
/// "1:02:03" 3723. Nothing for no numbers, four or more, or a value that is not finite.
std::optional<double> seconds(std::string_view text);

/// The first word of a number text, in metres or degrees Celsius: a text ending in "ft" is
/// taken as feet, one ending in "F" as degrees Fahrenheit, any other unit as it stands.
/// Nothing when the first word is not a finite number ("12.5m" has none).
std::optional<double> number(std::string_view text);

/// `text` without spaces, tabs and line ends at either end.
std::string_view trimmed(std::string_view text);

} // namespace ostrakel::DiveFileImport
