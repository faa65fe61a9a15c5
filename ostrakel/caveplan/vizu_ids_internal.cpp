// Matching the identifiers that link cave records: texts compared without regard to case.
#include "ostrakel/caveplan/vizu_ids_internal.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ostrakel::detail {

namespace {

// Compares and lower-cases identifier texts, working byte by byte when the input is all ASCII and
// through ICU's Unicode strings otherwise.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Bytes outside A to Z pass unchanged, and unlike std::tolower the result does not depend on the C
// locale.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

icu::UnicodeString unicode(std::string_view text) {
    // ICU indexes with 32-bit integers; identifiers never come near that.
    const auto size = std::min<std::size_t>(text.size(), std::numeric_limits<int32_t>::max());
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(size)));
}

} // namespace

bool sameIdText(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) {
        // The size test must come first, since std::equal reads as many characters from b as a
        // has.
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](char x, char y) { return asciiLower(x) == asciiLower(y); });
    }
    // Sizes are not compared here because folding can change the length: "ß" matches "SS".
    return unicode(a).caseCompare(unicode(b), U_FOLD_CASE_DEFAULT) == 0;
}

std::string lowerIdText(std::string_view text) {
    if (isAscii(text)) {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(), asciiLower);
        return out;
    }
    std::string out;
    // A fixed locale keeps the result the same in every language; Turkish rules would turn "I"
    // into "ı".
    unicode(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

} // namespace ostrakel::detail
