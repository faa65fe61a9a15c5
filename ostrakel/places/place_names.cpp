// Comparison forms of place names: word tokens, loose spelling, transliteration, alias lists.
#include "ostrakel/places/place_names.hpp"

#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <set>
#include <utility>

namespace ostrakel::PlaceNames {

namespace {

// Reduces place names and typed queries to forms that can be compared across spelling, accents and
// script. Text is decomposed and lower-cased, Russian letters are respelled in Latin, the result
// is cut into tokens and each token is loosened; key runs this whole chain. matches and
// matchedName put names and query alike through key, so a change to its tables shifts both sides
// together. folded is a separate form in one piece that skips the loosening, and toCyrillic goes
// the other way with its own table.
constexpr std::size_t maxAliasLength = 120;

/// Latin spelling of the lower-case Russian letters U+0430 to U+044F, then ё.
constexpr std::array<std::string_view, 32> cyrillicLatin{
    "a", "b", "v", "g", "d", "e", "zh", "z",  "i",  "i",   "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "h", "c",  "ch", "sh", "sch", "",  "y", "",  "e", "yu", "ya"};

// An empty view and no value differ: ъ and ь are known letters that add no Latin text, while no
// value means the character is not handled here. For example ж, U+0436, is 6 past U+0430, and
// entry 6 is zh.
std::optional<std::string_view> latinOf(UChar32 c) {
    if (c >= 0x0430 && c <= 0x044F) {
        return cyrillicLatin[static_cast<std::size_t>(c - 0x0430)];
    }
    if (c == 0x0451) {
        return std::string_view("e");
    }
    return std::nullopt;
}

// Applied from top to bottom, each step on the result of the one before, so the order is part of
// the rule. If ch came before sch, sch would end as sc instead of s. With ya before ia, mariya
// goes to maria and then to mara, which is also what maria gives.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> looseSteps{{
    {"sch", "s"},
    {"sh", "s"},
    {"ch", "c"},
    {"zh", "z"},
    {"kh", "h"},
    {"ts", "c"},
    {"ya", "a"},
    {"ia", "a"},
    {"yu", "u"},
    {"iu", "u"},
    {"yo", "o"},
    {"ye", "e"},
    {"iy", "ii"},
}};

// The first entry that fits wins, so a longer spelling must stand before its own beginnings: with
// s ahead of sh, ш would never be reached.
constexpr std::array<std::pair<std::string_view, std::string_view>, 38> latinCyrillic{{
    {"shch", "щ"}, {"sch", "щ"}, {"iy", "ий"}, {"yy", "ый"}, {"zh", "ж"}, {"kh", "х"}, {"ts", "ц"},
    {"ch", "ч"},   {"sh", "ш"},  {"yu", "ю"},  {"ya", "я"},  {"yo", "ё"}, {"a", "а"},  {"b", "б"},
    {"c", "к"},    {"d", "д"},   {"e", "е"},   {"f", "ф"},   {"g", "г"},  {"h", "х"},  {"i", "и"},
    {"j", "й"},    {"k", "к"},   {"l", "л"},   {"m", "м"},   {"n", "н"},  {"o", "о"},  {"p", "п"},
    {"q", "к"},    {"r", "р"},   {"s", "с"},   {"t", "т"},   {"u", "у"},  {"v", "в"},  {"w", "в"},
    {"x", "кс"},   {"y", "ы"},   {"z", "з"},
}};

icu::UnicodeString unicodeOf(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) {
        out += part;
    }
    return out;
}

// substr stops at the end of a shorter text, which then compares unequal. An empty prefix fits
// everything.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Tries the query's tokens one by one, then run together. An empty query would pass the first test
// against a name that has tokens, so the caller has to rule it out, as matches does.
bool matchesOne(const std::vector<std::string>& query, const std::string& queryJoined,
                const std::vector<std::string>& name) {
    if (name.empty()) {
        return false;
    }
    bool every = true;
    // The order of the words does not count: "ho blue" finds Blue Hole.
    for (const auto& q : query) {
        bool found = false;
        for (const auto& n : name) {
            found = found || startsWith(n, q);
        }
        every = every && found;
    }
    if (every) {
        return true;
    }
    // Covers a query typed without the name's spaces: "bluehole" begins no single token of Great
    // Blue Hole, but the tail from its second token is bluehole.
    for (std::size_t j = 0; j < name.size(); ++j) {
        std::string tail;
        for (std::size_t k = j; k < name.size(); ++k) {
            tail += name[k];
        }
        if (startsWith(tail, queryJoined)) {
            return true;
        }
    }
    return false;
}

