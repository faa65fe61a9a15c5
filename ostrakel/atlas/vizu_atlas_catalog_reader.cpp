// The strict reader of the atlas catalogue file: identification, the reference-only pass,
// records and every cross-reference, in one fixed order.
#include "ostrakel/atlas/vizu_atlas_catalog_reader.hpp"

#include "ostrakel/atlas/vizu_atlas_checks.hpp"
#include "ostrakel/util/json_text_internal.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace ostrakel::VizuAtlas {

namespace {

using Json = nlohmann::json;
using detail::Index;

// References to the header's arrays, so the allowed words stay in one place and a change there
// reaches these checks.
constexpr const auto& placeTypes = types;
constexpr const auto& verificationValues = verifications;
constexpr const auto& noteTopics = topics;
constexpr const auto& membershipKinds = memberships;
constexpr const auto& aliasRelationships = relationships;

// An empty optional counts as no match, so a caller that got true may dereference `v`. For example
// "cenote" is found in the place types, while "lake" or a missing value gives false.
template <std::size_t N>
bool among(const std::array<std::string_view, N>& values, const std::optional<std::string>& v) {
    return v && std::find(values.begin(), values.end(), *v) != values.end();
}

VizuAtlasError bad(std::string message) {
    return fail("invalid-catalog", std::move(message));
}

const Json* at(const Json& object, std::string_view key) {
    return AtlasJSON::member(&object, key);
}

// Compares by value, not by spelling, so "01" equals 1. The end pointer must reach the end of the
// text, which turns down "2x", and a number too large for 64 bits sets the error code and gives
// false.
bool isNumberText(std::string_view text, std::int64_t expected) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value == expected;
}

// Splits the version off the prefix: "vizu-atlas-catalog/1.2" leaves "1.2", whose halves must be 1
// and 2. Another prefix is "wrong-format", while "vizu-atlas-catalog/1.3" has the right prefix and
// is "unsupported-version".
void identify(const Json* value) {
    const auto schema = AtlasJSON::str(AtlasJSON::member(value, "schemaVersion"));
    constexpr std::string_view prefix = "vizu-atlas-catalog/";
    if (!value || !value->is_object() || !schema || !schema->starts_with(prefix)) {
        throw fail("wrong-format", "not a cave atlas catalogue");
    }
    const std::string_view rest = std::string_view(*schema).substr(prefix.size());
    const auto dot = rest.find('.');
    // The pattern goes first, so a dot is known to exist before the text is cut at its position.
    if (!JSText::whole("([0-9]+)\\.([0-9]+)", rest) || !isNumberText(rest.substr(0, dot), 1) ||
        !isNumberText(rest.substr(dot + 1), 2)) {
        throw VizuAtlasError("unsupported-version", *schema, *schema);
    }
}

// Walks the whole list before readRecord sees any element, so a breach in the last record is
// reported ahead of a malformed field in the first. Keys have not been checked yet at this point,
// hence the tests for missing values here.
void referenceOnly(const Json& records) {
    for (const Json& record : records) {
        if (!record.is_object()) {
            throw bad("record: not an object");
        }
        const std::string name = label(&record);
        const auto refuse = [&](std::string_view field) {
            return fail("not-reference-only", name + ": " + std::string(field));
        };
        if (!AtlasJSON::isNull(at(record, "coordinates"))) {
            throw refuse("coordinates");
        }
        // An empty object passes this test, because all_of is true for no elements. The three
        // expected keys are named later, by the closed call in readRecord.
        const Json* measurements = at(record, "measurements");
        if (!measurements || !measurements->is_object() ||
            !std::all_of(measurements->begin(), measurements->end(),
                         [](const Json& v) { return v.is_null(); })) {
            throw refuse("measurements");
        }
        // Comparing with a filled optional makes an empty result refuse too. A plain truth test
        // would treat a missing flag like an explicit false.
        if (AtlasJSON::boolean(at(record, "planningReady")) != std::optional<bool>(false)) {
            throw refuse("planningReady");
        }
        if (AtlasJSON::boolean(at(record, "researchOnly")) != std::optional<bool>(true)) {
            throw refuse("researchOnly");
        }
        // Narrower than the header's accessStatuses: a record marked "restricted", "open" or
        // "closed" stops here.
        if (AtlasJSON::str(AtlasJSON::member(at(record, "access"), "status")) !=
            std::optional<std::string>("unknown")) {
            throw refuse("access");
        }
    }
}

