// The strict reader of the plans layer: the top level, inputs and plans, then the records that
// tie plans to places and the checks across the whole layer.
#include "ostrakel/atlas/vizu_atlas_plans_reader.hpp"

#include "ostrakel/atlas/vizu_atlas_checks.hpp"
#include "ostrakel/util/patterns.hpp"

#include <algorithm>
#include <array>
#include <set>

namespace ostrakel::VizuAtlas {

namespace {

using Json = nlohmann::json;

// Turns the text of a plans layer into a VizuAtlasPlans, or throws at the first rule that does not
// hold, so a partly read layer never reaches the caller. parsePlans decodes the text and hands it
// to readPlans, which checks the top level, then the inputs, the plans and the records. That order
// is needed: readRecord looks plans up in the index built from readPlan's results and notes which
// ones it lists. The closing passes use those notes to refuse unlisted plans, and compare shipped
// images with the pinned digests.
constexpr std::array<std::string_view, 16> planOrigins{
    "map-coverage", "diver-expansion", "dos-ojos-plan", "plans-0.9",  "plans-0.10", "plans-0.11",
    "plans-0.12",   "plans-0.13",      "plans-0.14",    "plans-0.15", "plans-0.16", "plans-0.17",
    "plans-0.18",   "plans-0.19",      "plans-0.20",    "plans-0.21"};
constexpr std::array<std::string_view, 9> planKinds{"passage-plan", "plan-and-profile", "profile",
                                                    "overview-map", "location-map",     "other",
                                                    "3d-model",     "survey-data",      "photo"};
// isPlanTier builds on this list and excludes two words by name, so a tier added here becomes
// valid for plans as well as records unless it is excluded there too.
constexpr std::array<std::string_view, 7> recordTiers{
    "geometry+depths", "scaled-plan", "unscaled-plan", "overview-only",
    "link-only",       "not-found",   "route-research"};
constexpr std::array<std::string_view, 3> depthUnits{"m", "ft", "unstated"};
constexpr std::array<std::string_view, 4> rightsModes{"bundled", "catalog-figure", "link-only",
                                                      "user-import"};
// Matched as whole strings, and required of bundled plans alone; plans of other modes may carry
// other licence words.
constexpr std::array<std::string_view, 3> openLicences{"CC BY 4.0", "CC BY 3.0",
                                                       "U.S. Public Domain (USGS-authored)"};
constexpr std::array<std::string_view, 2> imageTypes{"image/png", "image/jpeg"};
constexpr std::array<std::string_view, 4> coverages{"full", "partial", "parent-only", "none"};
constexpr std::array<std::string_view, 7> coversValues{
    "yes-whole-cave", "yes-labelled", "yes-whole-system", "partial",
    "parent-only",    "no",           "unknown"};
constexpr std::string_view assetPrefix = "assets/plans/";

// An absent value is never among the words. Callers can therefore pass the result of
// AtlasJSON::str directly, and a value that yields no string fails in the same test as an unknown
// word.
template <std::size_t N>
bool planAmong(const std::array<std::string_view, N>& values, const std::optional<std::string>& v) {
    return v && std::find(values.begin(), values.end(), *v) != values.end();
}

// Plan tiers are the record tiers without the last two.
bool isPlanTier(const std::optional<std::string>& v) {
    // planAmong comes first because it proves that v holds a value before the comparisons read it.
    return planAmong(recordTiers, v) && *v != "not-found" && *v != "route-research";
}

// Returns the error instead of throwing it, so the throw stands visibly at each place of use, and
// gives all of them the same "invalid-plans" code.
VizuAtlasError planError(std::string message) {
    return fail("invalid-plans", std::move(message));
}

const Json* planField(const Json& object, std::string_view key) {
    return AtlasJSON::member(&object, key);
}

// Callers continue with the returned object and dereference its required fields without a null
// test. A key moved from the required to the optional list therefore needs such a test wherever it
// is read.
const Json& shut(const Json* value, std::initializer_list<std::string_view> required,
                 std::initializer_list<std::string_view> optional, const std::string& path) {
    return closedIn("invalid-plans", value, required, optional, path);
}

// Null becomes an absent value, while anything else that is not a string is refused with the path
// as the message.
std::optional<std::string> optStr(const Json* value, const std::string& path) {
    if (AtlasJSON::isNull(value)) {
        return std::nullopt;
    }
    auto text = AtlasJSON::str(value);
    if (!text) {
        throw planError(path);
    }
    return text;
}

// An optional flag: none for null, the flag for a boolean; anything else is refused.
bool optBoolValid(const Json* value) {
    return AtlasJSON::isNull(value) || AtlasJSON::isBool(value);
}

std::optional<std::string> url(const Json* value, const std::string& path) {
    if (AtlasJSON::isNull(value)) {
        return std::nullopt;
    }
    auto text = AtlasJSON::str(value);
    if (!text || !(text->starts_with("https://") || text->starts_with("http://"))) {
        throw planError(path + ": url");
    }
    return text;
}

// Exactly 64 lower-case hex digits. The case matters because the digest of a shipped image is
// later compared with the pinned one as plain text. Null is not a digest, so callers that allow it
// test for it separately.
bool isDigest(const Json* value) {
    const auto text = AtlasJSON::str(value);
    return text && JSText::whole("[a-f0-9]{64}", *text);
}

// Used for the researcher's own notes, sector names and missing items; text copied from a plan
// goes through looksLikePosition instead. Absent text passes.
void prose(const std::string& label, const std::optional<std::string>& text) {
    if (text && looksLikeCoordinate(*text)) {
        throw planError(label + ": researcher text looks like a coordinate");
    }
}

// A licence too costly to decide counts as restrictive.
bool restrictive(std::string_view licence) {
    try {
        // The look-around groups demand that the mark stands alone: "CC BY-NC 4.0" matches, since
        // a dash precedes NC and a space follows, but the ND inside "STANDARD" does not.
        return Patterns::find("(?<![A-Za-z0-9_])(NC|ND|SA)(?![A-Za-z0-9_])", licence);
    } catch (const PatternTimeoutError&) {
        return true;
    }
}

// Gives error messages a name before the element has been checked; "?" stands in when the key
// holds no string.
std::string planLabel(const Json& value, std::string_view key) {
    return AtlasJSON::str(AtlasJSON::member(&value, key)).value_or("?");
}

// Checks the inputs and keeps nothing of them, so they do not appear in the finished layer.
void readInputs(const Json& inputs) {
    for (const Json& element : inputs) {
        const std::string label = planLabel(element, "id");
        const Json& input = shut(&element, {"id", "path", "sha256"}, {"verify"}, "plans input");
        const Json* sha = planField(input, "sha256");
        if (!AtlasJSON::nonEmpty(planField(input, "id")) ||
            !AtlasJSON::nonEmpty(planField(input, "path")) ||
            !(AtlasJSON::isNull(sha) || isDigest(sha))) {
            throw planError("plans input " + label);
        }
        if (const Json* verify = planField(input, "verify")) {
            const std::string path = "plans input " + label + ".verify";
            shut(verify, {"path", "sha256"}, {}, path);
            if (!AtlasJSON::nonEmpty(planField(*verify, "path")) ||
                !isDigest(planField(*verify, "sha256"))) {
                throw planError(path);
            }
        }
    }
}

// The seen set holds the identifiers of the plans before this one. It is only read here; the
// caller adds the new identifier once the whole plan has passed.
VizuAtlasPlan readPlan(const Json& element, const std::set<std::string, std::less<>>& seen,
                       const VizuAtlasCatalog& catalog) {
    const std::string label = planLabel(element, "id");
    const Json& object = shut(
        &element, {"id",     "origin",    "title",   "kind",        "tier",       "profileOnly",
                   "author", "year",      "version", "publisher",   "landingUrl", "directUrl",
                   "anchor", "doi",       "scale",   "northArrow",  "depths",     "legend",
                   "rights", "retrieval", "asset",   "catalogMapId"},
        {"noteRu"}, "plan " + label);
    const auto id = AtlasJSON::nonEmpty(planField(object, "id"));
    // The identifier starts with a letter or digit and goes on with letters, digits, dots,
    // underscores or dashes: "a.1-b" passes, ".a" and "a b" do not. Repeats are refused, so the
    // first-wins rule of VizuAtlasPlans never has to decide between plans read here.
    if (!id || !JSText::whole("[A-Za-z0-9][A-Za-z0-9._-]*", *id) || seen.contains(*id)) {
        throw planError("plan id " + label);
    }
    const std::string path = "plan " + *id;
    VizuAtlasPlan plan;
    plan.id = *id;
    const auto origin = AtlasJSON::str(planField(object, "origin"));
    const auto title = AtlasJSON::nonEmpty(planField(object, "title"));
    const auto kind = AtlasJSON::str(planField(object, "kind"));
    const Json* tier = planField(object, "tier");
    // Null is a valid tier and leaves the plan without one, but a record-only word such as
    // "not-found" is refused.
    if (!planAmong(planOrigins, origin) || !title || !planAmong(planKinds, kind) ||
        !(AtlasJSON::isNull(tier) || isPlanTier(AtlasJSON::str(tier)))) {
        throw planError(path + ": origin / title / kind / tier");
    }
    plan.origin = *origin;
    plan.title = *title;
    plan.kind = *kind;
    plan.tier = AtlasJSON::str(tier);
    const auto profileOnly = AtlasJSON::boolean(planField(object, "profileOnly"));
    // profileOnly must be a boolean, whereas northArrow may be null, which keeps "not known" apart
    // from "no arrow".
    if (!profileOnly || !optBoolValid(planField(object, "northArrow"))) {
        throw planError(path + ": profileOnly / northArrow");
    }
    plan.profileOnly = *profileOnly;
    plan.northArrow = AtlasJSON::boolean(planField(object, "northArrow"));
    // Pairs each key with the member it fills, so one loop reads all the nullable texts. A key
    // added here must also be named in the list given to shut above, as the object is closed.
    for (const auto& [key, field] :
         {std::pair<std::string_view, std::optional<std::string>*>{"author", &plan.author},
          {"year", &plan.year},
          {"version", &plan.version},
          {"publisher", &plan.publisher},
          {"anchor", &plan.anchor},
          {"doi", &plan.doi},
          {"scale", &plan.scale},
          {"legend", &plan.legend}}) {
        *field = optStr(planField(object, key), path + ": " + std::string(key));
    }
    // The one key of a plan that may be left out; the others must be present even when their value
    // is null.
    if (const Json* note = planField(object, "noteRu")) {
        plan.noteRu = optStr(note, path + ": noteRu");
    }
    plan.landingUrl = url(planField(object, "landingUrl"), path + ".landingUrl");
    plan.directUrl = url(planField(object, "directUrl"), path + ".directUrl");
    // Either link may be null, but not both.
    if (!plan.landingUrl && !plan.directUrl) {
        throw planError(path + ": no link");
    }

    const Json& depths =
        shut(planField(object, "depths"), {"printed", "units", "legible"}, {}, path + ".depths");
    const Json* units = planField(depths, "units");
    // The three values are checked one by one, not against each other: printed false with units
    // "m" is accepted, and depthKeys then ignores the units.
    if (!optBoolValid(planField(depths, "printed")) ||
        !optBoolValid(planField(depths, "legible")) ||
        !(AtlasJSON::isNull(units) || planAmong(depthUnits, AtlasJSON::str(units)))) {
        throw planError(path + ": depths");
    }
    plan.depths =
        VizuAtlasPlanDepths{AtlasJSON::boolean(planField(depths, "printed")), AtlasJSON::str(units),
                            AtlasJSON::boolean(planField(depths, "legible"))};

    const Json& rights =
        shut(planField(object, "rights"), {"mode", "licence", "licenceUrl", "attribution"}, {},
             path + ".rights");
    const auto mode = AtlasJSON::str(planField(rights, "mode"));
    const auto licence = AtlasJSON::nonEmpty(planField(rights, "licence"));
    // The licence may not be empty or null; a plan without one says so in words, and "none-stated"
    // is the word the display form drops.
    if (!planAmong(rightsModes, mode) || !licence) {
        throw planError(path + ": rights");
    }
    plan.mode = *mode;
    plan.licence = *licence;
    plan.licenceUrl = url(planField(rights, "licenceUrl"), path + ".licenceUrl");
    plan.attribution = optStr(planField(rights, "attribution"), path + ": attribution");

    const Json& retrieval =
        shut(planField(object, "retrieval"),
             {"fetchedAt", "sha256", "bytes", "mime", "contentStable", "over30MB"}, {},
             path + ".retrieval");
    const Json* sha = planField(retrieval, "sha256");
    const Json* bytes = planField(retrieval, "bytes");
    const auto stable = AtlasJSON::boolean(planField(retrieval, "contentStable"));
    const auto large = AtlasJSON::boolean(planField(retrieval, "over30MB"));
    // For bytes the test is whether an integer was read, not its value, so 0 is accepted. The byte
    // count is checked here but not kept.
    if (!(AtlasJSON::isNull(sha) || isDigest(sha)) ||
        !(AtlasJSON::isNull(bytes) || AtlasJSON::integer(bytes)) || !stable || !large) {
        throw planError(path + ": retrieval");
    }
    plan.sha256 = AtlasJSON::str(sha);
    plan.contentStable = *stable;
    plan.over30MB = *large;
    plan.fetchedAt = optStr(planField(retrieval, "fetchedAt"), path + ": fetchedAt");
    // Called for its check alone: the type must be null or a string, and the result is dropped.
    optStr(planField(retrieval, "mime"), path + ": mime");

    const Json* asset = planField(object, "asset");
    if (!AtlasJSON::isNull(asset)) {
        const Json& a =
            shut(asset, {"path", "sha256", "bytes", "mime", "width", "height", "derivation"}, {},
                 path + ".asset");
        VizuAtlasPlanAsset shipped;
        const auto assetPath = AtlasJSON::nonEmpty(planField(a, "path"));
        const auto mime = AtlasJSON::str(planField(a, "mime"));
        const auto size = AtlasJSON::integer(planField(a, "bytes"));
        const auto width = AtlasJSON::integer(planField(a, "width"));
        const auto height = AtlasJSON::integer(planField(a, "height"));
        // Unlike the retrieval size, the size, width and height of a shipped image must all be at
        // least 1.
        if (!assetPath || !isDigest(planField(a, "sha256")) || !planAmong(imageTypes, mime) ||
            !size || *size < 1 || !width || *width < 1 || !height || *height < 1) {
            throw planError(path + ": asset");
        }
        shipped.path = *assetPath;
        // The direct read as a string relies on isDigest having accepted this same field just
        // above.
        shipped.sha256 = planField(a, "sha256")->get<std::string>();
        shipped.bytes = *size;
        shipped.mime = *mime;
        shipped.width = *width;
        shipped.height = *height;
        shipped.derivation = optStr(planField(a, "derivation"), path + ": derivation");
        plan.asset = std::move(shipped);
    }

    // Title is a plain string and the fields of the next loop are optional, hence two loops for
    // one rule. Text taken over from a plan may not carry a position.
    for (const auto* text : {&plan.title}) {
        if (looksLikePosition(*text)) {
            throw planError(*id + ": verbatim text carries a printed position");
        }
    }
    for (const auto* text : {&plan.author, &plan.year, &plan.version, &plan.publisher, &plan.anchor,
                             &plan.scale, &plan.legend}) {
        if (*text && looksLikePosition(**text)) {
            throw planError(*id + ": verbatim text carries a printed position");
        }
    }
    prose(*id, plan.noteRu);

    // Together with the next check this makes a file and the mode "bundled" imply each other, so
    // the pass over assets in readPlans deals with bundled plans alone.
    if (plan.mode != "bundled" && plan.asset) {
        throw planError(path + ": file shipped for a " + plan.mode + " plan");
    }
    if (plan.mode == "bundled") {
        if (!plan.asset) {
            throw planError(path + ": bundled without a file");
        }
        if (!planAmong(openLicences, std::optional(plan.licence)) || !plan.attribution ||
            plan.attribution->empty() || !plan.licenceUrl ||
            !plan.licenceUrl->starts_with("https://")) {
            throw planError(path +
                            ": bundled without an open licence, attribution or licence page");
        }
    }
    const Json* mapId = planField(object, "catalogMapId");
    // A catalogue map may be named by a "catalog-figure" plan and by no other mode. The name must
    // exist in the given catalogue, and a licence with a standalone NC, ND or SA mark rules the
    // figure out.
    if (plan.mode == "catalog-figure") {
        const auto name = AtlasJSON::str(mapId);
        if (!name || !catalog.map(*name)) {
            throw planError(path + ": catalogue figure");
        }
        if (restrictive(plan.licence)) {
            throw planError(path + ": catalogue figure with a restrictive licence");
        }
        plan.catalogMapId = name;
    } else if (!AtlasJSON::isNull(mapId)) {
        throw planError(path + ": catalogue figure");
    }
    return plan;
}

// planIndex and recordIds are only read; listed is an output that collects the plans named by this
// record, for the check on unused plans at the end.
VizuAtlasPlansRecord readRecord(const Json& element, const VizuAtlasCatalog& catalog,
                                const std::map<std::string, std::size_t, std::less<>>& planIndex,
                                const std::set<std::string, std::less<>>& recordIds,
                                std::set<std::string, std::less<>>& listed) {
    const std::string label = planLabel(element, "recordId");
    const Json& object = shut(&element,
                              {"recordId", "origin", "tier", "coverage", "bestPlanId",
                               "partialPlanId", "plans", "missingRu"},
                              {}, "plans record " + label);
    const auto id = AtlasJSON::nonEmpty(planField(object, "recordId"));
    // A place must exist in the catalogue and may have one record at most in the layer.
    if (!id || !catalog.record(*id)) {
        throw planError("plans record " + label + ": unknown");
    }
    if (recordIds.contains(*id)) {
        throw planError("plans record " + *id + ": duplicate");
    }
    VizuAtlasPlansRecord record;
    record.recordId = *id;
    const auto origin = AtlasJSON::str(planField(object, "origin"));
    const auto tier = AtlasJSON::str(planField(object, "tier"));
    const auto coverage = AtlasJSON::str(planField(object, "coverage"));
    if (!planAmong(planOrigins, origin) || !planAmong(recordTiers, tier) ||
        !planAmong(coverages, coverage)) {
        throw planError(*id + ": origin / tier / coverage");
    }
    record.origin = *origin;
    record.tier = *tier;
    record.coverage = *coverage;
    const Json* plans = planField(object, "plans");
    const Json* missing = planField(object, "missingRu");
    if (!plans->is_array() || !missing->is_array()) {
        throw planError(*id + ": plans / missingRu");
    }
    for (const Json& element2 : *plans) {
        const Json& entryObject =
            shut(&element2, {"planId", "covers", "entrancesShown", "sectorRu"}, {}, *id + ".plan");
        const auto planId = AtlasJSON::str(planField(entryObject, "planId"));
        // The index must already hold every plan of the layer, which is why readPlans reads the
        // plans before the records, whatever their order in the text.
        if (!planId || !planIndex.contains(*planId)) {
            throw planError(*id + ": unknown plan");
        }
        // A plan may occur once per place. A repeated best plan would otherwise give the view two
        // items with the role "best".
        if (std::any_of(record.plans.begin(), record.plans.end(),
                        [&](const VizuAtlasPlanEntry& e) { return e.planId == *planId; })) {
            throw planError(*id + ": plan listed twice " + *planId);
        }
        // Noted before the rest of the entry is checked, which does no harm: a later failure
        // throws and the whole set is dropped with the layer.
        listed.insert(*planId);
        VizuAtlasPlanEntry entry;
        entry.planId = *planId;
        const auto covers = AtlasJSON::str(planField(entryObject, "covers"));
        const Json* entrances = planField(entryObject, "entrancesShown");
        const auto badCovers = [&] {
            return planError(*id + ": plan " + *planId + " covers / entrances");
        };
        if (!planAmong(coversValues, covers) || !entrances->is_array()) {
            throw badCovers();
        }
        for (const Json& name : *entrances) {
            const auto text = AtlasJSON::nonEmpty(&name);
            if (!text) {
                throw badCovers();
            }
            entry.entrancesShown.push_back(*text);
        }
        entry.covers = *covers;
        entry.sectorRu = optStr(planField(entryObject, "sectorRu"), *id + ": sectorRu");
        prose(*id, entry.sectorRu);
        for (const auto& name : entry.entrancesShown) {
            if (looksLikePosition(name)) {
                throw planError(*id + ": verbatim text carries a printed position");
            }
        }
        record.plans.push_back(std::move(entry));
    }
    // Runs after the entries are read because both identifiers must name one of them. Null leaves
    // the member unset. Both may name the same plan, which plansView then shows as best.
    for (const auto& [key, field] : {std::pair<std::string_view, std::optional<std::string>*>{
                                         "bestPlanId", &record.bestPlanId},
                                     {"partialPlanId", &record.partialPlanId}}) {
        const Json* value = planField(object, key);
        if (AtlasJSON::isNull(value)) {
            continue;
        }
        const auto planId = AtlasJSON::str(value);
        if (!planId ||
            std::none_of(record.plans.begin(), record.plans.end(),
                         [&](const VizuAtlasPlanEntry& e) { return e.planId == *planId; })) {
            throw planError(*id + ": " + std::string(key) + " is not one of its plans");
        }
        *field = planId;
    }
    if (record.tier == "not-found" && record.bestPlanId) {
        throw planError(*id + ": not-found with a best plan");
    }
    // The tiers "geometry+depths", "scaled-plan", "unscaled-plan" and "overview-only" need a best
    // plan and "not-found" forbids one; "link-only" and "route-research" allow either.
    if (isPlanTier(record.tier) && record.tier != "link-only" && !record.bestPlanId) {
        throw planError(*id + ": " + record.tier + " without a best plan");
    }
    // Works in one direction: "full" with no plans is refused, while "none" with plans listed is
    // accepted.
    if (record.coverage != "none" && record.plans.empty()) {
        throw planError(*id + ": coverage " + record.coverage + " without plans");
    }
    for (const Json& text : *missing) {
        const auto value = AtlasJSON::nonEmpty(&text);
        if (!value) {
            throw planError(*id + ": missingRu");
        }
        prose(*id, value);
        record.missingRu.push_back(*value);
    }
    return record;
}

} // namespace

VizuAtlasPlans parsePlans(std::string_view text, const VizuAtlasCatalog& catalog,
                          const ImagePins& images) {
    // Undecodable text gets its own code, "invalid-json", apart from the codes for a decoded layer
    // that breaks a rule.
    const auto parsed = AtlasJSON::parseLayer(dropBom(text));
    if (!parsed) {
        throw fail("invalid-json", "plans layer is not JSON");
    }
    return readPlans(&*parsed, catalog, images);
}

VizuAtlasPlans readPlans(const Json* value, const VizuAtlasCatalog& catalog,
                         const ImagePins& images) {
    const auto schema = AtlasJSON::str(AtlasJSON::member(value, "schemaVersion"));
    // The name before the slash is tested first and the version afterwards, so
    // "vizu-atlas-plans/2.0" is reported as an unsupported version and a different name as a wrong
    // format.
    if (!value || !value->is_object() || !schema || !schema->starts_with("vizu-atlas-plans/")) {
        throw fail("wrong-format", "not a plans layer");
    }
    if (*schema != "vizu-atlas-plans/1.0") {
        throw VizuAtlasError("unsupported-version", *schema, *schema);
    }
    // Comes after the version test, so a layer of another version with other keys is reported for
    // its version and not for its keys.
    const Json& top =
        shut(value,
             {"schemaVersion", "catalogVersion", "checkedDate", "usage", "researchOnly",
              "planningReady", "notice", "inputs", "records", "plans"},
             {}, "plans");
    // Comparing optionals refuses an absent flag as well as a wrong one: researchOnly must be
    // stated true and planningReady stated false.
    if (AtlasJSON::boolean(planField(top, "researchOnly")) != std::optional<bool>(true) ||
        AtlasJSON::boolean(planField(top, "planningReady")) != std::optional<bool>(false) ||
        AtlasJSON::str(planField(top, "usage")) != std::optional<std::string>("display-only")) {
        throw fail("not-reference-only", "plans: researchOnly / planningReady / usage");
    }
    const auto version = AtlasJSON::str(planField(top, "catalogVersion"));
    // Record and map names are looked up in this catalogue, so the layer must be made for exactly
    // its version. The equality also proves that version holds a value, which the last statement
    // dereferences.
    if (version != std::optional<std::string>(catalog.catalogVersion())) {
        throw VizuAtlasError("catalog-version-mismatch", "plans catalogVersion",
                             version.value_or(""), catalog.catalogVersion());
    }
    if (!isDate(planField(top, "checkedDate")) || !AtlasJSON::nonEmpty(planField(top, "notice"))) {
        throw planError("plans: checkedDate / notice");
    }
    const Json* inputs = planField(top, "inputs");
    const Json* records = planField(top, "records");
    const Json* plans = planField(top, "plans");
    if (!inputs->is_array() || !records->is_array() || !plans->is_array()) {
        throw planError("plans: inputs, records, plans");
    }
    readInputs(*inputs);

    std::vector<VizuAtlasPlan> planList;
    std::set<std::string, std::less<>> seen;
    std::map<std::string, std::size_t, std::less<>> planIndex;
    for (const Json& element : *plans) {
        planList.push_back(readPlan(element, seen, catalog));
        // The identifier is added after readPlan returns; added earlier, the plan would be refused
        // as its own duplicate. The positions in planIndex serve readRecord as a membership test,
        // and VizuAtlasPlans builds its own index.
        seen.insert(planList.back().id);
        planIndex.emplace(planList.back().id, planList.size() - 1);
    }
    std::vector<VizuAtlasPlansRecord> recordList;
    std::set<std::string, std::less<>> recordIds;
    std::set<std::string, std::less<>> listed;
    for (const Json& element : *records) {
        recordList.push_back(readRecord(element, catalog, planIndex, recordIds, listed));
        recordIds.insert(recordList.back().recordId);
    }
    // A plan that no record lists could not be shown for any place, so the layer is refused.
    for (const auto& plan : planList) {
        if (!listed.contains(plan.id)) {
            throw planError("plan " + plan.id + ": unused");
        }
    }
    for (const auto& plan : planList) {
        if (!plan.asset) {
            continue;
        }
        const std::string& path = plan.asset->path;
        // Pins are keyed by bare file name: "assets/plans/a.png" is looked up as "a.png". A path
        // without the prefix counts as not pinned. The digest compared is the one stated in the
        // layer; the image itself is not read here.
        const auto pinned = path.starts_with(assetPrefix)
                                ? images.find(std::string_view(path).substr(assetPrefix.size()))
                                : images.end();
        if (pinned == images.end() || pinned->second != plan.asset->sha256) {
            throw fail("asset-not-allowed", plan.id + ": " + path);
        }
    }
    // Both lists are moved out, so this must follow the passes that read them.
    return VizuAtlasPlans(*version, planField(top, "checkedDate")->get<std::string>(),
                          std::move(recordList), std::move(planList));
}

} // namespace ostrakel::VizuAtlas
