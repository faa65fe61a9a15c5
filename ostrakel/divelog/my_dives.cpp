// Logged dives by site: membership by position or name, counts, clusters of new places.
#include "ostrakel/divelog/my_dives.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

namespace ostrakel::MyDives {

namespace {

/// Latitude differences beyond these are never within the radius, so no distance is measured.
constexpr double siteLatitudeBand = 0.01;
constexpr double countLatitudeBand = 0.003;

double rounded(double value, double scale) {
    return roundHalfAway(value * scale) / scale;
}

bool nearSite(double latitude, double longitude, const DiveSite& site) {
    return std::fabs(site.latitude - latitude) <= siteLatitudeBand &&
           Geo::distanceKm(latitude, longitude, site.latitude, site.longitude) <= radiusKm;
}

/// Sites by latitude, for finding the few near one position.
class SitesByLatitude {
public:
    explicit SitesByLatitude(const std::vector<DiveSite>& sites) : sites_(sites) {
        for (std::size_t i = 0; i < sites.size(); ++i) {
            if (std::isfinite(sites[i].latitude)) {
                order_.emplace_back(sites[i].latitude, i);
            }
        }
        std::sort(order_.begin(), order_.end());
    }

    bool anyNear(double latitude, double longitude) const {
        auto it = std::lower_bound(order_.begin(), order_.end(),
                                   std::pair{latitude - siteLatitudeBand, std::size_t{0}});
        for (; it != order_.end() && it->first <= latitude + siteLatitudeBand; ++it) {
            if (nearSite(latitude, longitude, sites_[it->second])) {
                return true;
            }
        }
        return false;
    }

private:
    const std::vector<DiveSite>& sites_;
    std::vector<std::pair<double, std::size_t>> order_;
};

struct Group {
    double latitude = 0;
    double longitude = 0;
    std::vector<std::size_t> members; ///< positions in the log
};

/// Groups by the latitude cell of their centre; a cell spans the whole radius, so a centre
/// within it of a position lies in that position's cell or a neighbouring one.
class GroupCells {
public:
    void insert(std::size_t group, double latitude) { cells_[cell(latitude)].push_back(group); }

    void move(std::size_t group, double from, double to) {
        if (cell(from) == cell(to)) {
            return;
        }
        auto& old = cells_[cell(from)];
        old.erase(std::find(old.begin(), old.end(), group));
        insert(group, to);
    }

    template <class F> void near(double latitude, F&& visit) const {
        const auto centre = cell(latitude);
        for (std::int64_t c = centre - 1; c <= centre + 1; ++c) {
            if (const auto it = cells_.find(c); it != cells_.end()) {
                for (const auto group : it->second) {
                    visit(group);
                }
            }
        }
    }

private:
    static std::int64_t cell(double latitude) {
        return static_cast<std::int64_t>(std::floor(latitude / countLatitudeBand));
    }
    std::unordered_map<std::int64_t, std::vector<std::size_t>> cells_;
};

/// The most frequent text, of equally frequent ones the shortest, then the first in order.
std::string commonName(const std::vector<std::string>& names) {
    std::map<std::string, std::size_t> counts;
    for (const auto& name : names) {
        ++counts[name];
    }
    const std::string* best = nullptr;
    std::size_t bestCount = 0;
    std::size_t bestLength = 0;
    for (const auto& name : names) {
        const auto count = counts[name];
        const auto length = graphemeCount(name);
        if (best == nullptr || count > bestCount || (count == bestCount && length < bestLength)) {
            best = &name;
            bestCount = count;
            bestLength = length;
        }
    }
    return best ? *best : std::string();
}

} // namespace

std::optional<std::pair<double, double>> position(const DiveLogEntry& entry) {
    if (!entry.latitude || !entry.longitude) {
        return std::nullopt;
    }
    const double lat = *entry.latitude;
    const double lon = *entry.longitude;
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180 ||
        (lat == 0 && lon == 0)) {
        return std::nullopt;
    }
    return std::pair{lat, lon};
}

std::string nameKey(std::string_view name) {
    return lowerCased(detail::trimmedSpaces(name));
}

bool belongs(const DiveLogEntry& entry, const DiveSite& site) {
    if (const auto at = position(entry); at && nearSite(at->first, at->second, site)) {
        return true;
    }
    const auto key = nameKey(entry.site);
    return !key.empty() && key == nameKey(site.name);
}

std::vector<DiveLogEntry> entries(const DiveSite& site, std::span<const DiveLogEntry> log) {
    std::vector<DiveLogEntry> out;
    for (const auto& entry : log) {
        if (belongs(entry, site)) {
            out.push_back(entry);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const DiveLogEntry& a, const DiveLogEntry& b) { return a.date > b.date; });
    return out;
}

