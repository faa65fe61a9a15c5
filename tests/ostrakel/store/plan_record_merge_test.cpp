// Merging a plan's values onto a kept record: objects, arrays by identifier, identifier
// letter case, explicit nulls and the removal of keys the plan no longer has.
#include "ostrakel/store/plan_record_merge.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace ostrakel_tests::plan_record_merge_test_cpp {

using namespace ostrakel;

namespace {

// Malformed text makes the nlohmann parse throw, so a typo in a case shows up as an exception and
// not as a misleading mismatch.
AnyJSON j(const char* text) {
    return AnyJSON::fromJson(nlohmann::json::parse(text));
}

// The quotes belong to the constant, which makes it a complete JSON string: it can be parsed alone
// as a value or spliced into a larger text. It differs from `lowerId` in letter case only.
constexpr const char* upperId = "\"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D\"";
constexpr const char* lowerId = "\"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d\"";

// Puts `upperId` where the text has <U> and `lowerId` where it has <u>. Each search starts again
// from the beginning, which ends because the inserted ids contain no angle brackets. Text without
// marks comes back unchanged.
std::string withIds(std::string text) {
    for (const auto& [mark, id] : {std::pair{std::string("U"), std::string(upperId)},
                                   std::pair{std::string("u"), std::string(lowerId)}}) {
        const std::string placeholder = "<" + mark + ">";
        for (auto at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder)) {
            text.replace(at, placeholder.size(), id);
        }
    }
    return text;
}

} // namespace

