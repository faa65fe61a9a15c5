// The catalogue's source objects, overview map objects and the image pin test.
#include "ostrakel/atlas/vizu_atlas_catalog_reader.hpp"

#include "ostrakel/atlas/vizu_atlas_checks.hpp"

namespace ostrakel::VizuAtlas::detail {

namespace {

VizuAtlasError bad(std::string message) {
    return fail("invalid-catalog", std::move(message));
}

// Keeps absent apart from wrong: a missing key gives an empty optional, while a present value that
// is not a string throws. It uses str, not the nonEmpty asked of title and rights.
std::optional<std::string> optionalText(const nlohmann::json& object, std::string_view key,
                                        const std::string& id) {
    const nlohmann::json* value = AtlasJSON::member(&object, key);
    if (!value) {
        return std::nullopt;
    }
    auto text = AtlasJSON::str(value);
    if (!text) {
        throw bad("source " + id + ": " + std::string(key));
    }
    return text;
}

// A missing key gives an empty optional, but an empty array gives a filled one holding no texts,
// so callers can tell the two apart. A single element that is not a string rejects the whole list.
std::optional<std::vector<std::string>> optionalTexts(const nlohmann::json& object,
                                                      std::string_view key, const std::string& id) {
    const nlohmann::json* value = AtlasJSON::member(&object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_array()) {
        throw bad("source " + id + ": " + std::string(key));
    }
    std::vector<std::string> texts;
    for (const auto& element : *value) {
        auto text = AtlasJSON::str(&element);
        if (!text) {
            throw bad("source " + id + ": " + std::string(key));
        }
        texts.push_back(std::move(*text));
    }
    return texts;
}

// Three outcomes are kept: true, false and not stated. readCatalog relies on this for mapIncluded,
// where only an explicit true lets a map use the source.
std::optional<bool> optionalFlag(const nlohmann::json& object, std::string_view key,
                                 const std::string& id) {
    const nlohmann::json* value = AtlasJSON::member(&object, key);
    if (!value) {
        return std::nullopt;
    }
    const auto flag = AtlasJSON::boolean(value);
    if (!flag) {
        throw bad("source " + id + ": " + std::string(key));
    }
    return flag;
}

} // namespace

// Reads one source without adding it to the index; the caller does that afterwards, so the
// duplicate test sees only earlier sources. The returned value holds its own copies of the texts.
VizuAtlasSource readSource(const nlohmann::json& value, const Index& sourceIndex) {
    const auto& object =
        closed(&value, {"id", "title", "url", "rights"},
               {"kind", "publisher", "container", "doi", "mapDate", "authors", "mapBy", "year",
                "mapIncluded", "operator", "author", "authorNote", "evidenceType", "retrieval",
                "rightsNote", "versionNote", "checkedDate"},
               "source " + label(&value));
    const auto id = AtlasJSON::nonEmpty(AtlasJSON::member(&object, "id"));
    // Until the id has passed, messages name the element through label; from here on they use the
    // checked id.
    if (!id || !isAtlasId(*id)) {
        throw bad("source id " + label(&value));
    }
    if (sourceIndex.contains(*id)) {
        throw bad("source " + *id + ": duplicate");
    }
    VizuAtlasSource source;
    source.id = *id;
    const auto title = AtlasJSON::nonEmpty(AtlasJSON::member(&object, "title"));
    const auto rights = AtlasJSON::nonEmpty(AtlasJSON::member(&object, "rights"));
    if (!title || !rights) {
        throw bad("source " + *id + ": title / rights");
    }
    source.title = *title;
    source.rights = *rights;
    const nlohmann::json* url = AtlasJSON::member(&object, "url");
    if (!AtlasJSON::isNull(url)) {
        const auto text = AtlasJSON::str(url);
        if (!text || !(text->starts_with("http://") || text->starts_with("https://"))) {
            throw bad("source " + *id + ": unsafe url");
        }
        source.url = *text;
    }
    // The calls run in this order, so with both a bad "kind" and a bad "authors" the message names
    // "kind".
    source.kind = optionalText(object, "kind", *id);
    source.publisher = optionalText(object, "publisher", *id);
    source.container = optionalText(object, "container", *id);
    source.doi = optionalText(object, "doi", *id);
    source.mapDate = optionalText(object, "mapDate", *id);
    source.author = optionalText(object, "author", *id);
    source.authorNote = optionalText(object, "authorNote", *id);
    source.evidenceType = optionalText(object, "evidenceType", *id);
    source.retrieval = optionalText(object, "retrieval", *id);
    source.rightsNote = optionalText(object, "rightsNote", *id);
    source.versionNote = optionalText(object, "versionNote", *id);
    source.authors = optionalTexts(object, "authors", *id);
    source.mapBy = optionalTexts(object, "mapBy", *id);
    // May be absent, but a present value must be an integer. No lower bound is applied here,
    // whereas readMap asks for at least 1.
    if (const nlohmann::json* year = AtlasJSON::member(&object, "year")) {
        source.year = AtlasJSON::integer(year);
        if (!source.year) {
            throw bad("source " + *id + ": year");
        }
    }
    source.mapIncluded = optionalFlag(object, "mapIncluded", *id);
    source.isOperator = optionalFlag(object, "operator", *id);
    // isDate must accept the value before get is called, since get throws a different exception
    // type for a value that is not a string.
    if (const nlohmann::json* checked = AtlasJSON::member(&object, "checkedDate")) {
        if (!isDate(checked)) {
            throw bad("source " + *id + ": checkedDate");
        }
        source.checkedDate = checked->get<std::string>();
    }
    return source;
}

// Checks a map object on its own. readCatalog later resolves systemId and sourceId, and
// checkImagePin compares the file and digest, so a returned map is not yet fit for use.
VizuAtlasScheme readMap(const nlohmann::json& value, const Index& mapIndex) {
    const auto& object = closed(
        &value, {"kind",  "surveyDate", "id",          "licence",          "attribution", "sha256",
                 "path",  "systemId",   "sourceId",    "authorsShort",     "figure",      "file",
                 "mime",  "licenceUrl", "sourceUrl",   "scaleBarOnSource", "year",        "bytes",
                 "width", "height",     "originalUrl", "changes"},
        {"underlyingCitation"}, "map " + label(&value));
    const auto id = AtlasJSON::nonEmpty(AtlasJSON::member(&object, "id"));
    if (!id || !isAtlasId(*id)) {
        throw bad("map id " + label(&value));
    }
    if (mapIndex.contains(*id)) {
        throw bad("map " + *id + ": duplicate");
    }
    const std::string at = "map " + *id;
    // Three fixed demands share one message: kind "overview", a null surveyDate and this one
    // licence. The values are tested but not copied into the map, as they are the same for every
    // map that passes.
    if (AtlasJSON::str(AtlasJSON::member(&object, "kind")) !=
            std::optional<std::string>("overview") ||
        !AtlasJSON::isNull(AtlasJSON::member(&object, "surveyDate")) ||
        AtlasJSON::str(AtlasJSON::member(&object, "licence")) !=
            std::optional<std::string>("CC BY 4.0")) {
        throw bad(at + ": kind / licence");
    }
    VizuAtlasScheme map;
    map.id = *id;
    const auto sha = AtlasJSON::str(AtlasJSON::member(&object, "sha256"));
    // Lower case is required because checkImagePin compares digests as plain strings; one in
    // capitals would not equal its pin even for the same bytes.
    if (!sha || !JSText::whole("[a-f0-9]{64}", *sha)) {
        throw bad(at + ": sha256");
    }
    map.sha256 = *sha;
    // Ties each required text to its member of the local map. The loop below goes through the
    // table from the top, so its order settles which missing text is named first.
    const std::pair<std::string_view, std::string*> texts[] = {
        {"attribution", &map.attribution},
        {"path", &map.path},
        {"systemId", &map.systemId},
        {"sourceId", &map.sourceId},
        {"authorsShort", &map.authorsShort},
        {"figure", &map.figure},
        {"file", &map.file},
        {"mime", &map.mime},
        {"licenceUrl", &map.licenceUrl},
        {"sourceUrl", &map.sourceUrl},
        {"scaleBarOnSource", &map.scaleBarOnSource}};
    for (const auto& [key, field] : texts) {
        const auto text = AtlasJSON::nonEmpty(AtlasJSON::member(&object, key));
        if (!text) {
            throw bad(at + ": " + std::string(key));
        }
        *field = *text;
    }
    const std::pair<std::string_view, std::int64_t*> numbers[] = {
        {"year", &map.year}, {"bytes", &map.bytes}, {"width", &map.width}, {"height", &map.height}};
    for (const auto& [key, field] : numbers) {
        const auto number = AtlasJSON::integer(AtlasJSON::member(&object, key));
        // The empty optional is tested before it is dereferenced. For year, bytes, width and
        // height alike, 1 is the smallest value that passes; 0 and negative numbers throw.
        if (!number || *number < 1) {
            throw bad(at + ": " + std::string(key));
        }
        *field = *number;
    }
    // Null means there is no original link and leaves the member unset; any other value must be an
    // https link.
    const nlohmann::json* original = AtlasJSON::member(&object, "originalUrl");
    if (!AtlasJSON::isNull(original)) {
        const auto text = AtlasJSON::str(original);
        if (!text || !text->starts_with("https://")) {
            throw bad(at + ": attribution url");
        }
        map.originalUrl = *text;
    }
    // Has to follow the table loop, which fills both members; before it they would not yet hold
    // the links.
    if (!map.licenceUrl.starts_with("https://") || !map.sourceUrl.starts_with("https://")) {
        throw bad(at + ": attribution url");
    }
    // The kind is read first because it decides which keys are allowed. With "none" only the kind
    // itself is listed, so a stray "keptPanel" is not among the accepted keys, while
    // "cropped-panel" lists four more.
    const nlohmann::json* changes = AtlasJSON::member(&object, "changes");
    const auto kind = AtlasJSON::str(AtlasJSON::member(changes, "kind"));
    // Nothing is assigned in this case, so map.changes keeps its default value.
    if (kind == std::optional<std::string>("none")) {
        closed(changes, {"kind"}, {}, at + ".changes");
    } else if (kind == std::optional<std::string>("cropped-panel")) {
        closed(changes, {"kind", "keptPanel", "removedPanels", "cropPx", "verbatim"}, {},
               at + ".changes");
        VizuAtlasScheme::CroppedPanel crop;
        crop.removedPanels =
            strList(AtlasJSON::member(changes, "removedPanels"), at + ".removedPanels", true);
        const auto kept = AtlasJSON::nonEmpty(AtlasJSON::member(changes, "keptPanel"));
        const auto verbatim = AtlasJSON::nonEmpty(AtlasJSON::member(changes, "verbatim"));
        if (!kept || !verbatim) {
            throw bad(at + ": changes");
        }
        // Only the four keys are checked; the pixel values are neither tested nor stored in the
        // crop.
        closed(AtlasJSON::member(changes, "cropPx"), {"x0", "x1", "y0", "y1"}, {}, at + ".cropPx");
        crop.keptPanel = *kept;
        crop.verbatim = *verbatim;
        map.changes = std::move(crop);
    } else {
        throw bad(at + ": changes");
    }
    return map;
}

// Ties three things together. A map with file "a.png" needs the path "assets/a.png", a pin under
// "a.png" and the same digest in both. The image itself is not opened here: the comparison is
// between the catalogue's digest and the pinned one.
void checkImagePin(const VizuAtlasScheme& map, const ImagePins& images) {
    const auto pinned = images.find(map.file);
    // The end test must stand before the digest comparison, which dereferences the iterator.
    if (map.path != "assets/" + map.file || pinned == images.end() ||
        pinned->second != map.sha256) {
        throw fail("asset-not-allowed", map.id + ": " + map.file);
    }
}

} // namespace ostrakel::VizuAtlas::detail
