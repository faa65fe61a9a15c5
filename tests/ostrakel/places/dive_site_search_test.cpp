// Site search by text in any usual spelling, by distance, favourites and identifiers, and the
// comparison form of names it stands on.
#include "ostrakel/places/dive_site_search.hpp"
#include "ostrakel/places/public_sites.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::dive_site_search_test_cpp {

using namespace ostrakel;

namespace {

DiveSite site(std::string name, std::string region = "", std::string notes = "", double lat = 10,
              double lon = 20, bool favorite = false) {
    DiveSite s;
    s.name = std::move(name);
    s.region = std::move(region);
    s.notes = std::move(notes);
    s.latitude = lat;
    s.longitude = lon;
    s.favorite = favorite;
    return s;
}

std::vector<std::string> names(const std::vector<DiveSite>& sites) {
    std::vector<std::string> out;
    for (const auto& s : sites) {
        out.push_back(s.name);
    }
    return out;
}

} // namespace

TEST(PublicSites, NormalizedNames) {
    EXPECT_EQ(PublicSites::normalizedName("Голубая дыра"), "golubayadyra");
    EXPECT_EQ(PublicSites::normalizedName("Blue Hole"), "bluehole");
    EXPECT_EQ(PublicSites::normalizedName("Ёлка-Щука, Подъезд №5"), "elkaschukapodezd5");
    EXPECT_EQ(PublicSites::normalizedName("Crème Brûlée"), "cremebrulee");
    EXPECT_EQ(PublicSites::normalizedName("ＡＢＣ１２"), "abc12");
    EXPECT_EQ(PublicSites::normalizedName(""), "");
    EXPECT_EQ(DiveSites::spellingVariant("Чёрная"), "cernaya");
    EXPECT_EQ(DiveSites::spellingVariant("Chernaya"), "cernaya");
    EXPECT_EQ(DiveSites::spellingVariant("Shark Zhoo Schule"), "sarkzoosule");
}

TEST(DiveSiteSearch, TextQueries) {
    const std::vector<DiveSite> sites{site("Sark Reef"), site("Wreck", "Red Sea"),
                                      site("Pinnacle", "", "night dives"),
                                      site("Чёрная дыра", "Крым")};
    const auto find = [&](std::string_view query) {
        return names(DiveSites::search(sites, query, std::nullopt, 25, false, std::nullopt));
    };
    EXPECT_EQ(find("shark"), std::vector<std::string>{"Sark Reef"}); // through the variant
    EXPECT_EQ(find("  RED "), std::vector<std::string>{"Wreck"});
    EXPECT_EQ(find("night"), std::vector<std::string>{"Pinnacle"});
    EXPECT_EQ(find("chernaya"), std::vector<std::string>{"Чёрная дыра"});
    EXPECT_EQ(find("krym"), std::vector<std::string>{"Чёрная дыра"});
    // "ch" has the variant "c", one character: only the plain tests, which find nothing.
    EXPECT_TRUE(find("ch").empty());
    // A blank query gives every site in order.
    EXPECT_EQ(find(" \t").size(), 4u);
    EXPECT_EQ(find("").size(), 4u);
}

TEST(DiveSiteSearch, PointsFavouritesAndIdentifiers) {
    const std::vector<DiveSite> sites{site("Near", "", "", 10, 20, true),
                                      site("Far", "", "", 12, 20, false),
                                      site("Also near", "", "", 10.1, 20, false)};
    const std::pair<double, double> here{10, 20};
    // A coordinate text is no text query: without a point nothing, with one the nearby sites.
    EXPECT_TRUE(
        DiveSites::search(sites, "10.0, 20.0", std::nullopt, 25, false, std::nullopt).empty());
    EXPECT_EQ(names(DiveSites::search(sites, "10.0, 20.0", here, 25, false, std::nullopt)),
              (std::vector<std::string>{"Near", "Also near"}));
    // A text query with a point: near sites, and far ones that match the text.
    EXPECT_EQ(names(DiveSites::search(sites, "far", here, 25, false, std::nullopt)),
              (std::vector<std::string>{"Near", "Far", "Also near"}));
    EXPECT_EQ(names(DiveSites::search(sites, "", here, 25, true, std::nullopt)),
              std::vector<std::string>{"Near"});
    const std::set<Uuid> only{sites[1].id};
    EXPECT_EQ(names(DiveSites::search(sites, "", std::nullopt, 25, false, only)),
              std::vector<std::string>{"Far"});
    EXPECT_TRUE(DiveSites::search(sites, "", here, 25, false, std::set<Uuid>{}).empty());
}

TEST(DiveSiteSearch, PlainTextsMatchAsTheFullCaseRulesDo) {
    // Each text in ASCII and with one letter outside it: both spellings must give one answer.
    struct Case {
        const char* what;
        std::string text;
        std::string query;
        bool found;
    };
    const Case cases[] = {
        {"upper case text", "BLUE HOLE", "blue hole", true},
        {"mixed case query", "blue hole", "Blue HOLE", true},
        {"query longer than text", "Hole", "blue hole", false},
        {"query at the very end", "Reef North", "north", true},
        {"variant over punctuation", "Sha-rk's Reef", "shark", true},
        {"variant keeps digits", "Wreck 12", "wreck12", true},
        {"non-ASCII query in ASCII text", "Cenote", "сenote", false}, // Cyrillic "с"
        {"Kelvin sign lowers to k", "Kelp", "\u212Aelp", true},
        {"accented text, plain query", "Crème", "creme", true},
    };
    for (const auto& c : cases) {
        const std::vector<DiveSite> sites{site(c.text)};
        const auto found = DiveSites::search(sites, c.query, std::nullopt, 0, false, std::nullopt);
        EXPECT_EQ(found.size() == 1, c.found) << c.what;
        const auto filtered = DiveSites::filter(sites, c.query, false);
        EXPECT_EQ(filtered.size() == 1, c.found) << c.what;
    }
    EXPECT_EQ(DiveSites::spellingVariant("Sch-ool, Zh 7"),
              DiveSites::spellingVariant("Sch-ool, Zh 7\u00A0"));
    EXPECT_EQ(DiveSites::spellingVariant("Schwarz-Chase"), "swarzcase");
}

} // namespace ostrakel_tests::dive_site_search_test_cpp
