// A community cave card as a surveyed line: its stations, the cave profile made of them, the
// default target and the route to a target.
#include "ostrakel/cave/network/vizu_card_route.hpp"

#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>

namespace ostrakel::VizuCards {

namespace {

// Turns a cave card into a single unbranched line of stations and from that into a profile and a
// route. line() does the groundwork: it merges points and sumps, sorts them and numbers them.
// toProfile() and defaultTarget() each call it afresh, and toRoute() combines the two, which works
// because the same card yields the same station ids both times. A card that gives no station
// besides the entrance has no profile, no default target and no route.
constexpr std::size_t nameLength = 40;
constexpr std::size_t titleLength = 120;
constexpr double maxDepthM = 400;

std::vector<VizuFeature> featuresOf(std::optional<VizuCardPointKind> kind,
                                    std::optional<double> haloclineDepthM) {
    // A point without a kind, like a room, turn point, line end or other, stays a plain station
    // without features. Tee and junction share one feature.
    if (!kind) {
        return {};
    }
    switch (*kind) {
    case VizuCardPointKind::sump:
        return {VizuFeature{.kind = VizuFeatureKind::sump}};
    case VizuCardPointKind::restriction:
        return {VizuFeature{.kind = VizuFeatureKind::restriction}};
    case VizuCardPointKind::halocline:
        return {VizuFeature{.kind = VizuFeatureKind::halocline, .depthM = haloclineDepthM}};
    case VizuCardPointKind::airBell:
        return {VizuFeature{.kind = VizuFeatureKind::airBell}};
    case VizuCardPointKind::tee:
    case VizuCardPointKind::junction:
        return {VizuFeature{.kind = VizuFeatureKind::tee}};
    case VizuCardPointKind::room:
    case VizuCardPointKind::turnPoint:
    case VizuCardPointKind::lineEnd:
    case VizuCardPointKind::other:
        return {};
    }
    return {};
}

} // namespace

std::vector<LineStation> line(const VizuCard& card) {
    struct Entry {
        double distanceM;
        std::size_t order;
        LineStation station;
    };
    std::vector<Entry> entries;
    // NaN or infinite values are dropped here because they would break the ordering of the sort
    // and the leg lengths below.
    const auto placeable = [](double distanceM, double depthM) {
        return std::isfinite(distanceM) && std::isfinite(depthM);
    };
    for (std::size_t i = 0; i < card.points.size(); ++i) {
        const VizuCardPoint& p = card.points[i];
        if (placeable(p.distanceM, p.depthM)) {
            entries.push_back({p.distanceM, i, {{}, p.name, p.distanceM, p.depthM, p.kind, false}});
        }
    }
    for (std::size_t j = 0; j < card.sumps.size(); ++j) {
        const VizuCardSump& s = card.sumps[j];
        if (!s.distanceM || !placeable(*s.distanceM, s.depthM)) {
            continue;
        }
        const double d = *s.distanceM;
        // A sump may be on the card twice, as a point and in the sump list. Within 1 m of a sump
        // point the list entry is dropped: with a point at 50 m, a listed sump at 50.8 m is
        // skipped and one at 51.5 m is kept.
        const bool asPoint =
            std::any_of(card.points.begin(), card.points.end(), [d](const auto& p) {
                return p.kind == VizuCardPointKind::sump && std::abs(p.distanceM - d) <= 1;
            });
        if (!asPoint) {
            entries.push_back({d,
                               card.points.size() + j,
                               {{}, s.name, d, s.depthM, VizuCardPointKind::sump, false}});
        }
    }
    // std::sort does not keep equal elements in order, so the order number breaks ties and keeps
    // the station ids reproducible.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.distanceM, a.order) < std::tie(b.distanceM, b.order);
    });
    std::vector<LineStation> stations;
    stations.reserve(entries.size() + 1);
    const double entryDepth =
        card.entryDepthM && std::isfinite(*card.entryDepthM) ? *card.entryDepthM : 0.0;
    // The entrance goes in front at distance 0 whatever the entries hold; the other functions rely
    // on it being at index 0.
    stations.push_back({std::string(entranceId), {}, 0, entryDepth, std::nullopt, true});
    for (std::size_t k = 0; k < entries.size(); ++k) {
        LineStation s = std::move(entries[k].station);
        // Ids follow the sorted position, p1 being the first station after the entrance. A point
        // added nearer the entrance shifts the ids behind it, so an id fits only the card state it
        // was made from.
        s.id = fmt::format("p{}", k + 1);
        stations.push_back(std::move(s));
    }
    return stations;
}

