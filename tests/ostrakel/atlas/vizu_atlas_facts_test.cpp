// The pieces of an atlas place's card: keys, citations, members and check dates.
#include "ostrakel/atlas/vizu_atlas_facts.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_atlas_facts_test_cpp {

using namespace ostrakel;

namespace {

// Checks how sources, memberships, aliases and check dates become the texts and label keys of a
// card, and which addresses may be linked. Sources are built up field by field and copied between
// steps, so the order of assignments decides what each expectation sees. Missing fields fall back
// to the next best one or to a default key.
TEST(VizuAtlasFacts, Citations) {
    VizuAtlasSource one{.id = "s", .title = "Title", .rights = "cited"};
    one.authors = std::vector<std::string>{"Smith"};
    one.year = 2019;
    one.container = "Journal";
    one.publisher = "Press";
    EXPECT_EQ(VizuAtlas::sourceShort(one), "Smith, 2019");
    EXPECT_EQ(VizuAtlas::sourceLine(one), "Smith · Journal · 2019");
    VizuAtlasSource two = one;
    two.authors = std::vector<std::string>{"Smith", "Jones"};
    EXPECT_EQ(VizuAtlas::sourceShort(two), "Smith et al., 2019");
    EXPECT_EQ(VizuAtlas::sourceLine(two), "Smith, Jones · Journal · 2019");
    // The publisher moves to the details because the container already stands in the source line.
    // In the next source, which has no container, the publisher fills the line and is not repeated
    // here.
    EXPECT_EQ(VizuAtlas::sourceDetails(two),
              (std::vector<std::vector<std::string>>{{"DETAIL_PUBLISHER", "Press"}}));

    VizuAtlasSource press{.id = "p", .title = "Page", .rights = "not-cleared"};
    press.publisher = "Parks";
    press.retrieval = "web page";
    // An empty date counts as no date, so the undated key is used with the text as its only
    // argument. Once a date is set, it comes before the text.
    press.checkedDate = "";
    EXPECT_EQ(VizuAtlas::sourceLine(press), "Parks");
    EXPECT_EQ(VizuAtlas::sourceShort(press), "Parks");
    EXPECT_EQ(VizuAtlas::sourceDetails(press),
              (std::vector<std::vector<std::string>>{{"DETAIL_RETRIEVAL", "web page"}}));
    press.checkedDate = "2026-12-01";
    EXPECT_EQ(VizuAtlas::sourceDetails(press).at(0),
              (std::vector<std::string>{"DETAIL_RETRIEVAL_DATED", "2026-12-01", "web page"}));
    EXPECT_EQ(VizuAtlas::rightsKey(press), "SOURCE_NOT_CLEARED");
    // The copy named two was made before this flag was set, so it still reports SOURCE_LINK_ONLY
    // below.
    one.mapIncluded = true;
    EXPECT_EQ(VizuAtlas::rightsKey(one), "SOURCE_MAP_INCLUDED");
    EXPECT_EQ(VizuAtlas::rightsKey(two), "SOURCE_LINK_ONLY");
    // With neither authors nor publisher, the title is the last resort.
    VizuAtlasSource bare{.id = "b", .title = "Only a title", .rights = "cited"};
    EXPECT_EQ(VizuAtlas::sourceShort(bare), "Only a title");
}

TEST(VizuAtlasFacts, KeysMembersAndDates) {
    EXPECT_EQ(VizuAtlas::membershipKey(VizuAtlasMembership{"unverified", {}}),
              "MEMBERSHIP_UNVERIFIED");
    // No membership at all reads the same as an explicitly unverified one.
    EXPECT_EQ(VizuAtlas::membershipKey(std::nullopt), "MEMBERSHIP_UNVERIFIED");
    EXPECT_EQ(VizuAtlas::membershipKey(VizuAtlasMembership{"region-label", {}}),
              "MEMBERSHIP_REGION");
    const VizuAtlasAlias alias{"Name", "s", true, true, "context-unverified"};
    EXPECT_EQ(VizuAtlas::aliasKeys(alias),
              (std::vector<std::string>{"ALIAS_OPERATOR", "ALIAS_SPELLING", "ALIAS_CONTEXT"}));

    VizuAtlasRecord system{.id = "sys", .name = "Sys", .type = "system", .checkedAt = "2026-01-05"};
    // The first alias repeats the record's own name and is dropped, leaving only Other.
    system.aliases = {{.name = "Sys"}, {.name = "Other"}};
    VizuAtlasRecord cave{.id = "cave", .name = "Cave", .type = "cenote", .systemId = "sys"};
    VizuAtlasSource source{.id = "s", .title = "T", .rights = "r"};
    source.checkedDate = "2024-03-01";
    const VizuAtlasCatalog catalog("vizu-atlas-catalog/1.2", "2026-12-01.1", false, "2026-12-01",
                                   {system, cave}, {source}, {});
    EXPECT_EQ(VizuAtlas::otherNames(system).size(), 1u);
    ASSERT_EQ(VizuAtlas::members(catalog, "sys").size(), 1u);
    EXPECT_EQ(VizuAtlas::members(catalog, "sys")[0]->id, "cave");
    // The range runs from the earliest date, the source's 2024-03-01, to the latest, the
    // catalogue's 2026-12-01. The system's 2026-01-05 falls between them and does not show.
    EXPECT_EQ(VizuAtlas::checkDates(catalog).text(), "2024-03-01 – 2026-12-01");
    // With the catalogue's date as the only one, a single date appears without a dash.
    const VizuAtlasCatalog plain("vizu-atlas-catalog/1.2", "2026-12-01.1", false, "2026-12-01",
                                 {cave}, {}, {});
    EXPECT_EQ(VizuAtlas::checkDates(plain).text(), "2026-12-01");
}

TEST(VizuAtlasFacts, SafeAddressesAndMapChanges) {
    EXPECT_EQ(VizuAtlas::safeURL("https://example.org/a"), "https://example.org/a");
    for (const char* bad : {"ftp://example.org", "/relative", "https://", "javascript:alert(1)",
                            "https://bank.example@evil.example/"}) {
        EXPECT_EQ(VizuAtlas::safeURL(std::string(bad)), std::nullopt) << bad;
    }
    EXPECT_EQ(VizuAtlas::safeURL(std::nullopt), std::nullopt);
    VizuAtlasScheme map;
    EXPECT_EQ(VizuAtlas::changesArgs(map), std::vector<std::string>{"CHANGES_NONE"});
    map.changes = VizuAtlasScheme::CroppedPanel{"A", {"B", "C"}, "Fig. 2"};
    // The panels are joined into one argument, and the figure label is not passed on.
    EXPECT_EQ(VizuAtlas::changesArgs(map), (std::vector<std::string>{"CHANGES_CROP", "A", "B, C"}));
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_facts_test_cpp
