// Repeated sites, merging, typed coordinates, caves near a point and a cave typed by hand.
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/vizu_sites.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ostrakel_tests::dive_sites_test_cpp {

using namespace ostrakel;

namespace {

/// Metres north of 20.5 N, 87.3 W: one degree of latitude is 111.195 km on this sphere.
DiveSite siteAt(std::string name, double metresNorth, SiteType type = SiteType::vizu) {
    // The id is left as DiveSite creates it. The tests below rely on two calls giving two
    // different ids, so a shared id has to be copied by hand.
    DiveSite site;
    site.name = std::move(name);
    // 150 m becomes 150 / 111195 = 0.00135 degrees. The longitude stays the same, so the distance
    // between two of these sites is simply the difference of their metresNorth.
    site.latitude = 20.5 + metresNorth / 111195.0;
    site.longitude = -87.3;
    site.type = type;
    return site;
}

} // namespace

// Two distances matter. Very close sites are duplicates whatever they are called, a little further
// out the names must also match, and beyond that a shared name no longer counts. The rows at 40,
// 150 and 250 m sit on either side of those limits without naming them.
TEST(DiveSites, DuplicateByDistanceAndName) {
    struct Case {
        const char* label;
        double metres;
        const char* candidate;
        const char* existing;
        bool duplicate;
    };
    // Names compare without regard to case. Two empty names at 150 m do not count as equal,
    // otherwise unnamed sites near each other would swallow one another.
    const Case cases[] = {
        {"same spot, other name", 40, "A", "B", true},
        {"150 m, same name in other case", 150, "Cenote Dos Ojos", "cenote dos ojos", true},
        {"150 m, other name", 150, "Dos Ojos", "Taj Mahal", false},
        {"150 m, empty names", 150, "", "", false},
        {"250 m, same name", 250, "Dos Ojos", "Dos Ojos", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DiveSites::isDuplicate(siteAt(c.candidate, c.metres), siteAt(c.existing, 0)),
                  c.duplicate)
            << c.label;
    }
}

// Six sites go in and two come out: the known one and the nameless one 20 km away.
TEST(DiveSites, MergeSkipsInvalidAndRepeatedAndNamesByCoordinates) {
    auto existing = siteAt("Known", 0);
    auto repeatedId = siteAt("Elsewhere", 5000);
    // The shared id is enough to keep this one out, although it lies 5 km from the known site and
    // has another name.
    repeatedId.id = existing.id;
    auto tooDeep = siteAt("Deep", 9000);
    // Depth is the sole reason to refuse this site, since its position and name clash with nothing
    // else.
    tooDeep.maxDepthM = 401;
    auto nameless = siteAt("", 20000);
    const auto merged =
        DiveSites::merge({existing, existing}, {repeatedId, siteAt("Near", 10), tooDeep, nameless});
    ASSERT_EQ(merged.sites.size(), 2U);
    EXPECT_EQ(merged.added, 1);
    EXPECT_EQ(merged.skipped, 2);
    EXPECT_EQ(merged.dropped, 1);
    // The empty name is filled in during the merge with the same label that coordinateLabel gives
    // for the position.
    EXPECT_EQ(merged.sites[1].name, DiveSites::coordinateLabel(nameless));
}

TEST(VizuProfileUI, PickSiteFindsTheStoredSiteOrAddsIt) {
    const auto stored = siteAt("Stored", 0);
    // 40 m is within the distance where names do not matter, so the caller gets the stored site
    // back, with its id, and not the candidate it passed in.
    const auto near = VizuProfileUI::pickSite({stored}, siteAt("Other name", 40));
    EXPECT_FALSE(near.added);
    EXPECT_EQ(near.site.id, stored.id);
    EXPECT_EQ(near.sites.size(), 1U);

    const auto far = siteAt("Far", 3000);
    const auto added = VizuProfileUI::pickSite({stored}, far);
    EXPECT_TRUE(added.added);
    EXPECT_EQ(added.site.id, far.id);
    EXPECT_EQ(added.sites.size(), 2U);

    auto broken = siteAt("Broken", 6000);
    // NaN compares false with everything, so a range check written as "greater than 90" would let
    // it through. It has to be refused explicitly, and the list must come back unchanged.
    broken.latitude = std::numeric_limits<double>::quiet_NaN();
    const auto refused = VizuProfileUI::pickSite({stored}, broken);
    EXPECT_FALSE(refused.added);
    EXPECT_EQ(refused.sites.size(), 1U);
}

TEST(Geo, TypedCoordinates) {
    struct Case {
        const char* text;
        bool parses;
        double latitude;
        double longitude;
    };
    // Letters decide which number is the latitude, so "13.25 E, 45.5 N" is turned round. Minutes
    // are added as sixtieths: 45°30' is 45 + 30/60 = 45.5 and 13°15' is 13.25. In refused rows the
    // two zeros are fillers that nothing reads.
    const Case cases[] = {
        {"45.5, 13.25", true, 45.5, 13.25},
        {"45.5;13.25", true, 45.5, 13.25},
        {"45,5 13,25", true, 45.5, 13.25},
        {"45.5°N 13.25°E", true, 45.5, 13.25},
        {"N 45.5, E 13.25", true, 45.5, 13.25},
        {"13.25 E, 45.5 N", true, 45.5, 13.25},
        {"45°30'0\" N 13°15'0\" E", true, 45.5, 13.25},
        {"20.21140, -87.46540", true, 20.2114, -87.4654},
        {"20.5 S 87.3 W", true, -20.5, -87.3},
        {"", false, 0, 0},
        {"45.5", false, 0, 0},
        {"91, 10", false, 0, 0},
        {"10, 181", false, 0, 0},
        {"Cave 45 13", false, 0, 0},
        {"Пещера 45 13", false, 0, 0},
        {"45\u00B030\u2032 N 13\u00B015\u2032 E", true, 45.5, 13.25},
        {"45.5 N 13.25 N", false, 0, 0},
        {"45 70 13 10", false, 0, 0},
        {"0, 0", false, 0, 0},
        {"0.0 N 0.0 E", false, 0, 0},
        // Accepted and refused on the same five-decimal value that is shown and typed again.
        {"0.000004, 0.000004", false, 0, 0},
        {"-0.000004, 0.000001", false, 0, 0},
        {"0.000006, 0", true, 0.000006, 0},
        {"0, -0.00001", true, 0, -0.00001},
    };
    // At five decimals 0.000004 is 0.00000, so that pair is refused like "0, 0", while 0.000006
    // rounds to 0.00001 and is accepted.
    for (const auto& c : cases) {
        const auto fix = PlaceCapture::typed(c.text);
        ASSERT_EQ(fix.has_value(), c.parses) << c.text;
        if (fix) {
            // The rounding decides acceptance and leaves the result alone: 0.000006 must come back
            // to within 1e-9, not as 0.00001.
            EXPECT_NEAR(fix->latitude, c.latitude, 1e-9) << c.text;
            EXPECT_NEAR(fix->longitude, c.longitude, 1e-9) << c.text;
            EXPECT_EQ(Geo::format(fix->latitude, fix->longitude),
                      Geo::format(c.latitude, c.longitude))
                << c.text;
            // Whatever is accepted must still be accepted after being shown and typed again.
            EXPECT_TRUE(PlaceCapture::typed(Geo::format(fix->latitude, fix->longitude))) << c.text;
        }
    }
}

TEST(VizuSites, ManualCave) {
    const auto named = VizuSites::manual(std::string(130, 'x'), 45.5, 13.25, "");
    ASSERT_TRUE(named);
    // The 130 characters are cut to 120; a long name is no reason to refuse the cave.
    EXPECT_EQ(named->name.size(), 120U);
    EXPECT_EQ(named->type, SiteType::vizu);
    EXPECT_EQ(named->source, SiteSource::user);
    // A name of nothing but white space counts as no name, and the five-decimal position takes its
    // place.
    const auto unnamed = VizuSites::manual("  \n", 45.5, 13.25, "");
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->name, "45.50000, 13.25000");
    // Manual entry refuses the same kinds of position as typed text: zero-zero, a latitude past
    // the pole and a value that is not a number.
    EXPECT_FALSE(VizuSites::manual("x", 0, 0, ""));
    EXPECT_FALSE(VizuSites::manual("x", 90.5, 0, ""));
    EXPECT_FALSE(VizuSites::manual("x", std::nan(""), 0, ""));
}

