// Rounding, lengths and their errors for values read off a map photo; gray image sizes.
#include "ostrakel/cave/photo/vizu_photo_measure.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ostrakel_tests::vizu_photo_measure_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuPhotoPlan;

TEST(VizuPhotoMeasure, RoundingGoesHalfUpAndClamps) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Halves go towards plus infinity, so 2.5 gives 3 while -2.5 gives -2. NaN and both infinities
    // give 0, but a finite value outside the int range stops at the nearer int limit.
    struct Case {
        double x;
        int whole;
    } wholes[] = {{2.5, 3}, {-2.5, -2}, {-2.6, -3},         {nan, 0},
                  {inf, 0}, {-inf, 0},  {1e12, 2147483647}, {-1e12, -2147483648}};
    for (const auto& c : wholes) {
        EXPECT_EQ(ktRoundInt(c.x), c.whole) << c.x;
    }
    // The same half-up rule on tenths: -0.05 becomes 0, not -0.1. Ten times 1e308 overflows a
    // double, and the expected answer is then 0, as for NaN.
    struct Tenth {
        double x;
        double rounded;
    } tenths[] = {{0.05, 0.1}, {-0.05, 0}, {1.25, 1.3}, {12.34, 12.3}, {nan, 0}, {1e308, 0}};
    for (const auto& c : tenths) {
        EXPECT_DOUBLE_EQ(round1(c.x), c.rounded) << c.x;
    }
}

TEST(VizuPhotoMeasure, LengthErrorAddsScaleAndPlacementInQuadrature) {
    // The legs total 200 pixels, 20 m at 0.1 m a pixel. The scale part of the error is 20 × 0.05 =
    // 1 m, the placement part 2 × sqrt(2 segments) × sqrt(13) pixels × 0.1 = 1.0198 m, and
    // together they give sqrt(1 + 1.04) = 1.4283 m.
    const Scale scale{0.1, 0.05, Capture::photo};
    const std::vector<Px> bent{{0, 0}, {100, 0}, {100, 100}};
    EXPECT_DOUBLE_EQ(lengthM(bent, scale), 20);
    EXPECT_NEAR(lengthErrM(bent, scale, 4), std::hypot(1, 2 * std::sqrt(2) * std::sqrt(13) * 0.1),
                1e-12);
    EXPECT_NEAR(lengthErrM(bent, scale, 4), 1.4283, 1e-4);
    const std::vector<Px> one{{5, 5}};
    EXPECT_EQ(lengthM(one, scale), 0);
    EXPECT_EQ(lengthErrM(one, scale, 4), 0);
    EXPECT_EQ(lengthErrM({}, scale, 4), 0);
}

TEST(VizuPhotoMeasure, CheckedGrayRefusesSizesThatDoNotHoldTheBytes) {
    EXPECT_FALSE(Gray::checked(32769, 1, std::vector<std::uint8_t>(32769)));
    EXPECT_FALSE(Gray::checked(0, 1, {}));
    EXPECT_FALSE(Gray::checked(3, 3, std::vector<std::uint8_t>(8)));
    // Two negative sides multiply to 4, the number of bytes given, so comparing the product alone
    // would let this size through.
    EXPECT_FALSE(Gray::checked(-2, -2, std::vector<std::uint8_t>(4)));
    const auto square = Gray::checked(2, 3, {0, 1, 2, 3, 4, 5});
    ASSERT_TRUE(square);
    // Rows follow one another: at(x, y) is byte y × width + x, here 2 × 2 + 1 = 5.
    EXPECT_EQ(square->at(1, 2), 5);
    EXPECT_EQ(square->at(0, 1), 2);
}

TEST(VizuPhotoMeasure, CheckedGrayAcceptsSidesUpToTheBound) {
    EXPECT_TRUE(Gray::checked(32768, 1, std::vector<std::uint8_t>(32768)));
    EXPECT_TRUE(Gray::checked(1, 32768, std::vector<std::uint8_t>(32768)));
}

TEST(VizuPhotoMeasure, ScaleFromARulerAndItsLimits) {
    const auto photo = scale({0, 0}, {100, 0}, 10, Capture::photo);
    ASSERT_TRUE(photo);
    EXPECT_DOUBLE_EQ(photo->mPerPx, 0.1);
    // The 3 × sqrt(2) pixels of end placement are divided by the ruler's 100 pixels, so a longer
    // ruler gives a smaller error. The fixed part depends on the capture: 0.04 for a photo, 0.01
    // for a scan.
    EXPECT_NEAR(photo->errRel, 0.04 + 3 * std::sqrt(2.0) / 100, 1e-12);
    EXPECT_EQ(photo->capture, Capture::photo);
    const auto scanned = scale({0, 0}, {100, 0}, 10, Capture::scanned);
    ASSERT_TRUE(scanned);
    EXPECT_NEAR(scanned->errRel, 0.0524264, 1e-7);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The limits themselves are usable: 10 pixels, 100 m a pixel and a 20000 m ruler pass, and the
    // next value beyond each fails. The 20000.5 case is about 20 m a pixel, so it is the ruler's
    // own limit that refuses it.
    struct Case {
        const char* name;
        Px a;
        Px b;
        double rulerM;
        bool usable;
    } cases[] = {
        {"9.9 px", {0, 0}, {9.9, 0}, 10, false},
        {"10 px, 100 m/px", {0, 0}, {10, 0}, 1000, true},
        {"over 100 m/px", {0, 0}, {10, 0}, 1000.1, false},
        {"ruler 0", {0, 0}, {100, 0}, 0, false},
        {"ruler negative", {0, 0}, {100, 0}, -5, false},
        {"ruler 20000 at 1000 px", {0, 0}, {1000, 0}, 20000, true},
        {"ruler 20000.5", {0, 0}, {1000, 0}, 20000.5, false},
        {"ruler not finite", {0, 0}, {100, 0}, nan, false},
        {"end not finite", {0, inf}, {100, 0}, 10, false},
        {"diagonal", {0, 0}, {30, 40}, 5, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scale(c.a, c.b, c.rulerM, Capture::photo).has_value(), c.usable) << c.name;
    }
}

