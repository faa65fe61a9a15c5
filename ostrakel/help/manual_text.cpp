// The user manual: sections, chapters and their texts in every language, with search.
#include "ostrakel/help/manual_text.hpp"

#include "ostrakel/docs/deferred_features.hpp"
#include "ostrakel/help/help_text.hpp"
#include "ostrakel/help/help_unit_variant.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/resource_bundle.hpp"
#include "ostrakel/util/text_case.hpp"

#include <nlohmann/json.hpp>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::ManualText {

namespace {

using nlohmann::json;

/// A member of the wrong kind: the record it belongs to cannot be read.
struct Unreadable {};

// The pointer looks into `object` and lives no longer than it. Null means the key is absent; a
// member written as JSON null gives a pointer to that null, so callers must tell the two cases
// apart.
const json* memberOf(const json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// An absent member, a null and a value of another kind all end in the same `Unreadable`.
std::string requiredString(const json& object, std::string_view key) {
    const json* v = memberOf(object, key);
    if (v == nullptr || !v->is_string()) {
        throw Unreadable{};
    }
    return v->get<std::string>();
}

// One element that is not a string rejects the whole list, so a caller gets all the entries or
// none. An empty array is valid and gives an empty list.
std::vector<std::string> strings(const json& value) {
    if (!value.is_array()) {
        throw Unreadable{};
    }
    std::vector<std::string> out;
    out.reserve(value.size());
    for (const auto& element : value) {
        if (!element.is_string()) {
            throw Unreadable{};
        }
        out.push_back(element.get<std::string>());
    }
    return out;
}

std::int64_t integer(const json& value) {
    if (value.is_number_integer()) {
        // An unsigned number also counts as an integer here, and one above the signed maximum
        // would come out changed by the conversion. So 9223372036854775807 is read and
        // 9223372036854775808 throws.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw Unreadable{};
        }
        return value.get<std::int64_t>();
    }
    // By this rule 3.0 gives 3, while 3.5 falls through to the throw at the end. The range test
    // has to come before the cast, because converting a double that does not fit is undefined
    // behaviour.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Whole numbers written with a fraction still count; 2^63 is the first that does not fit.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9.2233720368547758e18 &&
            d < 9.2233720368547758e18) {
            return static_cast<std::int64_t>(d);
        }
    }
    throw Unreadable{};
}

/// An optional member: absent or null gives nothing, the wrong kind throws.
template <class F>
auto optionalMember(const json& object, std::string_view key, F read)
    -> std::optional<decltype(read(object))> {
    const json* v = memberOf(object, key);
    if (v == nullptr || v->is_null()) {
        return std::nullopt;
    }
    // What `read` throws passes through to the caller; `lenientMember` differs just by catching
    // it.
    return read(*v);
}

/// A lenient member: absent, null or the wrong kind gives nothing.
template <class F>
auto lenientMember(const json& object, std::string_view key, F read)
    -> std::optional<decltype(read(object))> {
    try {
        return optionalMember(object, key, read);
    } catch (const Unreadable&) {
        return std::nullopt;
    }
}

std::string asString(const json& value) {
    if (!value.is_string()) {
        throw Unreadable{};
    }
    return value.get<std::string>();
}

// A step is read strictly: a missing id or a wrong kind in any of its members throws. `chapter`
// reads its steps leniently, so that throw costs the chapter its step list but not the manual.
Step step(const json& value) {
    if (!value.is_object()) {
        throw Unreadable{};
    }
    Step s;
    s.id = requiredString(value, "id");
    s.group = optionalMember(value, "group", asString);
    s.chapter = optionalMember(value, "chapter", asString);
    s.cards = optionalMember(value, "cards", strings);
    s.terms = optionalMember(value, "terms", strings);
    return s;
}

std::vector<Step> steps(const json& value) {
    if (!value.is_array()) {
        throw Unreadable{};
    }
    std::vector<Step> out;
    out.reserve(value.size());
    for (const auto& element : value) {
        out.push_back(step(element));
    }
    return out;
}

