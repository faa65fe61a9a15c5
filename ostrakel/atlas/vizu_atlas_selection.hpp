// Atlas selection files: a list of catalogue places exported to a file and imported into the
// trip, with every check an imported file passes.
#pragma once

#include "ostrakel/atlas/vizu_atlas_error.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct VizuAtlasSelection {
    struct Place {
        std::string id{};
        std::string name{};
        std::string country{};
        std::string region{};
        std::vector<std::string> sourceIds{};

        bool operator==(const Place&) const = default;
    };

    std::string schemaVersion = "vizu-atlas-selection/1.0";
    std::string catalogVersion{};
    std::string createdAt{};
    std::vector<Place> places{};

    /// The file text: two-space indentation, one member per line, a final line feed.
    std::string jsonText() const;
    bool operator==(const VizuAtlasSelection&) const = default;
};

/// What an import did to the trip.
struct VizuAtlasMerge {
    std::vector<std::string> tripIds{};
    std::vector<std::string> added{};
    std::vector<std::string> alreadyPresent{};

    bool operator==(const VizuAtlasMerge&) const = default;
};

namespace VizuAtlas {

/// Selection files larger than this are refused before they are parsed.
inline constexpr std::size_t selectionMaxBytes = 262144;

/// The places of `ids` in catalogue order. Throws "empty-selection" when none is a catalogue
/// record, then "invalid-envelope" when `createdAt` is not a UTC date-time.
VizuAtlasSelection buildSelection(const VizuAtlasCatalog& catalog,
                                  const std::vector<std::string>& ids, std::string createdAt);
/// "vizu-atlas-favorites-<version>.json" for the kind "favorites", else "vizu-atlas-trip-…".
std::string selectionFileName(const VizuAtlasCatalog& catalog, std::string_view kind);

/// The selection of a parsed file, or none when anything breaks the file form.
std::optional<VizuAtlasSelection> envelope(const nlohmann::json* value);
/// The selection of a parsed file checked against the catalogue; throws the first fault.
VizuAtlasSelection checkSelection(const VizuAtlasCatalog& catalog, const nlohmann::json* value);
/// The trip with the selection's new places appended.
VizuAtlasMerge mergeTrip(const std::vector<std::string>& trip, const VizuAtlasSelection& selection);

/// A file's bytes as text: none → "no-file"; too large → "too-large"; not UTF-8 → "no-file".
std::string selectionText(const std::optional<std::string>& bytes);
/// The parsed text (one leading U+FEFF ignored): none → "no-file"; too large → "too-large";
/// blank → "empty-file"; not JSON → "invalid-json".
nlohmann::json parseSelectionText(const std::optional<std::string>& text);
/// Parse, check and merge; the trip is untouched unless every step passes.
VizuAtlasMerge importSelection(const VizuAtlasCatalog& catalog,
                               const std::optional<std::string>& text,
                               const std::vector<std::string>& current);
/// The user's message for an import failure, in the table's language.
std::string importErrorText(const std::exception& error, const VizuAtlasText& text);

} // namespace VizuAtlas

} // namespace ostrakel
