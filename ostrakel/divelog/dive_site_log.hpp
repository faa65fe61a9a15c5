// Sites grown from the dive log, and a site applied to a plan.
#pragma once

#include "ostrakel/places/dive_site.hpp"

#include <cstdint>
#include <vector>

namespace ostrakel {
struct DiveLogEntry;
struct PlanInput;
} // namespace ostrakel

namespace ostrakel::DiveSites {

/// What a plan takes from a site.
struct ApplyOptions {
    bool name = true;
    bool environment = true;
    bool depth = true;

    static constexpr ApplyOptions all() { return {}; }
    bool operator==(const ApplyOptions&) const = default;
};

/// New sites from the positioned dives that repeat no site of `existing` nor an earlier new
/// one, oldest dive first; a repeat deepens the new site it repeats when it went deeper.
std::vector<DiveSite> fromLog(const std::vector<DiveLogEntry>& entries,
                              const std::vector<DiveSite>& existing);

/// The sites of `fromLog`, and why the other dives gave none.
struct LogSites {
    std::vector<DiveSite> sites;
    /// Dives with no position a site can take (none, out of range, or 0, 0).
    std::int64_t unplaced = 0;
    /// Dives at a site of `existing`.
    std::int64_t listed = 0;
};
LogSites fromLogCounted(const std::vector<DiveLogEntry>& entries,
                        const std::vector<DiveSite>& existing);

/// The plan with the site's name, water and altitude (0 to 5000 m), and its deepest level at
/// the site's depth (1 to 200 m); a water text this build does not know leaves the water.
PlanInput applied(const DiveSite& site, const PlanInput& plan, ApplyOptions options);

} // namespace ostrakel::DiveSites
