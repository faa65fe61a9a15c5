// Snapping a tap onto the darkest pixel of a small disc when the disc holds a line.
#include "ostrakel/cave/photo/vizu_photo_snap.hpp"

#include "tests/ostrakel/cave/photo/vizu_photo_image_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_photo_snap_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuPhotoPlan;

namespace {

void put(Gray& image, int x, int y, std::uint8_t v) {
    image.px[static_cast<std::size_t>(y * image.w + x)] = v;
}

} // namespace

TEST(VizuPhotoSnap, MovesOntoTheNearestDarkPixelOfALine) {
    Gray image = test::paper(40, 40);
    test::drawLine(image, 20, 0, 20, 39);
    EXPECT_EQ(snap({18, 10}, image, 5, 40), (Px{20, 10}));
    EXPECT_EQ(snap({22.4, 10.2}, image, 5, 40), (Px{20, 10}));
    // Too far from the line for the disc to hold it.
    EXPECT_EQ(snap({10, 10}, image, 5, 40), (Px{10, 10}));
}

TEST(VizuPhotoSnap, TiesGoToTheFirstPixelVisited) {
    Gray vertical = test::paper(20, 20);
    put(vertical, 10, 8, 0);
    put(vertical, 10, 12, 0);
    EXPECT_EQ(snap({10, 10}, vertical, 3, 40), (Px{10, 8}));
    Gray horizontal = test::paper(20, 20);
    put(horizontal, 8, 10, 0);
    put(horizontal, 12, 10, 0);
    EXPECT_EQ(snap({10, 10}, horizontal, 3, 40), (Px{8, 10}));
}

TEST(VizuPhotoSnap, LeavesTheTapWhereNothingCanSnap) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Gray uniform = test::paper(20, 20, 128);
    Gray inked = test::paper(20, 20);
    test::drawLine(inked, 0, 10, 19, 10);
    struct Case {
        const char* name;
        const Gray* image;
        Px tap;
        int radius;
        int minContrast;
    } cases[] = {
        {"uniform gray", &uniform, {10, 10}, 3, 1},
        {"window outside", &inked, {-20, -20}, 5, 0},
        {"negative radius", &inked, {10, 9}, -1, 0},
        {"not finite", &inked, {nan, 10}, 3, 0},
        {"far beyond the int range", &inked, {1e300, 1e300}, 5, 0},
        {"contrast too high", &inked, {10, 9}, 3, 256},
    };
    for (const auto& c : cases) {
        const Px out = snap(c.tap, *c.image, c.radius, c.minContrast);
        if (std::isnan(c.tap.x)) {
            EXPECT_TRUE(std::isnan(out.x)) << c.name;
        } else {
            EXPECT_EQ(out, c.tap) << c.name;
        }
    }
    Gray malformed{4, 4, std::vector<std::uint8_t>(3, 0)};
    EXPECT_EQ(snap({1, 1}, malformed, 2, 0), (Px{1, 1}));
}

TEST(VizuPhotoSnap, EdgesOfTheImageAndOfTheMedian) {
    Gray image = test::paper(20, 20);
    // Radius 0 and no contrast needed: the tap's own rounded pixel.
    EXPECT_EQ(snap({4.4, 5.6}, image, 0, 0), (Px{4, 6}));
    // On the left edge a disc of radius 1 holds four pixels; the median is the upper middle.
    Gray edge = test::paper(3, 3, 200);
    put(edge, 0, 1, 10);
    EXPECT_EQ(snap({0.2, 1.2}, edge, 1, 190), (Px{0, 1}));
    put(edge, 0, 0, 10);
    put(edge, 1, 1, 10);
    EXPECT_EQ(snap({0.2, 1}, edge, 1, 190), (Px{0.2, 1})); // median now 10
    // A huge radius is cut so the work stays bounded; the line is still found.
    Gray line = test::paper(300, 300);
    test::drawLine(line, 150, 0, 150, 299);
    EXPECT_EQ(snap({120, 100}, line, 1 << 30, 40), (Px{150, 100}));
}

} // namespace ostrakel_tests::vizu_photo_snap_test_cpp
