// Distances between dive sites, repeated sites, and merging new sites into the diver's list.
#include "ostrakel/places/dive_sites.hpp"

#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <set>

namespace ostrakel {

namespace {

// Holds the position arithmetic behind the site list: distances, the reading of typed coordinates,
// and the tests for valid and repeated sites. Typed text is cut into number and hemisphere tokens,
// the numbers are split evenly into two halves, and each half becomes degrees before signs, order
// and range are settled. merge builds on the rest: it names unnamed sites, compares them by id and
// distance with those already kept, and adds the valid ones. No state is shared between calls;
// unusable input yields an empty result, false or a higher skipped count.
constexpr double earthDiameterKm = 12742.0176;
// Up to this distance two sites are one whatever their names; from here to sameNameKm the names
// decide, so this has to stay the smaller value.
constexpr double sameSpotKm = 0.05;
constexpr double sameNameKm = 0.2;
constexpr std::size_t maxTextLength = 120;
constexpr double maxDepthM = 400;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

bool validPosition(double latitude, double longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 &&
           std::fabs(longitude) <= 180;
}

// ASCII only: the process locale must not change what parses.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// Degree, minute and second marks and the no-break space.
constexpr std::array<std::string_view, 6> marks{"\u00B0", "\u2032", "\u2033",
                                                "\u2019", "\u201D", "\u00A0"};

// The sign is held apart from `value`, which is never negative, so that "-0 30" can still come out
// as -0.5.
struct Token {
    enum class Kind { number, hemisphere } kind;
    double value = 0;
    bool negative = false;
    char letter = 0;
};

/// Numbers (one decimal mark, point or comma) and hemisphere letters; nothing for any other
/// letter, so that words never pass as a position.
std::optional<std::vector<Token>> tokens(std::string_view text) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A sign counts only directly before a digit; any other '-' or '+' is passed over as a
        // separator.
        const bool sign = (c == '-' || c == '+') && i + 1 < text.size() && isDigit(text[i + 1]);
        if (isDigit(c) || sign) {
            const bool negative = c == '-';
            if (sign) {
                ++i;
            }
            std::string digits;
            while (i < text.size() && isDigit(text[i])) {
                digits += text[i++];
            }
            // A decimal mark needs a digit right behind it. "44,5 33,6" gives 44.5 and 33.6, and
            // "44, 33" gives 44 and 33, but "44,33" is the single number 44.33, which
            // parseCoordinates then refuses.
            if (i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && isDigit(text[i + 1])) {
                // Either mark is stored as a point, the only one from_chars accepts whatever the
                // locale.
                digits += '.';
                ++i;
                while (i < text.size() && isDigit(text[i])) {
                    digits += text[i++];
                }
            }
            double value = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), value);
            if (error != std::errc() || end != digits.data() + digits.size()) {
                return std::nullopt;
            }
            out.push_back({Token::Kind::number, value, negative, 0});
            continue;
        }
        const char upper = upperAscii(c);
        if (upper == 'N' || upper == 'S' || upper == 'E' || upper == 'W') {
            // A letter on either side makes it part of a word: "44N" and "N44" pass, while "SE" or
            // "Nord" rejects the whole text.
            const bool alone = i + 1 >= text.size() || !isLetter(text[i + 1]);
            const bool startAlone = i == 0 || !isLetter(text[i - 1]);
            if (!alone || !startAlone) {
                return std::nullopt;
            }
            out.push_back({Token::Kind::hemisphere, 0, false, upper});
            ++i;
            continue;
        }
        if (isLetter(c)) {
            return std::nullopt;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            // Compared as whole UTF-8 sequences: the degree sign takes two bytes and the primes
            // three, and all of them must be skipped together.
            const auto mark = std::find_if(marks.begin(), marks.end(), [&](std::string_view m) {
                return text.substr(i).starts_with(m);
            });
            if (mark == marks.end()) {
                return std::nullopt; // a letter of another script: a word, not a position
            }
            i += mark->size();
            continue;
        }
        ++i; // separators and the ASCII minute and second marks
    }
    return out;
}

