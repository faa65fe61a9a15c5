// Site list files: the three formats read, the export read back, the stored form of a site.
#include "ostrakel/places/site_list_file.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "tests/support/checkout_paths.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

namespace ostrakel::tests::site_list_file_test_cpp {
namespace {

// Checks how DiveSites turns the text of a site list into DiveSite values and back. Literal texts,
// and one data file read by this helper, go through parse, which picks the reader, or straight
// into json, subsurface and csv, and the sites that come out are compared. Later tests carry sites
// on through merge, exportJSON and toJson with fromJson, so that reading, the cap on a catalogue,
// the export and the stored form are held to agree. The tests share no state and need no order
// among themselves.
std::string fixture(const char* name) {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/site_lists/" + name, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened gives an empty string, not an error, so a wrong path shows only
    // in the assertions of the caller.
    s << in.rdbuf();
    return s.str();
}

TEST(SiteListFile, ChoosesTheFormatAndTellsUnreadableFromEmpty) {
    // The blanks before the brace must not hide that this is JSON. Cut off as it is, it gives no
    // result at all, which differs from a result with no sites.
    EXPECT_FALSE(DiveSites::parse("  {\"sites\": [ "));
    // One byte over maxFileBytes is refused outright, not read as an empty list.
    EXPECT_FALSE(DiveSites::parse(std::string(DiveSites::maxFileBytes + 1, ' ')));
    const auto prose = DiveSites::parse("Dear diver, no table here.");
    ASSERT_TRUE(prose);
    EXPECT_TRUE(prose->empty());
    // Latin-1 text is read as such.
    const auto latin = DiveSites::parse("name,lat,lon\nEl Cabez\xf3n,27.5,34.1\n");
    ASSERT_TRUE(latin);
    ASSERT_EQ(latin->size(), 1u);
    // The single byte F3 is not valid UTF-8 by itself and must come out as the two-byte ó. The hex
    // escape in the input ends at the n only because n is no hex digit.
    EXPECT_EQ((*latin)[0].name, "El Cabezón");
}

TEST(SiteListFile, JsonShapes) {
    struct Case {
        const char* what;
        const char* text;
        std::size_t count;
    };
    // The count is of sites kept: an entry without a usable position drops out and the list still
    // reads. A sites key ends the search for a list even when its array is empty, so items is not
    // looked at, yet a position beside that key makes the object itself one site. Coordinates may
    // be text with a decimal comma or a gps pair, but inside location only numbers count.
    const Case cases[] = {
        {"an empty sites array decides", R"({"sites":[],"items":[{"lat":1,"lon":2}]})", 0},
        {"an empty sites array beside a position", R"({"sites":[],"lat":1,"lon":2})", 1},
        {"data key", R"({"data":[{"lat":1,"lon":2},{"lat":"x","lon":2}]})", 1},
        {"array of objects", R"([{"latitude":"12,5","lon":34},{"gps":"28.5, 34.5"}])", 2},
        {"a text in location is not read", R"([{"location":{"lat":"12.5","lng":34}}])", 0},
        {"location numbers", R"([{"location":{"latitude":12.5,"lng":34}}])", 1},
        {"out of range", R"([{"lat":91,"lon":0}])", 0},
        {"an array of other values", R"([1,2])", 0},
    };
    for (const auto& c : cases) {
        const auto sites = DiveSites::json(c.text);
        ASSERT_TRUE(sites) << c.what;
        EXPECT_EQ(sites->size(), c.count) << c.what;
    }
    // One entry with a quirk in nearly every field, to show which are mended, which are passed
    // over and which are overruled.
    const auto typed = DiveSites::json(
        R"([{"lat":"12,5","lon":34,"type":"Wreck","entry":"SHORE","water":"fresh","difficulty":"hard",
            "name":7,"title":"Wreck of X","depth":"30","favorite":"yes","source":"osm"}])");
    ASSERT_EQ(typed->size(), 1u);
    const auto& s = (*typed)[0];
    EXPECT_EQ(s.latitude, 12.5);
    // Letter case does not matter in type and entry: Wreck and SHORE are both understood.
    EXPECT_EQ(s.type, SiteType::wreck);
    EXPECT_EQ(s.entry, SiteEntry::shore);
    EXPECT_EQ(s.water, WaterType::fresh);
    // The word hard is no known difficulty and reads as intermediate; the site is still kept.
    EXPECT_EQ(s.difficulty, SiteDifficulty::intermediate);
    // The name in the entry is a number, so the title takes its place.
    EXPECT_EQ(s.name, "Wreck of X");
    EXPECT_EQ(s.maxDepthM, 30);
    // The text yes is not a JSON boolean and does not mark a favourite.
    EXPECT_FALSE(s.favorite);
    // A site read from a list has the source file, whatever source the entry claims.
    EXPECT_EQ(s.source, SiteSource::file);
    const auto cave =
        DiveSites::json(R"([{"lat":1,"lon":2,"type":"cave"},{"lat":1,"lon":2,"type":"coral"}])");
    EXPECT_EQ((*cave)[0].type, SiteType::vizu);
    EXPECT_EQ((*cave)[1].type, SiteType::reef);
}

