// The dive centre record: stored form, validity and web address; kept unknown site texts.
#include "ostrakel/places/dive_center.hpp"

#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace ostrakel::tests::dive_center_test_cpp {
namespace {

// Checks the dive centre record in its JSON form, its validity rules, its web address and its
// distance calculation, then the kept site texts and the label texts. Reading tests pass through
// this helper, which parses text first and then decodes it; the type_identity argument names the
// target type. Records are built afresh in each test, and the label test alone changes shared
// state, the current language, which it puts back.
DiveCenter readCenter(const char* text) {
    return fromJson(nlohmann::json::parse(text), std::type_identity<DiveCenter>{});
}

TEST(DiveCenter, StoredFormRoundTripsInItsKeyOrder) {
    DiveCenter c;
    c.name = "Blue Divers";
    c.type = DiveCenterType::operator_;
    c.latitude = 28.5;
    c.longitude = 34.51;
    c.address = "Mashraba 4, Dahab";
    c.phone = "+20 69 364";
    c.website = "https://blue.example";
    c.notes = "Nitrox\nosm:node:1";
    c.favorite = true;
    // Quarter and half seconds are exact in binary, so the dates can be compared without a
    // tolerance.
    c.createdAt = Date{700000000.25};
    c.updatedAt = Date{700000100.5};
    const auto json = toJson(c);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    // This order is not alphabetical, so toJson must return an order-keeping JSON type; plain
    // nlohmann::json would list address first.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "type", "latitude", "longitude",
                                              "address", "phone", "website", "notes", "favorite",
                                              "createdAt", "updatedAt"}));
    EXPECT_EQ(json["type"], "operator");
    EXPECT_EQ(json["id"], c.id.text());
    EXPECT_EQ(json["createdAt"], 700000000.25);
    // Parsing into plain nlohmann::json sorts the keys, so the reader must find members by name
    // and not by position.
    EXPECT_EQ(fromJson(nlohmann::json::parse(json.dump()), std::type_identity<DiveCenter>{}), c);
}

TEST(DiveCenter, ReadingTakesDefaultsAndRefusesWrongKinds) {
    // A null type counts as absent and gives the default.
    const auto bare = readCenter(R"({"name":"Shop","type":null})");
    EXPECT_EQ(bare.type, DiveCenterType::center);
    EXPECT_EQ(bare.latitude, 0);
    EXPECT_FALSE(bare.favorite);
    // A missing id is filled with a new one on each read, so two empty objects give different
    // centres.
    EXPECT_NE(readCenter("{}").id, readCenter("{}").id);
    // Identifiers are accepted in lower case and given back in upper case.
    EXPECT_EQ(readCenter(R"({"id":"0a1b2c3d-0000-4000-8000-00000000000f"})").id.text(),
              "0A1B2C3D-0000-4000-8000-00000000000F");

    // Every text here is well-formed JSON, so the exception comes from decoding and not from the
    // parser, which throws its own type. Numbers are not taken from text, nor true from 1.
    for (const char* bad : {
             R"({"type":"club"})",
             R"({"type":"Shop"})",
             R"({"type":3})",
             R"({"id":"not-a-uuid"})",
             R"({"latitude":"12.5"})",
             R"({"favorite":1})",
             R"({"notes":["x"]})",
             R"({"createdAt":"yesterday"})",
             R"([])",
         }) {
        EXPECT_THROW(readCenter(bad), DecodingError) << bad;
    }
}

TEST(DiveCenter, RefusesToWriteAPositionThatIsNoNumber) {
    DiveCenter c;
    c.latitude = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW((void)toJson(c), EncodingError);
}

