// Reviewing the atlas changes under a pinned plan: items, reasons, values and alerts.
#include "ostrakel/community/atlas_pin_review.hpp"

#include "tests/ostrakel/community/atlas_pin_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace ostrakel_tests::atlas_pin_review_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

constexpr const char* depthA = "c1/r/main/s/a#section.depthM";
constexpr const char* lengthB = "c1/r/main/s/b#section.lengthM";

const AtlasPins::ReviewItem& itemOf(const AtlasPins::Review& review, const std::string& key) {
    for (const auto& item : review.navigation) {
        if (item.change.key == key) {
            return item;
        }
    }
    throw std::runtime_error("no item " + key);
}

} // namespace

TEST(AtlasPinReview, UnchangedCacheGivesEmptyReview) {
    const auto cache = atlasCache();
    const auto review = AtlasPins::review(pinnedPlan(cache), cache);
    ASSERT_TRUE(review);
    EXPECT_TRUE(review->isEmpty());
    EXPECT_FALSE(review->alert());
    EXPECT_TRUE(review->decisions().empty());
    EXPECT_EQ(review->cacheSeq, 10);

    auto unpinned = pinnedPlan(cache);
    unpinned.vizu.mutate().atlasRoute->source.pin.reset();
    EXPECT_FALSE(AtlasPins::review(unpinned, cache));
    unpinned.vizu.mutate().atlasRoute.reset();
    EXPECT_FALSE(AtlasPins::review(unpinned, cache));
    unpinned.vizu.reset();
    EXPECT_FALSE(AtlasPins::review(unpinned, cache));
}

TEST(AtlasPinReview, AtlasValuesAndReasons) {
    const tests::ScopedLanguage en("en");
    const auto cache = atlasCache();
    const auto plan = pinnedPlan(cache);
    struct Case {
        const char* name;
        AtlasDatum datum;
        std::optional<double> atlasValue;
        std::optional<std::string> reason;
    };
    const Case cases[] = {
        {"metres", navigation(13.0, 11), 13.0, std::nullopt},
        {"explicit metres", navigation(13.0, 11, "m"), 13.0, std::nullopt},
        {"feet rounded to cm", navigation(45.0, 11, "ft"), 13.72, std::nullopt},
        {"feet beyond range", navigation(1000.0, 11, "ft"), 304.8, "R_RANGE"},
        {"other unit", navigation(13.0, 11, "yd"), std::nullopt, "R_NOT_NUMBER"},
        {"text", navigation("13", 11), std::nullopt, "R_NOT_NUMBER"},
        {"not finite", navigation(std::numeric_limits<double>::quiet_NaN(), 11), std::nullopt,
         "R_NOT_NUMBER"},
        {"zero", navigation(0.0, 11), 0.0, std::nullopt},
        {"deepest", navigation(300.0, 11), 300.0, std::nullopt},
        {"too deep", navigation(300.01, 11), 300.01, "R_RANGE"},
        {"negative", navigation(-0.5, 11), -0.5, "R_RANGE"},
    };
    for (const auto& c : cases) {
        auto moved = cache;
        moved.seq = 11;
        moved.values[depthA] = c.datum;
        const auto review = *AtlasPins::review(plan, moved);
        ASSERT_EQ(review.navigation.size(), 1u) << c.name;
        const auto& item = review.navigation[0];
        EXPECT_EQ(item.field, "depthM") << c.name;
        EXPECT_EQ(item.sectionIndex, 0) << c.name;
        EXPECT_EQ(item.sectionName, "Entrance hall") << c.name;
        EXPECT_EQ(item.planValue, 11.0) << c.name;
        EXPECT_EQ(item.atlasValue, c.atlasValue) << c.name;
        EXPECT_EQ(item.reasonKey, c.reason) << c.name;
        EXPECT_EQ(item.adoptable, !c.reason) << c.name;
        EXPECT_EQ(item.citation, "atlas revision 11") << c.name;
        EXPECT_EQ(review.decisions().size(), c.reason ? 0u : 1u) << c.name;
    }

    // Lengths have their own range.
    for (const auto& [value, reason] :
         {std::pair{50000.0, std::optional<std::string>{}}, {50000.5, "R_RANGE"}}) {
        auto moved = cache;
        moved.values[lengthB] = navigation(value, 11);
        const auto review = *AtlasPins::review(plan, moved);
        const auto& item = itemOf(review, lengthB);
        EXPECT_EQ(item.field, "lengthM");
        EXPECT_EQ(item.planValue, 40.0);
        EXPECT_EQ(item.reasonKey, reason) << value;
    }
}