TEST(SiteListFile, SubsurfaceSitesBeforeLocations) {
    const auto sites = DiveSites::parse(fixture("subsurface.xml"));
    ASSERT_TRUE(sites);
    ASSERT_EQ(sites->size(), 2u);
    EXPECT_EQ((*sites)[0].name, "Blue Hole &amp; Bells");
    EXPECT_EQ((*sites)[0].notes, "Arch at 56 m <deep>");
    EXPECT_EQ((*sites)[0].latitude, 28.572);
    EXPECT_EQ((*sites)[1].name, "Canyon");
    EXPECT_EQ((*sites)[1].notes, "");

    // With no site elements in the text, the locations of the dives are read instead. Of the three
    // only the first has a readable gps, and its name is trimmed and decoded.
    const auto locations =
        DiveSites::subsurface("<dive><location gps='10.0 20.0'> Reef &amp; more </location>"
                              "<location>no gps</location><location gps='x'>bad</location></dive>");
    ASSERT_EQ(locations.size(), 1u);
    EXPECT_EQ(locations[0].name, "Reef & more");
    EXPECT_EQ(locations[0].longitude, 20);
    // Decoding is a single pass: &amp;lt; becomes &lt; and stops there. A second pass would turn
    // it into a bare angle bracket.
    EXPECT_EQ(DiveSites::decodeXML("&amp;lt; &#39;&quot;&apos;&gt;"), "&lt; '\"'>");
}

TEST(SiteListFile, CsvTables) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> names;
    };
    // With semicolons between fields, 27,5 can be a decimal comma. Without a header the columns
    // are taken as name, latitude, longitude. X falls out for latitude 91 and Short for having too
    // few fields. In the last case the first lat column holds 99, which is out of range, so A can
    // only appear if the second one is used.
    const Case cases[] = {
        {"semicolons and decimal commas", "Name;Lat;Lon\r\nReef A;27,5;34,1\n", {"Reef A"}},
        {"no header", "reef,27.5,34.1", {"reef"}},
        {"bad rows skipped", "name,lat,lon\nX,91,10\nShort,1\n\n  \t\nGood,1,2\n", {"Good"}},
        {"quotes", "name,lat,lon\n\"a \"\"b\"\" c\",1,2", {"a b c"}},
        {"quoted separator", "name,lat,lon\n\"Reef, north\",1,2", {"Reef, north"}},
        {"no coordinate columns", "name,region\nA,B", {}},
        {"the later of two columns", "lat,name,lat,lon\n99,A,1,2", {"A"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const auto& s : DiveSites::csv(c.text)) {
            names.push_back(s.name);
        }
        EXPECT_EQ(names, c.names) << c.what;
    }
    const auto full = DiveSites::csv("site;latitude;longitude;max_depth;country;notes\n"
                                     "Canyon;28,55;34,52;abc;Egypt;Arch\n");
    ASSERT_EQ(full.size(), 1u);
    // A depth that is no number leaves the depth unset and does not cost the row.
    EXPECT_FALSE(full[0].maxDepthM);
    EXPECT_EQ(full[0].region, "Egypt");
    EXPECT_EQ(full[0].notes, "Arch");
    EXPECT_EQ(full[0].longitude, 34.52);
}

