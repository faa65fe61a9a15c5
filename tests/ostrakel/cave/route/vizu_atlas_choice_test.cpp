// Choosing an atlas place for a plan: the assessment of the atlas material, what the choice
// replaces, applying a route with the stages' new drop points, and the texts of the moves.
#include "ostrakel/cave/route/vizu_atlas_choice.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/support/atlas_bundle_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/atlas/vizu_atlas_hazards.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_atlas_choice_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::testing::atlasRoute;
using ostrakel::testing::atlasSection;
using ostrakel::testing::linePoint;
namespace Choice = VizuAtlasChoice;

// Built on first use and shared as const. A test that needs other data takes its own copy from the
// fixture, so its changes don't reach the others.
const VizuAtlasBundle& bundle() {
    static const VizuAtlasBundle b = tests::atlasBundleFixture();
    return b;
}

// Expected texts go through the same lookup as the results, so the tests check which key is chosen
// and not its wording. Both sides must be read in the same language, hence the language scopes.
std::string t(std::string_view key) {
    return Choice::text(key);
}

/// The sample plan with a cave line of its own: entry, 150 m and 300 m.
PlanInput manualPlan() {
    // Clears whatever cave plan the sample brings before `enable`, then replaces the points. The
    // stage tests count on the distances 0, 150 and 300 and on these ids.
    auto plan = PlanInput::sampleTech();
    plan.vizu.reset();
    plan = VizuEdit::enable(plan);
    auto& cave = plan.vizu.mutate();
    cave.points = {linePoint("E", 0, 0, VizuPointKind::entry), linePoint("P150", 150, 20),
                   linePoint("T", 300, 25, VizuPointKind::target)};
    return plan;
}

VizuStage stageAt(const PlanInput& plan, std::size_t cylinder, std::optional<std::string> drop) {
    VizuStage s;
    s.cylinderId = plan.cylinders.at(cylinder).id.text(); // upper case: compared without case
    s.dropPointId = std::move(drop);
    return s;
}

/// A complete route: entry at 3 m, sections ending at 150.0000005 m and 200 m.
VizuAtlasRoute completeRoute() {
    // The first end is half a micrometre past 150 m, to show that a drop at 150 m still counts as
    // this section's end. The lengths add up to 200 m.
    return atlasRoute(
        3.0, {atlasSection("sec-1", 150.0000005, 20.0), atlasSection("sec-2", 49.9999995, 22.0)});
}

TEST(VizuAtlasChoiceAssess, CoverageKnownAndMissing) {
    const tests::ScopedLanguage en("en");
    const auto* plans = &*bundle().plans;
    const auto& cat = *bundle().catalog;

    // The third argument is the number of schematics. Two of them answer the connectivity, so
    // entrance, lengths and depths are missing: enough to start, not enough to compute.
    const auto schematic = Choice::assess(*cat.record("cave-c"), plans, 2, bundle().table);
    EXPECT_EQ(schematic.coverage, Choice::Coverage::schematic);
    EXPECT_EQ(schematic.known, (std::vector<std::string>{Choice::text("K_SCHEMATIC", 2)}));
    EXPECT_EQ(schematic.missing,
              (std::vector<std::string>{t("M_ENTRANCE"), t("M_LENGTHS"), t("M_DEPTHS")}));
    EXPECT_FALSE(schematic.computableFromAtlas());
    EXPECT_TRUE(schematic.canStart());

    // The same record without schematics also lacks a plan and the connectivity. Comparing vectors
    // checks the order of the texts too.
    const auto nothing = Choice::assess(*cat.record("cave-c"), plans, 0, bundle().table);
    EXPECT_EQ(nothing.coverage, Choice::Coverage::none);
    EXPECT_EQ(nothing.known, (std::vector<std::string>{t("K_NOTHING")}));
    EXPECT_EQ(nothing.missing,
              (std::vector<std::string>{t("M_ENTRANCE"), t("M_NO_PLAN"), t("M_CONNECTIVITY"),
                                        t("M_LENGTHS"), t("M_DEPTHS")}));

    const auto a = Choice::assess(*cat.record("cave-a"), plans, 0, bundle().table);
    EXPECT_EQ(a.coverage, Choice::Coverage::plan);
    EXPECT_EQ(a.plans, 2);
    EXPECT_EQ(a.placeName, "Cave A");
    // Best plan first: its entrance leads.
    EXPECT_EQ(a.known, (std::vector<std::string>{Choice::text("K_PLANS", 2),
                                                 Choice::text("K_ENTRANCE", "Main, East, West")}));

    // Being known doesn't make a value usable: printed depths and a scale are listed as known,
    // while M_DEPTHS and M_LENGTHS stay among the missing.
    const auto b = Choice::assess(*cat.record("cave-b"), plans, 0, bundle().table);
    EXPECT_EQ(b.known,
              (std::vector<std::string>{Choice::text("K_PLANS", 1),
                                        Choice::text("K_DEPTHS_PRINTED", "depths in metres"),
                                        t("K_SCALE_NOT_USED")}));
    EXPECT_EQ(b.missing, (std::vector<std::string>{t("M_ENTRANCE"), t("M_CONNECTIVITY"),
                                                   t("M_LENGTHS"), t("M_DEPTHS")}));
    EXPECT_EQ(Choice::rawValue(b.coverage), "PLAN");
}

