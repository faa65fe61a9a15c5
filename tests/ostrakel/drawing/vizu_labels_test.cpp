// Label placement by priority, view edges and strict overlap; overlay positions; merged profile
// labels.
#include "ostrakel/cave/edit/vizu_label_merge.hpp"
#include "ostrakel/drawing/vizu_labels.hpp"

#include "ostrakel/cave/plan/vizu_draw_items.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ostrakel_tests::vizu_labels_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuLabels;
using VizuDraw::Anchor;
using VizuDraw::Drawing;
using VizuDraw::Style;

VizuDraw::Item label(double x, double y, const char* text, Style style, bool bold = false) {
    return VizuDraw::text(x, y, text, 3, style, bold, Anchor::start);
}

std::vector<std::string> placedTexts(const std::vector<Placed>& placed) {
    std::vector<std::string> out;
    for (const auto& p : placed) {
        out.push_back(p.item.text);
    }
    return out;
}

using Texts = std::vector<std::string>;

TEST(VizuLabels, PriorityDecidesOverlapsWhateverTheOrder) {
    struct Case {
        const char* name;
        std::vector<VizuDraw::Item> items;
        std::function<bool(const VizuDraw::Item&)> force;
        Texts placed;
    };
    const auto forceB = [](const VizuDraw::Item& i) { return i.text == "B"; };
    const Case cases[] = {
        {"turn over ink",
         {label(10, 20, "A", Style::ink), label(11, 20, "T", Style::turn)},
         {},
         {"T"}},
        {"turn first",
         {label(11, 20, "T", Style::turn), label(10, 20, "A", Style::ink)},
         {},
         {"T"}},
        {"equal priority keeps drawing order",
         {label(10, 20, "A", Style::ink), label(11, 20, "B", Style::ink)},
         {},
         {"A"}},
        {"forced beats danger",
         {label(10, 20, "D", Style::danger), label(11, 20, "B", Style::muted)},
         forceB,
         {"B"}},
        {"bold ink beats plain ink",
         {label(10, 20, "A", Style::ink), label(11, 20, "B", Style::ink, true)},
         {},
         {"B"}},
        {"apart both placed, by priority",
         {label(10, 20, "A", Style::muted), label(60, 20, "B", Style::stage)},
         {},
         {"B", "A"}},
    };
    for (const auto& c : cases) {
        const Drawing d{100, 100, c.items, {}};
        EXPECT_EQ(placedTexts(layout(d, 1, 0, 0, 10, 100, 100, 2, c.force)), c.placed) << c.name;
    }
}

TEST(VizuLabels, BoxesMustLieInsideTheView) {
    // "AB" at font 10: width 12, box [x − 1, y − 11, x + 13, y + 4] with gap 1.
    struct Case {
        const char* name;
        double x, y;
        bool shown;
    };
    const Case cases[] = {
        {"inside exactly", 1, 11, true},           {"left edge crossed", 0.99, 20, false},
        {"top edge crossed", 20, 10.99, false},    {"right edge", 87, 20, true},
        {"right edge crossed", 87.01, 20, false},  {"bottom edge", 20, 96, true},
        {"bottom edge crossed", 20, 96.01, false},
    };
    for (const auto& c : cases) {
        const Drawing d{100, 100, {label(c.x, c.y, "AB", Style::ink)}, {}};
        EXPECT_EQ(layout(d, 1, 0, 0, 10, 100, 100, 1, {}).size(), c.shown ? 1u : 0u) << c.name;
    }
}

