// Push planning by record hashes and the hash table after a pull.
#include "ostrakel/sync/sync_engine.hpp"

#include "ostrakel/util/sha256.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include "sync_json_literal.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel::tests::sync_engine_test_cpp {
namespace {

using SyncEngine::HashTable;

// Checks how the sync engine decides what to send by comparing hashes instead of keeping old
// copies of records. plan hashes the local records, compares them with a table keyed by collection
// and identifier, and returns the records to push together with the table to keep afterwards. A
// table key without a local record is how a deletion is noticed. hashesAfterPull brings the same
// kind of table up to date with what a pull applied, so that the next plan starts from it. The
// fixed time below lets the expected pushes be compared exactly.
constexpr std::int64_t now = 1'700'000'123'456;

TEST(SyncEngine, RecordHashIsTheSha256OfTheSortedJson) {
    // Keys are sorted and no spaces are written, so equal data gives the same hash whatever order
    // its members came in. Missing data hashes like a JSON null.
    EXPECT_EQ(SyncEngine::recordHash(js(R"({"b":1,"a":[true,"x"]})")),
              sha256Hex(R"({"a":[true,"x"],"b":1})"));
    EXPECT_EQ(SyncEngine::recordHash(std::nullopt), sha256Hex("null"));
    // Unwritable data hashes as empty input.
    EXPECT_EQ(SyncEngine::recordHash(AnyJSON(std::numeric_limits<double>::infinity())),
              sha256Hex(""));
}

TEST(SyncEngine, PlanPushesChangedRecordsThenDeletions) {
    const auto unchanged = record("plans", "a", js(R"({"n":1})"));
    const auto changed = record("plans", "b", js(R"({"n":2})"), 77);
    const auto added = record("log", "c", std::nullopt);
    const auto deletedLocally = record("sites", "d", std::nullopt, 3, true);
    const HashTable hashes = {
        {"plans/a", SyncEngine::recordHash(unchanged.data)},
        {"plans/b", "stale"},
        {"sites/d", "stale"},
        {"equipment/gone", "h1"},
        {"log/x/y", "h2"},
        {"noslash", "h3"},
        {"plans/", "h4"},
        {"/lead", "h5"},
    };
    // The unchanged record is not pushed. The others follow in input order, stamped with the
    // planning time, so the 77 and the 3 are lost. Table keys with no local record come after them
    // as deletions, but "noslash", "plans/" and "/lead" do not split into a collection and an
    // identifier, so nothing is pushed for them.
    const auto plan =
        SyncEngine::plan({unchanged, changed, added, deletedLocally}, hashes, now, {});

    const std::vector<SyncItem> expected = {
        record("plans", "b", js(R"({"n":2})"), now),
        record("log", "c", std::nullopt, now),
        record("sites", "d", std::nullopt, now, true),
        // Table keys in ascending order; further slashes belong to the identifier.
        record("equipment", "gone", std::nullopt, now, true),
        record("log", "x/y", std::nullopt, now, true),
    };
    EXPECT_EQ(plan.toPush, expected);
    // Keys pushed as deletions leave the table, and so do the malformed ones. "sites/d" stays,
    // because its local record still exists; with the hash of null stored, the next plan will not
    // push it again.
    const HashTable newHashes = {
        {"plans/a", SyncEngine::recordHash(unchanged.data)},
        {"plans/b", SyncEngine::recordHash(changed.data)},
        {"log/c", sha256Hex("null")},
        {"sites/d", sha256Hex("null")},
    };
    EXPECT_EQ(plan.newHashes, newHashes);
}

TEST(SyncEngine, EmptyAndRetained) {
    EXPECT_EQ(SyncEngine::plan({}, {}, now, {}), SyncEngine::Plan{});

    const HashTable hashes = {{"plans/kept", "h1"}, {"plans/gone", "h2"}, {"log/held", "h3"}};
    // A retained key is not taken for a deletion even though no local record has it, and its old
    // hash is carried over. "log/HELD" protects "log/held", so the letter case of a retained key
    // does not matter.
    const auto plan = SyncEngine::plan({}, hashes, now, {"plans/kept", "log/HELD"});
    EXPECT_EQ(plan.toPush, std::vector<SyncItem>{record("plans", "gone", std::nullopt, now, true)});
    EXPECT_EQ(plan.newHashes, (HashTable{{"plans/kept", "h1"}, {"log/held", "h3"}}));
}

// Identifiers are compared without regard to case. Otherwise the local "ABC-1" would leave the
// table key "plans/abc-1" without a record, and the plan would push a deletion of a record that
// still exists.
TEST(SyncEngine, UpperCaseIdentifiersNeverDeleteTheirLowerCaseTwin) {
    const auto data = js(R"({"n":1})");
    const std::string hash = SyncEngine::recordHash(data);
    const struct {
        const char* name;
        std::string localId;
        HashTable hashes;
        std::size_t pushed;
    } cases[] = {
        {"upper-case local record, lower-case table key, unchanged",
         "ABC-1",
         {{"plans/abc-1", hash}},
         0},
        {"upper-case local record, lower-case table key, changed",
         "ABC-1",
         {{"plans/abc-1", "old"}},
         1},
        {"lower-case local record, table key of an older build in upper case",
         "abc-1",
         {{"plans/ABC-1", hash}},
         0},
        {"both table forms", "Abc-1", {{"plans/ABC-1", "old"}, {"plans/abc-1", hash}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = SyncEngine::plan({record("plans", c.localId, data)}, c.hashes, now, {});
        ASSERT_EQ(plan.toPush.size(), c.pushed);
        for (const auto& item : plan.toPush) {
            EXPECT_FALSE(item.deleted);
        }
        // The new table has one lower-case key, whichever form came in. Where the old table had
        // both forms, the lower-case entry decides: its hash matches, so nothing is pushed in
        // spite of the "old" one.
        EXPECT_EQ(plan.newHashes, (HashTable{{"plans/abc-1", hash}}));
    }
}

TEST(SyncEngine, HashesAfterPull) {
    const auto applied = record("plans", "UP", js(R"({"n":1})"), 9);
    const auto notApplied = record("plans", "skip", js(R"({"n":2})"), 9);
    const auto deletion = record("log", "Gone", std::nullopt, 9, true);
    const auto appliedWithoutData = record("sites", "s", std::nullopt, 9);
    const HashTable before = {
        {"plans/skip", "old"}, {"log/gone", "old"}, {"sites/s", "old"}, {"other/x", "keep"}};
    // A different copy of a record that was applied does not count as applied.
    auto lookalike = notApplied;
    // The changed time makes this a different record, since applied records are matched by their
    // full content and not by key alone. "plans/skip" therefore keeps its old hash.
    lookalike.updatedAt = 10;
    const auto after =
        SyncEngine::hashesAfterPull(before, {applied, notApplied, deletion, appliedWithoutData},
                                    {applied, appliedWithoutData, lookalike});
    // The applied record enters under its lower-case key. A pulled deletion removes its key
    // although it is not in the applied list, a record applied without data leaves its entry as it
    // was, and keys the pull did not mention are untouched.
    EXPECT_EQ(after, (HashTable{{"plans/up", SyncEngine::recordHash(applied.data)},
                                {"plans/skip", "old"},
                                {"sites/s", "old"},
                                {"other/x", "keep"}}));
}

// The values are spelled out here so that changing a header name, the format or the
// comma-separated collection list has to be done on purpose in both places.
TEST(SyncEngine, RequestConstants) {
    EXPECT_EQ(SyncEngine::versionHeader, "X-Trevanor-Version");
    EXPECT_EQ(SyncEngine::clientFormat, "1.6");
    EXPECT_EQ(SyncEngine::capabilitiesHeader, "X-Trevanor-Capabilities");
    EXPECT_EQ(SyncEngine::capabilitiesValue, "cylinder-body-v1");
    EXPECT_EQ(SyncEngine::optInCollections, "diveprofiles,caveprofiles,trips,photos");
}

} // namespace
} // namespace ostrakel::tests::sync_engine_test_cpp
