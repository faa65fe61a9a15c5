// The plans layer reader: what it keeps, and the first fault it names.
#include "ostrakel/atlas/vizu_atlas_plans_reader.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace ostrakel_tests::vizu_atlas_plans_reader_test_cpp {

using namespace ostrakel;
using nlohmann::json;

namespace {

// Sixty-four lower-case hex letters, the written form of a SHA-256. It must stay above pins, which
// copies it during start-up, because objects in one source file are initialised from top to
// bottom.
const std::string digest(64, 'c');

// The smallest catalogue that layer() can refer to: its two record ids and the map m1 are the
// names that the layer's recordId and catalogMapId values must resolve to. A case that uses
// "nowhere" or "m9" fails because it is not listed here.
VizuAtlasCatalog catalog() {
    VizuAtlasScheme map;
    map.id = "m1";
    return VizuAtlasCatalog("vizu-atlas-catalog/1.2", "2026-12-01.1", false, "2026-12-01",
                            {{.id = "cave"}, {.id = "other"}}, {}, {map});
}

// Builds a complete valid plan in which only the id and the rights mode vary. Each case in the
// fault table can then break one field and know that the rest still pass.
json plan(std::string id, std::string mode) {
    // Optional fields are written as explicit nulls. landingUrl is the only link, so a case that
    // nulls it gets "no link"; plain http is accepted there, though not for a bundled plan's
    // licence page. The byte count 12.0 is a float with a whole value and passes, while 12.5 is
    // refused.
    return {{"id", id},
            {"origin", "plans-0.9"},
            {"title", "Survey " + id},
            {"kind", "passage-plan"},
            {"tier", "scaled-plan"},
            {"profileOnly", false},
            {"author", "Club"},
            {"year", "2010"},
            {"version", nullptr},
            {"publisher", nullptr},
            {"landingUrl", "http://example.org/" + id},
            {"directUrl", nullptr},
            {"anchor", nullptr},
            {"doi", nullptr},
            {"scale", ""},
            {"northArrow", nullptr},
            {"depths", {{"printed", true}, {"units", "m"}, {"legible", nullptr}}},
            {"legend", nullptr},
            {"rights",
             {{"mode", mode},
              {"licence", "CC BY 4.0"},
              {"licenceUrl", "https://creativecommons.org/licenses/by/4.0/"},
              {"attribution", "Club 2010"}}},
            {"retrieval",
             {{"fetchedAt", nullptr},
              {"sha256", nullptr},
              {"bytes", 12.0},
              {"mime", nullptr},
              {"contentStable", false},
              {"over30MB", false}}},
            {"asset", nullptr},
            {"catalogMapId", nullptr}};
}

// A file entry that passes: its path is the assets/plans/ folder plus a name found in pins, and
// its digest is the pinned one. It is attached to the bundled plan, and to a link-only plan in the
// case that expects a refusal.
json asset() {
    return {{"path", "assets/plans/p.png"}, {"sha256", digest}, {"bytes", 5},
            {"mime", "image/png"},          {"width", 2},       {"height", 2},
            {"derivation", nullptr}};
}

// Builds a layer that reads without a fault, with one plan for each of three rights modes: l1
// link-only, b1 bundled and f1 a catalogue figure. The table reaches plans and records by index,
// so changing their order here changes what those cases edit.
json layer() {
    json bundled = plan("b1", "bundled");
    // A bundled plan ships its file, so it carries an asset; the other two plans leave theirs
    // null.
    bundled["asset"] = asset();
    json figure = plan("f1", "catalog-figure");
    // A catalogue figure points to a map of the catalogue by id and has no file of its own. The
    // same id on a link-only plan is a fault.
    figure["catalogMapId"] = "m1";
    figure["noteRu"] = "Заметка";
    // The record cave lists all three plans, because a plan that no record lists is refused as
    // unused. It lists the partial plan l1 before the best plan b1, so the stored order differs
    // from the display order. The record other has no plans, which its coverage "none" allows.
    // Input i has a null digest and no verify key; where verify is present, it must be an object.
    return {{"schemaVersion", "vizu-atlas-plans/1.0"},
            {"catalogVersion", "2026-12-01.1"},
            {"checkedDate", "2026-12-01"},
            {"usage", "display-only"},
            {"researchOnly", true},
            {"planningReady", false},
            {"notice", "Display only."},
            {"inputs",
             {{{"id", "i"}, {"path", "x"}, {"sha256", nullptr}},
              {{"id", "j"},
               {"path", "y"},
               {"sha256", digest},
               {"verify", {{"path", "z"}, {"sha256", digest}}}}}},
            {"records",
             {{{"recordId", "cave"},
               {"origin", "map-coverage"},
               {"tier", "scaled-plan"},
               {"coverage", "partial"},
               {"bestPlanId", "b1"},
               {"partialPlanId", "l1"},
               {"plans",
                {{{"planId", "l1"},
                  {"covers", "partial"},
                  {"entrancesShown", {"East"}},
                  {"sectorRu", "Север"}},
                 {{"planId", "b1"},
                  {"covers", "yes-whole-cave"},
                  {"entrancesShown", json::array()},
                  {"sectorRu", nullptr}},
                 {{"planId", "f1"},
                  {"covers", "unknown"},
                  {"entrancesShown", json::array()},
                  {"sectorRu", nullptr}}}},
               {"missingRu", {"Нет глубин."}}},
              {{"recordId", "other"},
               {"origin", "map-coverage"},
               {"tier", "route-research"},
               {"coverage", "none"},
               {"bestPlanId", nullptr},
               {"partialPlanId", nullptr},
               {"plans", json::array()},
               {"missingRu", json::array()}}}},
            {"plans", {plan("l1", "link-only"), bundled, figure}}};
}

// The allowed image files, keyed by bare file name without the folder, each with its digest.
const VizuAtlas::ImagePins pins{{"p.png", digest}};

// Folds a read into one string so the table can compare plain text: "ok", or the code and message
// joined by a bar. Only VizuAtlasError is turned into text; another exception, such as a JSON type
// error, escapes and fails the test.
std::string outcome(const json& value) {
    try {
        VizuAtlas::readPlans(&value, catalog(), pins);
        return "ok";
    } catch (const VizuAtlasError& e) {
        return e.code() + "|" + e.message();
    }
}

TEST(VizuAtlasPlansReader, ReadsPlansAndRecords) {
    // Kept in a named variable because readPlans takes a pointer to the JSON, and the same value
    // is written out as text at the end.
    const json value = layer();
    const VizuAtlasPlans plans = VizuAtlas::readPlans(&value, catalog(), pins);
    // Stops the test when the record is missing, since the following lines dereference the result.
    ASSERT_TRUE(plans.entry("cave"));
    EXPECT_EQ(plans.entry("cave")->bestPlanId, "b1");
    // The record keeps its plans as listed, so index 0 is l1, although b1 is the best plan.
    EXPECT_EQ(plans.entry("cave")->plans.at(0).sectorRu, "Север");
    ASSERT_TRUE(plans.plan("b1"));
    EXPECT_EQ(plans.plan("b1")->asset->file(), "p.png");
    // An empty scale stays an empty string and is not turned into an absent value, unlike the null
    // northArrow, which becomes nullopt.
    EXPECT_EQ(plans.plan("l1")->scale, "");
    EXPECT_EQ(plans.plan("l1")->depths.units, "m");
    EXPECT_EQ(plans.plan("l1")->northArrow, std::nullopt);
    EXPECT_EQ(plans.plan("f1")->catalogMapId, "m1");
    EXPECT_EQ(plans.plan("f1")->noteRu, "Заметка");
    const auto view = VizuAtlas::plansView(&plans, "cave");
    ASSERT_TRUE(view);
    ASSERT_EQ(view->plans.size(), 3u);
    // The view reorders what the record stored: best b1 first, then partial l1, with f1 left for
    // last.
    EXPECT_EQ(view->plans[0].id, "b1");
    EXPECT_EQ(view->plans[1].id, "l1");
    // The text form may begin with a UTF-8 byte order mark, which a JSON text may not contain as
    // data. parsePlans has to accept it and give the same records as reading the value directly.
    EXPECT_EQ(VizuAtlas::parsePlans("\xEF\xBB\xBF" + value.dump(), catalog(), pins).records(),
              plans.records());
}

// Each case makes one edit to a valid layer and expects an exact code and message. The first two
// separate a newer version of the same schema, which is unsupported, from another schema, which is
// the wrong format. Text fields are searched for printed positions, so a pair of coordinates is
// refused in a title but passes in the doi.
TEST(VizuAtlasPlansReader, NamesTheFirstFault) {
    using Edit = std::function<void(json&)>;
    // Index 0 is l1, 1 is b1 and 2 is f1, as in layer(). The return type must be spelled out as a
    // reference: a deduced one would return a copy and the edit would be lost.
    const auto planAt = [](json& v, std::size_t i) -> json& { return v["plans"][i]; };
    struct Case {
        const char* name;
        Edit edit;
        // Written in the form outcome() returns. Edits that the reader must accept have "ok" here.
        std::string result;
    } cases[] = {
        {"other version", [](json& v) { v["schemaVersion"] = "vizu-atlas-plans/1.1"; },
         "unsupported-version|vizu-atlas-plans/1.1"},
        {"visit schema", [](json& v) { v["schemaVersion"] = "vizu-atlas-visit/1.0"; },
         "wrong-format|not a plans layer"},
        {"usage", [](json& v) { v["usage"] = "planning"; },
         "not-reference-only|plans: researchOnly / planningReady / usage"},
        {"empty notice", [](json& v) { v["notice"] = ""; },
         "invalid-plans|plans: checkedDate / notice"},
        {"upper-case input digest",
         [](json& v) { v["inputs"][1]["sha256"] = std::string(64, 'C'); },
         "invalid-plans|plans input j"},
        {"null verify", [](json& v) { v["inputs"][1]["verify"] = nullptr; },
         "invalid-plans|plans input j.verify: not an object"},
        {"leading full stop", [&](json& v) { planAt(v, 0)["id"] = ".l1"; },
         "invalid-plans|plan id .l1"},
        {"record tier on a plan", [&](json& v) { planAt(v, 0)["tier"] = "not-found"; },
         "invalid-plans|plan l1: origin / title / kind / tier"},
        {"numeric flag", [&](json& v) { planAt(v, 0)["profileOnly"] = 1; },
         "invalid-plans|plan l1: profileOnly / northArrow"},
        {"numeric scale", [&](json& v) { planAt(v, 0)["scale"] = 500; },
         "invalid-plans|plan l1: scale"},
        {"ftp link", [&](json& v) { planAt(v, 0)["landingUrl"] = "ftp://x"; },
         "invalid-plans|plan l1.landingUrl: url"},
        {"no link", [&](json& v) { planAt(v, 0)["landingUrl"] = nullptr; },
         "invalid-plans|plan l1: no link"},
        {"depth unit cm", [&](json& v) { planAt(v, 0)["depths"]["units"] = "cm"; },
         "invalid-plans|plan l1: depths"},
        {"fractional bytes", [&](json& v) { planAt(v, 0)["retrieval"]["bytes"] = 12.5; },
         "invalid-plans|plan l1: retrieval"},
        {"webp asset", [&](json& v) { planAt(v, 1)["asset"]["mime"] = "image/webp"; },
         "invalid-plans|plan b1: asset"},
        {"asset before position",
         [&](json& v) {
             // Two faults are planted in one plan to fix the order of checks: the zero width is
             // reported, and the position in the title, a fault by itself in the next case, is not
             // reached.
             planAt(v, 1)["asset"]["width"] = 0;
             planAt(v, 1)["title"] = "At 20.12345, -87.12345";
         },
         "invalid-plans|plan b1: asset"},
        {"position in a title", [&](json& v) { planAt(v, 0)["title"] = "At 20.12345, -87.12345"; },
         "invalid-plans|l1: verbatim text carries a printed position"},
        {"position in the doi passes", [&](json& v) { planAt(v, 0)["doi"] = "20.12345, 87.12345"; },
         "ok"},
        {"file for a link-only plan", [&](json& v) { planAt(v, 0)["asset"] = asset(); },
         "invalid-plans|plan l1: file shipped for a link-only plan"},
        {"bundled share-alike",
         [&](json& v) { planAt(v, 1)["rights"]["licence"] = "CC BY-SA 4.0"; },
         "invalid-plans|plan b1: bundled without an open licence, attribution or licence page"},
        {"bundled http licence page",
         [&](json& v) { planAt(v, 1)["rights"]["licenceUrl"] = "http://creativecommons.org/"; },
         "invalid-plans|plan b1: bundled without an open licence, attribution or licence page"},
        {"unknown figure", [&](json& v) { planAt(v, 2)["catalogMapId"] = "m9"; },
         "invalid-plans|plan f1: catalogue figure"},
        {"non-commercial figure",
         [&](json& v) { planAt(v, 2)["rights"]["licence"] = "CC BY-NC 4.0"; },
         "invalid-plans|plan f1: catalogue figure with a restrictive licence"},
        {"figure id on a link-only plan", [&](json& v) { planAt(v, 0)["catalogMapId"] = "m1"; },
         "invalid-plans|plan l1: catalogue figure"},
        {"coordinate in a note", [&](json& v) { planAt(v, 2)["noteRu"] = "55.75120"; },
         "invalid-plans|f1: researcher text looks like a coordinate"},
        {"unknown record", [](json& v) { v["records"][1]["recordId"] = "nowhere"; },
         "invalid-plans|plans record nowhere: unknown"},
        {"duplicate record", [](json& v) { v["records"][1]["recordId"] = "cave"; },
         "invalid-plans|plans record cave: duplicate"},
        {"scaled without best", [](json& v) { v["records"][0]["bestPlanId"] = nullptr; },
         "invalid-plans|cave: scaled-plan without a best plan"},
        {"not-found with best", [](json& v) { v["records"][0]["tier"] = "not-found"; },
         "invalid-plans|cave: not-found with a best plan"},
        {"partial not listed",
         [](json& v) {
             // The entry for l1 moves from cave to the other record. It is still in use there, so
             // the fault named is cave's partialPlanId and not an unused plan.
             v["records"][0]["plans"].erase(0);
             v["records"][1]["plans"] = {{{"planId", "l1"},
                                          {"covers", "no"},
                                          {"entrancesShown", json::array()},
                                          {"sectorRu", nullptr}}};
         },
         "invalid-plans|cave: partialPlanId is not one of its plans"},
        {"partial without plans", [](json& v) { v["records"][1]["coverage"] = "partial"; },
         "invalid-plans|other: coverage partial without plans"},
        {"unknown plan", [](json& v) { v["records"][0]["plans"][0]["planId"] = "zz"; },
         "invalid-plans|cave: unknown plan"},
        {"listed twice", [](json& v) { v["records"][0]["plans"][2]["planId"] = "l1"; },
         "invalid-plans|cave: plan listed twice l1"},
        {"null entrances", [](json& v) { v["records"][0]["plans"][0]["entrancesShown"] = nullptr; },
         "invalid-plans|cave: plan l1 covers / entrances"},
        {"entrance at a position",
         [](json& v) { v["records"][0]["plans"][0]["entrancesShown"] = {"N 20.12345"}; },
         "invalid-plans|cave: verbatim text carries a printed position"},
        {"empty missing text", [](json& v) { v["records"][0]["missingRu"] = {""}; },
         "invalid-plans|cave: missingRu"},
        {"unused plan", [](json& v) { v["records"][0]["plans"].erase(2); },
         "invalid-plans|plan f1: unused"},
        {"unpinned file", [&](json& v) { planAt(v, 1)["asset"]["path"] = "assets/p.png"; },
         "asset-not-allowed|b1: assets/p.png"},
        {"empty layer",
         [](json& v) {
             // Both lists are emptied together. Without records the plans would be unused, and
             // without plans the entries would name unknown ones; with neither, the layer is
             // valid.
             v["records"] = json::array();
             v["plans"] = json::array();
         },
         "ok"},
    };
    // The layer is built afresh for each case, so edits never add up. EXPECT lets the loop go on
    // after a mismatch, and the case name tells which edit failed.
    for (const Case& c : cases) {
        json value = layer();
        c.edit(value);
        EXPECT_EQ(outcome(value), c.result) << c.name;
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_plans_reader_test_cpp