TEST(VizuLabels, TheLineEndsLabelMovesBesideWhatCrowdsIt) {
    // The entry's label in feet is a character longer than in metres: at font 10 (6 px a
    // character, gap 2) "Entry · 0 m" ends at 168, clear of the turn mark's label from 170,
    // "Entry · 0 ft" reaches 174. The entry's label must still be drawn, beside its point.
    struct Case {
        const char* name;
        const char* entry;
        bool bold;
        Texts placed;
        std::optional<Anchor> anchor; // of the entry's label once placed
    };
    const Case cases[] = {
        {"metric fits at its spot",
         "Entry \u00b7 0 m",
         true,
         {"rock bottom turn", "T6", "Entry \u00b7 0 m"},
         Anchor::start},
        {"imperial goes to the other side",
         "Entry \u00b7 0 ft",
         true,
         {"rock bottom turn", "T6", "Entry \u00b7 0 ft"},
         Anchor::end},
        {"a plain label is still dropped",
         "Point \u00b7 0 ft",
         false,
         {"rock bottom turn", "T6"},
         std::nullopt},
    };
    for (const auto& c : cases) {
        // The turn mark's label, a turn's name one line below the entry, the entry itself.
        const Drawing d{300,
                        100,
                        {label(172, 50, "rock bottom turn", Style::danger),
                         label(100, 68, "T6", Style::turn),
                         VizuDraw::text(100, 50, c.entry, 3, Style::ink, c.bold, Anchor::start)},
                        {}};
        const auto placed = layout(d, 1, 0, 0, 10, 300, 100, 2, {});
        EXPECT_EQ(placedTexts(placed), c.placed) << c.name;
        EXPECT_TRUE(overlapping(placed).empty()) << c.name;
        const auto entry = std::find_if(placed.begin(), placed.end(),
                                        [&](const Placed& p) { return p.item.text == c.entry; });
        EXPECT_EQ(entry != placed.end() ? std::optional{entry->item.anchor} : std::nullopt,
                  c.anchor)
            << c.name;
        if (entry != placed.end()) {
            // Still on the entry's line, next to its point.
            EXPECT_DOUBLE_EQ(entry->y, 50) << c.name;
            EXPECT_NEAR(entry->item.anchor == Anchor::end ? entry->right : entry->left, 100, 10)
                << c.name;
        }
    }
}

/// Whether the box crosses the segment from (x0, y0) to (x1, y1), sampled every tenth of a
/// pixel: an independent check of the placer's own clipping.
bool crosses(const Placed& p, double x0, double y0, double x1, double y1) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(length * 10));
    for (int k = 0; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        const double x = x0 + t * (x1 - x0);
        const double y = y0 + t * (y1 - y0);
        if (x >= p.left && x <= p.right && y >= p.top && y <= p.bottom) {
            return true;
        }
    }
    return false;
}

