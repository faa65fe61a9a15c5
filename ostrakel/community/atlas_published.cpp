// A cave's published community contributions, grouped from the feed cache, and value citations.
#include "ostrakel/community/atlas_published.hpp"

#include "ostrakel/community/atlas_change_lines.hpp"
#include "ostrakel/community/atlas_feed_apply.hpp"
#include "ostrakel/community/atlas_pin_build.hpp"
#include "ostrakel/community/atlas_text.hpp"
#include "ostrakel/util/text_join.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace ostrakel {

namespace {

// Turns the cached atlas values of one cave into contribution cards, newest first, and renders a
// value's provenance as text. published() filters the values, sorts them by revision and groups
// them by contribution; contribution() then folds each group into one record. Provenance is
// loosely typed JSON, so the lookup helpers pass null along, and a chain of them ends in null when
// a level is absent. contributor() and sourceLine() serve the cards, and citation() reuses
// sourceLine() for a single value. The grouped entries are plain pointers into a list that
// published() holds until it returns.
constexpr double metresPerFoot = 0.3048;
constexpr std::string_view emDash = "\u2014";

const AnyJSON* memberOf(const AnyJSON::Object* o, std::string_view key) {
    if (o == nullptr) {
        return nullptr;
    }
    const auto it = o->find(key);
    return it == o->end() ? nullptr : &it->second;
}

const std::string* textOf(const AnyJSON::Object* o, std::string_view key) {
    const AnyJSON* v = memberOf(o, key);
    return v == nullptr ? nullptr : v->asString();
}

const AnyJSON::Object* objectOf(const AnyJSON::Object* o, std::string_view key) {
    const AnyJSON* v = memberOf(o, key);
    return v == nullptr ? nullptr : v->asObject();
}

// The pointer reaches into the optional itself, so it holds as long as that optional lives and is
// not reassigned. contribution() therefore fills its own copy first and takes the pointer
// afterwards.
const AnyJSON::Object* provenanceOf(const std::optional<AnyJSON::Object>& p) {
    return p ? &*p : nullptr;
}

std::string_view trimSpacesAndTabs(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// Length in bytes of a leading (or, with `back`, trailing) Unicode white space or line break.
std::size_t spaceAt(std::string_view text, bool back) {
    static constexpr std::string_view wide[] = {"\u0085", "\u00A0", "\u1680", "\u2000", "\u2001",
                                                "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
                                                "\u2007", "\u2008", "\u2009", "\u200A", "\u2028",
                                                "\u2029", "\u202F", "\u205F", "\u3000"};
    if (text.empty()) {
        return 0;
    }
    const char c = back ? text.back() : text.front();
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
        return 1;
    }
    for (const std::string_view w : wide) {
        // Whole sequences are compared, not single bytes: the Cyrillic х ends in byte 0x85 too,
        // but its lead byte 0xD1 differs from the 0xC2 of U+0085, so it is not cut in half.
        if (back ? text.ends_with(w) : text.starts_with(w)) {
            return w.size();
        }
    }
    return 0;
}

std::string trimWhite(std::string_view text) {
    while (const std::size_t n = spaceAt(text, false)) {
        text.remove_prefix(n);
    }
    while (const std::size_t n = spaceAt(text, true)) {
        text.remove_suffix(n);
    }
    return std::string(text);
}

/// The first `count` characters (Unicode scalars) of a UTF-8 text.
std::string leadingChars(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) {
        ++at;
        // Bytes of the form 10xxxxxx continue a character, so they are taken along with its first
        // byte. For "añb" and a count of 2 the cut falls after 3 bytes, giving "añ"; a shorter
        // text comes back whole.
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
            ++at;
        }
    }
    return std::string(text.substr(0, at));
}

// A section label is text but is listed with the route numbers. kindOf() and contribution() share
// this test, so a value marked KIND_NUMBERS also gets its line in the numbers list.
bool isNumberValue(const AtlasDatum& d, std::string_view field) {
    return d.isNavigation() || field == "section.label";
}

std::string numberLine(const AtlasCache& cache, const std::string& key, const AtlasDatum& d) {
    const std::string field = AtlasSync::fieldOf(key);
    std::string value;
    if (const std::string* text = d.value.asString()) {
        // The text of a connection goes through the same section naming as the entity at the start
        // of the line; other texts stay as they are.
        value = field == "section.connectsTo" ? AtlasPins::atlasSectionName(cache, *text) : *text;
    } else if (const double* n = d.value.asNumber()) {
        value = AtlasPins::metresText(d.unit == "ft" ? *n * metresPerFoot : *n);
    } else {
        value = emDash;
    }
    return AtlasPins::atlasSectionName(cache, AtlasSync::entityOf(key)) + " · " +
           AtlasText::fieldName(field) + ": " + value;
}

