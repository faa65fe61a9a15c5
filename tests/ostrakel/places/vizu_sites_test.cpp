// Which own sites count as caves.
#include "ostrakel/places/vizu_sites.hpp"

#include "ostrakel/places/site_list_file.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace ostrakel_tests::vizu_sites_test_cpp {

using namespace ostrakel;

// Checks how VizuSites::isVizu decides from the type of a site, a cave word in its name and the
// typeChosen flag. The types vizu and cavern count by themselves; for other types the name
// decides, but only while typeChosen is false. This test covers type and name with the flag left
// unset. The next one sets the flag and asks again after the site has gone through the stored form
// and through an exported list, since losing the flag on either path would change the answer.
TEST(VizuSites, ByTypeOrCaveWord) {
    struct Case {
        const char* name;
        SiteType type;
        bool vizu;
    };
    // The word is found in any letter case and in several languages, here also Russian and German.
    // Only its presence counts, not the sense: Cave-less wreck passes, while a wreck without such
    // a word does not.
    const Case cases[] = {
        {"House reef", SiteType::reef, false},
        {"Anything", SiteType::vizu, true},
        {"Anything", SiteType::cavern, true},
        {"Cenote Angelita", SiteType::lake, true},
        {"BLUE HOLE Dahab", SiteType::reef, true},
        {"Пещера Орда", SiteType::other, true},
        {"Höhle am See", SiteType::lake, true},
        {"Cave-less wreck", SiteType::wreck, true},
        {"Wreck of the Zenobia", SiteType::wreck, false},
    };
    for (const Case& c : cases) {
        DiveSite site;
        site.name = c.name;
        site.type = c.type;
        EXPECT_EQ(VizuSites::isVizu(site), c.vizu) << c.name;
    }
}

/// A stored site says nothing of whether its reef was picked, so its name still tells; a type
/// the diver picked in the editor stands, through the stored form and back.
TEST(VizuSites, APickedTypeStandsAndAnOlderSiteReadsAsBefore) {
    const auto older = nlohmann::json::parse(R"({
        "id": "5B0E8C1A-9D2F-4E37-8A61-3C4B5D6E7F80", "name": "Blue Hole", "latitude": 28.57,
        "longitude": 34.54, "region": "", "difficulty": "intermediate", "type": "reef",
        "entry": "shore", "water": "salt", "altitudeM": 0, "certification": "", "season": "",
        "notes": "", "favorite": false, "source": "user", "createdAt": 700000000,
        "updatedAt": 700000000})");
    const DiveSite old = fromJson(older, std::type_identity<DiveSite>{});
    EXPECT_FALSE(old.typeChosen);
    // The stored text has no typeChosen key, so an unset flag must not be written; an added false
    // would already break this equality.
    EXPECT_EQ(nlohmann::json(toJson(old)), older);

    struct Case {
        const char* name;
        SiteType type;
        bool chosen;
        bool vizu;
    };
    // The first two rows differ only in the flag, and that alone turns the answer round. The last
    // two show that a picked cave type still counts.
    const Case cases[] = {
        {"Blue Hole", SiteType::reef, false, true},
        {"Blue Hole", SiteType::reef, true, false},
        {"Cenote Angelita", SiteType::lake, true, false},
        {"Пещера Орда", SiteType::other, false, true},
        {"House reef", SiteType::vizu, true, true},
        {"Cavern Point", SiteType::cavern, true, true},
    };
    for (const Case& c : cases) {
        // Starting from the stored site supplies a valid id and dates, so only the three fields
        // under test vary.
        DiveSite site = old;
        site.name = c.name;
        site.type = c.type;
        site.typeChosen = c.chosen;
        const DiveSite back =
            fromJson(nlohmann::json(toJson(site)), std::type_identity<DiveSite>{});
        EXPECT_EQ(back, site) << c.name;
        EXPECT_EQ(VizuSites::isVizu(back), c.vizu) << c.name << (c.chosen ? " picked" : "");
        // The site list a diver exports and reads in again says the same.
        const auto imported = DiveSites::json(DiveSites::exportJSON({site}));
        ASSERT_TRUE(imported && imported->size() == 1) << c.name;
        EXPECT_EQ(VizuSites::isVizu(imported->front()), c.vizu) << c.name << " imported";
    }
    EXPECT_TRUE(VizuSites::isVizu(old));

    auto odd = older;
    // A flag of the wrong kind is read as not chosen and does not refuse the site, so the name
    // Blue Hole decides again.
    odd["typeChosen"] = "yes";
    EXPECT_TRUE(VizuSites::isVizu(fromJson(odd, std::type_identity<DiveSite>{})));
}

} // namespace ostrakel_tests::vizu_sites_test_cpp
