// Wall-clock texts of trips (local date and date-time in a named zone) and their instants.
#pragma once

#include <cstdint>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// A zone of the platform's database, known by its identifier.
struct TripZone {
    std::string id;
    bool operator==(const TripZone&) const = default;
};

/// Validation, conversion and display of trip times. All instants are epoch milliseconds; a
/// bad text gives none, a bad zone falls back (never an error).
namespace TripTime {

struct Local {
    std::int64_t year = 0;
    std::int64_t month = 0;
    std::int64_t day = 0;
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    bool operator==(const Local&) const = default;
};

inline constexpr std::string_view enMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

/// "YYYY-MM-DDTHH:MM" with a real calendar day; anything else gives none.
std::optional<Local> parseLocal(std::string_view text);
/// "YYYY-MM-DD" with a real calendar day; hour and minute 0.
std::optional<Local> parseDate(std::string_view text);
bool localOk(std::string_view text);
bool dateOk(std::string_view text);
bool zoneOk(std::string_view text);
/// Only identifiers holding "/" or exactly "UTC", at most 64 UTF-16 units, known to the database.
std::optional<TripZone> zoneOf(std::string_view text);
/// The zone of `zone`, else of `fallback`, else UTC.
TripZone resolve(std::string_view zone, std::string_view fallback);
/// The zone's offset from UTC in seconds (east positive) at `epochSeconds`.
std::int64_t offsetSeconds(const TripZone& zone, std::int64_t epochSeconds);
/// A time that occurs twice maps to its first occurrence; one in a forward gap maps through
/// the offset in force before the change.
std::int64_t epochSeconds(const Local& local, const TripZone& zone);
std::optional<std::int64_t> epoch(std::string_view local, std::string_view zone,
                                  std::string_view fallback);
std::optional<std::int64_t> dayStart(std::string_view date, std::string_view zone,
                                     std::string_view fallback);
std::string local(std::int64_t ms, std::string_view zone, std::string_view fallback);
std::string dateString(std::int64_t ms, std::string_view zone, std::string_view fallback);
/// 24-hour time, with the date in the language's short form when `withDate`.
std::string shortText(std::int64_t ms, std::string_view zone, std::string_view fallback,
                      std::string_view language, bool withDate);
bool sameLocalDay(std::int64_t a, std::int64_t b, std::string_view zone, std::string_view fallback);
std::int64_t ceilMinute(std::int64_t ms);
/// Seconds since 1970 to milliseconds, nearest, halves away from zero; none when it cannot fit.
std::optional<std::int64_t> ms(double secondsSince1970);
/// The identifier of the computer's current zone, read at each call.
std::string deviceZone();
std::string format(const Local& local);
std::string pad(std::int64_t value, int width);
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day);
Local civilFromDays(std::int64_t days);
std::int64_t daysIn(std::int64_t year, std::int64_t month);
/// The decimal value of `bytes[from, to)`, none when one is not a digit.
std::optional<std::int64_t> digits(std::string_view bytes, std::size_t from, std::size_t to);

} // namespace TripTime

/// Airport codes to their zone and city, read once from the "airports" resource.
namespace Airports {
std::optional<std::string> zone(std::string_view code);
std::optional<std::string> city(std::string_view code);
/// The city as a screen in `language` names it: for Russian the entry's third text where it has
/// one, else its city.
std::optional<std::string> cityIn(std::string_view code, std::string_view language);
std::size_t count();
std::vector<std::string> codes();
/// The airport a diver's typing names: a known code, a known code among other words
/// ("Denpasar DPS"), or a city the table names in any language when one airport only serves
/// it. None when the typing names no airport or more than one: a name is never cut down to
/// the letters of another airport's code.
std::optional<std::string> find(std::string_view typed);
/// The codes, in ascending order, of the airports of the city the typing names in any language
/// the table holds; empty when it names no city.
std::vector<std::string> serving(std::string_view typed);
} // namespace Airports

} // namespace ostrakel
