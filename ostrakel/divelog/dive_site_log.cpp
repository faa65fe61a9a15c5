// Sites grown from the dive log, and a site applied to a plan.
#include "ostrakel/divelog/dive_site_log.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/places/dive_center.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/place_text_util.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::DiveSites {

namespace {

// Turns logged dives into dive sites and copies a site's values into a plan. fromLogCounted goes
// through the dives from oldest to newest, drops those loggedPoint refuses, and compares each
// candidate with both the known sites and the ones already made in this run. Depths on both paths
// pass through tenths, which gives nothing for a non-finite or non-positive value and otherwise
// rounds to 0.1 m, so 18.26 becomes 18.3.
std::optional<double> tenths(double metres) {
    if (!std::isfinite(metres) || !(metres > 0)) {
        return std::nullopt;
    }
    return std::round(metres * 10) / 10;
}

// The position 0, 0 counts as not recorded, but a single zero is accepted, so a dive on the
// equator at longitude 30 keeps its place.
bool loggedPoint(const DiveLogEntry& e) {
    return e.latitude && e.longitude && std::isfinite(*e.latitude) && std::isfinite(*e.longitude) &&
           std::fabs(*e.latitude) <= 90 && std::fabs(*e.longitude) <= 180 &&
           !(*e.latitude == 0 && *e.longitude == 0);
}

} // namespace

std::vector<DiveSite> fromLog(const std::vector<DiveLogEntry>& entries,
                              const std::vector<DiveSite>& existing) {
    return fromLogCounted(entries, existing).sites;
}

// A dive that repeats only a new site raises neither counter. Five dives, one without position,
// one at a known site and three at the same new place, give one site, unplaced 1 and listed 1.
LogSites fromLogCounted(const std::vector<DiveLogEntry>& entries,
                        const std::vector<DiveSite>& existing) {
    std::vector<const DiveLogEntry*> order;
    for (const auto& e : entries) {
        order.push_back(&e);
    }
    // The oldest dive at a place gives the new site its name and position; dives with equal dates
    // keep their log order.
    std::stable_sort(order.begin(), order.end(), [](const DiveLogEntry* a, const DiveLogEntry* b) {
        return a->date < b->date;
    });
    LogSites counted;
    auto& out = counted.sites;
    for (const auto* e : order) {
        if (!loggedPoint(*e)) {
            ++counted.unplaced;
            continue;
        }
        DiveSite candidate;
        candidate.name = std::string(detail::trimmedSpaces(e->site));
        candidate.latitude = *e->latitude;
        candidate.longitude = *e->longitude;
        candidate.maxDepthM = tenths(e->maxDepthM);
        candidate.source = SiteSource::log;
        if (candidate.name.empty()) {
            candidate.name = coordinateLabel(candidate);
        }
        const auto repeats = [&candidate](const DiveSite& t) { return isDuplicate(candidate, t); };
        // Searched again for each dive, because the push_back below can invalidate iterators into
        // the list.
        const auto repeated = std::find_if(out.begin(), out.end(), repeats);
        const bool listed = std::any_of(existing.begin(), existing.end(), repeats);
        if (listed) {
            ++counted.listed;
        }
        if (repeated != out.end() || listed) {
            // A new site at 18 m met again at 24.3 m becomes 24.3 m, and a later 20 m dive leaves
            // it there.
            if (repeated != out.end() && candidate.maxDepthM &&
                (!repeated->maxDepthM || *repeated->maxDepthM < *candidate.maxDepthM)) {
                repeated->maxDepthM = candidate.maxDepthM;
            }
            continue;
        }
        out.push_back(std::move(candidate));
    }
    return counted;
}

PlanInput applied(const DiveSite& site, const PlanInput& plan, ApplyOptions options) {
    PlanInput out = plan;
    if (options.name) {
        out.name = site.name.empty() ? coordinateLabel(site) : site.name;
    }
    if (options.environment) {
        if (!unknownWater(site)) {
            out.env.setWater(site.water);
        }
        // A non-finite altitude becomes sea level before the clamp, which would not bring a NaN
        // into range.
        const double altitude = std::isfinite(site.altitudeM) ? site.altitudeM : 0;
        out.env.setAltitudeM(std::clamp(altitude, 0.0, 5000.0));
    }
    if (options.depth && site.maxDepthM && !out.levels.empty()) {
        if (const auto depth = tenths(*site.maxDepthM)) {
            std::size_t deepest = 0;
            for (std::size_t i = 1; i < out.levels.size(); ++i) {
                // The strict comparison keeps the first of equally deep levels: 18, 30, 30 selects
                // index 1.
                if (out.levels[i].depthM > out.levels[deepest].depthM) {
                    deepest = i;
                }
            }
            // The site's depth replaces the deepest level even when it is shallower; 250 m is
            // limited to 200 and 0.4 m raised to 1.
            out = out.withDepth(std::clamp(*depth, 1.0, 200.0), static_cast<std::int64_t>(deepest));
        }
    }
    return out;
}

} // namespace ostrakel::DiveSites
