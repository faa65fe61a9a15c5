// Figures kept on one line with their units in composed documents.
#include "ostrakel/text/figure_spaces.hpp"

#include "ostrakel/text/units.hpp"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ostrakel::FigureSpaces {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Whether the blank at `at` follows a figure of its own: digits with their decimal and group
/// signs, not the end of a name such as "T1".
bool standsAlone(std::string_view text, std::size_t at) {
    if (at == 0 || !isDigit(text[at - 1])) {
        return false;
    }
    std::size_t from = at;
    while (from > 0 &&
           (isDigit(text[from - 1]) || text[from - 1] == '.' || text[from - 1] == ',')) {
        --from;
    }
    if (from == 0) {
        return true;
    }
    const auto before = static_cast<unsigned char>(text[from - 1]);
    return !((before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z') || before == '_');
}

/// The code point of the UTF-8 sequence at `at`; 0 at the end or on a broken sequence.
char32_t codePointAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data() + at);
    // One sequence is at most four bytes.
    const auto length = static_cast<int32_t>(std::min<std::size_t>(text.size() - at, 4));
    int32_t i = 0;
    UChar32 cp = 0;
    U8_NEXT(bytes, i, length, cp);
    return cp < 0 ? 0 : static_cast<char32_t>(cp);
}

/// A letter of the alphabetic scripts the labels are written in: a label followed by one is
/// the start of a longer word. Ideographs do not count, for a Chinese unit runs straight on.
bool isWordLetter(char32_t cp) {
    return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') || (cp >= U'0' && cp <= U'9') ||
           (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) || (cp >= 0x370 && cp <= 0x52F);
}

/// The unit labels of the interface language in either unit system, and the minute label.
std::vector<std::string> labels() {
    std::vector<std::string> out{Units::minuteLabel()};
    for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
        for (const UnitQuantity quantity : allUnitQuantities) {
            out.push_back(Units::label(quantity, system));
        }
    }
    std::erase_if(out, [](const std::string& l) { return l.empty(); });
    return out;
}

} // namespace

std::string bound(std::string_view text) {
    const std::vector<std::string> units = labels();
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' && standsAlone(text, i)) {
            const std::string_view rest = text.substr(i + 1);
            const bool unit = std::ranges::any_of(units, [&](const std::string& label) {
                return rest.starts_with(label) && !isWordLetter(codePointAt(rest, label.size()));
            });
            if (unit) {
                out += noBreak;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace ostrakel::FigureSpaces
