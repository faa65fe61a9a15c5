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

/// Pounds per cubic foot in one gram per litre.
constexpr double poundsPerCubicFootPerGramL = poundsPerCubicFootPerKgL / 1000;

/// A unit word of a density in the wording and how its numbers become pounds per cubic foot.
struct DensityWord {
    std::string_view text;
    double factor;
    /// Gas densities are a few tenths of a pound per cubic foot: three decimals keep the
    /// tenths of a gram per litre that the limits are written in apart.
    int digits;
};

constexpr DensityWord kgL(std::string_view text) {
    return {text, poundsPerCubicFootPerKgL, 1};
}
constexpr DensityWord gL(std::string_view text) {
    return {text, poundsPerCubicFootPerGramL, 3};
}

/// Longest first; the kilogram words come before the gram words they end with.
constexpr std::array<DensityWord, 8> densityWords = {kgL("кг/л"),     kgL("kg/L"), kgL("kg/l"),
                                                     gL("公克/公升"), gL("克/升"), gL("г/л"),
                                                     gL("g/L"),       gL("g/l")};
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

/// The density unit word at the start of `rest` that does not run on into a word.
const DensityWord* densityWordAt(std::string_view rest) {
    for (const DensityWord& word : densityWords) {
        if (rest.starts_with(word.text) &&
            (rest.size() == word.text.size() || !isWordByte(rest[word.text.size()]))) {
            return &word;
        }
    }
    return nullptr;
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
            const DensityWord* word = densityWordAt(rest.substr(space.size()));
            const auto value =
                word ? Units::detail::numericString(wording.substr(i, end - i)) : std::nullopt;
            if (value) {
                // The decimal sign of the wording, which need not be the interface's.
                out += I18n::localizeDecimalIn(
                    language, writtenFixedText(value->value * word->factor, word->digits));
                out += space.empty() ? std::string_view(" ") : space;
                out += unit;
                i = end + space.size() + word->text.size();
                continue;
            }
            out.append(wording, i, end - i);
            i = end;
            continue;
        }
        const std::string_view before = wording.substr(0, i);
        if (before.ends_with(", ") || before.ends_with("，") || before.ends_with('(')) {
            if (const DensityWord* word = densityWordAt(wording.substr(i))) {
                out += unit;
                i += word->text.size();
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace ostrakel::WaterDensityUnits
