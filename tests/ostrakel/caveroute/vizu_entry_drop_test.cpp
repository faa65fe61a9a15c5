// Stages cached outside the entry: depths allowed by the gas, defaults, edits, errors and texts.
#include "ostrakel/cave/edit/vizu_entry_drop_edit.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"

#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_entry_drop_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

// Expected depths go through the same formatter as the texts under test, so the comparisons do not
// depend on how a depth is rounded or which unit is shown.
std::string depthText(double m) {
    return Units::format(m, UnitQuantity::depth);
}

/// Back gas 1; deco cylinders: 2 oxygen (switch 1.6 bar), 3 EAN50, 4 oxygen switched at 1.25
/// bar; 5 a bottom-role stage. Sea water; the entry 9 m deep.
PlanInput dropInput() {
    // Stage i hangs on cylinders[i + 1], as the back gas comes first: stage 0 is the 1.6 bar
    // oxygen, 1 the EAN50, 2 the 1.25 bar oxygen and 3 the bottom-role stage. The tests below pick
    // stages by these indexes.
    PlanInput input =
        inputOf({cylinderOf(1, GasRole::bottom), cylinderOf(2, GasRole::deco, Gas::oxygen, 7),
                 cylinderOf(3, GasRole::deco, Gas::nitrox(50), 7),
                 cylinderOf(4, GasRole::deco, Gas::oxygen, 7), cylinderOf(5, GasRole::bottom)},
                *caveInput({{0, 9}, {100, 20}, {200, 25}}).vizu);
    input.env = DiveEnvironment(0, WaterType::salt);
    input.cylinders[1].switchPpO2 = 1.6;
    input.cylinders[3].switchPpO2 = 1.25;
    // All four stages lie at P0, the entry, since only a stage dropped there can be cached
    // outside.
    input.vizu.mutate().stages = {stageOn(2, "P0"), stageOn(3, "P0"), stageOn(4, "P0"),
                                  stageOn(5, "P0")};
    return input;
}

const VizuStage& stage(const PlanInput& input, std::size_t i) {
    return input.vizu->stages[i];
}

TEST(VizuEntryDrop, DepthsAllowedByTheGas) {
    tests::ScopedLanguage english("en");
    const PlanInput input = dropInput();
    const Cylinder& o2 = input.cylinders[1];
    EXPECT_EQ(VizuEntryDrop::maxDepth(input, o2), 6);
    EXPECT_EQ(VizuEntryDrop::defaultDepth(input, o2), 6);
    // The range runs from a fixed 3 m to the depth the gas allows. It is a pair of numbers in
    // metres, whatever units the texts show.
    EXPECT_EQ(VizuEntryDrop::range(input, o2), std::make_pair(3.0, 6.0));

    const Cylinder& ean50 = input.cylinders[2];
    const double usable = VizuEntryDrop::maxDepth(input, ean50);
    EXPECT_GT(usable, 20);
    // A gas may have a usable range and still no default: the field is offered for EAN50, but the
    // depth has to be typed in.
    EXPECT_FALSE(VizuEntryDrop::defaultDepth(input, ean50));
    const auto field = VizuEntryDrop::field(input, stage(input, 1));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->minM, 3);
    EXPECT_EQ(field->maxM, usable);
    EXPECT_EQ(field->hint, VizuExtraText::text("ED_HINT", depthText(3), depthText(usable)));
    EXPECT_EQ(field->label, VizuExtraText::text("ED_FIELD", Units::label(UnitQuantity::depth)));

    // Oxygen switched at 1.25 bar may only be breathed to 2.7 m: no cache depth at all.
    const Cylinder& low = input.cylinders[3];
    // The range is empty because its upper end, 2.7 m, lies above its lower end, 3 m. The default
    // and the field then vanish with it.
    EXPECT_LT(VizuEntryDrop::maxDepth(input, low), 3);
    EXPECT_FALSE(VizuEntryDrop::range(input, low));
    EXPECT_FALSE(VizuEntryDrop::defaultDepth(input, low));
    EXPECT_FALSE(VizuEntryDrop::field(input, stage(input, 2)));
    PlanInput stored = input;
    // A stored depth of 3 m is the least a range can start at, and it is still refused, with the
    // text for a gas without a range. The text shows the 1.25 bar switch as 1.3, to one decimal.
    stored.vizu.mutate().stages[2].externalCacheDepthM = 3;
    EXPECT_EQ(VizuEntryDrop::stageError(stored, stage(stored, 2)),
              VizuExtraText::text("ED_NO_RANGE", "O2", "1.3", depthText(2.7), depthText(3)));
}

