// The sheet in a map photo: its corners on a darker ground, and photos taken at a strong angle.
#include "ostrakel/cave/photo/vizu_photo_page.hpp"

#include "tests/ostrakel/cave/photo/vizu_photo_image_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace ostrakel_tests::vizu_photo_page_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuPhotoPlan;
using test::drawLine;
using test::paper;

namespace {

using Corners = std::array<Px, 4>;

/// A sheet of paper with its corners at `c`, on a table of gray 70, with a drawn cave line
/// across it.
Gray photo(int w, int h, const Corners& c) {
    // A pixel belongs to the sheet when its centre is on the inner side of all four edges, told by
    // the sign of the cross product. This needs a convex outline with corners clockwise on screen;
    // the other way round, the sheet would not be painted. Corners may lie outside the image,
    // since the loop visits image pixels alone.
    Gray image = paper(w, h, 70);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Px p{x + 0.5, y + 0.5};
            bool inside = true;
            for (std::size_t i = 0; i < 4; ++i) {
                const Px& a = c[i];
                const Px& b = c[(i + 1) % 4];
                inside = inside && (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= 0;
            }
            if (inside) {
                image.px[static_cast<std::size_t>(y * w + x)] = 235;
            }
        }
    }
    // The cave line runs from a quarter to three quarters of the diagonal between corners 0 and 2,
    // with a branch halfway to corner 1. It therefore stays clear of the sheet's edges and does
    // not break the outline.
    const Px mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    drawLine(image, (c[0].x + mid.x) / 2, (c[0].y + mid.y) / 2, (c[2].x + mid.x) / 2,
             (c[2].y + mid.y) / 2, 20);
    drawLine(image, mid.x, mid.y, (c[1].x + mid.x) / 2, (c[1].y + mid.y) / 2, 20);
    return image;
}

/// A w × h rectangle centred at (cx, cy), turned by `deg`, corners clockwise on screen.
Corners turned(double cx, double cy, double w, double h, double deg) {
    const double r = deg * std::numbers::pi / 180;
    const double co = std::cos(r);
    const double si = std::sin(r);
    // Top left, top right, bottom right, bottom left: the clockwise order that photo() relies on.
    // Turning keeps that order, and as y grows downwards a positive angle turns clockwise on
    // screen.
    const double xs[] = {-w / 2, w / 2, w / 2, -w / 2};
    const double ys[] = {-h / 2, -h / 2, h / 2, h / 2};
    Corners out;
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = Px{cx + xs[i] * co - ys[i] * si, cy + xs[i] * si + ys[i] * co};
    }
    return out;
}

} // namespace

TEST(VizuPhotoPage, FindsTheSheetsCornersOnTheTable) {
    const Corners sheet = {Px{100, 80}, Px{500, 90}, Px{520, 400}, Px{90, 390}};
    const auto quad = pageQuad(photo(640, 480, sheet));
    ASSERT_TRUE(quad);
    // Each found corner lies within a few pixels of one drawn, whatever the order.
    for (const Px& want : sheet) {
        // The drawn corners are far more than 12 pixels apart, so one found corner cannot satisfy
        // two of them: all four must be found.
        double nearest = 1e9;
        for (const Px& got : quad->corners) {
            nearest = std::min(nearest, std::hypot(got.x - want.x, got.y - want.y));
        }
        EXPECT_LT(nearest, 6) << want.x << "," << want.y;
    }
}

TEST(VizuPhotoPage, AngledPhotosAreToldFromSquareAndTurnedOnes) {
    struct Case {
        const char* name;
        Gray image;
        bool angled;
    };
    // What counts is the loss of the rectangle, not its rotation: 25 degrees on the table is still
    // square on. In the keystone case the far edge is 240 pixels against 560, a ratio of 0.43; in
    // the slight tilt it is about 420 against 440. The sheet that leaves by an edge has the same
    // lengths as the keystone, but its upper corners are not in the photo, so no verdict is given.
    const Case cases[] = {
        {"square on", photo(640, 480, turned(320, 240, 420, 300, 0)), false},
        {"turned on the table", photo(640, 480, turned(320, 240, 360, 260, 25)), false},
        {"a slight tilt", photo(640, 480, {Px{110, 90}, Px{530, 100}, Px{540, 390}, Px{100, 380}}),
         false},
        {"keystone: the far edge much shorter",
         photo(640, 480, {Px{200, 60}, Px{440, 60}, Px{600, 420}, Px{40, 420}}), true},
        {"taken from one side",
         photo(640, 480, {Px{60, 40}, Px{560, 130}, Px{560, 350}, Px{60, 440}}), true},
        {"a large photo, angled",
         photo(2400, 1800, {Px{700, 200}, Px{1700, 200}, Px{2200, 1600}, Px{200, 1600}}), true},
        // Undecided cases are never warned about.
        {"the sheet fills the photo", paper(640, 480, 235), false},
        {"the sheet leaves by an edge",
         photo(640, 480, {Px{200, -50}, Px{440, -50}, Px{600, 420}, Px{40, 420}}), false},
        {"an empty table", paper(640, 480, 70), false},
        {"sizes without bytes", Gray{10, 10, {}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(looksAngled(c.image), c.angled) << c.name;
    }
}

TEST(VizuPhotoPage, KeystoneOfAnOutline) {
    struct Case {
        const char* name;
        PageQuad quad;
        double sideRatio;
        double cornerDeg;
    };
    // The ratio compares opposite sides and the angle tells how far corners are from 90 degrees.
    // The trapezoid has 20 against 40, so 0.5, and its sides lean 10 over 30, atan(1/3) = 18.43
    // degrees. The parallelogram shows why both are needed: its opposite sides are equal, and the
    // angle alone gives it away.
    const Case cases[] = {
        {"rectangle", {{Px{0, 0}, Px{40, 0}, Px{40, 30}, Px{0, 30}}}, 1, 0},
        {"trapezoid", {{Px{10, 0}, Px{30, 0}, Px{40, 30}, Px{0, 30}}}, 0.5, 18.43},
        {"parallelogram", {{Px{0, 0}, Px{40, 0}, Px{50, 30}, Px{10, 30}}}, 1, 18.43},
    };
    for (const auto& c : cases) {
        const Keystone k = keystone(c.quad);
        EXPECT_NEAR(k.sideRatio, c.sideRatio, 1e-3) << c.name;
        EXPECT_NEAR(k.cornerDeg, c.cornerDeg, 0.01) << c.name;
    }
}

} // namespace ostrakel_tests::vizu_photo_page_test_cpp
