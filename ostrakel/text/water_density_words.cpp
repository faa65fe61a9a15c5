// The words of water density in the diver's unit system, and densities in texts rewritten to
// pounds per cubic foot.
#include "ostrakel/text/water_density_words.hpp"

#include "ostrakel/text/catalog_table.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/units_imperial_internal.hpp"
#include "ostrakel/util/numeric.hpp"

#include <array>

namespace ostrakel::WaterDensityUnits {

namespace {

constexpr TextId metricLabel{12660};
constexpr TextId imperialLabel{12661};

/// The unit words of a density in the wording, longest first.
constexpr std::array<std::string_view, 3> densityWords = {"кг/л", "kg/L", "kg/l"};
constexpr std::string_view noBreakSpace = "\u00A0";

std::string rawText(std::string_view language, TextId id) {
    const auto& table = I18n::CatalogTable::shared();
    return std::string(table.templateText(table.list(language), id));
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isWordByte(char c) {
    // Bytes of letters and digits in any script: ASCII alphanumerics and UTF-8 sequences.
    return isAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (static_cast<unsigned char>(c) & 0x80) != 0;
}

/// The length of a density unit word at the start of `rest` that does not run on into a word.
std::size_t densityWordAt(std::string_view rest) {
    for (const std::string_view word : densityWords) {
        if (rest.starts_with(word) &&
            (rest.size() == word.size() || !isWordByte(rest[word.size()]))) {
            return word.size();
        }
    }
    return 0;
}

/// Where the number that starts at `i` ends: digits with "." or "," between them.
std::size_t numberEnd(std::string_view s, std::size_t i) {
    while (i < s.size()) {
        if (isAsciiDigit(s[i])) {
            ++i;
        } else if ((s[i] == '.' || s[i] == ',') && i + 1 < s.size() && isAsciiDigit(s[i + 1])) {
            i += 2;
        } else {
            break;
        }
    }
    return i;
}

} // namespace

std::string label(UnitSystem system) {
    return rawText(I18n::language(), system == UnitSystem::imperial ? imperialLabel : metricLabel);
}

std::string imperialText(std::string_view wording, std::string_view language) {
    const std::string unit = rawText(language, imperialLabel);
    std::string out;
    out.reserve(wording.size() + 8);
    std::size_t i = 0;
    while (i < wording.size()) {
        const char c = wording[i];
        const bool free = i == 0 || !(isWordByte(wording[i - 1]) || wording[i - 1] == '.' ||
                                      wording[i - 1] == ',');
        if (isAsciiDigit(c) && free) {
            const std::size_t end = numberEnd(wording, i);
            std::string_view rest = wording.substr(end);
            std::string_view space;
            if (rest.starts_with(' ')) {
                space = rest.substr(0, 1);
            } else if (rest.starts_with(noBreakSpace)) {
                space = noBreakSpace;
            }
            const std::size_t word = densityWordAt(rest.substr(space.size()));
            const auto value =
                word > 0 ? Units::detail::numericString(wording.substr(i, end - i)) : std::nullopt;
            if (value) {
                out += I18n::localizeDecimal(fixedText(value->value * poundsPerCubicFootPerKgL, 1));
                out += space.empty() ? std::string_view(" ") : space;
                out += unit;
                i = end + space.size() + word;
                continue;
            }
            out.append(wording, i, end - i);
            i = end;
            continue;
        }
        const std::string_view before = wording.substr(0, i);
        if (before.ends_with(", ") || before.ends_with("，") || before.ends_with('(')) {
            if (const std::size_t word = densityWordAt(wording.substr(i)); word > 0) {
                out += unit;
                i += word;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace ostrakel::WaterDensityUnits
