// Chart colours: hexadecimal texts, slots for any index, luminance and contrast.
#include "ostrakel/docs/gas_palette.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::gas_palette_test_cpp {

namespace {

using namespace ostrakel::GasPalette;

// Checks how colours are read from text, how an index finds its slot and how contrast is computed.
// Reading is lenient: blanks around the text and any # are dropped, digits beyond six are ignored,
// and a missing or unreadable pair counts as 0. The contrast checks then use the slots and card
// colours, so a changed palette entry has to stay readable.
TEST(GasPalette, HexTexts) {
    const RGB green(46 / 255.0, 125 / 255.0, 50 / 255.0);
    for (const char* text : {"#2e7d32", "2E7D32", " #2e7d32\n", "#2e7d32ff", "##2e#7d32"}) {
        EXPECT_EQ(RGB::hex(text), green) << text;
    }
    // Three digits are doubled one by one, so f becomes ff, or 255.
    EXPECT_EQ(RGB::hex("#fff"), RGB(1, 1, 1));
    EXPECT_EQ(RGB::hex("#0f1418"), RGB(15 / 255.0, 20 / 255.0, 24 / 255.0));
    EXPECT_EQ(RGB::hex("#zz7d32"), RGB(0, 125 / 255.0, 50 / 255.0));
    EXPECT_EQ(RGB::hex("#2e7d"), RGB(46 / 255.0, 125 / 255.0, 0));
    EXPECT_EQ(RGB::hex(""), RGB());
}

TEST(GasPalette, SlotsRepeatEveryTen) {
    EXPECT_EQ(slot(0).light, RGB::hex("#2e7d32"));
    EXPECT_EQ(slot(0).dark, RGB::hex("#81c995"));
    EXPECT_EQ(slot(9).light, RGB::hex("#00838f"));
    EXPECT_EQ(slot(10), slot(0));
    EXPECT_EQ(slot(19), slot(9));
    // Plain % would give -1 here; the index has to wrap to 9.
    EXPECT_EQ(slot(-1), slot(9));
    EXPECT_EQ(slot(-10), slot(0));
    // The remainder -8 plus 10 gives slot 2. Negating the index first would overflow, as this
    // value has no positive counterpart.
    EXPECT_EQ(slot(INT64_MIN), slot(2)); // -9223372036854775808 = 10 * k - 8
    EXPECT_EQ(shortageDark(), RGB::hex("#ff9c9c"));
}

TEST(GasPalette, ContrastOfTheCards) {
    // White on black gives (1 + 0.05) / (0 + 0.05) = 21, the highest ratio; the swapped call shows
    // that the order of the colours does not matter.
    EXPECT_DOUBLE_EQ(contrast(lightCard(), RGB(0, 0, 0)), 21);
    EXPECT_DOUBLE_EQ(contrast(RGB(0, 0, 0), lightCard()), 21);
    EXPECT_DOUBLE_EQ(contrast(slot(3).light, slot(3).light), 1);
    EXPECT_DOUBLE_EQ(relativeLuminance(lightCard()), 1);
    // Every slot stays readable on the card of its own appearance.
    for (const auto& s : slots()) {
        EXPECT_GE(contrast(s.light, lightCard()), 3);
        EXPECT_GE(contrast(s.dark, darkCard()), 3);
    }
    EXPECT_GE(contrast(shortageLight(), lightCard()), 3);
    EXPECT_GE(contrast(shortageDark(), darkCard()), 3);
}

} // namespace

} // namespace ostrakel_tests::gas_palette_test_cpp