struct Half {
    std::vector<Token> numbers;
    char hemisphere = 0;
};

/// Degrees, or degrees with minutes (and seconds) below 60; the sign of the degrees counts.
std::optional<double> degreesOf(const std::vector<Token>& parts) {
    if (parts.empty() || parts.size() > 3) {
        return std::nullopt;
    }
    double value = parts[0].value;
    // Minutes are divided by 60 and seconds by 3600: 44 30 36 gives 44 + 0.5 + 0.01 = 44.51.
    double scale = 60;
    for (std::size_t k = 1; k < parts.size(); ++k) {
        if (parts[k].negative || parts[k].value >= 60) {
            return std::nullopt;
        }
        value += parts[k].value / scale;
        scale *= 60;
    }
    // The sign is applied to the sum, so "-44 30" is -44.5 and not -43.5.
    return parts[0].negative ? -value : value;
}

} // namespace

namespace Geo {

// Works across the 180 degree meridian without special care: 179.9 and -179.9 differ by 359.8, and
// half of that has the same squared sine as 0.1 degrees. One degree along a meridian comes to
// about 111.195 km.
double distanceKm(double latitudeA, double longitudeA, double latitudeB, double longitudeB) {
    const double dLat = radians(latitudeB - latitudeA);
    const double dLon = radians(longitudeB - longitudeA);
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(radians(latitudeA)) * std::cos(radians(latitudeB)) *
                         std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root just above 1 for opposite points, where asin would give NaN. The
    // diameter already contains the factor 2 of the haversine formula.
    return earthDiameterKm * std::asin(std::min(1.0, std::sqrt(h)));
}

std::string format(double latitude, double longitude) {
    return fmt::format("{:.5f}, {:.5f}", latitude, longitude);
}

std::optional<std::pair<double, double>> parseCoordinates(std::string_view text) {
    constexpr std::size_t maxLength = 200;
    if (text.size() > maxLength) {
        return std::nullopt;
    }
    const auto list = tokens(text);
    if (!list) {
        return std::nullopt;
    }
    std::vector<Token> numbers;
    std::vector<char> letters;
    for (const auto& token : *list) {
        if (token.kind == Token::Kind::number) {
            numbers.push_back(token);
        } else {
            letters.push_back(token.letter);
        }
    }
    // Two, four or six numbers give halves of one, two or three values. Eight pass here with four
    // each and are refused by degreesOf.
    if (letters.size() > 2 || numbers.size() < 2 || numbers.size() % 2 != 0) {
        return std::nullopt;
    }
    const std::size_t each = numbers.size() / 2;
    Half first{{numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(each)}, 0};
    Half second{{numbers.begin() + static_cast<std::ptrdiff_t>(each), numbers.end()}, 0};
    if (letters.size() == 2) {
        first.hemisphere = letters[0];
        second.hemisphere = letters[1];
    } else if (letters.size() == 1) {
        // Letters come in pairs or not at all, which is why testing first.hemisphere alone is
        // enough below.
        return std::nullopt;
    }
    auto a = degreesOf(first.numbers);
    auto b = degreesOf(second.numbers);
    if (!a || !b) {
        return std::nullopt;
    }
    const auto isLatitude = [](char h) { return h == 'N' || h == 'S'; };
    if (first.hemisphere) {
        // One letter must name a latitude and the other a longitude. A minus beside letters is
        // refused, or "-44 S" would turn positive.
        if (isLatitude(first.hemisphere) == isLatitude(second.hemisphere) || *a < 0 || *b < 0) {
            return std::nullopt;
        }
        if (first.hemisphere == 'S' || first.hemisphere == 'W') {
            *a = -*a;
        }
        if (second.hemisphere == 'S' || second.hemisphere == 'W') {
            *b = -*b;
        }
        // Swapped before the range check: "120 E 30 S" becomes -30, 120 and passes, while 120 in
        // first place would break the latitude limit.
        if (!isLatitude(first.hemisphere)) {
            std::swap(*a, *b);
        }
    }
    if (!validPosition(*a, *b)) {
        return std::nullopt;
    }
    return std::pair{*a, *b};
}

} // namespace Geo