TEST(VizuLabels, LabelsStandOffTheStrokes) {
    // At font 10 (6 px a character, gap 2) a label at a point of a leg lies on the leg that
    // goes on from the point; it moves beside the point, off every stroke, and is never lost.
    struct Stroke {
        double x0, y0, x1, y1;
        Style style;
        bool dashed;
    };
    struct Case {
        const char* name;
        std::vector<Stroke> strokes;
        std::vector<VizuDraw::Item> labels;
        bool clear; // every label off the strokes that a label must not lie on
    };
    const auto at = [](double x, double y, const char* text, Anchor anchor = Anchor::start) {
        return VizuDraw::text(x, y, text, 3, Style::ink, false, anchor);
    };
    const Case cases[] = {
        {"a leg going down to the right through a distance label",
         {{100, 40, 180, 120, Style::route, false}},
         {at(104, 56, "1 444 ft")},
         true},
        {"a leg going up to the right",
         {{100, 120, 180, 40, Style::routeOut, false}},
         {at(104, 116, "1 634 ft")},
         true},
        {"two legs from one point, labels of both ends",
         {{60, 60, 160, 60, Style::route, false}, {160, 60, 160, 160, Style::turn, false}},
         {at(64, 56, "387 ft"), at(164, 56, "Target", Anchor::start)},
         true},
        {"the north arrow's stem under its letter",
         {{270, 54, 270, 16, Style::ink, false}},
         {at(270, 24, "N", Anchor::middle)},
         true},
        // The bold letter cut by the view's top moves down a line, where the stem is: it goes
        // beside the stem instead.
        {"the north arrow's letter at the top of the view",
         {{270, 54, 270, 14, Style::ink, false}},
         {VizuDraw::text(270, 10, "N", 3, Style::ink, true, Anchor::middle)},
         true},
        {"passages and dashed guides are no obstacle",
         {{100, 40, 180, 120, Style::muted, false}, {110, 0, 110, 200, Style::turn, true}},
         {at(104, 56, "1 444 ft")},
         false},
    };
    for (const auto& c : cases) {
        Drawing d{300, 200, {}, {}};
        for (const auto& s : c.strokes) {
            d.items.push_back(VizuDraw::line(s.x0, s.y0, s.x1, s.y1, s.style, 2, s.dashed));
        }
        d.items.insert(d.items.end(), c.labels.begin(), c.labels.end());
        const auto placed = layout(d, 1, 0, 0, 10, 300, 200, 2, {});
        ASSERT_EQ(placed.size(), c.labels.size()) << c.name; // none lost
        EXPECT_TRUE(overlapping(placed).empty()) << c.name;
        for (const auto& p : placed) {
            bool crossed = false;
            for (const auto& s : c.strokes) {
                crossed = crossed || crosses(p, s.x0, s.y0, s.x1, s.y1);
            }
            if (c.clear) {
                EXPECT_FALSE(crossed) << c.name << ": " << p.item.text;
                // Still beside its own point: within a label's height and width of it.
                const auto own = std::find_if(c.labels.begin(), c.labels.end(),
                                              [&](const auto& l) { return l.text == p.item.text; });
                EXPECT_LT(std::abs(p.y - own->pts[1]), 2 * 13.1) << c.name;
            } else {
                // Left where the drawing put it.
                EXPECT_EQ(p.item, c.labels.front()) << c.name;
            }
        }
    }
    // With no spot off the stroke in the view, the label keeps its own rather than vanish.
    Drawing tight{60, 20, {VizuDraw::line(0, 10, 60, 10, Style::route, 2, false)}, {}};
    tight.items.push_back(VizuDraw::text(4, 14, "12 ft", 3, Style::ink, false, Anchor::start));
    const auto kept = layout(tight, 1, 0, 0, 10, 60, 20, 1, {});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().item, tight.items.back());
}

TEST(VizuLabels, PinnedFiguresComeFirstAndKeepTheirLine) {
    // At font 10 (6 px a character, gap 2) an axis figure and a label drawn on it: the figure
    // is always drawn, on its own line, and whatever comes after keeps off it.
    const auto figure = [](double x, double y, const char* text, Anchor anchor) {
        VizuDraw::Item item = VizuDraw::text(x, y, text, 3, Style::muted, false, anchor);
        item.pinned = true;
        return item;
    };
    struct Case {
        const char* name;
        std::vector<VizuDraw::Item> items;
        std::function<bool(const VizuDraw::Item&)> force;
        Texts placed;
    };
    const auto forceAll = [](const VizuDraw::Item&) { return true; };
    const Case cases[] = {
        {"the far end's bold name moves off the figure",
         {VizuDraw::text(200, 80, "Target", 3, Style::ink, true, Anchor::end),
          figure(200, 84, "1 000 ft", Anchor::end)},
         {},
         {"1 000 ft", "Target"}},
        {"a plain name on a figure is dropped",
         {label(150, 80, "P4", Style::ink), figure(160, 80, "500 ft", Anchor::middle)},
         {},
         {"500 ft"}},
        {"a turn or a forced label yields too",
         {label(150, 80, "T6", Style::turn), label(152, 80, "B", Style::ink),
          figure(160, 80, "500 ft", Anchor::middle)},
         forceAll,
         {"500 ft"}},
        {"two figures meeting at a corner: the later slides along its line",
         {figure(62, 70, "150 ft", Anchor::end), figure(70, 80, "0 ft", Anchor::middle)},
         {},
         {"150 ft", "0 ft"}},
    };
    for (const auto& c : cases) {
        const Drawing d{300, 100, c.items, {}};
        const auto placed = layout(d, 1, 0, 0, 10, 300, 100, 2, c.force);
        EXPECT_EQ(placedTexts(placed), c.placed) << c.name;
        EXPECT_TRUE(overlapping(placed).empty()) << c.name;
        for (const auto& p : placed) {
            if (!p.item.pinned) {
                continue;
            }
            const auto own = std::find_if(c.items.begin(), c.items.end(),
                                          [&](const auto& i) { return i.text == p.item.text; });
            EXPECT_DOUBLE_EQ(p.y, own->pts[1]) << c.name << ": " << p.item.text;
        }
    }
    // A figure whose tick is in the view but whose box is cut by its top edge moves down just
    // enough to show whole; one whose tick is out of the view is not drawn.
    const Drawing cut{
        300, 100, {figure(40, 6, "0 m", Anchor::end), figure(40, -2, "0 m", Anchor::end)}, {}};
    const auto shown = layout(cut, 1, 0, 0, 10, 300, 100, 2, {});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_DOUBLE_EQ(shown.front().top, 0);
    EXPECT_DOUBLE_EQ(shown.front().right, 42);
}

