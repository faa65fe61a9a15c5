// Hazards the atlas records for its places: which of them are sinks.
#include "ostrakel/atlas/vizu_atlas_hazards.hpp"

#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/util/resource_bundle.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel::VizuAtlasHazards {

// Reads hazard entries from a bundled JSON resource into a table keyed by lower-cased record id,
// and answers lookups from it. No table means the data was missing or not JSON, whereas valid JSON
// without usable entries gives an empty table.
std::optional<Table> fromData(std::string_view json) {
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        return std::nullopt;
    }
    Table out;
    if (!doc.is_object()) {
        return out;
    }
    const auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_object()) {
        return out;
    }
    for (const auto& [id, value] : entries->items()) {
        Entry e;
        if (value.is_object()) {
            const auto sink = value.find("sink");
            // The kind is tested before reading, as get<bool> would throw on another type;
            // anything but a true boolean counts as no sink.
            e.sink = sink != value.end() && sink->is_boolean() && sink->get<bool>();
        }
        // Ids differing only in case share one key, and the later entry replaces the earlier.
        out.insert_or_assign(detail::lowerIdText(id), e);
    }
    return out;
}

const std::optional<Table>& table() {
    // Loaded once on first use; a failed load is kept too and not retried.
    static const std::optional<Table> loaded = [] {
        const auto bytes = ResourceBundle::shared().readBytes("vizu-atlas-hazards", "json");
        return bytes ? fromData(*bytes) : std::nullopt;
    }();
    return loaded;
}

std::optional<Entry> entryIn(const std::optional<Table>& table, std::string_view recordId) {
    if (!table) {
        return std::nullopt;
    }
    const auto found = table->find(detail::lowerIdText(recordId));
    return found == table->end() ? std::nullopt : std::optional<Entry>(found->second);
}

std::optional<Entry> entry(std::string_view recordId) {
    return entryIn(table(), recordId);
}

bool isSink(std::string_view recordId) {
    const auto e = entry(recordId);
    // An unknown id and a missing table both give false, just like a recorded non-sink; entry
    // tells them apart from it.
    return e && e->sink;
}

} // namespace ostrakel::VizuAtlasHazards
