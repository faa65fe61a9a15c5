// Atlas selection files: export, the strict reading of an imported file, and the merge.
#include "ostrakel/atlas/vizu_atlas_selection.hpp"

#include "ostrakel/atlas/vizu_atlas_checks.hpp"
#include "ostrakel/util/json_text_internal.hpp"

#include <algorithm>
#include <set>

namespace ostrakel {

namespace {

using Json = nlohmann::json;

// Writes a chosen set of catalogue places as JSON text and takes such text back into a trip under
// strict checks. Export runs from buildSelection to jsonText; import runs from importSelection
// through parseSelectionText, checkSelection and envelope to mergeTrip. Writer and reader share
// one closed shape, so a member added to jsonText must also be added to the key lists in envelope,
// or exported files stop importing. Failures travel as VizuAtlasError codes, which importErrorText
// turns into messages, so a new code needs a branch there. No state is kept between calls.
bool hasOnly(const Json& object, std::initializer_list<std::string_view> keys) {
    // Equal size plus the presence of each key means there are no extra members. This holds only
    // while the listed keys are distinct: a repeated key would raise the count without naming
    // another member.
    if (object.size() != keys.size()) {
        return false;
    }
    return std::all_of(keys.begin(), keys.end(),
                       [&](std::string_view k) { return object.contains(k); });
}

// Texts compare as canonical equivalents.
bool same(std::string_view a, std::string_view b) {
    // Byte equality is tried first, so identical texts skip normalisation. An é written as one
    // code point and an e followed by a combining accent differ in bytes but match once
    // normalised.
    return a == b || detail::nfcText(a) == detail::nfcText(b);
}

// Order counts: the same ids in another order do not match. The size test must come first, because
// this form of std::equal reads as many elements from b as a has.
bool sameList(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const auto& x, const auto& y) { return same(x, y); });
}

std::string joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) {
        if (!out.empty()) {
            out += ", ";
        }
        out += id;
    }
    return out;
}

// The caller has already indented the opening line, so indent places only the items and the
// closing bracket: with 6, items follow 8 spaces and the bracket 6. No line feed follows the
// bracket, which lets the caller add its comma.
void appendList(std::string& out, const std::vector<std::string>& ids, int indent) {
    if (ids.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        out += std::string(static_cast<std::size_t>(indent) + 2, ' ') + AtlasJSON::quote(ids[i]);
        out += i + 1 < ids.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
}

} // namespace

std::string VizuAtlasSelection::jsonText() const {
    std::string out = "{\n";
    out += "  \"schemaVersion\": " + AtlasJSON::quote(schemaVersion) + ",\n";
    out += "  \"catalogVersion\": " + AtlasJSON::quote(catalogVersion) + ",\n";
    out += "  \"createdAt\": " + AtlasJSON::quote(createdAt) + ",\n";
    out += "  \"places\": ";
    if (places.empty()) {
        out += "[]\n";
    } else {
        out += "[\n";
        for (std::size_t i = 0; i < places.size(); ++i) {
            const Place& p = places[i];
            out += "    {\n";
            out += "      \"id\": " + AtlasJSON::quote(p.id) + ",\n";
            out += "      \"name\": " + AtlasJSON::quote(p.name) + ",\n";
            out += "      \"country\": " + AtlasJSON::quote(p.country) + ",\n";
            out += "      \"region\": " + AtlasJSON::quote(p.region) + ",\n";
            out += "      \"sourceIds\": ";
            appendList(out, p.sourceIds, 6);
            out += ",\n      \"coordinates\": null\n";
            out += i + 1 < places.size() ? "    },\n" : "    }\n";
        }
        out += "  ]\n";
    }
    out += "}\n";
    return out;
}

