// Rounding, lengths and their errors for values read off a map photo; gray image sizes.
#include "ostrakel/cave/photo/vizu_photo_measure.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace ostrakel;
using namespace ostrakel::VizuPhotoPlan;

TEST(VizuPhotoMeasure, RoundingGoesHalfUpAndClamps) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        int whole;
    } wholes[] = {{2.5, 3}, {-2.5, -2}, {-2.6, -3},         {nan, 0},
                  {inf, 0}, {-inf, 0},  {1e12, 2147483647}, {-1e12, -2147483648}};
    for (const auto& c : wholes) {
        EXPECT_EQ(ktRoundInt(c.x), c.whole) << c.x;
    }
    struct Tenth {
        double x;
        double rounded;
    } tenths[] = {{0.05, 0.1}, {-0.05, 0}, {1.25, 1.3}, {12.34, 12.3}, {nan, 0}, {1e308, 0}};
    for (const auto& c : tenths) {
        EXPECT_DOUBLE_EQ(round1(c.x), c.rounded) << c.x;
    }
}

TEST(VizuPhotoMeasure, LengthErrorAddsScaleAndPlacementInQuadrature) {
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
    EXPECT_FALSE(Gray::checked(-2, -2, std::vector<std::uint8_t>(4)));
    const auto square = Gray::checked(2, 3, {0, 1, 2, 3, 4, 5});
    ASSERT_TRUE(square);
    EXPECT_EQ(square->at(1, 2), 5);
    EXPECT_EQ(square->at(0, 1), 2);
}

TEST(VizuPhotoMeasure, CheckedGrayAcceptsSidesUpToTheBound) {
    EXPECT_TRUE(Gray::checked(32768, 1, std::vector<std::uint8_t>(32768)));
    EXPECT_TRUE(Gray::checked(1, 32768, std::vector<std::uint8_t>(32768)));
}
