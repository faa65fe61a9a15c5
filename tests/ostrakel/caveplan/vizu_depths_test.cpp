// Assumed depths of unknown points and the photo-plan checks they read.
#include "ostrakel/cave/edit/vizu_depth_edit.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveroute/vizu_plan_depths.hpp"

#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_depths_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;
namespace PP = ostrakel::VizuPhotoPlan;

namespace {

// The fixture names points by position, so P0, P1 and P3 have unknown depths here and P2 stays
// known at 40 m. Only the stored assumption varies between callers, which lets one line serve the
// range, fill, label and edit tests.
VizuPlan withUnknown(std::optional<VizuDepthAssumption> assumption) {
    VizuPlan plan = lineOf({{0, 0}, {100, 0}, {200, 40}, {300, 0}});
    plan.points[0].depthKnown = false;
    plan.points[1].depthKnown = false;
    plan.points[3].depthKnown = false;
    plan.depthAssumption = assumption;
    return plan;
}

// An assumption yields a depth only when its mode fills depths and its number lies in 0 to 300 m,
// both ends included. In every other case the result is empty, and the plan then counts as having
// nothing assumed.
TEST(VizuDepths, Assumed) {
    using A = VizuDepthAssumption;
    // Every ordered comparison with NaN is false, so a check written as "below 0 or above 300"
    // would let it through. The NaN row pins that it is refused.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::optional<A> assumption;
        std::optional<double> expected;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {A{VizuDepthMode::points, 20}, std::nullopt},
        {A{VizuDepthMode::max, std::nullopt}, std::nullopt},
        {A{VizuDepthMode::max, 300}, 300},
        {A{VizuDepthMode::avg, 0}, 0},
        {A{VizuDepthMode::max, 300.01}, std::nullopt},
        {A{VizuDepthMode::avg, -1}, std::nullopt},
        {A{VizuDepthMode::avg, nan}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VizuDepths::assumed(withUnknown(c.assumption)), c.expected);
    }
}

// In avg mode the first point is treated apart: an unknown entry becomes 0 m while the other
// unknown points take the average. With 15 m the depths become 0, 15, 40 and 15.
TEST(VizuDepths, AverageLeavesTheEntryAtTheSurface) {
    const VizuPlan plan = withUnknown(VizuDepthAssumption{VizuDepthMode::avg, 15});
    EXPECT_EQ(VizuDepths::unknownIds(plan), (std::set<std::string, std::less<>>{"P0", "P1", "P3"}));
    const VizuPlan applied = VizuDepths::appliedVizu(plan);
    EXPECT_EQ(applied.points[0].depthM, 0);
    EXPECT_EQ(applied.points[1].depthM, 15);
    EXPECT_EQ(applied.points[2].depthM, 40); // known depths stay
    EXPECT_EQ(applied.points[3].depthM, 15);
    // Filled points count as known afterwards, so applying the assumption a second time finds
    // nothing left to fill.
    EXPECT_TRUE(VizuDepths::unknownIds(applied).empty());
    // The assumption itself survives the fill, so the choice can still be read from the applied
    // plan.
    EXPECT_EQ(applied.depthAssumption, plan.depthAssumption);
}

// Unlike avg, max gives the entry the assumed depth too. With 30 m, P0 becomes 30 and not 0.
TEST(VizuDepths, MaximumIncludesTheEntry) {
    const VizuPlan applied =
        VizuDepths::appliedVizu(withUnknown(VizuDepthAssumption{VizuDepthMode::max, 30}));
    EXPECT_EQ(applied.points[0].depthM, 30);
    EXPECT_EQ(applied.points[3].depthM, 30);
}

// The edit stores the depth in tenths of a metre, with halves going up: 12.25 becomes 12.3 and
// 12.24 becomes 12.2. A depth outside 0 to 300 m is dropped and not clamped, while the mode is
// kept, so the plan remembers the mode but assumes no depth yet.
TEST(VizuDepths, SetStoresTheChoice) {
    using A = VizuDepthAssumption;
    using M = VizuDepthMode;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::optional<M> mode;
        std::optional<double> depth;
        std::optional<A> want;
    } cases[] = {
        {"max rounds halves up", M::max, 12.25, A{M::max, 12.3}},
        {"max rounds down", M::max, 12.24, A{M::max, 12.2}},
        {"avg at 300 m", M::avg, 300, A{M::avg, 300}},
        {"too deep keeps no depth", M::max, 350, A{M::max, std::nullopt}},
        {"negative keeps no depth", M::avg, -1, A{M::avg, std::nullopt}},
        {"not a number keeps no depth", M::max, nan, A{M::max, std::nullopt}},
        {"points drops the depth", M::points, 20, A{M::points, std::nullopt}},
        {"no mode removes it", std::nullopt, 20, std::nullopt},
    };
    // The start already holds avg at 15 m, so each row has to replace or remove something. The "no
    // mode" row would prove nothing on a plan without an assumption.
    PlanInput input = inputOf({}, withUnknown(A{M::avg, 15}));
    for (const auto& c : cases) {
        // Every row starts from the same input, since the edit returns its result and leaves the
        // argument as it was.
        const PlanInput out = VizuDepthEdit::set(input, c.mode, c.depth);
        EXPECT_EQ(out.vizu->depthAssumption, c.want) << c.name;
        EXPECT_EQ(out.vizu->points.size(), input.vizu->points.size()) << c.name;
    }
    // Without a cave plan there is nowhere to store the choice, and the edit hands the input back
    // equal instead of creating a plan.
    PlanInput bare = input;
    bare.vizu.reset();
    EXPECT_EQ(VizuDepthEdit::set(bare, M::max, 20), bare);
    // Choosing what is already stored gives an equal input, so rounding and storing add no
    // difference of their own.
    const PlanInput same = VizuDepthEdit::set(input, M::avg, 15);
    EXPECT_EQ(same, input);
}

