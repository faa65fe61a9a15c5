// Text helpers shared by the trip files.
#include "ostrakel/trips/trip_text_util.hpp"

#include "ostrakel/util/text_case.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace ostrakel::detail {

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) {
            units += (c >= 0xF0) ? 2 : 1;
        }
    }
    return units;
}

std::string trimmedUnicode(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t begin = 0;
    int32_t end = length;
    while (begin < end) {
        int32_t next = begin;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) {
            break;
        }
        begin = next;
    }
    while (end > begin) {
        int32_t prev = end;
        UChar32 c = 0;
        U8_PREV(bytes, 0, prev, c);
        if (c < 0 || !u_isUWhiteSpace(c)) {
            break;
        }
        end = prev;
    }
    return std::string(text.substr(static_cast<std::size_t>(begin),
                                   static_cast<std::size_t>(end - begin)));
}

std::string trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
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
    unicode.toUpper(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

std::string lowerId(std::string_view text) { return lowerCased(text); }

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
    return ua.compare(ub) < 0;
}

} // namespace ostrakel::detail