TEST(VizuPhotoMeasure, ErrorAtARoutePointCountsTapsUpToIt) {
    const Scale s{0.1, 0.05, Capture::photo};
    const std::vector<RoutePoint> route{{{0, 0}}, {{100, 0}}, {{100, 100}}};
    EXPECT_DOUBLE_EQ(lengthErrAt(route, 0, s), 0);
    // One segment of 10 m: scale 10 × 0.05 = 0.5 m, placement 2 × sqrt(1) × 3 pixels × 0.1 = 0.6
    // m.
    EXPECT_NEAR(lengthErrAt(route, 1, s), std::hypot(0.5, 0.6), 1e-12);
    EXPECT_NEAR(lengthErrAt(route, 2, s), std::hypot(1.0, 2 * std::sqrt(2.0) * 0.3), 1e-12);
    // An index past the end counts as the last point.
    EXPECT_DOUBLE_EQ(lengthErrAt(route, 9, s), lengthErrAt(route, 2, s));
    const auto [x, y] = toMetres({110, 30}, {10, 10}, s);
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(y, 2); // image direction kept: down is positive
}

TEST(VizuPhotoMeasure, ProfileLineAndDepthAxes) {
    // The line steps straight down at column 10, from 5 to 8, and the first of the two is the
    // answer there. Columns a hair outside the ends still get a value, by extending the end
    // segment: -1e-10 × 0.5 = -5e-11.
    const std::vector<Px> line{{0, 0}, {10, 5}, {10, 8}, {20, 8}};
    EXPECT_EQ(lineYAt(line, 10), 5.0);
    EXPECT_EQ(lineYAt(line, 15), 8.0);
    ASSERT_TRUE(lineYAt(line, -1e-10));
    EXPECT_NEAR(*lineYAt(line, -1e-10), -5e-11, 1e-20);
    EXPECT_FALSE(lineYAt(line, 20.000001));
    EXPECT_FALSE(lineYAt(std::vector<Px>{{1, 1}}, 1));
    // Unsorted input is taken in column order.
    const std::vector<Px> reversed{{20, 8}, {0, 0}};
    EXPECT_EQ(lineYAt(reversed, 10), 4.0);

    // Distance axis: pixel 0 is 0 m, pixel 100 is 50 m; depth axis: pixel 0 is 0 m, pixel 100
    // is 10 m.
    const Axis horizontal{0, 0, 100, 50};
    const Axis depth{0, 0, 100, 10};
    EXPECT_TRUE(horizontal.valid());
    EXPECT_DOUBLE_EQ(horizontal.pixelOf(25), 50);
    EXPECT_DOUBLE_EQ(depth.at(50), 5);
    EXPECT_DOUBLE_EQ(depth.perPx(), 0.1);
    const std::vector<Px> profile{{0, 20}, {100, 80}};
    // 25 m is column 50, where the line is midway between 20 and 80; pixel 50 on the depth axis is
    // 5 m.
    EXPECT_EQ(depthAt(25, profile, horizontal, depth), 5.0);
    // At 0.1 m a pixel this is -0.04 m, which rounds to 0 and is accepted; the next line's -0.06 m
    // rounds to -0.1 and is refused as lying above the surface.
    const std::vector<Px> nearZero{{0, -0.4}, {100, -0.4}};
    EXPECT_EQ(depthAt(10, nearZero, horizontal, depth), 0.0);
    const std::vector<Px> aboveZero{{0, -0.6}, {100, -0.6}};
    EXPECT_FALSE(depthAt(10, aboveZero, horizontal, depth));
    // Both ends of this axis stand for 5 m, so a pixel has no depth of its own and nothing can be
    // read.
    EXPECT_FALSE(depthAt(10, profile, horizontal, Axis{0, 5, 100, 5}));
    EXPECT_FALSE(depthAt(std::numeric_limits<double>::infinity(), profile, horizontal, depth));
    EXPECT_FALSE(depthAt(60, profile, horizontal, depth)); // beyond the line's end
    EXPECT_FALSE((Axis{0, 0, std::numeric_limits<double>::quiet_NaN(), 1}.valid()));

    EXPECT_DOUBLE_EQ(depthErrM(Axis{0, 0, 2, 1}, 0), 3);
}

} // namespace ostrakel_tests::vizu_photo_measure_test_cpp