// The two questions are separate: entryUnknown looks at the first point, needsChoice at the whole
// line.
TEST(VizuDepths, EntryUnknownAndNeedsChoice) {
    VizuPlan plan = withUnknown(std::nullopt);
    EXPECT_TRUE(VizuDepths::entryUnknown(plan));
    EXPECT_TRUE(VizuDepths::needsChoice(plan));
    // With P0 known, P1 and P3 are still unknown, so a choice is still needed.
    plan.points[0].depthKnown = true;
    EXPECT_FALSE(VizuDepths::entryUnknown(plan));
    EXPECT_TRUE(VizuDepths::needsChoice(plan));
    for (auto& point : plan.points) {
        point.depthKnown = true;
    }
    EXPECT_FALSE(VizuDepths::needsChoice(plan));
    // the empty placeholder line needs no choice even with unknown points
    VizuPlan placeholder = lineOf({{0, 0}, {0, 0}});
    placeholder.points[0].depthKnown = false;
    placeholder.points[1].depthKnown = false;
    EXPECT_TRUE(VizuDepths::entryUnknown(placeholder));
    EXPECT_FALSE(VizuDepths::needsChoice(placeholder));
    // A plan without points has no entry to ask about. The answer is false, and the first point
    // must not be read before that is checked.
    EXPECT_FALSE(VizuDepths::entryUnknown(VizuPlan{}));
}

TEST(VizuDepths, LabelAndWarnings) {
    const ScopedLanguage en("en");
    namespace T = VizuDepths::Text;
    // The expected texts are built with the same unit formatter as the labels, so the test holds
    // in whichever unit system is active.
    const std::string m15 = Units::format(15, UnitQuantity::depth);
    const std::string m0 = Units::format(0, UnitQuantity::depth);
    // An average with the entry unknown: the entry is said to lie at the surface.
    VizuPlan plan = withUnknown(VizuDepthAssumption{VizuDepthMode::avg, 15});
    // The avg label is two texts joined: the assumed depth, then the note on the entry with 0 m
    // written in the active unit.
    const std::string avg = T::text("LABEL_AVG", m15) + T::text("LABEL_ENTRY_SURFACE", m0);
    EXPECT_EQ(VizuDepths::label(plan), avg);
    // The order of the list counts. The label comes first as information, and avg adds a real
    // warning after it, which max does not have.
    EXPECT_EQ(VizuDepths::warnings(plan),
              (std::vector<PlanWarning>{{WarningSeverity::info, avg},
                                        {WarningSeverity::warning, T::text("WARN_AVG")}}));
    // A maximum: all depths when the entry is unknown, else only the points of unknown depth.
    plan.depthAssumption = VizuDepthAssumption{VizuDepthMode::max, 15};
    EXPECT_EQ(VizuDepths::warnings(plan),
              (std::vector<PlanWarning>{{WarningSeverity::info, T::text("LABEL_MAX_ALL", m15)}}));
    // Making the entry known switches the max label from LABEL_MAX_ALL to LABEL_MAX, though P1 and
    // P3 are still filled.
    plan.points[0].depthKnown = true;
    EXPECT_EQ(VizuDepths::label(plan), T::text("LABEL_MAX", m15));
    // Nothing to fill, or nothing assumed: no label and no warnings.
    plan.depthAssumption = VizuDepthAssumption{VizuDepthMode::points, 20};
    EXPECT_FALSE(VizuDepths::label(plan));
    EXPECT_TRUE(VizuDepths::warnings(plan).empty());
    EXPECT_TRUE(VizuDepths::warnings(lineOf({{0, 5}, {100, 20}})).empty());
    // The label checks above compare two lookups with each other. If a missing key came back as
    // its own name, they would still agree, so this one demands real wording.
    EXPECT_NE(T::text("LABEL_MAX", m15), "LABEL_MAX");
}

