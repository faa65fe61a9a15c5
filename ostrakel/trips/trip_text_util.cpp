// Text helpers shared by the trip files.
#include "ostrakel/trips/trip_text_util.hpp"

#include "ostrakel/util/text_case.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace ostrakel::detail::trips {

// Measures, trims and compares UTF-8 text, going through ICU's UTF-16 strings where whole
// characters or code unit order matter. normalizeIata() builds on trimmedUnicode(), and lowerId()
// and sameId() share lowerCased(), so sets of lowered ids and direct comparisons agree.
std::size_t utf16Units(std::string_view text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        // Continuation bytes are skipped. A lead byte of 0xF0 or more starts a four-byte
        // character, which takes a surrogate pair: "é" counts one, an emoji such as U+1F600 two.
        if ((c & 0xC0) != 0x80) {
            units += (c >= 0xF0) ? 2 : 1;
        }
    }
    return units;
}

std::string trimmedUnicode(std::string_view text) {
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    int32_t begin = 0;
    int32_t end = unicode.length();
    while (begin < end && u_isUWhiteSpace(unicode.char32At(begin))) {
        // Steps by whole code points, so a surrogate pair is not split.
        begin = unicode.moveIndex32(begin, 1);
    }
    while (end > begin) {
        const int32_t previous = unicode.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(unicode.char32At(previous))) {
            break;
        }
        end = previous;
    }
    std::string out;
    unicode.tempSubStringBetween(begin, end).toUTF8String(out);
    return out;
}

std::string trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // For blank text the position would be npos, on which substr() throws.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::string normalizeIata(std::string_view text) {
    const std::string trimmed = trimmedUnicode(text);
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(trimmed.data(), static_cast<int32_t>(trimmed.size())));
    // The root locale keeps codes independent of the user's language; Turkish rules would turn "i"
    // into a dotted capital.
    unicode.toUpper(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

std::string lowerId(std::string_view text) {
    return lowerCased(text);
}

bool sameId(std::string_view a, std::string_view b) {
    if (a.size() == b.size() && a == b) {
        return true;
    }
    return lowerCased(a) == lowerCased(b);
}

bool utf16Less(std::string_view a, std::string_view b) {
    const icu::UnicodeString ua =
        icu::UnicodeString::fromUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())));
    const icu::UnicodeString ub =
        icu::UnicodeString::fromUTF8(icu::StringPiece(b.data(), static_cast<int32_t>(b.size())));
    // Compares code units, not code points: U+1F600 starts with 0xD83D and so sorts before U+FF01,
    // the reverse of UTF-8 byte order.
    return ua.compare(ub) < 0;
}

} // namespace ostrakel::detail::trips
