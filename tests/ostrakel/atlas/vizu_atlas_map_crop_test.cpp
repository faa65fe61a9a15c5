// The crop between two corners, its pixels, the render size and page rules, and the citation
// made from a sheet.
#include "ostrakel/atlas/vizu_atlas_map_crop.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ostrakel_tests::vizu_atlas_map_crop_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuAtlasMap;

// Turns two dragged corners into a crop held as fractions of the image, then into pixels, and
// checks the limits on render size and page numbers. The last test bundles a sheet, purpose, page
// and crop into a source reference and checks its JSON form.
TEST(VizuAtlasMapCrop, FromTwoCorners) {
    // 4 of 100 is 0.04, under the minimum side of 0.05; exactly 0.05 is accepted on the next line.
    EXPECT_FALSE(cropOf(0, 0, 4, 4, 100, 100));
    EXPECT_EQ(cropOf(0, 0, 5, 5, 100, 100), (Crop{0, 0, 0.05, 0.05}));
    EXPECT_EQ(cropOf(50, 50, 0, 0, 100, 100), (Crop{0, 0, 0.5, 0.5}));
    // The corners may come in either order and along either diagonal.
    EXPECT_EQ(cropOf(50, 0, 0, 50, 100, 100), cropOf(0, 50, 50, 0, 100, 100));
    EXPECT_FALSE(cropOf(45, 0, 50, 50, 100, 100)); // 0.5 − 0.45 is just under 0.05
    // A corner outside the image refuses the crop; it is not pulled back to the edge.
    EXPECT_FALSE(cropOf(0, 0, 101, 50, 100, 100));
    EXPECT_FALSE(cropOf(0, 0, 50, 50, 0, 100));
    EXPECT_FALSE(cropOf(std::nan(""), 0, 50, 50, 100, 100));
    // The left edge is 0.25 × 3 = 0.75, which becomes pixel 1, not 0.
    EXPECT_EQ(cropPixels(Crop{0.25, 0, 0.75, 1}, 3, 7), (std::array<std::int64_t, 4>{1, 0, 2, 7}));
}

TEST(VizuAtlasMapCrop, RenderSizeAndPages) {
    // The longer side becomes 2048 and the other follows: 600 × 2048 / 800 = 1536.
    EXPECT_EQ(renderSize(600, 800), (std::pair{1536, 2048}));
    EXPECT_EQ(renderSize(5000, 1000), (std::pair{2048, 410}));
    EXPECT_EQ(renderSize(0, 100), (std::pair{2048, 2048}));
    EXPECT_EQ(renderSize(INFINITY, 100), (std::pair{2048, 2048}));
    // The short side would round to 0 here and is kept at 1.
    EXPECT_EQ(renderSize(1e9, 1), (std::pair{2048, 1}));
    EXPECT_EQ(pageIn(0, 5), 1);
    EXPECT_EQ(pageIn(9, 5), 5);
    // Even with no pages the answer is page 1.
    EXPECT_EQ(pageIn(3, 0), 1);
    EXPECT_FALSE(pageCountOk(0));
    EXPECT_TRUE(pageCountOk(200));
    EXPECT_FALSE(pageCountOk(201));
}

TEST(VizuAtlasMapCrop, CitationOfASheet) {
    Sheet s;
    s.planId = "p";
    s.title = "Plan";
    s.kind = "passage-plan";
    s.rightsMode = "link-only";
    s.fetchUrl = "https://maps.example.org/p.pdf";
    s.tier = "geometry";
    const SourceRef ref = sourceRef(s, Purpose::profile, 3, std::string("ab"), 7, Crop{0, 0, 1, 1});
    EXPECT_EQ(ref.purpose, "profile");
    EXPECT_EQ(ref.url, s.fetchUrl);
    EXPECT_EQ(ref.page, 3);
    EXPECT_EQ(ref.fetchedAt, 7);
    EXPECT_EQ(ref.version, 1);
    EXPECT_TRUE(neverSend(ref));
    EXPECT_FALSE(neverSend(std::nullopt));

    Sheet bare;
    bare.planId = "b";
    bare.title = "B";
    bare.kind = "other";
    bare.rightsMode = "link-only";
    const auto json =
        toJson(sourceRef(bare, Purpose::plan, 1, std::nullopt, std::nullopt, std::nullopt));
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    // Unset optional fields are left out, not written as null, and the keys keep this order
    // instead of being sorted.
    EXPECT_EQ(keys, (std::vector<std::string>{"planId", "title", "kind", "purpose", "page",
                                              "rightsMode", "version"}));
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_map_crop_test_cpp
