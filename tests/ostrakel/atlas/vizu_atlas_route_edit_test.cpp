// Starting an atlas route for a place and the edits of its sections, values, origins and plan.
#include "ostrakel/atlas/vizu_atlas_route_edit.hpp"

#include "atlas_route_fixture.hpp"
#include "tests/support/atlas_bundle_fixture.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_atlas_route_edit_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::testing::atlasRoute;
using ostrakel::testing::atlasSection;
using ostrakel::testing::sampleRoute;
using O = VizuValueOrigin;

// Built once on first use and kept until the program ends, so references and pointers into it stay
// valid in every test.
const VizuAtlasBundle& bundle() {
    static const VizuAtlasBundle b = tests::atlasBundleFixture();
    return b;
}

const VizuAtlasRecord& record(std::string_view id) {
    // The id must exist in the fixture's catalog, because the result is dereferenced without a
    // check.
    return *bundle().catalog->record(id);
}

std::vector<std::string> sectionIds(const VizuAtlasRoute& route) {
    // Comparing ids alone shows the order of the sections without depending on their values.
    std::vector<std::string> out;
    for (const auto& s : route.sections) {
        out.push_back(s.id);
    }
    return out;
}

VizuAtlasRoute abc() {
    // Each section has its own length and depth, so a value that ends up on the wrong section
    // shows.
    return atlasRoute(5.0, {atlasSection("a", 10.0, 1.0), atlasSection("b", 20.0, 2.0),
                            atlasSection("c", 30.0, 3.0)});
}

TEST(VizuAtlasRouteStart, ReferenceEntranceAndFreshState) {
    // start() takes the plan layer as a pointer, so the fixture's layer is unwrapped once here.
    const auto* plans = &*bundle().plans;
    const auto route =
        VizuAtlasRoutes::start(record("cave-a"), "2025.1", plans, std::string("a-best"),
                               std::string("Main"), "2025-01-05", "r-id", "e-id");
    EXPECT_EQ(route.version, 1);
    EXPECT_EQ(route.id, "r-id");
    EXPECT_EQ(route.entryId, "e-id");
    EXPECT_EQ(route.source.recordId, "cave-a");
    EXPECT_EQ(route.source.placeName, "Cave A");
    EXPECT_EQ(route.source.atlasVersion, "0.20.5");
    EXPECT_EQ(route.source.catalogVersion, "2025.1");
    EXPECT_EQ(route.source.planId, "a-best");
    EXPECT_EQ(route.source.planTitle, "Survey A 2019");
    EXPECT_EQ(route.source.planCheckedDate, "2025-03-01");
    EXPECT_EQ(route.source.planRightsKey, "PLAN_MODE_BUNDLED");
    EXPECT_FALSE(route.source.pin);
    EXPECT_EQ(route.entryLabel, "Main");
    // "Main" is among the entrances shown for plan a-best, so the label counts as coming from the
    // source. The cases below show what happens when that link is missing.
    EXPECT_EQ(route.entryLabelOrigin, O::source);
    // The depth at the entrance is left for the diver to enter: it has no value, and its origin is
    // therefore unknown.
    EXPECT_FALSE(route.entryDepthM);
    EXPECT_EQ(route.entryDepthOrigin, O::unknown);
    EXPECT_TRUE(route.sections.empty());
    EXPECT_FALSE(route.targetM);
    // No action list is stored yet, which differs from an empty one: an absent list can still be
    // generated, an empty one stands as it is.
    EXPECT_FALSE(route.actions);
    EXPECT_EQ(route.createdAt, "2025-01-05");
    EXPECT_EQ(route.updatedAt, "2025-01-05");
    // A fresh route only lacks its entry depth and sections.
    EXPECT_EQ(VizuAtlasRoutes::problems(route),
              (std::vector<VizuAtlasRoutes::Problem>{{"ENTRY_DEPTH", -1}, {"NO_SECTIONS", -1}}));

    struct Case {
        const char* name;
        std::optional<std::string> planId;
        std::optional<std::string> entrance;
    };
    // An entrance is accepted only from the chosen plan. "East" belongs to a-other, and without a
    // known plan there is no list to find "Main" in. In each case the label stays empty for the
    // diver to fill, so its origin is user.
    for (const Case& c :
         {Case{"entrance of another plan", "a-best", "East"}, Case{"no plan", std::nullopt, "Main"},
          Case{"unknown plan", "nope", "Main"}}) {
        const auto r = VizuAtlasRoutes::start(record("cave-a"), "2025.1", plans, c.planId,
                                              c.entrance, "2025-01-05", "r", "e");
        EXPECT_EQ(r.entryLabel, "") << c.name;
        EXPECT_EQ(r.entryLabelOrigin, O::user) << c.name;
    }
    // A plan id that cannot be found is dropped, not stored, so a reference never names a plan the
    // layer does not hold. Without a layer even a real id is dropped.
    EXPECT_FALSE(VizuAtlasRoutes::ref(record("cave-a"), "1", plans, std::string("nope")).planId);
    EXPECT_FALSE(
        VizuAtlasRoutes::ref(record("cave-a"), "1", nullptr, std::string("a-best")).planId);
}