Chapter chapter(const json& value) {
    if (!value.is_object()) {
        throw Unreadable{};
    }
    Chapter c;
    // From here to `feature` a wrong kind throws, and `documentOf` lets that end the whole decode.
    // The members after `feature` are lenient, and a bad one is left empty.
    c.id = requiredString(value, "id");
    // This fallback, like those for `platforms` and `status`, overwrites the initial value in the
    // struct. Changing a default in the header alone would not change what is decoded.
    c.section = optionalMember(value, "section", asString).value_or("start");
    c.platforms = optionalMember(value, "platforms", strings).value_or(std::vector<std::string>{});
    // "planned" is not among `writtenStatuses`, so a chapter without a status counts as not
    // written yet.
    c.status = optionalMember(value, "status", asString).value_or("planned");
    c.kind = optionalMember(value, "kind", asString);
    c.feature = optionalMember(value, "feature", asString);
    c.cards = lenientMember(value, "cards", strings);
    c.terms = lenientMember(value, "terms", strings);
    // The list is kept or dropped whole: with five steps of which one has no id, the chapter ends
    // up with no steps, not four.
    c.steps = lenientMember(value, "steps", steps);
    c.check = lenientMember(value, "check", integer);
    c.limits = lenientMember(value, "limits", integer);
    return c;
}

// Just the presence is checked. A null member is returned as it is, and the check of kind that
// follows at the call site rejects it.
const json& required(const json& object, std::string_view key) {
    const json* v = memberOf(object, key);
    if (v == nullptr) {
        throw Unreadable{};
    }
    return *v;
}

// Builds the document from the top down. Any `Unreadable` that gets out of here discards what was
// read so far, so no half-filled document reaches a caller.
Document documentOf(const json& root) {
    if (!root.is_object()) {
        throw Unreadable{};
    }
    Document doc;
    doc.schema = requiredString(root, "schema");
    doc.sections = strings(required(root, "sections"));
    const json& chapters = required(root, "chapters");
    if (!chapters.is_array()) {
        throw Unreadable{};
    }
    for (const auto& element : chapters) {
        doc.chapters.push_back(chapter(element));
    }
    const json& texts = required(root, "text");
    if (!texts.is_object()) {
        throw Unreadable{};
    }
    for (const auto& [language, table] : texts.items()) {
        if (!table.is_object()) {
            throw Unreadable{};
        }
        // Indexing creates the language's table even when it has no texts, so an empty language
        // still appears in `doc.text`.
        auto& out = doc.text[language];
        for (const auto& [key, value] : table.items()) {
            // Texts are strict: a single value that is not a string makes the whole manual
            // unreadable.
            out.emplace(key, asString(value));
        }
    }
    const json& overview = required(root, "overview");
    if (!overview.is_object()) {
        throw Unreadable{};
    }
    doc.overview.blocks = strings(required(overview, "blocks"));
    doc.overview.leads = strings(required(overview, "leads"));
    doc.overview.who = strings(required(overview, "who"));
    doc.overview.plat = strings(required(overview, "plat"));
    doc.overview.soon = integer(required(overview, "soon"));
    return doc;
}

// The result points into `doc` and is valid as long as the document is unchanged. Null means that
// neither the asked language nor English has the key.
const std::string* lookup(const Document* doc, std::string_view key, std::string_view language) {
    if (doc == nullptr) {
        return nullptr;
    }
    // The help texts' rule: an imperial wording of the language first, then its own.
    const std::string variant = HelpText::unitVariant(key);
    // The language has to equal a table's name exactly, so "ru-RU" does not find a table named
    // "ru" and goes on to English. Both wordings of one language are tried before the next
    // language.
    for (const std::string_view code : {language, std::string_view("en")}) {
        if (const auto table = doc->text.find(code); table != doc->text.end()) {
            if (!variant.empty()) {
                if (const auto found = table->second.find(variant); found != table->second.end()) {
                    return &found->second;
                }
            }
            if (const auto found = table->second.find(key); found != table->second.end()) {
                return &found->second;
            }
        }
    }
    return nullptr;
}