std::optional<std::string> siteId(const VizuCard& card) {
    // An explicit site id wins, then OSM, then Wikidata. The prefix keeps keys from the two
    // sources apart.
    if (card.site.siteId) {
        return card.site.siteId;
    }
    std::string key;
    if (card.site.osmId) {
        key = fmt::format("osm:{}", *card.site.osmId);
    } else if (card.site.wikidataId) {
        key = fmt::format("wikidata:{}", *card.site.wikidataId);
    } else {
        return std::nullopt;
    }
    return PublicSites::stableID(key).lowercaseText();
}

std::optional<VizuProfile> toProfile(const VizuCard& card) {
    const std::vector<LineStation> stations = line(card);
    if (stations.size() < 2) {
        return std::nullopt;
    }
    VizuProfile profile;
    profile.id = fmt::format("{}{}", profilePrefix, card.id);
    profile.version = card.version < 2 ? 1 : card.version;
    profile.siteId = siteId(card);
    profile.siteName = firstGraphemes(card.site.name, titleLength);
    profile.latitude = card.site.latitude;
    profile.longitude = card.site.longitude;
    profile.name = firstGraphemes(card.name, titleLength);
    for (const LineStation& s : stations) {
        profile.stations.push_back(VizuStation{
            .id = s.id,
            .name = firstGraphemes(s.name, nameLength),
            .depthM = std::clamp(s.depthM, 0.0, maxDepthM),
            .distanceM = s.distanceM,
            .entrance = s.entrance,
            .features = featuresOf(s.kind, card.haloclineDepthM),
        });
    }
    const bool haloclinePoint =
        std::any_of(card.points.begin(), card.points.end(),
                    [](const auto& p) { return p.kind == VizuCardPointKind::halocline; });
    for (std::size_t i = 1; i < stations.size(); ++i) {
        // The sort makes gaps non-negative except after the entrance, where a station with a
        // negative distance would give one; it counts as 0.
        const double gap = std::max(stations[i].distanceM - stations[i - 1].distanceM, 0.0);
        VizuLeg leg{.from = stations[i - 1].id,
                    .to = stations[i].id,
                    .lengthM = std::floor(gap * 10 + 0.5) / 10};
        // A halocline known only from the card's water type has no position, so it goes on the
        // first leg. With a halocline point the station already carries the feature.
        if (i == 1 && card.water == VizuWater::halocline && !haloclinePoint) {
            leg.features.push_back(
                VizuFeature{.kind = VizuFeatureKind::halocline, .depthM = card.haloclineDepthM});
        }
        profile.legs.push_back(std::move(leg));
    }
    profile.source = VizuProfileSource::manual;
    profile.licence = std::string(licence);
    profile.author = fmt::format("Trevanor · {}", I18n::text(VizuCardText::cardTitle));
    profile.visibility = VizuVisibility::mine;
    profile.createdAt = card.updatedAt;
    profile.updatedAt = card.updatedAt;
    return profile;
}

std::optional<std::string> defaultTarget(const VizuCard& card) {
    const std::vector<LineStation> stations = line(card);
    if (stations.size() < 2) {
        return std::nullopt;
    }
    // The kind outranks the distance: with a line end at 60 m and a turn point at 80 m, the turn
    // point is chosen. Within a kind the station nearest the entrance wins, and with neither kind
    // the farthest station is the target.
    for (const VizuCardPointKind kind :
         {VizuCardPointKind::turnPoint, VizuCardPointKind::lineEnd}) {
        const auto found = std::find_if(stations.begin() + 1, stations.end(),
                                        [kind](const LineStation& s) { return s.kind == kind; });
        if (found != stations.end()) {
            return found->id;
        }
    }
    return stations.back().id;
}

std::optional<VizuRoutePlanner::Route> toRoute(const VizuCard& card,
                                               const std::optional<std::string>& targetId) {
    const std::optional<VizuProfile> profile = toProfile(card);
    if (!profile) {
        return std::nullopt;
    }
    // A given target is not replaced by the default when it turns out unusable; an unknown id or
    // the entrance itself ends in no route.
    const std::optional<std::string> target = targetId ? targetId : defaultTarget(card);
    if (!target) {
        return std::nullopt;
    }
    const VizuStation* station = profile->station(*target);
    if (!station || station->entrance) {
        return std::nullopt;
    }
    return VizuRoutePlanner::route(*profile, *target, {}, std::nullopt, std::nullopt);
}

} // namespace ostrakel::VizuCards