TEST(VizuLabels, NoLabelLiesUnderAControlLaidOverTheView) {
    // The chart's "0 m" figure sat under its zoom button. At font 10 (6 px a character, gap 2) a
    // 26 px button in the bottom-left corner of a 300 × 100 view: a figure under it slides along
    // its line off it, an unpinned label keeps off it, and the button is no label of the answer.
    VizuDraw::Item figure = VizuDraw::text(10, 90, "0 m", 3, Style::muted, false, Anchor::start);
    figure.pinned = true;
    const Drawing d{300, 100, {figure, label(8, 80, "Entry", Style::ink)}, {}};
    const std::vector<Rect> controls{{6, 68, 26, 26}, {6, 38, 26, 26}};
    const auto free = layout(d, 1, 0, 0, 10, 300, 100, 2, {});
    ASSERT_FALSE(free.empty());
    const auto placed = layout(d, 1, 0, 0, 10, 300, 100, 2, {}, {}, controls);
    const auto overlapsControl = [&](const Placed& p) {
        return std::ranges::any_of(controls, [&](const Rect& r) {
            return p.left < r.x + r.w && r.x < p.right && p.top < r.y + r.h && r.y < p.bottom;
        });
    };
    EXPECT_TRUE(std::ranges::any_of(free, overlapsControl)) << "the case no longer meets a control";
    ASSERT_FALSE(placed.empty());
    for (const auto& p : placed) {
        EXPECT_FALSE(overlapsControl(p)) << p.item.text;
        EXPECT_FALSE(p.item.text.empty()) << "a control came back as a label";
    }
    const auto zero =
        std::ranges::find_if(placed, [](const Placed& p) { return p.item.text == "0 m"; });
    ASSERT_NE(zero, placed.end()) << "the figure is still drawn";
    EXPECT_DOUBLE_EQ(zero->y, 90) << "on its own line";
    EXPECT_GE(zero->left, 32);
}

TEST(VizuLabels, BoxUsesScalePanAnchorAndUtf16Length) {
    auto item =
        VizuDraw::text(10, 20, "\xc3\xa9\xf0\x9f\x98\x80", 3, Style::ink, false, Anchor::middle);
    const Placed p = box(item, 2, 5, 7, 10, 1);
    // Three UTF-16 units: width 18, centred on x = 25.
    EXPECT_DOUBLE_EQ(p.x, 25);
    EXPECT_DOUBLE_EQ(p.y, 47);
    EXPECT_DOUBLE_EQ(p.left, 15);
    EXPECT_DOUBLE_EQ(p.right, 35);
    EXPECT_DOUBLE_EQ(p.top, 36);
    EXPECT_DOUBLE_EQ(p.bottom, 51);
}

