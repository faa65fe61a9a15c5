// Language-independent lower- and upper-casing of UTF-8 texts.
#include "ostrakel/util/text_case.hpp"

#include "ostrakel/util/json_text_internal.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <limits>

namespace ostrakel {

namespace {

std::string cased(std::string_view text, bool upper) {
    if (detail::isAscii(text)) {
        std::string out(text);
        const char from = upper ? 'a' : 'A';
        const char to = upper ? 'A' : 'a';
        for (char& c : out) {
            if (c >= from && c <= from + 25) {
                c = static_cast<char>(c - from + to);
            }
        }
        return out;
    }
    // ICU counts in 32-bit offsets.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return std::string(text);
    }
    auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    if (upper) {
        unicode.toUpper(icu::Locale::getRoot());
    } else {
        unicode.toLower(icu::Locale::getRoot());
    }
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

} // namespace

std::string lowerCased(std::string_view text) {
    return cased(text, false);
}

std::string upperCased(std::string_view text) {
    return cased(text, true);
}

} // namespace ostrakel
