// The value tests every atlas layer reader shares.
#include "ostrakel/atlas/vizu_atlas_checks.hpp"

#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/patterns.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace ostrakel {

namespace AtlasJSON {

// Turns untyped JSON and loose text into checked values for the readers. The AtlasJSON accessors
// take a pointer that may be null and answer with an optional or null, so lookups can be chained
// without a test at each step. JSText supplies white-space handling and whole-text matching on
// UTF-8. The VizuAtlas checks build on both: the yes-or-no tests return a bool, while the
// structural ones throw a VizuAtlasError carrying a code and the path of the fault.
std::optional<nlohmann::json> parse(std::string_view text) {
    try {
        return parseJson(text, {.maxValues = maxValues});
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

std::optional<nlohmann::json> parseLayer(std::string_view text) {
    try {
        return parseJson(text, {.maxValues = maxValues});
    } catch (const JsonTooLargeError& error) {
        // This handler has to stand before the JsonReadError one, which in parse also takes the
        // too-large case; swapped, the reason would be lost and the caller would just get none.
        throw VizuAtlasError("too-large", error.what());
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

// The result points into the document that owns value, so it is good only while that document
// lives unchanged. Null in gives null out, which lets one lookup feed the next.
const nlohmann::json* member(const nlohmann::json* value, std::string_view key) {
    if (!value || !value->is_object()) {
        return nullptr;
    }
    const auto found = value->find(key);
    return found == value->end() ? nullptr : &*found;
}

std::optional<std::string> str(const nlohmann::json* value) {
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::optional<std::string> nonEmpty(const nlohmann::json* value) {
    auto text = str(value);
    if (text && text->empty()) {
        return std::nullopt;
    }
    return text;
}

bool isNull(const nlohmann::json* value) {
    return value && value->is_null();
}

bool isBool(const nlohmann::json* value) {
    return value && value->is_boolean();
}

std::optional<bool> boolean(const nlohmann::json* value) {
    if (!isBool(value)) {
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<std::int64_t> integer(const nlohmann::json* value) {
    if (!value) {
        return std::nullopt;
    }
    // In this library is_number_integer is also true for unsigned numbers, so they are excluded
    // here and go through the range test below instead of being read as signed directly.
    if (value->is_number_integer() && !value->is_number_unsigned()) {
        return value->get<std::int64_t>();
    }
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        // 9223372036854775807 still fits; 9223372036854775808 is one too many and gives none
        // rather than wrapping to a negative number.
        if (u > static_cast<std::uint64_t>(INT64_MAX)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(u);
    }
    if (value->is_number_float()) {
        const double v = value->get<double>();
        // The finite test comes first, since truncating infinity gives infinity again and would
        // pass as whole. 3.5 truncates to 3 and is refused, 3.0 goes on to the conversion.
        if (!std::isfinite(v) || std::trunc(v) != v) {
            return std::nullopt;
        }
        return truncatedInt64(v);
    }
    return std::nullopt;
}

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, bytes of non-ASCII text are negative; without this cast they would
        // fall under the 0x20 test and be escaped as control characters.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case 0x08:
            out += "\\b";
            break;
        case 0x09:
            out += "\\t";
            break;
        case 0x0A:
            out += "\\n";
            break;
        case 0x0C:
            out += "\\f";
            break;
        case 0x0D:
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (c < 0x20) {
                out += fmt::format("\\u{:04x}", c);
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

} // namespace AtlasJSON

namespace JSText {

// Must list the same code points as whitespaceClass, or trim and the patterns would disagree about
// what a blank is.
bool isWhitespace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool whole(std::string_view pattern, std::string_view text) {
    try {
        return Patterns::matchesWhole(pattern, text);
    } catch (const PatternTimeoutError&) {
        // Giving up counts as no match, so the date and identifier tests refuse such a text.
        // searchOrRefuse answers true in the same situation, because there a match is what leads
        // to refusal.
        return false;
    }
}

namespace {

// Decodes one scalar of valid UTF-8 at `at`; gives the scalar and its length.
std::pair<char32_t, std::size_t> decodeAt(std::string_view text, std::size_t at) {
    // The lead byte gives the length and the top bits, and each following byte adds six more. For
    // C2 A0 the length is 2 and c starts as 0x02; shifting by six and adding 0x20 gives 0xA0, the
    // no-break space.
    const auto b0 = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    char32_t c = b0;
    if (b0 >= 0xF0) {
        length = 4;
        c = b0 & 0x07u;
    } else if (b0 >= 0xE0) {
        length = 3;
        c = b0 & 0x0Fu;
    } else if (b0 >= 0xC0) {
        length = 2;
        c = b0 & 0x1Fu;
    }
    // A sequence cut off by the end of the text must not be read past it. The replacement
    // character is not white space, so trim keeps the byte, and length 1 keeps its loops moving.
    if (at + length > text.size()) {
        return {0xFFFD, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
    }
    return {c, length};
}

} // namespace

std::string trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto [c, length] = decodeAt(text, begin);
        if (!isWhitespace(c)) {
            break;
        }
        begin += length;
    }
    std::size_t end = begin;
    // Scans forward because scalars vary in length and decodeAt needs a lead byte. end moves only
    // past non-blank scalars: for " a b " begin is 1 and end stops at 4, giving "a b". A text of
    // blanks alone leaves end equal to begin, hence an empty result.
    for (std::size_t at = begin; at < text.size();) {
        const auto [c, length] = decodeAt(text, at);
        at += length;
        if (!isWhitespace(c)) {
            end = at;
        }
    }
    return std::string(text.substr(begin, end - begin));
}

} // namespace JSText

namespace VizuAtlas {

namespace {

// The caller must already have matched the text against a pattern: the range is not checked
// against its length, and the outcome of from_chars is ignored, so a part without leading digits
// would read as 0.
std::int64_t digits(std::string_view text, std::size_t at, std::size_t count) {
    std::int64_t value = 0;
    std::from_chars(text.data() + at, text.data() + at + count, value);
    return value;
}

std::string coordinatePattern() {
    const std::string w(JSText::whitespaceClass);
    // Three alternatives: a digit with a degree sign, a number with at least four decimals, and a
    // prime between digits. The first spares temperatures, so "12°C" passes while "12° N" is
    // caught; the letter counts as a unit only when no other letter follows. The look-arounds of
    // the second keep it off pieces of longer numbers: "20.1234" matches, "1234.5678" and
    // "10.1234.5" do not.
    return "[0-9]" + w + "*\u00B0(?!" + w +
           "*[C\u0421F](?![A-Za-z\u0410-\u042F\u0430-\u044F\u0401\u0451]))|(?<![0-9.,])[0-9]{1,3}[."
           ",][0-9]{4,}(?![.,]?[0-9])|"
           "[0-9]" +
           w + "*[\u2032']" + w + "*[0-9]";
}

std::string positionPattern() {
    const std::string w(JSText::whitespaceClass);
    const std::string deg = "-?[0-9]{1,3}[.,][0-9]{4,}";
    // Narrower than coordinatePattern, as a lone decimal is not enough. It takes a pair such as
    // "20.4950, -87.2580", a hemisphere letter before one decimal as in "N 20.4950", or degrees
    // with minutes as in "20° 29.5'".
    return deg + w + "*\u00B0?" + w + "*[NSEWO]?" + w + "*[,;/ ]" + w + "*[NSEWO]?" + w + "*" +
           deg + "|(?<![A-Za-z0-9_])[NSEW]" + w + "*" + deg + "|[0-9]{1,3}" + w + "*\u00B0" + w +
           "*[0-9]{1,2}(?:[.,][0-9]+)?" + w + "*['\u2032]";
}

bool searchOrRefuse(const std::string& pattern, std::string_view text) {
    try {
        return Patterns::find(pattern, text);
    } catch (const PatternTimeoutError&) {
        return true;
    }
}

} // namespace

bool validDay(std::int64_t year, std::int64_t month, std::int64_t day) {
    static constexpr std::int64_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be in range before it serves as an index into lengths.
    if (month < 1 || month > 12 || day < 1) {
        return false;
    }
    // Century years are leap only when divisible by 400: 29 February is accepted for 2000 and
    // refused for 1900.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const std::int64_t length = month == 2 && leap ? 29 : lengths[month - 1];
    return day <= length;
}

bool isDate(std::string_view text) {
    if (!JSText::whole("[0-9]{4}-[0-9]{2}-[0-9]{2}", text)) {
        return false;
    }
    // The pattern fixes where the digits stand, so the offsets hold only after it has matched.
    // "2023-02-29" has the right shape, but February 2023 has 28 days and it is refused.
    return validDay(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
}

bool isDate(const nlohmann::json* value) {
    const auto text = AtlasJSON::str(value);
    return text && isDate(*text);
}

bool isUtcDateTime(std::string_view text) {
    if (!JSText::whole("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\\.[0-9]+)?Z",
                       text)) {
        return false;
    }
    // Hours end at 23 and seconds at 59, so "24:00:00" and a leap second written as 60 are both
    // refused. The fraction is checked for shape alone.
    return validDay(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2)) &&
           digits(text, 11, 2) < 24 && digits(text, 14, 2) < 60 && digits(text, 17, 2) < 60;
}

bool isUtcDateTime(const nlohmann::json* value) {
    const auto text = AtlasJSON::str(value);
    return text && isUtcDateTime(*text);
}

bool isPartialDate(std::string_view text) {
    // Shape only: "2021-13" is accepted, "2021-1" is not.
    return JSText::whole("[0-9]{4}(-[0-9]{2}(-[0-9]{2})?)?", text);
}

bool looksLikeCoordinate(std::string_view text) {
    // Built on the first call and kept, since the pattern does not depend on the text.
    static const std::string pattern = coordinatePattern();
    return searchOrRefuse(pattern, text);
}

bool looksLikePosition(std::string_view text) {
    static const std::string pattern = positionPattern();
    return searchOrRefuse(pattern, text);
}

std::size_t scalarCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // UTF-8 continuation bytes have the form 10xxxxxx; skipping them leaves one byte per
        // scalar, so the two bytes C3 A9 count as 1.
        return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    }));
}

// Builds the error but does not throw it; the caller has to write throw in front.
VizuAtlasError fail(std::string code, std::string message) {
    return VizuAtlasError(std::move(code), std::move(message));
}

std::string label(const nlohmann::json* value) {
    const nlohmann::json* id = AtlasJSON::member(value, "id");
    if (!id) {
        return "?";
    }
    if (id->is_string()) {
        // Strings come back without quotes, and an empty id stays empty; "?" is kept for a missing
        // one.
        return id->get<std::string>();
    }
    // Any other kind: its compact JSON form, stable for a given value.
    return id->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Faults are reported in a fixed order: wrong kind, then the first missing key in the order of
// required, then an unexpected key. The returned reference is to *value itself, so it must not
// outlive the document.
const nlohmann::json& closedIn(std::string_view code, const nlohmann::json* value,
                               std::initializer_list<std::string_view> required,
                               std::initializer_list<std::string_view> optional,
                               const std::string& path) {
    if (!value || !value->is_object()) {
        throw fail(std::string(code), path + ": not an object");
    }
    for (const std::string_view key : required) {
        if (!value->contains(key)) {
            throw fail(std::string(code), path + ": missing " + std::string(key));
        }
    }
    for (const auto& item : value->items()) {
        const std::string& key = item.key();
        const auto listed = [&](std::initializer_list<std::string_view> keys) {
            return std::find(keys.begin(), keys.end(), key) != keys.end();
        };
        if (!listed(required) && !listed(optional)) {
            throw fail(std::string(code), path + ": unexpected " + key);
        }
    }
    return *value;
}

const nlohmann::json& closed(const nlohmann::json* value,
                             std::initializer_list<std::string_view> required,
                             std::initializer_list<std::string_view> optional,
                             const std::string& path) {
    return closedIn("invalid-catalog", value, required, optional, path);
}

std::vector<std::string> strList(const nlohmann::json* value, const std::string& path,
                                 bool nonEmptyList) {
    if (!value || !value->is_array()) {
        throw fail("invalid-catalog", path + ": not a list of strings");
    }
    std::vector<std::string> texts;
    for (const auto& element : *value) {
        const auto text = AtlasJSON::nonEmpty(&element);
        if (!text) {
            throw fail("invalid-catalog", path + ": not a list of strings");
        }
        texts.push_back(*text);
    }
    if (nonEmptyList && texts.empty()) {
        throw fail("invalid-catalog", path + ": empty");
    }
    // A set drops duplicates, so a smaller size reveals them: "a", "b", "a" gives 2 against 3. The
    // comparison is by exact bytes.
    if (std::set<std::string>(texts.begin(), texts.end()).size() != texts.size()) {
        throw fail("invalid-catalog", path + ": repeated");
    }
    return texts;
}

void proseCheck(std::string_view code, const nlohmann::json* value, const std::string& path) {
    // Null, a value of another kind and the empty string all become none here and share one
    // message.
    const auto text = AtlasJSON::nonEmpty(value);
    if (!text) {
        throw fail(std::string(code), path + ": text");
    }
    if (looksLikeCoordinate(*text)) {
        throw fail(std::string(code), path + ": text looks like a coordinate");
    }
}

bool isAtlasId(std::string_view text) {
    // The first character may not be a hyphen, though the last may; the empty text fails.
    return JSText::whole("[a-z0-9][a-z0-9-]*", text);
}

std::string_view dropBom(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // The three bytes are U+FEFF in UTF-8. The result is a view into the caller's text, not a
    // copy, and a second mark would stay.
    return text.starts_with(bom) ? text.substr(bom.size()) : text;
}

} // namespace VizuAtlas

} // namespace ostrakel