TEST(AtlasPinReview, ConnectionsUnlinkedAndRemovedValues) {
    const tests::ScopedLanguage en("en");
    auto cache = atlasCache();
    cache.values["c1/r/main/s/a#section.connectsTo"] = datum(sectionB, 9, "navigation");
    const auto plan = pinnedPlan(cache);

    auto moved = cache;
    moved.values["c1/r/main/s/a#section.connectsTo"] = datum(sectionC, 11, "navigation");
    moved.values["c1/r/main/s/c#section.depthM"] = navigation(22.0, 12); // not linked
    moved.values.erase(lengthB);
    moved.values["c1#name"] = datum("Renamed", 13);
    const auto review = *AtlasPins::review(plan, moved);

    const auto& connection = itemOf(review, "c1/r/main/s/a#section.connectsTo");
    EXPECT_EQ(connection.field, "connectsTo");
    EXPECT_EQ(connection.reasonKey, "R_CONNECTION");
    EXPECT_EQ(connection.planValue, std::nullopt);
    EXPECT_FALSE(connection.adoptable);

    const auto& unlinked = itemOf(review, "c1/r/main/s/c#section.depthM");
    EXPECT_EQ(unlinked.reasonKey, "R_NOT_IN_PLAN");
    EXPECT_EQ(unlinked.sectionIndex, std::nullopt);
    EXPECT_EQ(unlinked.sectionName, "c");
    EXPECT_EQ(unlinked.atlasValue, 22.0);

    const auto& removed = itemOf(review, lengthB);
    EXPECT_EQ(removed.reasonKey, "R_REMOVED");
    EXPECT_EQ(removed.citation, "");
    EXPECT_EQ(removed.sectionIndex, 1);

    ASSERT_EQ(review.reference.size(), 1u);
    EXPECT_EQ(review.reference[0].key, "c1#name");
    EXPECT_TRUE(review.decisions().empty());
    EXPECT_FALSE(review.alert());
}

TEST(AtlasPinReview, RevertedChangesRaiseTheAlert) {
    const auto cache = atlasCache();
    const auto plan = pinnedPlan(cache);

    auto navigationReverted = cache;
    navigationReverted.values[depthA] = navigation(12.5, 11);
    navigationReverted.reverted = {4};
    const auto a = *AtlasPins::review(plan, navigationReverted);
    EXPECT_TRUE(a.navigation[0].alert());
    EXPECT_TRUE(a.alert());

    auto referenceReverted = cache;
    referenceReverted.values["c1/r/main/s/a#section.label"] = datum("Big hall", 11);
    referenceReverted.reverted = {5};
    const auto b = *AtlasPins::review(plan, referenceReverted);
    EXPECT_TRUE(b.navigation.empty());
    ASSERT_EQ(b.reference.size(), 1u);
    EXPECT_EQ(b.reference[0].change, "reverted");
    EXPECT_TRUE(b.alert());
}

TEST(AtlasPinReview, CitationNamesSourceReviewAndRevision) {
    const tests::ScopedLanguage en("en");
    const auto cache = atlasCache();
    auto moved = cache;
    moved.values[depthA] = datum(
        13.0, 11, "navigation", std::nullopt,
        AnyJSON::Object{{"source", AnyJSON::Object{{"title", "Survey 1987"},
                                                   {"authors", AnyJSON::Array{"A. B", "C. D"}},
                                                   {"year", 1987}}},
                        {"licence", "CC-BY"},
                        {"review", AnyJSON::Object{{"role", "qualified_reviewer"},
                                                   {"decidedAt", "2025-03-01T10:00:00Z"}}}});
    const auto review = *AtlasPins::review(pinnedPlan(cache), moved);
    EXPECT_EQ(review.navigation[0].citation,
              "Source: Survey 1987 (A. B, C. D, 1987) · Licence: CC-BY · checked by a qualified "
              "reviewer 2025-03-01 · atlas revision 11");
}

} // namespace ostrakel_tests::atlas_pin_review_test_cpp
