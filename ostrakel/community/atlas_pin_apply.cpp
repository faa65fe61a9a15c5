// Turning the answers of a pin review into a new revision of the plan.
#include "ostrakel/community/atlas_pin_apply.hpp"

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/community/atlas_feed_apply.hpp"
#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/community/atlas_key_internal.hpp"
#include "ostrakel/community/atlas_pin_build.hpp"
#include "ostrakel/community/atlas_pin_review.hpp"
#include "ostrakel/community/atlas_text.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/patterns.hpp"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace ostrakel::AtlasPins {

namespace {

constexpr std::string_view pinSeparator = " · ";
constexpr std::size_t maxNameCharacters = 80;

std::string escapedForPattern(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

/// Fills an atlas plan from the route entity of an adopted key, once.
void fillSourceFromAtlas(VizuAtlasRef& source, std::string_view key, std::string_view today) {
    if (source.planId && !source.planId->empty()) {
        return;
    }
    const auto entity = AtlasSync::entityOf(key);
    const auto route = detail::atlasRouteOfSection(entity);
    const auto tail = route.rfind(detail::atlasRouteMark) == std::string_view::npos
                          ? route
                          : detail::atlasTailAfterLast(route, detail::atlasRouteMark);
    source.planId = std::string(route);
    source.planTitle = AtlasText::t("ATLAS_ROUTE_PLAN", tail);
    source.planBy = AtlasText::t("ATLAS_COMMUNITY");
    source.planCheckedDate = std::string(today);
    source.planRightsKey = std::nullopt;
}

/// `text` without the white space at its end; unchanged (bytes and all) when it has none.
std::string withoutTrailingWhiteSpace(const std::string& text) {
    if (text.size() > INT32_MAX) {
        return text;
    }
    const auto wide = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    std::int32_t end = wide.length();
    while (end > 0) {
        const std::int32_t before = wide.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(wide.char32At(before))) {
            break;
        }
        end = before;
    }
    if (end == wide.length()) {
        return text;
    }
    std::string out;
    wide.tempSubString(0, end).toUTF8String(out);
    return out;
}

bool validPosition(const VizuAtlasRoute& route, std::int64_t index) {
    return index >= 0 && static_cast<std::uint64_t>(index) < route.sections.size();
}

} // namespace

ApplyFailure::ApplyFailure(Kind kind, std::vector<std::string> keys)
    : Error(kind == Kind::notAtlasRoute ? "the plan has no atlas route"
                                        : "some atlas values have no answer"),
      kind_(kind), keys_(std::move(keys)) {}

ApplyFailure ApplyFailure::decisionMissing(std::vector<std::string> keys) {
    return ApplyFailure(Kind::decisionMissing, std::move(keys));
}

ApplyFailure ApplyFailure::notAtlasRoute() {
    return ApplyFailure(Kind::notAtlasRoute, {});
}

Revision apply(const PlanInput& plan, const Review& review,
               const std::map<std::string, AtlasDecision>& decisions, const AtlasCache& cache,
               std::string_view today, const Uuid& newId, const Date& now) {
    if (!plan.vizu || !plan.vizu->atlasRoute) {
        throw ApplyFailure::notAtlasRoute();
    }
    std::vector<std::string> missing;
    for (const auto& item : review.decisions()) {
        if (!decisions.contains(item.change.key)) {
            missing.push_back(item.change.key);
        }
    }
    if (!missing.empty()) {
        throw ApplyFailure::decisionMissing(std::move(missing));
    }

    VizuAtlasRoute route = *plan.vizu->atlasRoute;
    auto adoptedMap = review.pin.adopted;
    std::vector<std::string> adopted;
    std::vector<std::string> kept;
    for (const auto& item : review.navigation) {
        if (!item.sectionIndex) {
            continue;
        }
        const auto& key = item.change.key;
        const auto answer = decisions.find(key);
        const bool adopt = item.adoptable && item.atlasValue && answer != decisions.end() &&
                           answer->second == AtlasDecision::adopt;
        const bool inRoute = validPosition(route, *item.sectionIndex);
        if (adopt) {
            fillSourceFromAtlas(route.source, key, today);
            if (inRoute) {
                auto& section = route.sections[static_cast<std::size_t>(*item.sectionIndex)];
                if (item.field == "depthM") {
                    section.depthM = *item.atlasValue;
                    section.depthOrigin = VizuValueOrigin::source;
                } else if (item.field == "lengthM") {
                    section.lengthM = *item.atlasValue;
                    section.lengthOrigin = VizuValueOrigin::source;
                }
            }
            adoptedMap.insert_or_assign(key, item.citation);
            adopted.push_back(key);
        } else {
            if (adoptedMap.erase(key) > 0 && inRoute) {
                auto& section = route.sections[static_cast<std::size_t>(*item.sectionIndex)];
                if (item.field == "depthM" && section.depthOrigin == VizuValueOrigin::source) {
                    section.depthOrigin = VizuValueOrigin::user;
                } else if (item.field == "lengthM" &&
                           section.lengthOrigin == VizuValueOrigin::source) {
                    section.lengthOrigin = VizuValueOrigin::user;
                }
            }
            kept.push_back(key);
        }
    }

    auto pin = build(route, cache, review.pin.sections, adoptedMap);
    route.source.pin = pin;
    route.updatedAt = std::string(today);

    PlanInput copy = plan;
    copy.id = newId;
    copy.savedAt = now;
    copy.name = revisionName(plan.name, cache.seq);
    return Revision{.input = VizuAtlasRoutes::applyTo(std::move(copy), route),
                    .pin = std::move(pin),
                    .adopted = std::move(adopted),
                    .kept = std::move(kept)};
}

std::string revisionName(std::string_view name, std::int64_t cacheSeq) {
    std::string base(name);
    const auto previous = std::string(pinSeparator) +
                          escapedForPattern(AtlasText::t("REVISION_SUFFIX", "")) + "\\d+$";
    // A name the engine cannot decide within its step limit keeps its ending; the new suffix
    // is still appended.
    try {
        if (const auto match = Patterns::firstMatch(previous, base)) {
            base = match->before + match->after;
        }
    } catch (const PatternTimeoutError&) {
    }
    base = withoutTrailingWhiteSpace(base);
    base += std::string(pinSeparator) + AtlasText::t("REVISION_SUFFIX", cacheSeq);
    return firstGraphemes(base, maxNameCharacters);
}

} // namespace ostrakel::AtlasPins
