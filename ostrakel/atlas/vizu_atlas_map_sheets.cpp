// Map sheets of an atlas place: one self-contained record per published plan, with where its
// file comes from, what it may be used for, its warnings and its ruler lengths.
#include "ostrakel/atlas/vizu_atlas_map_sheets.hpp"

#include "ostrakel/atlas/vizu_atlas_map_text.hpp"
#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/util/patterns.hpp"
#include "ostrakel/util/text_case.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace ostrakel::VizuAtlasMap {

namespace {

using nlohmann::json;

/// Spaces and tabs only; a line break counts as content.
bool blankText(std::string_view text) {
    std::int32_t i = 0;
    // U8_NEXT counts with signed 32-bit positions, so the length is capped to fit one.
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        // Malformed UTF-8 yields a negative value and counts as content. A no-break space is a
        // space separator and counts as blank.
        if (c != '\t' && (c < 0 || u_charType(c) != U_SPACE_SEPARATOR)) {
            return false;
        }
    }
    return true;
}

// A missing key, a value of another type and a blank text all read as nothing, so callers need one
// fallback for all of them. A year stored as the number 1987 is therefore dropped, not converted.
// Text that passes is returned untrimmed.
std::optional<std::string> str(const json& object, std::string_view key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    const auto& text = it->get_ref<const std::string&>();
    if (blankText(text)) {
        return std::nullopt;
    }
    return text;
}

// Keeps "not recorded" apart from false, which the depth warnings depend on.
std::optional<bool> boolean(const json& object, std::string_view key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) {
        return std::nullopt;
    }
    return it->get<bool>();
}

// Returns a reference into `object`, or to a shared null value when there is no such object. The
// readers above accept that null and find nothing in it, so callers need no check of their own.
// The reference must not outlive `object`.
const json& nested(const json& object, std::string_view key) {
    static const json none;
    if (!object.is_object()) {
        return none;
    }
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : none;
}

// The preset is one of the listed purposes in each case below. `confirm` is set just where a plan
// is on offer without being the preset.
struct Purposes {
    std::vector<Purpose> list;
    Purpose preset;
    bool confirm;
};

// `profileOnly` outranks the kind: a "plan-and-profile" sheet with that flag no longer offers a
// plan. A kind not named here, such as "photo", serves as reference only, while a missing kind has
// already become "other" and may still be used as a plan after confirming.
Purposes purposesOf(std::string_view kind, bool profileOnly) {
    using enum Purpose;
    if (profileOnly || kind == "profile") {
        return {{profile, reference}, profile, false};
    }
    if (kind == "passage-plan") {
        return {{plan, reference}, plan, false};
    }
    if (kind == "plan-and-profile") {
        return {{plan, profile, reference}, plan, false};
    }
    if (kind == "overview-map") {
        return {{reference, plan}, reference, true};
    }
    if (kind == "other") {
        return {{reference, plan, profile}, reference, true};
    }
    return {{reference}, reference, false};
}

// A pattern that runs out of time counts as not found, so one awkward scale text cannot stop the
// sheet from being built.
bool patternFinds(std::string_view pattern, std::string_view text) {
    try {
        return Patterns::find(pattern, text);
    } catch (const PatternTimeoutError&) {
        return false;
    }
}

// Maps ASCII letters only, independent of the locale: "passage-plan" becomes "PASSAGE_PLAN".
std::string keyWord(std::string_view value) {
    std::string out(value);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c == '-') {
            c = '_';
        }
    }
    return out;
}

/// The atlas text of `key` in `lang`, then "en", then "ru"; nothing when none holds it.
std::optional<std::string> atlasText(const std::string& key, std::string_view lang) {
    const auto& table = VizuAtlas::bundled().table;
    const std::string text = table.pickIn(lang, key);
    // The table hands back the key itself when it has no text, so equality means missing.
    return text == key ? std::nullopt : std::optional<std::string>(text);
}

void putText(json& out, const char* key, const std::optional<std::string>& value) {
    if (value) {
        out[key] = *value;
    }
}

} // namespace

