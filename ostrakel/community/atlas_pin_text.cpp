// The community texts the pin review renders, and the citation line of one atlas value.
#include "ostrakel/community/atlas_pin_text_internal.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/text/i18n.hpp"

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <initializer_list>
#include <map>
#include <vector>

namespace ostrakel::detail {

namespace {

// Supplies the pin review's texts in English or Russian from one constant table and builds the
// citation line of an atlas value. atlasText finds a key's row, picks the language and fills the
// numbered placeholders; field names and citation parts are made through it. atlasCitation reads
// the value's provenance, a JSON object whose members may be missing or of another type. The small
// member helpers answer such cases with null, so that the affected part is left out and the rest
// of the line still appears.
struct Row {
    std::string_view key;
    std::string_view en;
    std::string_view ru;
};

// Two languages only: every language but Russian reads the English texts.
constexpr std::array rows{
    Row{"ATLAS_COMMUNITY", "atlas · community", "атлас · сообщество"},
    Row{"PAGES", "p. {0}", "с. {0}"},
    Row{"SOURCE", "Source: {0}", "Источник: {0}"},
    Row{"SURVEY_AUTHORS", "Survey/plan authors: {0}", "Авторы съёмки/плана: {0}"},
    Row{"LICENCE", "Licence: {0}", "Лицензия: {0}"},
    Row{"REVIEWED_QUALIFIED", "checked by a qualified reviewer",
        "проверено квалифицированным рецензентом"},
    Row{"REVIEWED_MODERATOR", "checked by a moderator (sources and rules), not a field check",
        "проверено модератором (источники и правила), не полевая проверка"},
    Row{"ATLAS_SEQ", "atlas revision {0}", "ревизия атласа {0}"},
    Row{"ATLAS_ROUTE_PLAN", "Atlas route «{0}»", "Маршрут атласа «{0}»"},
    Row{"REVISION_SUFFIX", "atlas {0}", "атлас {0}"},
    Row{"SECTION", "Section {0}", "Участок {0}"},
    Row{"ROUTE", "Route {0}", "Маршрут {0}"},
    Row{"VIZU", "Vizu", "Пещера"},
    Row{"CHANGE_REMOVED", "removed", "удалено"},
    Row{"CHANGE_CHANGED", "changed", "изменено"},
    Row{"CHANGE_REVERTED", "reverted", "отозвано"},
    Row{"CHANGE_ADDED", "added", "добавлено"},
    Row{"REVERTED_ALERT", "⛔ An accepted edit was reverted", "⛔ Принятая правка отозвана"},
    Row{"F_DEPTH", "depth", "глубина"},
    Row{"F_LENGTH", "length", "длина"},
    Row{"F_CONNECTS", "connection", "связь"},
    Row{"F_LABEL", "label", "название"},
    Row{"F_SECTIONS", "route sections", "участки маршрута"},
    Row{"F_TEXT", "text", "текст"},
    Row{"F_MEDIA", "file", "файл"},
    Row{"F_LINK", "link", "ссылка"},
    Row{"F_OTHER", "data", "данные"},
};

// A linear search over the constant table, so the returned pointer stays valid for the whole run;
// null means an unknown key.
const Row* rowOf(std::string_view key) {
    for (const auto& row : rows) {
        if (row.key == key) {
            return &row;
        }
    }
    return nullptr;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view trimmedSpacesTabs(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) {
        return {};
    }
    // For two spaces, "a b" and a tab, the first kept index is 2 and the last is 4, so 3
    // characters remain. The second search cannot fail once the first has succeeded. The result is
    // a view into the given text.
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

const AnyJSON::Object* objectMember(const AnyJSON::Object& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : it->second.asObject();
}

const std::string* textMember(const AnyJSON::Object& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : it->second.asString();
}

// Hands out the raw value for the AtlasJ readers, which do their own type conversion; a missing
// member is passed on to them as null.
const AnyJSON* member(const AnyJSON::Object& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &it->second;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& part : parts) {
        // Tests the output and not the index, so leading empty parts add no separator. An empty
        // part further on does: "a", "" and "b" joined by ", " give "a, , b", which is why callers
        // filter out blank parts first where they can occur.
        if (!out.empty()) {
            out += separator;
        }
        out += part;
    }
    return out;
}

// The title is required: without it the whole source line is empty, even if authors or year are
// known. With title T, authors A and B, year 1950 and pages 12, the English result is "Source: T
// (A, B, 1950, p. 12)".
std::string sourceLine(const AnyJSON::Object& provenance) {
    const auto* source = objectMember(provenance, "source");
    if (source == nullptr || source->empty()) {
        return {};
    }
    const auto* title = textMember(*source, "title");
    if (title == nullptr) {
        return {};
    }
    std::vector<std::string> parts;
    if (const auto authors = AtlasJ::strList(member(*source, "authors")); !authors.empty()) {
        parts.push_back(joined(authors, ", "));
    }
    if (const auto year = AtlasJ::integer(member(*source, "year"))) {
        parts.push_back(fmt::format("{}", *year));
    }
    if (const auto* publisher = textMember(*source, "publisher")) {
        parts.push_back(*publisher);
    }
    if (const auto* pages = textMember(*source, "pages")) {
        parts.push_back(atlasText("PAGES", *pages));
    }
    // Drops parts made only of spaces and tabs, which would leave stray commas in the brackets;
    // the parts that remain are not trimmed.
    std::erase_if(parts, [](const std::string& p) { return trimmedSpacesTabs(p).empty(); });
    auto line = atlasText("SOURCE", *title);
    if (!parts.empty()) {
        line += " (" + joined(parts, ", ") + ")";
    }
    return line;
}

} // namespace

std::string atlasText(std::string_view key, TextArgs args) {
    const Row* row = rowOf(key);
    std::string text;
    if (row == nullptr) {
        // An unknown key is shown as itself, so a missing row is visible in the output and does
        // not fail.
        text = std::string(key);
    } else {
        // The language is read on every call, so a switch takes effect with the next text.
        text = std::string(I18n::language() == "ru" ? row->ru : row->en);
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The doubled braces are literal ones, so index 0 gives "{0}".
        const auto placeholder = fmt::format("{{{}}}", i);
        const auto value = args[i].plain();
        std::size_t at = 0;
        while ((at = text.find(placeholder, at)) != std::string::npos) {
            text.replace(at, placeholder.size(), value);
            // Continues behind the inserted value. Otherwise a value that itself contains "{0}"
            // would be found and replaced again without end.
            at += value.size();
        }
    }
    return text;
}

std::string atlasUpperCased(std::string_view text) {
    // ICU takes the length as a signed 32-bit number, so a longer text is returned unchanged
    // instead of being passed with a wrapped length.
    if (text.size() > 0x7FFFFFFF) {
        return std::string(text);
    }
    std::string out;
    // The root locale keeps the result independent of the user's language: under Turkish rules "i"
    // would become a dotted capital, and the topic keys built from it would no longer match.
    icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

// Depth, length and connection are accepted with and without "section.", because review items
// carry the shortened field while atlas keys carry the full one.
std::string atlasFieldName(std::string_view field) {
    if (field == "section.depthM" || field == "depthM") {
        return atlasText("F_DEPTH");
    }
    if (field == "section.lengthM" || field == "lengthM") {
        return atlasText("F_LENGTH");
    }
    if (field == "section.connectsTo" || field == "connectsTo") {
        return atlasText("F_CONNECTS");
    }
    if (field == "section.label") {
        return atlasText("F_LABEL");
    }
    if (field == "route.sections") {
        return atlasText("F_SECTIONS");
    }
    if (startsWith(field, "text.")) {
        // Cuts the five characters of "text.", so "text.access" asks for "TOPIC_ACCESS". That name
        // comes from the bundled atlas texts, not from the table above.
        const auto topic = "TOPIC_" + atlasUpperCased(field.substr(5));
        return atlasText("F_TEXT") + " · " +
               VizuAtlas::bundled().text(I18n::language()).render(topic, {});
    }
    if (startsWith(field, "media.")) {
        return atlasText("F_MEDIA");
    }
    if (startsWith(field, "link.")) {
        return atlasText("F_LINK");
    }
    return atlasText("F_OTHER");
}

// Accepts null and values without provenance; the line then consists of the revision alone, with 0
// as the number for null.
std::string atlasCitation(const AtlasDatum* datum) {
    const AnyJSON::Object* provenance =
        datum != nullptr && datum->provenance ? &*datum->provenance : nullptr;
    std::string review;
    std::string source;
    std::string survey;
    std::string licence;
    if (provenance != nullptr) {
        if (const auto* r = objectMember(*provenance, "review")) {
            if (const auto* role = textMember(*r, "role")) {
                // Every role other than "qualified_reviewer" gets the weaker moderator wording.
                // Without a role the review part stays empty, and the decision date is not shown
                // either.
                review = atlasText(*role == "qualified_reviewer" ? "REVIEWED_QUALIFIED"
                                                                 : "REVIEWED_MODERATOR");
                if (const auto* decided = textMember(*r, "decidedAt")) {
                    // The first ten characters are the date part of an ISO 8601 timestamp; a
                    // shorter text is taken whole.
                    review += " " + decided->substr(0, 10);
                }
            }
        }
        source = sourceLine(*provenance);
        if (const auto authors = AtlasJ::strList(member(*provenance, "surveyAuthors"));
            !authors.empty()) {
            survey = atlasText("SURVEY_AUTHORS", joined(authors, ", "));
        }
        if (const auto* l = textMember(*provenance, "licence")) {
            licence = atlasText("LICENCE", *l);
        }
    }
    const auto revision = atlasText("ATLAS_SEQ", datum != nullptr ? datum->seq : std::int64_t{0});
    std::vector<std::string> parts;
    // This list fixes the order of the parts in the line. Blank parts are skipped so that no two
    // separators meet.
    for (const std::string* part : std::initializer_list<const std::string*>{
             &source, &survey, &licence, &review, &revision}) {
        if (!trimmedSpacesTabs(*part).empty()) {
            parts.push_back(*part);
        }
    }
    return joined(parts, " · ");
}

} // namespace ostrakel::detail
