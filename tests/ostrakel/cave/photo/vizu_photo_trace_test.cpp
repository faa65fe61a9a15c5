// Following the drawn line of a map image between two taps, and simplifying the path.
#include "ostrakel/cave/photo/vizu_photo_trace.hpp"

#include "tests/ostrakel/cave/photo/vizu_photo_image_fixture.hpp"

#include "ostrakel/util/cancellation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ostrakel_tests::vizu_photo_trace_test_cpp {

using namespace ostrakel;
using test::drawLine;
using test::paper;
using VizuPhotoPlan::Gray;
using VizuPhotoPlan::Px;

// A refusal is an empty result. Taps are rounded to whole pixels: (40.4, 30.2) is the pixel (40,
// 30), 99.6 becomes column 100 where the last one is 99, and -0.6 becomes row -1.
TEST(VizuPhotoTrace, RefusesWhatCannotBeALeg) {
    Gray image = paper(100, 60);
    drawLine(image, 10, 30, 90, 30);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Px from;
        Px to;
    } cases[] = {
        {"same pixel", {40, 30}, {40.4, 30.2}},
        {"one pixel apart", {40, 30}, {41, 30}},
        {"goal rounds past the right edge", {40, 30}, {99.6, 30}},
        {"start above the image", {40, -0.6}, {80, 30}},
        {"not finite", {nan, 30}, {80, 30}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(VizuPhotoTrace::trace(image, c.from, c.to)) << c.name;
    }
    const Gray uniform = paper(100, 60, 128);
    EXPECT_FALSE(VizuPhotoTrace::trace(uniform, {10, 30}, {90, 30})) << "no dark pixel";
    // 100 × 60 needs 6000 bytes and this copy has 5999, so rows and columns can't be trusted to
    // find a byte.
    Gray broken = image;
    broken.px.pop_back();
    EXPECT_FALSE(VizuPhotoTrace::trace(broken, {10, 30}, {90, 30})) << "sizes without bytes";
}

TEST(VizuPhotoTrace, StraightLineComesBackAsItsTwoEnds) {
    Gray image = paper(120, 80);
    drawLine(image, 10, 20, 110, 60);
    // The path begins at the pixel (10, 20), not at the tap (10.2, 19.8). The staircase of pixels
    // between the ends is simplified away.
    const auto path = VizuPhotoTrace::trace(image, {10.2, 19.8}, {110, 60});
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, (std::vector<Px>{{10, 20}, {110, 60}}));
    // On this line y grows by 0.4 per column, so it passes (40, 32) and, at 32.8 rounded, (42,
    // 33). The ends are √5 ≈ 2.24 apart.
    const auto close = VizuPhotoTrace::trace(image, {40, 32}, {42, 33});
    ASSERT_TRUE(close) << "just over two pixels apart along the line";
    EXPECT_EQ(*close, (std::vector<Px>{{40, 32}, {42, 33}}));
}

TEST(VizuPhotoTrace, RightAngleKeepsTheCorner) {
    Gray image = paper(120, 120);
    drawLine(image, 20, 20, 90, 20);
    drawLine(image, 90, 20, 90, 100);
    const auto path = VizuPhotoTrace::trace(image, {20, 20}, {90, 100});
    ASSERT_TRUE(path);
    ASSERT_EQ(path->size(), 3u);
    EXPECT_EQ(path->front(), (Px{20, 20}));
    EXPECT_EQ(path->back(), (Px{90, 100}));
    // The path may cut across the angle, so the middle point can miss the corner by one diagonal
    // pixel step.
    EXPECT_LE(std::hypot((*path)[1].x - 90, (*path)[1].y - 20), std::sqrt(2.0) + 1e-9);
}

/// A pen stroke `radius` pixels either side of the line.
void drawStroke(Gray& image, double x0, double y0, double x1, double y1, int radius) {
    // Draws the whole line once for each whole-pixel offset inside a disc, which also rounds the
    // ends. Radius 2 gives 13 offsets.
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy <= radius * radius) {
                drawLine(image, x0 + dx, y0 + dy, x1 + dx, y1 + dy);
            }
        }
    }
}

