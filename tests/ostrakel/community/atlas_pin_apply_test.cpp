// Applying adopt-or-keep answers: the new plan revision, the refusals and the revision name.
#include "ostrakel/community/atlas_pin_apply.hpp"

#include "ostrakel/community/atlas_pin_review.hpp"
#include "tests/ostrakel/community/atlas_pin_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::atlas_pin_apply_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

// A key names the route, then the section after /s/, then the field after the # sign. The route
// part, "c1/r/main", is also the plan id that an adoption may write into the source.
constexpr const char* depthA = "c1/r/main/s/a#section.depthM";
constexpr const char* lengthB = "c1/r/main/s/b#section.lengthM";
constexpr const char* depthC = "c1/r/main/s/c#section.depthM";
using Decisions = std::map<std::string, AtlasDecision>;
using Strings = std::vector<std::string>;

// The parse result is dereferenced without a check, so the text has to remain a valid UUID.
// Passing the id and the time in makes the resulting revision fully predictable.
const Uuid newId = *Uuid::parse("6F1D2C3B-4A59-4E68-8F7A-0B1C2D3E4F50");
const Date kPinNow = Date::fromSecondsSince1970(1'760'000'000);

// Reviews and applies against the same cache. The review is dereferenced unchecked, so this suits
// plans for which a review exists; the refusals call apply directly.
AtlasPins::Revision applied(const PlanInput& plan, const AtlasCache& cache,
                            const Decisions& decisions) {
    const auto review = AtlasPins::review(plan, cache);
    return AtlasPins::apply(plan, *review, decisions, cache, "2026-12-19", newId, kPinNow);
}

/// The cache with new depth at a, new length at b and a value of the unlinked section c.
AtlasCache movedCache() {
    auto moved = atlasCache();
    // The feed stands at 57, while the changed values carry their own revisions 55, 56 and 57. The
    // pin's seq comes from the former and its keys from the latter, and the different numbers keep
    // the two apart.
    moved.seq = 57;
    moved.values[depthA] = navigation(45.0, 55, "ft");
    moved.values[lengthB] = navigation(55.0, 56);
    moved.values[depthC] = navigation(25.0, 57);
    return moved;
}

} // namespace

TEST(AtlasPinApply, NothingChangedStillMakesARevision) {
    const tests::ScopedLanguage en("en");
    const auto cache = atlasCache();
    auto plan = pinnedPlan(cache);
    plan.name = "Blue";
    auto moved = cache;
    moved.seq = 41; // later feed changes elsewhere

    // With no differences there is nothing to answer, so an empty decision map is accepted. The
    // pin still moves to 41, and a new id, time and name are given.
    const auto revision = applied(plan, moved, {});
    EXPECT_EQ(revision.input.id, newId);
    EXPECT_EQ(revision.input.savedAt, kPinNow);
    EXPECT_EQ(revision.input.name, "Blue · atlas 41");
    EXPECT_EQ(revision.pin.seq, 41);
    EXPECT_EQ(AtlasPins::pinOf(revision.input), revision.pin);
    EXPECT_EQ(routeOf(revision.input).updatedAt, "2026-12-19");
    EXPECT_TRUE(revision.adopted.empty());
    EXPECT_TRUE(revision.kept.empty());
}