TEST(PlanRecordMerge, MergesByTheTableOfRules) {
    constexpr std::array<std::string_view, 1> model = {"model"};
    struct Case {
        const char* name;
        std::string value;
        std::optional<std::string> stored; // nothing: no stored value at all
        // Chooses between passing "model" as a replacing key and passing an empty key list.
        bool replaceModel;
        std::string expected;
    };
    // Array results follow the plan's elements: a stored element without a partner, such as the
    // one with id "x", is dropped. Pairing ignores case, but the id written differs by kind: a
    // UUID keeps the stored spelling, while "a" merged onto a stored "A" stays "a". Repeated ids
    // use up stored elements in order, so of three plan elements against two stored ones the third
    // gains nothing. Ids that are missing or numeric pair with nothing, so {"id": 5, "v": 2} does
    // not take over the stored "k".
    const Case cases[] = {
        {"objects keep stored-only keys", R"({"a": 1, "x": 5})", R"({"a": 2, "b": 3})", false,
         R"({"a": 1, "b": 3, "x": 5})"},
        {"replacing key taken whole", R"({"model": {"type": "vpmB"}})",
         R"({"model": {"type": "buhlmannGF", "low": 30}})", true, R"({"model": {"type": "vpmB"}})"},
        {"without replacing merged", R"({"model": {"type": "vpmB"}})",
         R"({"model": {"type": "buhlmannGF", "low": 30}})", false,
         R"({"model": {"type": "vpmB", "low": 30}})"},
        {"arrays by id ignoring case, stored case kept", withIds(R"([{"id": <U>, "v": 1}])"),
         withIds(R"([{"id": <u>, "v": 0, "u": 9}, {"id": "x"}])"), false,
         withIds(R"([{"id": <u>, "v": 1, "u": 9}])")},
        {"first stored element of an id counts", R"([{"id": "a", "v": 1}])",
         R"([{"id": "A", "w": 1}, {"id": "a", "w": 2}])", false,
         R"([{"id": "a", "v": 1, "w": 1}])"},
        {"a repeated id pairs with the next stored element",
         R"([{"id": "a", "v": 1}, {"id": "A", "v": 2}, {"id": "a", "v": 3}])",
         R"([{"id": "a", "w": 1}, {"id": "a", "w": 2}])", false,
         R"([{"id": "a", "v": 1, "w": 1}, {"id": "A", "v": 2, "w": 2}, {"id": "a", "v": 3}])"},
        {"elements without a text id never match", R"([{"v": 1}, {}, {"id": 5, "v": 2}])",
         R"([{"v": 0, "k": 1}, {}, {"id": 5, "k": 2}])", false,
         R"([{"v": 1}, {}, {"id": 5, "v": 2}])"},
        {"plain text in another case", R"("abc")", R"("ABC")", false, R"("abc")"},
        {"uuid text in another case", upperId, lowerId, false, lowerId},
        {"uuid text differing otherwise", upperId, R"("other")", false, upperId},
        {"no stored value", R"({"a": [1]})", std::nullopt, false, R"({"a": [1]})"},
        {"null onto an object", "null", R"({"a": 1})", false, "null"},
        {"number onto text", "5", R"("5")", false, "5"},
        {"object onto array", R"({"a": 1})", "[1]", false, R"({"a": 1})"},
        {"nested stored null is replaced", R"({"a": {"b": 1}})", R"({"a": null, "c": null})", false,
         R"({"a": {"b": 1}, "c": null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept in a named variable because merge takes the stored value by pointer. The empty
        // AnyJSON is only a filler: without a stored value, nullptr is passed, which is not the
        // same as pointing at a JSON null.
        const AnyJSON stored = c.stored ? j(c.stored->c_str()) : AnyJSON();
        const auto result =
            PlanRecordMerge::merge(j(c.value.c_str()), c.stored ? &stored : nullptr,
                                   c.replaceModel ? std::span<const std::string_view>(model)
                                                  : std::span<const std::string_view>());
        EXPECT_EQ(result, j(c.expected.c_str())) << toJson(result).dump();
    }
}

// The replacing key "a" sits inside "o" here, so it is merged like any other key and the stored
// "k" survives. Replacement at every depth would leave just {"n": 2}.
TEST(PlanRecordMerge, ReplacingAppliesToTheTopLevelOnly) {
    constexpr std::array<std::string_view, 1> keys = {"a"};
    const auto stored = j(R"({"o": {"a": {"k": 1}}})");
    const auto result = PlanRecordMerge::merge(j(R"({"o": {"a": {"n": 2}}})"), &stored, keys);
    EXPECT_EQ(result, j(R"({"o": {"a": {"k": 1, "n": 2}}})"));
}

// Of the three keys only "b" is missing and gets a null; "a" keeps its 1 and "c" its existing
// null. Arrays and texts have no keys to fill and come back unchanged.
TEST(PlanRecordMerge, AddsNullsOnlyWhereKeysAreMissing) {
    constexpr std::array<std::string_view, 3> keys = {"a", "b", "c"};
    EXPECT_EQ(PlanRecordMerge::withNulls(j(R"({"a": 1, "c": null})"), keys),
              j(R"({"a": 1, "b": null, "c": null})"));
    EXPECT_EQ(PlanRecordMerge::withNulls(j("[1]"), keys), j("[1]"));
    EXPECT_EQ(PlanRecordMerge::withNulls(j(R"("x")"), keys), j(R"("x")"));
}

// A key goes when the known value has it and the current one does not. A key the known value never
// had, such as "u", stays, since its absence from the current plan says nothing about it.
TEST(PlanRecordMerge, DropsKnownKeysThePlanNoLongerHas) {
    struct Case {
        const char* name;
        const char* merged;
        const char* known;
        const char* current;
        const char* expected;
    };
    // In the array case "A" pairs with the known "a" and loses "gone" but keeps its own spelling.
    // Element "b" has no known partner, so its "gone" stays although the current "b" lacks it.
    // With repeated ids the second element is judged against the second known and current ones.
    // Where the kinds differ, nothing is removed.
    const Case cases[] = {
        {"one key gone", R"({"a": 1, "b": 2, "u": 3})", R"({"a": 1, "b": 2})", R"({"a": 1})",
         R"({"a": 1, "u": 3})"},
        {"every known key gone", R"({"a": 1, "b": 2, "u": 3})", R"({"a": 1, "b": 2})", "{}",
         R"({"u": 3})"},
        {"nested objects", R"({"o": {"k": 1, "gone": 2, "u": 3}})", R"({"o": {"k": 1, "gone": 2}})",
         R"({"o": {"k": 1}})", R"({"o": {"k": 1, "u": 3}})"},
        {"array elements paired by id",
         R"([{"id": "A", "k": 1, "gone": 2, "u": 3}, {"id": "b", "gone": 1}])",
         R"([{"id": "a", "k": 1, "gone": 2}])", R"([{"id": "a", "k": 1}, {"id": "b"}])",
         R"([{"id": "A", "k": 1, "u": 3}, {"id": "b", "gone": 1}])"},
        {"repeated ids pair in order", R"([{"id": "a", "k": 1, "u": 1}, {"id": "a", "gone": 2}])",
         R"([{"id": "a", "k": 1}, {"id": "a", "gone": 2}])",
         R"([{"id": "a", "k": 1}, {"id": "a"}])", R"([{"id": "a", "k": 1, "u": 1}, {"id": "a"}])"},
        {"kinds differ", R"({"a": 1})", "[1]", R"({"a": 1})", R"({"a": 1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlanRecordMerge::dropDetached(j(c.merged), j(c.known), j(c.current)),
                  j(c.expected));
    }
}

TEST(PlanRecordMerge, DeepValuesEndWithoutExhaustingTheStack) {
    // Far deeper than any record; the functions stop descending at the nesting bound.
    constexpr int depth = 1000;
    AnyJSON deep = AnyJSON::Object{{"leaf", AnyJSON(1)}};
    for (int i = 0; i < depth; ++i) {
        // Each turn adds an object and an array around it, so 1000 turns give 2000 levels. The
        // text id lets the array elements pair up; without it merging would not descend past the
        // first array.
        deep = AnyJSON(AnyJSON::Object{{"k", std::move(deep)}, {"id", AnyJSON("x")}});
        deep = AnyJSON(AnyJSON::Array{std::move(deep)});
    }
    // Merging a value onto itself must give the same value, wherever the descent stops. The same
    // holds below, where known and current are equal and so no key counts as gone.
    const AnyJSON merged = PlanRecordMerge::merge(deep, &deep);
    EXPECT_EQ(merged, deep);
    EXPECT_EQ(PlanRecordMerge::dropDetached(merged, deep, deep), deep);
}

// The refused texts each break one rule: a digit short, a 0 in the place of the first hyphen, and
// a letter that is no hexadecimal digit.
TEST(PlanRecordMerge, RecognisesUuidTexts) {
    EXPECT_TRUE(PlanRecordMerge::isUuidText("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"));
    EXPECT_TRUE(PlanRecordMerge::isUuidText("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"));
    EXPECT_FALSE(PlanRecordMerge::isUuidText("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4"));
    EXPECT_FALSE(PlanRecordMerge::isUuidText("0a1b2c3d04e5f-4a6b-8c7d-9e0f1a2b3c4d"));
    EXPECT_FALSE(PlanRecordMerge::isUuidText("0g1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"));
    // Lower-casing has to reach beyond ASCII: a conversion of A to Z alone would leave the "Ä" as
    // it is.
    EXPECT_EQ(PlanRecordMerge::lowerCased("ÄbC"), "äbc");
}

} // namespace ostrakel_tests::plan_record_merge_test_cpp
