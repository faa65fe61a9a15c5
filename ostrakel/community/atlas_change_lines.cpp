// One line of text per atlas change of a pinned plan, and atlas lengths in the user's unit.
#include "ostrakel/community/atlas_change_lines.hpp"

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/community/atlas_feed_apply.hpp"
#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/community/atlas_key_internal.hpp"
#include "ostrakel/community/atlas_pin_build.hpp"
#include "ostrakel/community/atlas_pin_values_internal.hpp"
#include "ostrakel/community/atlas_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

namespace ostrakel::AtlasPins {

namespace {

// Builds one display line for an atlas change and formats metre lengths in the user's unit.
// describe splits the change key into entity and field, looks the key up in the cache, then joins
// an optional alert prefix, the subject, the field name and the value. Lengths and connections are
// read from the cache and not from the change, so the line shows what the cache holds at the time
// of the call. Nothing is kept between calls.
constexpr std::string_view separator = " · ";

std::string sectionSubject(std::string_view entity, const AtlasCache& cache,
                           const VizuAtlasRoute* route) {
    if (route != nullptr && route->source.pin) {
        const auto& links = route->source.pin->sections;
        if (const auto link = links.find(std::string(entity)); link != links.end()) {
            // sectionName takes a position, so the loop counts instead of ranging over the
            // sections. A link to an id the route does not hold falls through to the atlas's own
            // name.
            for (std::size_t i = 0; i < route->sections.size(); ++i) {
                if (route->sections[i].id == link->second) {
                    return VizuAtlasRoutes::sectionName(*route, static_cast<std::int64_t>(i));
                }
            }
        }
    }
    return atlasSectionName(cache, entity);
}

std::string subjectOf(std::string_view entity, const AtlasCache& cache,
                      const VizuAtlasRoute* route) {
    if (detail::isAtlasSectionEntity(entity)) {
        return AtlasText::t("SECTION", sectionSubject(entity, cache, route));
    }
    if (entity.find(detail::atlasRouteMark) != std::string_view::npos) {
        return AtlasText::t("ROUTE", detail::atlasTailAfterLast(entity, detail::atlasRouteMark));
    }
    return AtlasText::t("VIZU");
}

std::string valueText(const AtlasChange& change, std::string_view field, const AtlasDatum* datum,
                      const AtlasCache& cache) {
    if (datum == nullptr) {
        return AtlasText::t("CHANGE_REMOVED");
    }
    if (field == "section.depthM" || field == "section.lengthM") {
        // A length that cannot be read as metres is still shown, as its plain JSON text.
        if (const auto metres = detail::atlasMetres(*datum)) {
            return metresText(*metres);
        }
        return AtlasJ::text(datum->value);
    }
    if (field == "section.connectsTo") {
        if (const auto* target = datum->value.asString()) {
            return atlasSectionName(cache, *target);
        }
        return "—";
    }
    // Change kinds are lower snake case words of the feed.
    std::string kind = change.change;
    // Only ASCII letters change, so the message key does not depend on the locale; a kind "edited"
    // would give CHANGE_EDITED.
    for (char& c : kind) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return AtlasText::t("CHANGE_" + kind);
}

bool qualifiedReview(const AtlasDatum& datum) {
    if (!datum.provenance) {
        return false;
    }
    // A missing or mistyped step on the way to the role answers false, so describe then names a
    // moderator.
    const auto review = datum.provenance->find("review");
    if (review == datum.provenance->end() || review->second.asObject() == nullptr) {
        return false;
    }
    const auto* role = review->second.find("role");
    return role != nullptr && role->asString() != nullptr &&
           *role->asString() == "qualified_reviewer";
}

} // namespace

std::string describe(const AtlasChange& change, const AtlasCache& cache,
                     const VizuAtlasRoute* route) {
    const auto entity = AtlasSync::entityOf(change.key);
    const auto field = AtlasSync::fieldOf(change.key);
    const auto found = cache.values.find(change.key);
    // Null when the cache has no entry for the key: valueText then reports a removal, and the
    // review note is left out.
    const AtlasDatum* datum = found == cache.values.end() ? nullptr : &found->second;

    std::string line;
    if (change.isAlert()) {
        line += AtlasText::t("REVERTED_ALERT") + std::string(separator);
    }
    line += subjectOf(entity, cache, route);
    line += separator;
    line += AtlasText::fieldName(field);
    line += ": ";
    line += valueText(change, field, datum, cache);
    if (change.isNavigation() && datum != nullptr) {
        line += separator;
        line += AtlasText::t(qualifiedReview(*datum) ? "REVIEWED_QUALIFIED" : "REVIEWED_MODERATOR");
    }
    return line;
}

std::string metresText(double metres) {
    const double shown = Units::isImperial() ? metres * Units::feetPerMetre : metres;
    // Rounding follows the conversion, so the one decimal applies to the unit shown: 12.34 m
    // becomes 123.4, then 123, then 12.3.
    const double rounded = roundHalfAway(shown * 10) / 10;
    return I18n::number(rounded) + " " + Units::label(UnitQuantity::depth);
}

} // namespace ostrakel::AtlasPins
