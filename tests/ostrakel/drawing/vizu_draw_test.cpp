// Drawing items, the shared number format, palettes and the SVG text, pinned against a golden
// file for a fixture drawing.
#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/drawing/vizu_draw_number.hpp"
#include "ostrakel/drawing/vizu_draw_svg.hpp"
#include "tests/support/checkout_paths.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace ostrakel_tests::vizu_draw_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuDraw;

TEST(VizuDraw, HundredthsRoundHalvesUp) {
    EXPECT_DOUBLE_EQ(r2(0.125), 0.13);
    // Halves go towards positive infinity, not away from zero: −12.5 hundredths becomes −12. The
    // value 0.125 is exact in binary, so these are true ties.
    EXPECT_DOUBLE_EQ(r2(-0.125), -0.12);
    EXPECT_DOUBLE_EQ(r2(1.004), 1.0);
    EXPECT_TRUE(std::isnan(r2(std::nan(""))));
}

TEST(VizuDraw, NumberTexts) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double value;
        const char* text;
    };
    // Values are rounded to hundredths first, then written without a trailing ".0". So −0.001
    // rounds to zero and must lose its minus sign as well. Large values switch to exponent form,
    // which keeps at least one decimal, as in "1.0E15".
    const Case cases[] = {
        {"whole", 148, "148"},
        {"hundredths", 148.25, "148.25"},
        {"tenths", 0.3, "0.3"},
        {"rounded up", 0.125, "0.13"},
        {"negative half", -0.125, "-0.12"},
        {"tiny negative is zero", -0.001, "0"},
        {"negative whole", -4.0, "-4"},
        {"three decimals cut", 123.456, "123.46"},
        {"ten to fifteen", 1e15, "1.0E15"},
        {"ten to sixteen", 1e16, "1.0E16"},
        {"large fraction", 12345678.5, "1.23456785E7"},
        {"negative large", -12345678.5, "-1.23456785E7"},
        {"not a number", std::nan(""), "NaN"},
        {"infinity", inf, "Infinity"},
        {"minus infinity", -inf, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(num(c.value), c.text) << c.name;
    }
    // Unlike num, numberText neither rounds nor drops the ".0": 1e-5 survives here, while num
    // would make it "0".
    EXPECT_EQ(numberText(3), "3.0");
    EXPECT_EQ(numberText(1e-5), "1.0E-5");
}

TEST(VizuDraw, NiceStep) {
    EXPECT_EQ(niceStep(0, 5), 1);
    EXPECT_EQ(niceStep(-3, 5), 1);
    // The span is divided by the wanted count and raised to the next 1, 2 or 5 times a power of
    // ten: 37 / 5 = 7.4 gives 10, and 9 / 5 = 1.8 gives 2.
    EXPECT_EQ(niceStep(37, 5), 10);
    EXPECT_EQ(niceStep(9, 5), 2);
    EXPECT_EQ(niceStep(144.36, 4), 50);
    // 100 / 4 is exactly 25, which is not one of the allowed steps, so it goes up to 50.
    EXPECT_EQ(niceStep(100, 4), 50);
    // Never a step that would stall a grid loop.
    EXPECT_EQ(niceStep(std::nan(""), 4), 1);
    EXPECT_EQ(niceStep(std::numeric_limits<double>::infinity(), 4), 1);
    // The smallest positive double divided by 4 underflows to zero, and a step of zero would never
    // advance a loop.
    EXPECT_GT(niceStep(std::numeric_limits<double>::denorm_min(), 4), 0);
}

TEST(VizuDraw, PaletteColours) {
    EXPECT_EQ(colour(Style::fill, true), "#202124");
    EXPECT_EQ(colour(Style::ink, false), "#000000");
    // Compared with each other instead of a literal, so the shared colour may change as long as
    // both styles change together.
    EXPECT_EQ(colour(Style::turn, false), colour(Style::danger, false));
    EXPECT_EQ(colour(Style::routeOut, true), "#aecbfa");
}

TEST(VizuDraw, ConstructorsRoundToHundredths) {
    const Item t = text(1.125, 2.125, "A", 3.333, Style::turn, true, Anchor::end);
    EXPECT_EQ(t.pts, (std::vector<double>{1.13, 2.13}));
    EXPECT_DOUBLE_EQ(t.size, 3.33);
    EXPECT_FALSE(t.dashed);
    // Every coordinate of the list is rounded, not just the first pair: 0.004 becomes 0 and 1.006
    // becomes 1.01.
    const Item p = poly({0.004, 1.006, 2, 3}, Style::route, 0.25, true);
    EXPECT_EQ(p.kind, Kind::polyline);
    EXPECT_EQ(p.pts, (std::vector<double>{0, 1.01, 2, 3}));
    EXPECT_TRUE(p.dashed);
    const Item c = circle(1, 2, 3.456, Style::stage);
    // A circle's radius is its third coordinate; size keeps the value 0.3 whatever the radius.
    EXPECT_DOUBLE_EQ(c.size, 0.3);
    EXPECT_DOUBLE_EQ(c.pts[2], 3.46);
}

// Opening tag for a drawing of 100 × 50. Tests that build on it must use that size, since the
// numbers are written into both the view box and the dimensions.
constexpr const char* root =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 50" width="100" height="50">)";

