// Dives just imported that likely repeat a logged dive read on another clock.
#include "ostrakel/divelog/import_twins.hpp"

#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <cstdlib>

namespace ostrakel::ImportTwins {

namespace {

constexpr double quarterHourS = 900;
constexpr double clockSlackS = 120;
constexpr double depthSlackM = 1;
constexpr double lengthSlackMin = 2;

/// The quarter hours between two starts when they lie a zone step apart.
std::optional<std::int64_t> zoneStep(double fromS, double toS) {
    const double apart = toS - fromS;
    if (!std::isfinite(apart) || std::fabs(apart) > maxHoursApart * 3600 + clockSlackS) {
        return std::nullopt;
    }
    const double quarters = roundHalfAway(apart / quarterHourS);
    if (quarters == 0 || std::fabs(apart - quarters * quarterHourS) > clockSlackS) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(quarters);
}

} // namespace

std::optional<Twin> nearest(const DiveLogEntry& entry, std::span<const DiveLogEntry> logged,
                            const std::set<Uuid>& skip) {
    const DiveLogEntry* nearestEntry = nullptr;
    std::int64_t nearestSteps = 0;
    // The figures first: an import asks this of every new dive against the whole log, and
    // the look-up in `skip` costs more than the rest together.
    for (const auto& other : logged) {
        if (!(std::fabs(entry.maxDepthM - other.maxDepthM) <= depthSlackM) ||
            !(std::fabs(entry.durationMin - other.durationMin) <= lengthSlackMin)) {
            continue;
        }
        const auto steps = zoneStep(other.date.secondsSince2001, entry.date.secondsSince2001);
        if (steps && (!nearestEntry || std::llabs(*steps) < std::llabs(nearestSteps)) &&
            !skip.contains(other.id)) {
            nearestEntry = &other;
            nearestSteps = *steps;
        }
    }
    if (!nearestEntry) {
        return std::nullopt;
    }
    return Twin{entry.id, nearestEntry->id, nearestSteps * 15};
}

std::vector<Twin> find(std::span<const DiveLogEntry> added, std::span<const DiveLogEntry> logged) {
    std::set<Uuid> fresh;
    for (const auto& entry : added) {
        fresh.insert(entry.id);
    }
    std::vector<Twin> twins;
    for (const auto& entry : added) {
        if (auto twin = nearest(entry, logged, fresh)) {
            twins.push_back(*twin);
        }
    }
    return twins;
}

} // namespace ostrakel::ImportTwins
