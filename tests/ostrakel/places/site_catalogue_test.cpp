// The site catalogue: merging at scale and at the map's edges, the text filter, centres near a
// point.
#include "ostrakel/places/dive_site_search.hpp"
#include "ostrakel/places/dive_sites.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace ostrakel::tests::site_catalogue_test_cpp {
namespace {

// Checks DiveSites on small made-up sites: merging lists, filtering by text and finding dive
// centres near a point. The merge is run on random sites and compared with mergeByHand, a plain
// pairwise version that defines the expected counts and order. Separate cases cover the cap on the
// list, duplicates within the added list, and the rules for text and distance.
DiveSite siteAt(std::string name, double latitude, double longitude) {
    DiveSite s;
    s.name = std::move(name);
    s.latitude = latitude;
    s.longitude = longitude;
    return s;
}

/// The rule as written: every new site against every listed one.
DiveSites::Merged mergeByHand(const std::vector<DiveSite>& existing,
                              const std::vector<DiveSite>& add) {
    DiveSites::Merged out{existing};
    for (auto s : add) {
        // Validity comes first, so an invalid site counts as dropped and is never compared with
        // others.
        if (!DiveSites::isValid(s)) {
            ++out.dropped;
            continue;
        }
        // Searches the growing result rather than the existing list, so a site accepted earlier in
        // this call also blocks its later twins.
        if (std::any_of(out.sites.begin(), out.sites.end(), [&](const DiveSite& t) {
                return t.id == s.id || DiveSites::isDuplicate(s, t);
            })) {
            ++out.skipped;
            continue;
        }
        // The label is filled in after the duplicate check, which therefore still sees the empty
        // name.
        if (s.name.empty()) {
            s.name = DiveSites::coordinateLabel(s);
        }
        out.sites.push_back(s);
        ++out.added;
    }
    return out;
}

TEST(SiteCatalogue, MergeMatchesTheRuleAcrossTheAntimeridianAndNearThePoles) {
    // The fixed seed repeats the same points on every run.
    std::mt19937 random(55);
    struct Area {
        const char* what;
        double latitude;
        double longitude;
    };
    for (const Area area : {Area{"antimeridian", -17.0, 179.9995}, Area{"pole", 89.9985, 10},
                            Area{"equator", 0, 0}, Area{"Red Sea", 27.9, 34.3}}) {
        std::uniform_real_distribution<double> jitter(-0.003, 0.003);
        std::vector<DiveSite> existing;
        std::vector<DiveSite> add;
        // Odd turns fill the existing list and even turns the added one, 75 sites each. Every
        // third site has no name, so both lists hold named and unnamed sites.
        for (int i = 0; i < 150; ++i) {
            auto lon = area.longitude + jitter(random) * 3;
            // Near the antimeridian the sum can pass 180: 180.0085 becomes -179.9915, so close
            // neighbours end up with opposite signs.
            lon = lon > 180 ? lon - 360 : lon;
            // Near the pole the jitter can reach 90.0015, which the clamp brings back to 90.
            const auto lat = std::clamp(area.latitude + jitter(random), -90.0, 90.0);
            (i % 2 ? existing : add).push_back(siteAt(i % 3 ? "Reef" : "", lat, lon));
        }
        const auto fast = DiveSites::merge(existing, add);
        const auto slow = mergeByHand(existing, add);
        EXPECT_EQ(fast.added, slow.added) << area.what;
        EXPECT_EQ(fast.skipped, slow.skipped) << area.what;
        EXPECT_EQ(fast.sites, slow.sites) << area.what;
        // Without at least one duplicate in the area, the comparison would say nothing about
        // duplicates.
        EXPECT_GT(fast.skipped, 0) << area.what;
    }
}

TEST(SiteCatalogue, MergeStopsAtTheCap) {
    std::vector<DiveSite> existing;
    // Leaves exactly one free place below the cap.
    for (std::size_t i = 0; i + 1 < DiveSites::maxSites; ++i) {
        existing.push_back(siteAt("S", -80 + static_cast<double>(i) * 0.008, 10));
    }
    const auto out = DiveSites::merge(
        existing, {siteAt("A", 85, 100), siteAt("B", 85, 120), siteAt("C", 91, 0)});
    EXPECT_EQ(out.sites.size(), DiveSites::maxSites);
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.skipped, 0);
    // A takes the last place and the merge stops there. B is not counted as skipped, nor C as
    // dropped, although its latitude of 91 is invalid.
    EXPECT_EQ(out.dropped, 0);

