// Tying a plan's atlas route to the feed cache: atlas routes and sections, section links,
// building and storing the pin, and what changed in the cache since.
#include "ostrakel/community/atlas_pin_build.hpp"

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/community/atlas_feed_apply.hpp"
#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/community/atlas_key_internal.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace ostrakel::AtlasPins {

namespace {

// Ties a plan's atlas route to the feed cache through a pin, which maps atlas keys to the sequence
// numbers they had when it was built. linkSections pairs atlas sections with plan sections, build
// turns such links into the set of keys to watch, and pinned puts the pin into a route. diff later
// compares the stored numbers with the cache. The cache is only read here, so a pin moves on only
// when a caller builds and stores a new one.
constexpr std::string_view routeSectionsField = "route.sections";

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    // The size test must come first: for a shorter text the subtraction would wrap around and
    // substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Points into the cache, so the result must not outlive the entry; null means the key is absent.
const AtlasDatum* datumOf(const AtlasCache& cache, const std::string& key) {
    const auto it = cache.values.find(key);
    return it == cache.values.end() ? nullptr : &it->second;
}

} // namespace

std::vector<std::string> atlasRoutes(const AtlasCache& cache, std::string_view vizuId) {
    const auto prefix = std::string(vizuId) + std::string(detail::atlasRouteMark);
    const auto suffix = "#" + std::string(routeSectionsField);
    std::vector<std::string> routes;
    for (const auto& [key, datum] : cache.values) {
        if (!startsWith(key, prefix) || !endsWith(key, suffix)) {
            continue;
        }
        const auto entity = AtlasSync::entityOf(key);
        // Section entities start with the same cave and route prefix, so the two text tests alone
        // would let them through.
        if (!detail::isAtlasSectionEntity(entity)) {
            routes.emplace_back(entity);
        }
    }
    // Byte order of UTF-8 is the order of its scalar values.
    std::sort(routes.begin(), routes.end());
    return routes;
}

std::vector<std::string> atlasSections(const AtlasCache& cache, std::string_view routeEntity) {
    const auto* datum =
        datumOf(cache, std::string(routeEntity) + "#" + std::string(routeSectionsField));
    return datum == nullptr ? std::vector<std::string>{} : AtlasJ::strList(&datum->value);
}

std::string atlasSectionName(const AtlasCache& cache, std::string_view sectionEntity) {
    if (const auto* datum = datumOf(cache, std::string(sectionEntity) + "#section.label")) {
        // A label that is not text falls through to the short name.
        if (const auto* label = datum->value.asString()) {
            return *label;
        }
    }
    if (detail::isAtlasSectionEntity(sectionEntity)) {
        return std::string(detail::atlasTailAfterLast(sectionEntity, detail::atlasSectionMark));
    }
    return std::string(sectionEntity);
}

std::map<std::string, std::string>
linkSections(const VizuAtlasRoute& route, const AtlasCache& cache, std::string_view routeEntity) {
    const auto atlas = atlasSections(cache, routeEntity);
    std::map<std::string, std::string> links;
    // Surplus sections on either side stay unlinked. With atlas sections A, B, A and plan sections
    // p1, p2, p3, the third step overwrites the first, giving A→p3 and B→p2.
    for (std::size_t i = 0; i < atlas.size() && i < route.sections.size(); ++i) {
        links.insert_or_assign(atlas[i], route.sections[i].id);
    }
    return links;
}