TEST(VizuAtlasChoiceAssess, DuplicateEntrancesBlankScalesAndUnknownDepths) {
    const tests::ScopedLanguage en("en");
    auto b = tests::atlasBundleFixture();
    auto records = b.plans->records();
    // Both entries start as copies of another record's plan; their ids then lead to x1 and x2. The
    // entrances overlap in B, which must be listed once.
    records[1].plans = {records[0].plans[0], records[0].plans[0]};
    records[1].plans[0].entrancesShown = {"A", "B"};
    records[1].plans[0].planId = "x1";
    records[1].plans[1].entrancesShown = {"B", "C"};
    records[1].plans[1].planId = "x2";
    VizuAtlasPlan x1;
    x1.id = "x1";
    // A scale of blanks counts as none, and without printed depths there is no depth text, so
    // neither K_SCALE_NOT_USED nor K_DEPTHS_PRINTED is expected below.
    x1.scale = "  ";
    x1.depths.printed = std::nullopt; // DEPTHS_UNKNOWN first
    VizuAtlasPlan x2 = x1;
    x2.id = "x2";
    const VizuAtlasPlans layer("1", "d", records, {x1, x2});
    const auto s = Choice::assess(*b.catalog->record("cave-b"), &layer, 0, b.table);
    EXPECT_EQ(s.known, (std::vector<std::string>{Choice::text("K_PLANS", 2),
                                                 Choice::text("K_ENTRANCE", "A, B, C")}));
}

TEST(VizuAtlasChoiceReplacing, WhatThePlanHoldsNow) {
    auto open = PlanInput::sampleTech();
    open.vizu.reset();
    EXPECT_EQ(Choice::replacing(open), Choice::Replacing{});
    EXPECT_FALSE(Choice::needsConfirmation(open));

    auto placeholder = open;
    placeholder.vizu = VizuPlan{};
    // Entry and target both at 0 m hold nothing worth keeping, so they may be replaced without
    // asking. One stage is enough to change that, even over the same points.
    placeholder.vizu.mutate().points = {linePoint("E", 0, 0, VizuPointKind::entry),
                                        linePoint("T", 0, 0, VizuPointKind::target)};
    EXPECT_EQ(Choice::replacing(placeholder).kind, Choice::Current::none);
    EXPECT_FALSE(Choice::needsConfirmation(placeholder));
    auto staged = placeholder;
    staged.vizu.mutate().stages = {stageAt(staged, 0, std::nullopt)};
    EXPECT_TRUE(Choice::needsConfirmation(staged));

    // The length is the distance of the last point, 300 m, not the sum of the distances, which
    // would be 450.
    const auto manual = Choice::replacing(manualPlan());
    EXPECT_EQ(manual.kind, Choice::Current::manual);
    EXPECT_EQ(manual.points, 3);
    EXPECT_EQ(manual.lengthM, 300);
    EXPECT_FALSE(manual.placeName);

    // Section b has no length, so the total is unknown and reads 0, not the 100 m of section a.
    // The plan still counts as atlas, because it holds an atlas route.
    auto draft = VizuAtlasRoutes::applyTo(
        open, atlasRoute(3.0, {atlasSection("a", 100.0, 5.0), atlasSection("b", {}, 5.0)}));
    draft.vizu.mutate().atlasRoute->source.placeName = "Cave A";
    const auto atlas = Choice::replacing(draft);
    EXPECT_EQ(atlas.kind, Choice::Current::atlas);
    EXPECT_EQ(atlas.placeName, "Cave A");
    EXPECT_EQ(atlas.points, 2);
    EXPECT_EQ(atlas.lengthM, 0);
    EXPECT_TRUE(atlas.incompleteDraft);
}

TEST(VizuAtlasChoiceApply, RefusesRoutesWithAnyProblem) {
    // Compiles (a missing depth is assumed), but is not complete.
    const auto noDepth = atlasRoute(3.0, {atlasSection("a", 100.0, std::nullopt)});
    // The plan is the same one that takes a complete route below, so the refusal comes from the
    // routes: one lacks a depth, the other has no section.
    EXPECT_FALSE(Choice::apply(manualPlan(), noDepth));
    EXPECT_FALSE(Choice::apply(manualPlan(), atlasRoute(3.0, {})));
}