std::u16string utf16Of(const std::string& text) {
    const auto u = unicodeOf(text);
    return std::u16string(u.getBuffer(), static_cast<std::size_t>(u.length()));
}

/// The text decomposed (accents apart from their letters), case-folded when asked, lower-cased.
icu::UnicodeString decomposedLower(std::string_view text, bool foldCase) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString source = unicodeOf(text);
    icu::UnicodeString decomposed = U_SUCCESS(status) ? nfd->normalize(source, status) : source;
    // If normalising fails, the text goes on undecomposed and no error reaches the caller.
    if (U_FAILURE(status)) {
        decomposed = source;
    }
    if (foldCase) {
        decomposed.foldCase();
    }
    decomposed.toLower(icu::Locale::getRoot());
    return decomposed;
}

} // namespace

std::vector<std::string> tokens(std::string_view text) {
    const icu::UnicodeString decomposed = decomposedLower(text, false);
    std::vector<std::string> out;
    icu::UnicodeString current;
    const auto flush = [&] {
        if (!current.isEmpty()) {
            std::string piece;
            current.toUTF8String(piece);
            out.push_back(std::move(piece));
            current.remove();
        }
    };
    for (std::int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        // Asked before the letter test, which would keep Cyrillic letters as they are. A silent ъ
        // adds nothing but does not end the token, so подъезд stays one token, podezd.
        if (const auto latin = latinOf(c)) {
            current += unicodeOf(*latin);
            continue;
        }
        const auto type = u_charType(c);
        switch (type) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_DECIMAL_DIGIT_NUMBER:
            current.append(c);
            break;
        // Decomposition leaves accents as marks of their own. Skipping them without a flush turns
        // é into e and keeps the word whole; й arrives as и plus a breve and gives i.
        case U_NON_SPACING_MARK:
            break;
        default:
            flush();
            break;
        }
    }
    flush();
    return out;
}

