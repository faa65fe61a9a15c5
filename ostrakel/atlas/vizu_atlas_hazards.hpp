// Hazards the atlas records for its places: which of them are sinks.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::VizuAtlasHazards {

struct Entry {
    bool sink = false;

    bool operator==(const Entry&) const = default;
};

/// Entries by lower-cased place id.
using Table = std::map<std::string, Entry, std::less<>>;

/// The table of one resource text: "entries" maps place ids to objects whose Boolean "sink"
/// marks a sink (anything else is no sink); of ids equal but for letter case the later wins.
/// None when the text is not JSON; an empty table when "entries" is missing.
std::optional<Table> fromData(std::string_view json);

/// The table of "vizu-atlas-hazards.json", read once; none when it cannot be read.
const std::optional<Table>& table();

/// The entry of a place, ids compared without regard to letter case.
std::optional<Entry> entry(std::string_view recordId);
std::optional<Entry> entryIn(const std::optional<Table>& table, std::string_view recordId);
bool isSink(std::string_view recordId);

} // namespace ostrakel::VizuAtlasHazards
