// Reading a map's scale bar: the length label at a bar, whatever the depth labels say.
#include "ostrakel/cave/photo/vizu_photo_scale_bar.hpp"

#include "tests/ostrakel/cave/photo/vizu_photo_image_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace ostrakel_tests::vizu_photo_scale_bar_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuPhotoPlan;
using test::drawLine;
using test::paper;

/// A stroke three pixels wide.
void stroke(Gray& image, double x0, double y0, double x1, double y1) {
    for (int d = -1; d <= 1; ++d) {
        const bool level = std::abs(y1 - y0) < std::abs(x1 - x0);
        drawLine(image, x0 + (level ? 0 : d), y0 + (level ? d : 0), x1 + (level ? 0 : d),
                 y1 + (level ? d : 0));
    }
}

/// A hand map: a passage line with corners, and, when asked, a 120-pixel scale bar with ticks.
Gray map(bool bar) {
    Gray image = paper(800, 600);
    const std::vector<Px> line{{60, 80}, {340, 80}, {340, 300}, {620, 300}, {700, 420}};
    for (std::size_t i = 1; i < line.size(); ++i) {
        stroke(image, line[i - 1].x, line[i - 1].y, line[i].x, line[i].y);
    }
    if (bar) {
        stroke(image, 500, 540, 620, 540);
        for (const double x : {500.0, 560.0, 620.0}) {
            stroke(image, x, 532, x, 548);
        }
    }
    return image;
}

TEST(VizuPhotoScaleBar, TheLengthAtABarWhateverTheDepthLabelsSay) {
    // Depth labels beside the legs, one touching a level leg as the bar's label would.
    const std::vector<TextItem> depths{
        {"12m", {200, 70}}, {"18 m", {352, 190}}, {"24m", {480, 290}}};
    const std::vector<TextItem> bare{{"12", {200, 70}}, {"18", {352, 190}}, {"24", {480, 290}}};
    const auto with = [](std::vector<TextItem> items, std::vector<TextItem> more) {
        items.insert(items.end(), more.begin(), more.end());
        return items;
    };
    struct Case {
        const char* name;
        std::vector<TextItem> items;
        bool bar;
        std::optional<double> length;
        std::optional<ScaleMiss> miss;
    };
    const Case cases[] = {
        {"labels with units and a bar", with(depths, {{"50 m", {560, 520}}}), true, 50, {}},
        {"the bar's ticks read with it", with(depths, {{"0 25 50 m", {560, 522}}}), true, 50, {}},
        {"feet at the bar", with(depths, {{"100 ft", {560, 560}}}), true, 100 * 0.3048, {}},
        {"bare depth labels and a bar", with(bare, {{"50 m", {560, 520}}}), true, 50, {}},
        {"labels with units, no bar",
         with(depths, {{"50 m", {560, 520}}}),
         false,
         {},
         ScaleMiss::noBar},
        {"one length in the text, no bar", with(bare, {{"50 m", {560, 520}}}), false, 50, {}},
        // As read in Russian and English: Cyrillic units, and the tail of "24m" where the
        // drawn line crosses it, which stands on a leg and so at no bar.
        {"look-alike units and a fragment",
         {{"12\u0442", {200, 70}},
          {"18\u043c", {352, 190}},
          {"4 \u043c", {486, 300}},
          {"50 \u0442", {560, 520}}},
         true,
         50,
         {}},
        {"no unit anywhere", bare, true, {}, ScaleMiss::noLength},
        {"no text", {}, true, {}, ScaleMiss::noLength},
    };
    for (const auto& c : cases) {
        const auto read = scaleBar(c.items, map(c.bar));
        EXPECT_EQ(read.lengthM, c.length) << c.name;
        EXPECT_EQ(read.miss, c.miss) << c.name;
    }
    // The label read at the bar is named, so that it is not taken for a depth.
    const std::vector<TextItem> items = with(depths, {{"50 \u0442", {560, 520}}});
    EXPECT_EQ(scaleBar(items, map(true)).item, std::optional<std::size_t>{3});
    EXPECT_EQ(scaleBar(items, map(false)).item, std::nullopt);
    // So are the bar's ends, the pixels its number spans; a length read from the text alone
    // spans none.
    const auto atBar = scaleBar(items, map(true));
    ASSERT_TRUE(atBar.barFrom && atBar.barTo);
    const auto near = [](Px a, Px b) { return std::hypot(a.x - b.x, a.y - b.y) <= 3; };
    EXPECT_TRUE(near(*atBar.barFrom, {500, 540}) || near(*atBar.barFrom, {620, 540}));
    EXPECT_TRUE(near(*atBar.barTo, {500, 540}) || near(*atBar.barTo, {620, 540}));
    EXPECT_NEAR(std::hypot(atBar.barTo->x - atBar.barFrom->x, atBar.barTo->y - atBar.barFrom->y),
                120, 4);
    const auto alone = scaleBar(with(bare, {{"50 m", {560, 520}}}), map(false));
    EXPECT_FALSE(alone.barFrom || alone.barTo);
    // An image that does not hold its sizes is read as text alone.
    Gray broken = map(true);
    broken.px.pop_back();
    EXPECT_EQ(scaleBar(with(depths, {{"50 m", {560, 520}}}), broken).miss, ScaleMiss::noBar);
}

} // namespace ostrakel_tests::vizu_photo_scale_bar_test_cpp
