// The review of what changed in the atlas under a pinned plan route: navigation items that
// may be adopted or kept, and reference changes shown for information.
#include "ostrakel/community/atlas_pin_review.hpp"

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/community/atlas_feed_apply.hpp"
#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/community/atlas_pin_build.hpp"
#include "ostrakel/community/atlas_pin_values_internal.hpp"
#include "ostrakel/community/atlas_published.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/hash.hpp"

#include <map>

namespace ostrakel::AtlasPins {

namespace {

// Turns the diff of a plan's pin into a review for the user. Navigation changes become items that
// join the atlas value with the linked plan section, and reasonOf decides whether each can be
// adopted; other changes pass through as reference. An item is adoptable exactly when it has no
// reason against it, and decisions returns those items. Plan and cache are only read. The hashes
// at the end follow the fields of items and reviews, so that equal objects hash alike.
std::string fieldOfItem(std::string_view key) {
    auto field = AtlasSync::fieldOf(key);
    constexpr std::string_view prefix = "section.";
    if (field.starts_with(prefix)) {
        field.erase(0, prefix.size());
    }
    return field;
}

// The first matching test names the reason, so the order matters: a removed connection reports
// "R_CONNECTION", and any change without a plan section reports "R_NOT_IN_PLAN".
std::optional<std::string> reasonOf(const ReviewItem& item, const AtlasDatum* datum) {
    if (!item.sectionIndex) {
        return "R_NOT_IN_PLAN";
    }
    if (item.field == "connectsTo") {
        return "R_CONNECTION";
    }
    // Must precede the number test, because a removed value has no atlas number either and would
    // be reported as "R_NOT_NUMBER".
    if (datum == nullptr) {
        return "R_REMOVED";
    }
    if (!item.atlasValue) {
        return "R_NOT_NUMBER";
    }
    const double v = *item.atlasValue;
    // Both bounds are allowed: a depth of 0 or 300 passes, while 300.5 gives "R_RANGE".
    if ((item.field == "depthM" && (v < 0 || v > maxAdoptableDepthM)) ||
        (item.field == "lengthM" && (v < 0 || v > maxAdoptableLengthM))) {
        return "R_RANGE";
    }
    return std::nullopt;
}

} // namespace

bool Review::alert() const {
    for (const auto& item : navigation) {
        if (item.alert()) {
            return true;
        }
    }
    // Reference changes never ask for an answer, yet they can still raise the alert.
    for (const auto& change : reference) {
        if (change.isAlert()) {
            return true;
        }
    }
    return false;
}

std::vector<ReviewItem> Review::decisions() const {
    std::vector<ReviewItem> open;
    for (const auto& item : navigation) {
        if (item.adoptable) {
            open.push_back(item);
        }
    }
    return open;
}

std::optional<Review> review(const PlanInput& plan, const AtlasCache& cache) {
    if (!plan.vizu || !plan.vizu->atlasRoute || !plan.vizu->atlasRoute->source.pin) {
        return std::nullopt;
    }
    const auto& route = *plan.vizu->atlasRoute;
    const auto& pin = *route.source.pin;
    // Maps a plan section id to its index; if an id occurs twice, the later position wins.
    std::map<std::string, std::size_t, std::less<>> positions;
    for (std::size_t i = 0; i < route.sections.size(); ++i) {
        positions.insert_or_assign(route.sections[i].id, i);
    }

    Review result{.pin = pin, .cacheSeq = cache.seq};
    for (auto& change : diff(pin, cache)) {
        if (!change.isNavigation()) {
            result.reference.push_back(std::move(change));
            continue;
        }
        ReviewItem item{.field = fieldOfItem(change.key)};
        const auto entity = AtlasSync::entityOf(change.key);
        std::optional<std::size_t> position;
        // The link goes from atlas entity to plan section id to current index. Storing ids lets
        // links survive reordering, and a section deleted from the plan fails the second lookup,
        // leaving the item without a position.
        if (const auto link = pin.sections.find(entity); link != pin.sections.end()) {
            if (const auto at = positions.find(link->second); at != positions.end()) {
                position = at->second;
            }
        }
        if (position) {
            const auto& section = route.sections[*position];
            item.sectionIndex = static_cast<std::int64_t>(*position);
            item.sectionName =
                VizuAtlasRoutes::sectionName(route, static_cast<std::int64_t>(*position));
            if (item.field == "depthM") {
                item.planValue = section.depthM;
            } else if (item.field == "lengthM") {
                item.planValue = section.lengthM;
            }
        } else {
            // Without a plan section to name, the label comes from the atlas.
            item.sectionName = atlasSectionName(cache, entity);
        }
        const auto found = cache.values.find(change.key);
        const AtlasDatum* datum = found == cache.values.end() ? nullptr : &found->second;
        if (datum != nullptr) {
            item.atlasValue = detail::atlasMetres(*datum);
        }
        // reasonOf reads the section index, field and atlas value of the item, so those must be
        // filled in before this call.
        item.reasonKey = reasonOf(item, datum);
        item.adoptable = !item.reasonKey.has_value();
        item.citation = datum != nullptr ? citation(datum) : std::string{};
        // Moved last, because the key of the change is still needed for the lookups above.
        item.change = std::move(change);
        result.navigation.push_back(std::move(item));
    }
    return result;
}

} // namespace ostrakel::AtlasPins

std::size_t std::hash<ostrakel::AtlasPins::ReviewItem>::operator()(
    const ostrakel::AtlasPins::ReviewItem& item) const noexcept {
    // Equality compares all members, so only those may feed the hash. A new member left out here
    // keeps the hash valid but makes collisions more likely.
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<ostrakel::AtlasChange>{}(item.change));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(item.field));
    ostrakel::hashOptional(seed, item.sectionIndex);
    ostrakel::hashCombine(seed, std::hash<std::string>{}(item.sectionName));
    ostrakel::hashOptionalDouble(seed, item.planValue);
    ostrakel::hashOptionalDouble(seed, item.atlasValue);
    ostrakel::hashCombine(seed, std::hash<std::string>{}(item.citation));
    ostrakel::hashCombine(seed, item.adoptable ? 1u : 0u);
    ostrakel::hashOptional(seed, item.reasonKey);
    return seed;
}

std::size_t std::hash<ostrakel::AtlasPins::Review>::operator()(
    const ostrakel::AtlasPins::Review& review) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<ostrakel::AtlasPin>{}(review.pin));
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(review.cacheSeq));
    for (const auto& item : review.navigation) {
        ostrakel::hashCombine(seed, std::hash<ostrakel::AtlasPins::ReviewItem>{}(item));
    }
    // The list lengths go in as well, so that the boundary between navigation and reference counts
    // towards the hash.
    ostrakel::hashCombine(seed, review.navigation.size());
    for (const auto& change : review.reference) {
        ostrakel::hashCombine(seed, std::hash<ostrakel::AtlasChange>{}(change));
    }
    ostrakel::hashCombine(seed, review.reference.size());
    return seed;
}
