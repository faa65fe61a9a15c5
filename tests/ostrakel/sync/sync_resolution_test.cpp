// Answers to a record changed on both sides: the fields asked, each pick, joined texts, and
// everything changed on one side only kept whatever is picked.
#include "ostrakel/sync/sync_resolution.hpp"

#include "sync_json_literal.hpp"

#include <gtest/gtest.h>

namespace ostrakel::tests::sync_resolution_test_cpp {
namespace {

using Pick = SyncResolution::Pick;

// The sides carry stamps 5 and 7, so a resolved item stamped 99 can only have taken the time
// passed to `resolve`.
SyncRecordConflict both(std::string_view mine, std::string_view theirs) {
    return SyncRecordConflict{"log", "d", record("log", "d", js(mine), 5),
                              record("log", "d", js(theirs), 7)};
}

// Keeps the order of the rows, so comparing with the expected list checks their order as well as
// their content.
std::vector<std::string> paths(const std::vector<FieldChoice>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        out.push_back(row.path);
    }
    return out;
}

// A field is asked for when both sides differ from the base and from each other. Rows come sorted
// by path: "notes" stands before "site" although the records name the site first. Without a base
// there is no telling who changed what, so each differing field is asked, and the equal notes are
// not.
TEST(SyncResolution, AsksOnlyForFieldsBothSidesChanged) {
    const struct {
        const char* name;
        std::string_view base, mine, theirs;
        std::vector<std::string> asked;
    } cases[] = {
        {"same field",
         R"({"site":"A","notes":"n"})",
         R"({"site":"B","notes":"n"})",
         R"({"site":"C","notes":"n"})",
         {"site"}},
        {"different fields",
         R"({"site":"A","notes":"n"})",
         R"({"site":"B","notes":"n"})",
         R"({"site":"A","notes":"m"})",
         {}},
        {"both fields on both sides",
         R"({"site":"A","notes":"n"})",
         R"({"site":"B","notes":"x"})",
         R"({"site":"C","notes":"y"})",
         {"notes", "site"}},
        {"saved stamps settle by themselves",
         R"({"site":"A","savedAt":1})",
         R"({"site":"B","savedAt":2})",
         R"({"site":"C","savedAt":3})",
         {"site"}},
        {"no base: every difference",
         "",
         R"({"site":"B","notes":"n","x":1})",
         R"({"site":"C","notes":"n","x":2})",
         {"site", "x"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paths(SyncResolution::rows(both(c.mine, c.theirs), opt(c.base))), c.asked)
            << c.name;
    }
}

TEST(SyncResolution, EachPickKeepsWhatOnlyOneSideChanged) {
    // Site changed on both; depth only here, notes only there, the stamps on both.
    const auto base = opt(R"({"site":"A","maxDepthM":18,"notes":"n","savedAt":1})");
    const auto conflict = both(R"({"site":"B","maxDepthM":18.4,"notes":"n","savedAt":2})",
                               R"({"site":"C","maxDepthM":18,"notes":"m","savedAt":3})");
    // Picks are keyed by field path, and a field without a pick keeps the local value. `savedAt`
    // is 3 in all three results, the later of 2 and 3, even where the local side wins the site.
    // The depth 18.4 and the notes "m" also stay whatever is picked, since each was changed on one
    // side only.
    const struct {
        const char* name;
        std::map<std::string, Pick> picks;
        std::string_view expected;
    } cases[] = {
        {"mine where nothing is picked",
         {},
         R"({"site":"B","maxDepthM":18.4,"notes":"m","savedAt":3})"},
        {"theirs",
         {{"site", Pick::theirs}},
         R"({"site":"C","maxDepthM":18.4,"notes":"m","savedAt":3})"},
        {"both texts",
         {{"site", Pick::both}},
         R"({"site":"B\n\nC","maxDepthM":18.4,"notes":"m","savedAt":3})"},
    };
    for (const auto& c : cases) {
        const auto item = SyncResolution::resolve(conflict, base, c.picks, 99);
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->data, js(c.expected)) << c.name;
        EXPECT_EQ(item->updatedAt, 99) << c.name;
        EXPECT_FALSE(item->deleted) << c.name;
    }
}

TEST(SyncResolution, KeepBothOnlyJoinsTexts) {
    const auto conflict =
        both(R"({"maxDepthM":20,"notes":"dry suit"})", R"({"maxDepthM":30,"notes":"wet suit"})");
    // Both fields differ from the base on both sides, so both are asked. In path order the depth
    // is row 0 and the notes are row 1, which the indexes below depend on.
    const auto rows = SyncResolution::rows(conflict, opt(R"({"maxDepthM":10,"notes":""})"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(SyncResolution::joinable(rows[0])); // a number
    EXPECT_TRUE(SyncResolution::joinable(rows[1]));
    // "Both" on a number falls back to mine rather than inventing a value.
    const auto item = SyncResolution::resolve(conflict, opt(R"({"maxDepthM":10,"notes":""})"),
                                              SyncResolution::all(rows, Pick::both), 1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->data, js(R"({"maxDepthM":20,"notes":"dry suit\n\nwet suit"})"));

    // The local text comes first, with a blank line between the two. An empty side adds no
    // separator, and a text that already contains the other stands alone: "ab" and "b" give "ab",
    // so nothing is repeated.
    const struct {
        std::string mine, theirs, joined;
    } texts[] = {
        {"a", "b", "a\n\nb"}, {"", "b", "b"},      {"a", "", "a"},
        {"ab", "b", "ab"},    {"b", "abc", "abc"},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(SyncResolution::joined(t.mine, t.theirs), t.joined) << t.mine << "|" << t.theirs;
    }
}

// Empty rows alone do not mark a deletion, since edits of different fields give none either. It is
// the missing result of `resolve` that tells a caller to settle the record another way, by taking
// one side whole.
TEST(SyncResolution, DeletionsAreNotMergedHere) {
    const SyncRecordConflict deleted{"log", "d", record("log", "d", std::nullopt, 5, true),
                                     record("log", "d", js(R"({"site":"C"})"), 7)};
    EXPECT_TRUE(SyncResolution::rows(deleted, opt(R"({"site":"A"})")).empty());
    EXPECT_FALSE(SyncResolution::resolve(deleted, opt(R"({"site":"A"})"), {}, 9));
}

} // namespace
} // namespace ostrakel::tests::sync_resolution_test_cpp
