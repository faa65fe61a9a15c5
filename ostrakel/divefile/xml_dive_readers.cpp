// UDDF and Subsurface dives from their one document pass.
#include "ostrakel/divefile/xml_dive_readers.hpp"

#include "ostrakel/divefile/xml_dives_internal.hpp"

namespace ostrakel {

namespace detail {

// Turns the dives of either format into the two results that callers need. One is the recorded
// dives, filtered here. The other is the tank lists, which keep a slot for each dive element, so
// their indexes need not match the recorded dives. Both functions take the parsed data by value
// and move its contents out.
std::vector<RecordedDive> recordedDives(ParsedDives parsed) {
    std::vector<RecordedDive> out;
    for (auto& dive : parsed.dives) {
        // Stated facts count only when both depth and duration are present and above zero; they
        // stand in for missing samples, but not for a missing start.
        const bool stated = dive.facts.maxDepthM && *dive.facts.maxDepthM > 0 &&
                            dive.facts.durationS && *dive.facts.durationS > 0;
        if (!dive.start || (dive.samples.empty() && !stated)) {
            continue;
        }
        RecordedDive recorded;
        recorded.start = *dive.start;
        recorded.samples = std::move(dive.samples);
        recorded.floatingTime = dive.floating;
        recorded.source = std::move(dive.source);
        recorded.tanks = std::move(dive.tanks);
        recorded.gases = std::move(dive.gases);
        recorded.facts = std::move(dive.facts);
        out.push_back(std::move(recorded));
    }
    // A fault is thrown only when no dive survived it; a document read whole without usable dives
    // gives an empty list.
    if (!parsed.complete && out.empty()) {
        throw FITError(parsed.rooted ? FITError::Kind::truncated : FITError::Kind::notFIT);
    }
    return out;
}

std::vector<std::vector<DiveTanks::Series>> tankLists(ParsedDives parsed) {
    std::vector<std::vector<DiveTanks::Series>> out;
    out.reserve(parsed.dives.size());
    for (auto& dive : parsed.dives) {
        out.push_back(std::move(dive.tanks));
    }
    return out;
}

} // namespace detail

namespace DiveFileImport {

std::vector<RecordedDive> uddf(std::span<const std::uint8_t> data) {
    return detail::recordedDives(detail::parseUddf(data));
}

std::vector<RecordedDive> subsurface(std::span<const std::uint8_t> data) {
    return detail::recordedDives(detail::parseSubsurface(data));
}

} // namespace DiveFileImport

} // namespace ostrakel
