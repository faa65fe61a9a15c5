// A place read out of shared text: map links of the common services, "geo:" addresses and
// coordinates written out in the text, with the place's name from a line of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::SharedLocation {

struct Point {
    double latitude = 0;
    double longitude = 0;
    std::optional<std::string> name{};

    bool operator==(const Point&) const = default;
};

struct Result {
    enum class Kind { none, found, shortLink };
    Kind kind = Kind::none;
    Point point{};                     ///< for `found`
    std::string url{};                 ///< for `shortLink`: the link as found, cleaned
    std::optional<std::string> name{}; ///< for `shortLink`

    static Result none() { return {}; }
    static Result found(Point point) { return {Kind::found, std::move(point), {}, {}}; }
    static Result shortLink(std::string url, std::optional<std::string> name) {
        return {Kind::shortLink, {}, std::move(url), std::move(name)};
    }

    bool operator==(const Result&) const = default;
};

/// Texts are read up to this many characters; names are cut to 80.
inline constexpr std::size_t maxTextChars = 20000;
inline constexpr std::size_t maxNameChars = 80;

/// The first link that names a point, else coordinates in the text, else the first short link
/// whose target must be opened first. Never throws.
Result parse(std::string_view text);
/// The point of one map link or "geo:" address, named by the link itself when it names a place.
std::optional<Point> fromURL(std::string_view link);
/// A short link of a map service, which says nothing of the place until it is opened.
bool isShortLink(std::string_view link);
/// The link's host in lower case; nothing for a text that is no http or https address.
std::optional<std::string> hostOf(std::string_view link);

} // namespace ostrakel::SharedLocation