TEST(VizuEntryDrop, StageErrorsAtTheBounds) {
    tests::ScopedLanguage english("en");
    PlanInput input = dropInput();
    struct Case {
        // The bounds themselves pass, and so does a value a rounding error away: 2.9999999995 is
        // 5e-10 short of 3. A miss of 0.05 m, as with 6.05, is a real one and fails.
        double depth;
        bool ok;
    } cases[] = {{2.9999999995, true}, {3, true}, {6, true}, {6.05, false}, {2.9, false}};
    for (const auto& c : cases) {
        input.vizu.mutate().stages[0].externalCacheDepthM = c.depth;
        EXPECT_EQ(!VizuEntryDrop::stageError(input, stage(input, 0)).has_value(), c.ok) << c.depth;
    }
    // Every ordered comparison with NaN is false, so a check that only asks "below 3 or above 6"
    // would let it pass. It must be refused, and the text shows a dash in place of the depth.
    input.vizu.mutate().stages[0].externalCacheDepthM = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(VizuEntryDrop::stageError(input, stage(input, 0)),
              VizuExtraText::text("ED_RANGE", "O2", depthText(3), depthText(6), "1.6", "—"));
    // The other stages store no cache depth, so the error of the whole plan is the one of stage 0.
    EXPECT_EQ(VizuEntryDrop::error(input), VizuEntryDrop::stageError(input, stage(input, 0)));

    // A bottom-role stage, or a rebreather plan, may not wait outside.
    input.vizu.mutate().stages[0].externalCacheDepthM = 6;
    // Stage 0 is back at a valid 6 m, so the errors that follow can come only from the role of the
    // cylinder or from the breathing mode, not from the depth.
    input.vizu.mutate().stages[3].externalCacheDepthM = 6;
    EXPECT_EQ(VizuEntryDrop::stageError(input, stage(input, 3)),
              VizuExtraText::text("ED_ONLY_DECO"));
    EXPECT_FALSE(VizuEntryDrop::eligible(input, stage(input, 3)));
    // Stage 0 was fine a moment ago; the breathing mode alone makes it ineligible, and a depth
    // already stored turns into an error.
    input.settings.mode = BreathingMode::ccr;
    EXPECT_FALSE(VizuEntryDrop::eligible(input, stage(input, 0)));
    EXPECT_EQ(VizuEntryDrop::stageError(input, stage(input, 0)),
              VizuExtraText::text("ED_ONLY_DECO"));
}

TEST(VizuEntryDrop, PartialPressureWrittenInTheLanguage) {
    PlanInput input = dropInput();
    input.cylinders[2].switchPpO2 = 1.45;
    // 40 m is far too deep on purpose. EAN50 at 1.45 bar allows 1.45 / 0.5 = 2.9 bar in all,
    // roughly 19 m of water, so the error that quotes the partial pressure is certain to be
    // raised.
    input.vizu.mutate().stages[1].externalCacheDepthM = 40;
    {
        tests::ScopedLanguage english("en");
        // 1.45 is written with one decimal, as 1.5 in English and 1,5 in German. The text is made
        // anew by each call, so it follows the language in force at that moment.
        EXPECT_NE(VizuEntryDrop::stageError(input, stage(input, 1))->find("1.5"),
                  std::string::npos);
    }
    tests::ScopedLanguage german("de");
    EXPECT_NE(VizuEntryDrop::stageError(input, stage(input, 1))->find("1,5"), std::string::npos);
}

TEST(VizuEntryDrop, Traverse) {
    PlanInput input = dropInput();
    // A through-trip does not come back to its entry, so a stage left outside there could not be
    // picked up on the way out. No field is offered and a drop at the entry sets no default.
    input.vizu.mutate().routeKind = VizuRouteKind::traverse;
    EXPECT_FALSE(VizuEntryDrop::field(input, stage(input, 0)));
    const VizuStage dropped =
        VizuEntryDrop::onDrop(input, std::nullopt, stage(input, 0), *input.vizu);
    EXPECT_FALSE(dropped.externalCacheDepthM);
    // A depth stored before the route kind changed is reported as an error. legacyDefaults leaves
    // it in place: the plan comes back equal, with the 5 m still in it.
    input.vizu.mutate().stages[0].externalCacheDepthM = 5;
    EXPECT_EQ(VizuEntryDrop::stageError(input, stage(input, 0)),
              VizuExtraText::text("ED_TRAVERSE"));
    EXPECT_EQ(VizuEntryDrop::legacyDefaults(input), input);
}

