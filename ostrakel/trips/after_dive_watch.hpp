// The after-dive summary on a watch: the message that carries it, the language and redraw
// moments of the display, and the two small figures it shows.
#pragma once

#include "ostrakel/divelog/no_fly.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/trips/after_dive_snapshot.hpp"
#include "ostrakel/trips/zone_calendar.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostrakel::AfterDiveWatch {

using Value = std::variant<std::int64_t, double, std::string, std::vector<std::uint8_t>>;
/// Text keys to typed values, as the channel to the watch carries them.
using Message = std::map<std::string, Value, std::less<>>;

inline constexpr std::int64_t version = 1;
inline constexpr std::string_view versionKey = "v";
inline constexpr std::string_view sentKey = "sent";
inline constexpr std::string_view snapshotKey = "afterdive";
inline constexpr std::string_view unitsKey = "units";

inline constexpr TextId textBase{1124};
inline constexpr TextId openOnPhoneText{1124};
inline constexpr TextId fromPhoneText{1125};

/// A snapshot is a few hundred bytes of shallow JSON; far more is no snapshot.
inline constexpr JsonLimits snapshotLimits{16, 1024 * 1024};

/// Most redraw moments one timeline holds: a week of minutes.
inline constexpr std::int64_t maxTimelineHours = 168;

/// The version, the moment sent (seconds since 1970), the snapshot's JSON and the current
/// unit system; nothing when the snapshot cannot be encoded.
std::optional<Message> message(const AfterDiveSnapshot& snapshot, Date sent);
/// The snapshot a message carries; nothing when it has none that reads.
std::optional<AfterDiveSnapshot> snapshot(const Message& message);
/// "metric" or "imperial" exactly; nothing otherwise.
std::optional<UnitSystem> units(const Message& message);

/// The interface language the first preferred code begins with (the longest such code);
/// "en" for none or an empty list.
std::string fallbackLanguage(std::span<const std::string> preferred);

/// The minutes from now on for `hours` hours (at most `maxTimelineHours`), the next midnight
/// and the end of the no-fly wait, in ascending order; only `now` without a snapshot.
std::vector<Date> timelineDates(Date now, const std::optional<AfterDiveSnapshot>& snapshot,
                                std::int64_t hours, const ZoneCalendar& calendar);

/// The part of the no-fly wait that has passed at `at`, 0 to 1; 1 when there is no wait.
double flyProgress(const NoFly::Status& status, Date at);

struct Remaining {
    enum class Unit { hours, minutes };
    Unit unit = Unit::minutes;
    std::int64_t value = 0;

    friend bool operator==(const Remaining&, const Remaining&) = default;
};

/// The time from `from` to `to` in whole minutes rounded up, or above 60 minutes in whole hours
/// rounded up; nothing when none remains.
std::optional<Remaining> compactRemaining(Date from, Date to);

/// The watch's hint to open the phone.
std::string openOnPhone();
/// "From the phone: {0}".
std::string fromPhone(std::string_view text);

} // namespace ostrakel::AfterDiveWatch