TEST(VizuAtlasChoiceApply, StagesKeepTheirDropDistanceWherePossible) {
    auto plan = manualPlan();
    ASSERT_GE(plan.cylinders.size(), 3u);
    plan.vizu.mutate().stages = {stageAt(plan, 0, "e"),    // the plan's entry
                                 stageAt(plan, 1, "p150"), // 150 m: a section end now
                                 stageAt(plan, 2, "T")};   // 300 m: beyond the new route
    // This stage has no drop point, and its cylinder id belongs to none of the plan's cylinders.
    // It must still get a move, under that id.
    auto carried = stageAt(plan, 0, std::nullopt);
    carried.cylinderId = "spare";
    plan.vizu.mutate().stages.push_back(carried);
    const auto route = completeRoute();
    // A stage's old drop point gives a distance, which is then sought on the new route. 0 m is the
    // entry, 150 m the end of sec-1, and 300 m lies past the end at 200 m, so that drop is unset.
    // The moves keep the order of the stages.
    const auto applied = Choice::apply(plan, route);
    ASSERT_TRUE(applied);
    ASSERT_EQ(applied->moves.size(), 4u);
    const auto& m = applied->moves;
    EXPECT_EQ(m[0].how, Choice::Drop::entry);
    EXPECT_EQ(m[0].beforeM, 0.0);
    EXPECT_EQ(m[0].afterM, 0.0);
    EXPECT_EQ(m[1].how, Choice::Drop::station);
    EXPECT_EQ(m[1].beforeM, 150.0);
    // The new distance is the section's own end: a tolerance of 1e-9 tells it apart from 150,
    // which is 5e-7 away.
    EXPECT_NEAR(*m[1].afterM, 150.0000005, 1e-9);
    EXPECT_EQ(m[2].how, Choice::Drop::unsetBeyond);
    EXPECT_EQ(m[2].beforeM, 300.0);
    EXPECT_FALSE(m[2].afterM);
    EXPECT_EQ(m[3].how, Choice::Drop::carried);
    EXPECT_EQ(m[3].cylinderId, "spare");

    const VizuPlan& cave = *applied->input.vizu;
    EXPECT_TRUE(cave.atlasRoute);
    EXPECT_EQ(cave.stages[0].dropPointId, route.entryId);
    EXPECT_EQ(cave.stages[1].dropPointId, "sec-1");
    // The input is untouched.
    EXPECT_EQ(plan.vizu->points.size(), 3u);
}

TEST(VizuAtlasChoiceApply, APointWhoseIdMovedGetsAFreshSharedId) {
    auto plan = manualPlan();
    // The plan's point "sec-2" at 150 m shares its id with a route section ending at 250 m.
    plan.vizu.mutate().points[1].id = "SEC-2";
    // Both stages mean the plan's point at 150 m, in other spellings of its id. Keeping the id
    // would silently move the drop by 100 m, to the end of the route's sec-2.
    plan.vizu.mutate().stages = {stageAt(plan, 0, "sec-2"), stageAt(plan, 1, "Sec-2")};
    const auto route =
        atlasRoute(3.0, {atlasSection("sec-1", 100.0, 20.0), atlasSection("sec-2", 150.0, 22.0)});
    const auto applied = Choice::apply(plan, route);
    ASSERT_TRUE(applied);
    const auto& cave = *applied->input.vizu;
    const auto& id = *cave.stages[0].dropPointId;
    // 150 m lies inside the second section, 100 to 250 m, where no section ends, so the drop needs
    // a point of its own. The 24 characters of the prefix and 12 more make the length of a UUID.
    EXPECT_TRUE(id.starts_with("00000000-0000-4000-c000-")) << id;
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(cave.stages[1].dropPointId, id);
    EXPECT_EQ(applied->moves[0].how, Choice::Drop::onLine);
    EXPECT_EQ(applied->moves[0].afterM, 150.0);
    // Deterministic: the same choice gives the same id.
    EXPECT_EQ(*Choice::apply(plan, route)->input.vizu->stages[0].dropPointId, id);
}