TEST(SiteListFile, ReadingStopsAtTheCatalogueCapWithTheMergesOutcome) {
    // More rows than a catalogue holds, two of them sites the merge drops (a name too long),
    // every one at its own place.
    constexpr std::size_t rows = DiveSites::maxSites + 5000;
    // At 130 characters the name is too long for merge but not for the readers, so rows 3 and 7
    // are read and dropped only later.
    const std::string longName(130, 'n');
    const auto nameOf = [&](std::size_t i) {
        return i == 3 || i == 7 ? longName : "Reef " + std::to_string(i);
    };
    // Rows lie on a grid of 0.01 degree steps, 500 to a line: row 1003 is at latitude 0.02,
    // longitude 0.03. No two share a place, so merge has no ground to join them.
    const auto latOf = [](std::size_t i) { return std::to_string(double(i / 500) * 0.01); };
    const auto lonOf = [](std::size_t i) { return std::to_string(double(i % 500) * 0.01); };
    std::string csv = "name,lat,lon\n";
    std::string json = "[";
    std::string xml = "<divelog><divesites>";
    // The same rows are written in all three formats. Each text has to stay within maxFileBytes,
    // since parse refuses a longer one; keep that in mind when raising maxSites.
    for (std::size_t i = 0; i < rows; ++i) {
        csv += nameOf(i) + "," + latOf(i) + "," + lonOf(i) + "\n";
        json += std::string(i ? "," : "") + R"({"name":")" + nameOf(i) + R"(","lat":)" + latOf(i) +
                R"(,"lon":)" + lonOf(i) + "}";
        xml += "<site name='" + nameOf(i) + "' gps='" + latOf(i) + " " + lonOf(i) + "'/>";
    }
    json += "]";
    xml += "</divesites></divelog>";
    // What the merge made of every row, as it did before reading stopped at the cap.
    std::vector<DiveSite> everyRow(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        everyRow[i].name = nameOf(i);
        everyRow[i].latitude = double(i / 500) * 0.01;
        everyRow[i].longitude = double(i % 500) * 0.01;
    }
    // Merging all the rows into an empty catalogue gives the outcome that each shortened reading
    // is measured against.
    const auto whole = DiveSites::merge({}, everyRow);
    const struct Case {
        const char* name;
        std::string text;
    } cases[] = {{"CSV", csv}, {"JSON", json}, {"Subsurface", xml}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = DiveSites::parse(c.text);
        ASSERT_TRUE(read);
        // The cap of valid sites, plus the two dropped ones read before it was reached.
        EXPECT_EQ(read->size(), DiveSites::maxSites + 2);
        const auto merged = DiveSites::merge({}, *read);
        EXPECT_EQ(merged.sites.size(), DiveSites::maxSites);
        EXPECT_EQ(merged.added, whole.added);
        EXPECT_EQ(merged.dropped, whole.dropped);
        EXPECT_EQ(merged.skipped, whole.skipped);
        // The same last name means that both ways cut the list at the same row.
        EXPECT_EQ(merged.sites.back().name, whole.sites.back().name);
    }
    // Only the two long names count as dropped; the 4,998 good rows past the cap do not.
    EXPECT_EQ(whole.dropped, 2);
}

