// The after-dive summary for a glance display: the last dive, the no-fly status of the recent
// dives, the dives of the last two days and the next flight.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/divelog/no_fly.hpp"
#include "ostrakel/divelog/phone_dive.hpp"
#include "ostrakel/physics/breathing_mode.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/trips/trip_safety.hpp"
#include "ostrakel/trips/zone_calendar.hpp"
#include "ostrakel/util/date.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanSettings;

struct AfterDiveSnapshot {
    struct LastDive {
        Date start{};
        Date end{};
        std::optional<double> maxDepthM{};
        std::optional<double> durationMin{};
        std::string mode{}; ///< breathing mode and gases as one line (`modeGas`)
        std::string site{};
        bool fromPhone = false; ///< recorded on the phone, not logged yet

        friend bool operator==(const LastDive&, const LastDive&) = default;
    };

    std::string language{};
    Date written{};
    std::optional<LastDive> last{};
    std::optional<NoFly::Status> noFly{};
    std::vector<Date> recentStarts{};       ///< starts of the dives of the last 48 hours, ascending
    std::optional<std::int64_t> flightAt{}; ///< departure, milliseconds since 1970
    std::string flightZone{};
    std::string flightLabel{};
    bool flightTooEarly = false;

    static constexpr std::string_view fileName = "afterdive.json";
    static constexpr TextId flightText{2356};
    static constexpr TextId tooEarlyText{2357};

    /// A logged dive's decompression obligation and tissue clear time.
    using Judgement = std::pair<std::optional<bool>, std::optional<Date>>;
    using Judge = std::function<Judgement(const DiveLogEntry&)>;

    /// The logged dives ending within 96 hours before `now` or starting up to an hour after
    /// it (each judged once by `judge`), and the phone dives ending in that window: the latest
    /// ending one (logged before phone on a tie), their no-fly status and the starts of the
    /// last 48 hours. No flight.
    static AfterDiveSnapshot build(std::span<const DiveLogEntry> log, const Judge& judge,
                                   std::span<const PhoneDive> pending,
                                   const std::vector<DiveSite>& sites, const PlanSettings& settings,
                                   std::string_view language, Date now);

    /// With a valid profile of at least two samples, the profile replayed at the given gradient
    /// factors (percent; a rebreather dive on its diluent at 1.3 bar): deco when it had a
    /// ceiling, and the tissue clear time after the dive's end. Without one, the square-profile
    /// test of depth and time and no clear time.
    static Judgement judge(const DiveLogEntry& entry, const std::optional<DiveProfile>& profile,
                           int gfLow, int gfHigh, const PlanSettings& settings);

    /// A copy with the flight fields of `flight`, or cleared without one.
    AfterDiveSnapshot withFlight(const std::optional<TripSafety::NextFlight>& flight) const;
    /// The flight's label and local departure time in `lang`, with the too-early warning; none
    /// without a flight.
    std::optional<std::string> flightLine(std::string_view lang, std::string_view deviceZone) const;
    /// How many of `recentStarts` fall on the day of `now` in the calendar's zone.
    int divesToday(Date now, const ZoneCalendar& calendar) const;

    /// "CCR" for a rebreather, then the first two gases that are not blank, joined by " · ".
    static std::string modeGas(std::optional<BreathingMode> mode,
                               const std::vector<std::string>& gases);

    friend bool operator==(const AfterDiveSnapshot&, const AfterDiveSnapshot&) = default;
};

/// Keys in declaration order; "last", "noFly" and "flightAt" only when set. Dates as seconds
/// since 2001. Throws `EncodingError` for a figure or date that is not finite.
nlohmann::ordered_json toJson(const AfterDiveSnapshot& snapshot);
/// "language" and "written" required, a present "last" or "noFly" must read; the recent starts
/// and the flight fields fall back to empty, absent or false when missing or malformed. Throws
/// `DecodingError`.
AfterDiveSnapshot afterDiveSnapshotFromJson(const nlohmann::json& json);

nlohmann::ordered_json toJson(const AfterDiveSnapshot::LastDive& last);
/// Every key but the two figures required; throws `DecodingError`.
AfterDiveSnapshot::LastDive fromJson(const nlohmann::json& json,
                                     std::type_identity<AfterDiveSnapshot::LastDive>);

} // namespace ostrakel

template <> struct std::hash<ostrakel::AfterDiveSnapshot::LastDive> {
    std::size_t operator()(const ostrakel::AfterDiveSnapshot::LastDive& last) const noexcept;
};
template <> struct std::hash<ostrakel::AfterDiveSnapshot> {
    std::size_t operator()(const ostrakel::AfterDiveSnapshot& snapshot) const noexcept;
};
