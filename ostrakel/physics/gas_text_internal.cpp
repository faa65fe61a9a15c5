// Unicode helpers of the gas and rebreather texts: scanning, trimming and lower-casing.
#include "ostrakel/physics/gas_text_internal.hpp"

#include "ostrakel/util/text_case.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>

namespace ostrakel::detail {

namespace {

// ICU counts in 32-bit offsets; longer texts are no names or currencies and are left as they are.
constexpr std::size_t maxBytes = std::numeric_limits<std::int32_t>::max();

// The sign test keeps the negative value of a malformed sequence away from ICU and lets such bytes
// count as text to keep.
bool isBlank(UChar32 c) {
    return c == '\t' || (c >= 0 && u_charType(c) == U_SPACE_SEPARATOR);
}

// Scans forward only, so UTF-8 never has to be decoded backwards. The result is a view into the
// caller's bytes, and it is empty when every character is dropped.
template <class Pred> std::string_view trim(std::string_view text, Pred drop) {
    if (text.size() > maxBytes) {
        return text;
    }
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!drop(nextCodePoint(text, next))) {
            break;
        }
        begin = next;
    }
    std::size_t end = begin;
    for (std::size_t i = begin; i < text.size();) {
        if (!drop(nextCodePoint(text, i))) {
            // i already stands past the character just kept. For "  a b " begin is 2 and end moves
            // to 3, then to 5, which leaves "a b" with its inner blank.
            end = i;
        }
    }
    return text.substr(begin, end - begin);
}

} // namespace

std::int32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    auto at = static_cast<std::int32_t>(i);
    UChar32 c = 0;
    // The macro reads a byte before it compares with the length, so i must be below the text's
    // size on entry.
    U8_NEXT(bytes, at, length, c);
    i = static_cast<std::size_t>(at);
    return c;
}

bool isWhiteSpace(std::int32_t c) {
    return c >= 0 && u_isUWhiteSpace(c);
}

std::string_view trimWhitespace(std::string_view text) {
    return trim(text, isWhiteSpace);
}

std::string_view trimBlanks(std::string_view text) {
    return trim(text, isBlank);
}

std::string lowercased(std::string_view text) {
    return lowerCased(text);
}

} // namespace ostrakel::detail