namespace PlaceCapture {

std::optional<PlaceFix> typed(std::string_view text) {
    const auto position = Geo::parseCoordinates(text);
    if (!position) {
        return std::nullopt;
    }
    // Judged as shown: a position is kept and typed again as its five-decimal text, so what
    // rounds to 0, 0 there is no point here either.
    const auto shown = Geo::parseCoordinates(Geo::format(position->first, position->second));
    if (!shown || !PlaceFix::isPoint(shown->first, shown->second) ||
        !PlaceFix::isPoint(position->first, position->second)) {
        return std::nullopt;
    }
    // The fix keeps the unrounded position; the five-decimal form served only for the test above.
    PlaceFix fix;
    fix.source = "manual";
    fix.meaning = "typed";
    fix.latitude = position->first;
    fix.longitude = position->second;
    return fix;
}

} // namespace PlaceCapture

namespace DiveSites {

std::string coordinateLabel(const DiveSite& site) {
    return Geo::format(site.latitude, site.longitude);
}

bool isDuplicate(const DiveSite& candidate, const DiveSite& existing) {
    const double km = Geo::distanceKm(candidate.latitude, candidate.longitude, existing.latitude,
                                      existing.longitude);
    if (!std::isfinite(km) || km > sameNameKm) {
        return false;
    }
    if (km <= sameSpotKm) {
        return true;
    }
    // Empty names prove nothing: two unnamed sites 0.1 km apart are not repeats.
    return !candidate.name.empty() && lowerCased(candidate.name) == lowerCased(existing.name);
}

bool isValid(const DiveSite& site) {
    if (!validPosition(site.latitude, site.longitude)) {
        return false;
    }
    if (!graphemesAtMost(site.name, maxTextLength) ||
        !graphemesAtMost(site.region, maxTextLength)) {
        return false;
    }
    // NaN needs the isfinite test, because it would slip through both comparisons.
    if (site.maxDepthM &&
        (!std::isfinite(*site.maxDepthM) || *site.maxDepthM < 0 || *site.maxDepthM > maxDepthM)) {
        return false;
    }
    return std::isfinite(site.altitudeM);
}

std::vector<Near> near(const std::vector<DiveSite>& sites, double latitude, double longitude,
                       double radiusKm) {
    std::vector<Near> out;
    if (!validPosition(latitude, longitude)) {
        return out;
    }
    for (const auto& site : sites) {
        const double km = Geo::distanceKm(latitude, longitude, site.latitude, site.longitude);
        if (std::isfinite(km) && km <= radiusKm) {
            out.push_back({site, km});
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Near& a, const Near& b) { return a.km < b.km; });
    return out;
}

Merged merge(const std::vector<DiveSite>& existing, const std::vector<DiveSite>& add) {
    Merged out;
    std::set<Uuid> ids;
    // Existing sites are neither validated nor compared by distance. Later copies of an id are
    // dropped without counting as skipped.
    for (const auto& site : existing) {
        if (ids.insert(site.id).second) {
            out.sites.push_back(site);
        }
    }
    for (auto site : add) {
        // Named before the checks, so isDuplicate and isValid already see the coordinate text as
        // the name.
        if (site.name.empty()) {
            site.name = coordinateLabel(site);
        }
        // out.sites grows during this loop, so new sites are also compared with each other: of two
        // valid ones 30 m apart, only the first is added.
        const bool repeated =
            ids.contains(site.id) ||
            std::any_of(out.sites.begin(), out.sites.end(),
                        [&site](const DiveSite& kept) { return isDuplicate(site, kept); });
        if (!isValid(site) || repeated) {
            ++out.skipped;
            continue;
        }
        ids.insert(site.id);
        out.sites.push_back(std::move(site));
        ++out.added;
    }
    return out;
}

} // namespace DiveSites
} // namespace ostrakel
