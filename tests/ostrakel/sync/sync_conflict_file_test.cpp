// Held conflicts in the data folder: every side and the base come back in order after a
// restart, and a damaged file is put aside and reported, never read as "nothing held".
#include "ostrakel/sync/sync_conflict_file.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "tests/support/temp_dir.hpp"

#include "sync_json_literal.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace ostrakel::tests::sync_conflict_file_test_cpp {
namespace {

std::vector<SyncRecordConflict> held() {
    // Out of key order, a local deletion and a server deletion among them.
    std::vector<SyncRecordConflict> out{
        {"trips", "T1", record("trips", "T1", js(R"({"name":"Mine"})"), 5),
         record("trips", "t1", js(R"({"name":"Theirs"})"), 7), 40},
        {"log", "d", record("log", "d", std::nullopt, 9, true),
         record("log", "d", js(R"({"site":"Edited"})"), 8), 12},
        {"certifications", "c", record("certifications", "c", js(R"({"level":"A"})"), 3),
         record("certifications", "c", std::nullopt, 4, true), 0},
    };
    return out;
}

TEST(SyncConflictFile, EverySideAndTheBaseSurviveARestartInOrder) {
    TempDir dir;
    const SyncBases::Map bases{{"trips/t1", js(R"({"name":"Base"})")}, {"plans/other", js("1")}};
    {
        JSONFileStore store(dir.path());
        EXPECT_EQ(SyncConflictFile::load(store), SyncConflictFile::Loaded{});
        SyncConflictFile::save(store, held(), bases);
    }
    JSONFileStore store(dir.path());
    const auto loaded = SyncConflictFile::load(store);
    EXPECT_EQ(loaded.conflicts, held());
    EXPECT_EQ(loaded.bases, (SyncBases::Map{{"trips/t1", js(R"({"name":"Base"})")}}));
    EXPECT_FALSE(loaded.damaged);

    // Settling the last one leaves an empty file, not the old conflicts.
    SyncConflictFile::save(store, {}, bases);
    JSONFileStore again(dir.path());
    EXPECT_TRUE(SyncConflictFile::load(again).conflicts.empty());
}

TEST(SyncConflictFile, DamageIsReportedWithTheCopyKeptAside) {
    const struct {
        const char* name;
        std::string bytes;
        bool copied;
    } cases[] = {
        {"cut short", R"({"00000000 log/d": {"collection": "log", "id")", true},
        {"not an object", "[1,2]", true},
        {"an entry without its server side",
         R"({"00000000 log/d": {"collection": "log", "id": "d"}})", false},
        {"an entry whose server side does not decode",
         R"({"00000000 log/d": {"collection": "log", "id": "d", "theirs": {"id": 3}}})", false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::ofstream(dir.path() / std::string(SyncConflictFile::fileName)) << c.bytes;
        JSONFileStore store(dir.path());
        const auto loaded = SyncConflictFile::load(store);
        EXPECT_TRUE(loaded.damaged) << c.name;
        EXPECT_TRUE(loaded.conflicts.empty()) << c.name;
        EXPECT_EQ(!loaded.copy.empty(), c.copied) << c.name;
        if (c.copied) {
            EXPECT_TRUE(std::filesystem::exists(dir.path() / loaded.copy)) << c.name;
        }
    }
}

} // namespace
} // namespace ostrakel::tests::sync_conflict_file_test_cpp