namespace VizuAtlas {

// Walks the catalogue rather than ids, which gives catalogue order and collapses repeated ids. Ids
// without a record are dropped silently: ids {x, b, a, b} with catalogue records a, b give the
// places a, b.
VizuAtlasSelection buildSelection(const VizuAtlasCatalog& catalog,
                                  const std::vector<std::string>& ids, std::string createdAt) {
    VizuAtlasSelection selection;
    selection.catalogVersion = catalog.catalogVersion();
    for (const auto& record : catalog.records()) {
        if (std::find(ids.begin(), ids.end(), record.id) != ids.end()) {
            selection.places.push_back(
                {record.id, record.name, record.country, record.region, record.sourceIds});
        }
    }
    if (selection.places.empty()) {
        throw VizuAtlasError("empty-selection", "empty selection");
    }
    if (!isUtcDateTime(createdAt)) {
        throw VizuAtlasError("invalid-envelope", "selection");
    }
    selection.createdAt = std::move(createdAt);
    return selection;
}

std::string selectionFileName(const VizuAtlasCatalog& catalog, std::string_view kind) {
    return "vizu-atlas-" + std::string(kind == "favorites" ? "favorites" : "trip") + "-" +
           catalog.catalogVersion() + ".json";
}

std::optional<VizuAtlasSelection> envelope(const Json* value) {
    if (!value || !value->is_object() ||
        !hasOnly(*value, {"schemaVersion", "catalogVersion", "createdAt", "places"}) ||
        AtlasJSON::str(AtlasJSON::member(value, "schemaVersion")) !=
            std::optional<std::string>("vizu-atlas-selection/1.0")) {
        return std::nullopt;
    }
    const auto catalogVersion = AtlasJSON::str(AtlasJSON::member(value, "catalogVersion"));
    const Json* createdAt = AtlasJSON::member(value, "createdAt");
    const Json* places = AtlasJSON::member(value, "places");
    if (!catalogVersion || !isUtcDateTime(createdAt) || !places->is_array()) {
        return std::nullopt;
    }
    VizuAtlasSelection selection;
    selection.catalogVersion = *catalogVersion;
    selection.createdAt = createdAt->get<std::string>();
    std::set<std::string> seen;
    for (const Json& place : *places) {
        // The order of these tests matters: at() would throw on a missing key if hasOnly had not
        // run first, and the reads below rely on the same check.
        if (!place.is_object() ||
            !hasOnly(place, {"id", "name", "country", "region", "sourceIds", "coordinates"}) ||
            !place.at("coordinates").is_null()) {
            return std::nullopt;
        }
        const auto id = AtlasJSON::nonEmpty(&place.at("id"));
        const auto name = AtlasJSON::str(&place.at("name"));
        const auto country = AtlasJSON::str(&place.at("country"));
        const auto region = AtlasJSON::str(&place.at("region"));
        const Json& sources = place.at("sourceIds");
        // The insert stands last because it dereferences id. A second place with the same id
        // rejects the whole file.
        if (!id || !name || !country || !region || !sources.is_array() ||
            !seen.insert(*id).second) {
            return std::nullopt;
        }
        VizuAtlasSelection::Place p{*id, *name, *country, *region, {}};
        for (const Json& source : sources) {
            if (!source.is_string()) {
                return std::nullopt;
            }
            p.sourceIds.push_back(source.get<std::string>());
        }
        selection.places.push_back(std::move(p));
    }
    return selection;
}

VizuAtlasSelection checkSelection(const VizuAtlasCatalog& catalog, const Json* value) {
    if (!value || !value->is_object()) {
        throw VizuAtlasError("wrong-format", "not a selection");
    }
    const auto schema = AtlasJSON::str(AtlasJSON::member(value, "schemaVersion"));
    // The prefix is tested apart from the full version, so that a schema ending in /2.0 is
    // reported as unsupported-version while another kind of file is wrong-format.
    if (!schema || !schema->starts_with("vizu-atlas-selection/")) {
        throw VizuAtlasError("wrong-format", "no cave-atlas-selection schemaVersion");
    }
    if (*schema != "vizu-atlas-selection/1.0") {
        throw VizuAtlasError("unsupported-version", *schema, *schema);
    }
    auto selection = envelope(value);
    if (!selection) {
        throw VizuAtlasError("invalid-envelope", "envelope");
    }
    if (selection->places.empty()) {
        throw VizuAtlasError("empty-selection", "no places");
    }
    // Compared before the places, so that a file from another catalogue version is reported as
    // such and not as a list of unknown or differing places.
    if (selection->catalogVersion != catalog.catalogVersion()) {
        throw VizuAtlasError("catalog-version-mismatch", selection->catalogVersion,
                             selection->catalogVersion, catalog.catalogVersion());
    }
    // Both lists are filled over all places before either is thrown, so the error names every
    // offender of its kind. Unknown ids win: with one unknown and two mismatched places, only the
    // unknown id is reported.
    std::vector<std::string> unknown;
    std::vector<std::string> mismatched;
    for (const auto& place : selection->places) {
        const VizuAtlasRecord* record = catalog.record(place.id);
        if (!record) {
            unknown.push_back(place.id);
        } else if (!same(place.name, record->name) || !same(place.country, record->country) ||
                   !same(place.region, record->region) ||
                   !sameList(place.sourceIds, record->sourceIds)) {
            mismatched.push_back(place.id);
        }
    }
    if (!unknown.empty()) {
        throw VizuAtlasError("unknown-ids", joined(unknown), std::nullopt, std::nullopt, unknown);
    }
    if (!mismatched.empty()) {
        throw VizuAtlasError("place-mismatch", joined(mismatched), std::nullopt, std::nullopt,
                             mismatched);
    }
    return *selection;
}

// A trip {a, b, a} and places b, c give tripIds {a, b, c}, added {c} and alreadyPresent {b}.
// Repeats already in the trip are dropped and the first position is kept.
VizuAtlasMerge mergeTrip(const std::vector<std::string>& trip,
                         const VizuAtlasSelection& selection) {
    VizuAtlasMerge merge;
    // Searches the growing result by reference, so it also sees ids appended earlier in the same
    // call.
    const auto holds = [&](const std::string& id) {
        return std::find(merge.tripIds.begin(), merge.tripIds.end(), id) != merge.tripIds.end();
    };
    for (const auto& id : trip) {
        if (!holds(id)) {
            merge.tripIds.push_back(id);
        }
    }
    for (const auto& place : selection.places) {
        if (holds(place.id)) {
            merge.alreadyPresent.push_back(place.id);
        } else {
            merge.tripIds.push_back(place.id);
            merge.added.push_back(place.id);
        }
    }
    return merge;
}

std::string selectionText(const std::optional<std::string>& bytes) {
    if (!bytes) {
        throw VizuAtlasError("no-file", "no file");
    }
    // A file of exactly 262144 bytes passes. The size is tested before the UTF-8 check, so an
    // oversized file is not scanned.
    if (bytes->size() > selectionMaxBytes) {
        throw VizuAtlasError("too-large", "larger than 256 KB");
    }
    if (!ostrakel::detail::isValidUtf8(*bytes)) {
        throw VizuAtlasError("no-file", "not UTF-8");
    }
    return *bytes;
}

Json parseSelectionText(const std::optional<std::string>& text) {
    if (!text) {
        throw VizuAtlasError("no-file", "not text");
    }
    // Tested here as well because importSelection accepts text that need not have come through
    // selectionText. The count includes a leading byte order mark, which is dropped only
    // afterwards.
    if (text->size() > selectionMaxBytes) {
        throw VizuAtlasError("too-large", "larger than 256 KB");
    }
    // This is a view into text, so it is usable only as long as the argument lives.
    const std::string_view body = dropBom(*text);
    if (JSText::trim(body).empty()) {
        throw VizuAtlasError("empty-file", "empty");
    }
    auto parsed = AtlasJSON::parseLayer(body);
    if (!parsed) {
        throw VizuAtlasError("invalid-json", "not JSON");
    }
    return std::move(*parsed);
}

VizuAtlasMerge importSelection(const VizuAtlasCatalog& catalog,
                               const std::optional<std::string>& text,
                               const std::vector<std::string>& current) {
    const Json parsed = parseSelectionText(text);
    // A failed check throws before mergeTrip starts, so no partial merge can come back.
    return mergeTrip(current, checkSelection(catalog, &parsed));
}

std::string importErrorText(const std::exception& error, const VizuAtlasText& text) {
    const auto* atlas = dynamic_cast<const VizuAtlasError*>(&error);
    if (!atlas) {
        return text("ERR_WRONG_FORMAT");
    }
    const std::string& code = atlas->code();
    const auto shownIds = [&] {
        const std::vector<std::string> ids = atlas->ids().value_or(std::vector<std::string>{});
        // Five ids or fewer are shown in full; seven ids a to g become "a, b, c, d, e, …".
        if (ids.size() <= 5) {
            return joined(ids);
        }
        std::vector<std::string> first(ids.begin(), ids.begin() + 5);
        first.emplace_back("…");
        return joined(first);
    };
    const std::string found = atlas->found().value_or("");
    const std::string expected = atlas->expected().value_or("");
    if (code == "no-file") {
        return text("ERR_NO_FILE");
    }
    if (code == "too-large") {
        return text("ERR_TOO_LARGE");
    }
    if (code == "empty-file") {
        return text("ERR_EMPTY_FILE");
    }
    if (code == "invalid-json") {
        return text("ERR_INVALID_JSON");
    }
    if (code == "unsupported-version") {
        return text("ERR_UNSUPPORTED_VERSION", found);
    }
    if (code == "invalid-envelope") {
        return text("ERR_INVALID_ENVELOPE");
    }
    if (code == "empty-selection") {
        return text("ERR_EMPTY_SELECTION");
    }
    if (code == "catalog-version-mismatch") {
        return text("ERR_CATALOG_VERSION", found, expected);
    }
    if (code == "unknown-ids") {
        return text("ERR_UNKNOWN_IDS", shownIds());
    }
    if (code == "place-mismatch") {
        return text("ERR_PLACE_MISMATCH", shownIds());
    }
    // Reached by wrong-format and by any code that has no branch above.
    return text("ERR_WRONG_FORMAT");
}

} // namespace VizuAtlas

} // namespace ostrakel
