// Finding atlas places and the parts of a place's card.
#include "ostrakel/atlas/vizu_atlas_search.hpp"

#include "ostrakel/atlas/vizu_atlas_country.hpp"
#include "ostrakel/places/place_names.hpp"
#include "ostrakel/util/json_text_internal.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <memory>

namespace ostrakel::VizuAtlas {

namespace {

// The position of a name is the value of its CardPart enumerator, so both orders must change
// together. rawValue and cardPartFrom convert by index alone and would otherwise pair parts with
// the wrong names.
constexpr std::array<std::string_view, 7> cardPartNames{"noPlans",   "actions", "plans", "schemes",
                                                        "reference", "saved",   "more"};
// Bound by position to CardFolded in the same way.
constexpr std::array<std::string_view, 6> cardFoldedNames{"plansSummary", "about", "visit",
                                                          "members",      "notes", "sources"};

// Extra names by record id. Only matchedBy consults them; matches sees just the aliases in the
// record itself.
const std::map<std::string, std::vector<std::string>, std::less<>>& searchAliases() {
    static const std::map<std::string, std::vector<std::string>, std::less<>> table{
        {"vizu-orda", {"Ордынская пещера", "Ordynskaya cave"}}};
    return table;
}

// The key is the country exactly as the catalogue spells it; a record with another spelling gets
// no extra names from here.
const std::map<std::string, std::vector<std::string>, std::less<>>& countryAliases() {
    static const std::map<std::string, std::vector<std::string>, std::less<>> table{
        {"Россия", {"Russia", "Rossiya"}}};
    return table;
}

// Texts compare as canonical equivalents.
bool same(std::string_view a, std::string_view b) {
    // The byte comparison settles the common case without normalizing. The NFC forms make a
    // precomposed letter equal to the same letter written as a base plus a combining mark.
    return a == b || ostrakel::detail::nfcText(a) == ostrakel::detail::nfcText(b);
}

// Turns UTF-8 into one element per code point, so that a search compares whole characters and not
// bytes.
std::u32string scalars(std::string_view utf8) {
    std::u32string out;
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
    for (std::int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        out.push_back(static_cast<char32_t>(c));
        // The ICU string is UTF-16, so a code point above U+FFFF takes two units and the index
        // must step over both.
        i += U16_LENGTH(c);
    }
    return out;
}

// Counts code points, so the cut never splits a UTF-8 sequence.
std::string firstCharacters(std::string_view text, std::size_t count) {
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    // moveIndex32 stops at the end of the string, so a text shorter than `count` comes back whole.
    const std::int32_t end = u.moveIndex32(0, static_cast<std::int32_t>(count));
    std::string out;
    u.tempSubString(0, end).toUTF8String(out);
    return out;
}

} // namespace

// The index is not checked, so `part` must be one of the declared enumerators.
std::string_view rawValue(CardPart part) {
    return cardPartNames[static_cast<std::size_t>(part)];
}
std::string_view rawValue(CardFolded part) {
    return cardFoldedNames[static_cast<std::size_t>(part)];
}

// The inverse of rawValue, by exact comparison: "plans" is found at index 2, which is
// CardPart::plans.
std::optional<CardPart> cardPartFrom(std::string_view raw) {
    const auto found = std::find(cardPartNames.begin(), cardPartNames.end(), raw);
    if (found == cardPartNames.end()) {
        return std::nullopt;
    }
    return static_cast<CardPart>(found - cardPartNames.begin());
}

std::optional<CardFolded> cardFoldedFrom(std::string_view raw) {
    const auto found = std::find(cardFoldedNames.begin(), cardFoldedNames.end(), raw);
    if (found == cardFoldedNames.end()) {
        return std::nullopt;
    }
    return static_cast<CardFolded>(found - cardFoldedNames.begin());
}

// Query and candidate both get a leading space, which ties a hit to the start of a word: " ord" is
// found in " big ordeal", but " deal" is not. The end stays open, so a word may be incomplete and
// the query may run on into the next one.
bool matches(const VizuAtlasRecord& record, std::string_view query) {
    const std::string q = normalize(query);
    // Tests the normalized form, so a query of which normalizing leaves nothing also matches every
    // record.
    if (q.empty()) {
        return true;
    }
    // Built by appending: g++ 12 at -O3 warns falsely on a literal plus a temporary string.
    std::string spaced = " ";
    spaced += q;
    const std::u32string needle = scalars(spaced);
    const auto holds = [&](const std::string& candidate) {
        std::string text = " ";
        text += normalize(candidate);
        return scalars(text).find(needle) != std::u32string::npos;
    };
    return holds(record.name) ||
           std::any_of(record.aliases.begin(), record.aliases.end(),
                       [&](const VizuAtlasAlias& alias) { return holds(alias.name); });
}

// Tries the fields from the most specific to the least and returns at the first hit, so a query
// that fits both region and country reports "region". Everything after the cut sees at most
// queryMax characters.
std::optional<std::string> matchedBy(const VizuAtlasRecord& record, std::string_view query) {
    const std::string cut = firstCharacters(query, queryMax);
    std::string compact;
    for (auto& token : PlaceNames::tokens(cut)) {
        compact += PlaceNames::loose(std::move(token));
    }
    // Counts code points of the joined tokens, not bytes: a single Cyrillic letter is two bytes in
    // UTF-8 but still one character, hence too short.
    if (icu::UnicodeString::fromUTF8(compact).countChar32() < 2) {
        return std::nullopt;
    }
    if (matches(record, cut) || PlaceNames::matches({record.name}, cut)) {
        return "name";
    }
    std::vector<std::string> aliases;
    for (const auto& alias : record.aliases) {
        aliases.push_back(alias.name);
    }
    if (const auto extra = searchAliases().find(record.id); extra != searchAliases().end()) {
        aliases.insert(aliases.end(), extra->second.begin(), extra->second.end());
    }
    if (PlaceNames::matches(aliases, cut)) {
        return "alias";
    }
    if (PlaceNames::matches({record.region}, cut)) {
        return "region";
    }
    std::vector<std::string> countries{record.country};
    if (const auto extra = countryAliases().find(record.country); extra != countryAliases().end()) {
        countries.insert(countries.end(), extra->second.begin(), extra->second.end());
    }
    if (PlaceNames::matches(countries, cut)) {
        return "country";
    }
    return std::nullopt;
}

std::vector<std::string> ruSorted(const std::vector<std::string>& texts) {
    return sortedIn(texts, "ru");
}

// Removes repeats before sorting and keeps the first spelling of canonically equal texts. Each
// text is compared with all those kept so far, so the cost grows with the square of the number of
// distinct texts.
std::vector<std::string> sortedIn(const std::vector<std::string>& texts,
                                  std::string_view language) {
    std::vector<std::string> unique;
    for (const auto& text : texts) {
        if (std::none_of(unique.begin(), unique.end(),
                         [&](const std::string& kept) { return same(kept, text); })) {
            unique.push_back(text);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(
        icu::StringPiece(language.data(), static_cast<std::int32_t>(language.size())), status);
    std::unique_ptr<icu::Collator> collator;
    if (U_SUCCESS(status)) {
        collator.reset(icu::Collator::createInstance(locale, status));
    }
    // Reached with a failed status for a bad language tag as well as for a collator that could not
    // be made; the order is then by plain bytes.
    if (U_FAILURE(status) || !collator) {
        std::stable_sort(unique.begin(), unique.end());
        return unique;
    }
    // Being stable, the sort leaves texts that the collator ranks as equal in the order they first
    // came in.
    std::stable_sort(unique.begin(), unique.end(), [&](const std::string& a, const std::string& b) {
        UErrorCode s = U_ZERO_ERROR;
        return collator->compareUTF8(a, b, s) == UCOL_LESS;
    });
    return unique;
}

std::vector<CountryChoice> countryChoices(const VizuAtlasCatalog& catalog,
                                          std::string_view language) {
    // The first spelling in catalogue order stands for the others: the filter matches them all.
    std::map<std::string, std::string, std::less<>> byShown;
    std::vector<std::string> shown;
    for (const auto& record : catalog.records()) {
        auto name = countryName(record.country, language);
        // emplace does nothing for a name already present, so the first catalogue spelling stays
        // and `shown` gets each name once.
        if (byShown.emplace(name, record.country).second) {
            shown.push_back(std::move(name));
        }
    }
    std::vector<CountryChoice> out;
    for (auto& name : sortedIn(shown, language)) {
        // The lookup must come before `name` is moved from. at() finds it because sortedIn only
        // returns texts taken from `shown`, and each of those is a key of the map.
        auto country = byShown.at(name);
        out.push_back({std::move(name), std::move(country)});
    }
    return out;
}

// Collects one region per matching record, repeats included, and leaves removing them to ruSorted.
std::vector<std::string> regionsFor(const VizuAtlasCatalog& catalog, std::string_view country) {
    std::vector<std::string> regions;
    for (const auto& record : catalog.records()) {
        if (country.empty() || sameCountry(record.country, country)) {
            regions.push_back(record.region);
        }
    }
    return ruSorted(regions);
}

bool planMatches(const VizuAtlasPlans* plans, std::string_view recordId, std::string_view code) {
    if (code.empty()) {
        return true;
    }
    // With a non-empty code, a missing layer or a record without an entry fails here, so choosing
    // a plan filter hides such places.
    const VizuAtlasPlansRecord* entry = plans ? plans->entry(recordId) : nullptr;
    if (!entry) {
        return false;
    }
    // The widest of the tier codes: a "geometry+depths" record passes this one as well as its own
    // code below.
    if (code == "passages") {
        return entry->tier == "geometry+depths" || entry->tier == "scaled-plan" ||
               entry->tier == "unscaled-plan";
    }
    if (code == "geometry+depths") {
        return entry->tier == "geometry+depths";
    }
    if (code == "embedded") {
        // One embedded plan is enough. The entry holds only plan ids, so each is looked up in the
        // layer, and an id with no plan there does not count.
        return std::any_of(entry->plans.begin(), entry->plans.end(), [&](const auto& e) {
            const VizuAtlasPlan* plan = plans->plan(e.planId);
            return plan && (plan->mode == "bundled" || plan->mode == "catalog-figure");
        });
    }
    // An unknown code matches nothing rather than everything.
    return false;
}

// The result holds addresses of records, not copies, so it is usable only while those records stay
// in place.
std::vector<const VizuAtlasRecord*> filter(const VizuAtlasCatalog& catalog, const Filter& f,
                                           const VizuAtlasPlans* plans) {
    std::vector<const VizuAtlasRecord*> out;
    for (const auto& record : catalog.records()) {
        // matches has to be asked as well, since matchedBy refuses queries under two letters: an
        // empty query passes every record through it, and a single letter can still find a word's
        // beginning.
        if (!matches(record, f.query) && !matchedBy(record, f.query)) {
            continue;
        }
        // Countries compare through sameCountry, so the spelling chosen in countryChoices also
        // finds the other spellings; region and type only need to be canonically equal.
        if ((!f.country.empty() && !sameCountry(record.country, f.country)) ||
            (!f.region.empty() && !same(record.region, f.region)) ||
            (!f.type.empty() && !same(record.type, f.type))) {
            continue;
        }
        if (f.ids && !f.ids->contains(record.id)) {
            continue;
        }
        if (!planMatches(plans, record.id, f.plan)) {
            continue;
        }
        out.push_back(&record);
    }
    return out;
}

std::string verificationKey(std::string_view verification) {
    if (verification == "source-referenced") {
        return "VER_SOURCE";
    }
    if (verification == "metadata-only") {
        return "VER_METADATA";
    }
    if (verification == "research-partial") {
        return "VER_PARTIAL";
    }
    if (verification == "field-verified") {
        return "VER_FIELD";
    }
    return std::string(verification);
}

std::vector<CardPart> cardParts(const VizuAtlasPlans* plans, const VizuAtlasRecord& record) {
    std::vector<CardPart> parts;
    const VizuAtlasPlansRecord* entry = plans ? plans->entry(record.id) : nullptr;
    // Without a layer it is unknown whether plans exist, so the part is not shown. The null test
    // on `entry` must stay ahead of the access to its plans.
    if (plans && (!entry || entry->plans.empty()) && record.maps.empty()) {
        parts.push_back(CardPart::noPlans);
    }
    // These six are added for every record; only noPlans depends on the data, and it goes in front
    // to keep the display order of the enum.
    for (const CardPart part : {CardPart::actions, CardPart::plans, CardPart::schemes,
                                CardPart::reference, CardPart::saved, CardPart::more}) {
        parts.push_back(part);
    }
    return parts;
}

} // namespace ostrakel::VizuAtlas