std::map<Uuid, std::size_t> counts(const std::vector<DiveSite>& sites,
                                   std::span<const DiveLogEntry> log) {
    std::unordered_map<std::string, std::vector<Uuid>> byName;
    std::vector<std::pair<double, std::size_t>> byLatitude;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (auto key = nameKey(log[i].site); !key.empty()) {
            byName[std::move(key)].push_back(log[i].id);
        }
        if (const auto at = position(log[i])) {
            byLatitude.emplace_back(at->first, i);
        }
    }
    std::stable_sort(byLatitude.begin(), byLatitude.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::map<Uuid, std::size_t> out;
    std::vector<Uuid> ids;
    for (const auto& site : sites) {
        ids.clear();
        if (const auto key = nameKey(site.name); !key.empty()) {
            if (const auto it = byName.find(key); it != byName.end()) {
                ids = it->second;
            }
        }
        auto it = std::lower_bound(
            byLatitude.begin(), byLatitude.end(), site.latitude - countLatitudeBand,
            [](const std::pair<double, std::size_t>& e, double v) { return e.first < v; });
        for (; it != byLatitude.end() && it->first <= site.latitude + countLatitudeBand; ++it) {
            const auto& entry = log[it->second];
            if (Geo::distanceKm(*entry.latitude, *entry.longitude, site.latitude, site.longitude) <=
                radiusKm) {
                ids.push_back(entry.id);
            }
        }
        if (!ids.empty()) {
            std::sort(ids.begin(), ids.end());
            out[site.id] =
                static_cast<std::size_t>(std::unique(ids.begin(), ids.end()) - ids.begin());
        }
    }
    return out;
}

std::vector<Cluster> clusters(std::span<const DiveLogEntry> log,
                              const std::vector<DiveSite>& sites) {
    std::set<std::string> known;
    for (const auto& site : sites) {
        if (auto key = nameKey(site.name); !key.empty()) {
            known.insert(std::move(key));
        }
    }
    std::vector<std::size_t> order(log.size());
    std::vector<std::string> idTexts(log.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        order[i] = i;
        idTexts[i] = log[i].id.text();
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (log[a].date != log[b].date) {
            return log[a].date < log[b].date;
        }
        return idTexts[a] < idTexts[b];
    });

    const SitesByLatitude nearby(sites);
    std::vector<Group> groups;
    GroupCells cells;
    for (const auto i : order) {
        const auto at = position(log[i]);
        if (!at) {
            continue;
        }
        if (const auto key = nameKey(log[i].site); !key.empty() && known.contains(key)) {
            continue;
        }
        const double lat = at->first;
        const double lon = at->second;
        if (nearby.anyNear(lat, lon)) {
            continue;
        }
        std::optional<std::size_t> nearest;
        double nearestKm = 0;
        cells.near(lat, [&](std::size_t g) {
            const double km = Geo::distanceKm(groups[g].latitude, groups[g].longitude, lat, lon);
            if (km <= radiusKm &&
                (!nearest || km < nearestKm || (km == nearestKm && g < *nearest))) {
                nearest = g;
                nearestKm = km;
            }
        });
        if (nearest) {
            auto& group = groups[*nearest];
            const double n = static_cast<double>(group.members.size());
            const double before = group.latitude;
            group.latitude = (group.latitude * n + lat) / (n + 1);
            group.longitude = (group.longitude * n + lon) / (n + 1);
            group.members.push_back(i);
            cells.move(*nearest, before, group.latitude);
        } else {
            cells.insert(groups.size(), lat);
            groups.push_back({lat, lon, {i}});
        }
    }

    std::vector<Cluster> out;
    out.reserve(groups.size());
    for (const auto& group : groups) {
        Cluster cluster;
        cluster.id = PublicSites::stableID("logspot:" + idTexts[group.members.front()]);
        cluster.latitude = rounded(group.latitude, 1e5);
        cluster.longitude = rounded(group.longitude, 1e5);
        auto members = group.members;
        std::stable_sort(members.begin(), members.end(),
                         [&](std::size_t a, std::size_t b) { return log[a].date > log[b].date; });
        std::vector<std::string> names;
        double deepest = 0;
        for (const auto i : members) {
            cluster.entryIDs.push_back(log[i].id);
            if (auto name = detail::trimmedWhite(log[i].site); !name.empty()) {
                names.push_back(std::move(name));
            }
            if (std::isfinite(log[i].maxDepthM)) {
                deepest = std::max(deepest, log[i].maxDepthM);
            }
        }
        cluster.name = commonName(names);
        if (deepest > 0) {
            cluster.maxDepthM = rounded(deepest, 10);
        }
        out.push_back(std::move(cluster));
    }
    std::stable_sort(out.begin(), out.end(), [](const Cluster& a, const Cluster& b) {
        if (a.count() != b.count()) {
            return a.count() > b.count();
        }
        return a.name < b.name;
    });
    return out;
}

DiveSite site(const Cluster& cluster, std::string_view region) {
    DiveSite out;
    out.name =
        cluster.name.empty() ? Geo::format(cluster.latitude, cluster.longitude) : cluster.name;
    out.latitude = cluster.latitude;
    out.longitude = cluster.longitude;
    out.maxDepthM = cluster.maxDepthM;
    out.region = std::string(region);
    out.source = SiteSource::log;
    return out;
}

} // namespace ostrakel::MyDives

std::size_t std::hash<ostrakel::MyDives::Cluster>::operator()(
    const ostrakel::MyDives::Cluster& c) const noexcept {
    using ostrakel::hashCombine;
    std::size_t seed = std::hash<ostrakel::Uuid>{}(c.id);
    hashCombine(seed, ostrakel::hashDouble(c.latitude));
    hashCombine(seed, ostrakel::hashDouble(c.longitude));
    for (const auto& id : c.entryIDs) {
        hashCombine(seed, std::hash<ostrakel::Uuid>{}(id));
    }
    hashCombine(seed, std::hash<std::string>{}(c.name));
    ostrakel::hashOptionalDouble(seed, c.maxDepthM);
    return seed;
}
