// A place read out of shared text: map links of the common services, "geo:" addresses and
// coordinates written out in the text, with the place's name from a line of its own.
#include "ostrakel/places/shared_location.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/patterns.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ostrakel::SharedLocation {

namespace {

// Turns free text or a single link into a place. parse gathers the links, tries them one after
// another through pointOf, falls back to coordinates in the words around them, and last of all
// hands back a short link for the caller to open. pointOf decodes a link and reads a "geo:"
// address itself; for web links it leaves the choice of query key, fragment or path pattern to
// pointOfService, which goes by host. The helpers share no state beyond their arguments, and the
// public functions turn a thrown Error into an empty answer.
constexpr std::string_view urlPattern =
    R"((?i)https?://[^\s<>"'«»]+|geo:[^\s(<>"'«»]+(?:\([^)\n]*\))?)";
// Reads a pair at the start of a value and ignores what follows, so "27.81,34.31,17z" still gives
// 27.81 and 34.31. The `\+?` takes a plus that stands for a space, as in "27.81,+-34.31". The
// closing lookahead keeps the second number from ending inside a longer one: "12.5,1234" gives no
// match instead of 12.5 and 123.
constexpr std::string_view pairPattern =
    R"(^\s*(?:loc:)?\s*([-+]?\d{1,3}(?:\.\d+)?)\s*,\s*\+?([-+]?\d{1,3}(?:\.\d+)?)(?![\d.]))";
constexpr std::string_view coordLikePattern = R"(^[-+\d\s.,°'′″"NSEWnsew]+$)";
constexpr std::string_view decimalOrDegreePattern = R"(\d[.,]\d|°)";
// Both numbers need three decimals or more, so "2.5, 3.5" in a sentence is not taken for a
// position. The lookarounds keep a match from starting or ending inside a longer number.
constexpr std::string_view inlinePairPattern =
    R"((?<![\d.])([-+]?\d{1,2}\.\d{3,})\s*,\s*([-+]?\d{1,3}\.\d{3,})(?![\d.]))";