// A file counts as a photo unless its object names the kind "map" or "plan"; a value that is no
// object ends up there too, because textOf() accepts the null.
std::string kindOf(const AtlasDatum& d, std::string_view field) {
    if (isNumberValue(d, field)) {
        return "KIND_NUMBERS";
    }
    if (field.starts_with("media.")) {
        const std::string* kind = textOf(d.value.asObject(), "kind");
        if (kind != nullptr && *kind == "map") {
            return "KIND_MAP";
        }
        if (kind != nullptr && *kind == "plan") {
            return "KIND_PLAN";
        }
        return "KIND_PHOTO";
    }
    if (field.starts_with("link.")) {
        return "KIND_LINK";
    }
    return "KIND_TEXT";
}

std::string basisLine(const AnyJSON::Object* provenance) {
    const std::string* basis = textOf(provenance, "basis");
    if (basis != nullptr && *basis == "observation") {
        const std::string* on = textOf(provenance, "observedOn");
        return AtlasText::t("BASIS_OBSERVATION", on != nullptr ? *on : std::string());
    }
    if (basis != nullptr && *basis == "third-party") {
        return AtlasText::t("BASIS_THIRD_PARTY");
    }
    return AtlasText::t("BASIS_CATALOG");
}

using Entry = std::pair<const std::string*, const AtlasDatum*>;

AtlasPublished contribution(const AtlasCache& cache, std::string id,
                            const std::vector<Entry>& group) {
    AtlasPublished p;
    p.id = std::move(id);
    std::optional<AnyJSON::Object> provenance;
    // One provenance stands for the whole card: the first found, which belongs to the lowest
    // revision that has any. Contributor, source, licence, basis and review are all read from it,
    // and differing ones on later values have no effect.
    for (const auto& [key, d] : group) {
        if (d->provenance) {
            provenance = d->provenance;
            break;
        }
    }
    const AnyJSON::Object* prov = provenanceOf(provenance);
    bool hasNavigation = false;
    for (const auto& [key, d] : group) {
        const std::string field = AtlasSync::fieldOf(*key);
        std::string kind = kindOf(*d, field);
        if (std::find(p.kinds.begin(), p.kinds.end(), kind) == p.kinds.end()) {
            p.kinds.push_back(std::move(kind));
        }
        hasNavigation = hasNavigation || d->isNavigation();
        if (field.starts_with("text.")) {
            if (const std::string* text = d->value.asString()) {
                p.texts.emplace_back(AtlasText::fieldName(field), *text);
            }
        }
        if (field.starts_with("media.")) {
            if (const AnyJSON::Object* file = d->value.asObject()) {
                AnyJSON::Object item = *file;
                // "media." is six characters long, so "media.a1" gives the id "a1". Assigning also
                // replaces an "id" already present in the file object, so the field key decides.
                item.insert_or_assign("id", field.substr(6));
                p.media.push_back(std::move(item));
            }
        }
        if (field.starts_with("link.")) {
            const AnyJSON::Object* link = d->value.asObject();
            // A link may be an object with a "url" or a plain text. A url that was found implies
            // that link is not null, so the url test has to stand before link->empty().
            if (const std::string* url = textOf(link, "url"); url != nullptr && !link->empty()) {
                p.links.push_back(*url);
            } else if (const std::string* text = d->value.asString()) {
                p.links.push_back(*text);
            }
        }
        if (isNumberValue(*d, field)) {
            p.numbers.push_back(numberLine(cache, *key, *d));
        }
        p.seq = std::max(p.seq, d->seq);
    }
    if (const std::string* cid = textOf(prov, "contributionId")) {
        p.contributionId = *cid;
    }
    p.contributor = AtlasPins::contributor(provenance);
    p.surveyAuthors = AtlasJ::strList(memberOf(prov, "surveyAuthors"));
    p.source = AtlasPins::sourceLine(provenance);
    if (const std::string* licence = textOf(prov, "licence")) {
        p.licence = *licence;
    }
    p.basis = basisLine(prov);
    const std::string* role = textOf(objectOf(prov, "review"), "role");
    // Both are needed: a qualified reviewer's decision on a contribution of texts or files alone
    // does not set the mark, because it speaks for route numbers.
    p.qualified = hasNavigation && role != nullptr && *role == "qualified_reviewer";
    return p;
}

} // namespace