AtlasPin build(const VizuAtlasRoute& route, const AtlasCache& cache,
               const std::optional<std::map<std::string, std::string>>& sections,
               const std::optional<std::map<std::string, std::string>>& adopted) {
    const auto& current = route.source.pin;
    // An empty map passed in clears the links, while an absent one inherits them from the current
    // pin. This is a copy because it is moved into the new pin at the end.
    auto linked =
        sections ? *sections : (current ? current->sections : std::map<std::string, std::string>{});
    const auto& wanted =
        adopted ? *adopted : (current ? current->adopted : std::map<std::string, std::string>{});
    std::set<std::string, std::less<>> linkedRoutes;
    for (const auto& [entity, id] : linked) {
        linkedRoutes.emplace(detail::atlasRouteOfSection(entity));
    }
    const auto& vizuId = route.source.recordId;

    AtlasPin pin;
    pin.vizuId = vizuId;
    pin.seq = cache.seq;
    for (const auto& [key, datum] : cache.values) {
        const auto entity = AtlasSync::entityOf(key);
        // A linked section "c/r/a/s/x" brings in all its own fields, but of its route "c/r/a" only
        // the section list. Unlinked parts of the cave stay out, since the first test wants the
        // cave entity itself.
        const bool pinnedHere =
            entity == vizuId || linked.contains(entity) ||
            (linkedRoutes.contains(entity) && AtlasSync::fieldOf(key) == routeSectionsField);
        if (pinnedHere) {
            pin.keys.emplace(key, datum.seq);
        }
    }
    for (const auto& [key, citation] : wanted) {
        // Keeps the adopted keys a subset of the pinned ones, so unlinking a section also drops
        // what was adopted for it.
        if (pin.keys.contains(key)) {
            pin.adopted.emplace(key, citation);
        }
    }
    pin.sections = std::move(linked);
    return pin;
}

VizuAtlasRoute pinned(VizuAtlasRoute route, std::optional<AtlasPin> pin) {
    route.source.pin = std::move(pin);
    return route;
}

std::optional<AtlasPin> pinOf(const PlanInput& plan) {
    if (!plan.vizu || !plan.vizu->atlasRoute) {
        return std::nullopt;
    }
    return plan.vizu->atlasRoute->source.pin;
}

std::vector<AtlasChange> diff(const AtlasPin& pin, const AtlasCache& cache) {
    const std::unordered_set<std::int64_t> reverted(cache.reverted.begin(), cache.reverted.end());
    std::vector<AtlasChange> changes;
    for (const auto& [key, pinnedSeq] : pin.keys) {
        const auto* datum = datumOf(cache, key);
        // An unchanged sequence number ends the matter, even if that number is listed as reverted.
        if (datum != nullptr && datum->seq == pinnedSeq) {
            continue;
        }
        AtlasChange change{.key = key, .fromSeq = pinnedSeq};
        if (datum != nullptr) {
            change.cls = datum->cls;
            change.toSeq = datum->seq;
        } else {
            // With the value gone, its class can only be derived from the key.
            change.cls = AtlasSync::classOf(key);
        }
        // Reverted wins over the other two. For a value pinned at 12 and now at 15, the result is
        // "reverted" if 12 is in the reverted list, else "changed"; without a current value it
        // would be "removed".
        change.change = reverted.contains(pinnedSeq) ? "reverted"
                        : datum != nullptr           ? "changed"
                                                     : "removed";
        changes.push_back(std::move(change));
    }
    // The slash keeps cave "c1" from matching "c10/r/a" and leaves out the cave's own fields.
    const auto partsOfCave = pin.vizuId + "/";
    for (const auto& [key, datum] : cache.values) {
        // Unpinned values that were already there at pin time are skipped: with a pin at 40, a
        // value at 40 is ignored and one at 41 is reported. An older unlinked value edited since
        // then therefore also counts as added.
        if (!pin.keys.contains(key) && datum.cls == "navigation" && startsWith(key, partsOfCave) &&
            pin.seq < datum.seq) {
            changes.push_back({.key = key,
                               .cls = "navigation",
                               .fromSeq = std::nullopt,
                               .toSeq = datum.seq,
                               .change = "added"});
        }
    }
    // The two loops yield disjoint keys, each appended in its own run, so sorting is needed to
    // merge them.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const AtlasChange& a, const AtlasChange& b) { return a.key < b.key; });
    return changes;
}

std::vector<AtlasChange> diffOf(const PlanInput& plan, const AtlasCache& cache) {
    const auto pin = pinOf(plan);
    return pin ? diff(*pin, cache) : std::vector<AtlasChange>{};
}

} // namespace ostrakel::AtlasPins