TEST(VizuEntryDrop, OnDrop) {
    const PlanInput input = dropInput();
    const VizuPlan& cave = *input.vizu;
    VizuStage fresh = stage(input, 0);
    // The second argument is the stage as it was before the edit; nullopt means it is newly
    // placed. Such a stage gets the default depth of its gas, and both breathing flags are off, as
    // it waits outside the cave.
    const VizuStage dropped = VizuEntryDrop::onDrop(input, std::nullopt, fresh, cave);
    EXPECT_EQ(dropped.externalCacheDepthM, 6);
    EXPECT_FALSE(dropped.breatheIn);
    EXPECT_FALSE(dropped.breatheOut);

    VizuStage kept = dropped;
    // A stage that already lay at the entry keeps the depth the diver chose: 4.5 m is not
    // overwritten by the default of 6 m.
    kept.externalCacheDepthM = 4.5;
    EXPECT_EQ(VizuEntryDrop::onDrop(input, dropped, kept, cave), kept);
    VizuStage inside = kept;
    // Moving the stage to a point inside, or taking its drop point away, clears the cache depth,
    // which has a meaning only at the entry.
    inside.dropPointId = "P1";
    EXPECT_FALSE(VizuEntryDrop::onDrop(input, kept, inside, cave).externalCacheDepthM);
    inside.dropPointId.reset();
    EXPECT_FALSE(VizuEntryDrop::onDrop(input, kept, inside, cave).externalCacheDepthM);
    // No default for EAN50: the stage stays as it was.
    EXPECT_EQ(VizuEntryDrop::onDrop(input, std::nullopt, stage(input, 1), cave), stage(input, 1));
}

TEST(VizuEntryDrop, SetStoresWhatItIsGiven) {
    const PlanInput input = dropInput();
    const std::string o2 = fixedId(2).text();
    const PlanInput set = VizuEntryDropEdit::set(input, o2, 4.25);
    // Depths are stored to a tenth of a metre, and 4.25 becomes 4.3.
    EXPECT_EQ(stage(set, 0).externalCacheDepthM, 4.3);
    EXPECT_FALSE(stage(set, 0).breatheIn);
    EXPECT_FALSE(stage(set, 0).breatheOut);
    // 9 m is beyond the 6 m allowed for this oxygen and is stored all the same. The setter does
    // not judge the range; stageError does that, so the user sees the typed value next to its
    // error.
    EXPECT_EQ(stage(VizuEntryDropEdit::set(input, o2, 9.0), 0).externalCacheDepthM, 9);
    EXPECT_FALSE(stage(VizuEntryDropEdit::set(set, o2, std::nullopt), 0).externalCacheDepthM);
    // An infinite depth cannot be stored and acts like nullopt: it removes the 4.3 m that was set.
    EXPECT_FALSE(stage(VizuEntryDropEdit::set(set, o2, std::numeric_limits<double>::infinity()), 0)
                     .externalCacheDepthM);
    EXPECT_EQ(VizuEntryDropEdit::set(input, fixedId(5).text(), 4.0), input); // not eligible
    EXPECT_EQ(VizuEntryDropEdit::set(input, "no-such-stage", 4.0), input);
    EXPECT_EQ(VizuEntryDropEdit::set(input, o2, std::nullopt), input); // nothing to remove

    // Removing works even when the stage is no longer eligible.
    PlanInput moved = set;
    // If removal asked for eligibility first, a depth left on a stage that has moved inside could
    // never be cleared through this edit.
    moved.vizu.mutate().stages[0].dropPointId = "P1";
    EXPECT_FALSE(stage(VizuEntryDropEdit::set(moved, o2, std::nullopt), 0).externalCacheDepthM);
}

TEST(VizuEntryDrop, LegacyDefaultsByEntryDepth) {
    PlanInput input = dropInput();
    // The entry at 9 m is deeper than the 6 m default of the oxygen, so the cylinder is taken to
    // wait outside, above the entry.
    const PlanInput deep = VizuEntryDrop::legacyDefaults(input);
    EXPECT_EQ(stage(deep, 0).externalCacheDepthM, 6);
    EXPECT_FALSE(stage(deep, 1).externalCacheDepthM); // EAN50 has no default
    EXPECT_EQ(VizuEntryDrop::legacy(input), deep);
    // With the entry at 4 m the default of 6 m would lie below it, so nothing is filled in.
    input.vizu.mutate().points[0].depthM = 4;
    EXPECT_EQ(VizuEntryDrop::legacyDefaults(input), input);
    input.vizu.mutate().points[0].depthM = 9;
    // The number 9 is still stored, but a depth marked as unknown must not decide anything, and
    // the plan comes back unchanged.
    input.vizu.mutate().points[0].depthKnown = false;
    EXPECT_EQ(VizuEntryDrop::legacyDefaults(input), input);
}