// The array must be present but may be empty, unlike notes, which may be left out. Source ids are
// only copied here; crossCheckRecord looks them up once every source is indexed.
std::vector<VizuAtlasAlias> readAliases(const Json& record, const std::string& id) {
    const Json* aliases = at(record, "aliases");
    if (!aliases || !aliases->is_array()) {
        throw bad(id + ": aliases");
    }
    std::vector<VizuAtlasAlias> out;
    for (const Json& element : *aliases) {
        const Json& object =
            closed(&element, {"name", "sourceId"},
                   {"operator", "spellingUncertain", "relationship"}, id + ".alias");
        const auto name = AtlasJSON::nonEmpty(at(object, "name"));
        const auto source = AtlasJSON::nonEmpty(at(object, "sourceId"));
        if (!name || !source) {
            throw bad(id + ": alias");
        }
        VizuAtlasAlias alias{.name = *name, .sourceId = *source};
        // Each key is paired with the member it fills. An absent flag leaves the member at its
        // default, but a flag that is present and not a boolean throws, so a wrong type is not
        // taken for false.
        for (const auto& [key, field] :
             {std::pair<std::string_view, bool*>{"operator", &alias.isOperator},
              std::pair<std::string_view, bool*>{"spellingUncertain", &alias.spellingUncertain}}) {
            if (const Json* flag = at(object, key)) {
                const auto value = AtlasJSON::boolean(flag);
                if (!value) {
                    throw bad(id + ": alias " + std::string(key));
                }
                *field = *value;
            }
        }
        // Optional, but once the key is there its value must be one of the two listed words.
        if (const Json* relationship = at(object, "relationship")) {
            const auto value = AtlasJSON::str(relationship);
            if (!among(aliasRelationships, value)) {
                throw bad(id + ": alias relationship");
            }
            alias.relationship = value;
        }
        out.push_back(std::move(alias));
    }
    return out;
}

// A record without notes gives an empty list, while a "notes" value of another type throws. That a
// note's source exists and belongs to the record is tested later, in crossCheckRecord.
std::vector<VizuAtlasNote> readNotes(const Json& record, const std::string& id) {
    std::vector<VizuAtlasNote> out;
    const Json* notes = at(record, "notes");
    if (!notes) {
        return out;
    }
    if (!notes->is_array()) {
        throw bad(id + ": notes");
    }
    for (const Json& element : *notes) {
        const Json& object =
            closed(&element, {"topic", "asOf", "text", "sourceId", "pages"}, {}, id + ".note");
        VizuAtlasNote note;
        const auto topic = AtlasJSON::str(at(object, "topic"));
        if (!among(noteTopics, topic)) {
            throw bad(id + ": note topic");
        }
        const auto asOf = AtlasJSON::str(at(object, "asOf"));
        if (!asOf || !isPartialDate(*asOf)) {
            throw bad(id + ": note asOf");
        }
        const auto text = AtlasJSON::nonEmpty(at(object, "text"));
        // The limit goes by scalarCount, not by the byte length of the string; a count of 400
        // still passes and 401 throws.
        if (!text || scalarCount(*text) > 400) {
            throw bad(id + ": note text");
        }
        const auto source = AtlasJSON::nonEmpty(at(object, "sourceId"));
        if (!source) {
            throw bad(id + ": note source");
        }
        // A null leaves note.pages unset. Otherwise the text is a comma-separated list of numbers
        // or ranges with at most one space after a comma: "12-15, 20" matches, "p. 12" does not.
        // The order within a range is not compared, so "15-12" matches too.
        const Json* pages = at(object, "pages");
        if (!AtlasJSON::isNull(pages)) {
            const auto value = AtlasJSON::str(pages);
            if (!value ||
                !JSText::whole("[0-9]+([\u2013-][0-9]+)?(, ?[0-9]+([\u2013-][0-9]+)?)*", *value)) {
                throw bad(id + ": note pages");
            }
            note.pages = value;
        }
        note.topic = *topic;
        note.asOf = *asOf;
        note.text = *text;
        note.sourceId = *source;
        out.push_back(std::move(note));
    }
    return out;
}

