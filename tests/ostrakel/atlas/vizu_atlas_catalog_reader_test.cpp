// The strict catalogue reader: what it accepts, and the first fault it names.
#include "ostrakel/atlas/vizu_atlas_catalog_reader.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace ostrakel_tests::vizu_atlas_catalog_reader_test_cpp {

using namespace ostrakel;
using nlohmann::json;

namespace {

// Has the shape the reader wants of a SHA-256: 64 lower-case hex digits. The map object and the
// pins share it, so the bundled image matches by default; the same length in upper-case letters is
// refused.
const std::string digest(64, 'a');

// A record that passes the reference-only check as it stands: coordinates and measurements are
// null and `planningReady` is present and false. A case that fills in a coordinate or a route, or
// drops `planningReady`, gets "not-reference-only". It cites only "s1", so a note citing "s2" is
// refused even though that source exists in the catalogue.
json record(std::string id, std::string type) {
    return {{"id", id},
            {"name", "Name " + id},
            {"country", "Mexico"},
            {"region", "Quintana Roo"},
            {"type", type},
            {"aliases", json::array()},
            {"sourceIds", {"s1"}},
            {"coordinates", nullptr},
            {"verification", "metadata-only"},
            {"checkedAt", nullptr},
            {"access", {{"status", "unknown"}, {"checkedAt", nullptr}, {"sourceId", nullptr}}},
            {"maps", json::array()},
            {"systemId", nullptr},
            {"status", nullptr},
            {"membership", nullptr},
            {"description", "A place."},
            {"researchOnly", true},
            {"planningReady", false},
            {"measurements",
             {{"lengthMeters", nullptr}, {"maxDepthMeters", nullptr}, {"route", nullptr}}}};
}

// A map that agrees with the rest of the catalogue in several places at once: `file` and `sha256`
// match the pins, `path` is the file under "assets/", `systemId` names the system record, and
// `sourceId` names the source marked `mapIncluded`. Changing one of these alone is enough to have
// the map refused, as the cases for the path and the source show.
json mapObject() {
    return {{"kind", "overview"},
            {"surveyDate", nullptr},
            {"id", "m1"},
            {"licence", "CC BY 4.0"},
            {"attribution", "Credit"},
            {"sha256", digest},
            {"path", "assets/m1.png"},
            {"systemId", "sys"},
            {"sourceId", "s2"},
            {"authorsShort", "A. B."},
            {"figure", "Fig. 1"},
            {"file", "m1.png"},
            {"mime", "image/png"},
            {"licenceUrl", "https://creativecommons.org/"},
            {"sourceUrl", "https://example.org/paper"},
            {"scaleBarOnSource", "yes"},
            {"year", 2019},
            {"bytes", 10},
            {"width", 2},
            {"height", 3},
            {"originalUrl", nullptr},
            {"changes", {{"kind", "none"}}}};
}

// A system with a map, a cave inside it and a historical region of it.
json catalogue() {
    // Order matters here, because the fault cases edit by index: records 0, 1 and 2 are the
    // system, the cave and the region, and sources 0 and 1 are "s1" and "s2". Inserting an entry
    // in front would silently aim those edits at another record.
    json system = record("sys", "system");
    system["maps"] = {"m1"};
    // The outermost braces make an array and the next pair its single note object; with one pair
    // fewer, `notes` would be an object rather than a list.
    system["notes"] = {{{"topic", "history"},
                        {"asOf", "2018"},
                        {"text", "Joined."},
                        {"sourceId", "s1"},
                        {"pages", "12–14, 18"}}};
    json cave = record("cave", "cenote");
    cave["systemId"] = "sys";
    // The cave may list "m1" because its `systemId` is "sys", the system the map belongs to.
    // Setting that `systemId` to null makes the same list a fault.
    cave["maps"] = {"m1"};
    cave["membership"] = {{"kind", "text"}, {"sourceIds", json::array()}};
    cave["aliases"] = {{{"name", "Other"}, {"sourceId", "s1"}, {"operator", true}}};
    // Repeats are allowed in this list and must survive reading, whereas a repeat in `maps` is
    // refused.
    cave["unknowns"] = {"same", "same"};
    json region = record("old", "vizu");
    region["status"] = {
        {"kind", "historical-region-of"}, {"systemId", "sys"}, {"sourceIds", {"s1"}}};
    // A leap day, so the date check has to know that 2024 has a 29 February; the fault cases use
    // 30 February as its counterpart.
    region["checkedAt"] = "2024-02-29";
    return {{"schemaVersion", "vizu-atlas-catalog/1.2"},
            {"catalogVersion", "2026-12-01.3"},
            {"completeCoverage", false},
            {"sourceCheckedAt", "2026-12-01"},
            {"records", {system, cave, region}},
            {"sources",
             {{{"id", "s1"},
               {"title", "Book"},
               {"url", nullptr},
               {"rights", "cited"},
               {"year", 2019.0}},
              {{"id", "s2"},
               {"title", "Paper"},
               {"url", "https://example.org/paper"},
               {"rights", "CC BY 4.0"},
               {"mapIncluded", true},
               {"authors", {""}},
               {"publisher", ""}}}},
            {"maps", {mapObject()}},
            {"import", json::object()}};
}

// Keyed by bare file name, not by the "assets/" path, with the digest the image must have.
const VizuAtlas::ImagePins pins{{"m1.png", digest}};

// Folds a read into one string, "ok" or "code|message", so that a table can compare both parts of
// an error at once. Only VizuAtlasError is turned into text; another exception type escapes and
// fails the test.
std::string outcome(const json& value, const VizuAtlas::ImagePins& images = pins) {
    try {
        VizuAtlas::readCatalog(&value, images);
        return "ok";
    } catch (const VizuAtlasError& e) {
        return e.code() + "|" + e.message();
    }
}

TEST(VizuAtlasCatalogReader, ReadsEveryField) {
    const json value = catalogue();
    const VizuAtlasCatalog catalog = VizuAtlas::readCatalog(&value, pins);
    EXPECT_EQ(catalog.catalogVersion(), "2026-12-01.3");
    EXPECT_EQ(catalog.schemaVersion(), "vizu-atlas-catalog/1.2");
    ASSERT_EQ(catalog.records().size(), 3u);
    const VizuAtlasRecord& cave = *catalog.record("cave");
    EXPECT_EQ(cave.systemId, "sys");
    // An empty `sourceIds` is accepted for a membership and reads as an empty list.
    EXPECT_EQ(cave.membership, (VizuAtlasMembership{"text", {}}));
    EXPECT_EQ(cave.aliases, (std::vector<VizuAtlasAlias>{{"Other", "s1", true, false, {}}}));
    EXPECT_EQ(cave.unknowns, (std::vector<std::string>{"same", "same"}));
    EXPECT_EQ(catalog.record("sys")->notes.at(0).pages, "12–14, 18");
    EXPECT_EQ(catalog.record("old")->status->systemId, "sys");
    EXPECT_EQ(catalog.record("old")->checkedAt, "2024-02-29");
    // The source gives the year as 2019.0, which reads as the integer 2019 because it has no
    // fraction. A year written as text is refused, as is a map width of 1.5.
    EXPECT_EQ(catalog.source("s1")->year, 2019);
    EXPECT_EQ(catalog.source("s1")->url, std::nullopt);
    // An empty publisher stays an empty string; null is a fault here, while a null `url` reads as
    // absent.
    EXPECT_EQ(catalog.source("s2")->publisher, "");
    ASSERT_TRUE(catalog.map("m1"));
    EXPECT_EQ(catalog.map("m1")->width, 2);
    // Changes of kind "none" are stored as no value, so callers need not test for that kind.
    EXPECT_EQ(catalog.map("m1")->changes, std::nullopt);

    // The three leading bytes are the UTF-8 byte order mark. The text entry has to skip it and
    // then give the same records as reading the parsed value.
    const std::string text = "\xEF\xBB\xBF" + value.dump();
    EXPECT_EQ(VizuAtlas::parseCatalogData(text, pins).records(), catalog.records());
}

// Each case edits a fresh valid catalogue and expects the exact code and message. Where an edit
// causes more than one fault, the expected text also fixes the order of the checks, so reordering
// them in the reader can break a case without changing what is accepted.
TEST(VizuAtlasCatalogReader, NamesTheFirstFault) {
    using Edit = std::function<void(json&)>;
    struct Case {
        const char* name;
        Edit edit;
        // In the form `outcome` returns. Two edits expect "ok": they mark values that look odd but
        // are accepted, a zero-padded version and a note dated month 13.
        std::string result;
    } cases[] = {
        {"array", [](json& c) { c = json::array(); }, "wrong-format|not a cave atlas catalogue"},
        {"other minor", [](json& c) { c["schemaVersion"] = "vizu-atlas-catalog/1.1"; },
         "unsupported-version|vizu-atlas-catalog/1.1"},
        {"zero-padded version", [](json& c) { c["schemaVersion"] = "vizu-atlas-catalog/01.02"; },
         "ok"},
        {"extra top key", [](json& c) { c["x"] = 1; }, "invalid-catalog|catalog: unexpected x"},
        {"reference-only pass first",
         [](json& c) {
             // Two faults on purpose: a coordinate in a record and a malformed catalogue version.
             // The coordinate must be the one reported, which shows that the reference-only pass
             // over the records runs before the version is checked.
             c["records"][0]["coordinates"] = {1, 2};
             c["catalogVersion"] = "bad";
         },
         "not-reference-only|sys: coordinates"},
        {"planningReady missing", [](json& c) { c["records"][1].erase("planningReady"); },
         "not-reference-only|cave: planningReady"},
        {"measured", [](json& c) { c["records"][1]["measurements"]["route"] = 3; },
         "not-reference-only|cave: measurements"},
        {"catalogVersion", [](json& c) { c["catalogVersion"] = "2026-12-01"; },
         "invalid-catalog|catalogVersion"},
        {"no records", [](json& c) { c["records"] = json::array(); },
         "invalid-catalog|records: empty"},
        {"null notes", [](json& c) { c["records"][1]["notes"] = nullptr; },
         "invalid-catalog|cave: notes"},
        {"note month 13 passes", [](json& c) { c["records"][0]["notes"][0]["asOf"] = "2024-13"; },
         "ok"},
        {"checkedAt not a day", [](json& c) { c["records"][2]["checkedAt"] = "2024-02-30"; },
         "invalid-catalog|old: checkedAt"},
        {"note of 401 scalars",
         [](json& c) {
             // The letter takes two bytes in UTF-8, so the text is 401 scalars but 802 bytes long.
             std::string text;
             for (int i = 0; i < 401; ++i) {
                 text += "ё";
             }
             c["records"][0]["notes"][0]["text"] = text;
         },
         "invalid-catalog|sys: note text"},
        {"note with a coordinate",
         [](json& c) { c["records"][0]["notes"][0]["text"] = "at 55.7512"; },
         "invalid-catalog|sys: note text looks like a coordinate"},
        {"note source not cited", [](json& c) { c["records"][0]["notes"][0]["sourceId"] = "s2"; },
         "invalid-catalog|sys: note source not in sourceIds"},
        {"repeated maps",
         [](json& c) {
             c["records"][0]["maps"] = {"m1", "m1"};
         },
         "invalid-catalog|sys.maps: repeated"},
        {"cave without system lists a map", [](json& c) { c["records"][1]["systemId"] = nullptr; },
         "invalid-catalog|cave: map m1"},
        {"system id names a cave", [](json& c) { c["records"][1]["systemId"] = "old"; },
         "invalid-catalog|cave: unknown system old"},
        {"system inside a system", [](json& c) { c["records"][0]["systemId"] = "sys"; },
         "invalid-catalog|sys: a system inside a system"},
        {"duplicate record", [](json& c) { c["records"][2]["id"] = "cave"; },
         "invalid-catalog|record cave: duplicate"},
        {"upper-case id", [](json& c) { c["records"][2]["id"] = "Old"; },
         "invalid-catalog|record id Old"},
        {"no sources", [](json& c) { c["sources"] = json::array(); },
         "invalid-catalog|sys: unknown source s1"},
        {"ftp url", [](json& c) { c["sources"][0]["url"] = "ftp://x"; },
         "invalid-catalog|source s1: unsafe url"},
        {"null publisher", [](json& c) { c["sources"][0]["publisher"] = nullptr; },
         "invalid-catalog|source s1: publisher"},
        {"year as text", [](json& c) { c["sources"][0]["year"] = "2019"; },
         "invalid-catalog|source s1: year"},
        {"share-alike map", [](json& c) { c["maps"][0]["licence"] = "CC BY-SA 4.0"; },
         "invalid-catalog|map m1: kind / licence"},
        {"upper-case digest", [](json& c) { c["maps"][0]["sha256"] = std::string(64, 'A'); },
         "invalid-catalog|map m1: sha256"},
        {"fractional width", [](json& c) { c["maps"][0]["width"] = 1.5; },
         "invalid-catalog|map m1: width"},
        {"http original", [](json& c) { c["maps"][0]["originalUrl"] = "http://x"; },
         "invalid-catalog|map m1: attribution url"},
        {"changes with a second key", [](json& c) { c["maps"][0]["changes"]["x"] = 1; },
         "invalid-catalog|map m1.changes: unexpected x"},
        {"cropped panel without removed panels",
         [](json& c) {
             // Replaces the whole object, since a cropped panel needs keys that the "none" kind
             // lacks. The other keys are filled in, so the empty `removedPanels` is the fault that
             // gets named.
             c["maps"][0]["changes"] = {{"kind", "cropped-panel"},
                                        {"keptPanel", "A"},
                                        {"removedPanels", json::array()},
                                        {"cropPx", {{"x0", 0}, {"x1", 1}, {"y0", 0}, {"y1", 1}}},
                                        {"verbatim", "Fig"}};
         },
         "invalid-catalog|map m1.removedPanels: empty"},
        {"source not cleared", [](json& c) { c["sources"][1].erase("mapIncluded"); },
         "invalid-catalog|m1: source not cleared for a bundled map"},
        {"path without assets", [](json& c) { c["maps"][0]["path"] = "m1.png"; },
         "asset-not-allowed|m1: m1.png"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that one edit cannot leak into the next.
        json value = catalogue();
        c.edit(value);
        EXPECT_EQ(outcome(value), c.result) << c.name;
    }
    const json value = catalogue();
    // The digest differs from the map's only in its last character, yet the image is refused. The
    // read after it has no pin for the file at all and gives the same message, so callers cannot
    // tell a wrong digest from an unlisted file.
    EXPECT_EQ(outcome(value, {{"m1.png", std::string(63, 'a') + "b"}}),
              "asset-not-allowed|m1: m1.png");
    EXPECT_EQ(outcome(value, {}), "asset-not-allowed|m1: m1.png");
}

TEST(VizuAtlasCatalogReader, ByteAndTextEntries) {
    // The counterpart of `outcome` for raw bytes: it goes through `parseCatalogData`, which must
    // report undecodable or unparsable input as a VizuAtlasError instead of letting the JSON
    // library's own exception out.
    const auto code = [](std::string_view data) {
        try {
            VizuAtlas::parseCatalogData(data, pins);
            return std::string("ok");
        } catch (const VizuAtlasError& e) {
            return e.code() + "|" + e.message();
        }
    };
    // The byte FF occurs nowhere in valid UTF-8, and the encoding is reported rather than the JSON
    // syntax.
    EXPECT_EQ(code("\xFF{}"), "invalid-json|catalog is not UTF-8");
    EXPECT_EQ(code("{"), "invalid-json|catalog is not JSON");
    // A bare string is valid JSON, so it gets past the parser and is refused for its shape, with
    // the same message as a top-level array.
    EXPECT_EQ(code("\"fragment\""), "wrong-format|not a cave atlas catalogue");
    // The brackets balance, so this is well-formed JSON; it is refused for its depth of 200 nested
    // arrays. The limit is reported as a syntax error, not under a code of its own.
    EXPECT_EQ(code(std::string(200, '[') + std::string(200, ']')),
              "invalid-json|catalog is not JSON");
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_catalog_reader_test_cpp
