// The navigation record: tolerant keys, whole lists, strict track points and provenance.
#include "ostrakel/caveplan/vizu_nav.hpp"

#include "tests/ostrakel/cave/vizu_test_support.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::vizu_nav_test_cpp {

using namespace ostrakel;
using ostrakel::testing::keysOf;
using ostrakel::testing::read;
using ostrakel::testing::roundTrip;

// Missing keys read as defaults, but writing is not the mirror image: nine keys are written even
// when empty or zero, while fields such as noGuideline appear only when set. The key order is part
// of the check.
TEST(VizuNav, ProfileIdAloneReadsDefaultsAndWritesAlwaysKeys) {
    const auto nav = read<VizuNav>(R"({"profileId":"p"})");
    EXPECT_EQ(nav, VizuNav{.profileId = "p"});
    EXPECT_EQ(keysOf(toJson(nav)),
              (std::vector<std::string>{"profileId", "vizuName", "entranceId", "targetId", "via",
                                        "runs", "jumps", "lengthM", "path"}));
    auto flagged = nav;
    flagged.noGuideline = true;
    EXPECT_EQ(toJson(flagged)["noGuideline"], true);
    EXPECT_EQ(roundTrip(flagged), flagged);
}

// A scalar of the wrong type falls back to its default without failing the record. In a list, one
// bad element empties the whole list, so "via" loses "a" because of the 2 and no partial route is
// kept.
TEST(VizuNav, TolerantKeysAndWholeLists) {
    const auto nav = read<VizuNav>(R"({
        "profileId": 4, "noGuideline": "yes", "lengthM": "long", "via": ["a", 2],
        "path": [{"distanceM":0,"x":0,"y":0}, {"distanceM":5,"x":1}],
        "runs": [{"line":"Main","kind":"crawl","features":["sump","pool"]}],
        "jumps": [{"kind":"leap","side":"up","lengthM":"far","atM":12}]})");
    EXPECT_EQ(nav.profileId, "");
    EXPECT_FALSE(nav.noGuideline);
    EXPECT_EQ(nav.lengthM, 0);
    EXPECT_TRUE(nav.via.empty());
    EXPECT_TRUE(nav.path.empty()); // one track point without "y"
    ASSERT_EQ(nav.runs.size(), 1u);
    EXPECT_EQ(nav.runs[0].line, "Main");
    // An unknown leg kind reads as a plain line, and the run itself is kept, unlike an unknown
    // feature.
    EXPECT_EQ(nav.runs[0].kind, VizuLegKind::line);
    EXPECT_TRUE(nav.runs[0].features.empty()); // one unknown feature empties the list
    ASSERT_EQ(nav.jumps.size(), 1u);
    // The bad kind, side and length each fall back on their own, so the valid atM of 12 survives
    // beside them.
    EXPECT_EQ(nav.jumps[0], (VizuNavJump{.kind = VizuNavJumpKind::jump, .atM = 12}));
}

// Provenance is the strict part of the record: a wrong type inside it or in its place throws,
// where the keys around it would fall back to defaults.
TEST(VizuNav, ProvenanceFailsTheRecordWhenUnreadable) {
    EXPECT_THROW(read<VizuNav>(R"({"profileId":"p","provenance":{"kind":3}})"), DecodingError);
    EXPECT_THROW(read<VizuNav>(R"({"profileId":"p","provenance":7})"), DecodingError);
    // Null means no provenance, the same as leaving the key out.
    EXPECT_FALSE(read<VizuNav>(R"({"profileId":"p","provenance":null})").provenance);
    // An empty object is different from null: the provenance is present and filled with defaults,
    // its kind being "photo".
    const auto nav = read<VizuNav>(R"({"profileId":"p","provenance":{}})");
    ASSERT_TRUE(nav.provenance);
    EXPECT_EQ(*nav.provenance, VizuProvenance{});
    EXPECT_EQ(nav.provenance->kind, "photo");
    EXPECT_THROW(read<VizuProvenance>(R"({"errM":"ten"})"), DecodingError);
}

TEST(VizuNav, OrderOfViaMattersAndFullRecordRoundTrips) {
    // Nearly every field holds a value of its own, so a key that is written but not read back, or
    // swapped with another, breaks the equality below.
    const VizuNav nav{
        .profileId = "p",
        .siteId = "s",
        .vizuName = "Cave",
        .entranceId = "e",
        .targetId = "t",
        .via = {"a", "b"},
        .runs = {VizuNavRun{.line = "L",
                            .kind = VizuLegKind::jump,
                            .fromName = "1",
                            .toName = "2",
                            .startM = 0,
                            .endM = 10.5,
                            .fromDepthM = 1,
                            .toDepthM = 2,
                            .features = {VizuFeatureKind::tee, VizuFeatureKind::noMount}}},
        .jumps = {VizuNavJump{.kind = VizuNavJumpKind::junction,
                              .atName = "2",
                              .atM = 10.5,
                              .depthM = 2,
                              .fromLine = "L",
                              .toLine = "M",
                              .side = VizuSide::right,
                              .lengthM = 3.0}},
        .lengthM = 10.5,
        .path = {VizuNavXY{0, 0, 0, 1}, VizuNavXY{10.5, 3.2, -4.1, 2}},
        .noGuideline = true,
        .primaryReel = true,
        .provenance = VizuProvenance{"photo", 2.0, 0.05}};
    EXPECT_EQ(roundTrip(nav), nav);
    // Via points are compared in order, since the same places visited the other way round are a
    // different route.
    auto swapped = nav;
    std::swap(swapped.via[0], swapped.via[1]);
    EXPECT_NE(swapped, nav);
    // The count fails when a jump kind is added, a reminder to look at the code that tells the
    // kinds apart.
    EXPECT_EQ(allCases<VizuNavJumpKind>().size(), 4u);
}

} // namespace ostrakel_tests::vizu_nav_test_cpp
