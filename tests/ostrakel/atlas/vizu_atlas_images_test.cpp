// Shipped atlas images behind their pinned digests, and the image viewer's zoom.
#include "ostrakel/atlas/vizu_atlas_images.hpp"

#include "ostrakel/util/resource_bundle.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::vizu_atlas_images_test_cpp {

using namespace ostrakel;

namespace {

// Reads images from a temporary resource folder and expects bytes back only when their SHA-256
// equals the pinned digest for that file name. A second test drives the viewer's zoom through
// clamping, zooming and panning, each step given the same view size of 200 by 100.
TEST(VizuAtlasImages, OnlyPinnedBytesAreHandedOut) {
    const tests::TempDir dir;
    dir.write("m1.png", "image bytes");
    const ResourceBundle bundle(dir.path());
    const std::string digest = VizuAtlas::sha256Hex("image bytes");
    EXPECT_EQ(VizuAtlas::sha256Hex(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    VizuAtlasScheme scheme;
    scheme.file = "m1.png";
    scheme.sha256 = digest;
    const VizuAtlas::ImagePins pins{{"m1.png", digest}};
    EXPECT_EQ(VizuAtlas::schemeData(scheme, bundle, pins), "image bytes");
    EXPECT_EQ(VizuAtlas::planImageData("m1.png", bundle, pins), "image bytes");
    scheme.sha256 = std::string(64, '0');
    EXPECT_EQ(VizuAtlas::schemeData(scheme, bundle, pins), std::nullopt)
        << "the catalogue's digest must equal the pin";
    EXPECT_EQ(VizuAtlas::planImageData("other.png", bundle, pins), std::nullopt);
    // The same bundle is used again, so the digest has to be checked against the bytes now on
    // disk, not an earlier result.
    dir.write("m1.png", "altered bytes");
    EXPECT_EQ(VizuAtlas::planImageData("m1.png", bundle, pins), std::nullopt);
    EXPECT_EQ(VizuAtlas::planImageData("m1.png", bundle), std::nullopt) << "nothing is pinned";
}

TEST(VizuAtlasImages, ZoomClamping) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An offset may reach size × (scale − 1) / 2 either way: at scale 3 and width 200 that is 200,
    // so 250 is cut to 200. Offsets that are not finite become 0, not the limit.
    struct Case {
        const char* name;
        VizuAtlasZoom in;
        VizuAtlasZoom out;
    } cases[] = {
        {"below one", {0.5, 30, 30}, {1, 0, 0}},        {"above six", {10, 0, 0}, {6, 0, 0}},
        {"offset limit", {3, 250, -50}, {3, 200, -50}}, {"not finite", {inf, nan, inf}, {1, 0, 0}},
        {"nan offset", {2, nan, -inf}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.in.clamped(200, 100), c.out) << c.name;
    }
    const VizuAtlasZoom two = VizuAtlasZoom::fit().zoomed(2, 200, 100);
    EXPECT_EQ(two, (VizuAtlasZoom{2, 0, 0}));
    EXPECT_EQ(two.panned(500, 10, 200, 100), (VizuAtlasZoom{2, 100, 10}));
    // 2 × 0.25 gives 0.5, which is raised to 1, where the offset limit is 0 and the pan is lost.
    EXPECT_EQ(two.panned(500, 10, 200, 100).zoomed(0.25, 200, 100), VizuAtlasZoom::fit());
    EXPECT_EQ(VizuAtlasZoom::fit().panned(40, 40, 200, 100), VizuAtlasZoom::fit());
    // Equality treats −0.0 and 0 as the same, so the sign bit is tested directly.
    EXPECT_FALSE(std::signbit(VizuAtlasZoom{1, -0.0, 0}.clamped(200, 100).x));
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_images_test_cpp
