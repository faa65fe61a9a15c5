// Small text and number rules shared by the atlas route operations.
#include "ostrakel/caveplan/vizu_atlas_route_internal.hpp"

#include "ostrakel/util/grapheme.hpp"

#include <unicode/uchar.h>

namespace ostrakel::detail {

namespace {

bool allAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

struct Decoded {
    UChar32 c;          ///< -1 for a malformed sequence
    std::size_t length; ///< bytes taken
};

// One UTF-8 character at `at`; a malformed sequence gives -1 and one byte.
Decoded decodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    UChar32 c = 0;
    UChar32 least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return {-1, 1};
    }
    if (text.size() - at < length) {
        return {-1, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (!isContinuation(text[at + k])) {
            return {-1, 1};
        }
        c = (c << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return {-1, 1};
    }
    return {c, length};
}

} // namespace

std::string_view trimmedBlanks(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto [c, length] = decodeAt(text, begin);
        if (c < 0 || !u_isUWhiteSpace(c)) {
            break;
        }
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // Back over at most three continuation bytes to the start of the last character.
        std::size_t start = end - 1;
        while (start > begin && end - start < 4 && isContinuation(text[start])) {
            --start;
        }
        const auto [c, length] = decodeAt(text, start);
        if (c < 0 || start + length != end || !u_isUWhiteSpace(c)) {
            break;
        }
        end = start;
    }
    return text.substr(begin, end - begin);
}

bool longerThan(std::string_view text, std::size_t limit) {
    // Every character takes at least one byte.
    if (text.size() <= limit) {
        return false;
    }
    if (allAscii(text)) {
        // In ASCII only CR LF joins two bytes into one character.
        std::size_t count = text.size();
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i - 1] == '\r' && text[i] == '\n') {
                --count;
            }
        }
        return count > limit;
    }
    return !graphemesAtMost(text, limit);
}

} // namespace ostrakel::detail