TEST(VizuLabels, TouchingBoxesDoNotOverlap) {
    const auto at = [](double left, double top) {
        return Placed{{}, 0, 0, left, top, left + 10, top + 10};
    };
    EXPECT_TRUE(overlapping({at(0, 0), at(10, 0), at(0, 10)}).empty());
    const auto three = overlapping({at(0, 0), at(5, 5), at(2, 2)});
    EXPECT_EQ(three, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {0, 2}, {1, 2}}));
}

TEST(VizuLabels, ShownUsesGapThreeAndViewsOfAtLeastOne) {
    const Drawing d{100, 100, {label(10, 20, "A", Style::ink), label(30, 20, "B", Style::ink)}, {}};
    EXPECT_EQ(shown(d, 1, 10, 100, 100), 2u);
    EXPECT_EQ(shown(d, 1, 10, -5, 0), 0u);
}

TEST(VizuLabels, OverlayRect) {
    const double nan = std::nan("");
    struct Case {
        const char* name;
        Rect preferred;
        std::vector<Rect> occupied;
        std::optional<Rect> result;
    };
    const Case cases[] = {
        {"free place kept", {20, 30, 40, 10}, {}, Rect{20, 30, 40, 10}},
        {"clamped into view", {-10, 95, 40, 10}, {}, Rect{2, 88, 40, 10}},
        {"below when occupied", {20, 30, 40, 10}, {{20, 30, 5, 5}}, Rect{20, 42, 40, 10}},
        {"above when below blocked",
         {20, 30, 40, 10},
         {{20, 30, 5, 5}, {20, 50, 5, 5}},
         Rect{20, 18, 40, 10}},
        {"touching occupied is free", {20, 30, 40, 10}, {{20, 42, 5, 5}}, Rect{20, 30, 40, 10}},
        {"wider than view", {0, 0, 97, 10}, {}, std::nullopt},
        {"not a number", {nan, 0, 10, 10}, {}, std::nullopt},
        {"no room anywhere", {20, 30, 40, 10}, {{0, 0, 100, 100}}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(overlayRect(c.preferred, 100, 100, c.occupied, 2), c.result) << c.name;
    }
    EXPECT_FALSE(overlayRect({0, 0, 10, 10}, 100, 100, {}, -1));
}

TEST(VizuLabelMerge, GroupsCloseLabels) {
    using VizuLabelMerge::labels;
    struct Case {
        const char* name;
        std::vector<double> distances;
        std::vector<double> depths;
        std::vector<std::string> labels;
        double xSpan, ySpan, dx, dy;
        std::vector<std::string> out;
    };
    const Case cases[] = {
        {"repeats dropped, joined on first",
         {0, 1, 2},
         {10, 10, 11},
         {"A", "  A ", "B"},
         1,
         1,
         5,
         5,
         {"A \u00b7 B", "", ""}},
        {"empty first label", {0, 1}, {10, 10}, {"", "B"}, 1, 1, 5, 5, {"", "B"}},
        {"far apart", {0, 100}, {10, 10}, {"A", "B"}, 1, 1, 5, 5, {"A", "B"}},
        {"span scales tolerance",
         {0, 40},
         {10, 10},
         {"A", "B"},
         100,
         1,
         0.5,
         5,
         {"A \u00b7 B", ""}},
        {"closeness measured to the first member only",
         {0, 4, 8},
         {0, 0, 0},
         {"A", "B", "C"},
         1,
         1,
         5,
         5,
         {"A \u00b7 B", "", "C"}},
        {"all empty", {0, 1}, {0, 0}, {" ", ""}, 1, 1, 5, 5, {"", ""}},
        {"nothing", {}, {}, {}, 1, 1, 5, 5, {}},
        {"fewer positions than labels", {0}, {0}, {"A", "B", "C"}, 1, 1, 5, 5, {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(labels(c.distances, c.depths, c.labels, c.xSpan, c.ySpan, c.dx, c.dy), c.out)
            << c.name;
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_labels_test_cpp