// Checks one record on its own and copies its fields out. References to sources, systems and maps
// are left unresolved, since a record may name a system that stands further down the list.
VizuAtlasRecord readRecord(const Json& element, const Index& recordIndex) {
    const Json& object =
        closed(&element,
               {"id", "name", "country", "region", "type", "aliases", "sourceIds", "coordinates",
                "verification", "checkedAt", "access", "maps", "systemId", "status", "membership",
                "description", "researchOnly", "planningReady", "measurements"},
               {"notes", "unknowns"}, "record " + label(&element));
    const auto id = AtlasJSON::nonEmpty(at(object, "id"));
    if (!id || !isAtlasId(*id)) {
        throw bad("record id " + label(&element));
    }
    // The index holds only the records before this one, because readCatalog adds an id after this
    // function returns. The second of two equal ids is therefore the one reported.
    if (recordIndex.contains(*id)) {
        throw bad("record " + *id + ": duplicate");
    }
    VizuAtlasRecord record;
    record.id = *id;
    // The pointers aim into the local record, so each text lands in its member directly. The first
    // field that fails, in the order of this list, gives its key to the message.
    for (const auto& [key, field] :
         {std::pair<std::string_view, std::string*>{"name", &record.name},
          {"country", &record.country},
          {"region", &record.region},
          {"description", &record.description}}) {
        const auto text = AtlasJSON::nonEmpty(at(object, key));
        if (!text) {
            throw bad(*id + ": " + std::string(key));
        }
        *field = *text;
    }
    const auto type = AtlasJSON::str(at(object, "type"));
    if (!among(placeTypes, type)) {
        throw bad(*id + ": type");
    }
    record.type = *type;
    const auto verification = AtlasJSON::str(at(object, "verification"));
    if (!among(verificationValues, verification)) {
        throw bad(*id + ": verification");
    }
    record.verification = *verification;
    // Null means no date and leaves the member unset. isDate has to run before get, which throws
    // the JSON library's own type error, not a VizuAtlasError, when the value is not a string.
    const Json* checked = at(object, "checkedAt");
    if (!AtlasJSON::isNull(checked)) {
        if (!isDate(checked)) {
            throw bad(*id + ": checkedAt");
        }
        record.checkedAt = checked->get<std::string>();
    }
    // The access object is checked for shape and status but not stored in the record.
    const Json& access =
        closed(at(object, "access"), {"status", "checkedAt", "sourceId"}, {}, *id + ".access");
    if (!among(accessStatuses, AtlasJSON::str(at(access, "status")))) {
        throw bad(*id + ": access");
    }
    // Called for its key check alone; the result is dropped. The values were already held to null
    // by referenceOnly.
    closed(at(object, "measurements"), {"lengthMeters", "maxDepthMeters", "route"}, {},
           *id + ".measurements");
    record.sourceIds = strList(at(object, "sourceIds"), *id + ".sourceIds", true);
    record.aliases = readAliases(object, *id);
    record.maps = strList(at(object, "maps"), *id + ".maps", false);
    // Null means the place belongs to no system. Any other value must give a non-empty text, so a
    // blank id is an error and not a second way to say none.
    const Json* system = at(object, "systemId");
    if (!AtlasJSON::isNull(system)) {
        record.systemId = AtlasJSON::nonEmpty(system);
        if (!record.systemId) {
            throw bad(*id + ": systemId");
        }
    }
    const Json* status = at(object, "status");
    // Null leaves the status unset. Just one kind is accepted, so the literal can be stored in
    // place of the text that was read.
    if (!AtlasJSON::isNull(status)) {
        const Json& s = closed(status, {"kind", "systemId", "sourceIds"}, {}, *id + ".status");
        const auto systemId = AtlasJSON::nonEmpty(at(s, "systemId"));
        if (AtlasJSON::str(at(s, "kind")) != std::optional<std::string>("historical-region-of") ||
            !systemId) {
            throw bad(*id + ": status");
        }
        record.status =
            VizuAtlasStatus{"historical-region-of", *systemId,
                            strList(at(s, "sourceIds"), *id + ".status.sourceIds", true)};
    }
    const Json* membership = at(object, "membership");
    if (!AtlasJSON::isNull(membership)) {
        const Json& m = closed(membership, {"kind", "sourceIds"}, {}, *id + ".membership");
        const auto kind = AtlasJSON::str(at(m, "kind"));
        if (!among(membershipKinds, kind)) {
            throw bad(*id + ": membership");
        }
        record.membership = VizuAtlasMembership{
            *kind, strList(at(m, "sourceIds"), *id + ".membership.sourceIds", false)};
    }
    record.notes = readNotes(object, *id);
    // May be absent, which leaves the list empty. One element without usable text rejects the
    // whole record.
    if (const Json* unknowns = at(object, "unknowns")) {
        if (!unknowns->is_array()) {
            throw bad(*id + ": unknowns");
        }
        for (const Json& u : *unknowns) {
            const auto text = AtlasJSON::nonEmpty(&u);
            if (!text) {
                throw bad(*id + ": unknowns");
            }
            record.unknowns.push_back(*text);
        }
    }
    return record;
}

