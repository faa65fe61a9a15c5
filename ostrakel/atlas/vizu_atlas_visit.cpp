// The strict reader of the visit layer and the per-place views it builds.
#include "ostrakel/atlas/vizu_atlas_visit.hpp"

#include "ostrakel/atlas/vizu_atlas_checks.hpp"

#include <algorithm>
#include <array>
#include <set>

namespace ostrakel {

// Reads the visit layer from JSON, refuses it at the first fault, and turns it into one view per
// catalogue record with numbered sources. parseVisit hands the parsed document to readVisit, whose
// Reader checks the header, then the sources, then the entries, and builds views only after all of
// them have passed. build therefore reads members without testing them again, so loosening a check
// means revisiting build too. Reader keeps pointers into the document, which must stay alive and
// unchanged until read returns.
const VizuAtlasVisitView* VizuAtlasVisit::view(std::string_view recordId) const {
    const auto found = views.find(recordId);
    // The pointer leads into views, so it is valid only while this object lives and keeps that
    // element. A record without visit information gives nullptr.
    return found == views.end() ? nullptr : &found->second;
}

namespace VizuAtlas {

namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 4> sourceKinds{"official", "operator", "survey-org",
                                                      "scientific"};
constexpr std::array<std::string_view, 4> addressKinds{"site", "park-office", "operator-office",
                                                       "verbal"};
constexpr std::array<std::string_view, 6> roles{"park-authority", "protected-area-manager",
                                                "landowner",      "operator",
                                                "access-holder",  "regulator"};
constexpr std::array<std::string_view, 5> linkKinds{"official-page", "permit", "booking", "rules",
                                                    "contact"};
constexpr std::array<std::string_view, 4> gapNames{"licensed-survey", "entrance-coordinates",
                                                   "depth-profile", "current-access"};

// An empty optional fails like an unlisted value, so a caller can pass the result of
// AtlasJSON::str directly and reject a wrong type and a wrong word in one test.
template <std::size_t N>
bool among(const std::array<std::string_view, N>& values, const std::optional<std::string>& v) {
    return v && std::find(values.begin(), values.end(), *v) != values.end();
}

// Builds the error but leaves the throw to the caller, which keeps the end of control flow visible
// at each place of use.
VizuAtlasError bad(std::string message) {
    return fail("invalid-visit", std::move(message));
}

const Json* at(const Json& object, std::string_view key) {
    return AtlasJSON::member(&object, key);
}

// A member that is not a string reads as an empty text, so a fault would pass unnoticed here. Use
// it where the member has already been checked, as build does.
std::string text(const Json& object, std::string_view key) {
    return AtlasJSON::str(at(object, key)).value_or("");
}

// Holds the state of one read. The collections are filled and not cleared, so a second read on the
// same object would meet the sources and entries of the first as duplicates; readVisit makes a new
// Reader for each call.
class Reader {
public:
    explicit Reader(const VizuAtlasCatalog& catalog) : catalog_(catalog) {}

    VizuAtlasVisit read(const Json* value);

private:
    // Fixes the error code for the closed-object check. Callers dereference the required members
    // afterwards without a null test, so a member moved from required to optional needs such a
    // test where it is used.
    const Json& shut(const Json* value, std::initializer_list<std::string_view> required,
                     std::initializer_list<std::string_view> optional, const std::string& path) {
        return closedIn("invalid-visit", value, required, optional, path);
    }
    // Accepts a statement only if its source is already in sources_, which is why readSources must
    // run before any entry is read. It also records the citation for the unused-source check at
    // the end of read.
    void ref(const Json& statement, const std::string& path) {
        const auto id = AtlasJSON::nonEmpty(at(statement, "sourceId"));
        if (!id || !sources_.contains(*id)) {
            throw bad(path + ": unknown source");
        }
        cited_.insert(*id);
    }
    void readSources(const Json& list);
    void readEntry(const Json& entry);
    void checkDated(const Json& list, const std::string& id, std::string_view key);
    VizuAtlasVisitView build(const std::string& id, const Json& entry) const;

