// The elements of an Overpass reply read in one pass, without building the whole document.
#pragma once

#include "ostrakel/places/osm_dive_sites.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::OsmReply {

/// What the dive site reading takes from one element; the rest of it is passed over.
struct OsmElement {
    std::optional<std::string> type{}; ///< the "type" text
    std::string id{};                  ///< the "id" as text: a text as is, a number in decimals
    /// "lat" and "lon": the member's number; a member of another kind reads as none, and only
    /// a missing member falls back to "center".
    std::optional<double> latitude{};
    std::optional<double> longitude{};
    /// Every tag; none at all when one of them is not a text.
    PublicSites::Tags tags{};

    bool operator==(const OsmElement&) const = default;
};

/// The elements of the reply's "elements" list, in order. Malformed text, nesting deeper than
/// 32 levels or more than 16 MiB is a `JsonReadError`; a top level that is no object, a
/// missing or non-list "elements" or an element that is no object is a `PlaceParseError`. A
/// repeated member takes its last value, as everywhere else.
std::vector<OsmElement> readOsmElements(std::string_view bytes);

} // namespace ostrakel::OsmReply
