// Pulled records set against local changes before a push: applied, merged, held or passed over,
// and the stamps a push carries.
#include "ostrakel/sync/sync_reconcile.hpp"

#include "sync_json_literal.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel::tests::sync_reconcile_test_cpp {
namespace {

using SyncEngine::HashTable;

// Stands for what a device remembers of its last sync. The hash is taken from the parsed value,
// and the tests file it under "collection/id".
std::string hashOf(std::string_view text) {
    return SyncEngine::recordHash(js(text));
}

// Each case sets one pulled version against one local state. Where a base is at hand, a side
// counts as changed when it differs from that base: a pulled version equal to the base brings
// nothing new, so the local edit stays for the push, while changes on both sides are merged member
// by member.
TEST(SyncReconcile, EachPulledRecordAgainstTheLocalOne) {
    const std::string base = R"({"id":"p","name":"Plan","depth":60,"time":25})";
    const struct {
        const char* name;
        std::optional<SyncItem> local; ///< none: the record is missing locally
        SyncItem pulled;
        // Whether the last synced data is at hand. The hash is in the table either way, so false
        // means a record known to have been synced but with nothing to merge from.
        bool hasBase;
        // Marks a record missing from the local list that must not count as deleted here. The two
        // cases without a local item differ only in this flag: false holds a conflict, true
        // applies the server's version.
        bool retained;
        // Expected: the applied data ("" for none) and whether a conflict is held.
        std::string applied;
        // False together with an empty `applied` means the pulled record is passed over, as for an
        // echo.
        bool conflict;
    } cases[] = {
        {"echo of the last synced version", record("plans", "p", js(base)),
         record("plans", "p", js(base), 9), true, false, "", false},
        {"echo while edited locally", record("plans", "p", js(R"({"id":"p","name":"Mine"})")),
         record("plans", "p", js(base), 9), true, false, "", false},
        {"server edit, nothing local", record("plans", "p", js(base)),
         record("plans", "p", js(R"({"id":"p","name":"Plan","depth":60,"time":30})"), 9), true,
         false, R"({"id":"p","name":"Plan","depth":60,"time":30})", false},
        {"different fields on both sides merge",
         record("plans", "p", js(R"({"id":"p","name":"Mine","depth":60,"time":25})")),
         record("plans", "p", js(R"({"id":"p","name":"Plan","depth":60,"time":30})"), 9), true,
         false, R"({"id":"p","name":"Mine","depth":60,"time":30})", false},
        {"the same field on both sides is held",
         record("plans", "p", js(R"({"id":"p","name":"Plan","depth":60,"time":20})")),
         record("plans", "p", js(R"({"id":"p","name":"Plan","depth":60,"time":30})"), 9), true,
         false, "", true},
        {"both sides made the same change",
         record("plans", "p", js(R"({"id":"p","name":"Plan","depth":60,"time":30})")),
         record("plans", "p", js(R"({"id":"p","name":"Plan","depth":60,"time":30})"), 9), true,
         false, R"({"id":"p","name":"Plan","depth":60,"time":30})", false},
        {"edited here, deleted there",
         record("plans", "p", js(R"({"id":"p","name":"Mine","depth":60,"time":25})")),
         record("plans", "p", std::nullopt, 9, true), true, false, "", true},
        {"deleted here, edited there", std::nullopt,
         record("plans", "p", js(R"({"id":"p","name":"Theirs","depth":60,"time":25})"), 9), true,
         false, "", true},
        {"missing here but retained", std::nullopt,
         record("plans", "p", js(R"({"id":"p","name":"Theirs","depth":60,"time":25})"), 9), true,
         true, R"({"id":"p","name":"Theirs","depth":60,"time":25})", false},
        {"no base and different data is held",
         record("plans", "p", js(R"({"id":"p","name":"Mine","depth":60,"time":25})")),
         record("plans", "p", js(R"({"id":"p","name":"Theirs","depth":60,"time":25})"), 9), false,
         false, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This entry is what turns a missing local record into a local deletion. With no hash the
        // same absence means a record never held here, which is simply applied, as a later test
        // shows.
        const HashTable hashes = {{"plans/p", hashOf(base)}};
        SyncBases::Map bases;
        // Without the base, "Mine" against "Theirs" cannot be traced to the side that changed, so
        // the record is held rather than guessed.
        if (c.hasBase) {
            bases["plans/p"] = js(base);
        }
        std::vector<SyncItem> local;
        if (c.local) {
            local.push_back(*c.local);
        }
        std::set<std::string> retained;
        if (c.retained) {
            retained.insert("plans/p");
        }
        // No conflict is held from before. The time of the run, 77, differs from the pulled stamp
        // 9, so the stamp check below can tell which of the two an applied record carries.
        const auto out =
            SyncReconcile::reconcile({c.pulled}, local, hashes, bases, {}, retained, 77);
        // The lists run in parallel: `server[i]` is the version behind `apply[i]`. A caller pairs
        // them by index to move its bases to the server's version, so a length mismatch would pair
        // the wrong records.
        ASSERT_EQ(out.apply.size(), out.server.size());
        if (c.applied.empty()) {
            EXPECT_TRUE(out.apply.empty());
        } else {
            ASSERT_EQ(out.apply.size(), 1u);
            EXPECT_EQ(out.apply[0].data, opt(c.applied));
            // After a merge the two entries differ: the applied data has the local name "Mine"
            // with the pulled time 30, while the server entry stays exactly as pulled.
            EXPECT_EQ(out.server[0], c.pulled);
            EXPECT_EQ(out.apply[0].updatedAt, c.pulled.updatedAt);
        }
        EXPECT_EQ(out.conflicts.size(), c.conflict ? 1u : 0u);
        // The size check above lets the test go on after a failure, so the list is tested again
        // before it is indexed.
        if (c.conflict && !out.conflicts.empty()) {
            EXPECT_EQ(out.conflicts[0].theirs, c.pulled);
            ASSERT_TRUE(out.conflicts[0].mine.has_value());
            // A record deleted here has no local item, yet the conflict still gets a local side,
            // marked deleted, so that the deletion remains one of the versions to choose from.
            EXPECT_EQ(out.conflicts[0].mine->deleted, !c.local.has_value());
        }
    }
}

// Both sides moved `savedAt` away from 100, which for another member would be a collision. Here
// the later of 300 and 200 is taken, while the name comes from this side and the time from the
// other.
TEST(SyncReconcile, TwoSavesMergeToTheLaterSavedTime) {
    const std::string base = R"({"id":"p","name":"Plan","time":25,"savedAt":100})";
    const HashTable hashes = {{"plans/p", hashOf(base)}};
    const SyncBases::Map bases = {{"plans/p", js(base)}};
    const auto mine =
        record("plans", "p", js(R"({"id":"p","name":"Mine","time":25,"savedAt":300})"));
    const auto theirs =
        record("plans", "p", js(R"({"id":"p","name":"Plan","time":30,"savedAt":200})"), 9);
    auto out = SyncReconcile::reconcile({theirs}, {mine}, hashes, bases, {}, {}, 77);
    ASSERT_EQ(out.apply.size(), 1u);
    EXPECT_EQ(out.apply[0].data, opt(R"({"id":"p","name":"Mine","time":30,"savedAt":300})"));
    EXPECT_TRUE(out.conflicts.empty());

    // A saved time beside a real collision is still the user's to settle.
    const auto clash =
        record("plans", "p", js(R"({"id":"p","name":"Theirs","time":25,"savedAt":200})"), 9);
    // The name went from "Plan" to "Mine" here and to "Theirs" there. One such collision holds the
    // whole record, and no part of it is applied.
    out = SyncReconcile::reconcile({clash}, {mine}, hashes, bases, {}, {}, 77);
    EXPECT_TRUE(out.apply.empty());
    EXPECT_EQ(out.conflicts.size(), 1u);
}

TEST(SyncReconcile, NewRecordsAndDeletionsNobodyHeld) {
    // A record this device never had is applied; so is a deletion of one it never had, which
    // takes what hangs on the record (photos) and nothing else.
    const auto out = SyncReconcile::reconcile({record("log", "new", js(R"({"id":"new"})"), 3),
                                               record("log", "gone", std::nullopt, 4, true)},
                                              {}, {}, {}, {}, {}, 77);
    // The checks by index rely on applied records keeping the order in which they were pulled.
    ASSERT_EQ(out.apply.size(), 2u);
    EXPECT_EQ(out.apply[0].id, "new");
    EXPECT_TRUE(out.apply[1].deleted);
    EXPECT_TRUE(out.conflicts.empty());
}

TEST(SyncReconcile, HeldRecordsOnlyMoveTheirServerSide) {
    const SyncRecordConflict held{"plans", "P", record("plans", "P", js(R"({"v":"mine"})")),
                                  record("plans", "P", js(R"({"v":"theirs"})"), 50)};
    // Identifiers match without regard to case: "p" here is the held "P". The conflict keeps its
    // own spelling, and only its server side moves, from stamp 50 to 60.
    const auto later = record("plans", "p", js(R"({"v":"later"})"), 60);
    const auto out = SyncReconcile::reconcile(
        {record("plans", "p", js(R"({"v":"older"})"), 40), later},
        {record("plans", "P", js(R"({"v":"mine"})"))}, {}, {}, {held}, {}, 77);
    EXPECT_TRUE(out.apply.empty());
    ASSERT_EQ(out.conflicts.size(), 1u);
    EXPECT_EQ(out.conflicts[0].theirs, later);
    EXPECT_EQ(out.conflicts[0].itemId, "P");
}

// The identifiers "a" and "A" name one record, so two pulled versions give one applied item, the
// one stamped 4. Applying both would leave the result to their order.
TEST(SyncReconcile, LaterPulledVersionOfAKeyWins) {
    const auto out = SyncReconcile::reconcile({record("log", "a", js(R"({"id":"a","v":1})"), 3),
                                               record("log", "A", js(R"({"id":"a","v":2})"), 4)},
                                              {}, {}, {}, {}, {}, 77);
    ASSERT_EQ(out.apply.size(), 1u);
    EXPECT_EQ(out.apply[0].data, opt(R"({"id":"a","v":2})"));
}

// The stamp is the clock unless something seen is as high; then it is one above that. Seen 999
// leaves 1000, seen 1000 gives 1001, and a clock far behind 5000 gives 5001. At the largest value
// adding one would overflow, so the stamp stays there.
TEST(SyncReconcile, PushStampsOutrankWhatWasSeen) {
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const struct {
        std::int64_t now, seen, stamp;
    } cases[] = {{1000, 0, 1000},
                 {1000, 999, 1000},
                 {1000, 1000, 1001},
                 {1000, 5000, 5001},
                 {1000, max, max}};
    for (const auto& c : cases) {
        EXPECT_EQ(SyncReconcile::pushStamp(c.now, c.seen), c.stamp) << c.now << " " << c.seen;
    }
    // The known highest stamp takes part in the comparison: 7, 90 and 50 give 90. With no items it
    // is returned as it was, so an empty pull never lowers it.
    EXPECT_EQ(SyncReconcile::highestStamp(
                  {record("a", "1", std::nullopt, 7), record("a", "2", std::nullopt, 90)}, 50),
              90);
    EXPECT_EQ(SyncReconcile::highestStamp({}, 50), 50);
}

} // namespace
} // namespace ostrakel::tests::sync_reconcile_test_cpp
