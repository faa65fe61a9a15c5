// Hand edits of a cave profile: new profile, points, branches, stations, depths, sharing.
#include "ostrakel/cave/survey/vizu_profile_edit.hpp"

#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace ostrakel::VizuProfileEdit {

namespace {

using VizuProfiles::r1;

std::string nextId(const VizuProfile& profile) {
    std::unordered_set<std::string_view> ids;
    ids.reserve(profile.stations.size());
    for (const auto& s : profile.stations) {
        ids.insert(s.id);
    }
    std::size_t n = profile.stations.size();
    while (ids.contains(std::to_string(n))) {
        ++n;
    }
    return std::to_string(n);
}

/// Distances from the entrances; a station missing from them counts as 0.
class DistanceOf {
public:
    explicit DistanceOf(const VizuProfile& profile) : map_(VizuProfiles::distances(profile)) {}
    double operator()(const std::string& id) const {
        const auto found = map_.find(id);
        return found == map_.end() ? 0.0 : found->second;
    }

private:
    std::unordered_map<std::string, double> map_;
};

VizuStation newStation(std::string id, std::string name, std::optional<double> depthM,
                       std::optional<double> distanceM) {
    return VizuStation{.id = std::move(id),
                       .name = std::move(name),
                       .depthM = depthM.value_or(0.0),
                       .distanceM = distanceM,
                       .depthKnown = depthM.has_value()};
}

VizuProfile stamped(VizuProfile profile) {
    profile.updatedAt = vizuNowMs();
    return profile;
}

} // namespace

VizuProfile newProfile(std::string name, std::optional<std::string> siteId, std::string siteName,
                       std::optional<double> latitude, std::optional<double> longitude,
                       std::optional<double> entryDepthM, double lengthM,
                       std::optional<double> depthM) {
    auto entry = newStation("0", "", entryDepthM, 0.0);
    entry.entrance = true;
    VizuProfile p{
        .id = vizuUUID(),
        .siteId = std::move(siteId),
        .siteName = std::move(siteName),
        .latitude = latitude,
        .longitude = longitude,
        .name = std::move(name),
        .stations = {std::move(entry), newStation("1", "", depthM, lengthM)},
        .legs = {VizuLeg{.from = "0", .to = "1", .lengthM = lengthM}},
        .createdAt = vizuNowMs(),
    };
    p.updatedAt = vizuNowMs();
    return p;
}

VizuProfile addPoint(const VizuProfile& profile, std::string_view after, double distanceM,
                     std::optional<double> depthM, std::string name) {
    VizuProfile p = profile;
    const std::string line = lineOf(profile, after);
    const std::string newId = nextId(profile);
    const DistanceOf dist(profile);
    const std::string afterId(after);
    // std::max keeps its first argument when that is NaN, as the distance must.
    const double d = std::max(distanceM, dist(afterId));

    std::unordered_map<std::string_view, std::vector<std::size_t>> leaving;
    for (std::size_t j = 0; j < profile.legs.size(); ++j) {
        const auto& leg = profile.legs[j];
        if (leg.line == line && leg.kind == VizuLegKind::line) {
            leaving[leg.from].push_back(j);
        }
    }
    std::string cur = afterId;
    std::unordered_set<std::string> passed{cur};
    for (;;) {
        const auto out = leaving.find(cur);
        if (out == leaving.end()) {
            break;
        }
        const std::size_t j = out->second.front();
        const VizuLeg found = profile.legs[j];
        if (dist(found.to) > d + 1e-9) {
            p.stations.push_back(newStation(newId, std::move(name), depthM, d));
            VizuLeg first = found;
            first.to = newId;
            first.lengthM = r1(d - dist(cur));
            first.features.clear();
            VizuLeg second = found;
            second.from = newId;
            second.lengthM = r1(dist(found.to) - d);
            second.side.reset();
            p.legs[j] = std::move(first);
            p.legs.insert(p.legs.begin() + static_cast<std::ptrdiff_t>(j) + 1, std::move(second));
            return stamped(std::move(p));
        }
        // A loop of line legs would lead round for ever: extend where it closes.
        if (!passed.insert(found.to).second) {
            break;
        }
        cur = found.to;
    }
    const double curDist = dist(cur);
    const double newDist = std::max(d, curDist);
    p.stations.push_back(newStation(newId, std::move(name), depthM, newDist));
    const double rise = newDist - curDist;
    p.legs.push_back(VizuLeg{
        .from = cur, .to = newId, .lengthM = std::isnan(rise) ? 0.0 : r1(rise), .line = line});
    return stamped(std::move(p));
}

VizuProfile branch(const VizuProfile& profile, std::string_view at, std::string line,
                   std::optional<VizuSide> side, double lengthM, std::optional<double> depthM,
                   VizuLegKind kind, double jumpM, std::string name) {
    VizuProfile p = profile;
    const std::string atId(at);
    const double atDist = DistanceOf(profile)(atId);
    std::string from = atId;
    if (kind != VizuLegKind::line) {
        const std::string jumpId = nextId(p);
        const VizuStation* s = profile.station(atId);
        p.stations.push_back(VizuStation{.id = jumpId,
                                         .depthM = s ? s->depthM : depthM.value_or(0.0),
                                         .distanceM = atDist + jumpM,
                                         .depthKnown = s ? s->depthKnown : depthM.has_value()});
        p.legs.push_back(VizuLeg{.from = atId,
                                 .to = jumpId,
                                 .lengthM = r1(jumpM),
                                 .line = line,
                                 .kind = kind,
                                 .side = side});
        from = jumpId;
    }
    const std::string newId = nextId(p);
    const double startDist = DistanceOf(p)(from);
    p.stations.push_back(newStation(newId, std::move(name), depthM, startDist + lengthM));
    if (kind == VizuLegKind::line) {
        for (auto& s : p.stations) {
            const bool hasTee =
                std::any_of(s.features.begin(), s.features.end(),
                            [](const auto& f) { return f.kind == VizuFeatureKind::tee; });
            if (s.id == atId && !hasTee) {
                s.features.push_back(VizuFeature{.kind = VizuFeatureKind::tee});
            }
        }
    }
    p.legs.push_back(VizuLeg{.from = from,
                             .to = newId,
                             .lengthM = r1(lengthM),
                             .line = std::move(line),
                             .side = kind == VizuLegKind::line ? side : std::nullopt});
    return stamped(std::move(p));
}

