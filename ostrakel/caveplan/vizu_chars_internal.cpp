// Code-point level helpers of the cave-profile texts: white space, trimming, word characters.
#include "ostrakel/caveplan/vizu_chars_internal.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace ostrakel::detail {

// Decodes, encodes, classifies and measures Unicode characters in UTF-8 text. nextChar turns the
// bytes at an index into one code point and moves the index on; the boundary test and the UTF-16
// count are built on it. The space, blank, word and digit tests settle ASCII by plain comparison
// and ask ICU only from 0x80 up.
char32_t nextChar(std::string_view text, std::size_t& i) {
    const std::int32_t c = nextCodePoint(text, i);
    return c < 0 ? char32_t{0xFFFD} : static_cast<char32_t>(c);
}

// The length follows from the value: U+00E9 is below 0x800, so it gives 0xC3 (0xC0 | 3) and 0xA9
// (0x80 | 0x29).
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isSpaceChar(char32_t c) {
    if (c < 0x80) {
        return c == ' ' || (c >= 0x09 && c <= 0x0D);
    }
    return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0;
}

bool isBlankChar(char32_t c) {
    if (c < 0x80) {
        return c == ' ' || c == '\t';
    }
    // The category includes the no-break space U+00A0 but not U+2028, U+2029 or U+0085, which are
    // line breaks.
    return u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

bool isLineTerminator(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isWordChar(char32_t c) {
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    }
    const auto cp = static_cast<UChar32>(c);
    // The two zero-width joiners are format characters, which the category mask below would miss.
    if (c == 0x200C || c == 0x200D || u_hasBinaryProperty(cp, UCHAR_ALPHABETIC)) {
        return true;
    }
    const auto mask = U_GET_GC_MASK(cp);
    return (mask & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0;
}

bool boundaryAfterWord(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return true;
    }
    // at is a by-value copy, so decoding does not move the caller's index.
    const char32_t c = nextChar(text, at);
    const auto cp = static_cast<UChar32>(c);
    // Such a character belongs to the word before it. Without this test a soft hyphen, U+00AD,
    // would count as a boundary.
    if (c >= 0x80 &&
        (u_hasBinaryProperty(cp, UCHAR_GRAPHEME_EXTEND) || u_charType(cp) == U_FORMAT_CHAR)) {
        return false;
    }
    return !isWordChar(c);
}

bool isDigitChar(char32_t c) {
    if (c < 0x80) {
        return c >= '0' && c <= '9';
    }
    return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

bool isBlank(std::string_view text) {
    return trimBlanks(text).empty();
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            ++units;
            continue;
        }
        const char32_t c = nextChar(text, i);
        // Code points from 0x10000 up need a surrogate pair: "a" followed by U+1F600 counts 1 + 2
        // = 3 units.
        units += c >= 0x10000 ? 2 : 1;
    }
    return units;
}

} // namespace ostrakel::detail
