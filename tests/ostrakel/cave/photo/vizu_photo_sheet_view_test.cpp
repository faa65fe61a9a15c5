// A map photo's sheet seen square on: the mapping of its corners, the sheet redrawn upright,
// and the scale bar of a sheet photographed at an angle read where it lies level again.
#include "ostrakel/cave/photo/vizu_photo_sheet_view.hpp"

#include "ostrakel/cave/photo/vizu_photo_scale_bar.hpp"

#include "tests/ostrakel/cave/photo/vizu_photo_image_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace ostrakel_tests::vizu_photo_sheet_view_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuPhotoPlan;
using test::drawLine;
using test::paper;

namespace {

using Corners = std::array<Px, 4>;

double gap(Px a, Px b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

/// A hand map 800 × 600: a passage with corners and a 120-pixel scale bar with ticks, strokes
/// three pixels wide.
Gray handMap() {
    Gray image = paper(800, 600);
    const auto stroke = [&image](double x0, double y0, double x1, double y1) {
        for (int d = -1; d <= 1; ++d) {
            const bool level = std::abs(y1 - y0) < std::abs(x1 - x0);
            drawLine(image, x0 + (level ? 0 : d), y0 + (level ? d : 0), x1 + (level ? 0 : d),
                     y1 + (level ? d : 0));
        }
    };
    const std::vector<Px> line{{60, 80}, {340, 80}, {340, 300}, {620, 300}, {700, 420}};
    for (std::size_t i = 1; i < line.size(); ++i) {
        stroke(line[i - 1].x, line[i - 1].y, line[i].x, line[i].y);
    }
    stroke(500, 540, 620, 540);
    for (const double x : {500.0, 560.0, 620.0}) {
        stroke(x, 532, x, 548);
    }
    return image;
}

const Corners mapCorners{Px{0, 0}, Px{800, 0}, Px{800, 600}, Px{0, 600}};

/// The hand map photographed lying on a table of gray 60, its corners at `on`.
Gray photographed(int w, int h, const Corners& on) {
    const Gray map = handMap();
    const auto back = planeMap(on, mapCorners);
    Gray photo = paper(w, h, 60);
    if (!back) {
        return photo;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Px at = (*back)({x + 0.5, y + 0.5});
            if (at.x >= 0 && at.y >= 0 && at.x < map.w && at.y < map.h) {
                photo.px[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(
                    map.at(static_cast<int>(at.x), static_cast<int>(at.y)));
            }
        }
    }
    return photo;
}

} // namespace

TEST(VizuPhotoSheetView, APlaneMapTakesEachCornerOntoItsOwn) {
    struct Case {
        const char* name;
        Corners from;
        Corners to;
        bool maps;
    };
    const Case cases[] = {
        {"the same square", mapCorners, mapCorners, true},
        {"onto a trapezium",
         mapCorners,
         {Px{300, 120}, Px{700, 120}, Px{950, 700}, Px{50, 700}},
         true},
        {"turned and skewed",
         {Px{10, 20}, Px{400, 60}, Px{380, 500}, Px{-30, 420}},
         mapCorners,
         true},
        {"three in a line", {Px{0, 0}, Px{5, 5}, Px{10, 10}, Px{0, 10}}, mapCorners, false},
        {"onto one point", mapCorners, {Px{3, 3}, Px{3, 3}, Px{3, 3}, Px{3, 3}}, false},
    };
    for (const auto& c : cases) {
        const auto there = planeMap(c.from, c.to);
        ASSERT_EQ(there.has_value(), c.maps) << c.name;
        if (!there) {
            continue;
        }
        const auto back = planeMap(c.to, c.from);
        ASSERT_TRUE(back) << c.name;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_LT(gap((*there)(c.from[i]), c.to[i]), 1e-6) << c.name << " corner " << i;
        }
        // A point inside goes there and comes back.
        const Px inside{(c.from[0].x + c.from[2].x) / 2 + 7, (c.from[0].y + c.from[2].y) / 2 - 3};
        EXPECT_LT(gap((*back)((*there)(inside)), inside), 1e-6) << c.name;
    }
}

TEST(VizuPhotoSheetView, TheBarOfASheetPhotographedAtAnAngleIsFoundLevel) {
    // The bar's "50 m" and the depth labels, as the recogniser places them on the photo.
    struct Case {
        const char* name;
        Corners on;
        bool plainFindsTheBar; // without the sheet seen square on
    };
    const Case cases[] = {
        // Seen from straight in front: level lines stay level on the photo.
        {"at an angle", {Px{300, 120}, Px{700, 120}, Px{950, 700}, Px{50, 700}}, true},
        {"at an angle and turned", {Px{240, 90}, Px{760, 170}, Px{900, 720}, Px{60, 640}}, false},
        {"square on", {Px{100, 100}, Px{900, 100}, Px{900, 700}, Px{100, 700}}, true},
    };
    for (const auto& c : cases) {
        const Gray photo = photographed(1000, 800, c.on);
        const auto onPhoto = *planeMap(mapCorners, c.on);
        const std::vector<TextItem> items{{"12m", onPhoto({130, 56})},
                                          {"18m", onPhoto({392, 246})},
                                          {"24m", onPhoto({540, 276})},
                                          {"50 m", onPhoto({560, 520})}};
        const auto sheet = squareSheet(photo, 1000);
        ASSERT_TRUE(sheet) << c.name;
        // Upright, near the map's proportions (a photo at an angle keeps them only roughly).
        EXPECT_NEAR(static_cast<double>(sheet->image.w) / sheet->image.h, 800.0 / 600, 0.2)
            << c.name;
        const auto read = scaleBarOnSheet(items, photo);
        ASSERT_EQ(read.lengthM, std::optional(50.0)) << c.name;
        EXPECT_EQ(read.item, std::optional<std::size_t>(3)) << c.name;
        ASSERT_TRUE(read.barFrom && read.barTo) << c.name;
        // The ends of the bar on the photo, whichever way round, within a few pixels.
        const Px a = onPhoto({500, 540});
        const Px b = onPhoto({620, 540});
        const double ends = std::min(gap(*read.barFrom, a) + gap(*read.barTo, b),
                                     gap(*read.barFrom, b) + gap(*read.barTo, a));
        EXPECT_LT(ends, 14) << c.name;
        EXPECT_EQ(scaleBar(items, photo).barFrom.has_value(), c.plainFindsTheBar) << c.name;
    }
}

TEST(VizuPhotoSheetView, APhotoWithoutASheetOnAGroundIsReadAsItIs) {
    const Gray scan = handMap();
    EXPECT_FALSE(squareSheet(scan, 1000));
    EXPECT_FALSE(squareSheet(Gray{}, 1000));
    const std::vector<TextItem> items{{"12m", {130, 56}}, {"50 m", {560, 520}}};
    const auto read = scaleBarOnSheet(items, scan);
    EXPECT_EQ(read.lengthM, std::optional(50.0));
    ASSERT_TRUE(read.barFrom);
    EXPECT_EQ(read.barFrom, scaleBar(items, scan).barFrom);
    // A sheet larger than allowed is drawn smaller, in its proportions.
    const Gray photo =
        photographed(1000, 800, {Px{100, 100}, Px{900, 100}, Px{900, 700}, Px{100, 700}});
    const auto small = squareSheet(photo, 200);
    ASSERT_TRUE(small);
    EXPECT_LE(std::max(small->image.w, small->image.h), 200);
    EXPECT_NEAR(static_cast<double>(small->image.w) / small->image.h, 800.0 / 600, 0.08);
}

} // namespace ostrakel_tests::vizu_photo_sheet_view_test_cpp
