// Held records: kept out of the push and of what is applied, their hashes kept, conflicts
// found, replaced and updated by later server versions.
#include "ostrakel/sync/sync_hold.hpp"

#include "sync_json_literal.hpp"

#include <gtest/gtest.h>

namespace ostrakel::tests::sync_hold_test_cpp {
namespace {

using SyncEngine::HashTable;

SyncRecordConflict conflict(std::string id, std::int64_t serverAt = 50) {
    return SyncRecordConflict{"plans", id, record("plans", id, js(R"({"v":"mine"})")),
                              record("plans", id, js(R"({"v":"theirs"})"), serverAt)};
}

TEST(SyncHold, Keys) {
    EXPECT_EQ(SyncHold::key("Plans", "AbC"), "plans/abc");
    EXPECT_EQ(SyncHold::keys({conflict("A"), conflict("b")}),
              (std::set<std::string>{"plans/a", "plans/b"}));
}

TEST(SyncHold, PrepareAndKeepHashes) {
    const SyncEngine::Plan plan{{record("plans", "A", js("1")), record("plans", "b", js("2")),
                                 record("log", "a", std::nullopt, 5, true)},
                                {{"plans/a", "new-a"}, {"plans/b", "new-b"}, {"plans/c", "new-c"}}};
    const HashTable previous = {{"plans/a", "old-a"}, {"plans/b", "old-b"}, {"log/a", "old-l"}};

    EXPECT_EQ(SyncHold::prepare(plan, previous, {}), plan);
    EXPECT_EQ(SyncHold::keepHashes(plan.newHashes, previous, {}), plan.newHashes);

    // The held record leaves the push whatever the case of its identifier; its hash and the
    // entry of a held deletion go back to what they were, and a held record new to the table
    // gets no entry.
    const auto prepared = SyncHold::prepare(plan, previous, {"plans/a", "log/a", "plans/c"});
    EXPECT_EQ(prepared.toPush, std::vector<SyncItem>{record("plans", "b", js("2"))});
    EXPECT_EQ(prepared.newHashes,
              (HashTable{{"plans/a", "old-a"}, {"plans/b", "new-b"}, {"log/a", "old-l"}}));
}

TEST(SyncHold, SettleFindsConflicts) {
    const auto local = std::vector<SyncItem>{
        record("plans", "same", js(R"({"v":1})")),
        record("plans", "DIFF", js(R"({"v":"local"})")),
        record("plans", "diff", js(R"({"v":"second copy, not counted"})")),
    };
    const auto pushedDeletion = record("plans", "was", std::nullopt, 40, true);
    const std::vector<SyncItem> newer = {
        record("plans", "same", js(R"({"v":1.0})"), 60),      // equal to the local one
        record("plans", "diff", js(R"({"v":"server"})"), 60), // differs
        record("plans", "unknown", js(R"({"v":2})"), 60),     // no local version
        record("plans", "was", js(R"({"v":"revived"})"), 60), // pushed deletion answered
        record("plans", "bothgone", std::nullopt, 60, true),  // deleted on both sides
        record("log", "a", js("{}"), 60),                     // of a held record
    };
    const std::vector<SyncItem> pushed = {pushedDeletion,
                                          record("plans", "bothgone", std::nullopt, 40, true)};
    const SyncRecordConflict earlierLog{"log", "A", record("log", "A", js("1")),
                                        record("log", "A", js("2"))};
    const auto unrelated = conflict("old");
    const auto settled = SyncHold::settle(newer, {}, local, {earlierLog, unrelated}, pushed);

    // New conflicts first; held ones of other records stay after them. The log record has no
    // local version, so its earlier conflict stays held and the newer version is not applied.
    EXPECT_EQ(settled.conflicts, (std::vector<SyncRecordConflict>{
                                     {"plans", "diff", local[1], newer[1]},
                                     {"plans", "was", pushedDeletion, newer[3]},
                                     earlierLog,
                                     unrelated,
                                 }));
    EXPECT_EQ(settled.incoming, (std::vector<SyncItem>{newer[0], newer[2], newer[4]}));
}

TEST(SyncHold, NewConflictReplacesTheHeldOneOfItsRecord) {
    const auto local = std::vector<SyncItem>{record("log", "a", js(R"({"v":"mine"})"))};
    const auto newer = std::vector<SyncItem>{record("log", "a", js(R"({"v":"theirs"})"), 70)};
    const SyncRecordConflict earlier{"LOG", "A", record("log", "A", js("1")),
                                     record("log", "A", js("2"), 10)};
    const auto unrelated = conflict("old");
    const auto settled = SyncHold::settle(newer, {}, local, {unrelated, earlier}, {});
    EXPECT_EQ(settled.conflicts,
              (std::vector<SyncRecordConflict>{{"log", "a", local[0], newer[0]}, unrelated}));
    EXPECT_TRUE(settled.incoming.empty());
}

TEST(SyncHold, PulledVersionsOfHeldRecordsOnlyUpdateTheConflict) {
    const auto held = conflict("h", 50);
    const struct {
        const char* name;
        std::int64_t pulledAt;
        bool replaces;
    } cases[] = {{"older", 49, false}, {"same time", 50, true}, {"newer", 51, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pulledHeld = record("plans", "H", js(R"({"v":"later"})"), c.pulledAt);
        const auto other = record("plans", "free", js("{}"), 1);
        const auto settled = SyncHold::settle({}, {pulledHeld, other}, {}, {held}, {});
        ASSERT_EQ(settled.conflicts.size(), 1u);
        EXPECT_EQ(settled.conflicts[0].mine, held.mine);
        EXPECT_EQ(settled.conflicts[0].theirs, c.replaces ? pulledHeld : held.theirs);
        EXPECT_EQ(settled.incoming, std::vector<SyncItem>{other});
    }
}

} // namespace
} // namespace ostrakel::tests::sync_hold_test_cpp
