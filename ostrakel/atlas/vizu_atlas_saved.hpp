// The user's saved atlas places (favourites and the trip), stored in the settings and cleaned
// against the catalogue on every read.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class Settings;

struct VizuAtlasSaved {
    std::vector<std::string> favorites{};
    std::vector<std::string> trip{};
    std::vector<std::string> dropped{}; ///< ids the last cleaning removed; never stored

    /// The stored form: {"favorites":[…],"trip":[…]} without any white space.
    std::string storedJSON() const;
    bool operator==(const VizuAtlasSaved&) const = default;
};

namespace VizuAtlas {

inline constexpr std::string_view savedKey = "vizuAtlas.v1";

/// The two lists of a stored value, each without repeats and without ids the catalogue does
/// not know (those go to `dropped`, once each). Anything unusable gives empty lists.
VizuAtlasSaved sanitizeSaved(const VizuAtlasCatalog& catalog, const nlohmann::json* value);
/// The saved places of the settings; a value that does not parse counts as absent.
VizuAtlasSaved readSaved(const VizuAtlasCatalog& catalog, const Settings& settings);
void writeSaved(const VizuAtlasSaved& saved, Settings& settings);
/// The list without `id` when it holds it, else with `id` appended.
std::vector<std::string> toggle(std::vector<std::string> ids, std::string_view id);

} // namespace VizuAtlas

} // namespace ostrakel