// Bundles the finished lists for lookups. It holds references, so the containers must outlive it,
// and the index values are positions in `records`, so reordering that vector would make lookups
// land on the wrong record.
struct CrossCheck {
    const std::vector<VizuAtlasRecord>& records;
    const Index& recordIndex;
    const Index& sourceIndex;

    void knownSource(const std::string& path, const std::string& id) const {
        if (!sourceIndex.contains(id)) {
            throw bad(path + ": unknown source " + id);
        }
    }
    // Finding the id is not enough: the record must itself be of type "system". An id that belongs
    // to a "cenote" is refused like one that does not exist.
    void knownSystem(const std::string& path, const std::string& id) const {
        const auto found = recordIndex.find(id);
        if (found == recordIndex.end() || records[found->second].type != "system") {
            throw bad(path + ": unknown system " + id);
        }
    }
};

// Resolves every id the record carries, so it needs the complete source, record and map indexes.
// It changes nothing and throws at the first id that does not fit.
void crossCheckRecord(const VizuAtlasRecord& record, const CrossCheck& check,
                      const std::vector<VizuAtlasScheme>& maps, const Index& mapIndex) {
    const std::string& id = record.id;
    for (const auto& source : record.sourceIds) {
        check.knownSource(id, source);
    }
    for (const auto& alias : record.aliases) {
        check.knownSource(id + ".alias", alias.sourceId);
    }
    if (record.membership) {
        for (const auto& source : record.membership->sourceIds) {
            check.knownSource(id + ".membership", source);
        }
    }
    if (record.status) {
        for (const auto& source : record.status->sourceIds) {
            check.knownSource(id + ".status", source);
        }
        check.knownSystem(id + ".status", record.status->systemId);
    }
    // knownSystem makes the parent a system, and the test below keeps a system from having a
    // parent. Together they hold nesting to one level, a place inside a system.
    if (record.systemId) {
        check.knownSystem(id, *record.systemId);
        if (record.type == "system") {
            throw bad(id + ": a system inside a system");
        }
    }
    // Stricter than for aliases and membership, whose sources need only exist in the catalogue: a
    // note's source must also be listed in the record's own sourceIds.
    for (const auto& note : record.notes) {
        check.knownSource(id + ".note", note.sourceId);
        if (std::find(record.sourceIds.begin(), record.sourceIds.end(), note.sourceId) ==
            record.sourceIds.end()) {
            throw bad(id + ": note source not in sourceIds");
        }
        // referenceOnly covers the coordinates field; this extends the rule to positions written
        // into the prose.
        if (looksLikeCoordinate(note.text)) {
            throw bad(id + ": note text looks like a coordinate");
        }
    }
    // The system whose maps this record may list. A system "a" gives "a", a cenote with systemId
    // "a" gives "a" too, and a place without a system gives nothing, so any map it lists is
    // refused below.
    const std::optional<std::string> ownSystem =
        record.type == "system" ? std::optional<std::string>(id) : record.systemId;
    for (const auto& mapId : record.maps) {
        const auto found = mapIndex.find(mapId);
        // The order of the tests matters: the first two guard the iterator and the optional that
        // the last one dereferences.
        if (found == mapIndex.end() || !ownSystem || maps[found->second].systemId != *ownSystem) {
            throw bad(id + ": map " + mapId);
        }
    }
}

} // namespace

VizuAtlasCatalog parseCatalogData(std::string_view data, const ImagePins& images) {
    // Tested before parsing so that bad bytes get their own message rather than the one for text
    // that is not JSON.
    if (!ostrakel::detail::isValidUtf8(data)) {
        throw fail("invalid-json", "catalog is not UTF-8");
    }
    return parseCatalog(data, images);
}

