// Cutting texts by the characters a reader sees, not by bytes or code points.
#include "ostrakel/util/grapheme.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace ostrakel {

std::string firstGraphemes(std::string_view utf8, std::size_t count) {
    // Every character takes at least one byte, so a text this short needs no cut.
    if (utf8.size() <= count) {
        return std::string(utf8);
    }
    // ICU indexes with 32-bit integers; no text we cut comes near that.
    constexpr std::size_t icuMax = std::numeric_limits<int32_t>::max();
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(std::min(utf8.size(), icuMax))));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    std::string out;
    if (U_FAILURE(status) || !breaks) {
        // Without break rules, fall back to code points: still never a split sequence.
        const int32_t end = text.moveIndex32(0, static_cast<int32_t>(std::min(count, icuMax)));
        text.tempSubString(0, end).toUTF8String(out);
        return out;
    }
    breaks->setText(text);
    int32_t end = breaks->first();
    for (std::size_t taken = 0; taken < count; ++taken) {
        const int32_t next = breaks->next();
        if (next == icu::BreakIterator::DONE) {
            break;
        }
        end = next;
    }
    text.tempSubString(0, end).toUTF8String(out);
    return out;
}

namespace {

/// Characters of a text shorter than 2^31 bytes, counting stops past `limit`.
std::size_t countUpTo(std::string_view utf8, std::size_t limit) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !breaks) {
        return static_cast<std::size_t>(text.countChar32());
    }
    breaks->setText(text);
    breaks->first();
    std::size_t count = 0;
    while (count <= limit && breaks->next() != icu::BreakIterator::DONE) {
        ++count;
    }
    return count;
}

constexpr std::size_t icuMax = std::numeric_limits<int32_t>::max();

} // namespace

bool graphemesAtMost(std::string_view utf8, std::size_t limit) {
    // Every character takes at least one byte.
    if (utf8.size() <= limit) {
        return true;
    }
    if (utf8.size() > icuMax) {
        return false;
    }
    return countUpTo(utf8, limit) <= limit;
}

std::size_t graphemeCount(std::string_view utf8) {
    const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // ASCII has no combining sequences except CR LF, which plain-text columns never hold.
    if (ascii && utf8.find("\r\n") == std::string_view::npos) {
        return utf8.size();
    }
    return countUpTo(utf8.substr(0, std::min(utf8.size(), icuMax)),
                     std::numeric_limits<std::size_t>::max() - 1);
}

std::vector<std::string> splitGraphemes(std::string_view utf8) {
    std::vector<std::string> out;
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(std::min(utf8.size(), icuMax))));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !breaks) {
        for (int32_t at = 0; at < text.length();) {
            const int32_t next = text.moveIndex32(at, 1);
            out.emplace_back();
            text.tempSubString(at, next - at).toUTF8String(out.back());
            at = next;
        }
        return out;
    }
    breaks->setText(text);
    int32_t at = breaks->first();
    for (int32_t next = breaks->next(); next != icu::BreakIterator::DONE; next = breaks->next()) {
        out.emplace_back();
        text.tempSubString(at, next - at).toUTF8String(out.back());
        at = next;
    }
    return out;
}

std::size_t characterWidth(std::string_view character) {
    if (character.empty()) {
        return 0;
    }
    if (static_cast<unsigned char>(character.front()) < 0x80) {
        return 1;
    }
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(
        character.data(), static_cast<int32_t>(std::min<std::size_t>(character.size(), 16))));
    const auto width = static_cast<UEastAsianWidth>(
        u_getIntPropertyValue(text.char32At(0), UCHAR_EAST_ASIAN_WIDTH));
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

std::size_t displayWidth(std::string_view utf8) {
    const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        return graphemeCount(utf8);
    }
    std::size_t width = 0;
    for (const auto& character : splitGraphemes(utf8)) {
        width += characterWidth(character);
    }
    return width;
}

} // namespace ostrakel
