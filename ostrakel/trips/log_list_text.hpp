// A plain list of logged dives: one numbered line each, dates in a time zone.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ostrakel {

struct DiveLogEntry;

namespace LogFix181 {

/// One numbered line per entry, oldest first; entries with a plan carry `[planMarker]`. Dates
/// in the zone `zone` (a zone the database does not know falls back to UTC).
std::string logText(std::span<const DiveLogEntry> entries, std::string_view planMarker,
                    std::string_view zone);

} // namespace LogFix181

} // namespace ostrakel