TEST(VizuAtlasRouteStart, LongEntranceIsCutToFortyCharacters) {
    VizuAtlasBundle b = tests::atlasBundleFixture();
    const std::string longName(50, 'x');
    // A copy, so the shared fixture data stays as it is while one plan gets the long entrance
    // name.
    auto records = b.plans->records();
    records[0].plans[1].entrancesShown = {longName};
    const VizuAtlasPlans layer("1", "2025-03-01", records, b.plans->plans());
    // The full 50 characters are passed in and must match the plan's entrance before the cut.
    // Cutting first would find no match and leave the label empty.
    const auto r = VizuAtlasRoutes::start(record("cave-a"), "1", &layer, std::string("a-best"),
                                          longName, "d", "r", "e");
    EXPECT_EQ(r.entryLabel, std::string(40, 'x'));
}

TEST(VizuAtlasRouteEntrances, ListedForTheChosenPlanOnly) {
    const auto* plans = &*bundle().plans;
    EXPECT_EQ(VizuAtlasRoutes::entrances(plans, "cave-a", std::string("a-other")),
              (std::vector<std::string>{"East", "West"}));
    // The list is empty when no plan is chosen, when the plan id gives no entrances for this
    // place, and when there is no layer. Entrances of the place's other plans are never offered
    // instead.
    EXPECT_TRUE(VizuAtlasRoutes::entrances(plans, "cave-a", std::nullopt).empty());
    EXPECT_TRUE(VizuAtlasRoutes::entrances(plans, "cave-a", std::string("b-only")).empty());
    EXPECT_TRUE(VizuAtlasRoutes::entrances(nullptr, "cave-a", std::string("a-best")).empty());
}

TEST(VizuAtlasRouteOrigin, RuleForEnteredValues) {
    auto planned = sampleRoute();
    planned.source.planId = "p";
    auto emptyPlan = sampleRoute();
    // An empty plan id is set on purpose: it must count as no plan, although the optional holds a
    // value.
    emptyPlan.source.planId = "";
    struct Case {
        const char* name;
        // Held by reference. A route written straight into the table lives as long as the table
        // does, because brace initialisation of an aggregate extends a temporary bound to such a
        // member.
        const VizuAtlasRoute& route;
        std::optional<double> value;
        O proposed;
        O expected;
    };
    // A missing value is decided first and makes the origin unknown, whatever was proposed. With a
    // value, demo stays demo, source holds only if the route names a plan, and unknown becomes
    // user, since someone must have entered it.
    const Case cases[] = {
        {"cleared source", planned, std::nullopt, O::source, O::unknown},
        {"cleared demo", planned, std::nullopt, O::demo, O::unknown},
        {"demo stays", sampleRoute(), 3.0, O::demo, O::demo},
        {"source with plan", planned, 3.0, O::source, O::source},
        {"source without plan", sampleRoute(), 3.0, O::source, O::user},
        {"source with empty plan id", emptyPlan, 3.0, O::source, O::user},
        {"unknown with value", planned, 3.0, O::unknown, O::user},
        {"user", planned, 3.0, O::user, O::user},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VizuAtlasRoutes::originFor(c.route, c.value, c.proposed), c.expected) << c.name;
    }
}

