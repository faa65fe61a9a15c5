// Held record conflicts: side previews, differing fields, field choices, resolved records and
// the conflict error reply.
#include "ostrakel/sync/sync_conflict.hpp"

#include "ostrakel/sync/sync_merge.hpp"

#include "sync_json_literal.hpp"

#include <gtest/gtest.h>

namespace ostrakel::tests::sync_conflict_test_cpp {
namespace {

// Checks how a held conflict between a local and a server record is shown and then settled.
// SyncMerge::fieldChoices turns the two data values into a list of differing paths, applyChoices
// takes a set of such paths and writes the server's values into the local data, and the conflict's
// mergedItem and choiceItem wrap the outcome in a new record. parseConflict stands at the other
// end and reads the server's record out of a reply body. The helper below builds records in the
// collection "plans", stamped 10 and live unless told otherwise.
SyncItem item(std::string id, std::optional<AnyJSON> data, std::int64_t at = 10,
              bool deleted = false) {
    return SyncItem{"plans", std::move(id), std::move(data), at, deleted};
}

// No record at all previews the same as a deletion, while a live record without data has an empty
// preview but is not marked deleted. Data is printed with sorted keys and two-space indentation,
// so "a" comes before "b" although the input has them the other way round.
TEST(SyncRecordConflict, SidePreview) {
    EXPECT_EQ(SyncRecordConflict::side(std::nullopt), (SyncRecordConflict::Side{true, ""}));
    EXPECT_EQ(SyncRecordConflict::side(item("a", std::nullopt, 1, true)),
              (SyncRecordConflict::Side{true, ""}));
    EXPECT_EQ(SyncRecordConflict::side(item("a", std::nullopt)),
              (SyncRecordConflict::Side{false, ""}));
    EXPECT_EQ(SyncRecordConflict::side(item("a", js(R"({"b":[1],"a":"x"})"))),
              (SyncRecordConflict::Side{false, "{\n  \"a\": \"x\",\n  \"b\": [\n    1\n  ]\n}"}));

    // Long data is cut at 600 characters, never inside a character.
    const std::string accented = "\u00e9";
    std::string text;
    for (int i = 0; i < 700; ++i) {
        text += accented;
    }
    const auto side = SyncRecordConflict::side(item("a", AnyJSON(text)));
    EXPECT_FALSE(side.deleted);
    // The opening quote counts as one of the 600 characters, so 599 letters follow it and the
    // closing quote is cut off. The length is multiplied by accented.size() because substr counts
    // bytes, and one such letter takes two bytes in UTF-8.
    EXPECT_EQ(side.preview, "\"" + text.substr(0, 599 * accented.size()));
}

// Objects are compared member by member, so "b" yields the paths b.c and b.d and not one entry for
// the whole object. An empty optional means the member is missing on that side, which differs from
// a null value: "e" is absent here and null on the server. Equal members such as "a" are left out.
TEST(SyncMergeFieldChoices, DifferencesInKeyOrder) {
    const auto choices = SyncMerge::fieldChoices(js(R"({"a":1,"b":{"c":1,"d":2}})"),
                                                 js(R"({"a":1,"b":{"c":3},"e":null})"));
    const std::vector<FieldChoice> expected = {
        {"b.c", js("1"), js("3")},
        {"b.d", js("2"), std::nullopt},
        {"e", std::nullopt, js("null")},
    };
    EXPECT_EQ(choices, expected);

    const struct {
        const char* name;
        const char* mine;
        const char* theirs;
        std::vector<FieldChoice> expected;
    } cases[] = {
        {"equal", R"({"a":[1]})", R"({"a":[1.0]})", {}},
        {"both absent", "", "", {}},
        {"arrays differ whole", R"({"l":[1,2]})", R"({"l":[2]})", {{"l", js("[1,2]"), js("[2]")}}},
        {"root scalars", "1", "2", {{"<root>", js("1"), js("2")}}},
        {"one side absent", R"({"a":1})", "", {{"<root>", js(R"({"a":1})"), std::nullopt}}},
        {"object against scalar",
         R"({"a":{"x":1}})",
         R"({"a":2})",
         {{"a", js(R"({"x":1})"), js("2")}}},
    };
    // Numbers compare by value, so 1 and 1.0 are equal. Arrays are not opened up, and when the
    // values cannot be compared as two objects the whole value is reported, under <root> if that
    // happens at the top.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SyncMerge::fieldChoices(opt(c.mine), opt(c.theirs)), c.expected);
    }
}

TEST(SyncMergeFieldChoices, ObjectsBelowTheDepthLimitDifferWhole) {
    const std::size_t depth = SyncMerge::maxDepth + 10;
    const auto choices = SyncMerge::fieldChoices(nested(depth, 1), nested(depth, 2));
    ASSERT_EQ(choices.size(), 1u);
    // One dot fewer than maxDepth means the path has maxDepth pieces. What is left below it, ten
    // more levels, is handed over as one value on both sides.
    EXPECT_EQ(std::count(choices[0].path.begin(), choices[0].path.end(), '.'),
              static_cast<std::ptrdiff_t>(SyncMerge::maxDepth - 1));
    EXPECT_EQ(choices[0].mine, nested(depth - SyncMerge::maxDepth, 1));
    EXPECT_EQ(choices[0].theirs, nested(depth - SyncMerge::maxDepth, 2));
}

// The result starts as the local data, and a chosen path then takes whatever the server has there,
// including nothing, which removes the member. Objects on the way are made before the server's
// value is looked up. So "s.t" turns the 5 into {}, and "k.j" leaves an empty "k", because the
// server's key "k.j" is a single member and not a "j" inside "k".
TEST(SyncMergeApplyChoices, ServerValuesWrittenAtTheChosenPaths) {
    const auto mine = opt(R"({"a":1,"b":{"c":1,"d":2},"s":5})");
    const auto theirs = opt(R"({"a":2,"b":{"c":3},"e":null,"x":{"y":{"z":9}},"k.j":4})");
    const struct {
        const char* name;
        std::set<std::string> chosen;
        const char* expected;
    } cases[] = {
        {"nothing chosen", {}, R"({"a":1,"b":{"c":1,"d":2},"s":5})"},
        {"root", {"<root>"}, R"({"a":2,"b":{"c":3},"e":null,"x":{"y":{"z":9}},"k.j":4})"},
        {"members", {"a", "b.c"}, R"({"a":2,"b":{"c":3,"d":2},"s":5})"},
        {"a member the server lacks is removed", {"b.d"}, R"({"a":1,"b":{"c":1},"s":5})"},
        {"the server's null is a value", {"e"}, R"({"a":1,"b":{"c":1,"d":2},"s":5,"e":null})"},
        {"a scalar on the way becomes an object", {"s.t"}, R"({"a":1,"b":{"c":1,"d":2},"s":{}})"},
        {"objects made on the way",
         {"x.y.z"},
         R"({"a":1,"b":{"c":1,"d":2},"s":5,"x":{"y":{"z":9}}})"},
        {"a dotted key is a path", {"k.j"}, R"({"a":1,"b":{"c":1,"d":2},"s":5,"k":{}})"},
        {"empty pieces dropped", {"..b..c."}, R"({"a":1,"b":{"c":3,"d":2},"s":5})"},
        {"applied in path order: root first, then members",
         {"a", "<root>", "b.d"},
         R"({"a":2,"b":{"c":3},"e":null,"x":{"y":{"z":9}},"k.j":4})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SyncMerge::applyChoices(mine, theirs, c.chosen), opt(c.expected));
    }
    // A missing side is handled as well: choosing the root of absent server data gives absent
    // data, and absent or scalar local data is replaced by an object as soon as a member path has
    // to be written into it.
    EXPECT_EQ(SyncMerge::applyChoices(mine, std::nullopt, {"<root>"}), std::nullopt);
    EXPECT_EQ(SyncMerge::applyChoices(std::nullopt, theirs, {"a"}), opt(R"({"a":2})"));
    EXPECT_EQ(SyncMerge::applyChoices(js("3"), theirs, {"b.c"}), opt(R"({"b":{"c":3}})"));
}

TEST(SyncMergeApplyChoices, OverlongPathsArePassedOver) {
    std::string path = "k";
    for (std::size_t i = 1; i < SyncMerge::maxDepth; ++i) {
        path += ".k";
    }
    const auto theirs = nested(SyncMerge::maxDepth + 1, 7);
    // A path of exactly maxDepth pieces is still applied. The server data goes one level deeper,
    // so the value copied is the object {"k":7}.
    EXPECT_EQ(SyncMerge::applyChoices(js("{}"), theirs, {path}),
              nested(SyncMerge::maxDepth, AnyJSON(AnyJSON::Object{{"k", AnyJSON(7)}})));
    // One piece more and the path is skipped as a whole: the data stays {} with no half-built
    // objects left in it.
    EXPECT_EQ(SyncMerge::applyChoices(js("{}"), theirs, {path + ".k"}), js("{}"));
}

// The local record spells its identifier "ABC", but resolved records take the conflict's own "abc"
// and the time passed in, not the time of either side.
TEST(SyncRecordConflict, ResolvedRecords) {
    const SyncItem mine = item("ABC", js(R"({"a":1,"b":1,"c":1})"), 5);
    const SyncItem theirs{"plans", "abc", js(R"({"a":1,"b":2,"c":3})"), 20, false};
    const SyncRecordConflict conflict{"plans", "abc", mine, theirs};
    EXPECT_EQ(conflict.id(), "plans/abc");
    EXPECT_TRUE(conflict.canMerge());

    const auto merged = conflict.mergedItem(js(R"({"a":1,"b":1,"c":0})"), 99);
    ASSERT_TRUE(merged);
    // Against the base, "b" changed on the server alone, so its 2 is taken. "c" went from 0 to 1
    // here and to 3 there, so the local 1 stays and the path is returned in the second member for
    // the caller to show.
    EXPECT_EQ(merged->first, (SyncItem{"plans", "abc", js(R"({"a":1,"b":2,"c":1})"), 99, false}));
    EXPECT_EQ(merged->second, std::vector<std::string>{"c"});

    const auto chosen = conflict.choiceItem({"c"}, 77);
    // Choices use no base: "b" keeps the local 1 although the server has 2, because just "c" was
    // chosen.
    EXPECT_EQ(chosen, (SyncItem{"plans", "abc", js(R"({"a":1,"b":1,"c":3})"), 77, false}));

    // Data that is no object merges at the root; without a base both sides count as changed.
    const SyncRecordConflict scalar{"plans", "abc", item("abc", js("1")), item("abc", js("2"))};
    const auto root = scalar.mergedItem(std::nullopt, 1);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->first.data, js("1"));
    EXPECT_EQ(root->second, std::vector<std::string>{"<root>"});
    EXPECT_EQ(conflict.choiceItem({"<root>"}, 1)->data, theirs.data);

    // Merging needs two live sides that both carry data. The deletion that kept its data shows
    // that the deleted flag counts by itself, and the records without data show that a live record
    // is not enough.
    const struct {
        const char* name;
        std::optional<SyncItem> mine;
        SyncItem theirs;
    } unmergeable[] = {
        {"no local version", std::nullopt, theirs},
        {"local deletion", item("abc", std::nullopt, 5, true), theirs},
        {"local deletion that kept data", item("abc", js("{}"), 5, true), theirs},
        {"local record without data", item("abc", std::nullopt), theirs},
        {"server deletion", mine, item("abc", std::nullopt, 20, true)},
        {"server record without data", mine, item("abc", std::nullopt, 20)},
    };
    for (const auto& c : unmergeable) {
        SCOPED_TRACE(c.name);
        const SyncRecordConflict held{"plans", "abc", c.mine, c.theirs};
        EXPECT_FALSE(held.canMerge());
        EXPECT_EQ(held.mergedItem(js("{}"), 1), std::nullopt);
        EXPECT_EQ(held.choiceItem({"a"}, 1), std::nullopt);
    }
}

TEST(SyncMergeParseConflict, OnlyTheConflictReply) {
    const auto found = SyncMerge::parseConflict(
        R"({"error":"sync_conflict","item":{"collection":"plans","id":"A","data":{"n":1},"updatedAt":5,"deleted":false},"detail":"x"})");
    // The extra "detail" member in the body does not stop the reply from being recognised.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->server, (SyncItem{"plans", "A", js(R"({"n":1})"), 5, false}));

    const char* refused[] = {
        R"({"error":"other","item":{"collection":"plans","id":"A","updatedAt":5,"deleted":false}})",
        R"({"error":"sync_conflict"})",
        R"({"error":"sync_conflict","item":{"collection":"plans","id":"A"}})",
        R"({"error":"sync_conflict","item":null})",
        R"({"error":1,"item":{"collection":"plans","id":"A","updatedAt":5,"deleted":false}})",
        R"(["sync_conflict"])",
        "not json",
        "",
        R"({"error":"sync_conflict","item":{"collection":"plans","id":"A","updatedAt":5,"deleted":false})",
    };
    // The bodies fail for different reasons: another or non-text error code, an item that is
    // missing, null or lacks its time and deleted flag, a top level that is no object, and text
    // that is not complete JSON. The last one is short of its final brace.
    for (const char* body : refused) {
        EXPECT_EQ(SyncMerge::parseConflict(body), std::nullopt) << body;
    }
    // Deeper than a reply may be: refused before any record is read.
    std::string deep =
        R"({"error":"sync_conflict","item":{"collection":"plans","id":"A","updatedAt":5,"deleted":false,"data":)";
    // Brackets and braces balance, so the text is well-formed JSON and its nesting is what gets it
    // refused: two objects and then 100 arrays, 102 levels.
    deep += std::string(100, '[') + std::string(100, ']') + "}}";
    EXPECT_EQ(SyncMerge::parseConflict(deep), std::nullopt);
}

} // namespace
} // namespace ostrakel::tests::sync_conflict_test_cpp