VizuAtlasCatalog parseCatalog(std::string_view text, const ImagePins& images) {
    const auto parsed = AtlasJSON::parseLayer(dropBom(text));
    if (!parsed) {
        throw fail("invalid-json", "catalog is not JSON");
    }
    return readCatalog(&*parsed, images);
}

// The order of the steps decides which fault is reported when a file has several. With both a
// malformed catalogVersion and a record whose coordinates are filled in, the error is
// "not-reference-only", because that pass runs first.
VizuAtlasCatalog readCatalog(const Json* value, const ImagePins& images) {
    identify(value);
    const Json& top = closed(value,
                             {"schemaVersion", "catalogVersion", "completeCoverage",
                              "sourceCheckedAt", "records", "sources", "maps", "import"},
                             {}, "catalog");
    const Json* records = at(top, "records");
    const Json* sources = at(top, "sources");
    const Json* mapList = at(top, "maps");
    // These pointers are dereferenced without a null test, so the closed call above must stay
    // ahead of them with all three keys in its list.
    if (!records->is_array() || !sources->is_array() || !mapList->is_array()) {
        throw bad("catalog: records, sources, maps");
    }
    referenceOnly(*records);
    const auto catalogVersion = AtlasJSON::str(at(top, "catalogVersion"));
    if (!catalogVersion || !JSText::whole("[0-9]{4}-[0-9]{2}-[0-9]{2}\\.[0-9]+", *catalogVersion)) {
        throw bad("catalogVersion");
    }
    const auto completeCoverage = AtlasJSON::boolean(at(top, "completeCoverage"));
    if (!completeCoverage) {
        throw bad("completeCoverage");
    }
    if (!isDate(at(top, "sourceCheckedAt"))) {
        throw bad("sourceCheckedAt");
    }
    if (!at(top, "import")->is_object()) {
        throw bad("import");
    }
    // Only the record list is required to have an element here; sources and maps get no such test
    // of their own.
    if (records->empty()) {
        throw bad("records: empty");
    }

    // Each of the three loops reads an element against the index so far, then files its id under
    // its position, so the first element gets 0. Since emplace keeps an existing entry, the
    // duplicate tests in the read functions must come before it.
    std::vector<VizuAtlasSource> sourceList;
    Index sourceIndex;
    for (const Json& element : *sources) {
        sourceList.push_back(detail::readSource(element, sourceIndex));
        sourceIndex.emplace(sourceList.back().id, sourceList.size() - 1);
    }
    std::vector<VizuAtlasRecord> recordList;
    Index recordIndex;
    for (const Json& element : *records) {
        recordList.push_back(readRecord(element, recordIndex));
        recordIndex.emplace(recordList.back().id, recordList.size() - 1);
    }
    std::vector<VizuAtlasScheme> maps;
    Index mapIndex;
    for (const Json& element : *mapList) {
        maps.push_back(detail::readMap(element, mapIndex));
        mapIndex.emplace(maps.back().id, maps.size() - 1);
    }

    // Built only when all three lists are complete, so references may point forwards as well as
    // back.
    const CrossCheck check{recordList, recordIndex, sourceIndex};
    for (const auto& record : recordList) {
        crossCheckRecord(record, check, maps, mapIndex);
    }
    for (const auto& map : maps) {
        check.knownSource(map.id, map.sourceId);
        check.knownSystem(map.id, map.systemId);
        // knownSource has already proved the id, so `at` does not throw here. An absent
        // mapIncluded refuses the map just as false does.
        if (sourceList[sourceIndex.at(map.sourceId)].mapIncluded != std::optional<bool>(true)) {
            throw bad(map.id + ": source not cleared for a bundled map");
        }
    }
    // A separate loop, so a bad reference in any map is reported before a pin mismatch in an
    // earlier one.
    for (const auto& map : maps) {
        detail::checkImagePin(map, images);
    }
    // The moves leave `check` referring to moved-from lists, so no cross-check may be placed after
    // this point.
    return VizuAtlasCatalog(AtlasJSON::str(at(top, "schemaVersion")).value_or(""), *catalogVersion,
                            *completeCoverage, at(top, "sourceCheckedAt")->get<std::string>(),
                            std::move(recordList), std::move(sourceList), std::move(maps));
}

} // namespace ostrakel::VizuAtlas
