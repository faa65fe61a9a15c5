// The visit layer reader: the views it builds and the first fault it names.
#include "ostrakel/atlas/vizu_atlas_visit.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace ostrakel_tests::vizu_atlas_visit_test_cpp {

using namespace ostrakel;
using nlohmann::json;

namespace {

// Reads a layer of practical visit information for catalogue places and checks both the views
// built from it and the refusals. source(), entry() and layer() assemble one valid document, and
// each test edits a fresh copy of it. readVisit turns the document and a catalogue into a
// VizuAtlasVisit, or throws a VizuAtlasError that outcome() flattens to "code|message". The parts
// depend on each other: an entry has to name a catalogue record, its statements cite sources by
// id, and each source has to be cited.
VizuAtlasCatalog catalog() {
    // The reader is given bare ids here. "other" has no entry in the layer, so it shows what a
    // place without visit information returns.
    VizuAtlasCatalog c({{.id = "cave"}, {.id = "other"}}, {});
    c.setCatalogVersion("2026-12-01.1");
    return c;
}

// The address ends in the id, so a link can be checked against the source it cites. The page date
// has a month 13 on purpose: it has the right shape and is accepted.
json source(std::string id) {
    return {{"id", id},
            {"title", "Page " + id},
            {"url", "https://example.org/" + id},
            {"kind", "official"},
            {"pageDate", "2024-13"},
            {"checkedDate", "2026-12-01"},
            {"retrieval", "web page"}};
}

// A valid entry for "cave". Entrance and contact are null, which means not known and is allowed.
// The official name cites source b and the address cites a, which fixes the numbering of the
// sources. One restriction is current and one is not, so both lists of the view get something.
json entry() {
    return {{"recordId", "cave"},
            {"checkedDate", "2026-12-01"},
            {"officialName", {{"text", "Cave Park"}, {"sourceId", "b"}}},
            {"entrance", nullptr},
            {"address",
             {{"text", "Park office"},
              {"kind", "park-office"},
              {"sourceId", "a"},
              {"quote", "Office"}}},
            {"operator", {{"name", "Parks"}, {"role", "park-authority"}, {"sourceId", "b"}}},
            {"contact", nullptr},
            {"links",
             {{{"kind", "official-page"},
               {"url", "https://example.org/b"},
               {"label", "Park page"},
               {"sourceId", "b"}}}},
            {"requirements",
             {{{"text", "Register."}, {"asOf", "2024"}, {"undated", true}, {"sourceId", "a"}}}},
            {"restrictions",
             {{{"text", "Closed in winter."},
               {"asOf", "2025-01"},
               {"undated", false},
               {"current", false},
               {"sourceId", "a"}},
              {{"text", "No diving."},
               {"asOf", "2026"},
               {"undated", false},
               {"current", true},
               {"sourceId", "a"}}}},
            {"entranceCoordinates", nullptr},
            {"routePlanning",
             {{"enabled", false},
              {"missing", {"entrance-coordinates", "licensed-survey", "depth-profile"}}}},
            {"unknowns", {"Who holds the key?"}}};
}

// The two flags and the disabled route planning mark the layer as reference only, and the reader
// insists on them. The sources are listed a before b, the opposite of the order in which the entry
// cites them.
json layer() {
    return {{"schemaVersion", "vizu-atlas-visit/1.1"},
            {"catalogVersion", "2026-12-01.1"},
            {"checkedDate", "2026-12-01"},
            {"researchOnly", true},
            {"planningReady", false},
            {"entries", {entry()}},
            {"sources", {source("a"), source("b")}}};
}

// An exception of any other type is not caught and fails the test.
std::string outcome(const json& value) {
    try {
        VizuAtlas::readVisit(&value, catalog());
        return "ok";
    } catch (const VizuAtlasError& e) {
        return e.code() + "|" + e.message();
    }
}

TEST(VizuAtlasVisit, BuildsViewsNumberingSourcesByFirstCitation) {
    const json value = layer();
    const VizuAtlasVisit visit = VizuAtlas::readVisit(&value, catalog());
    EXPECT_EQ(visit.count(), 1u);
    const VizuAtlasVisitView* view = visit.view("cave");
    // The pointer is null for a place without an entry, so it is checked before use.
    ASSERT_TRUE(view);
    EXPECT_EQ(visit.view("other"), nullptr);
    // The name cites b first, so b is 1 and a is 2.
    ASSERT_EQ(view->sources.size(), 2u);
    EXPECT_EQ(view->sources[0].id, "b");
    EXPECT_EQ(view->sources[1].id, "a");
    // The date is passed on as written, month 13 included.
    EXPECT_EQ(view->sources[1].pageDate, "2024-13");
    // Name, address and operator give one fact each; the null entrance and contact give none.
    ASSERT_EQ(view->facts.size(), 3u);
    // The number in each fact is the one-based position of its source in the view's list, so 1
    // means b.
    EXPECT_EQ(view->facts[0], (VizuAtlasVisitFact{"VISIT_NAME", "Cave Park", {}, 1, {}}));
    // The address kind "park-office" becomes part of the text key, and the quote travels with the
    // fact.
    EXPECT_EQ(view->facts[1],
              (VizuAtlasVisitFact{"VISIT_ADDRESS_PARK_OFFICE", "Park office", {}, 2, "Office"}));
    // The operator's role is turned into a key as well, kept beside the name.
    EXPECT_EQ(view->facts[2],
              (VizuAtlasVisitFact{"VISIT_OPERATOR", "Parks", "VISIT_ROLE_PARK_AUTHORITY", 1, {}}));
    // Each restriction lands in one of the two lists: the current one here, the other in
    // restrictions below.
    ASSERT_EQ(view->current.size(), 1u);
    EXPECT_EQ(view->current[0].text, "No diving.");
    ASSERT_EQ(view->restrictions.size(), 1u);
    EXPECT_TRUE(view->requirements.at(0).undated);
    EXPECT_EQ(view->links.at(0).key, "VISIT_LINK_OFFICIAL_PAGE");
    // The gaps keep the order of the file and are turned into text keys.
    EXPECT_EQ(view->missing, (std::vector<std::string>{"VISIT_MISSING_ENTRANCE_COORDINATES",
                                                       "VISIT_MISSING_LICENSED_SURVEY",
                                                       "VISIT_MISSING_DEPTH_PROFILE"}));
    // A leading byte order mark is accepted in text form, and the outcome equals that of the
    // parsed value.
    EXPECT_EQ(VizuAtlas::parseVisit("\xEF\xBB\xBF" + value.dump(), catalog()), visit);
}

TEST(VizuAtlasVisit, NamesTheFirstFault) {
    using Edit = std::function<void(json&)>;
    // Each case breaks a valid layer, and the message names the place of the fault. Where an edit
    // makes two faults, the result pins which check runs first. A question mark stands for a
    // record id that cannot be read. Links are compared with the source address exactly, so a
    // single trailing slash is enough to refuse one.
    struct Case {
        const char* name;
        Edit edit;
        std::string result;
    } cases[] = {
        {"other major", [](json& v) { v["schemaVersion"] = "vizu-atlas-visit/2.0"; },
         "unsupported-version|vizu-atlas-visit/2.0"},
        {"catalogue schema", [](json& v) { v["schemaVersion"] = "vizu-atlas-catalog/1.2"; },
         "wrong-format|not visit information"},
        {"two keys absent",
         [](json& v) {
             // Both keys are missing, but the message names catalogVersion alone.
             v.erase("catalogVersion");
             v.erase("sources");
         },
         "invalid-visit|visit: missing catalogVersion"},
        {"planningReady null", [](json& v) { v["planningReady"] = nullptr; },
         "not-reference-only|visit: researchOnly / planningReady"},
        {"planning enabled before version",
         [](json& v) {
             // With both faults present the planning flag is reported, so the reference-only rule
             // is applied before the version is compared.
             v["entries"][0]["routePlanning"]["enabled"] = true;
             v["catalogVersion"] = "x";
         },
         "not-reference-only|routePlanning"},
        {"coordinates",
         [](json& v) {
             // The entry has to carry null here. Numbers are refused under the reference-only
             // code, not as a malformed entry.
             v["entries"][0]["entranceCoordinates"] = {1, 2};
         },
         "not-reference-only|entranceCoordinates"},
        {"other catalogue", [](json& v) { v["catalogVersion"] = "2026-11-01.1"; },
         "catalog-version-mismatch|visit catalogVersion"},
        {"two-digit page date", [](json& v) { v["sources"][0]["pageDate"] = "24-01"; },
         "invalid-visit|visit source a: pageDate"},
        {"null publisher", [](json& v) { v["sources"][0]["publisher"] = nullptr; },
         "invalid-visit|visit source a"},
        {"repeated source", [](json& v) { v["sources"][1]["id"] = "a"; },
         "invalid-visit|visit source id"},
        {"numeric record id", [](json& v) { v["entries"][0]["recordId"] = 5; },
         "invalid-visit|visit entry ?: unknown record"},
        {"entry as text", [](json& v) { v["entries"][0] = "cave"; },
         "invalid-visit|visit entry ?: not an object"},
        {"duplicate entry", [](json& v) { v["entries"].push_back(v["entries"][0]); },
         "invalid-visit|visit entry cave: duplicate"},
        {"address without quote", [](json& v) { v["entries"][0]["address"].erase("quote"); },
         "invalid-visit|cave.address: missing quote"},
        {"coordinate in a text", [](json& v) { v["entries"][0]["unknowns"] = {"near 20.12345"}; },
         "invalid-visit|cave.unknowns: text looks like a coordinate"},
        {"link with a trailing slash",
         [](json& v) { v["entries"][0]["links"][0]["url"] = "https://example.org/b/"; },
         "invalid-visit|cave: link is not its source page"},
        {"empty asOf", [](json& v) { v["entries"][0]["requirements"][0]["asOf"] = ""; },
         "invalid-visit|cave.requirements: asOf / undated"},
        {"only one gap",
         [](json& v) { v["entries"][0]["routePlanning"]["missing"] = {"licensed-survey"}; },
         "invalid-visit|cave: routePlanning.missing"},
        {"repeated gap",
         [](json& v) {
             // The list has the usual three items but just two different gaps, so its length alone
             // would not show the fault.
             v["entries"][0]["routePlanning"]["missing"] = {"licensed-survey", "licensed-survey",
                                                            "entrance-coordinates"};
         },
         "invalid-visit|cave: routePlanning.missing"},
        {"unknown source", [](json& v) { v["entries"][0]["officialName"]["sourceId"] = "zz"; },
         "invalid-visit|cave.officialName: unknown source"},
        {"uncited source", [](json& v) { v["sources"].push_back(source("c")); },
         "invalid-visit|visit source c: unused"},
        {"empty layer",
         [](json& v) {
             // The sources have to go together with the entries, because a source that nothing
             // cites is refused as unused. What remains is a valid layer without views.
             v["entries"] = json::array();
             v["sources"] = json::array();
         },
         "ok"},
    };
    for (const Case& c : cases) {
        // The layer is built anew for each case, so the edits stay separate.
        json value = layer();
        c.edit(value);
        EXPECT_EQ(outcome(value), c.result) << c.name;
    }
}

TEST(VizuAtlasVisit, VersionOneHasNoCurrentRestrictions) {
    json value = layer();
    // The older minor version is still read. It lacks the address quote and the current flag, both
    // removed below to give a document of that form.
    value["schemaVersion"] = "vizu-atlas-visit/1.0";
    value["entries"][0]["address"].erase("quote");
    // The loop takes references so that the flags are erased in the document itself and not in
    // copies.
    for (auto& r : value["entries"][0]["restrictions"]) {
        r.erase("current");
    }
    const VizuAtlasVisit visit = VizuAtlas::readVisit(&value, catalog());
    // Without the flag no restriction can be called current, so both fall into the general list.
    EXPECT_TRUE(visit.view("cave")->current.empty());
    EXPECT_EQ(visit.view("cave")->restrictions.size(), 2u);
    // The missing quote leaves the fact's quote unset, whereas in version 1.1 its absence is an
    // error.
    EXPECT_EQ(visit.view("cave")->facts[1].quote, std::nullopt);
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_visit_test_cpp
