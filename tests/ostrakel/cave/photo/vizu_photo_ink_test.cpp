// The ink of a map image, and photos with nothing drawn on them.
#include "ostrakel/cave/photo/vizu_photo_ink.hpp"

#include "tests/ostrakel/cave/photo/vizu_photo_image_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_photo_ink_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuPhotoPlan;
using test::drawLine;
using test::paper;

TEST(VizuPhotoInk, BlankPhotosAndDrawnOnes) {
    Gray shadowed = paper(300, 200, 230);
    for (int y = 0; y < 80; ++y) {
        drawLine(shadowed, 0, y, 299, y, 200); // a shadow is no ink
    }
    Gray speck = paper(300, 200);
    drawLine(speck, 10, 10, 12, 10); // three pixels of dust
    Gray drawn = paper(300, 200);
    drawLine(drawn, 20, 100, 280, 100);
    struct Case {
        const char* name;
        Gray image;
        bool blank;
    };
    const Case cases[] = {
        {"white paper", paper(300, 200), true}, {"grey paper", paper(300, 200, 128), true},
        {"a shadow across it", shadowed, true}, {"a speck of dust", speck, true},
        {"one drawn line", drawn, false},       {"sizes without bytes", Gray{10, 10, {}}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(looksBlank(c.image), c.blank) << c.name;
    }
    EXPECT_EQ(inkBelow(paper(10, 10, 200)), 150);
}

} // namespace ostrakel_tests::vizu_photo_ink_test_cpp
