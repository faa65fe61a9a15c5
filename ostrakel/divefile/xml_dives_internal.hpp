// One pass over a UDDF or Subsurface document that yields every dive's samples and tank
// series together, for the dive readers and the tank readers alike.
#pragma once

#include "ostrakel/divefile/recorded_dive.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ostrakel::detail {

/// Mixes kept of one dive: a log entry holds no more cylinders, and a file listing thousands
/// must not cost a search of all of them for each.
inline constexpr std::size_t maxDiveGases = 12;

/// A dive element as read, before the dive readers drop the ones without start or samples.
struct ParsedDive {
    std::optional<Date> start;
    std::vector<FITSample> samples;
    bool floating = false;
    std::optional<std::string> source;
    std::vector<DiveTanks::Series> tanks;
    std::vector<std::string> gases;
    DiveFacts facts;
};

struct ParsedDives {
    std::vector<ParsedDive> dives; ///< every dive element that ended, in document order
    bool complete = false;         ///< the whole document was read
};

ParsedDives parseUddf(std::span<const std::uint8_t> data);
ParsedDives parseSubsurface(std::span<const std::uint8_t> data);

/// The dives with a start and samples, or logged by hand with a stated depth and length, each
/// with its own tanks. Throws `FITError::truncated`
/// when the document broke off before any of them was complete.
std::vector<RecordedDive> recordedDives(ParsedDives parsed);

/// The tank series of every dive element, also of those the dive readers drop.
std::vector<std::vector<DiveTanks::Series>> tankLists(ParsedDives parsed);

} // namespace ostrakel::detail