TEST(DiveCenter, ValidityAndWebAddress) {
    struct Case {
        const char* what;
        void (*change)(DiveCenter&);
        bool valid;
        bool hasUrl;
    };
    const Case cases[] = {
        {"defaults", [](DiveCenter&) {}, true, false},
        {"upper-case scheme", [](DiveCenter& c) { c.website = "HTTPS://blue.example/x"; }, true,
         true},
        {"plain http", [](DiveCenter& c) { c.website = "http://blue.example"; }, true, true},
        {"no scheme", [](DiveCenter& c) { c.website = "blue.example"; }, false, false},
        {"scheme without host", [](DiveCenter& c) { c.website = "https:///path"; }, true, false},
        {"blank in host", [](DiveCenter& c) { c.website = "https://blue example"; }, true, false},
        {"name of 120", [](DiveCenter& c) { c.name = std::string(120, 'n'); }, true, false},
        {"name of 121", [](DiveCenter& c) { c.name = std::string(121, 'n'); }, false, false},
        {"phone of 41", [](DiveCenter& c) { c.phone = std::string(41, '1'); }, false, false},
        {"address of 240 letters é",
         [](DiveCenter& c) {
             for (int i = 0; i < 240; ++i) {
                 // Each round adds a plain e and a combining accent, two code points in three
                 // UTF-8 bytes. The address thus holds 720 bytes and 480 code points, yet must
                 // pass as 240 letters.
                 c.address += "e\u0301";
             }
         },
         true, false},
        {"notes of 4001", [](DiveCenter& c) { c.notes = std::string(4001, 'x'); }, false, false},
        {"latitude 91", [](DiveCenter& c) { c.latitude = 91; }, false, false},
        {"longitude -180", [](DiveCenter& c) { c.longitude = -180; }, true, false},
        {"infinite longitude",
         [](DiveCenter& c) { c.longitude = std::numeric_limits<double>::infinity(); }, false,
         false},
        {"invalid centre keeps no url",
         [](DiveCenter& c) {
             // This website would give an address by itself; the latitude makes the whole record
             // invalid, and that alone must withhold it.
             c.website = "https://blue.example";
             c.latitude = 100;
         },
         false, false},
    };
    for (const Case& k : cases) {
        DiveCenter c;
        k.change(c);
        EXPECT_EQ(c.isValid(), k.valid) << k.what;
        EXPECT_EQ(c.websiteURL().has_value(), k.hasUrl) << k.what;
    }
}

TEST(DiveCenter, DistanceAndKeptSiteTexts) {
    DiveCenter c;
    c.latitude = 28.5;
    c.longitude = 34.5;
    EXPECT_EQ(c.distanceKm(28.5, 34.5), 0);
    // One degree along a meridian on a sphere of radius 6371 km is 6371 * pi / 180, about 111.195
    // km.
    EXPECT_NEAR(c.distanceKm(29.5, 34.5), 111.195, 0.001);

    DiveSite site;
    EXPECT_FALSE(unknownWater(site));
    site.unknownRaw["water"] = "brackish";
    // Both keys are set so that each lookup has to pick its own text.
    site.unknownRaw["source"] = "garmin";
    EXPECT_EQ(unknownWater(site), "brackish");
    EXPECT_EQ(unknownSource(site), "garmin");
}

TEST(SiteLabels, EveryCaseHasItsOwnText) {
    // The language outlives this test, so it is saved here and restored at the end. EXPECT checks
    // carry on after a failure, where an ASSERT would return early and skip the restore.
    const auto before = I18n::language();
    I18n::setLanguage("en");
    std::set<std::string> seen;
    for (const auto t : {DiveCenterType::center, DiveCenterType::shop, DiveCenterType::school,
                         DiveCenterType::operator_, DiveCenterType::liveaboard}) {
        seen.insert(SiteLabels::text(t));
    }
    // The set drops duplicates, so a size of five proves that no two types share a text.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(SiteLabels::text(SiteType::vizu), "Cave");
    EXPECT_EQ(SiteLabels::text(SiteEntry::shore), "Shore");
    EXPECT_EQ(SiteLabels::text(SiteDifficulty::technical), "Technical");
    I18n::setLanguage(before);
}

} // namespace
} // namespace ostrakel::tests::dive_center_test_cpp
