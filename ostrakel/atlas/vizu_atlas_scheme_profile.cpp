// Which plan of an atlas place to show as its scheme and which as its profile, and whether
// each opens inside the program or only as a link.
#include "ostrakel/atlas/vizu_atlas_scheme_profile.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/util/hash.hpp"

#include <functional>

namespace ostrakel::VizuAtlasSchemeProfile {

namespace {

// An empty text counts as blank too, because the search then finds nothing and returns npos.
bool blank(std::string_view text) {
    return text.find_first_not_of(" \t\n\r\v\f") == std::string_view::npos;
}

Sheet sheetOf(const VizuAtlasPlanItem& item) {
    Sheet s;
    s.planId = item.id;
    s.title = item.title;
    s.by = item.by;
    s.file = item.file;
    s.catalogMapId = item.catalogMapId;
    s.url = item.directUrl ? item.directUrl : item.landingUrl;
    return s;
}

// Runs in two passes: first it collects the usable sheets in item order, then it takes the first
// that opens in the program, or failing that the first of all. With a link A followed by in-app
// sheets B and C the result is B; with A alone it is A.
template <class Filter>
std::optional<Sheet> pick(const std::vector<VizuAtlasPlanItem>& items, Filter passes) {
    std::vector<Sheet> list;
    for (const auto& item : items) {
        if (!passes(item)) {
            continue;
        }
        Sheet s = sheetOf(item);
        // An in-app sheet needs no address. A link-only sheet has nothing else to open, so it must
        // have one that is not blank.
        if (s.inApp() || (s.url && !blank(*s.url))) {
            list.push_back(std::move(s));
        }
    }
    for (const auto& s : list) {
        if (s.inApp()) {
            return s;
        }
    }
    return list.empty() ? std::nullopt : std::optional<Sheet>(list.front());
}

std::string where(const Sheet& sheet) {
    return VizuAtlasRoutes::text(sheet.inApp() ? "SP_IN_APP" : "SP_LINK");
}

} // namespace

// The combined plan-and-profile kind is in this set and in profileKinds, so one plan can be picked
// for both roles.
const std::set<std::string, std::less<>>& schemeKinds() {
    static const std::set<std::string, std::less<>> kinds{
        "PLAN_KIND_PASSAGE_PLAN", "PLAN_KIND_PLAN_AND_PROFILE", "PLAN_KIND_SURVEY_DATA"};
    return kinds;
}

const std::set<std::string, std::less<>>& profileKinds() {
    static const std::set<std::string, std::less<>> kinds{"PLAN_KIND_PROFILE",
                                                          "PLAN_KIND_PLAN_AND_PROFILE"};
    return kinds;
}

// Without a plans view `items` stays empty, so both picks give nothing, while the names and the
// schematics count are still filled in.
SchemeProfile of(std::string_view recordId, std::string_view placeName, const VizuAtlasPlans* plans,
                 std::int64_t loadedSchematics) {
    std::vector<VizuAtlasPlanItem> items;
    if (auto view = VizuAtlas::plansView(plans, recordId)) {
        items = std::move(view->plans);
    }
    SchemeProfile out;
    out.recordId = std::string(recordId);
    out.placeName = std::string(placeName);
    // `profileOnly` outranks the kind: a PLAN_KIND_PASSAGE_PLAN item with that flag is refused
    // here and accepted by the profile pick below.
    out.scheme = pick(items, [](const VizuAtlasPlanItem& item) {
        return schemeKinds().contains(item.kind) && !item.profileOnly;
    });
    out.profile = pick(items, [](const VizuAtlasPlanItem& item) {
        return profileKinds().contains(item.kind) || item.profileOnly;
    });
    out.loadedSchematics = loadedSchematics;
    return out;
}

SchemeProfile of(const VizuAtlasRecord& record, const VizuAtlasPlans* plans,
                 std::int64_t loadedSchematics) {
    return of(record.id, record.name, plans, loadedSchematics);
}

// After the early return there are exactly two lines, scheme first. For example, two loaded
// schematics and no plans give SP_SCHEME_LOADED and then SP_PROFILE_NONE.
std::vector<std::string> SchemeProfile::lines() const {
    if (noInfo()) {
        return {VizuAtlasRoutes::text("SP_NO_INFO")};
    }
    std::vector<std::string> out;
    // Loaded schematics take the scheme line even when a scheme sheet was picked; the sheet's
    // title is then not mentioned.
    if (loadedSchematics > 0) {
        out.push_back(VizuAtlasRoutes::text("SP_SCHEME_LOADED"));
    } else if (scheme) {
        out.push_back(VizuAtlasRoutes::text("SP_SCHEME", scheme->title, where(*scheme)));
    } else {
        out.push_back(VizuAtlasRoutes::text("SP_SCHEME_NONE"));
    }
    if (profile) {
        out.push_back(VizuAtlasRoutes::text("SP_PROFILE", profile->title, where(*profile)));
    } else {
        out.push_back(VizuAtlasRoutes::text("SP_PROFILE_NONE"));
    }
    return out;
}

} // namespace ostrakel::VizuAtlasSchemeProfile

// Covers the six fields that the defaulted equality compares. Equal sheets must hash alike, so a
// field left out of equality must not be mixed in here.
std::size_t std::hash<ostrakel::VizuAtlasSchemeProfile::Sheet>::operator()(
    const ostrakel::VizuAtlasSchemeProfile::Sheet& sheet) const noexcept {
    std::size_t seed = 0;
    const std::hash<std::string> text;
    ostrakel::hashCombine(seed, text(sheet.planId));
    ostrakel::hashCombine(seed, text(sheet.title));
    ostrakel::hashCombine(seed, text(sheet.by));
    ostrakel::hashOptional(seed, sheet.file);
    ostrakel::hashOptional(seed, sheet.catalogMapId);
    ostrakel::hashOptional(seed, sheet.url);
    return seed;
}

// Follows equality as the sheet hash does, over all five fields, including the count of loaded
// schematics.
std::size_t std::hash<ostrakel::VizuAtlasSchemeProfile::SchemeProfile>::operator()(
    const ostrakel::VizuAtlasSchemeProfile::SchemeProfile& value) const noexcept {
    std::size_t seed = 0;
    const std::hash<std::string> text;
    ostrakel::hashCombine(seed, text(value.recordId));
    ostrakel::hashCombine(seed, text(value.placeName));
    ostrakel::hashOptional(seed, value.scheme);
    ostrakel::hashOptional(seed, value.profile);
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(value.loadedSchematics));
    return seed;
}