namespace AtlasCard {

std::vector<AtlasPublished> published(const AtlasCache& cache, std::string_view vizuId) {
    const auto values = cache.ofVizu(vizuId);
    std::vector<Entry> sorted;
    sorted.reserve(values.size());
    for (const auto& [key, datum] : values) {
        // Left out before grouping, so a contribution made of nothing but section lists produces
        // no card at all.
        if (AtlasSync::fieldOf(key) != "route.sections") {
            sorted.emplace_back(&key, &datum);
        }
    }
    // Ascending order decides which provenance contribution() picks and how a card lists its
    // parts. Being stable, the sort leaves values of equal revision in the order the cache gave
    // them.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry& a, const Entry& b) { return a.second->seq < b.second->seq; });

    std::vector<std::string> order;
    std::map<std::string, std::vector<Entry>> groups;
    for (const Entry& e : sorted) {
        const std::string* cid = textOf(provenanceOf(e.second->provenance), "contributionId");
        // Values without an id are gathered by revision: two such values of revision 42 share the
        // card "seq:42".
        std::string id = cid != nullptr ? *cid : "seq:" + fmt::format("{}", e.second->seq);
        auto [it, fresh] = groups.try_emplace(id);
        if (fresh) {
            order.push_back(id);
        }
        it->second.push_back(e);
    }
    std::vector<AtlasPublished> result;
    result.reserve(order.size());
    for (std::string& id : order) {
        const auto& group = groups.at(id);
        result.push_back(contribution(cache, std::move(id), group));
    }
    std::stable_sort(
        result.begin(), result.end(),
        [](const AtlasPublished& a, const AtlasPublished& b) { return a.seq > b.seq; });
    return result;
}

} // namespace AtlasCard

namespace AtlasPins {

std::string contributor(const std::optional<AnyJSON::Object>& provenance) {
    const AnyJSON::Object* prov = provenanceOf(provenance);
    if (const std::string* name = textOf(objectOf(prov, "contributor"), "publicName")) {
        // A name that trims to nothing falls through to the community member text, so a card is
        // not signed with a blank.
        if (std::string trimmed = trimWhite(*name); !trimmed.empty()) {
            return trimmed;
        }
    }
    return AtlasText::t("COMMUNITY_MEMBER");
}

std::string sourceLine(const std::optional<AnyJSON::Object>& provenance) {
    const AnyJSON::Object* source = objectOf(provenanceOf(provenance), "source");
    const std::string* title = textOf(source, "title");
    if (source == nullptr || source->empty() || title == nullptr) {
        return {};
    }
    std::vector<std::string> candidates;
    if (const auto authors = AtlasJ::strList(memberOf(source, "authors")); !authors.empty()) {
        candidates.push_back(joinText(authors, ", "));
    }
    if (const auto year = AtlasJ::integer(memberOf(source, "year"))) {
        candidates.push_back(fmt::format("{}", *year));
    }
    if (const std::string* publisher = textOf(source, "publisher")) {
        candidates.push_back(*publisher);
    }
    if (const std::string* pages = textOf(source, "pages")) {
        candidates.push_back(AtlasText::t("PAGES", *pages));
    }
    std::vector<std::string> parts;
    for (std::string& part : candidates) {
        // Blank parts are dropped here so that the brackets hold no doubled commas: authors "A,
        // B", a blank publisher and pages "12" give "(A, B, p. 12)" in English.
        if (!trimSpacesAndTabs(part).empty()) {
            parts.push_back(std::move(part));
        }
    }
    std::string line = AtlasText::t("SOURCE", *title);
    if (!parts.empty()) {
        line += " (" + joinText(parts, ", ") + ")";
    }
    return line;
}

std::string citation(const AtlasDatum* datum) {
    const std::optional<AnyJSON::Object> none;
    const std::optional<AnyJSON::Object>& provenance = datum != nullptr ? datum->provenance : none;
    const AnyJSON::Object* prov = provenanceOf(provenance);

    std::string review;
    const AnyJSON::Object* reviewObject = objectOf(prov, "review");
    if (const std::string* role = textOf(reviewObject, "role")) {
        review = AtlasText::t(*role == "qualified_reviewer" ? "REVIEWED_QUALIFIED"
                                                            : "REVIEWED_MODERATOR");
        if (const std::string* decided = textOf(reviewObject, "decidedAt")) {
            // Ten characters cover the date part of a timestamp written as YYYY-MM-DDThh:mm:ss.
            review += " " + leadingChars(*decided, 10);
        }
    }
    std::string survey;
    if (const auto authors = AtlasJ::strList(memberOf(prov, "surveyAuthors")); !authors.empty()) {
        survey = AtlasText::t("SURVEY_AUTHORS", joinText(authors, ", "));
    }
    std::string licence;
    if (const std::string* l = textOf(prov, "licence")) {
        licence = AtlasText::t("LICENCE", *l);
    }
    const std::int64_t seq = datum != nullptr ? datum->seq : 0;
    std::vector<std::string> parts;
    // The list sets the order of the citation. The revision comes last and is built for a null
    // datum and a missing provenance too, while parts left empty are dropped and so bring no stray
    // " · ".
    for (std::string& part :
         std::vector<std::string>{sourceLine(provenance), std::move(survey), std::move(licence),
                                  std::move(review), AtlasText::t("ATLAS_SEQ", seq)}) {
        if (!trimSpacesAndTabs(part).empty()) {
            parts.push_back(std::move(part));
        }
    }
    return joinText(parts, " · ");
}

} // namespace AtlasPins

} // namespace ostrakel