TEST(VizuEntryDrop, WarningsWhileTheEntryDepthIsUnknown) {
    PlanInput input = dropInput();
    input.vizu.mutate().stages[0].externalCacheDepthM = 6;
    // Only stages with a cache depth are warned about, so two of the four get one. Both depths are
    // valid for their gas, which keeps range errors out of the picture.
    input.vizu.mutate().stages[1].externalCacheDepthM = 5;
    EXPECT_TRUE(VizuEntryDrop::warnings(input).empty());
    input.vizu.mutate().points[0].depthKnown = false;
    const auto warnings = VizuEntryDrop::warnings(input);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].severity, WarningSeverity::warning);
    // Without an assumption the unknown entry counts as 0 m, and the text says so although the
    // point still stores 9.
    EXPECT_EQ(warnings[0].text, VizuExtraText::text("ED_ENTRY_UNKNOWN", depthText(0),
                                                    *VizuEntryDrop::label(input, stage(input, 0))));
    // Once an assumption fills in unknown depths, the entry has a depth to compare with and the
    // warnings end.
    input.vizu.mutate().depthAssumption = VizuDepthAssumption{.mode = VizuDepthMode::max};
    EXPECT_TRUE(VizuEntryDrop::warnings(input).empty());
}

TEST(VizuEntryDrop, LabelsAndTexts) {
    PlanInput input = dropInput();
    input.vizu.mutate().stages[0].externalCacheDepthM = 6;
    EXPECT_EQ(VizuEntryDrop::label(input, stage(input, 0)),
              VizuExtraText::text("ED_LABEL", "O2", depthText(6)));
    // No cache depth means no label at all, not a label with a blank depth.
    EXPECT_FALSE(VizuEntryDrop::label(input, stage(input, 1)));
    EXPECT_EQ(VizuEntryDrop::labelOf(input, *input.vizu, 0),
              VizuEntryDrop::label(input, stage(input, 0)));
    // Stages run from 0 to 3. An index past the end or below zero gives no label instead of
    // reading outside the list, so callers may pass an index that no longer fits.
    EXPECT_FALSE(VizuEntryDrop::labelOf(input, *input.vizu, 4));
    EXPECT_FALSE(VizuEntryDrop::labelOf(input, *input.vizu, -1));

    EXPECT_EQ(VizuEntryDrop::gearText(input, stage(input, 0), "O2 7 L"),
              VizuExtraText::text("ED_GEAR", "O2 7 L", depthText(6)));
    // A stage without a cache depth is described by the depth of its drop point, here the 9 m
    // entry. When that depth is unknown, the words for an unset depth replace the stored number.
    EXPECT_EQ(VizuEntryDrop::gearText(input, stage(input, 1), "EAN50"),
              VizuExtraText::text("ED_GEAR_POINT", "EAN50", depthText(9)));
    input.vizu.mutate().points[0].depthKnown = false;
    EXPECT_EQ(
        VizuEntryDrop::gearText(input, stage(input, 1), "EAN50"),
        VizuExtraText::text("ED_GEAR_POINT", "EAN50", VizuPhotoPlan::Text::text("DEPTH_UNSET")));
}

TEST(VizuEntryDrop, PickupAtTheExit) {
    VizuPlan cave = lineOf({{0, 4}, {100, 20}});
    // The gas is used from the shallower of the cache and the exit: min(6, 4) = 4. The two depths
    // differ, so the slate text has to name both.
    EXPECT_EQ(VizuEntryDrop::useDepth(cave, 6), 4);
    EXPECT_EQ(VizuEntryDrop::pickupText(cave, "O2", 6, "200 bar"),
              VizuExtraText::text("ED_SLATE_OUT2", "O2", depthText(6), depthText(4), "200 bar"));
    // With the exit at 10 m the cache is met on the way up, min(6, 10) = 6, and one depth is
    // enough.
    cave.points[0].depthM = 10;
    EXPECT_EQ(VizuEntryDrop::pickupText(cave, "O2", 6, "200 bar"),
              VizuExtraText::text("ED_SLATE_OUT", "O2", depthText(6), "200 bar"));
    // A traverse ends at its last point.
    cave.routeKind = VizuRouteKind::traverse;
    // The first point is at 10 m by now, so 20 can only come from the last one.
    EXPECT_EQ(VizuEntryDrop::exitDepth(cave), 20);
}

} // namespace

} // namespace ostrakel_tests::vizu_entry_drop_test_cpp