    const VizuAtlasCatalog& catalog_;
    // Set in read from the schema version before any entry is looked at; it decides which members
    // address and restrictions must have.
    bool v11_ = false;
    // Points into the caller's document rather than copying the sources.
    std::map<std::string, const Json*, std::less<>> sources_;
    std::set<std::string, std::less<>> cited_;
    // A vector keeps the order of the file, which becomes the order of recordIds in the result.
    std::vector<std::pair<std::string, const Json*>> entries_;
};

void Reader::readSources(const Json& list) {
    for (const Json& element : list) {
        const Json& source =
            shut(&element, {"id", "title", "url", "kind", "pageDate", "checkedDate", "retrieval"},
                 {"publisher"}, "visit source");
        // The id must be new as well as well formed, because statements refer to a source by id
        // alone.
        const auto id = AtlasJSON::nonEmpty(at(source, "id"));
        if (!id || !isAtlasId(*id) || sources_.contains(*id)) {
            throw bad("visit source id");
        }
        const std::string path = "visit source " + *id;
        // The publisher may be left out, but if the member is there it must hold a text.
        if (!AtlasJSON::nonEmpty(at(source, "title")) ||
            !AtlasJSON::nonEmpty(at(source, "retrieval")) || !isDate(at(source, "checkedDate")) ||
            (source.contains("publisher") && !AtlasJSON::nonEmpty(at(source, "publisher")))) {
            throw bad(path);
        }
        const auto url = AtlasJSON::str(at(source, "url"));
        if (!url || !url->starts_with("https://")) {
            throw bad(path + ": url");
        }
        if (!among(sourceKinds, AtlasJSON::str(at(source, "kind")))) {
            throw bad(path + ": kind");
        }
        // The member itself is required, yet null is accepted for a page without a date. Anything
        // else must be a partial date.
        const Json* pageDate = at(source, "pageDate");
        if (!AtlasJSON::isNull(pageDate)) {
            const auto value = AtlasJSON::str(pageDate);
            if (!value || !isPartialDate(*value)) {
                throw bad(path + ": pageDate");
            }
        }
        sources_.emplace(*id, &source);
    }
}

// Checks requirements and restrictions alike. Only restrictions in a 1.1 file carry the current
// flag; there it is required, and in the other cases it is not among the permitted members.
void Reader::checkDated(const Json& list, const std::string& id, std::string_view key) {
    const std::string path = id + "." + std::string(key);
    const bool withCurrent = v11_ && key == "restrictions";
    for (const Json& element : list) {
        const Json& item =
            withCurrent
                ? shut(&element, {"text", "asOf", "undated", "current", "sourceId"}, {}, path)
                : shut(&element, {"text", "asOf", "undated", "sourceId"}, {}, path);
        ref(item, path);
        proseCheck("invalid-visit", at(item, "text"), path);
        const auto asOf = AtlasJSON::str(at(item, "asOf"));
        // A valid asOf is needed even when undated is true, since the flag does not replace the
        // date.
        if (!asOf || !isPartialDate(*asOf) || !AtlasJSON::isBool(at(item, "undated"))) {
            throw bad(path + ": asOf / undated");
        }
        if (withCurrent && !AtlasJSON::isBool(at(item, "current"))) {
            throw bad(path + ": current");
        }
    }
}

void Reader::readEntry(const Json& element) {
    // Taken before the shape is checked, so that an error about a malformed entry can still name
    // it. Without a readable recordId the label is "?".
    const auto labelText = AtlasJSON::str(AtlasJSON::member(&element, "recordId"));
    const std::string label = labelText.value_or("?");
    const Json& entry = shut(&element,
                             {"recordId", "checkedDate", "officialName", "entrance", "address",
                              "operator", "contact", "links", "requirements", "restrictions",
                              "entranceCoordinates", "routePlanning", "unknowns"},
                             {}, "visit entry " + label);
    const auto id = AtlasJSON::nonEmpty(at(entry, "recordId"));
    if (!id || !catalog_.record(*id)) {
        throw bad("visit entry " + label + ": unknown record");
    }
    if (std::any_of(entries_.begin(), entries_.end(),
                    [&](const auto& earlier) { return earlier.first == *id; })) {
        throw bad("visit entry " + *id + ": duplicate");
    }
    // Stored before the remaining checks. That does no harm, because a later fault throws out of
    // read before any view is built.
    entries_.emplace_back(*id, &entry);
    if (!isDate(at(entry, "checkedDate"))) {
        throw bad(*id + ": checkedDate");
    }
    for (const std::string_view key :
         {"officialName", "entrance", "address", "operator", "contact"}) {
        const Json* fact = at(entry, key);
        // A null fact means there is nothing to state, so it needs neither a source nor a text.
        // The member must still be present.
        if (AtlasJSON::isNull(fact)) {
            continue;
        }
        const std::string path = *id + "." + std::string(key);
        if (key == "address") {
            if (v11_) {
                shut(fact, {"text", "kind", "sourceId", "quote"}, {}, path);
            } else {
                shut(fact, {"text", "kind", "sourceId"}, {}, path);
            }
        } else if (key == "operator") {
            shut(fact, {"name", "role", "sourceId"}, {}, path);
        } else {
            shut(fact, {"text", "sourceId"}, {}, path);
        }
        ref(*fact, path);
        proseCheck("invalid-visit", at(*fact, key == "operator" ? "name" : "text"), path);
    }
    // After the loop above the address is either null or a checked object, so is_object is enough
    // to tell the two apart. The operator below follows the same rule.
    if (const Json* address = at(entry, "address"); address->is_object()) {
        if (!among(addressKinds, AtlasJSON::str(at(*address, "kind")))) {
            throw bad(*id + ": address kind");
        }
        if (v11_) {
            proseCheck("invalid-visit", at(*address, "quote"), *id + ".address.quote");
        }
    }
    if (const Json* op = at(entry, "operator"); op->is_object()) {
        if (!among(roles, AtlasJSON::str(at(*op, "role")))) {
            throw bad(*id + ": operator role");
        }
    }
    // Checked ahead of the loops below, which would otherwise run over a value that is not a list.
    for (const std::string_view key : {"links", "requirements", "restrictions", "unknowns"}) {
        if (!at(entry, key)->is_array()) {
            throw bad(*id + ": " + std::string(key));
        }
    }
    for (const Json& element2 : *at(entry, "links")) {
        const std::string path = *id + ".link";
        const Json& link = shut(&element2, {"kind", "url", "label", "sourceId"}, {}, path);
        ref(link, path);
        proseCheck("invalid-visit", at(link, "label"), path);
        const auto url = AtlasJSON::str(at(link, "url"));
        // The earlier call to ref guarantees that this lookup finds the source, so at() does not
        // throw here.
        const Json* source = sources_.at(text(link, "sourceId"));
        // A link must carry exactly the url of the source it cites. The comparison is by bytes, so
        // even a trailing slash on one side alone is refused.
        if (!among(linkKinds, AtlasJSON::str(at(link, "kind"))) || !url ||
            *url != text(*source, "url")) {
            throw bad(*id + ": link is not its source page");
        }
    }
    checkDated(*at(entry, "requirements"), *id, "requirements");
    checkDated(*at(entry, "restrictions"), *id, "restrictions");
    for (const Json& unknown : *at(entry, "unknowns")) {
        proseCheck("invalid-visit", &unknown, *id + ".unknowns");
    }
    const Json& planning =
        shut(at(entry, "routePlanning"), {"enabled", "missing"}, {}, *id + ".routePlanning");
    const Json* missing = at(planning, "missing");
    const auto badGaps = [&] { return bad(*id + ": routePlanning.missing"); };
    if (!missing->is_array()) {
        throw badGaps();
    }
    std::set<std::string> seen;
    for (const Json& gap : *missing) {
        // A value that is not a string becomes an empty name, which is not in gapNames and is
        // refused with the same error. A repeated name is refused as well.
        const std::string name = AtlasJSON::str(&gap).value_or("");
        if (!among(gapNames, std::optional<std::string>(name)) || !seen.insert(name).second) {
            throw badGaps();
        }
    }
    // These two gaps must be listed in every entry, while the other two names are optional. A list
    // of licensed-survey and depth-profile alone is therefore refused.
    if (!seen.contains("licensed-survey") || !seen.contains("entrance-coordinates")) {
        throw badGaps();
    }
}

// Expects an entry that readEntry has accepted. The order in which the sections are built is part
// of the result, because it decides the source numbers.
VizuAtlasVisitView Reader::build(const std::string& id, const Json& entry) const {
    VizuAtlasVisitView view;
    view.recordId = id;
    view.checkedDate = text(entry, "checkedDate");
    std::vector<std::string> citedIds;
    // Numbers sources from 1 in the order they are first cited within this view, and reuses the
    // number on a repeat: statements citing a, b, a get 1, 2, 1. The numbers are local to the
    // view, so one source may have different numbers in two records.
    const auto n = [&](const Json& statement) {
        const std::string source = text(statement, "sourceId");
        const auto found = std::find(citedIds.begin(), citedIds.end(), source);
        if (found != citedIds.end()) {
            return static_cast<std::int64_t>(found - citedIds.begin()) + 1;
        }
        citedIds.push_back(source);
        return static_cast<std::int64_t>(citedIds.size());
    };
    const auto fact = [&](std::string_view key, std::string factKey) {
        const Json* object = at(entry, key);
        if (!object->is_object()) {
            return;
        }
        VizuAtlasVisitFact f;
        // The address has no fixed key: the kind "park-office" gives VISIT_ADDRESS_PARK_OFFICE.
        // The quote exists only in 1.1 files.
        if (key == "address") {
            f.key = derivedKey("VISIT_ADDRESS_", text(*object, "kind"));
            f.quote = AtlasJSON::str(at(*object, "quote"));
        } else {
            f.key = std::move(factKey);
        }
        if (key == "operator") {
            f.text = text(*object, "name");
            f.role = derivedKey("VISIT_ROLE_", text(*object, "role"));
        } else {
            f.text = text(*object, "text");
        }
        f.source = n(*object);
        view.facts.push_back(std::move(f));
    };
    fact("officialName", "VISIT_NAME");
    fact("entrance", "VISIT_ENTRANCE");
    fact("address", "");
    fact("operator", "VISIT_OPERATOR");
    fact("contact", "VISIT_CONTACT");
    const auto dated = [&](const Json& item) {
        VizuAtlasVisitDated d;
        d.asOf = text(item, "asOf");
        d.undated = AtlasJSON::boolean(at(item, "undated")) == std::optional<bool>(true);
        d.text = text(item, "text");
        d.source = n(item);
        return d;
    };
    const auto isCurrent = [](const Json& item) {
        return AtlasJSON::boolean(at(item, "current")) == std::optional<bool>(true);
    };
    // Two passes put the current restrictions first, so their sources are numbered before those of
    // the rest, even if the file lists them later. In a 1.0 file none is marked current and all go
    // to the second pass.
    for (const Json& item : *at(entry, "restrictions")) {
        if (isCurrent(item)) {
            view.current.push_back(dated(item));
        }
    }
    for (const Json& item : *at(entry, "restrictions")) {
        if (!isCurrent(item)) {
            view.restrictions.push_back(dated(item));
        }
    }
    for (const Json& item : *at(entry, "requirements")) {
        view.requirements.push_back(dated(item));
    }
    for (const Json& link : *at(entry, "links")) {
        VizuAtlasVisitLink l{derivedKey("VISIT_LINK_", text(link, "kind")), text(link, "label"),
                             text(link, "url"), 0};
        l.source = n(link);
        view.links.push_back(std::move(l));
    }
    for (const Json& gap : *at(*at(entry, "routePlanning"), "missing")) {
        view.missing.push_back(derivedKey("VISIT_MISSING_", gap.get<std::string>()));
    }
    for (const Json& unknown : *at(entry, "unknowns")) {
        view.unknowns.push_back(unknown.get<std::string>());
    }
    // Position i in citedIds becomes number i + 1, the same number that n gave out, so the list
    // matches the references in the statements.
    for (std::size_t i = 0; i < citedIds.size(); ++i) {
        const Json& source = *sources_.at(citedIds[i]);
        view.sources.push_back(VizuAtlasVisitSource{
            static_cast<std::int64_t>(i) + 1, citedIds[i], text(source, "title"),
            AtlasJSON::str(at(source, "publisher")), text(source, "url"),
            AtlasJSON::str(at(source, "pageDate")), text(source, "retrieval")});
    }
    return view;
}

VizuAtlasVisit Reader::read(const Json* value) {
    const auto schema = AtlasJSON::str(AtlasJSON::member(value, "schemaVersion"));
    if (!value || !value->is_object() || !schema || !schema->starts_with("vizu-atlas-visit/")) {
        throw fail("wrong-format", "not visit information");
    }
    // The versions are matched exactly, so 1.2 is reported as unsupported and not read as if it
    // were 1.1.
    if (*schema != "vizu-atlas-visit/1.0" && *schema != "vizu-atlas-visit/1.1") {
        throw VizuAtlasError("unsupported-version", *schema, *schema);
    }
    v11_ = *schema == "vizu-atlas-visit/1.1";
    const Json& top = shut(value,
                           {"schemaVersion", "catalogVersion", "checkedDate", "researchOnly",
                            "planningReady", "entries", "sources"},
                           {}, "visit");
    // Only the literal booleans true and false satisfy this; a text such as "true" is refused.
    if (AtlasJSON::boolean(at(top, "researchOnly")) != std::optional<bool>(true) ||
        AtlasJSON::boolean(at(top, "planningReady")) != std::optional<bool>(false)) {
        throw fail("not-reference-only", "visit: researchOnly / planningReady");
    }
    const Json* entries = at(top, "entries");
    const Json* sources = at(top, "sources");
    if (!entries->is_array() || !sources->is_array()) {
        throw bad("visit: entries, sources");
    }
    // Runs over all entries before their details are checked, so enabled planning or entrance
    // coordinates are reported as not-reference-only even if an earlier entry has another fault.
    // An enabled member that is absent or not a boolean also counts as a breach. Entries that are
    // not objects are left to readEntry.
    for (const Json& entry : *entries) {
        if (!entry.is_object()) {
            continue;
        }
        if (const Json* planning = at(entry, "routePlanning");
            planning && planning->is_object() &&
            AtlasJSON::boolean(at(*planning, "enabled")) != std::optional<bool>(false)) {
            throw fail("not-reference-only", "routePlanning");
        }
        if (const Json* coordinates = at(entry, "entranceCoordinates");
            coordinates && !coordinates->is_null()) {
            throw fail("not-reference-only", "entranceCoordinates");
        }
    }
    const auto version = AtlasJSON::str(at(top, "catalogVersion"));
    if (version != std::optional<std::string>(catalog_.catalogVersion())) {
        throw VizuAtlasError("catalog-version-mismatch", "visit catalogVersion",
                             version.value_or(""), catalog_.catalogVersion());
    }
    if (!isDate(at(top, "checkedDate"))) {
        throw bad("visit: checkedDate");
    }
    readSources(*sources);
    for (const Json& entry : *entries) {
        readEntry(entry);
    }
    // Possible only after all entries are read, since a source may be cited by the last one alone.
    // A single uncited source refuses the whole file.
    for (const auto& [id, ignored] : sources_) {
        if (!cited_.contains(id)) {
            throw bad("visit source " + id + ": unused");
        }
    }
    VizuAtlasVisit visit;
    visit.catalogVersion = *version;
    visit.checkedDate = text(top, "checkedDate");
    // The duplicate check in readEntry makes each id unique, so recordIds and views cover the same
    // records.
    for (const auto& [id, entry] : entries_) {
        visit.recordIds.push_back(id);
        visit.views.emplace(id, build(id, *entry));
    }
    return visit;
}

} // namespace

// Changes only ASCII a to z and hyphens, whatever the locale; digits and other bytes pass through.
// The prefix "VISIT_ROLE_" with "access-holder" gives VISIT_ROLE_ACCESS_HOLDER. The result is a
// key, so a new word in the lists above also yields a new key.
std::string derivedKey(std::string_view prefix, std::string_view value) {
    std::string key(prefix);
    for (const char c : value) {
        key += c == '-' ? '_' : (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return key;
}

VizuAtlasVisit parseVisit(std::string_view text, const VizuAtlasCatalog& catalog) {
    const auto parsed = AtlasJSON::parseLayer(dropBom(text));
    if (!parsed) {
        throw fail("invalid-json", "visit information is not JSON");
    }
    // The parsed document is a local that lives until readVisit has returned, which covers the
    // pointers Reader holds into it.
    return readVisit(&*parsed, catalog);
}

VizuAtlasVisit readVisit(const nlohmann::json* value, const VizuAtlasCatalog& catalog) {
    return Reader(catalog).read(value);
}

} // namespace VizuAtlas

} // namespace ostrakel