TEST(VizuDepths, NothingAssumedLeavesThePlan) {
    const VizuPlan plan = withUnknown(VizuDepthAssumption{VizuDepthMode::points, 20});
    // In points mode the 20 m is ignored, and even the unknown flags stay as they were.
    EXPECT_EQ(VizuDepths::appliedVizu(plan), plan);
    const VizuPlan known = lineOf({{0, 0}, {100, 10}});
    EXPECT_FALSE(VizuDepths::hasUnknown(known));

    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom)}, plan);
    const PlanInput same = VizuDepths::applied(input);
    // With nothing to fill, the result shares the plan's storage with the input. Comparing values
    // would not notice a needless copy.
    EXPECT_TRUE(same.vizu.sharesStorageWith(input.vizu));
    input.vizu.mutate().depthAssumption = VizuDepthAssumption{VizuDepthMode::max, 20};
    EXPECT_EQ(VizuDepths::applied(input).vizu->points[1].depthM, 20);
    // Filling depths touches the cave plan and leaves the levels of the surrounding input alone.
    EXPECT_EQ(VizuDepths::applied(input).levels, input.levels);
}

// A depth can also be unknown because the photo draft holds a point without a depth value. P1 has
// 0 m in the line itself, yet counts as unknown through its draft entry.
TEST(VizuDepths, PhotoDraftPointsWithoutDepth) {
    VizuPlan plan = lineOf({{0, 0}, {100, 0}});
    plan.photoPlan = PP::Draft{.mPerPx = 1,
                               .points = {{.pointId = "P0", .depth = {.v = 0, .confirmed = true}},
                                          {.pointId = "P1", .depth = {}}}};
    EXPECT_EQ(VizuDepths::unknownIds(plan), (std::set<std::string, std::less<>>{"P1"}));
    plan.depthAssumption = VizuDepthAssumption{VizuDepthMode::max, 22};
    const VizuPlan applied = VizuDepths::appliedVizu(plan);
    EXPECT_EQ(applied.points[1].depthM, 22);
    // The fill has to reach the draft as well as the plan point, or P1 would still be reported as
    // unknown. The value is entered as the user's and confirmed, with no error margin, so it does
    // not wait for confirmation like a photo reading.
    const auto& filled = applied.photoPlan->points[1].depth;
    EXPECT_EQ(filled.v, 22);
    EXPECT_EQ(filled.errM, std::nullopt);
    EXPECT_EQ(filled.origin, PP::Origin::user);
    EXPECT_TRUE(filled.confirmed);
    EXPECT_TRUE(VizuDepths::unknownIds(applied).empty());
}

TEST(VizuPhotoPlanCheck, Blockers) {
    const double inf = std::numeric_limits<double>::infinity();
    // A scale must be finite, above 0 and at most 100. The draft further down uses exactly 100 and
    // gets no scale problem.
    for (const double scale : {100.0001, 0.0, -1.0, inf}) {
        EXPECT_EQ(PP::blockers(PP::Draft{
                      .mPerPx = scale,
                      .points = {{.pointId = "a", .depth = {.v = 1, .confirmed = true}}}}),
                  (std::vector<PP::Problem>{{PP::Blocker::BAD_SCALE}}))
            << scale;
    }
    // Point a sits on the allowed limits, 300 m deep at distance 0, and passes unconfirmed because
    // its values come from the user. Point c shows that a missing distance is no problem, while d
    // shows that confirming a distance of 50001 does not make it acceptable.
    const PP::Draft draft{
        .mPerPx = 100,
        .points = {
            {.pointId = "a",
             .depth = {.v = 300, .origin = PP::Origin::user},
             .distance = {.v = 0, .origin = PP::Origin::user}},
            {.pointId = "b", .depth = {.v = -0.01}, .distance = {.v = 12}},
            {.pointId = "c", .depth = {.v = 12.3}},
            {.pointId = "d", .depth = {}, .distance = {.v = 50001, .confirmed = true}},
        }};
    const std::string ids[] = {"a", "x", "x"};
    // Problems come in point order, depth before distance, with ids absent from the draft last. A
    // bad depth is not also called unconfirmed, as b shows. The repeated "x" is reported twice, so
    // ids are not made unique first.
    EXPECT_EQ(PP::blockers(draft, ids),
              (std::vector<PP::Problem>{{PP::Blocker::BAD_DEPTH, "b"},
                                        {PP::Blocker::DISTANCE_UNCONFIRMED, "b"},
                                        {PP::Blocker::DEPTH_UNCONFIRMED, "c"},
                                        {PP::Blocker::NO_DEPTH, "d"},
                                        {PP::Blocker::BAD_DISTANCE, "d"},
                                        {PP::Blocker::POINT_NOT_IN_DRAFT, "x"},
                                        {PP::Blocker::POINT_NOT_IN_DRAFT, "x"}}));
    // A missing scale is a different problem from a scale out of range, and it is listed after the
    // missing points.
    EXPECT_EQ(PP::blockers(PP::Draft{}),
              (std::vector<PP::Problem>{{PP::Blocker::NO_POINTS}, {PP::Blocker::NO_SCALE}}));
    // The first argument says whether a draft is required: a null draft is fine when it is not,
    // and is a problem of its own when it is.
    EXPECT_TRUE(PP::gate(false, nullptr).empty());
    EXPECT_EQ(PP::gate(true, nullptr), (std::vector<PP::Problem>{{PP::Blocker::NO_DRAFT}}));
    EXPECT_EQ(PP::photoCount(draft), 3u); // every point but the one the diver typed
}

