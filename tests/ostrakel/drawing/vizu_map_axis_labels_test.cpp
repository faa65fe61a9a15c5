// The section view's labels through the board's label placement: every tick keeps its figure,
// and no point or mark label is drawn over one or under a chosen point's ring, whatever the
// view's size and units.
#include "ostrakel/drawing/vizu_board_labels.hpp"
#include "ostrakel/drawing/vizu_labels.hpp"
#include "ostrakel/drawing/vizu_map.hpp"

#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/planning.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel_tests::vizu_map_axis_labels_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::testing;
using VizuDraw::Kind;
using VizuDraw::Style;
using VizuLabels::Placed;

// The four tests are strict, so boxes that only share an edge do not count as overlapping. Top is
// the smaller value here, as heights on the screen grow downwards.
bool overlaps(const Placed& a, const Placed& b) {
    return a.right > b.left && b.right > a.left && a.bottom > b.top && b.bottom > a.top;
}

// Each route is drawn once per language, unit system and layout, then placed into each view size.
// The pinned texts of the drawing are the reference: the same texts must come out of the
// placement, and no other label may touch them.
TEST(VizuMapAxisLabels, EveryTickFigureIsDrawnAndNoLabelCoversOne) {
    struct Route {
        const char* name;
        // Pairs of distance from the entry and depth, both in metres whatever unit system the view
        // shows.
        std::vector<std::pair<double, double>> line;
    };
    // The far end's label lands on the last distance figure; the entry's on the depth figures.
    const Route routes[] = {
        {"deep target at the far end", {{0, 0}, {150, 30}, {310, 42}}},
        {"target at the deepest point, halfway back up", {{0, 0}, {100, 45}, {200, 45}, {305, 20}}},
        {"entry below the surface", {{0, 12}, {80, 30}, {161, 31}}},
        {"many points along a long line",
         {{0, 0},
          {60, 6},
          {120, 9},
          {180, 12},
          {240, 15},
          {300, 18},
          {360, 21},
          {420, 24},
          {480, 27},
          {540, 30},
          {600, 33},
          {620, 36}}},
    };
    // The size of the view and the font are in screen units, not in the drawing's own, so a small
    // view shrinks the drawing but leaves the text at fontPx.
    struct View {
        double w, h, fontPx;
    };
    // The board's sizes, down to a wide strip that shows the tall layout small.
    const View views[] = {{560, 360, 11},  {760, 420, 11},  {1000, 440, 11},
                          {1500, 620, 17}, {1140, 300, 11}, {800, 260, 13}};
    const std::pair<const char*, UnitSystem> systems[] = {{"metric", UnitSystem::metric},
                                                          {"imperial", UnitSystem::imperial}};
    // A result without a calculated plan is enough, because the grid, figures and point labels
    // asked for here come from the input's line. It also keeps stops and result marks out of the
    // label count.
    const Vizu::VizuResult none{.plan = Planning::failure(caveInput({{0, 0}}), "none"),
                                .input = caveInput({{0, 0}})};
    for (const char* language : {"en", "ru"}) {
        // The language and the units must be set before the section is built, since the figures
        // are turned into text at that moment and only copied afterwards.
        tests::ScopedLanguage scopedLanguage(language);
        for (const auto& [unitName, system] : systems) {
            tests::ScopedUnits units(system);
            for (const auto& route : routes) {
                for (const bool tall : {false, true}) {
                    const auto section = VizuMap::section(caveInput(route.line), none, nullptr,
                                                          std::nullopt, tall, false);
                    // A failed assertion leaves the whole test, so the dereference that follows is
                    // reached only with a section in hand.
                    ASSERT_TRUE(section);
                    const VizuDraw::Drawing& drawing = section->first;
                    // One figure for each grid line, and each figure pinned where it stands.
                    const auto grid = std::count_if(
                        drawing.items.begin(), drawing.items.end(),
                        [](const VizuDraw::Item& i) { return i.style == Style::grid; });
                    // Kept as copies in the drawing's units, taken before any placement, so that
                    // they can serve as the expected figures for every view.
                    std::vector<VizuDraw::Item> ticks;
                    for (const auto& item : drawing.items) {
                        if (item.kind == Kind::text && item.pinned) {
                            ticks.push_back(item);
                        }
                    }
                    for (const auto& view : views) {
                        const std::string name =
                            fmt::format("{} {} {}{}, {}x{}", language, unitName, route.name,
                                        tall ? " (tall)" : "", view.w, view.h);
                        // The count is cast because count_if returns a signed number. Neither side
                        // depends on the view; the check stands here so that a failure can carry
                        // the full case name.
                        ASSERT_EQ(static_cast<std::ptrdiff_t>(ticks.size()), grid) << name;
                        // As the board fits a drawing: scaled to the view, centred.
                        const double s = std::min(view.w / drawing.width, view.h / drawing.height);
                        // One factor for both directions leaves spare room on one side, split
                        // evenly here. A drawing of 1000 by 440 in the 560 by 360 view gets s =
                        // min(0.56, 0.818) = 0.56, so panX is 0 and panY is (360 - 246.4) / 2 =
                        // 56.8.
                        const double panX = (view.w - drawing.width * s) / 2;
                        const double panY = (view.h - drawing.height * s) / 2;
                        // Stacking comes first and its result, not the raw drawing, goes to the
                        // layout. Both calls need the same scale, offsets and font, or the labels
                        // would be arranged for one view and placed in another.
                        const auto stacked =
                            VizuBoardLabels::stacked(drawing, s, panX, panY, view.fontPx, view.w);
                        const auto placed = VizuLabels::layout(stacked, s, panX, panY, view.fontPx,
                                                               view.w, view.h, 3, {});
                        std::vector<Placed> figures;
                        for (const auto& p : placed) {
                            if (p.item.pinned) {
                                figures.push_back(p);
                            }
                        }
                        std::vector<std::string> wanted;
                        std::vector<std::string> drawn;
                        for (const auto& t : ticks) {
                            wanted.push_back(t.text);
                        }
                        for (const auto& f : figures) {
                            drawn.push_back(f.item.text);
                        }
                        // Placement may return labels in another order than the drawing holds
                        // them, so both lists are sorted first. Comparing lists rather than sets
                        // means that a text standing on both axes has to be drawn twice.
                        std::ranges::sort(wanted);
                        std::ranges::sort(drawn);
                        EXPECT_EQ(drawn, wanted) << name;
                        for (const auto& p : placed) {
                            // Figures are not compared with each other, or with themselves, which
                            // would always overlap. Only the labels that the layout is free to
                            // move are held against them.
                            if (p.item.pinned) {
                                continue;
                            }
                            for (const auto& f : figures) {
                                EXPECT_FALSE(overlaps(p, f)) << name << ": \"" << p.item.text
                                                             << "\" over \"" << f.item.text << "\"";
                            }
                        }
                        // The far end's name is still drawn, beside the figures rather than on
                        // them.
                        const std::string target = caveInput(route.line)
                                                       .vizu->pointName(static_cast<std::ptrdiff_t>(
                                                           route.line.size() - 1));
                        // Without this check a layout that dropped every crowded label would pass.
                        // The whole text has to match, so the name must survive as an item of its
                        // own, neither shortened nor joined to its distance.
                        EXPECT_TRUE(std::ranges::any_of(placed, [&](const Placed& p) {
                            return p.item.text == target;
                        })) << name;
                    }
                }
            }
        }
    }
}