TEST(VizuSites, NearKeepsCavesAndCombineDropsRepeatedPublicCaves) {
    const auto cave = siteAt("Own cave", 100);
    const auto reef = siteAt("Reef", 100, SiteType::reef);
    const auto far = siteAt("Far cave", 30000);
    // The 25 km radius removes the cave 30 km away, and the type removes the reef, which is as
    // close as the cave that stays.
    const auto own = VizuSites::near({far, reef, cave}, 20.5, -87.3, 25);
    ASSERT_EQ(own.size(), 1U);
    EXPECT_EQ(own[0].site.id, cave.id);

    // The second value is the distance in kilometres from the search point, written by hand to
    // match the metres in siteAt.
    const DiveSites::Near close{siteAt("Public", 140), 0.14};
    const DiveSites::Near sameName{siteAt("OWN CAVE", 280), 0.28};
    const DiveSites::Near other{siteAt("Other", 5000), 5};
    // Public caves are compared with the user's own by the duplicate rule. "Public" is 40 m from
    // "Own cave" and goes whatever its name, "OWN CAVE" is 180 m away and goes because the name
    // matches, and "Other" is 4.9 km away and stays.
    const auto list = VizuSites::combine(own, {close, sameName, other});
    ASSERT_EQ(list.size(), 2U);
    // The user's caves come before the public ones, and the flag tells the two apart.
    EXPECT_TRUE(list[0].mine);
    EXPECT_EQ(list[1].site.id, other.site.id);
    EXPECT_FALSE(list[1].mine);
}

} // namespace ostrakel_tests::dive_sites_test_cpp
