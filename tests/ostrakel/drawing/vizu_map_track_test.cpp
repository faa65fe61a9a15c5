// The map pieces that read a calculated dive's time track: the cylinder state at a minute, the
// stage-drop labels with their pressures, the red stretch, the turn diamond and the diver.
#include "ostrakel/drawing/vizu_map.hpp"

#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/text/digit_groups.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::vizu_map_track_test_cpp {

namespace {

using namespace ostrakel;
namespace fx = ostrakel::testing;
using VizuDraw::Item;
using VizuDraw::Kind;
using VizuDraw::Style;

// Returns the label of the first mark in stage style, or an empty string if the marks hold none. A
// null track asks for the map without calculated data, and an empty minute for a map that shows no
// particular moment.
std::string dropLabel(const PlanInput& input, const Vizu::VizuResult& result,
                      const VizuTrack* track, std::optional<double> atMin) {
    for (const auto& m : VizuMap::marks(input, result, track, atMin, false)) {
        if (m.style == Style::stage) {
            return m.label;
        }
    }
    return "";
}

TEST(VizuMapTrack, StageStateAndDropLabels) {
    tests::ScopedLanguage en("en");
    tests::ScopedUnits metric(UnitSystem::metric);
    const PlanInput input = fx::ocLineWithStage();
    const auto result = fx::calculated(input);
    const auto track = VizuTrack::of(result);
    ASSERT_TRUE(track);
    ASSERT_EQ(track->stages().size(), 1u);
    const auto& line = track->stages()[0];
    ASSERT_GE(line.dropPoint, 0);
    // Strict order is needed for the sample times below: the midpoint between drop and pickup must
    // fall while the stage is lying on the line.
    ASSERT_LT(line.dropMin, line.pickupMin);

    // Both sample times come from the track itself, so the test holds whatever minutes the engine
    // works out for the fixture.
    const double before = line.dropMin / 2;
    const double between = (line.dropMin + line.pickupMin) / 2;
    const auto lying = track->at(between);
    // Guards the indexing that follows; the cast is there because the line's cylinder index is
    // signed.
    ASSERT_GT(lying.cylinders.size(), static_cast<std::size_t>(line.cylinder));
    const auto& stage = lying.cylinders[static_cast<std::size_t>(line.cylinder)];
    EXPECT_EQ(stage.stage, line.stage);
    EXPECT_EQ(stage.leftAt, line.dropPoint);
    // Until the drop the same cylinder has no resting point, so `leftAt` is empty rather than some
    // default index.
    EXPECT_FALSE(track->at(before).cylinders[static_cast<std::size_t>(line.cylinder)].leftAt);
    EXPECT_LT(lying.cylinders[0].stage, 0) << "the back gas is no stage";
    EXPECT_TRUE(VizuMap::stageOnLine(*track, line.stage, line.dropPoint, between));
    EXPECT_FALSE(VizuMap::stageOnLine(*track, line.stage, line.dropPoint, before));
    EXPECT_DOUBLE_EQ(track->at(0).distanceM, 0);

    // The label without a track is the baseline: the expectations below add the arrow and a
    // pressure to it.
    const std::string plain = dropLabel(input, result, nullptr, std::nullopt);
    EXPECT_EQ(plain.find("\u2b07"), std::string::npos);
    const auto whole = [](double bar) { return Units::grouped(std::to_string(std::llround(bar))); };
    // With a track but no minute the label takes the pressure at the drop. With a minute it takes
    // the cylinder's pressure at that minute, read from the same state as `stage` above.
    EXPECT_EQ(dropLabel(input, result, &*track, std::nullopt),
              plain + " \u2b07" + whole(line.barAtDrop) + " bar");
    EXPECT_EQ(dropLabel(input, result, &*track, between),
              plain + " \u2b07" + whole(stage.bar) + " bar");
    // Before the drop no cylinder lies there: the state gives no pressure.
    EXPECT_EQ(dropLabel(input, result, &*track, before), plain);

    tests::ScopedUnits imperial(UnitSystem::imperial);
    // The bar figure is converted first and rounded after: 100.4 bar gives 1456 psi, while
    // rounding first would give 1450.
    EXPECT_EQ(dropLabel(input, result, &*track, std::nullopt),
              plain + " \u2b07" + whole(line.barAtDrop * 14.503773773020923) + " psi");
}

TEST(VizuMapTrack, RedStretchDiamondAndDiver) {
    const auto result = fx::calculated(fx::ocLine());
    const auto track = VizuTrack::of(result);
    ASSERT_TRUE(track && track->redFromM());
    const double redFrom = *track->redFromM();
    // The x of a place is the distance itself, so drawn points compare directly with metres. The y
    // is twice that, so swapped coordinates would show.
    const auto place = [](double d) { return std::pair{d, 2 * d}; };
    std::vector<Item> items;
    VizuMap::Labels labels;
    // The distances are passed out of order and include both ends of the 300 m line; the red
    // stretch must still come out sorted.
    VizuMap::trackLayers(&*track, 20.0, 300, {300, 0, 200, 100}, place, items, labels, 22);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].style, Style::danger);
    EXPECT_DOUBLE_EQ(items[0].size, 6);
    // Expected corners of the red stretch: its start, the listed distances beyond it, then the
    // end. A start at 150 m would give 150, 200 and 300.
    std::vector<double> along{redFrom};
    for (double d : {100.0, 200.0}) {
        // The small margin keeps a listed distance that coincides with the red start from being
        // expected twice.
        if (d > redFrom + 1e-6) {
            along.push_back(d);
        }
    }
    along.push_back(300);
    // Points are stored flat as x, y pairs, so three corners take six numbers and the x of corner
    // i sits at 2i.
    ASSERT_EQ(items[0].pts.size(), 2 * along.size());
    for (std::size_t i = 0; i < along.size(); ++i) {
        EXPECT_NEAR(items[0].pts[2 * i], along[i], 0.005) << i;
    }
    EXPECT_EQ(items[1].style, Style::turn);
    // Ten numbers are five points, one more than the diamond's four corners.
    EXPECT_EQ(items[1].pts.size(), 10u);
    // The engine's rule turn carries no label: the diver's ring follows.
    EXPECT_EQ(items[2], VizuDraw::circle(place(track->at(20).distanceM).first,
                                         place(track->at(20).distanceM).second, 10, Style::ink));
    EXPECT_EQ(items[3].style, Style::fill);
    EXPECT_TRUE(labels.rects.empty());

    // A red start at or beyond the end draws only the diver.
    items.clear();
    // Passing the red start itself as the end tests the boundary, where the stretch would have no
    // length. The diamond goes as well, which leaves two items.
    VizuMap::trackLayers(&*track, 20.0, redFrom, {}, place, items, labels, 22);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, Kind::circle);
}

} // namespace

} // namespace ostrakel_tests::vizu_map_track_test_cpp