TEST(VizuAtlasChoiceDescribe, CylinderLabelFollowsTheLanguage) {
    auto plan = PlanInput::sampleTech();
    // resize copies the first cylinder together with its id, so the copy needs a new one, or a
    // lookup by id could not tell the two apart.
    plan.cylinders.resize(2, plan.cylinders.front());
    plan.cylinders[1].id = Uuid::random();
    plan.cylinders[1].gas = Gas::nitrox(50);
    plan.cylinders[1].volumeL = 11.1;
    plan.cylinders[0].volumeL = 12;
    // The id is in lower case and must still find its cylinder. 80 is the old distance and 100 the
    // new one, which the text shows.
    Choice::StageMove second{plan.cylinders[1].id.lowercaseText(), 80.0, 100.0,
                             Choice::Drop::onLine};
    {
        const tests::ScopedLanguage ru("ru");
        // The label is the cylinder's place counted from 1, its gas and its volume. The volume
        // takes the language's decimal mark, a comma here and a point in English and Chinese.
        EXPECT_EQ(Choice::describe(plan, second),
                  Choice::text("S_ON_LINE", "№2 EAN50 11,1", VizuFormat::metres(100.0)));
    }
    for (const char* lang : {"en", "zh"}) {
        const tests::ScopedLanguage l(lang);
        EXPECT_EQ(Choice::describe(plan, second),
                  Choice::text("S_ON_LINE", "№2 EAN50 11.1", VizuFormat::metres(100.0)))
            << lang;
    }
    const tests::ScopedLanguage en("en");
    // With no old distance a question mark takes its place, and the whole volume 12 is written
    // without a decimal.
    Choice::StageMove first{plan.cylinders[0].id.text(), std::nullopt, std::nullopt,
                            Choice::Drop::unsetBeyond};
    EXPECT_EQ(Choice::describe(plan, first),
              Choice::text("S_BEYOND", "№1 " + plan.cylinders[0].gas.name() + " 12", "?"));
    // An id that matches no cylinder serves as the label itself.
    Choice::StageMove stranger{"who", std::nullopt, std::nullopt, Choice::Drop::carried};
    EXPECT_EQ(Choice::describe(plan, stranger), Choice::text("S_CARRIED", "who"));
    // Every key the screens use has its own text in the table.
    for (const char* key : {"S_ENTRY", "S_STATION", "APPLIED", "CONFIRM_TITLE", "PICK_HINT"}) {
        EXPECT_NE(t(key), key) << key;
    }
}

TEST(VizuAtlasChoiceWording, ReplaceBodyNamesWhatThePlanHolds) {
    const tests::ScopedLanguage en("en");
    auto plan = manualPlan();
    plan.name = "Sunday";
    // The last part depends on the plan: replacingText describes a manual line, an entry and
    // target both at 0 m read as empty, and a plan without a cave part as open water.
    EXPECT_EQ(PlatformWording::replaceBody(plan, "Cave A"),
              PlatformWording::text("REPLACE_BODY", "Sunday", "Cave A",
                                    Choice::replacingText(Choice::replacing(plan))));
    auto empty = plan;
    empty.vizu.mutate().points = {linePoint("E", 0, 0, VizuPointKind::entry),
                                  linePoint("T", 0, 0, VizuPointKind::target)};
    EXPECT_EQ(PlatformWording::replaceBody(empty, "Cave A"),
              PlatformWording::text("REPLACE_BODY", "Sunday", "Cave A",
                                    PlatformWording::text("NOW_EMPTY")));
    auto open = plan;
    open.vizu.reset();
    EXPECT_EQ(PlatformWording::replaceBody(open, "Cave A"),
              PlatformWording::text("REPLACE_BODY", "Sunday", "Cave A", t("CUR_OPEN_WATER")));
}

TEST(VizuAtlasHazards, SinksByIdWithoutCase) {
    // Broken JSON gives no table, while valid JSON without entries gives an empty one, so a caller
    // can tell them apart.
    EXPECT_FALSE(VizuAtlasHazards::fromData("{"));
    EXPECT_TRUE(VizuAtlasHazards::fromData(R"({"schema":1})")->empty());
    const auto table = VizuAtlasHazards::fromData(
        R"({"entries":{"Cave-A":{"sink":true},"cave-a":{"sink":false},"B":{"sink":"yes"},"C":3,"D":{"sink":true}}})");
    // Cave-A and cave-a are one key without case, and the entry left is not a sink. A string in
    // place of true, or a number in place of an object, still makes an entry but marks no sink.
    ASSERT_TRUE(table);
    EXPECT_EQ(VizuAtlasHazards::entryIn(table, "CAVE-A"), VizuAtlasHazards::Entry{false});
    EXPECT_EQ(VizuAtlasHazards::entryIn(table, "b"), VizuAtlasHazards::Entry{false});
    EXPECT_EQ(VizuAtlasHazards::entryIn(table, "c"), VizuAtlasHazards::Entry{false});
    EXPECT_EQ(VizuAtlasHazards::entryIn(table, "d"), VizuAtlasHazards::Entry{true});
    // An id outside the table, or no table at all, gives no entry, which differs from an entry
    // that is not a sink.
    EXPECT_FALSE(VizuAtlasHazards::entryIn(table, "e"));
    EXPECT_FALSE(VizuAtlasHazards::entryIn(std::nullopt, "d"));
    // The shipped table marks no place.
    EXPECT_FALSE(VizuAtlasHazards::isSink("vizu-orda"));
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_choice_test_cpp
