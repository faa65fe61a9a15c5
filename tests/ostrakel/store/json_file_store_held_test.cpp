// Held records, deletion-uncertain marks, retained sync keys and the stored schema version.
#include "ostrakel/store/json_file_store.hpp"

#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/store/json_record.hpp"

#include "store_test_support.hpp"

#include <gtest/gtest.h>

namespace ostrakel::tests::json_file_store_held_test_cpp {
namespace {

using List = std::vector<JsonRecord>;

class StoreHeld : public StoreTest {};

// With no file and no load, every query gives an empty answer. Even the known key "plans/a" is not
// retained, because nothing marks the file.
TEST_F(StoreHeld, FileNeverLoadedHasNothingHeld) {
    JSONFileStore s(dir.path(), clock);
    EXPECT_TRUE(s.heldRecordIDs("plans.json").empty());
    EXPECT_TRUE(s.heldRecords("plans.json").empty());
    EXPECT_TRUE(s.retainedSyncKeys("plans.json", "plans", {"plans/a"}).empty());
    EXPECT_FALSE(s.removeHeld("plans.json", 0));
}

TEST_F(StoreHeld, HeldElementsAreListedRemovedAndKeyed) {
    // One element of each kind: a good record, one the check below refuses, one that is no object,
    // and one without an id. The last three are held, in file order, at indexes 0 to 2.
    writeText(at("plans.json"), R"([{"id":"ok"},{"id":"AbC-1","broken":true},"bare",{"x":1}])");
    JSONFileStore s(dir.path(), clock);
    // The third argument decides on each decoded record; one it refuses is held and not lost.
    ASSERT_TRUE(s.load<List>("plans.json", std::nullopt, [](const JsonRecord& r) {
                     return r.value().find("broken") == nullptr;
                 }).has_value());
    // Ids are given in lower case, and held elements without an id add nothing: three are held,
    // but only one id is listed.
    EXPECT_EQ(s.heldRecordIDs("plans.json"), std::set<std::string>{"abc-1"});
    const auto held = s.heldRecords("plans.json");
    ASSERT_EQ(held.size(), 3u);
    // Held elements are given as JSON text, so a string keeps its quotes.
    EXPECT_EQ(held[1], "\"bare\"");
    // The set of known keys is empty, so this key is made from the held id alone.
    EXPECT_EQ(s.retainedSyncKeys("plans.json", "plans", {}), std::set<std::string>{"plans/abc-1"});

    EXPECT_FALSE(s.removeHeld("plans.json", -1));
    // One past the last valid index; a refused removal leaves the list as it was.
    EXPECT_FALSE(s.removeHeld("plans.json", 3));
    EXPECT_EQ(s.heldRecords("plans.json").size(), 3u);
    // Indexes move down after each removal. Taking 1 removes "bare", then 0 removes "AbC-1", which
    // leaves {"x":1} at 0 for the last call. The file counts as completely loaded only once
    // nothing is held.
    EXPECT_TRUE(s.removeHeld("plans.json", 1));
    EXPECT_TRUE(s.removeHeld("plans.json", 0));
    EXPECT_FALSE(s.loadedCompletely("plans.json"));
    EXPECT_TRUE(s.removeHeld("plans.json", 0));
    EXPECT_TRUE(s.loadedCompletely("plans.json"));

    // The next save no longer writes the removed elements.
    s.save(records(R"([{"id":"ok"}])"), "plans.json");
    EXPECT_EQ(readText(at("plans.json")), R"([{"id":"ok"}])");
}

// The collection name must match up to the slash: "plansx/c" and "plan/e" resemble "plans/" but
// belong to other collections.
TEST_F(StoreHeld, MarkedFileRetainsEveryKnownKeyOfItsCollectionOnly) {
    writeText(at("plans.json"), "[broken");
    JSONFileStore s(dir.path(), clock);
    EXPECT_FALSE(s.load<List>("plans.json").has_value());
    const std::set<std::string> known = {"plans/a", "plans/b", "plansx/c", "log/d", "plan/e"};
    EXPECT_EQ(s.retainedSyncKeys("plans.json", "plans", known),
              (std::set<std::string>{"plans/a", "plans/b"}));
}

// Missing metadata marks nothing, while metadata that cannot be read as an object marks every file
// asked about. If only the member is malformed, plans and divelog are marked but rec.json is not,
// even where the malformed list names it.
TEST_F(StoreHeld, DeletionUncertaintyAsTheMetadataSaysIt) {
    struct Case {
        std::string_view name;
        std::optional<std::string_view> meta;
        bool plans;
        bool divelog;
        bool rec;
    } cases[] = {
        {"no metadata", std::nullopt, false, false, false},
        {"not JSON", "{oops", true, true, true},
        {"not an object", "[]", true, true, true},
        {"marks listed", R"({"deletionUncertainFiles":["divelog.json"]})", false, true, false},
        {"member not a list of texts", R"({"deletionUncertainFiles":"plans.json"})", true, true,
         false},
        {"list with a number", R"({"deletionUncertainFiles":["rec.json",3]})", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case wrote; removing a file that does not exist is no error.
        fs::remove(at("storage-meta.json"));
        if (c.meta) {
            writeText(at("storage-meta.json"), *c.meta);
        }
        const JSONFileStore s(dir.path(), clock);
        EXPECT_EQ(s.deletionUncertain("plans.json"), c.plans);
        EXPECT_EQ(s.deletionUncertain("divelog.json"), c.divelog);
        EXPECT_EQ(s.deletionUncertain("rec.json"), c.rec);
        if (c.meta) {
            EXPECT_EQ(readText(at("storage-meta.json")), *c.meta) << "queries never write";
        }
    }
}

// The copy supplies a full list, yet the file is marked, and the mark can be cleared only after
// this store has saved the list. Clearing removes the member from the metadata altogether and
// leaves no empty list behind.
TEST_F(StoreHeld, MarkOfARestoredFileClearsOnlyAfterASave) {
    writeText(at("plans.json"), "[{\"id\":\"a\"},");
    fs::create_directories(at("safety-copies"));
    writeText(at("safety-copies/plans.json.lastgood"), R"([{"id":"a"},{"id":"b"}])");
    JSONFileStore s(dir.path(), clock);
    const auto list = s.load<List>("plans.json");
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(s.deletionUncertain("plans.json"));
    EXPECT_FALSE(s.clearDeletionUncertain("plans.json"));
    s.save(*list, "plans.json");
    EXPECT_TRUE(s.clearDeletionUncertain("plans.json"));
    EXPECT_FALSE(s.deletionUncertain("plans.json"));
    EXPECT_FALSE(readJson(at("storage-meta.json")).contains("deletionUncertainFiles"));
}

TEST_F(StoreHeld, ListThatFellBackToNothingKeepsItsMarkUntilACompleteSave) {
    // A damaged log with no good copy: the application goes on with an empty list, which must
    // never let sync delete the dives it could not read.
    writeText(at("divelog.json"), "{\"torn");
    const std::set<std::string> known = {"log/d1", "log/d2", "sites/s1"};
    {
        JSONFileStore s(dir.path(), clock);
        // The fallback list is not returned as if it had been loaded: the result stays empty, so a
        // caller can tell the two apart.
        EXPECT_FALSE(s.load<List>("divelog.json", List{}).has_value());
        s.save(List{}, "divelog.json"); // skipped: the damaged file stays
        EXPECT_EQ(readText(at("divelog.json")), "{\"torn");
        // A skipped save does not count as a complete one, so the mark stays.
        EXPECT_FALSE(s.clearDeletionUncertain("divelog.json"));
        EXPECT_EQ(s.retainedSyncKeys("divelog.json", "log", known),
                  (std::set<std::string>{"log/d1", "log/d2"}));
    }
    {
        // The mark outlives the store; a store that has not saved the file may not clear it.
        writeText(at("divelog.json"), R"([{"id":"d1"}])");
        // A new store on the same folder. The file is whole by now, so the mark it reports can
        // only come from what the first store recorded.
        JSONFileStore s(dir.path(), clock);
        const auto list = s.load<List>("divelog.json");
        ASSERT_TRUE(list.has_value());
        EXPECT_TRUE(s.deletionUncertain("divelog.json"));
        EXPECT_FALSE(s.clearDeletionUncertain("divelog.json"));
        s.save(*list, "divelog.json"); // bytes unchanged: complete without a write
        EXPECT_TRUE(s.clearDeletionUncertain("divelog.json"));
        EXPECT_TRUE(s.retainedSyncKeys("divelog.json", "log", known).empty());
    }
}

// An element without an id cannot be matched to a sync key, so every known key of the collection
// is retained, even "sites/s9", which the file does not mention.
TEST_F(StoreHeld, HeldElementsMarkASyncedList) {
    writeText(at("divesites.json"), R"([{"id":"s1"},{"name":"lost its id"}])");
    JSONFileStore s(dir.path(), clock);
    ASSERT_TRUE(s.load<List>("divesites.json").has_value());
    EXPECT_TRUE(s.deletionUncertain("divesites.json"));
    EXPECT_EQ(s.retainedSyncKeys("divesites.json", "sites", {"sites/s9"}),
              std::set<std::string>{"sites/s9"});
}

TEST_F(StoreHeld, BlockedFileKeepsItsMark) {
    // A folder in the file's place makes the load fail without any damaged text to read.
    fs::create_directories(at("plans.json"));
    JSONFileStore s(dir.path(), clock);
    EXPECT_FALSE(s.load<List>("plans.json").has_value());
    EXPECT_FALSE(s.clearDeletionUncertain("plans.json"));
    EXPECT_TRUE(s.deletionUncertain("plans.json"));
}

TEST_F(StoreHeld, MarkThatCannotBeRecordedBlocksTheFile) {
    // The metadata is unusable and cannot be moved aside, so the mark could not last.
    fs::create_directories(at("storage-meta.json"));
    writeText(at("safety-copies"), "not a folder");
    writeText(at("plans.json"), "[1,");
    JSONFileStore s(dir.path(), clock);
    EXPECT_FALSE(s.load<List>("plans.json").has_value());
    EXPECT_TRUE(s.deletionUncertain("plans.json"));
    EXPECT_FALSE(s.loadedCompletely("plans.json"));
    // Here the save throws, unlike the silently skipped save of a damaged list whose mark could be
    // recorded. Either way the file's bytes stay as they were.
    EXPECT_THROW(s.save(List{}, "plans.json"), FileStoreError);
    EXPECT_EQ(readText(at("plans.json")), "[1,");
}

// Only a JSON number in an object counts: the text "3", null and a bare [3] all give no version.
// Missing and unusable metadata give the same empty answer, so this value alone does not tell them
// apart.
TEST_F(StoreHeld, StoredSchemaVersion) {
    struct Case {
        std::optional<std::string_view> meta;
        std::optional<std::int64_t> version;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {R"({"schemaVersion":3})", 3},
        {R"({"schemaVersion":"3"})", std::nullopt},
        {R"({"schemaVersion":null})", std::nullopt},
        {R"({"other":1})", std::nullopt},
        {"[3]", std::nullopt},
        {"garbage", std::nullopt},
    };
    for (const auto& c : cases) {
        fs::remove(at("storage-meta.json"));
        if (c.meta) {
            writeText(at("storage-meta.json"), *c.meta);
        }
        EXPECT_EQ(JSONFileStore(dir.path(), clock).storedSchemaVersion(), c.version)
            << c.meta.value_or("(none)");
    }
}

} // namespace
} // namespace ostrakel::tests::json_file_store_held_test_cpp