    // The two differ by 0.00009 degrees of latitude, about 10 m, and the first becomes listed
    // under its coordinates.
    const auto twins =
        DiveSites::merge({}, {siteAt("", 12.5, -1.25), siteAt("x", 12.50009, -1.25)});
    ASSERT_EQ(twins.sites.size(), 1u);
    EXPECT_EQ(twins.sites[0].name, "12.50000, -1.25000");
    EXPECT_EQ(twins.skipped, 1);
}

TEST(SiteCatalogue, FilterByTextFavouritesAndAliases) {
    auto shuka = siteAt("Щука", 1, 1);
    auto lake = siteAt("Schwarzsee", 1, 1);
    lake.favorite = true;
    auto noted = siteAt("Point", 1, 1);
    noted.region = "Sinai";
    noted.notes = "Strong current at the Tower";
    auto aliased = siteAt("Canyon", 1, 1);
    aliased.aliases = std::vector<std::string>{"Kanyon", "Le Canyon bleu"};
    const std::vector<DiveSite> sites{shuka, lake, noted, aliased};
    struct Case {
        const char* query;
        bool favoritesOnly;
        std::vector<std::string> names;
    };
    // Blanks around a query are trimmed, so two spaces match everything, in list order. Matching
    // reaches across scripts and spellings, as shuka and swarz show, and covers region, notes and
    // aliases. The second tower row is empty because that site is no favourite.
    const Case cases[] = {
        {"  ", false, {"Щука", "Schwarzsee", "Point", "Canyon"}},
        {"", true, {"Schwarzsee"}},
        {"shuka", false, {"Щука"}},
        {"swarz", false, {"Schwarzsee"}},
        {"\tTOWER ", false, {"Point"}},
        {"tower", true, {}},
        {"sinai", false, {"Point"}},
        {"kany", false, {"Canyon"}},
        {"bleu", false, {"Canyon"}},
        {"k", false, {}}, // only in an alias, and too short to look there
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const auto& s : DiveSites::filter(sites, c.query, c.favoritesOnly)) {
            names.push_back(s.name);
        }
        EXPECT_EQ(names, c.names) << c.query;
    }
}

TEST(SiteCatalogue, CentresNearAPoint) {
    DiveCenter far;
    far.name = "Far";
    far.latitude = 28.6;
    far.longitude = 34.5;
    DiveCenter nearA;
    nearA.name = "A";
    nearA.latitude = 28.51;
    nearA.longitude = 34.5;
    // A copy at the same position gives two equal distances.
    DiveCenter nearB = nearA;
    nearB.name = "B";
    const std::vector<DiveCenter> centers{far, nearA, nearB};
    const auto within = DiveSites::nearCenters(centers, 28.5, 34.5, 5);
    ASSERT_EQ(within.size(), 2u);
    // Equal distances keep the list order, A before B.
    EXPECT_EQ(within[0].center.name, "A");
    EXPECT_EQ(within[1].center.name, "B");
    // 0.01 degrees of latitude is about 1.112 km. Far lies 0.1 degrees away, about 11 km, and
    // falls outside the 5 km.
    EXPECT_NEAR(within[0].km, 1.112, 0.001);
    // A radius of 0 means no limit, so Far is included.
    EXPECT_EQ(DiveSites::nearCenters(centers, 28.5, 34.5, 0).size(), 3u);
}

} // namespace
} // namespace ostrakel::tests::site_catalogue_test_cpp