/// A thick line through `corners`, each inner corner drawn round with `bend` pixels of radius,
/// as a pen draws a passage's turn.
void drawRounded(Gray& image, const std::vector<Px>& corners, double bend, int radius) {
    // Collects a polyline first and inks it afterwards, so straight parts and bends get the same
    // stroke. The list must not be empty, and neighbouring corners must differ, or la or lb is
    // zero in the divisions below.
    std::vector<Px> outline{corners.front()};
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const Px a = corners[i - 1];
        const Px c = corners[i];
        const Px b = corners[i + 1];
        const double la = std::hypot(a.x - c.x, a.y - c.y);
        const double lb = std::hypot(b.x - c.x, b.y - c.y);
        // A bend starts and ends `bend` pixels from its corner along the legs. For the corner
        // (300, 30) after (20, 30) with a bend of 40, la is 280 and `in` is (260, 30); the next
        // corner (300, 260) puts `out` at (300, 70).
        const Px in{c.x + (a.x - c.x) * bend / la, c.y + (a.y - c.y) * bend / la};
        const Px out{c.x + (b.x - c.x) * bend / lb, c.y + (b.y - c.y) * bend / lb};
        // A quadratic curve from `in` to `out` with the corner as its control point.
        for (int k = 0; k <= 16; ++k) {
            // t = 0 gives `in` and t = 1 gives `out`, so the curve joins the legs without a gap.
            // In the same example t = 0.5 gives (290, 40), about 14 pixels from the corner.
            const double t = k / 16.0;
            outline.push_back({(1 - t) * (1 - t) * in.x + 2 * t * (1 - t) * c.x + t * t * out.x,
                               (1 - t) * (1 - t) * in.y + 2 * t * (1 - t) * c.y + t * t * out.y});
        }
    }
    outline.push_back(corners.back());
    for (std::size_t i = 1; i < outline.size(); ++i) {
        drawStroke(image, outline[i - 1].x, outline[i - 1].y, outline[i].x, outline[i].y, radius);
    }
}

TEST(VizuPhotoTrace, EachRoundedCornerOfAPenLineIsOnePoint) {
    struct Case {
        const char* name;
        std::vector<Px> corners;
        double bend;
        int radius;
    };
    const Case cases[] = {
        {"a zigzag with wide bends", {{20, 30}, {300, 30}, {300, 260}, {560, 260}}, 40, 3},
        {"a sharp turn with a tight bend", {{20, 30}, {400, 60}, {250, 260}}, 15, 2},
        {"an obtuse turn", {{20, 200}, {260, 200}, {520, 60}}, 60, 3},
    };
    for (const auto& c : cases) {
        Gray image = paper(600, 300);
        drawRounded(image, c.corners, c.bend, c.radius);
        const auto path = VizuPhotoTrace::trace(image, c.corners.front(), c.corners.back());
        ASSERT_TRUE(path) << c.name;
        std::string got;
        for (const auto& p : *path) {
            got += " (" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
        }
        // A wrong count ends the test here, because the loop below reads the path by the corner's
        // index.
        ASSERT_EQ(path->size(), c.corners.size()) << c.name << got;
        // The curve's middle is at most bend / 2 from the corner, a quarter of `bend` towards each
        // end; stroke radius and two pixels are added. The zigzag is allowed 40 · 0.5 + 3 + 2 = 25
        // pixels.
        for (std::size_t i = 1; i + 1 < c.corners.size(); ++i) {
            // The point stands on the bend, no farther from the drawn corner than the bend's
            // middle lies.
            EXPECT_LE(std::hypot((*path)[i].x - c.corners[i].x, (*path)[i].y - c.corners[i].y),
                      c.bend * 0.5 + c.radius + 2)
                << c.name << " corner " << i;
        }
    }
    // A short leg between two long ones is a real leg, not a rounded corner.
    Gray step = paper(600, 200);
    drawLine(step, 20, 50, 280, 50);
    drawLine(step, 280, 50, 280, 120);
    drawLine(step, 280, 120, 560, 120);
    const auto stepped = VizuPhotoTrace::trace(step, {20, 50}, {560, 120});
    ASSERT_TRUE(stepped);
    EXPECT_EQ(stepped->size(), 4u);
    // The merge alone: a bend's points meet at the corner; a turn back and a jog stay.
    struct Merge {
        const char* name;
        std::vector<Px> points;
        std::vector<Px> merged;
    };
    // The long legs around a bend are extended until they meet: y = 0 and x = 300 cross at (300,
    // 0), which replaces three points. In the other two cases the long legs are parallel, so they
    // have no crossing to merge into.
    const Merge merges[] = {
        {"a bend",
         {{0, 0}, {280, 0}, {296, 4}, {300, 20}, {300, 300}},
         {{0, 0}, {300, 0}, {300, 300}}},
        {"a turn back",
         {{0, 0}, {300, 0}, {300, 50}, {0, 50}},
         {{0, 0}, {300, 0}, {300, 50}, {0, 50}}},
        {"a jog",
         {{0, 0}, {300, 0}, {310, 40}, {600, 40}},
         {{0, 0}, {300, 0}, {310, 40}, {600, 40}}},
    };
    for (const auto& m : merges) {
        EXPECT_EQ(VizuPhotoTrace::mergeBends(m.points), m.merged) << m.name;
    }
}

