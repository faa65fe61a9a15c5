// The check context built from the local atlas feed, and checking a contribution against it.
#include "ostrakel/community/atlas_check_context.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::atlas_check_context_test_cpp {

namespace {

using namespace ostrakel;

// Ten entries, nine of them belonging to cave "v" by their key prefix, "v/" or "v#"; the one under
// "x" must stay out of the context. Some are deliberately unusable, such as a text with a unit and
// a media object without a hash.
AtlasCache contextCache() {
    AtlasCache c;
    c.values["v/r/1#route.sections"] = AtlasDatum{.value = AnyJSON::Array{"a", "b", "c"}, .seq = 1};
    c.values["v/r/2#route.sections"] = AtlasDatum{.value = AnyJSON::Array{"c", "d"}, .seq = 2};
    c.values["x#section.connectsTo"] = AtlasDatum{.value = "y", .seq = 3};
    c.values["v/x#section.connectsTo"] = AtlasDatum{.value = "a", .seq = 3};
    c.values["v/x#section.depthM"] =
        AtlasDatum{.value = 100, .unit = "ft", .cls = "navigation", .seq = 4};
    c.values["v/x#section.note"] =
        AtlasDatum{.value = "t", .unit = "ft", .cls = "navigation", .seq = 5};
    c.values["v/x#section.lengthM"] = AtlasDatum{.value = 50, .seq = 6};
    c.values["v#media.1"] = AtlasDatum{.value = AnyJSON::Object{{"sha256", "abc"}}, .seq = 7};
    c.values["v#media.2"] = AtlasDatum{.value = AnyJSON::Object{}, .seq = 7};
    c.values["v#text.history"] = AtlasDatum{.value = "Found in 1990.", .seq = 8};
    return c;
}

TEST(AtlasCheckContext, BuildsTheCaveFromTheFeed) {
    const std::vector<AtlasLocalFile> files{
        {"1", "a.jpg", "image/jpeg", 10, "s1", "photo", {}},
        {"2", "b.pdf", "application/pdf", 20, "s2", "evidence", "srv-2"}};
    const auto ctx = AtlasChecks::context("v", contextCache(), nullptr, files, "2026-03-02");
    EXPECT_EQ(ctx.at("today"), AnyJSON("2026-03-02"));
    EXPECT_EQ(ctx.at("currentSeq").asObject()->size(), 9U);
    const AnyJSON& cave = ctx.at("vizu");
    EXPECT_EQ(*cave.find("routes"), AnyJSON(AnyJSON::Array{"v/r/1", "v/r/2"}));
    // Section "c" is in both routes but listed once. "v/x" is not listed, although it takes part
    // in the topology.
    EXPECT_EQ(*cave.find("sections"), AnyJSON(AnyJSON::Array{"a", "b", "c", "d"}));
    // Neighbours in a route's section list are linked both ways: a, b, c gives b the pair a and c,
    // and the second route adds d to c. The connectsTo entry of v/x also shows up at its far end,
    // a.
    EXPECT_EQ(*cave.find("topology")->find("b"), AnyJSON(AnyJSON::Array{"a", "c"}));
    EXPECT_EQ(*cave.find("topology")->find("a"), AnyJSON(AnyJSON::Array{"b", "v/x"}));
    EXPECT_EQ(*cave.find("topology")->find("c"), AnyJSON(AnyJSON::Array{"b", "d"}));
    // 100 ft becomes 30.48 m. The navigation entry holding text is kept as 0, while lengthM, which
    // has no navigation class, is left out.
    EXPECT_EQ(*cave.find("accepted")->find("v/x#section.depthM")->find("value"), AnyJSON(30.48));
    EXPECT_EQ(*cave.find("accepted")->find("v/x#section.note")->find("value"), AnyJSON(0));
    EXPECT_EQ(cave.find("accepted")->find("v/x#section.lengthM"), nullptr);
    EXPECT_EQ(*cave.find("attachmentSha256"), AnyJSON(AnyJSON::Array{"abc"}));
    EXPECT_EQ(*cave.find("publishedTexts"), AnyJSON(AnyJSON::Array{"Found in 1990."}));
    EXPECT_EQ(*cave.find("rightsBlocked"), AnyJSON(false));
    // The accepted depth of 30.48 is not taken over as the known maximum.
    EXPECT_TRUE(cave.find("knownMaxDepthM")->isNull());
    const auto& attachments = *ctx.at("attachments").asObject();
    // A file without a server id is filed under "local:" plus its local id, one with a server id
    // under that id.
    EXPECT_EQ(*attachments.at("local:1").find("id"), AnyJSON("local:1"));
    EXPECT_TRUE(attachments.contains("srv-2"));

    AtlasCache blocked;
    // A single text entry makes the cave known. The cache says nothing about rights, yet the flag
    // is true for this id.
    blocked.values["vizu-orda#text.a"] = AtlasDatum{.value = "x"};
    EXPECT_EQ(*AtlasChecks::context("vizu-orda", blocked, nullptr, {}, "d")
                   .at("vizu")
                   .find("rightsBlocked"),
              AnyJSON(true));
    // Without an entry for the cave the "vizu" member is absent altogether, which the check in the
    // next test reports as vizu_unknown.
    const auto unknown = AtlasChecks::context("v", AtlasCache{}, nullptr, {}, "d");
    EXPECT_FALSE(unknown.contains("vizu"));
    EXPECT_EQ(unknown.size(), 3U);
}

TEST(AtlasCheckContext, LocalFilesDecideTheAttachmentsChecked) {
    AtlasContribution c;
    c.clientId = "c";
    c.vizuId = "v";
    c.target = {"section", "b"};
    c.kind = "text";
    c.basis = "observation";
    c.licence = "CC-BY-4.0";
    c.body = "Clear.";
    c.observedOn = "2026-03-01";
    // These names match neither file, yet the first check finds nothing: the file list takes their
    // place.
    c.attachments = {"whatever", "else"};
    const std::vector<AtlasLocalFile> files{{"1", "a.jpg", "image/jpeg", 10, "s1", "photo", {}},
                                            {"2", "b.gif", "image/gif", 20, "s2", "evidence", {}}};
    EXPECT_TRUE(AtlasChecks::check(c, files, contextCache(), nullptr, "2026-03-02").empty());
    const auto unknown = AtlasChecks::check(c, files, AtlasCache{}, nullptr, "2026-03-02");
    ASSERT_FALSE(unknown.empty());
    EXPECT_TRUE(std::any_of(unknown.begin(), unknown.end(),
                            [](const AtlasCheck& f) { return f.code == "vizu_unknown"; }));
}

} // namespace

} // namespace ostrakel_tests::atlas_check_context_test_cpp
