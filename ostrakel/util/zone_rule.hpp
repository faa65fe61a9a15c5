// The yearly rule of a zone's clock written as a TZ string ("EET-2EEST,M4.5.5/0,M10.5.4/24"),
// the rule a zone file holds for every instant after its last listed change.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ostrakel {

/// A standard offset and, for a zone with summer time, the summer offset and the two days of
/// the year the clock changes. Offsets are seconds east of UTC.
struct ZoneRule {
    /// A day of the year: `Jn` (1..365, 29 February never counted), `n` (0..365, counted) or
    /// `Mm.w.d` (weekday d, 0 Sunday, of week w, 5 the last, of month m).
    struct Day {
        enum class Kind : std::uint8_t { julianNoLeap, zeroBased, monthWeek };
        Kind kind = Kind::monthWeek;
        int number = 0;
        int month = 0;
        int week = 0;
        int weekday = 0;
        /// Seconds after local midnight, in the time of the period that ends; may be negative
        /// or past a day (-167..167 hours).
        std::int32_t timeS = 7200;
        bool operator==(const Day&) const = default;
    };

    /// Instants so far out that no calendar question reaches them; queries past them are
    /// answered as at them, which keeps the year arithmetic small.
    static constexpr std::int64_t kFarS = std::int64_t{1} << 50;

    std::int32_t standardOffsetS = 0;
    bool hasSummer = false;
    std::int32_t summerOffsetS = 0;
    Day summerStarts{};
    Day summerEnds{};

    /// None for anything that is not a whole TZ string of that form, including one that names a
    /// summer time without the days it begins and ends.
    static std::optional<ZoneRule> parse(std::string_view text);

    /// The offset in force at `utcS`.
    std::int32_t offsetAt(std::int64_t utcS) const;
    /// The first change strictly after `utcS` before `limitS`, none when there is none.
    std::optional<std::int64_t> nextChange(std::int64_t utcS, std::int64_t limitS) const;

    bool operator==(const ZoneRule&) const = default;
};

} // namespace ostrakel
