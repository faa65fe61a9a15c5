// Dives just imported that likely repeat a logged dive read on another clock.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/util/uuid.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace ostrakel::ImportTwins {

/// An entry an import made and the logged entry it likely repeats.
struct Twin {
    Uuid added{};
    Uuid logged{};
    /// Minutes from the logged start to the added one, a whole number of quarter hours.
    std::int64_t minutesApart = 0;

    friend bool operator==(const Twin&, const Twin&) = default;
};

/// The largest whole time-zone step between two clocks, in hours.
inline constexpr double maxHoursApart = 14;

/// Each entry of `added` that looks like an entry of `logged` read on a clock of another time
/// zone (a file that names no zone is read on the computer's own): the same maximum depth
/// within 1 m and length within 2 minutes, a quarter hour to 14 hours apart and within 2
/// minutes of a whole quarter hour. The nearest such entry, once per added entry; entries of
/// `logged` that are themselves in `added` are no twins. Non-finite figures match nothing.
std::vector<Twin> find(std::span<const DiveLogEntry> added, std::span<const DiveLogEntry> logged);

/// `find` for one entry: the nearest entry of `logged` not named in `skip` that `entry` looks
/// like read on another zone's clock, or none.
std::optional<Twin> nearest(const DiveLogEntry& entry, std::span<const DiveLogEntry> logged,
                            const std::set<Uuid>& skip);

} // namespace ostrakel::ImportTwins
