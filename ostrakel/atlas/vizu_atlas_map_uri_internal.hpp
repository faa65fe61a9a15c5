// The parts of a map address, and resolving a relative address against a base.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::detail {

/// An address split into its parts; an absent part differs from an empty one.
struct MapUri {
    std::optional<std::string> scheme{};
    bool hasAuthority = false;
    std::optional<std::string> userInfo{};
    std::string host{}; ///< as written, brackets of a literal kept
    std::optional<std::string> port{};
    std::string path{};
    std::optional<std::string> query{};
    std::optional<std::string> fragment{};

    std::string text() const;
};

/// Reads an absolute or relative address; nothing for text that is not one (spaces, control
/// or non-ASCII bytes, a bad escape, a bad port or host).
std::optional<MapUri> parseMapUri(std::string_view text);

/// The port as a number, or nothing when absent or empty.
std::optional<long> mapUriPort(const MapUri& uri);

/// `reference` resolved against the absolute `base`, dot segments removed.
MapUri resolveMapUri(const MapUri& base, const MapUri& reference);

} // namespace ostrakel::detail
