// The user's saved atlas places, stored in the settings and cleaned against the catalogue.
#include "ostrakel/atlas/vizu_atlas_saved.hpp"

#include "ostrakel/atlas/vizu_atlas_checks.hpp"
#include "ostrakel/util/settings.hpp"

#include <algorithm>

namespace ostrakel {

namespace {

// Writes the array by hand, with a comma only before elements after the first: no ids give [], two
// ids give ["a","b"]. Escaping is left to AtlasJSON::quote.
std::string quotedList(const std::vector<std::string>& ids) {
    std::string out = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += AtlasJSON::quote(ids[i]);
    }
    return out + "]";
}

bool holds(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// A null or non-array member gives an empty list. Elements that are not strings are skipped and
// not reported in `dropped`.
std::vector<std::string> cleanList(const nlohmann::json* member, const VizuAtlasCatalog& catalog,
                                   std::vector<std::string>& dropped) {
    std::vector<std::string> out;
    if (!member || !member->is_array()) {
        return out;
    }
    for (const auto& element : *member) {
        if (!element.is_string()) {
            continue;
        }
        const auto& id = element.get_ref<const std::string&>();
        // One duplicate test serves both targets. As `dropped` is shared by the two calls in
        // sanitizeSaved, an unknown id present in both lists is recorded once.
        std::vector<std::string>& target = catalog.record(id) ? out : dropped;
        if (!holds(target, id)) {
            target.push_back(id);
        }
    }
    return out;
}

} // namespace

// Leaves `dropped` out, so writing back a value that was just read removes the unknown ids from
// the settings for good.
std::string VizuAtlasSaved::storedJSON() const {
    return "{\"favorites\":" + quotedList(favorites) + ",\"trip\":" + quotedList(trip) + "}";
}

namespace VizuAtlas {

VizuAtlasSaved sanitizeSaved(const VizuAtlasCatalog& catalog, const nlohmann::json* value) {
    VizuAtlasSaved saved;
    if (!value || !value->is_object()) {
        return saved;
    }
    saved.favorites = cleanList(AtlasJSON::member(value, "favorites"), catalog, saved.dropped);
    saved.trip = cleanList(AtlasJSON::member(value, "trip"), catalog, saved.dropped);
    return saved;
}

VizuAtlasSaved readSaved(const VizuAtlasCatalog& catalog, const Settings& settings) {
    std::optional<nlohmann::json> parsed;
    // A text value takes precedence: the bytes are looked at only when there is no text, not when
    // the text fails to parse.
    if (const auto text = settings.textValue(savedKey)) {
        parsed = AtlasJSON::parse(*text);
    } else if (const auto bytes = settings.bytesValue(savedKey)) {
        parsed = AtlasJSON::parse(*bytes);
    }
    return sanitizeSaved(catalog, parsed ? &*parsed : nullptr);
}

void writeSaved(const VizuAtlasSaved& saved, Settings& settings) {
    settings.setText(savedKey, saved.storedJSON());
}

// Works on its own copy. std::erase removes every equal entry, so an id held twice is gone after
// one call.
std::vector<std::string> toggle(std::vector<std::string> ids, std::string_view id) {
    if (holds(ids, id)) {
        std::erase(ids, id);
    } else {
        ids.emplace_back(id);
    }
    return ids;
}

} // namespace VizuAtlas

} // namespace ostrakel
