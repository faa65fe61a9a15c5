// Small text helpers shared by the place readers: trimming and cutting by Unicode rules.
#include "ostrakel/places/place_text_util.hpp"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace ostrakel::detail {

// Trims, splits and repairs text for the place readers, working on whole code points so that a
// multi-byte character is never cut in half. The trimming comes in two strengths: one goes through
// UTF-16 and returns a new string, the other walks the UTF-8 bytes and returns a view into the
// caller's text. No state is kept between calls.
std::string trimmedWhite(std::string_view text) {
    const auto u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    std::int32_t begin = 0;
    while (begin < u.length() && u_isUWhiteSpace(u.char32At(begin))) {
        begin = u.moveIndex32(begin, 1);
    }
    std::int32_t end = u.length();
    while (end > begin) {
        const std::int32_t previous = u.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(u.char32At(previous))) {
            break;
        }
        end = previous;
    }
    std::string out;
    u.tempSubStringBetween(begin, end).toUTF8String(out);
    return out;
}

// The result points into the argument's bytes, so the caller must keep these alive as long as the
// view is used.
std::string_view trimmedSpaces(std::string_view text) {
    const auto blankAt = [&](std::size_t at, std::size_t& length) {
        UChar32 c = 0;
        std::size_t next = at;
        U8_NEXT(text.data(), next, text.size(), c);
        length = next - at;
        // U8_NEXT gives a negative value for malformed bytes; these count as not blank and end the
        // trimming.
        return c == '\t' || (c >= 0 && u_charType(c) == U_SPACE_SEPARATOR);
    };
    std::size_t begin = 0;
    std::size_t length = 0;
    while (begin < text.size() && blankAt(begin, length)) {
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        // Steps back over continuation bytes to the start of the last character. For "a" and a
        // no-break space (61 C2 A0), end is 3 and start moves from 2 to 1.
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        // The character decoded at start must reach exactly to end; otherwise stray bytes follow
        // it and trimming stops there.
        if (!blankAt(start, length) || start + length != end) {
            break;
        }
        end = start;
    }
    return text.substr(begin, end - begin);
}

// The result holds at least one piece, even for empty text, so callers may read element 0
// unchecked; "a,,b" gives "a", "" and "b".
std::vector<std::string> splitAll(std::string_view text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string validUtf8(std::string_view bytes) {
    std::string out;
    icu::UnicodeString::fromUTF8(
        icu::StringPiece(bytes.data(), static_cast<std::int32_t>(bytes.size())))
        .toUTF8String(out);
    return out;
}

std::string queryLanguage(std::string_view language) {
    std::string out;
    for (const char c : language) {
        // Tested before each append, so "pt-BR" gives "ptB".
        if (out.size() == 3) {
            break;
        }
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace ostrakel::detail
