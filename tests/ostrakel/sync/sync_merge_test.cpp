// Three-way merge of record JSON: the value table, objects, identified arrays, conflicts.
#include "ostrakel/sync/sync_merge.hpp"

#include "sync_json_literal.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <span>

namespace ostrakel::tests::sync_merge_test_cpp {
namespace {

// Runs tables of three-way merges, where base is the earlier common value and mine and theirs are
// the two versions made from it. Each case is parsed, merged and compared both in its result and
// in its list of conflicts. A side that still equals the base gives way to the other; where both
// changed differently, the local value stays and the place is reported. Objects are merged member
// by member and arrays by the identifiers of their elements. The last tests cover how identifiers
// become keys and how deep the merge descends.
struct MergeCase {
    const char* name;
    const char* base;
    const char* mine;
    const char* theirs;
    const char* result; ///< "" for absent
    // Places where both sides differ, in the order reported: member names joined by dots, [] for
    // an element of an array whichever it is, and <root> for the merged value itself.
    std::vector<std::string> conflicts;
};

void expectMerges(std::span<const MergeCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string is parsed as an absent value, so a JSON null in a case has to be written
        // out as null.
        const auto merged = SyncMerge::merge(opt(c.base), opt(c.mine), opt(c.theirs));
        EXPECT_EQ(merged.result, opt(c.result));
        EXPECT_EQ(merged.conflicts, c.conflicts);
    }
}

TEST(SyncMerge, ValueTable) {
    // Removal counts as a change like any other. With base 1, mine absent and theirs 2, the result
    // stays absent and <root> is reported; with theirs still 1 there is no conflict. Numbers
    // compare by value, so 1 and 1.0 agree and mine is kept. A base that is not an object gives
    // its members no base: in that case a agrees on both sides, while b is 2 against 3 and
    // conflicts.
    const MergeCase cases[] = {
        {"all absent", "", "", "", "", {}},
        {"all absent but base", "1", "", "", "", {}},
        {"only theirs, no base", "", "", "5", "5", {}},
        {"local removal stands", "1", "", "1", "", {}},
        {"local removal against a server change", "1", "", "2", "", {"<root>"}},
        {"only mine, no base", "", "5", "", "5", {}},
        {"server removal stands", "1", "1", "", "", {}},
        {"server removal against a local change", "1", "2", "", "2", {"<root>"}},
        {"only the server changed", "1", "1", "5", "5", {}},
        {"only mine changed", "1", "2", "1", "2", {}},
        {"both changed the same way", "1", "2", "2", "2", {}},
        {"root scalars both changed", "1", "2", "3", "2", {"<root>"}},
        {"1 and 1.0 without base", "", "1", "1.0", "1", {}},
        {"different kinds", "", "\"1\"", "1", "\"1\"", {"<root>"}},
        {"objects without base", "", R"({"a":1})", R"({"b":2})", R"({"a":1,"b":2})", {}},
        {"member changed both ways", R"({"a":1})", R"({"a":2})", R"({"a":3})", R"({"a":2})", {"a"}},
        {"member changed by the server",
         R"({"a":1})",
         R"({"a":1})",
         R"({"a":5})",
         R"({"a":5})",
         {}},
        {"removed locally, changed on the server",
         R"({"a":1,"b":1})",
         R"({"a":1})",
         R"({"a":1,"b":2})",
         R"({"a":1})",
         {"b"}},
        {"removed locally, unchanged on the server",
         R"({"a":1,"b":1})",
         R"({"a":1})",
         R"({"a":1,"b":1})",
         R"({"a":1})",
         {}},
        {"both sides change different members",
         R"({"a":1,"b":1})",
         R"({"a":2,"b":1})",
         R"({"a":1,"b":3,"c":4})",
         R"({"a":2,"b":3,"c":4})",
         {}},
        {"nested member",
         R"({"x":{"y":1}})",
         R"({"x":{"y":2}})",
         R"({"x":{"y":3}})",
         R"({"x":{"y":2}})",
         {"x.y"}},
        {"base not an object",
         "7",
         R"({"a":1,"b":2})",
         R"({"a":1,"b":3})",
         R"({"a":1,"b":2})",
         {"b"}},
        {"arrays without identifiers", "[1,2]", "[1,2,3]", "[0,1,2]", "[1,2,3]", {"<root>"}},
    };
    expectMerges(cases);
}

TEST(SyncMerge, IdentifiedArrays) {
    // The result keeps my elements in my order and appends those only theirs has. A removal on the
    // server is honoured only while the local array still equals the base, when theirs is taken
    // whole. Once the local array has changed, an element missing from theirs is kept even if it
    // was not touched itself, as b is in two of these cases. Matching elements are then merged
    // like other objects, so ids 7 and "7" pair up and still conflict at [].id.
    const MergeCase cases[] = {
        {"ids in different letter cases; additions on both sides",
         R"({"l":[{"id":"a","x":1}]})",
         R"({"l":[{"id":"A","x":1},{"id":"b"}]})",
         R"({"l":[{"id":"a","x":2},{"id":"c"}]})",
         R"({"l":[{"id":"A","x":2},{"id":"b"},{"id":"c"}]})",
         {}},
        {"one element changed both ways",
         R"({"l":[{"id":"a","x":1}]})",
         R"({"l":[{"id":"a","x":2}]})",
         R"({"l":[{"id":"a","x":3}]})",
         R"({"l":[{"id":"a","x":2}]})",
         {"l.[].x"}},
        {"number and text identifiers match",
         "",
         R"([{"id":7,"v":1}])",
         R"([{"id":"7","v":1}])",
         R"([{"id":7,"v":1}])",
         {"[].id"}},
        {"fraction dropped toward zero",
         "",
         R"([{"id":-7.9,"v":1}])",
         R"([{"id":"-7","v":2}])",
         R"([{"id":-7.9,"v":1}])",
         {"[].id", "[].v"}},
        {"server deleted an element both sides kept changing",
         R"([{"id":"a"},{"id":"b"}])",
         R"([{"id":"a","n":1},{"id":"b"}])",
         R"([{"id":"a","n":2}])",
         R"([{"id":"a","n":1},{"id":"b"}])",
         {"[].n"}},
        {"only the server changed: its array whole",
         R"([{"id":"a"},{"id":"b"}])",
         R"([{"id":"a"},{"id":"b"}])",
         R"([{"id":"a"}])",
         R"([{"id":"a"}])",
         {}},
        {"elements without identifiers all kept, theirs after mine",
         "[]",
         R"([1,{"id":"a","v":1}])",
         R"([{"id":"a","v":1},2])",
         R"([1,{"id":"a","v":1},2])",
         {}},
        {"element removed on the server, unchanged locally",
         R"([{"id":"a","v":1},{"id":"b"}])",
         R"([{"id":"a","v":1},{"id":"b"},{"id":"c"}])",
         R"([{"id":"a","v":2}])",
         R"([{"id":"a","v":2},{"id":"b"},{"id":"c"}])",
         {}},
        {"repeated identifier: the first element of theirs answers both",
         "",
         R"([{"id":"a","v":1},{"id":"a","v":2}])",
         R"([{"id":"a","v":1}])",
         R"([{"id":"a","v":1},{"id":"a","v":2}])",
         {"[].v"}},
    };
    expectMerges(cases);
}

TEST(SyncMerge, IdentifierKeys) {
    const double huge = 1e300;
    // Text keys are lowered in case and numbers cut toward zero, so 7.99 gives 7 and -0.5 gives 0
    // without a sign. C++ leaves the conversion of a double outside the integer's range undefined,
    // so 1e300, infinity and NaN must yield no key. The last two are built directly because JSON
    // has no way to write them.
    const struct {
        AnyJSON element;
        std::optional<std::string> key;
    } cases[] = {
        {js(R"({"id":"AbC"})"), "abc"},
        {js(R"({"id":7})"), "7"},
        {js(R"({"id":7.99})"), "7"},
        {js(R"({"id":-0.5})"), "0"},
        {AnyJSON(AnyJSON::Object{{"id", AnyJSON(huge)}}), std::nullopt},
        {AnyJSON(AnyJSON::Object{{"id", AnyJSON(std::numeric_limits<double>::infinity())}}),
         std::nullopt},
        {AnyJSON(AnyJSON::Object{{"id", AnyJSON(std::numeric_limits<double>::quiet_NaN())}}),
         std::nullopt},
        {js(R"({"id":true})"), std::nullopt},
        {js(R"({"id":null})"), std::nullopt},
        {js(R"({"name":"a"})"), std::nullopt},
        {js(R"("a")"), std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(SyncMerge::identifierKey(cases[i].element), cases[i].key) << "case " << i;
    }
    // Identifiers out of range do not stop the merge; such elements are simply kept.
    const AnyJSON odd(AnyJSON::Array{AnyJSON(AnyJSON::Object{{"id", AnyJSON(huge)}})});
    // Without a key the element pairs with nothing, so it stays in its place and the one from
    // theirs follows it.
    const auto merged = SyncMerge::merge(std::nullopt, odd, js(R"([{"id":"x"}])"));
    EXPECT_EQ(merged.result, AnyJSON(AnyJSON::Array{AnyJSON(AnyJSON::Object{{"id", AnyJSON(huge)}}),
                                                    js(R"({"id":"x"})")}));
}

TEST(SyncMerge, NestingBeyondTheLimitConflictsInsteadOfDescending) {
    const std::size_t limit = SyncMerge::maxDepth;
    // Within the limit the difference is found at its own place.
    {
        const auto merged =
            SyncMerge::merge(nested(limit - 1, 0), nested(limit - 1, 1), nested(limit - 1, 2));
        // Stops the test here if the list is empty, since its first entry is read next.
        ASSERT_EQ(merged.conflicts.size(), 1u);
        // A path of n names has n - 1 dots: limit - 1 nested objects give limit - 1 times k,
        // joined by limit - 2 dots.
        EXPECT_EQ(std::count(merged.conflicts[0].begin(), merged.conflicts[0].end(), '.'),
                  static_cast<std::ptrdiff_t>(limit - 2));
        EXPECT_EQ(merged.result, nested(limit - 1, 1));
    }
    // Deeper, the merge stops at the limit and keeps the local value whole.
    for (const std::size_t depth : {limit + 1, limit * 4, std::size_t{500}}) {
        SCOPED_TRACE(depth);
        const auto mine = nested(depth, 1);
        const auto merged = SyncMerge::merge(nested(depth, 0), mine, nested(depth, 2));
        ASSERT_EQ(merged.conflicts.size(), 1u);
        // One dot more than above, however deep the value goes: the path ends after limit names,
        // and what lies below is compared as a whole.
        EXPECT_EQ(std::count(merged.conflicts[0].begin(), merged.conflicts[0].end(), '.'),
                  static_cast<std::ptrdiff_t>(limit - 1));
        EXPECT_EQ(merged.result, mine);
    }
}

} // namespace
} // namespace ostrakel::tests::sync_merge_test_cpp