TEST(VizuPhotoTrace, RefusesALineThatRunsFarAround) {
    // A hairpin: ten pixels apart as the crow flies, 48 along the line.
    Gray image = paper(120, 100);
    // The drawn way is 19 + 10 + 19 = 48 pixels, 4.8 times the direct distance. Both taps lie on
    // ink, so the detour is the reason to refuse.
    drawLine(image, 50, 50, 50, 31);
    drawLine(image, 50, 31, 60, 31);
    drawLine(image, 60, 31, 60, 50);
    EXPECT_FALSE(VizuPhotoTrace::trace(image, {50, 50}, {60, 50}));
    // The same leg along a drawn line that goes straight across is traced.
    drawLine(image, 50, 50, 60, 50);
    EXPECT_TRUE(VizuPhotoTrace::trace(image, {50, 50}, {60, 50}));
}

TEST(VizuPhotoTrace, RefusesToCrossBlankPaper) {
    Gray image = paper(120, 80);
    drawLine(image, 10, 40, 40, 40);
    drawLine(image, 80, 40, 110, 40);
    // Both taps are on drawn pixels; the refusal comes from the paper between columns 40 and 80.
    EXPECT_FALSE(VizuPhotoTrace::trace(image, {10, 40}, {110, 40})) << "a 40 pixel gap";
}

TEST(VizuPhotoTrace, RouteFallsBackToStraightLegsAndListsThem) {
    Gray image = paper(120, 120);
    drawLine(image, 20, 20, 80, 20);
    const std::vector<Px> taps{{20.3, 20.2}, {80, 20}, {80, 80}};
    const auto route = VizuPhotoTrace::traceRoute(image, taps);
    // The taps stay as given, while trace alone would return the pixel (20, 20) for the first. The
    // leg without a line adds its straight end, so the route still reaches the last tap.
    EXPECT_EQ(route.route, (std::vector<Px>{{20.3, 20.2}, {80, 20}, {80, 80}}));
    // 2 is the index of the tap that ends the failed leg.
    EXPECT_EQ(route.failed, std::vector<int>{2});

    const std::vector<Px> single{{5.5, 6.5}};
    const auto one = VizuPhotoTrace::traceRoute(image, single);
    EXPECT_EQ(one.route, single);
    EXPECT_TRUE(one.failed.empty());
    EXPECT_TRUE(VizuPhotoTrace::traceRoute(image, {}).route.empty());
}

TEST(VizuPhotoTrace, SimplifyKeepsOnlyPointsBeyondTheTolerance) {
    const std::vector<Px> straight{{0, 0}, {1, 1}, {2, 2}, {5, 5}, {9, 9}};
    EXPECT_EQ(VizuPhotoTrace::simplify(straight, 3), (std::vector<Px>{{0, 0}, {9, 9}}));
    // The middle point is exactly 3 from the chord y = 0 and is dropped; at 3.01 it is kept.
    const std::vector<Px> onTolerance{{0, 0}, {5, 3}, {10, 0}};
    EXPECT_EQ(VizuPhotoTrace::simplify(onTolerance, 3).size(), 2u);
    const std::vector<Px> beyond{{0, 0}, {5, 3.01}, {10, 0}};
    EXPECT_EQ(VizuPhotoTrace::simplify(beyond, 3), beyond);
    const std::vector<Px> loop{{0, 0}, {4, 0}, {0, 0.5}};
    EXPECT_EQ(VizuPhotoTrace::simplify(loop, 3), loop) << "closed chord: distance from its start";
    const std::vector<Px> two{{0, 0}, {1, 7}};
    EXPECT_EQ(VizuPhotoTrace::simplify(two, 3), two);
}

TEST(VizuPhotoTrace, StopsWhenItsRunIsCancelled) {
    Gray image = paper(1500, 1000);
    drawLine(image, 10, 500, 1490, 500);
    CancellationSource source;
    source.cancel();
    // trace takes no token as an argument, so this scope must be alive during the call. A
    // cancelled run throws, since an empty result would read as a line that could not be followed.
    const CancellationToken::Scope scope(source.token());
    EXPECT_THROW(VizuPhotoTrace::trace(image, {10, 500}, {1490, 500}), CancellationError);
}

} // namespace ostrakel_tests::vizu_photo_trace_test_cpp