TEST(VizuAtlasRouteEdit, AddRemoveMoveKeepOtherSectionsAndIgnoreBadIndexes) {
    const auto route = abc();
    // The edits return a changed copy and leave their argument alone, which is why the same
    // "route" can serve every check below.
    auto added = VizuAtlasRoutes::addSection(route, "d");
    EXPECT_EQ(sectionIds(added), (std::vector<std::string>{"a", "b", "c", "d"}));
    const auto& fresh = added.sections.back();
    EXPECT_EQ(fresh.toLabel, "");
    // The empty label already counts as the user's, while the missing length is unknown: numbers
    // follow the origin rule for entered values, labels do not.
    EXPECT_EQ(fresh.toLabelOrigin, O::user);
    EXPECT_FALSE(fresh.lengthM);
    EXPECT_EQ(fresh.lengthOrigin, O::unknown);
    EXPECT_EQ(fresh.kind, VizuPointKind::point);
    EXPECT_FALSE(fresh.junction);

    VizuAtlasRoute full = route;
    full.sections.clear();
    // Fills the route to its limit of 30 sections. One more is ignored and the route comes back
    // unchanged, with no error.
    for (int i = 0; i < 30; ++i) {
        full = VizuAtlasRoutes::addSection(full, "s" + std::to_string(i));
    }
    EXPECT_EQ(full.sections.size(), 30u);
    EXPECT_EQ(VizuAtlasRoutes::addSection(full, "extra"), full);

    EXPECT_EQ(sectionIds(VizuAtlasRoutes::removeSection(route, 1)),
              (std::vector<std::string>{"a", "c"}));
    // The target is the section's position in the finished list, not a gap in the old one: moving
    // "a" from 0 to 2 gives b, c, a.
    EXPECT_EQ(sectionIds(VizuAtlasRoutes::moveSection(route, 0, 2)),
              (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(sectionIds(VizuAtlasRoutes::moveSection(route, 2, 0)),
              (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(sectionIds(VizuAtlasRoutes::moveSection(route, 1, 2)),
              (std::vector<std::string>{"a", "c", "b"}));
    // One below the range, one just past the last index, and the largest value, which would
    // overflow if anything were added to it. Each edit must hand back an equal route.
    for (const std::int64_t bad : {std::int64_t{-1}, std::int64_t{3}, INT64_MAX}) {
        EXPECT_EQ(VizuAtlasRoutes::removeSection(route, bad), route) << bad;
        EXPECT_EQ(VizuAtlasRoutes::moveSection(route, bad, 0), route) << bad;
        EXPECT_EQ(VizuAtlasRoutes::moveSection(route, 0, bad), route) << bad;
        EXPECT_EQ(VizuAtlasRoutes::setLength(route, bad, 1.0, O::user), route) << bad;
        // The flag shows that the callback is not run at all for a bad index; comparing routes
        // alone would miss a call on some other section.
        bool called = false;
        EXPECT_EQ(
            VizuAtlasRoutes::updateSection(route, bad, [&](VizuAtlasSection&) { called = true; }),
            route);
        EXPECT_FALSE(called);
    }
    EXPECT_EQ(VizuAtlasRoutes::moveSection(route, 1, 1), route);
}

TEST(VizuAtlasRouteEdit, LengthDepthAndEntryDepthStoreValueWithOrigin) {
    auto planned = abc();
    planned.source.planId = "p";
    const auto unplanned = abc();

    // Clearing a length also clears its origin, even on a route with a plan where source was
    // proposed.
    const auto cleared = VizuAtlasRoutes::setLength(planned, 0, std::nullopt, O::source);
    EXPECT_FALSE(cleared.sections[0].lengthM);
    EXPECT_EQ(cleared.sections[0].lengthOrigin, O::unknown);
    EXPECT_EQ(VizuAtlasRoutes::setLength(planned, 0, 7.0, O::source).sections[0].lengthOrigin,
              O::source);
    // The same value and proposal as above, but this route names no plan, so the origin falls to
    // user.
    EXPECT_EQ(VizuAtlasRoutes::setLength(unplanned, 0, 7.0, O::source).sections[0].lengthOrigin,
              O::user);
    // The setter stores an out-of-range length as entered instead of clamping it. The problem list
    // reports it, with index 1 pointing at the section.
    const auto far = VizuAtlasRoutes::setLength(unplanned, 1, 60000.0, O::user);
    EXPECT_EQ(far.sections[1].lengthM, 60000.0);
    const auto p = VizuAtlasRoutes::problems(far);
    EXPECT_NE(std::find(p.begin(), p.end(), VizuAtlasRoutes::Problem("LENGTH_RANGE", 1)), p.end());

    // A value proposed as unknown is stored as the user's, and the other sections are not touched.
    const auto depth = VizuAtlasRoutes::setDepth(unplanned, 2, 9.5, O::unknown);
    EXPECT_EQ(depth.sections[2].depthM, 9.5);
    EXPECT_EQ(depth.sections[2].depthOrigin, O::user);
    EXPECT_EQ(depth.sections[0], unplanned.sections[0]);

    // Demo needs no plan, so it survives here, where source would turn into user.
    const auto entry = VizuAtlasRoutes::setEntryDepth(unplanned, 3.0, O::demo);
    EXPECT_EQ(entry.entryDepthM, 3.0);
    EXPECT_EQ(entry.entryDepthOrigin, O::demo);
    EXPECT_EQ(VizuAtlasRoutes::setEntryDepth(unplanned, std::nullopt, O::demo).entryDepthOrigin,
              O::unknown);
}

TEST(VizuAtlasRouteEdit, AnotherPlanTurnsSourceOriginsIntoUser) {
    auto route = abc();
    // The origins are set directly, not through the setters, to mix source and demo values in one
    // route before the plan changes.
    route.source.planId = "p1";
    route.entryLabelOrigin = O::source;
    route.entryDepthOrigin = O::source;
    route.sections[0].lengthOrigin = O::source;
    route.sections[1].depthOrigin = O::demo;
    route.sections[2].toLabelOrigin = O::source;

    // Only the title differs and the plan id is the same, so the new reference is stored and
    // source origins stay.
    auto samePlan = route.source;
    samePlan.planTitle = "renamed";
    const auto same = VizuAtlasRoutes::setPlan(route, samePlan);
    EXPECT_EQ(same.source.planTitle, "renamed");
    EXPECT_EQ(same.sections, route.sections);
    EXPECT_EQ(same.entryDepthOrigin, O::source);

    // Both a different plan and no plan at all break the link: a value read from p1 cannot be
    // credited to p2.
    for (const std::optional<std::string>& other :
         {std::optional<std::string>("p2"), std::optional<std::string>()}) {
        auto ref = route.source;
        ref.planId = other;
        const auto moved = VizuAtlasRoutes::setPlan(route, ref);
        EXPECT_EQ(moved.entryLabelOrigin, O::user);
        EXPECT_EQ(moved.entryDepthOrigin, O::user);
        EXPECT_EQ(moved.sections[0].lengthOrigin, O::user);
        // Only source origins are rewritten. Demo values never came from the plan, so they keep
        // their mark.
        EXPECT_EQ(moved.sections[1].depthOrigin, O::demo);
        EXPECT_EQ(moved.sections[2].toLabelOrigin, O::user);
        // The numbers themselves stay; changing the plan only changes where they are said to come
        // from.
        EXPECT_EQ(moved.sections[0].lengthM, 10.0);
        EXPECT_EQ(moved.entryDepthM, 5.0);
    }
}

TEST(VizuAtlasRouteEdit, TouchAndCompleteness) {
    auto route = sampleRoute();
    route.updatedAt = "2024-01-01";
    // Without a date the route comes back as it was, with its old date kept.
    EXPECT_EQ(VizuAtlasRoutes::touch(route, std::nullopt), route);
    auto touched = VizuAtlasRoutes::touch(route, std::string("2025-01-05"));
    EXPECT_EQ(touched.updatedAt, "2025-01-05");
    // Putting the old date back and comparing whole routes proves that touch() changed nothing
    // else.
    touched.updatedAt = route.updatedAt;
    EXPECT_EQ(touched, route);

    EXPECT_FALSE(VizuAtlasRoutes::isComplete(route)); // second section has no depth
    // Filling in the one missing depth is enough to make the route complete.
    EXPECT_TRUE(VizuAtlasRoutes::isComplete(VizuAtlasRoutes::setDepth(route, 1, 14.0, O::user)));
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_route_edit_test_cpp