// Every point takes its turn as the chosen one, and the layout is run again with that point's ring
// as a box to keep clear of.
TEST(VizuMapAxisLabels, NoLabelLiesUnderTheChosenPointsRing) {
    // Short legs put each point's label (name and distance) close beside its neighbours' rings.
    const std::vector<std::vector<std::pair<double, double>>> routes = {
        {{0, 0}, {30, 6}, {60, 9}, {95, 12}, {130, 12}},
        {{0, 0}, {150, 30}, {310, 42}},
        {{0, 3}, {20, 21}, {40, 24}, {62, 30}, {80, 33}, {95, 36}},
    };
    const struct {
        double w, h, fontPx;
    } views[] = {{560, 360, 11}, {1000, 440, 11}, {800, 260, 13}};
    const Vizu::VizuResult none{.plan = Planning::failure(caveInput({{0, 0}}), "none"),
                                .input = caveInput({{0, 0}})};
    for (const char* language : {"en", "ru"}) {
        tests::ScopedLanguage scopedLanguage(language);
        for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
            tests::ScopedUnits units(system);
            // The routes have no names, so the index r is kept to tell them apart in a failure
            // message.
            for (std::size_t r = 0; r < routes.size(); ++r) {
                const auto section = VizuMap::section(caveInput(routes[r]), none, nullptr,
                                                      std::nullopt, false, false);
                ASSERT_TRUE(section);
                const auto& [drawing, geo] = *section;
                for (const auto& view : views) {
                    const double s = std::min(view.w / drawing.width, view.h / drawing.height);
                    const double panX = (view.w - drawing.width * s) / 2;
                    const double panY = (view.h - drawing.height * s) / 2;
                    // Stacking takes no ring, so one result per view serves all the points in the
                    // loop below.
                    const auto stacked =
                        VizuBoardLabels::stacked(drawing, s, panX, panY, view.fontPx, view.w);
                    for (const auto& pt : geo.points) {
                        // Geometry points are in the drawing's units. The ring is wanted on the
                        // screen, so the point goes through the same scale and offset as the
                        // labels: screen = pan + point * s.
                        const auto ring = VizuLabels::ringBox(panX + pt.x * s, panY + pt.y * s);
                        // Only the four edges are filled in, which is all that overlaps reads. The
                        // ring comes as a corner with width and height, hence the sums for right
                        // and bottom.
                        Placed ringBox;
                        ringBox.left = ring.x;
                        ringBox.top = ring.y;
                        ringBox.right = ring.x + ring.w;
                        ringBox.bottom = ring.y + ring.h;
                        const auto placed = VizuLabels::layout(stacked, s, panX, panY, view.fontPx,
                                                               view.w, view.h, 3, {}, {ring});
                        const std::string name =
                            fmt::format("{} {} route {} point {}, {}x{}", language,
                                        system == UnitSystem::imperial ? "ft" : "m", r, pt.index,
                                        view.w, view.h);
                        // Counts the labels that were really compared, because a layout that
                        // returned figures alone would otherwise pass with nothing checked.
                        std::size_t unpinned = 0;
                        for (const auto& p : placed) {
                            // The axis figures stay where they are even if a ring reaches them, so
                            // they are left out of this rule.
                            if (p.item.pinned) {
                                continue;
                            }
                            ++unpinned;
                            EXPECT_FALSE(overlaps(p, ringBox))
                                << name << ": \"" << p.item.text << "\" under the ring";
                        }
                        EXPECT_GT(unpinned, 0u) << name;
                    }
                }
            }
        }
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_map_axis_labels_test_cpp