VizuProfile updateStation(const VizuProfile& profile, const VizuStation& station) {
    VizuProfile p = profile;
    for (auto& s : p.stations) {
        if (s.id == station.id) {
            s = station;
        }
    }
    std::unordered_map<std::string_view, const VizuStation*> first;
    for (const auto& s : p.stations) {
        first.try_emplace(s.id, &s);
    }
    for (auto& leg : p.legs) {
        if (leg.kind != VizuLegKind::line) {
            continue;
        }
        const auto a = first.find(leg.from);
        const auto b = first.find(leg.to);
        if (a != first.end() && b != first.end() && a->second->distanceM && b->second->distanceM) {
            leg.lengthM = r1(std::fabs(*b->second->distanceM - *a->second->distanceM));
        }
    }
    return stamped(std::move(p));
}

VizuProfile updateStationDepth(const VizuProfile& profile, std::string_view stationId,
                               std::optional<double> depthM) {
    VizuProfile p = profile;
    for (auto& s : p.stations) {
        if (s.id == stationId) {
            s.depthM = depthM.value_or(0.0);
            s.depthKnown = depthM.has_value();
        }
    }
    return stamped(std::move(p));
}

VizuProfile updateLegFeatures(const VizuProfile& profile, std::string_view to,
                              const std::vector<VizuFeature>& features) {
    VizuProfile p = profile;
    for (auto& leg : p.legs) {
        if (leg.to == to) {
            leg.features = features;
        }
    }
    return stamped(std::move(p));
}

VizuProfile removeStation(const VizuProfile& profile, std::string_view stationId) {
    const VizuStation* target = profile.station(std::string(stationId));
    if (target == nullptr || target->entrance || profile.stations.size() < 3) {
        return profile;
    }
    const auto isLine = [](const VizuLeg& leg) { return leg.kind == VizuLegKind::line; };
    const auto incoming =
        std::find_if(profile.legs.begin(), profile.legs.end(),
                     [&](const auto& l) { return l.to == stationId && isLine(l); });
    auto outgoing = profile.legs.end();
    if (incoming != profile.legs.end()) {
        outgoing = std::find_if(profile.legs.begin(), profile.legs.end(), [&](const auto& l) {
            return l.from == stationId && isLine(l) && l.line == incoming->line;
        });
    }
    const bool join = incoming != profile.legs.end() && outgoing != profile.legs.end();

    VizuProfile p = profile;
    p.legs.clear();
    for (auto it = profile.legs.begin(); it != profile.legs.end(); ++it) {
        if (join && it == incoming) {
            VizuLeg joined = *incoming;
            joined.to = outgoing->to;
            joined.lengthM = r1(incoming->lengthM + outgoing->lengthM);
            // Only two surface legs make a surface leg: any swum part keeps it swum.
            joined.surface = incoming->surface && outgoing->surface;
            joined.features.insert(joined.features.end(), outgoing->features.begin(),
                                   outgoing->features.end());
            p.legs.push_back(std::move(joined));
        } else if (it->from != stationId && it->to != stationId) {
            p.legs.push_back(*it);
        }
    }
    std::erase_if(p.stations, [&](const VizuStation& s) { return s.id == stationId; });

    const VizuProfiles::Graph graph(p);
    std::vector<bool> reached(p.stations.size(), false);
    std::vector<std::size_t> stack;
    for (const auto& door : VizuProfiles::entrances(p)) {
        const auto at = graph.index().find(door.id);
        if (at != graph.index().end() && !reached[at->second]) {
            reached[at->second] = true;
            stack.push_back(at->second);
        }
    }
    while (!stack.empty()) {
        const std::size_t s = stack.back();
        stack.pop_back();
        for (const std::size_t legPos : graph.adjacent()[s]) {
            const auto& leg = p.legs[legPos];
            for (const auto* end : {&leg.from, &leg.to}) {
                const std::size_t o = graph.index().at(*end);
                if (!reached[o]) {
                    reached[o] = true;
                    stack.push_back(o);
                }
            }
        }
    }
    std::unordered_set<std::string_view> kept;
    for (const auto& [id, position] : graph.index()) {
        if (reached[position]) {
            kept.insert(id);
        }
    }
    VizuProfile result = p;
    std::erase_if(result.stations, [&](const VizuStation& s) { return !kept.contains(s.id); });
    std::erase_if(result.legs, [&](const VizuLeg& leg) {
        return !kept.contains(leg.from) || !kept.contains(leg.to);
    });
    return stamped(std::move(result));
}

VizuProfile setVisibility(const VizuProfile& profile, bool shared, std::string_view licence,
                          bool confirmed) {
    VizuProfile p = profile;
    if (shared) {
        p.visibility = VizuVisibility::shared;
        p.licence = firstGraphemes(detail::trimBlanks(licence), 80);
        p.licenceConfirmed = confirmed;
    } else {
        p.visibility = VizuVisibility::mine;
        p.sharedId.reset();
    }
    return stamped(std::move(p));
}

} // namespace ostrakel::VizuProfileEdit
