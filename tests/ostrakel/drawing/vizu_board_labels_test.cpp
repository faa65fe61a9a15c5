// Board labels kept inside the view's width and stage labels stacked apart.
#include "ostrakel/drawing/vizu_board_labels.hpp"

#include "ostrakel/cave/plan/vizu_draw_items.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ostrakel_tests::vizu_board_labels_test_cpp {

namespace {

using namespace ostrakel;
using VizuDraw::Anchor;
using VizuDraw::Drawing;
using VizuDraw::Item;
using VizuDraw::Style;

// The size 3 given here is in drawing units, while the expected widths follow the font passed to
// stacked: ten characters at font 10 count as 10 × 0.6 × 10 = 60 points.
Item label(double x, double y, const char* text, Style style = Style::ink,
           Anchor anchor = Anchor::start) {
    return VizuDraw::text(x, y, text, 3, style, false, anchor);
}

Drawing of(std::vector<Item> items) {
    return Drawing{300, 300, std::move(items), "map"};
}

// Scale 1, no pan, 10-point labels, a view 200 wide: "ABCDEFGHIJ" is 60 points wide.
constexpr double font = 10;
constexpr double viewW = 200;

TEST(VizuBoardLabels, HorizontalFit) {
    struct Case {
        const char* name;
        Item in;
        double x;
        Anchor anchor;
    };
    // With scale 1 and no pan, drawing units equal points. The first label would run from 198 to
    // 258 in a view of 200, so it is expected to flip to an end anchor at 200 − 4 = 196. The third
    // would span −40 to 20, so it flips to start at its own point. An anchor already outside the
    // view is expected back as it was, and an empty text has no width to run over an edge.
    const Case cases[] = {
        {"anchored 2 inside the right edge ends 4 inside", label(198, 100, "ABCDEFGHIJ"), 196,
         Anchor::end},
        {"anchored beyond the right edge is left alone", label(210, 100, "ABCDEFGHIJ"), 210,
         Anchor::start},
        {"running off the left edge starts there",
         label(20, 100, "ABCDEFGHIJ", Style::ink, Anchor::end), 20, Anchor::start},
        {"anchored left of the view is left alone",
         label(-5, 100, "ABCDEFGHIJ", Style::ink, Anchor::end), -5, Anchor::end},
        {"fitting label untouched", label(50, 100, "ABC"), 50, Anchor::start},
        {"empty text never moves", label(199, 100, ""), 199, Anchor::start},
    };
    for (const auto& c : cases) {
        // Each label goes through alone, so no neighbour can be the reason it moved.
        const auto out = VizuBoardLabels::stacked(of({c.in}), 1, 0, 0, font, viewW);
        ASSERT_EQ(out.items.size(), 1U) << c.name;
        EXPECT_DOUBLE_EQ(out.items[0].pts[0], c.x) << c.name;
        EXPECT_EQ(out.items[0].anchor, c.anchor) << c.name;
    }
}

TEST(VizuBoardLabels, BadScalesAndShortItemsComeBackUnchanged) {
    // An item with an x and no y has no baseline to place, so it must pass through whole even at a
    // valid scale.
    Item oneCoordinate = label(199, 100, "ABCDEFGHIJ");
    oneCoordinate.pts = {199};
    // At a valid scale the first two labels would run past the right edge and meet each other, so
    // getting them back equal at a bad scale shows that neither step ran.
    const Drawing drawing = of({label(198, 100, "ABCDEFGHIJ", Style::stage),
                                label(198, 100, "X", Style::stage), oneCoordinate});
    for (const double scale : {0.0, -1.0}) {
        EXPECT_EQ(VizuBoardLabels::stacked(drawing, scale, 0, 0, font, viewW), drawing) << scale;
    }
    // At scale 1 the stage labels may move, so only the short item and the drawing's own fields
    // are compared.
    const auto out = VizuBoardLabels::stacked(drawing, 1, 0, 0, font, viewW);
    EXPECT_EQ(out.items[2], oneCoordinate);
    EXPECT_EQ(out.width, drawing.width);
    EXPECT_EQ(out.title, drawing.title);
}

TEST(VizuBoardLabels, StageLabelsStackAtMostFourMoves) {
    // Each move is 1.35 × 10 = 13.5 points; a box reaches 13 above and 6 below its baseline.
    const Drawing drawing =
        of({label(50, 100, "S1", Style::stage), label(50, 100, "S2", Style::stage),
            label(50, 100, "S3", Style::stage), label(50, 100, "S4", Style::stage),
            label(50, 100, "ink", Style::ink), label(120, 100, "S5", Style::stage)});
    const auto out = VizuBoardLabels::stacked(drawing, 1, 0, 0, font, viewW);
    // S1 covers 87 to 106. S2 still meets it at 113.5 (100.5 to 119.5) and clears it at 127 (114
    // to 133). S3 needs all four moves to reach 154. S4 uses up its four moves at the same 154 and
    // stays there, on top of S3. The ink label shares the spot but is not stacked, and S5 is clear
    // of the others sideways.
    const double want[] = {100, 127, 154, 154, 100, 100};
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_DOUBLE_EQ(out.items[i].pts[1], want[i]) << out.items[i].text;
    }
}

TEST(VizuBoardLabels, StageLabelAboveTheViewMovesBelowItsTop) {
    // At scale 2 and pan 4 the baseline is at 3 × 2 + 4 = 10 points, so the box, reaching 13 above
    // it, is cut by the view's top.
    const auto out = VizuBoardLabels::stacked(
        of({label(50, 3, "S", Style::stage), label(60, 3, "ink", Style::ink)}), 2, 0, 4, font,
        viewW);
    // Baseline at 10 + 4 points below the top: (4 + 10 − 4) / 2 in drawing units.
    EXPECT_DOUBLE_EQ(out.items[0].pts[1], 5);
    const auto high = VizuBoardLabels::stacked(
        of({label(50, 1, "S", Style::stage), label(60, 1, "ink", Style::ink)}), 2, 0, 0, font,
        viewW);
    // Without pan the same lowest allowed baseline of 14 points is 14 / 2 = 7 units.
    EXPECT_DOUBLE_EQ(high.items[0].pts[1], 7);
    // The ink label is cut by the top just as much, yet only stage labels are pushed down.
    EXPECT_DOUBLE_EQ(high.items[1].pts[1], 1);
}

} // namespace

} // namespace ostrakel_tests::vizu_board_labels_test_cpp