TEST(AtlasPinApply, AdoptAndKeepMakeANewVersionAndLeaveTheOldOne) {
    const tests::ScopedLanguage en("en");
    const auto plan = pinnedPlan();
    // A full copy to show that applying works on its own data: the plan passed in must compare
    // equal afterwards.
    const auto before = plan;
    const auto moved = movedCache();

    const auto revision = applied(plan, moved,
                                  {{depthA, AtlasDecision::adopt},
                                   {lengthB, AtlasDecision::keep},
                                   {depthC, AtlasDecision::adopt}}); // not adoptable: ignored
    EXPECT_EQ(plan, before);
    EXPECT_EQ(revision.adopted, (Strings{depthA}));
    EXPECT_EQ(revision.kept, (Strings{lengthB}));

    const auto& route = routeOf(revision.input);
    // The atlas gives 45 ft, and 45 × 0.3048 = 13.716, stored in metres as 13.72. The origin turns
    // to source because the value now comes from the atlas.
    EXPECT_EQ(route.sections[0].depthM, 13.72);
    EXPECT_EQ(route.sections[0].depthOrigin, VizuValueOrigin::source);
    // Keeping leaves the length at 40.0 although the atlas says 55.0, and marks it as the user's
    // own value.
    EXPECT_EQ(route.sections[1].lengthM, 40.0);
    EXPECT_EQ(route.sections[1].lengthOrigin, VizuValueOrigin::user);
    // The cave line is rebuilt from the revised route.
    EXPECT_NE(revision.input.vizu->points, plan.vizu->points);

    EXPECT_EQ(revision.pin.seq, 57);
    EXPECT_EQ(revision.pin.keys.at(depthA), 55);
    // A kept value also moves its key to the new revision, 56. Without that, the same difference
    // would come up again, and diffOf below would not be empty.
    EXPECT_EQ(revision.pin.keys.at(lengthB), 56);
    EXPECT_FALSE(revision.pin.keys.contains(depthC));
    EXPECT_EQ(revision.pin.adopted.size(), 1u);
    EXPECT_EQ(revision.pin.adopted.at(depthA), "atlas revision 55");
    EXPECT_TRUE(AtlasPins::diffOf(revision.input, moved).empty());

    // The source had no atlas plan: the adoption names the atlas route as its plan.
    EXPECT_EQ(route.source.planId, "c1/r/main");
    EXPECT_EQ(route.source.planTitle, "Atlas route “main”");
    EXPECT_EQ(route.source.planBy, "atlas · community");
    EXPECT_EQ(route.source.planCheckedDate, "2026-12-19");
    EXPECT_EQ(route.source.planRightsKey, std::nullopt);
}

TEST(AtlasPinApply, ExistingAtlasPlanIsLeftAlone) {
    auto plan = pinnedPlan();
    // A reference into the plan's own route, so the assignments below change the plan itself. The
    // plan id set here is what prevents the adoption from filling in the atlas route.
    auto& source = plan.vizu.mutate().atlasRoute->source;
    source.planId = "plan-7";
    source.planTitle = "Survey plan";
    source.planBy = "Club";
    source.planCheckedDate = "2020-01-01";
    source.planRightsKey = "cc-by";
    const auto kept = source;
    const auto revision = applied(
        plan, movedCache(), {{depthA, AtlasDecision::adopt}, {lengthB, AtlasDecision::adopt}});
    // The pin is the one part of the source that may change; title, author, date and rights have
    // to stay those of the existing plan.
    auto expected = kept;
    expected.pin = revision.pin;
    EXPECT_EQ(routeOf(revision.input).source, expected);
    EXPECT_EQ(revision.adopted, (Strings{depthA, lengthB}));
    EXPECT_EQ(routeOf(revision.input).sections[1].lengthM, 55.0);
}

TEST(AtlasPinApply, KeepingAnAdoptedValueMakesItTheUsersOwn) {
    const auto moved = movedCache();
    const auto first = applied(pinnedPlan(), moved,
                               {{depthA, AtlasDecision::adopt}, {lengthB, AtlasDecision::adopt}});
    auto later = moved;
    later.seq = 60;
    // The depth changes again after it was adopted as 13.72, so a second review asks about it. The
    // length has no new value and needs no answer.
    later.values[depthA] = navigation(14.0, 60);
    const auto second = applied(first.input, later, {{depthA, AtlasDecision::keep}});
    const auto& section = routeOf(second.input).sections[0];
    EXPECT_EQ(section.depthM, 13.72);
    EXPECT_EQ(section.depthOrigin, VizuValueOrigin::user);
    // Once the user keeps 13.72 against the newer 14.0, it no longer counts as adopted and its
    // origin becomes user. The untouched length stays adopted and keeps its source origin.
    EXPECT_FALSE(second.pin.adopted.contains(depthA));
    EXPECT_TRUE(second.pin.adopted.contains(lengthB));
    EXPECT_EQ(second.kept, (Strings{depthA}));
    EXPECT_EQ(routeOf(second.input).sections[1].lengthOrigin, VizuValueOrigin::source);
}

