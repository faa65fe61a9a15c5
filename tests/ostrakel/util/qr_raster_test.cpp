// QR rasters: module grids of the encoder and their framed, scaled form.
#include "ostrakel/util/qr_raster.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::qr_raster_test_cpp {

using namespace ostrakel;

TEST(QrRaster, EncodesBytesIntoASquareWithFinderPatterns) {
    const auto code = qrModules("TRVAN1.abc", QrCorrection::medium);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->width, 21u); // version 1 holds it
    EXPECT_EQ(code->dark.size(), 21u * 21u);
    // Finder pattern corners: dark ring, light ring, dark core.
    for (const auto& [x0, y0] : {std::pair{0u, 0u}, std::pair{14u, 0u}, std::pair{0u, 14u}}) {
        EXPECT_TRUE(code->at(x0, y0));
        EXPECT_TRUE(code->at(x0 + 6, y0 + 6));
        EXPECT_FALSE(code->at(x0 + 1, y0 + 1));
        EXPECT_TRUE(code->at(x0 + 3, y0 + 3));
    }
    EXPECT_FALSE(qrModules("", QrCorrection::medium));
    EXPECT_FALSE(qrModules(std::string(3000, 'x'), QrCorrection::low));
    EXPECT_FALSE(qrModules(std::string(2400, 'x'), QrCorrection::high));
}

TEST(QrRaster, WritesTheCorrectionLevelAsked) {
    // The level is the top two bits of the format word, drawn at (0, 8) and (1, 8) beside
    // the top-left finder, under the fixed mask bits 10.
    struct Case {
        QrCorrection correction;
        bool bit14;
        bool bit13;
    };
    const Case cases[] = {
        {QrCorrection::low, true, true},
        {QrCorrection::medium, true, false},
        {QrCorrection::quartile, false, true},
        {QrCorrection::high, false, false},
    };
    for (const auto& c : cases) {
        const auto code = qrModules("TRVAN1.abcdefgh", c.correction);
        ASSERT_TRUE(code);
        EXPECT_EQ(code->at(0, 8), c.bit14) << static_cast<int>(c.correction);
        EXPECT_EQ(code->at(1, 8), c.bit13) << static_cast<int>(c.correction);
    }
}

TEST(QrRaster, FramesAndScalesByNearestNeighbour) {
    QrRaster modules{2, {true, false, false, true}};
    const auto framed = qrFramed(modules, 1, 3);
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->width, 12u);
    for (std::size_t y = 0; y < 12; ++y) {
        for (std::size_t x = 0; x < 12; ++x) {
            const std::size_t mx = x / 3;
            const std::size_t my = y / 3;
            const bool inside = mx >= 1 && mx <= 2 && my >= 1 && my <= 2;
            const bool expected = inside && modules.at(mx - 1, my - 1);
            EXPECT_EQ(framed->at(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_FALSE(qrFramed(modules, 1, 0));
}

} // namespace ostrakel_tests::qr_raster_test_cpp