TEST(SiteListFile, ExportReadsBack) {
    DiveSite site;
    site.name = "Canyon";
    site.latitude = 28.55;
    site.longitude = 34.52;
    site.maxDepthM = 52.5;
    site.type = SiteType::wall;
    site.notes = "Arch";
    site.region = "Sinai";
    site.source = SiteSource::osm;
    // unknownRaw holds the text of a field whose value the enum cannot express. The export writes
    // that text in place of the enum value.
    site.unknownRaw["water"] = "brackish";
    const auto text = DiveSites::exportJSON({site});
    const auto json = nlohmann::json::parse(text);
    ASSERT_TRUE(json.is_array());
    EXPECT_EQ(json[0]["water"], "brackish");
    // The export writes dates as text, where the stored form has numbers.
    EXPECT_TRUE(json[0]["createdAt"].is_string());
    EXPECT_NE(text.find("\n  "), std::string::npos);

    const auto back = DiveSites::parse(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    const auto& b = (*back)[0];
    EXPECT_EQ(b.id, site.id);
    EXPECT_EQ(b.name, site.name);
    EXPECT_EQ(b.latitude, site.latitude);
    EXPECT_EQ(b.maxDepthM, site.maxDepthM);
    EXPECT_EQ(b.type, SiteType::wall);
    EXPECT_EQ(b.notes, "Arch");
    // The site went out as osm, but reading a list sets the source anew.
    EXPECT_EQ(b.source, SiteSource::file);
    // No WaterType matches brackish, so the field reads back as salt.
    EXPECT_EQ(b.water, WaterType::salt);

    // JSON cannot express NaN, and nlohmann would write null for it, so the export has to throw to
    // avoid a site without a latitude.
    site.latitude = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW((void)DiveSites::exportJSON({site}), EncodingError);
}

TEST(SiteListFile, StoredFormKeepsUnknownTextsAndOrder) {
    DiveSite site;
    // The capital letter matters here: the text has to be written back exactly as it was, not in
    // the usual lower case.
    site.unknownRaw["type"] = "Reef";
    const auto json = toJson(site);
    EXPECT_EQ(json["type"], "Reef");
    // Unset fields are left out, not written as null.
    EXPECT_FALSE(json.contains("maxDepthM"));
    EXPECT_FALSE(json.contains("aliases"));
    std::vector<std::string> keys;
    // The keys must come in the order they were written. Sorted, as in a plain nlohmann::json,
    // altitudeM would come before id and water after updatedAt.
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys.front(), "id");
    EXPECT_EQ(keys.back(), "updatedAt");
}

TEST(SiteListFile, StoredFormReadsBackWhole) {
    DiveSite site;
    site.name = "Blue Hole";
    site.latitude = 28.57;
    site.longitude = 34.53;
    site.maxDepthM = 110;
    site.type = SiteType::vizu;
    site.aliases = std::vector<std::string>{"Dahab"};
    site.fix = PlaceFix{.source = "phone",
                        .meaning = "entry",
                        .latitude = 28.57,
                        .longitude = 34.53,
                        .accuracyM = 5};
    site.unknownRaw["water"] = "brine";
    site.unknownRaw["source"] = "satellite";
    // Copying into a plain nlohmann::json sorts the keys, so the reader cannot lean on their
    // order. The type_identity argument only tells fromJson which type to build.
    const auto back =
        fromJson(nlohmann::json(toJson(site)), std::type_identity<DiveSite>{}, DateCoding::store);
    EXPECT_EQ(back, site);

    // What every stored site needs, and values of the wrong kind.
    const char* refused[] = {
        R"({"latitude":1,"longitude":2})",
        R"({"id":"S1","latitude":1,"longitude":2})",
        R"({"id":"0a1b2c3d-0000-4000-8000-000000000010","longitude":2})",
        R"({"id":"0a1b2c3d-0000-4000-8000-000000000010","latitude":"1","longitude":2})",
        R"({"id":"0a1b2c3d-0000-4000-8000-000000000010","latitude":1,"longitude":2,"aliases":[1]})",
        R"({"id":"0a1b2c3d-0000-4000-8000-000000000010","latitude":1,"longitude":2,"fix":3})",
        R"([])",
    };
    // The stored form is stricter than a site list: a latitude given as text is refused here,
    // though the list reader takes one. A wrong kind inside the optional aliases or fix also
    // refuses the whole site.
    for (const char* text : refused) {
        EXPECT_THROW((void)fromJson(nlohmann::json::parse(text), std::type_identity<DiveSite>{}),
                     DecodingError)
            << text;
    }
    const auto bare = fromJson(
        nlohmann::json::parse(
            R"({"id":"0A1B2C3D-0000-4000-8000-000000000010","latitude":1,"longitude":2,"type":"kelp"})"),
        std::type_identity<DiveSite>{});
    // An unknown type does not refuse the site. It acts as a reef while its own text is kept, so
    // the next save writes kelp again.
    EXPECT_EQ(bare.type, SiteType::reef);
    EXPECT_EQ(toJson(bare)["type"], "kelp");
    EXPECT_FALSE(bare.maxDepthM);
}

} // namespace
} // namespace ostrakel::tests::site_list_file_test_cpp