// Works in dependent steps: the bundled file and the address settle the origin, the kind and flag
// settle the purposes, and the scale text settles the offers. The warnings read those results, so
// they have to come after them.
Sheet sheet(const json& plan, const std::optional<std::string>& covers) {
    Sheet s;
    s.kind = str(plan, "kind").value_or("other");
    const json& asset = nested(plan, "asset");
    const json& retrieval = nested(plan, "retrieval");
    const json& rights = nested(plan, "rights");
    const json& depths = nested(plan, "depths");
    if (auto path = str(asset, "path")) {
        // Leaves the name relative to the plans folder: "assets/plans/a.pdf" becomes "a.pdf".
        // Other paths are kept as they are.
        constexpr std::string_view prefix = "assets/plans/";
        if (path->starts_with(prefix)) {
            path->erase(0, prefix.size());
        }
        s.bundledFile = std::move(path);
    }
    auto address = fileUrl(str(plan, "directUrl"), str(plan, "landingUrl"));
    // An address with a problem is treated as none, so a sheet without a bundled file falls back
    // to `pageOnly` and gets no `fetchUrl`.
    if (address && urlProblem(*address)) {
        address.reset();
    }
    // A bundled file wins over an address, even when both are recorded.
    if (s.bundledFile) {
        s.origin = Origin::bundled;
    } else if (address) {
        s.origin = extOf(*address) == "pdf" ? Origin::remotePdf : Origin::remoteImage;
    } else {
        s.origin = Origin::pageOnly;
    }
    // Comparing the optional with true makes a missing flag read as false.
    s.profileOnly = boolean(plan, "profileOnly") == true;
    auto purposes = purposesOf(s.kind, s.profileOnly);
    s.purposes = std::move(purposes.list);
    s.defaultPurpose = purposes.preset;
    s.needsPlanConfirm = purposes.confirm;
    s.scaleText = str(plan, "scale");
    s.depthUnits = str(depths, "units");
    s.depthsPrinted = boolean(depths, "printed");
    s.offers = scaleOffers(s.scaleText);

    if (s.profileOnly || s.kind == "profile") {
        s.warnings.emplace_back("WARN_PROFILE_ONLY");
    }
    if (s.kind == "overview-map") {
        s.warnings.emplace_back("WARN_OVERVIEW");
    }
    if (s.kind == "other") {
        s.warnings.emplace_back("WARN_KIND");
    }
    if (s.kind == "location-map" || s.kind == "3d-model" || s.kind == "survey-data" ||
        s.kind == "photo") {
        s.warnings.emplace_back("WARN_NOT_PLAN");
    }
    // Recorded units in feet take precedence over the scale text. Otherwise feet must appear there
    // without any metric unit: "0-100 ft" warns, "0-30 m / 0-100 ft" does not.
    if (s.depthUnits == "ft") {
        s.warnings.emplace_back("WARN_FEET");
    } else if (s.scaleText && patternFinds(R"((?i)\b(feet|foot|ft)\b)", *s.scaleText) &&
               !patternFinds(R"((?i)\b(m|meters?|metres?|km|kilomet(er|re)s?)\b)", *s.scaleText)) {
        s.warnings.emplace_back("WARN_FEET_SCALE");
    }
    // Three states matter here. Printed depths warn only when their units are unknown, depths
    // known to be absent get their own warning, and an unrecorded state adds neither.
    if (s.depthsPrinted == true && (!s.depthUnits || *s.depthUnits == "unstated")) {
        s.warnings.emplace_back("WARN_UNITS");
    } else if (s.depthsPrinted == false) {
        s.warnings.emplace_back("WARN_NO_DEPTHS");
    }
    // Also reached when a scale text exists but yields no usable length, for instance "1:500"
    // without a unit.
    if (s.offers.empty()) {
        s.warnings.emplace_back("WARN_NO_SCALE");
    }

    s.planId = str(plan, "id").value_or("");
    s.title = str(plan, "title").value_or("");
    s.author = str(plan, "author");
    s.year = str(plan, "year");
    s.publisher = str(plan, "publisher");
    s.tier = str(plan, "tier");
    s.licence = str(rights, "licence");
    // An unrecorded mode takes the restrictive default, for which `privateCopy()` is true.
    s.rightsMode = str(rights, "mode").value_or("link-only");
    // Left unset for a bundled sheet, so `fetchUrl` and `bundledFile` are never both present.
    if (!s.bundledFile) {
        s.fetchUrl = address;
    }
    s.landingUrl = str(plan, "landingUrl");
    s.page = pageFromAnchor(str(plan, "anchor"));
    s.note = str(plan, "noteRu");
    // The digest has to describe the file that will be used. A bundled file prefers the digest of
    // its asset and falls back to that of the retrieval; a remote one looks at the retrieval
    // alone.
    if (s.bundledFile) {
        s.catalogSha256 = str(asset, "sha256");
        if (!s.catalogSha256) {
            s.catalogSha256 = str(retrieval, "sha256");
        }
    } else {
        s.catalogSha256 = str(retrieval, "sha256");
    }
    s.covers = covers;
    return s;
}