TEST(VizuDrawSvg, EmptyDrawingIsRootAlone) {
    EXPECT_EQ(svg(Drawing{100, 50, {}, {}}, false), std::string(root) + "</svg>");
    EXPECT_EQ(svg(Drawing{148.25, 0.3, {}, {}}, false),
              R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 148.25 0.3" width="148.25")"
              R"( height="0.3"></svg>)");
}

TEST(VizuDrawSvg, Elements) {
    struct Case {
        const char* name;
        Item item;
        bool dark;
        const char* element;
    };
    // Items written as plain aggregates carry coordinate counts the helper functions do not
    // produce. An odd polyline keeps its dangling "3,", while a circle, rectangle or text with too
    // few coordinates leaves no element at all. Only the fill style fills a rectangle, and then it
    // has no stroke. In the escaped text the apostrophe stays as it is, and an "&lt;" already in
    // the input becomes "&amp;lt;", so the reader sees exactly what was typed.
    const Case cases[] = {
        {"dashed polyline", poly({0, 0, 10, 5}, Style::route, 0.5, true), false,
         R"(<polyline fill="none" stroke="#0b57d0" stroke-width="0.5" stroke-dasharray="2 1.5")"
         R"( points="0,0 10,5"/>)"},
        {"line is a two-point polyline", line(1, 2, 3, 4, Style::ink, 0.3, false), false,
         R"(<polyline fill="none" stroke="#000000" stroke-width="0.3" points="1,2 3,4"/>)"},
        {"odd coordinate count", Item{Kind::polyline, {1, 2, 3}}, false,
         R"(<polyline fill="none" stroke="#000000" stroke-width="0.3" points="1,2 3,"/>)"},
        {"no coordinates", Item{Kind::polyline, {}}, false,
         R"(<polyline fill="none" stroke="#000000" stroke-width="0.3" points=""/>)"},
        {"filled rectangle", rect(0, 0, 10, 20, Style::fill, 0.3), true,
         R"(<rect x="0" y="0" width="10" height="20" fill="#202124"/>)"},
        {"outlined rectangle", rect(0, 0, 10, 20, Style::ink, 0.3), false,
         R"(<rect x="0" y="0" width="10" height="20" fill="none" stroke="#000000")"
         R"( stroke-width="0.3"/>)"},
        {"circle has no size", circle(5, 6, 7, Style::stage), false,
         R"(<circle cx="5" cy="6" r="7" fill="#8a5a00"/>)"},
        {"escaped text", text(1, 2, R"(a&b<c>"d"'e &lt;)", 3, Style::ink, true, Anchor::middle),
         false,
         R"(<text x="1" y="2" font-family="monospace" font-size="3" fill="#000000")"
         R"( font-weight="bold" text-anchor="middle">a&amp;b&lt;c&gt;&quot;d&quot;'e &amp;lt;</text>)"},
        {"empty text still written", text(1, 2, "", 3, Style::muted, false, Anchor::start), false,
         R"(<text x="1" y="2" font-family="monospace" font-size="3" fill="#9aa0a6"></text>)"},
        {"short circle left out", Item{Kind::circle, {1, 2}}, false, ""},
        {"short rectangle left out", Item{Kind::rect, {1, 2, 3}}, false, ""},
        {"short text left out", Item{Kind::text, {1}, Style::ink, 3, "x"}, false, ""},
    };
    for (const auto& c : cases) {
        // The whole document is compared, so a stray attribute or an extra element fails the case
        // too.
        EXPECT_EQ(svg(Drawing{100, 50, {c.item}, {}}, c.dark),
                  std::string(root) + c.element + "</svg>")
            << c.name;
    }
}

// One drawing with every item kind, all three anchors, bold and dashed items, characters to escape
// and a non-ASCII dot. The golden files hold its exact output, so any change here needs both of
// them renewed.
Drawing fixture() {
    Drawing d{148, 105.5, {}, "fixture"};
    d.items.push_back(rect(0, 0, 148, 105.5, Style::fill, 0.3));
    d.items.push_back(line(10, 10, 138, 10, Style::grid, 0.25, false));
    // 40.333 and 60.125 are rounded when the item is built, so the SVG text should carry 40.33 and
    // 60.13.
    d.items.push_back(poly({10, 90, 40.333, 60.125, 80, 70, 130, 30}, Style::route, 1.2, false));
    d.items.push_back(poly({40, 60, 40, 95}, Style::turn, 0.5, true));
    d.items.push_back(circle(10, 90, 2.5, Style::entry));
    d.items.push_back(rect(76, 66, 8, 8, Style::stop, 0.4));
    d.items.push_back(text(12, 85, "Entrance · 0 m", 3.5, Style::ink, true, Anchor::start));
    d.items.push_back(text(130, 26, "T1 <sump>", 3, Style::turn, false, Anchor::end));
    d.items.push_back(text(74, 100, "Scale & \"north\"", 2.8, Style::muted, false, Anchor::middle));
    return d;
}

std::string golden(const char* name) {
    // Binary mode keeps line endings as stored, because the comparison is byte for byte. A file
    // that cannot be opened yields an empty string, which no SVG text equals, so the test fails
    // instead of passing silently.
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/drawing/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(VizuDrawSvg, FixtureMatchesGoldenText) {
    // The same items are written in both palettes, so the two golden files pin the colours as well
    // as the layout.
    EXPECT_EQ(svg(fixture(), false), golden("fixture_light.svg"));
    EXPECT_EQ(svg(fixture(), true), golden("fixture_dark.svg"));
}

} // namespace

} // namespace ostrakel_tests::vizu_draw_test_cpp