constexpr std::string_view inlineDmsPattern =
    R"([NSns]?\s*\d{1,3}\s*°\s*(?:\d{1,2}(?:[.,]\d+)?\s*['′]\s*)?(?:\d{1,2}(?:[.,]\d+)?\s*(?:"|″|'')\s*)?[NSns]?\s*[,;]?\s*[EWew]?\s*\d{1,3}\s*°\s*(?:\d{1,2}(?:[.,]\d+)?\s*['′]\s*)?(?:\d{1,2}(?:[.,]\d+)?\s*(?:"|″|'')\s*)?[EWew]?)";
constexpr std::string_view hostPattern = R"((?i)^https?://([^/?#:]+))";
constexpr std::string_view labelPattern = R"(\(([^)]*)\))";
// The first number is matched but not captured: "#map=14/27.81/34.31" gives the groups 27.81 and
// 34.31.
constexpr std::string_view fragmentPattern =
    R"(#map=\d+(?:\.\d+)?/([-+]?\d{1,3}(?:\.\d+)?)/([-+]?\d{1,3}(?:\.\d+)?))";
constexpr std::string_view markersPattern =
    R"(!3d([-+]?\d{1,3}(?:\.\d+)?)!4d([-+]?\d{1,3}(?:\.\d+)?))";
constexpr std::string_view atPattern = R"(/@([-+]?\d{1,3}(?:\.\d+)?),([-+]?\d{1,3}(?:\.\d+)?))";
constexpr std::string_view pathPattern =
    R"(/(?:search|place|dir)/([-+]?\d{1,3}(?:\.\d+)?)\s*,\s*\+?([-+]?\d{1,3}(?:\.\d+)?))";
constexpr std::string_view placeNamePattern = R"(/place/([^/@?]+))";

// The services' published link forms.
constexpr std::string_view yandexName = "yandex.";
constexpr std::string_view yandexShort = "ya.ru";
constexpr std::string_view osmName = "openstreetmap.";
constexpr std::string_view osmShort = "osm.org";
constexpr std::string_view appleDomain = "apple.com";
constexpr std::string_view googleAppShort = "maps.app.goo.gl";
constexpr std::string_view googleShort = "goo.gl";
constexpr std::string_view googleTwoLetter = "g.co";
constexpr std::string_view twoGisShort = "go.2gis.com";

/// Links looked at in one text; more is no message a person shares.
constexpr std::size_t maxLinks = 64;

// Besides the ranges, exactly 0,0 is refused: links such as "geo:0,0?q=..." use it as a
// placeholder, and the readers must then go on to the next source.
bool isPoint(double latitude, double longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 &&
           std::fabs(longitude) <= 180 && !(latitude == 0 && longitude == 0);
}

std::optional<Patterns::Match> first(std::string_view pattern, std::string_view text) {
    return Patterns::firstMatch(pattern, text);
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Expects a pattern whose first two groups are latitude and longitude, in that order; a pattern
// that captures anything before them would shift both.
std::optional<std::pair<double, double>> groupsPair(const Patterns::Match& m) {
    const auto a = parseDouble(m.groups[1]);
    const auto b = parseDouble(m.groups[2]);
    if (!a || !b || !isPoint(*a, *b)) {
        return std::nullopt;
    }
    return std::pair{*a, *b};
}

// The range check comes after the swap, since the limits differ: "139.7,35.6" read longitude first
// is latitude 35.6, while read the other way 139.7 is beyond 90 and gives nothing.
std::optional<std::pair<double, double>> pairOf(const std::optional<std::string>& value,
                                                bool longitudeFirst) {
    if (!value) {
        return std::nullopt;
    }
    const auto m = first(pairPattern, *value);
    if (!m) {
        return std::nullopt;
    }
    const auto a = parseDouble(m->groups[1]);
    const auto b = parseDouble(m->groups[2]);
    if (!a || !b) {
        return std::nullopt;
    }
    const double latitude = longitudeFirst ? *b : *a;
    const double longitude = longitudeFirst ? *a : *b;
    if (!isPoint(latitude, longitude)) {
        return std::nullopt;
    }
    return std::pair{latitude, longitude};
}

// The order of `keys` decides, not the order in the link, and the first key present ends the
// search whatever its value is. A "#" may precede a key too, so parameters in the fragment are
// found.
std::optional<std::string> param(std::string_view link,
                                 std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        // The key is quoted with \Q and \E because "whatshere[point]" would otherwise have its
        // brackets read as a character class.
        const std::string pattern = "(?i)[?&#]\\Q" + std::string(key) + "\\E=([^&#]*)";
        if (const auto m = first(pattern, link)) {
            return m->groups[1];
        }
    }
    return std::nullopt;
}

/// Percent escapes decoded; the text unchanged when an escape is broken or the bytes decoded
/// are no UTF-8.
std::string percentDecoded(const std::string& text) {
    return detail::percentDecoded(text).value_or(text);
}

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

/// Lines split at every line break; a carriage return and line feed pair breaks once.
std::vector<std::string> linesOf(const std::string& text) {
    // Starts with one empty line, so callers get at least one entry even for an empty text, and
    // `out.back()` is valid from the first character on.
    std::vector<std::string> out(1);
    for (const auto& g : splitGraphemes(text)) {
        char32_t c = 0;
        const auto b = static_cast<unsigned char>(g[0]);
        if (g == "\r\n" || b == '\n' || b == '\r' || b == '\v' || b == '\f') {
            c = U'\n';
        } else if (g == "\u0085") {
            c = 0x85;
        } else if (g == "\u2028") {
            c = 0x2028;
        } else if (g == "\u2029") {
            c = 0x2029;
        }
        if (isLineBreak(c)) {
            out.emplace_back();
        } else {
            out.back() += g;
        }
    }
    return out;
}

// Repeats until a pass strips nothing, as removing a mark can bare a blank or another mark. "- :
// Blue Hole |" loses "-" and "|" in the first pass, ":" in the second, and the third only trims
// the blank left over. A line of marks alone ends up empty.
std::string trimmedDecorations(std::string line) {
    static constexpr std::array<std::string_view, 6> marks{"-", "\u2013", "\u2014",
                                                           ":", "\u00b7", "|"};
    for (bool changed = true; changed;) {
        changed = false;
        line = detail::trimmedWhite(line);
        for (const auto mark : marks) {
            if (line.starts_with(mark)) {
                line.erase(0, mark.size());
                changed = true;
            }
            if (line.ends_with(mark)) {
                line.erase(line.size() - mark.size());
                changed = true;
            }
        }
    }
    return line;
}

std::optional<std::string> nameFrom(std::string text, const std::vector<std::string>& links) {
    for (const auto& link : links) {
        detail::replaceAll(text, link, "\n");
    }
    for (const auto& raw : linesOf(text)) {
        const auto line = trimmedDecorations(raw);
        // Passes over lines that are empty or one character long, lines that read as coordinates,
        // and lines built only from digits, signs and compass letters, such as the date
        // "12.05.2021".
        if (graphemesAtMost(line, 1) || Geo::parseCoordinates(line) ||
            Patterns::find(coordLikePattern, line)) {
            continue;
        }
        return firstGraphemes(line, maxNameChars);
    }
    return std::nullopt;
}

std::optional<std::pair<double, double>> fromPlainText(const std::string& text) {
    for (const auto& line : linesOf(text)) {
        // Without a decimal number or a degree sign a line never reaches the coordinate parser, so
        // whole numbers such as "12, 34" are not taken for a position.
        if (!Patterns::find(decimalOrDegreePattern, line)) {
            continue;
        }
        if (const auto p = Geo::parseCoordinates(detail::trimmedWhite(line));
            p && isPoint(p->first, p->second)) {
            return p;
        }
    }
    // Reached when no whole line is a position: now the pair may stand in the middle of a
    // sentence, and line ends no longer matter.
    if (const auto m = first(inlinePairPattern, text)) {
        return groupsPair(*m);
    }
    if (const auto m = first(inlineDmsPattern, text)) {
        // The pattern only finds the stretch of text; degrees, minutes and compass letters are
        // worked out by the parser from the whole match.
        if (const auto p = Geo::parseCoordinates(m->groups[0]); p && isPoint(p->first, p->second)) {
            return p;
        }
    }
    return std::nullopt;
}

std::string cleaned(std::string link) {
    while (!link.empty() && std::string_view(".,;!?").find(link.back()) != std::string_view::npos) {
        link.pop_back();
    }
    const auto opening = std::count(link.begin(), link.end(), '(');
    const auto closing = std::count(link.begin(), link.end(), ')');
    if (opening < closing) {
        while (!link.empty() && link.back() == ')') {
            link.pop_back();
        }
    }
    return link;
}

bool yandexHost(std::string_view host) {
    return contains(host, yandexName) || contains(host, yandexShort);
}

// Expects both arguments in lower case. Two hosts count only with a certain path, because they
// also serve links that are complete or lead elsewhere: "goo.gl" needs "/maps" after it, a Yandex
// host "/maps/-/".
bool shortHost(std::string_view host, std::string_view lowerLink) {
    return host == googleAppShort ||
           (host == googleShort && contains(lowerLink, std::string(googleShort) + "/maps")) ||
           host == googleTwoLetter ||
           (contains(host, yandexName) && contains(lowerLink, "/maps/-/")) || host == twoGisShort;
}

std::optional<std::pair<double, double>> pointOfService(std::string_view host,
                                                        const std::string& link) {
    if (yandexHost(host)) {
        // Yandex writes longitude first, hence the `true`. Each key is asked for in a call of its
        // own, so a key whose value is no pair does not hide the next one.
        for (const auto key : {"pt", "whatshere[point]", "ll"}) {
            if (const auto p = pairOf(param(link, {key}), true)) {
                return p;
            }
        }
        return std::nullopt;
    }
    if (contains(host, osmName) || host == osmShort) {
        // The marker is preferred to the "#map=" fragment, which tells only where the map was
        // centred. One marker coordinate without the other is ignored.
        const auto lat = param(link, {"mlat"});
        const auto lon = param(link, {"mlon"});
        if (lat && lon) {
            const auto a = parseDouble(*lat);
            const auto b = parseDouble(*lon);
            if (a && b && isPoint(*a, *b)) {
                return std::pair{*a, *b};
            }
        }
        if (const auto m = first(fragmentPattern, link)) {
            if (const auto p = groupsPair(*m)) {
                return p;
            }
        }
        return pairOf(param(link, {"query"}), false);
    }
    if (contains(host, appleDomain)) {
        for (const auto key : {"ll", "q", "coordinate", "sll"}) {
            if (const auto p = pairOf(param(link, {key}), false)) {
                return p;
            }
        }
        return std::nullopt;
    }
    // Hosts not handled above all end here, so these forms work on any site that uses them. The
    // "!3d...!4d..." pair is tried first because it marks the place itself, whereas "/@" gives the
    // centre of the view and may lie some way off.
    if (const auto m = first(markersPattern, link)) {
        if (const auto p = groupsPair(*m)) {
            return p;
        }
    }
    if (const auto p = pairOf(
            param(link, {"q", "query", "ll", "destination", "daddr", "center", "sll", "viewpoint"}),
            false)) {
        return p;
    }
    for (const auto pattern : {atPattern, pathPattern}) {
        if (const auto m = first(pattern, link)) {
            if (const auto p = groupsPair(*m)) {
                return p;
            }
        }
    }
    return std::nullopt;
}

std::optional<Point> pointOf(std::string_view raw) {
    // Decoded twice, as a link passed on inside another link is often encoded twice: "%252C"
    // becomes "%2C" and then ",", which the pair patterns need.
    const std::string link =
        percentDecoded(percentDecoded(std::string(detail::trimmedSpaces(raw))));
    const std::string lower = lowerCased(link);
    if (lower.starts_with("geo:")) {
        const std::string rest = link.substr(4);
        std::optional<std::string> label;
        if (const auto m = first(labelPattern, rest)) {
            const auto t = detail::trimmedWhite(m->groups[1]);
            if (!t.empty()) {
                label = firstGraphemes(t, maxNameChars);
            }
        }
        // Cuts off the query and then the ";" parameters, leaving the bare pair. In
        // "geo:0,0?q=27.81,34.31(Blue Hole)" the head "0,0" is no point, so the query below
        // supplies 27.81 and 34.31, and the label found above names it.
        const auto question = rest.find('?');
        std::string head = rest.substr(0, question);
        head = head.substr(0, head.find(';'));
        if (const auto p = pairOf(head, false)) {
            return Point{p->first, p->second, label};
        }
        // The "?" is put back because param finds a key only after "?", "&" or "#".
        const std::string query =
            "?" + (question == std::string::npos ? std::string() : rest.substr(question + 1));
        if (const auto p = pairOf(param(query, {"q"}), false)) {
            return Point{p->first, p->second, label};
        }
        return std::nullopt;
    }
    const auto host = hostOf(link);
    if (!host) {
        return std::nullopt;
    }
    const auto p = pointOfService(*host, link);
    if (!p) {
        return std::nullopt;
    }
    Point point{p->first, p->second, std::nullopt};
    if (const auto m = first(placeNamePattern, link)) {
        std::string name = m->groups[1];
        // A plus stands for a blank in this path segment: "/place/Blue+Hole/" is named "Blue
        // Hole".
        std::replace(name.begin(), name.end(), '+', ' ');
        name = detail::trimmedWhite(name);
        // A dropped pin carries its coordinates in place of a name; the point then stays unnamed
        // and parse may use a line of the text.
        if (!name.empty() && !Geo::parseCoordinates(name)) {
            point.name = firstGraphemes(name, maxNameChars);
        }
    }
    return point;
}

} // namespace

std::optional<std::string> hostOf(std::string_view link) {
    // The pattern stops at "/", "?", "#" or ":", so a port is not part of the host.
    try {
        const auto m = first(hostPattern, link);
        if (!m) {
            return std::nullopt;
        }
        return lowerCased(m->groups[1]);
    } catch (const Error&) {
        return std::nullopt;
    }
}

bool isShortLink(std::string_view link) {
    try {
        // The link is lowered as a whole, since shortHost compares the path as well as the host.
        const auto lower = lowerCased(link);
        const auto host = hostOf(lower);
        return host && shortHost(*host, lower);
    } catch (const Error&) {
        return false;
    }
}

std::optional<Point> fromURL(std::string_view link) {
    try {
        return pointOf(link);
    } catch (const Error&) {
        return std::nullopt;
    }
}

Result parse(std::string_view input) {
    try {
        const std::string text = firstGraphemes(input, maxTextChars);
        std::vector<std::string> links;
        std::string rest = text;
        // Each search resumes behind the full match, before cleaning, so every round shortens
        // `rest` and punctuation stripped from a link is not scanned again.
        while (links.size() < maxLinks) {
            auto m = first(urlPattern, rest);
            if (!m) {
                break;
            }
            links.push_back(cleaned(std::move(m->groups[0])));
            rest = std::move(m->after);
        }
        const auto name = nameFrom(text, links);
        if (links.empty()) {
            if (const auto p = fromPlainText(text)) {
                return Result::found(Point{p->first, p->second, name});
            }
            return Result::none();
        }
        for (const auto& link : links) {
            if (auto point = pointOf(link)) {
                // A name carried by the link wins; the line from the text only fills the gap.
                if (!point->name) {
                    point->name = name;
                }
                return Result::found(std::move(*point));
            }
        }
        // With the links blanked out, digits inside an address cannot be read as a position. The
        // blank also keeps the words on both sides from running together.
        std::string plain = text;
        for (const auto& link : links) {
            detail::replaceAll(plain, link, " ");
        }
        if (const auto p = fromPlainText(plain)) {
            return Result::found(Point{p->first, p->second, name});
        }
        for (const auto& link : links) {
            if (isShortLink(link)) {
                return Result::shortLink(link, name);
            }
        }
        return Result::none();
    } catch (const Error&) {
        return Result::none();
    }
}

} // namespace ostrakel::SharedLocation