std::string folded(std::string_view text) {
    // Case folding goes further than the lower-casing in tokens: ß becomes ss, so Straße and
    // STRASSE meet.
    const icu::UnicodeString decomposed = decomposedLower(text, true);
    icu::UnicodeString out;
    for (std::int32_t i = 0; i < decomposed.length();) {
        UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        // Full-width forms of ASCII are the same characters at another width.
        if (c >= 0xFF01 && c <= 0xFF5E) {
            // These forms lie 0xFEE0 above ASCII: U+FF41 becomes 0x61, a. Mapping before the tests
            // below lets full-width punctuation drop out like the plain kind.
            c = u_tolower(c - 0xFEE0);
        }
        if (const auto latin = latinOf(c)) {
            out += unicodeOf(*latin);
        } else if (u_isalpha(c) || (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0) {
            out.append(c);
        }
    }
    std::string result;
    out.toUTF8String(result);
    return result;
}

// A replacement goes into next and is seen again only by later steps. Comparing bytes is enough,
// since the patterns are ASCII and cannot match inside a multi-byte UTF-8 character. kharkov
// becomes harkov, the form that Харьков also reaches.
std::string loose(std::string_view token) {
    std::string out(token);
    for (const auto& [find, replace] : looseSteps) {
        std::string next;
        std::size_t at = 0;
        while (at < out.size()) {
            if (out.compare(at, find.size(), find) == 0) {
                next += replace;
                at += find.size();
            } else {
                next += out[at];
                ++at;
            }
        }
        out = std::move(next);
    }
    return out;
}

std::vector<std::string> key(std::string_view text) {
    std::vector<std::string> out;
    for (const auto& token : tokens(text)) {
        auto l = loose(token);
        if (!l.empty()) {
            out.push_back(std::move(l));
        }
    }
    return out;
}

bool matches(const std::vector<std::string>& names, std::string_view query) {
    const auto q = key(query);
    const std::string joinedQuery = joined(q);
    // Counted after loosening: я is spelled ya, loosens to a, and is too short to match. The test
    // also keeps an empty query away from matchesOne.
    if (graphemeCount(joinedQuery) < 2) {
        return false;
    }
    for (const auto& name : names) {
        if (matchesOne(q, joinedQuery, key(name))) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> matchedName(const std::vector<std::string>& names,
                                       std::string_view query) {
    const auto q = key(query);
    // rankOf reads q.front(), so an empty key has to leave here.
    if (q.empty()) {
        return std::nullopt;
    }
    struct Rank {
        bool startsLike;
        bool ascii;
        std::u16string units;
    };
    const auto rankOf = [&](const std::string& name) {
        const auto k = key(name);
        Rank r{!k.empty() && startsWith(k.front(), q.front()), true, utf16Of(name)};
        for (const char16_t unit : r.units) {
            r.ascii = r.ascii && unit < 0x80;
        }
        return r;
    };
    // An earlier test outranks the later ones: for "blue", Blue Hole beats Great Blue Hole at once
    // because its first token fits. Length is counted in UTF-16 units, not bytes.
    const auto better = [](const Rank& a, const Rank& b) {
        if (a.startsLike != b.startsLike) {
            return a.startsLike;
        }
        if (a.ascii != b.ascii) {
            return a.ascii;
        }
        if (a.units.size() != b.units.size()) {
            return a.units.size() < b.units.size();
        }
        return a.units < b.units;
    };
    std::optional<std::string> best;
    Rank bestRank{};
    for (const auto& name : names) {
        if (!matches({name}, query)) {
            continue;
        }
        auto rank = rankOf(name);
        if (!best || better(rank, bestRank)) {
            best = name;
            bestRank = std::move(rank);
        }
    }
    return best;
}

std::vector<std::string> aliasesOf(std::string_view name, const std::vector<std::string>& raw) {
    // Seeded with the main name, which is how that name stays out of the list.
    std::set<std::string> seen{lowerCased(detail::trimmedWhite(name))};
    std::vector<std::string> out;
    for (const auto& text : raw) {
        for (const auto& piece : detail::splitAll(text, ';')) {
            // Cut before the comparison, so two pieces that differ only past the limit count as
            // one. The first spelling met is kept with its own case.
            const std::string cut = firstGraphemes(detail::trimmedWhite(piece), maxAliasLength);
            if (cut.empty() || !seen.insert(lowerCased(cut)).second) {
                continue;
            }
            out.push_back(cut);
            if (out.size() == maxAliases) {
                return out;
            }
        }
    }
    return out;
}

std::optional<std::string> toCyrillic(std::string_view text) {
    const std::string lower = lowerCased(text);
    const auto u = unicodeOf(lower);
    bool latin = false;
    // The whole text is checked before anything is written, so a single Cyrillic letter refuses
    // mixed text.
    for (std::int32_t i = 0; i < u.length();) {
        const UChar32 c = u.char32At(i);
        i += U16_LENGTH(c);
        if (c >= 0x0400 && c <= 0x04FF) {
            return std::nullopt;
        }
        latin = latin || (c >= 'a' && c <= 'z');
    }
    if (!latin) {
        return std::nullopt;
    }
    std::string out;
    std::size_t at = 0;
    while (at < lower.size()) {
        bool done = false;
        for (const auto& [from, to] : latinCyrillic) {
            if (lower.compare(at, from.size(), from) == 0) {
                out += to;
                at += from.size();
                done = true;
                break;
            }
        }
        // A character without an entry, such as a space or a digit, is copied byte by byte and
        // stays intact.
        if (!done) {
            out += lower[at];
            ++at;
        }
    }
    return out;
}

} // namespace ostrakel::PlaceNames