// Rebuilds the plan as JSON and passes it to the overload above, so both inputs share one set of
// defaults, warnings and origin rules. Any field added to that overload must be written here under
// the same key, or typed plans will lack it.
Sheet sheet(const VizuAtlasPlan& plan, const std::optional<std::string>& covers) {
    json out = json::object();
    out["id"] = plan.id;
    out["title"] = plan.title;
    out["kind"] = plan.kind;
    out["profileOnly"] = plan.profileOnly;
    json depths = json::object();
    if (plan.depths.printed) {
        depths["printed"] = *plan.depths.printed;
    }
    putText(depths, "units", plan.depths.units);
    out["depths"] = std::move(depths);
    out["rights"] = json{{"mode", plan.mode}, {"licence", plan.licence}};
    putText(out, "author", plan.author);
    putText(out, "year", plan.year);
    putText(out, "publisher", plan.publisher);
    putText(out, "directUrl", plan.directUrl);
    putText(out, "landingUrl", plan.landingUrl);
    putText(out, "anchor", plan.anchor);
    putText(out, "scale", plan.scale);
    putText(out, "noteRu", plan.noteRu);
    putText(out, "tier", plan.tier);
    if (plan.sha256) {
        out["retrieval"] = json{{"sha256", *plan.sha256}};
    }
    if (plan.asset) {
        out["asset"] = json{{"path", plan.asset->path}, {"sha256", plan.asset->sha256}};
    }
    return sheet(out, covers);
}

std::vector<Sheet> sheets(const VizuAtlasPlans* plans, std::string_view recordId) {
    if (plans == nullptr) {
        return {};
    }
    const VizuAtlasPlansRecord* record = plans->entry(recordId);
    if (record == nullptr) {
        return {};
    }
    std::vector<std::pair<int, std::size_t>> order;
    for (std::size_t i = 0; i < record->plans.size(); ++i) {
        // A plan that is both best and partial takes rank 0 and is listed once for its entry.
        const auto& id = record->plans[i].planId;
        const int rank = record->bestPlanId == id ? 0 : (record->partialPlanId == id ? 1 : 2);
        order.emplace_back(rank, i);
    }
    // Pairs compare by rank, then by index, which keeps layer order within a rank. With plans a,
    // b, c, best c and partial a, the result is c, a, b.
    std::ranges::sort(order);
    std::vector<Sheet> out;
    for (const auto& [rank, i] : order) {
        const auto& entry = record->plans[i];
        if (const VizuAtlasPlan* plan = plans->plan(entry.planId)) {
            out.push_back(sheet(*plan, entry.covers));
        }
    }
    return out;
}

std::string kindText(const std::optional<std::string>& kind, std::string_view lang) {
    std::string word = kind.value_or("other");
    // Table keys spell the digit out: "3d-model" becomes "THREE_D-model" and then the key
    // "PLAN_KIND_THREE_D_MODEL".
    if (word.starts_with("3d")) {
        word.replace(0, 2, "THREE_D");
    }
    if (auto text = atlasText("PLAN_KIND_" + keyWord(word), lang)) {
        return *text;
    }
    return VizuAtlas::bundled().table.pickIn(lang, "PLAN_KIND_OTHER");
}

std::optional<std::string> coversText(const std::optional<std::string>& covers,
                                      std::string_view lang) {
    if (!covers) {
        return std::nullopt;
    }
    if (auto text = atlasText("PLAN_COVERS_" + keyWord(*covers), lang)) {
        return text;
    }
    // Asked of the table directly, so if this entry is missing as well the key itself is shown
    // instead of nothing.
    return VizuAtlas::bundled().table.pickIn(lang, "PLAN_COVERS_UNKNOWN");
}

std::string_view reasonKey(Reason reason) {
    switch (reason) {
    case Reason::offline:
        return "ERR_OFFLINE";
    case Reason::notFound:
        return "ERR_NOT_FOUND";
    case Reason::forbidden:
        return "ERR_FORBIDDEN";
    case Reason::server:
        return "ERR_SERVER";
    case Reason::tooLarge:
        return "ERR_TOO_LARGE";
    case Reason::wrongType:
        return "ERR_TYPE";
    case Reason::redirect:
        return "ERR_REDIRECT";
    case Reason::tls:
        return "ERR_TLS";
    case Reason::badUrl:
    case Reason::noFileLink:
        return "ERR_NO_FILE_LINK";
    }
    // Reached only by a value that no case names.
    return "ERR_NO_FILE_LINK";
}

std::string reasonText(Reason reason, std::optional<int> status) {
    if (reason == Reason::tooLarge) {
        // Whole-number division cuts the cap down to full millions, and a status passed along with
        // this reason is ignored.
        return Text::text(reasonKey(reason), static_cast<int>(maxBytes / 1'000'000));
    }
    return Text::text(reasonKey(reason), status ? fmt::format("{}", *status) : std::string());
}

std::string pagesText() {
    return Text::text("ERR_PAGES", maxPages);
}

std::optional<bool> matchesCatalog(const Sheet& s, std::string_view digest) {
    if (!s.catalogSha256) {
        return std::nullopt;
    }
    // Both sides are folded because hexadecimal digests may be written in either case.
    return lowerCased(*s.catalogSha256) == lowerCased(digest);
}

} // namespace ostrakel::VizuAtlasMap