// The effective draft merges the photo readings with the plan's current depths. Of five entries
// three remain: the two for P1 become one, and "gone" drops out because the plan has no such
// point.
TEST(VizuPhotoPlanCheck, EffectiveDraftTakesTheDiversChanges) {
    VizuPlan plan = lineOf({{0, 0}, {100, 18}, {200, 0.06}, {300, 0}});
    plan.photoPlan =
        PP::Draft{.mPerPx = 0.5,
                  .points = {{.pointId = "P1", .depth = {.v = 14}, .distance = {.v = 90}},
                             {.pointId = "P2", .depth = {}},
                             {.pointId = "P3", .depth = {}, .distance = {}},
                             {.pointId = "gone", .depth = {.v = 3}},
                             {.pointId = "P1", .depth = {.v = 17.96}}}};
    const auto effective = PP::effective(plan);
    ASSERT_TRUE(effective);
    // The size is asserted before the indexed reads below, which would run past the end of a
    // shorter list.
    ASSERT_EQ(effective->points.size(), 3u);
    // The later of two point drafts counts; a change of 0.05 m or less keeps the photo value.
    EXPECT_EQ(effective->points[0].depth.v, 17.96);
    // P1 is 18 m in the plan and 17.96 m in the later draft entry. The gap of 0.04 m is within the
    // tolerance, so the reading stays a photo value.
    EXPECT_EQ(effective->points[0].depth.origin, PP::Origin::photo);
    // P2 has no photo depth, and the plan's 0.06 m is more than 0.05 m away from zero, so it is
    // taken as a depth the diver entered.
    EXPECT_EQ(effective->points[1].depth,
              (PP::Value{.v = 0.06, .origin = PP::Origin::user, .confirmed = true}));
    // P3 lies at 0 m in the plan, which does not count as an entered depth, so the value stays
    // missing and can still block the plan.
    EXPECT_EQ(effective->points[2].depth.v, std::nullopt);
    EXPECT_EQ(effective->points[2].distance.v, std::nullopt);

    // The diver's own change needs no confirmation.
    plan.photoPlan->points[4].depth.v = 14;
    // The reading is now 14 m against 18 m in the plan. The gap of 4 m is beyond the tolerance, so
    // the plan's depth wins as the user's.
    EXPECT_EQ(PP::effective(plan)->points[0].depth.origin, PP::Origin::user);
    EXPECT_EQ(PP::effective(lineOf({{0, 0}})), std::nullopt);
}

TEST(VizuPhotoPlanCheck, GateTextNamesThePoint) {
    const ScopedLanguage en("en");
    VizuPlan plan = lineOf({{0, 0}, {100, 10}, {200, 0}});
    plan.photoPlan = PP::Draft{.mPerPx = 1,
                               .points = {{.pointId = "P0", .depth = {.v = 0, .confirmed = true}},
                                          {.pointId = "P1", .depth = {.v = 10, .confirmed = true}},
                                          {.pointId = "P2", .depth = {}}}};
    // The point is named by its place counted from one, so P2 appears as 3.
    EXPECT_EQ(PP::gateText(plan), PP::Text::text("GATE_DEPTH_MISSING", 3));
    plan.photoPlan->mPerPx.reset();
    // P2 still lacks its depth, but the text names one problem, and the scale takes precedence.
    EXPECT_EQ(PP::gateText(plan), PP::Text::text("GATE_SCALE"));
    // A plan without points reports no missing points, only the scale.
    plan.points.clear();
    // The plain check of an empty draft lists NO_POINTS as well, so the plan check differs from it
    // here.
    EXPECT_EQ(PP::planBlockers(plan), (std::vector<PP::Problem>{{PP::Blocker::NO_SCALE}}));
}

} // namespace

} // namespace ostrakel_tests::vizu_depths_test_cpp
