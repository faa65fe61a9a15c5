// Ruler lengths read from the scale text printed on a cave plan.
#include "ostrakel/atlas/vizu_atlas_map_sheets.hpp"

#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/patterns.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>

namespace ostrakel::VizuAtlasMap {

namespace {

// Reads ruler lengths out of free scale text by cutting it into ever smaller pieces. The text is
// split at semicolons, slashes and the word "and", parts about heights, depths or figures in
// section are dropped whole, and the rest is split at commas. Each piece can add one offer, made
// of its first unit and its largest number, to a list shared by all pieces, which keeps the order
// of appearance and turns away repeats.
constexpr std::string_view partSplit = R"((?i)[;/]|\band\b)";
constexpr std::string_view notARuler =
    R"((?i)\b(vertical|depth|elevation|altitude|above|below|perspective|profile|section)\b)";
// Blanked out before numbers are read, so that the 120 of "page 120: 0-50 m" cannot win as the
// largest number.
constexpr std::string_view figRx = R"((?i)\b(fig(ure)?s?\.?|p\.|pp\.|page)\s*\d+\s*:?)";
constexpr std::string_view unitRx =
    R"((?i)\b(kilometers?|kilometres?|km|meters?|metres?|m|feet|foot|ft|miles?|mi)\b)";
constexpr std::string_view numRx = R"(\d+(?:[.,]\d+)?)";

struct Unit {
    std::string_view symbol;
    double metres;
};

// Folds every spelling to one symbol, which lets "100 feet" and "100 ft" count as the same offer
// later on.
std::optional<Unit> factor(std::string_view word) {
    const std::string w = lowerCased(word);
    for (const std::string_view m : {"m", "meter", "meters", "metre", "metres"}) {
        if (w == m) {
            return Unit{"m", 1};
        }
    }
    for (const std::string_view k : {"km", "kilometer", "kilometers", "kilometre", "kilometres"}) {
        if (w == k) {
            return Unit{"km", 1000};
        }
    }
    for (const std::string_view f : {"ft", "foot", "feet"}) {
        if (w == f) {
            return Unit{"ft", 0.3048};
        }
    }
    for (const std::string_view mi : {"mi", "mile", "miles"}) {
        if (w == mi) {
            return Unit{"mi", 1609.344};
        }
    }
    return std::nullopt;
}

// An empty text is blank too. A lone line break is not, but it ends without offers because it
// holds no unit.
bool blank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

void readPiece(const std::string& piece, std::vector<Offer>& offers) {
    const std::string text = Patterns::replaceAll(figRx, piece, " ");
    const auto unit = Patterns::firstMatch(unitRx, text);
    if (!unit) {
        return;
    }
    const auto found = factor(unit->groups.front());
    if (!found) {
        return;
    }
    // Stays unset until a number above zero reads, so "0 m" offers nothing. A bar marked "0 10 20
    // m" gives 20.
    std::optional<double> largest;
    std::string rest = text;
    while (const auto number = Patterns::firstMatch(numRx, rest)) {
        std::string digits = number->groups.front();
        std::ranges::replace(digits, ',', '.');
        // Digits of other scripts match the pattern but do not read.
        if (const auto value = parseDouble(digits); value && *value > 0) {
            largest = std::max(largest.value_or(*value), *value);
        }
        rest = number->after;
    }
    if (!largest) {
        return;
    }
    const bool repeated = std::ranges::any_of(
        offers, [&](const Offer& o) { return o.unit == found->symbol && o.value == *largest; });
    if (!repeated) {
        // Rounds to whole centimetres: 10 ft is 3.048 m, becomes 305 after scaling and is stored
        // as 3.05.
        offers.push_back(Offer{*largest, std::string(found->symbol),
                               roundHalfAway(found->metres * *largest * 100) / 100});
    }
}

} // namespace

std::vector<Offer> scaleOffers(const std::optional<std::string>& text) {
    if (!text || blank(*text)) {
        return {};
    }
    std::vector<Offer> offers;
    try {
        for (const auto& part : Patterns::split(partSplit, *text)) {
            // Checked before the comma split, so "vertical 10 m, 20 m" loses both lengths and not
            // just the first.
            if (Patterns::find(notARuler, part)) {
                continue;
            }
            std::size_t start = 0;
            for (;;) {
                const auto comma = part.find(',', start);
                readPiece(part.substr(start, comma == std::string::npos ? std::string::npos
                                                                        : comma - start),
                          offers);
                if (comma == std::string::npos) {
                    break;
                }
                start = comma + 1;
            }
        }
    } catch (const PatternTimeoutError&) {
        return {}; // a pathological scale text offers no ruler rather than a wrong one
    }
    return offers;
}

} // namespace ostrakel::VizuAtlasMap
