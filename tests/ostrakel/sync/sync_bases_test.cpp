// Merge bases: moved forward by accepted pushes and applied records, kept in "sync-bases.json".
#include "ostrakel/sync/sync_bases.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/sync/sync_extras.hpp"
#include "tests/support/temp_dir.hpp"

#include "sync_json_literal.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace ostrakel::tests::sync_bases_test_cpp {
namespace {

// Each pushed record takes a different way through the update. Keys are formed from the collection
// and the lower-cased identifier, so pushing "A" moves the base of "plans/a" from 1 to 2.
TEST(SyncBases, AfterPush) {
    const SyncBases::Map before = {
        {"plans/a", js("1")}, {"plans/b", js("1")}, {"plans/c", js("1")}, {"log/d", js("1")}};
    const std::vector<SyncItem> pushed = {
        record("plans", "A", js("2")),               // accepted: its data is the base
        record("plans", "b", std::nullopt, 5, true), // deletion: loses its base
        record("plans", "c", js("3")),               // answered newer: keeps its base
        record("log", "d", std::nullopt),            // no data: loses its base
        record("sites", "e", js(R"({"n":1})")),      // new
    };
    // The third argument holds the records the server answered with a newer copy. "C" matches
    // "plans/c" despite its case, so that base stays at 1: neither the pushed 3 nor the server's 9
    // has been merged yet.
    const auto after = SyncBases::afterPush(before, pushed, {record("plans", "C", js("9"), 60)});
    EXPECT_EQ(after,
              (SyncBases::Map{
                  {"plans/a", js("2")}, {"plans/c", js("1")}, {"sites/e", js(R"({"n":1})")}}));
}

// Applied data becomes the base, a removed record loses its base, and an applied record without
// data gets no entry. Starting with a and b at 1, only "plans/a" remains, now at 2.
TEST(SyncBases, AfterApply) {
    const SyncBases::Map before = {{"plans/a", js("1")}, {"plans/b", js("1")}};
    const auto applied = record("plans", "A", js("2"), 60);
    const auto removed = record("plans", "b", std::nullopt, 60, true);
    const auto dataless = record("log", "x", std::nullopt, 60);
    const auto after = SyncBases::afterApply(before, {applied, dataless}, {removed});
    EXPECT_EQ(after, (SyncBases::Map{{"plans/a", js("2")}}));
}

// Each block opens its own store on the same folder, so what the next block reads must have come
// from disk and not from memory.
TEST(SyncBases, FilesRoundTripAndRemovedEntriesStayRemoved) {
    TempDir dir;
    {
        JSONFileStore store(dir.path());
        // A folder without the file is a normal start and gives an empty map.
        EXPECT_TRUE(SyncBases::load(store).empty());
        SyncBases::save(store, {{"plans/a", js(R"({"n":1,"l":[1,2]})")}, {"plans/b", js("2")}});
        // Saved next to the bases under the same key, to show that the two maps do not overwrite
        // each other.
        SyncExtras::save(store, {{"plans/a", js(R"({"future":true})")}});
    }
    {
        JSONFileStore store(dir.path());
        auto bases = SyncBases::load(store);
        EXPECT_EQ(bases,
                  (SyncBases::Map{{"plans/a", js(R"({"n":1,"l":[1,2]})")}, {"plans/b", js("2")}}));
        EXPECT_EQ(SyncExtras::load(store),
                  (SyncExtras::Map{{"plans/a", js(R"({"future":true})")}}));
        // Saving has to replace the stored map, not merge into it. If it merged, "plans/b" would
        // be back in the next block.
        bases.erase("plans/b");
        bases["plans/a"] = js(R"({"n":2})");
        SyncBases::save(store, bases);
        // Saving an empty map must clear the earlier entries in the same way.
        SyncExtras::save(store, {});
    }
    {
        JSONFileStore store(dir.path());
        EXPECT_EQ(SyncBases::load(store), (SyncBases::Map{{"plans/a", js(R"({"n":2})")}}));
        EXPECT_TRUE(SyncExtras::load(store).empty());
    }
}

// Damage to the file must not stop the program or destroy data. Loading falls back to an empty
// map, reports one issue and leaves a copy in the copies folder.
TEST(SyncBases, UnusableFileLoadsEmptyWithItsBytesKeptAside) {
    TempDir dir;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the store reads the file.
    std::ofstream(dir.path() / "sync-bases.json") << "[1,2";
    JSONFileStore store(dir.path());
    EXPECT_TRUE(SyncBases::load(store).empty());
    EXPECT_EQ(store.issues().size(), 1u);
    EXPECT_FALSE(std::filesystem::is_empty(dir.path() / JSONFileStore::copiesFolder));
}

} // namespace
} // namespace ostrakel::tests::sync_bases_test_cpp