/// The text without Unicode white space at either end.
std::string_view trimmed(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // ICU's UTF-8 macros index with 32-bit signed integers, so the length is capped to fit, and
    // bytes past the cap are not part of the result.
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    std::int32_t begin = 0;
    while (begin < length) {
        std::int32_t next = begin;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        // `U8_NEXT` gives a negative value for malformed UTF-8. Trimming stops there and keeps
        // those bytes in the text.
        if (c < 0 || !u_isUWhiteSpace(c)) {
            break;
        }
        // Moves on only after a whole character proved to be white space, so `begin` stays on a
        // character boundary.
        begin = next;
    }
    std::int32_t end = length;
    while (end > begin) {
        // Back to the lead byte of the last character, then read it forwards.
        std::int32_t prev = end - 1;
        // Continuation bytes have the form 10xxxxxx. For U+3000, stored as E3 80 80, this steps
        // back twice and stops at E3. The test against `begin` keeps it from running out of the
        // text.
        while (prev > begin && (bytes[prev] & 0xC0) == 0x80) {
            --prev;
        }
        std::int32_t at = prev;
        UChar32 c = 0;
        U8_NEXT(bytes, at, end, c);
        // The character read forwards must finish exactly at `end`. If it finishes earlier, the
        // bytes after it are stray continuation bytes, and they are kept like other malformed
        // input.
        if (c < 0 || at != end || !u_isUWhiteSpace(c)) {
            break;
        }
        end = prev;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

// Numbering starts at 1: the prefix "ov.soon." with a count of 3 adds "ov.soon.1", "ov.soon.2" and
// "ov.soon.3". An absent, zero or negative count adds nothing.
void appendNumbered(std::vector<std::string>& keys, const std::string& prefix,
                    std::optional<std::int64_t> count) {
    for (std::int64_t n = 1; count && n <= *count; ++n) {
        keys.push_back(prefix + std::to_string(n));
    }
}

} // namespace

std::optional<Document> decode(std::string_view bytes) {
    try {
        auto doc = documentOf(parseJson(bytes));
        // `schema` on the right is the namespace's constant. The comparison is exact and comes
        // after the full read, so a document of another schema gives nothing even if its members
        // are all readable.
        if (doc.schema != schema) {
            return std::nullopt;
        }
        return doc;
    } catch (const Unreadable&) {
        return std::nullopt;
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

const std::optional<Document>& document() {
    // The first call reads and decodes, and C++ makes concurrent first calls wait for it. A
    // missing or unreadable manual is remembered too: later calls return the same empty value
    // without trying again.
    static const std::optional<Document> doc = []() -> std::optional<Document> {
        const auto bytes = HelpText::resourceBundle().readBytes("manual", "json");
        return bytes ? decode(*bytes) : std::nullopt;
    }();
    return doc;
}

// The keys are built from the chapter's structure without checking that a text exists for them.
// `chapters` searches the texts behind this list, so a key left out here is also out of reach of
// the search.
std::vector<std::string> keys(const Chapter& chapter, const Document* doc) {
    const std::string prefix = "ch." + chapter.id + ".";
    std::vector<std::string> keys{prefix + "title", prefix + "summary"};
    // A chapter not written yet stops at its title and summary, even if it already has steps or
    // counts.
    if (isSoon(chapter)) {
        return keys;
    }
    keys.push_back(prefix + "goal");
    keys.push_back(prefix + "when");
    const auto* chapterSteps = chapter.steps ? &*chapter.steps : nullptr;
    // The overview layout needs the document for its blocks. With a null `doc` such a chapter
    // falls through to the ordinary layout below.
    if (chapter.kind == "overview" && doc != nullptr) {
        const Overview& ov = doc->overview;
        for (const auto& block : ov.blocks) {
            keys.push_back("ov." + block + ".title");
            // The lead follows the title just for blocks also named in `leads`; the order of
            // `blocks` alone decides the order of display.
            if (std::find(ov.leads.begin(), ov.leads.end(), block) != ov.leads.end()) {
                keys.push_back("ov." + block + ".lead");
            }
            // These two blocks show the chapter's own steps. For a chapter "overview", block "tv"
            // and a step "a" of group "tv", the keys are "ov.tv.title", then
            // "ch.overview.s.a.title" and "ch.overview.s.a.text". A step without a group matches
            // neither block and is left out.
            if (block == "tv" || block == "vizu") {
                for (std::size_t i = 0; chapterSteps != nullptr && i < chapterSteps->size(); ++i) {
                    const Step& s = (*chapterSteps)[i];
                    if (s.group == block) {
                        keys.push_back(prefix + "s." + s.id + ".title");
                        keys.push_back(prefix + "s." + s.id + ".text");
                    }
                }
            } else if (block == "who") {
                for (const auto& w : ov.who) {
                    keys.push_back("ov.who." + w + ".title");
                    keys.push_back("ov.who." + w + ".text");
                }
            } else if (block == "plat") {
                for (const auto& x : ov.plat) {
                    keys.push_back("ov.plat." + x + ".label");
                    keys.push_back("ov.plat." + x + ".text");
                }
            } else if (block == "soon") {
                appendNumbered(keys, "ov.soon.", ov.soon);
            }
        }
        // Returning here leaves the check and limits parts out of the overview.
        return keys;
    }
    for (std::size_t i = 0; chapterSteps != nullptr && i < chapterSteps->size(); ++i) {
        keys.push_back(prefix + "s." + (*chapterSteps)[i].id + ".title");
        keys.push_back(prefix + "s." + (*chapterSteps)[i].id + ".text");
    }
    // The two "ui." keys have no chapter prefix and are added even when no items follow. Since the
    // search reads them too, a query found in one of these texts matches each written chapter of
    // the ordinary layout.
    keys.push_back("ui.check");
    appendNumbered(keys, prefix + "check.", chapter.check);
    keys.push_back("ui.limits");
    appendNumbered(keys, prefix + "limits.", chapter.limits);
    return keys;
}

std::vector<std::string> keys(const Chapter& chapter) {
    const auto& doc = document();
    return keys(chapter, doc ? &*doc : nullptr);
}

namespace {

using IdList = std::optional<std::vector<std::string>>;

// The two member pointers choose the field, so cards and terms share one way of gathering. They
// should name matching fields of `Chapter` and `Step`.
std::vector<std::string> linked(const Chapter& chapter, IdList Chapter::*member,
                                IdList Step::*stepMember) {
    std::vector<std::string> ids;
    if (const auto& own = chapter.*member) {
        ids.insert(ids.end(), own->begin(), own->end());
    }
    if (chapter.steps) {
        for (const auto& step : *chapter.steps) {
            if (const auto& listed = step.*stepMember) {
                ids.insert(ids.end(), listed->begin(), listed->end());
            }
        }
    }
    // UTF-8 bytes compare in code point order.
    std::sort(ids.begin(), ids.end());
    // `unique` drops just neighbouring repeats, which is why the sort comes first: "b", "a", "b"
    // becomes "a", "b".
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace

std::vector<std::string> linkedCards(const Chapter& chapter) {
    return linked(chapter, &Chapter::cards, &Step::cards);
}

std::vector<std::string> linkedTerms(const Chapter& chapter) {
    return linked(chapter, &Chapter::terms, &Step::terms);
}

// Returning the key itself keeps a missing text visible on screen instead of leaving a blank.
std::string text(const Document* doc, std::string_view key, std::string_view language) {
    const std::string* found = lookup(doc, key, language);
    return found ? *found : std::string(key);
}

std::string text(std::string_view key, std::string_view language) {
    const auto& doc = document();
    return text(doc ? &*doc : nullptr, key, language);
}

// The fixed texts win over the manual's own, and "ru" is matched as a prefix, so "ru-RU" counts as
// Russian here. `chapters` searches through `text`, so these wordings are not what a query is
// compared with.
std::string readingText(std::string_view key, std::string_view language) {
    const bool ru = language.starts_with("ru");
    if (key == "native.note") {
        return ru ? "Режим чтения. Карточки параметров и словарь — по ссылкам в конце главы."
                  : "Reading mode. Parameter cards and glossary links are at the end of each "
                    "chapter.";
    }
    if (key == "ch.overview.goal") {
        return ru ? "За пять минут узнайте, что Trevanor умеет и чем он поможет в подготовке "
                    "погружения."
                  : "Take five minutes to see what Trevanor can do for your dive planning.";
    }
    if (key == "ch.overview.when") {
        return ru ? "Начните с этой страницы, если вы впервые в программе. Термины можно открыть "
                    "в словаре по ссылкам в конце главы."
                  : "Start here if the app is new to you. Open unfamiliar terms using the "
                    "glossary links at the end of the chapter.";
    }
    return text(key, language);
}

std::vector<Chapter> chapters(const Document* doc, std::string_view query,
                              std::string_view language, std::optional<std::string_view> platform) {
    if (doc == nullptr) {
        return {};
    }
    // The query and the texts go through the same lower-casing, which makes the comparison ignore
    // case. A query of white space alone becomes empty here and so matches like no query.
    const std::string q = lowerCased(trimmed(query));
    std::vector<Chapter> out;
    for (const auto& c : doc->chapters) {
        // The platform is tested first, which spares building keys and texts for chapters that
        // would be dropped anyway.
        if (platform && !c.platforms.empty() &&
            std::find(c.platforms.begin(), c.platforms.end(), *platform) == c.platforms.end()) {
            continue;
        }
        bool match = q.empty();
        if (!match) {
            for (const auto& key : keys(c, doc)) {
                // A key without a text in either language is searched by its own name, because
                // `text` returns the key.
                if (lowerCased(text(doc, key, language)).find(q) != std::string::npos) {
                    match = true;
                    break;
                }
            }
        }
        if (match) {
            // Chapters are copied, so the result does not depend on the document staying alive.
            out.push_back(c);
        }
    }
    return out;
}

std::vector<Chapter> chapters(std::string_view query, std::string_view language,
                              std::optional<std::string_view> platform) {
    const auto& doc = document();
    return chapters(doc ? &*doc : nullptr, query, language, platform);
}

// Any status outside the list counts as not written, an unknown or misspelt one included.
bool isSoon(const Chapter& chapter) {
    return std::find(writtenStatuses.begin(), writtenStatuses.end(), chapter.status) ==
           writtenStatuses.end();
}

// This is about the feature, not the chapter's text, and is independent of `isSoon`. A chapter
// that names no feature, or one not listed below, is taken as describing something available.
bool featureSoon(const Chapter& chapter, bool isolated) {
    if (!chapter.feature) {
        return false;
    }
    const std::string& f = *chapter.feature;
    if (f == "pending" || f == "soon" || f == "interview") {
        return true;
    }
    // These three names follow one switch, and `isolated` matters just for them. The result is
    // reversed, since the switch says that the editor is available.
    if (f == "reviewedRouteEditor" || f == "route_plan" || f == "vizu_route_plan") {
        return !DeferredFeatures::reviewedRouteEditor(isolated);
    }
    return false;
}

// Name and extension are passed separately here, while `pdfName` in the header spells the file
// name whole; a rename has to change both.
std::optional<std::filesystem::path> pdfURL() {
    return HelpText::resourceBundle().find("Trevanor-instruction-ru", "pdf");
}

} // namespace ostrakel::ManualText