TEST(AtlasPinApply, Refusals) {
    const auto plan = pinnedPlan();
    const auto moved = movedCache();
    const auto review = *AtlasPins::review(plan, moved);
    try {
        // The review asks about two keys and one is answered. The failure has to name the other,
        // so that a caller can tell the user which answer is lacking.
        AtlasPins::apply(plan, review, {{depthA, AtlasDecision::keep}}, moved, "d", newId, kPinNow);
        ADD_FAILURE() << "applied without every answer";
    } catch (const AtlasPins::ApplyFailure& failure) {
        EXPECT_EQ(failure, AtlasPins::ApplyFailure::decisionMissing({lengthB}));
        EXPECT_EQ(failure.kind(), AtlasPins::ApplyFailure::Kind::decisionMissing);
    }

    auto noRoute = plan;
    noRoute.vizu.mutate().atlasRoute.reset();
    auto noCave = plan;
    noCave.vizu.reset();
    // Both plans are refused in the same way. No decisions are given either, yet the failure is
    // notAtlasRoute, so the route is checked before the answers.
    for (const auto* p : {&noRoute, &noCave}) {
        try {
            AtlasPins::apply(*p, review, {}, moved, "d", newId, kPinNow);
            ADD_FAILURE() << "applied without a route";
        } catch (const AtlasPins::ApplyFailure& failure) {
            EXPECT_EQ(failure, AtlasPins::ApplyFailure::notAtlasRoute());
            EXPECT_TRUE(failure.keys().empty());
        }
    }

    // A review of another plan: positions outside the route change nothing but are listed.
    auto shorter = plan;
    // Section b no longer exists, while the review still refers to it. Its answer is listed as
    // adopted, but no section is added and nothing is written out of range.
    shorter.vizu.mutate().atlasRoute->sections.resize(1);
    const auto revision = AtlasPins::apply(
        shorter, review, {{depthA, AtlasDecision::adopt}, {lengthB, AtlasDecision::adopt}}, moved,
        "d", newId, kPinNow);
    EXPECT_EQ(revision.adopted, (Strings{depthA, lengthB}));
    EXPECT_EQ(routeOf(revision.input).sections.size(), 1u);
}

TEST(AtlasPinApply, RevisionName) {
    const std::string long80(80, 'x');
    struct Case {
        const char* language;
        std::string name;
        std::int64_t seq;
        std::string expected;
    };
    // One trailing suffix with a number is replaced, so "Blue · atlas 41 · atlas 42" keeps its
    // first one. A bare "· atlas" is ordinary text, and trailing blanks go, including U+3000. The
    // suffix word follows the language, so a Russian name keeps an English suffix. The limit is 80
    // characters, not bytes: 75 x and é make 76, leaving room for the four characters " · a",
    // while a name of 80 gets no suffix.
    const Case cases[] = {
        {"en", "Blue", 57, "Blue · atlas 57"},
        {"en", "Blue · atlas 41", 57, "Blue · atlas 57"},
        {"en", "Blue · atlas 41 · atlas 42", 57, "Blue · atlas 41 · atlas 57"},
        {"en", "Blue   \t", 57, "Blue · atlas 57"},
        {"en", "Blue\u3000", 3, "Blue · atlas 3"},
        {"en", "Blue · atlas", 3, "Blue · atlas · atlas 3"},
        {"en", "a(b)[c]* · atlas 9", 10, "a(b)[c]* · atlas 10"},
        {"de", "Blau · atlas 1", 2, "Blau · atlas 2"},
        {"ru", "Синяя · атлас 41", 57, "Синяя · атлас 57"},
        {"ru", "Синяя · atlas 41", 57, "Синяя · atlas 41 · атлас 57"},
        {"en", long80, 5, long80},
        {"en", std::string(75, 'x') + "é", 5, std::string(75, 'x') + "é · a"},
    };
    for (const auto& c : cases) {
        // Set anew for each case, because the same name gives different results in different
        // languages.
        const tests::ScopedLanguage language(c.language);
        EXPECT_EQ(AtlasPins::revisionName(c.name, c.seq), c.expected) << c.name;
    }
}

} // namespace ostrakel_tests::atlas_pin_apply_test_cpp
