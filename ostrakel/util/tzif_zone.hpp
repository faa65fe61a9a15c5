// A time zone read from a compiled zone file: its listed clock changes and the rule after them.
#pragma once

#include "ostrakel/util/zone_rule.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ostrakel {

class TzifZone {
public:
    /// Files larger than this are refused unread; the largest real zone is a few kilobytes.
    static constexpr std::size_t kMaxBytes = 256 * 1024;

    /// Which of the two instants a local time that occurs twice stands for.
    enum class Repeated : std::uint8_t { earlier, later };

    struct Resolved {
        std::int64_t utcS = 0;
        /// The local time fell in a forward change and was read with the offset before it.
        bool skipped = false;
        bool operator==(const Resolved&) const = default;
    };

    /// None for bytes that are not a whole, consistent zone file: a short header or body, a count
    /// past the end, a type index or name index out of range, changes out of order, a file with
    /// leap seconds, or a rule string that does not read.
    static std::optional<TzifZone> parse(std::string_view bytes);

    /// Seconds east of UTC in force at `utcS`.
    std::int32_t offsetAt(std::int64_t utcS) const;
    /// The instant a local wall-clock time (seconds from 1970-01-01 00:00 local) names.
    Resolved resolve(std::int64_t localS, Repeated repeated) const;

private:
    struct Change {
        std::int64_t utcS;
        std::int32_t offsetS;
    };

    std::optional<std::int64_t> nextChange(std::int64_t utcS, std::int64_t limitS) const;

    std::vector<Change> changes_;
    std::int32_t firstOffsetS_ = 0;
    std::optional<ZoneRule> rule_;
};

} // namespace ostrakel
