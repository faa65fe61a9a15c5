// Saving through the JSON file store: skipped writes, last-good and before-empty copies, files
// that could not be loaded, the metadata file and failed writes.
#include "ostrakel/store/json_file_store.hpp"

#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/text/i18n.hpp"

#include "../../support/scoped_globals.hpp"
#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace ostrakel::tests::json_file_store_save_test_cpp {
namespace {

using List = std::vector<JsonRecord>;

class StoreSave : public StoreTest {
protected:
    // Fixes the language for the length of a test, since several tests compare localized error
    // texts.
    ScopedLanguage english{"en"};

    // Returns the names in the order `listing` gives them. The test of the five newest copies
    // compares them with a list from oldest to newest and so depends on that order.
    std::vector<std::string> copies(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& name : listing(dir.path())) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The 14 cut off below is the length of `safety-copies/`.
            if (name.rfind("safety-copies/" + std::string(prefix), 0) == 0) {
                found.push_back(name.substr(14));
            }
        }
        return found;
    }
};

TEST_F(StoreSave, FirstWriteMakesNoCopyAndTheNextKeepsTheFirstAsLastGood) {
    JSONFileStore s(dir.path(), clock);
    s.save(records(R"([{"id":"a","v":1}])"), "divelog.json");
    EXPECT_EQ(readText(at("divelog.json")), R"([{"id":"a","v":1}])");
    // With an empty name `copy` gives the copies folder itself, so a first save does not even
    // create the folder.
    EXPECT_FALSE(fs::exists(copy("")));
    s.save(records(R"([{"id":"a","v":2}])"), "divelog.json");
    EXPECT_EQ(readText(at("divelog.json")), R"([{"id":"a","v":2}])");
    // The copy trails the live file by one save: it holds version 1 while the file holds version
    // 2.
    EXPECT_EQ(readText(copy("divelog.json.lastgood")), R"([{"id":"a","v":1}])");
    EXPECT_EQ(listing(dir.path()),
              (std::vector<std::string>{"divelog.json", "safety-copies/",
                                        "safety-copies/divelog.json.lastgood"}));
}

TEST_F(StoreSave, LastGoodCopyIsAFileOfItsOwnHoldingThePreviousBytes) {
    // However the replaced file stood, the copy holds its bytes, for its owner only, and stays
    // as it is when any other name of those bytes is later changed in place. A file the store
    // wrote becomes the copy itself, without its bytes being written again.
    struct Case {
        const char* name;
        // Changes how the live file stands between the first save and the one that replaces it.
        // Lambdas without captures convert to this plain function pointer.
        void (*before)(const fs::path& file, const fs::path& folder);
        // True when the replaced file itself, recognised by its inode, must become the copy; false
        // when the bytes must go into a new file.
        bool sameFile;
    };
    // A file open to others or with a second hard link cannot serve as the copy itself: its mode
    // is not 0600, or its bytes can be changed through the other name. Rewriting in place keeps
    // the inode, the mode and the single name, so that file still qualifies.
    const Case cases[] = {
        {"as the store wrote it", [](const fs::path&, const fs::path&) {}, true},
        {"readable by others",
         [](const fs::path& file, const fs::path&) { ::chmod(file.c_str(), 0644); }, false},
        {"with a second name",
         [](const fs::path& file, const fs::path& folder) {
             fs::create_hard_link(file, folder / "elsewhere.json");
         },
         false},
        {"rewritten in place with the same bytes",
         [](const fs::path& file, const fs::path&) { writeText(file, R"([{"id":"a","v":1}])"); },
         true},
    };
    // Yields 0 when the path cannot be examined.
    const auto inode = [](const fs::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    int number = 0;
    for (const Case& c : cases) {
        // Each case gets a folder of its own, so a copy or link left by one cannot affect the
        // next.
        const fs::path folder = dir.path() / std::to_string(++number);
        fs::create_directories(folder);
        const fs::path live = folder / "divelog.json";
        const fs::path kept = folder / JSONFileStore::copiesFolder / "divelog.json.lastgood";
        JSONFileStore s(folder, clock);
        s.save(records(R"([{"id":"a","v":1}])"), "divelog.json");
        c.before(live, folder);
        // Must be read after the change and before the save, which puts another file under the
        // live name.
        const auto replaced = inode(live);
        s.save(records(R"([{"id":"a","v":2}])"), "divelog.json");
        EXPECT_EQ(readText(kept), R"([{"id":"a","v":1}])") << c.name;
        EXPECT_EQ(permissions(kept), 0600u) << c.name;
        EXPECT_EQ(inode(kept) == replaced, c.sameFile) << c.name;
        // Overwrites the live file in place. If the copy were merely another hard link to it,
        // version 3 would appear in the copy as well.
        writeText(live, R"([{"id":"a","v":3}])");
        // Exists only in the case with a second name. Writing through that name must not reach the
        // copy either.
        if (fs::exists(folder / "elsewhere.json")) {
            writeText(folder / "elsewhere.json", R"([{"id":"a","v":0}])");
        }
        EXPECT_EQ(readText(kept), R"([{"id":"a","v":1}])") << c.name;
        // Version 3 was put there from outside the store, yet it is valid JSON and is what this
        // save replaces, so it becomes the new last-good copy.
        s.save(records(R"([{"id":"a","v":4}])"), "divelog.json");
        EXPECT_EQ(readText(kept), R"([{"id":"a","v":3}])") << c.name;
        EXPECT_EQ(readText(live), R"([{"id":"a","v":4}])") << c.name;
        // Nothing of the copy's making is left behind.
        for (const auto& name : listing(folder)) {
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << c.name << ": " << name;
        }
    }
}

TEST_F(StoreSave, IdenticalBytesAreNotWritten) {
    JSONFileStore s(dir.path(), clock);
    const auto list = records(R"([{"id":"a"},{"id":"b"}])");
    s.save(list, "divelog.json");
    // Leaves the one-record list in the file and the two-record list as last good, so an unwanted
    // copy later on would be noticeable.
    s.save(records(R"([{"id":"a"}])"), "divelog.json");
    const auto before = fs::last_write_time(at("divelog.json"));
    const auto lastGood = readText(copy("divelog.json.lastgood"));
    // Setting the time back an hour makes a rewrite visible even where file times are coarse. It
    // also shows that a changed time alone does not cause a write when the bytes agree.
    fs::last_write_time(at("divelog.json"), before - std::chrono::hours(1));
    s.save(records(R"([{"id":"a"}])"), "divelog.json");
    EXPECT_EQ(fs::last_write_time(at("divelog.json")), before - std::chrono::hours(1));
    // Had the skipped save still rotated copies, the two-record list would have been replaced by
    // the list already in the file.
    EXPECT_EQ(readText(copy("divelog.json.lastgood")), lastGood);
}

TEST_F(StoreSave, AListIsWrittenWhereverItsBytesPartFromTheFile) {
    // A list goes to its file as it is encoded, compared with the stored bytes on the way: the
    // new file must be exactly the list however early or late the two part, or not at all.
    const std::string stored = R"([{"id":"a","v":1},{"id":"b","v":2},{"id":"c","v":3}])";
    // The cases differ from the stored text at its start, at its end, by ending sooner and by
    // running on longer. A list that is a mere prefix of the stored one must still count as
    // different.
    const struct Case {
        const char* name;
        const char* list;
        bool written;
    } cases[] = {
        {"unchanged", R"([{"id":"a","v":1},{"id":"b","v":2},{"id":"c","v":3}])", false},
        {"first record changed", R"([{"id":"a","v":9},{"id":"b","v":2},{"id":"c","v":3}])", true},
        {"last record changed", R"([{"id":"a","v":1},{"id":"b","v":2},{"id":"c","v":4}])", true},
        {"last record dropped", R"([{"id":"a","v":1},{"id":"b","v":2}])", true},
        {"a record added", R"([{"id":"a","v":1},{"id":"b","v":2},{"id":"c","v":3},{"id":"d"}])",
         true},
        {"one record left", R"([{"id":"a","v":1}])", true},
        {"emptied", "[]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the last-good copy of the previous case, since the exact folder listing is
        // compared below.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        writeText(at("divelog.json"), stored);
        JSONFileStore s(dir.path(), clock);
        ASSERT_TRUE(s.load<List>("divelog.json"));
        const auto old = fs::last_write_time(at("divelog.json")) - std::chrono::hours(1);
        // Backdated so that the comparison of times further down tells a rewritten file from an
        // untouched one.
        fs::last_write_time(at("divelog.json"), old);
        s.save(records(c.list), "divelog.json");
        EXPECT_EQ(readText(at("divelog.json")), c.list);
        EXPECT_EQ(fs::last_write_time(at("divelog.json")) != old, c.written);
        std::vector<std::string> expected = {"divelog.json"};
        // A skipped save must leave only the data file, without even an empty copies folder. A
        // real one adds the folder and a copy with the exact old bytes.
        if (c.written) {
            expected.insert(expected.end(),
                            {"safety-copies/", "safety-copies/divelog.json.lastgood"});
            EXPECT_EQ(readText(copy("divelog.json.lastgood")), stored);
        }
        auto found = listing(dir.path());
        // Emptying also keeps a copy of the list before it; no temporary file stays.
        std::erase_if(found, [](const std::string& name) {
            return name.find(".before-empty-") != std::string::npos;
        });
        EXPECT_EQ(found, expected);
    }
}

TEST_F(StoreSave, ContentThatIsNotJsonIsReplacedWithoutBecomingLastGood) {
    {
        // Two saves leave `v1` as last good. The block then ends this store, so the garbage is met
        // by one that has never seen the file.
        JSONFileStore s(dir.path(), clock);
        s.save(records(R"([{"id":"v1"}])"), "divelog.json");
        s.save(records(R"([{"id":"v2"}])"), "divelog.json");
    }
    writeText(at("divelog.json"), "garbage");
    JSONFileStore fresh(dir.path(), clock);
    fresh.save(records(R"([{"id":"v3"}])"), "divelog.json");
    EXPECT_EQ(readText(at("divelog.json")), R"([{"id":"v3"}])");
    // Copying the garbage over `v1` would destroy the only usable earlier version. The save itself
    // goes ahead, because this store never tried to load the file and real records are being
    // written.
    EXPECT_EQ(readText(copy("divelog.json.lastgood")), R"([{"id":"v1"}])");
}

// Pruning counts copies per data file: six emptyings of the dive log drop its oldest copy but must
// not touch the one belonging to the other file.
TEST_F(StoreSave, EmptyingAListKeepsTheFiveNewestBeforeEmptyCopies) {
    writeText(at("divesites.json"), R"([{"id":"other"}])");
    JSONFileStore s(dir.path(), clock);
    s.save(records(R"([{"id":"x"}])"), "divesites.json");
    s.save(List{}, "divesites.json"); // a copy of the other file's list, never pruned below
    ASSERT_EQ(copies("divesites.json.before-empty-").size(), 1u);

    s.save(records(R"([{"id":"s0"}])"), "divelog.json");
    std::vector<std::string> made;
    for (int i = 1; i <= 6; ++i) {
        // Copy names carry the clock value, so the step of one second gives each round its own
        // name and a clear age.
        clock.advance(1000);
        s.save(List{}, "divelog.json");
        made.push_back(stampName("divelog.json.before-empty-", clock.ms()));
        // Round i empties the list saved in the round before: the first copy holds `s0`, the sixth
        // holds `s5`.
        EXPECT_EQ(readText(copy(made.back())), R"([{"id":"s)" + std::to_string(i - 1) + "\"}]");
        EXPECT_EQ(readText(at("divelog.json")), "[]");
        s.save(List{}, "divelog.json"); // already empty: no further copy
        s.save(records(R"([{"id":"s)" + std::to_string(i) + "\"}]"), "divelog.json");
    }
    // Six copies were made and five are kept, so only the first name is left out.
    const std::vector<std::string> newest(made.begin() + 1, made.end());
    EXPECT_EQ(copies("divelog.json.before-empty-"), newest);
    EXPECT_EQ(copies("divesites.json.before-empty-").size(), 1u);
}

TEST_F(StoreSave, TakenCopyNameGetsTheNextFreeSuffix) {
    JSONFileStore s(dir.path(), clock);
    s.save(records(R"([{"id":"a"}])"), "divelog.json");
    // The first save made no copies folder, so it has to be created before names in it can be
    // occupied.
    fs::create_directories(copy(""));
    const std::string name = stampName("divelog.json.before-empty-", clock.ms());
    writeText(copy(name), "taken");
    writeText(copy(name + "-2"), "taken");
    s.save(List{}, "divelog.json");
    EXPECT_EQ(readText(copy(name)), "taken");
    // The plain name and `-2` are taken, so the copy goes to `-3`. An existing copy is never
    // overwritten, even when two fall on the same clock value.
    EXPECT_EQ(readText(copy(name + "-3")), R"([{"id":"a"}])");
}

// A caller that carries on after a failed load would hold an empty list or its default. Saving
// either must leave the damaged bytes alone, since they may still be recoverable.
TEST_F(StoreSave, FileThatCouldNotBeLoadedIsNotReplacedByNothingOrByTheFallback) {
    writeText(at("divelog.json"), "{damaged");
    JSONFileStore s(dir.path(), clock);
    const auto fallback = records(R"([{"id":"default"}])");
    // The failed load returns no value even though a fallback was passed, so the caller can tell
    // the two outcomes apart.
    EXPECT_FALSE(s.load<List>("divelog.json", fallback).has_value());

    // The refused save returns quietly: no exception is expected here, unlike for a blocked file.
    s.save(List{}, "divelog.json");
    EXPECT_EQ(readText(at("divelog.json")), "{damaged");
    s.save(fallback, "divelog.json");
    EXPECT_EQ(readText(at("divelog.json")), "{damaged");

    // Differs from both nothing and the fallback, so it counts as a real edit. It replaces the
    // damaged file and ends the protection.
    s.save(records(R"([{"id":"new"}])"), "divelog.json");
    EXPECT_EQ(readText(at("divelog.json")), R"([{"id":"new"}])");
    // No longer protected: an empty list is a real edit now.
    s.save(List{}, "divelog.json");
    EXPECT_EQ(readText(at("divelog.json")), "[]");
}

TEST_F(StoreSave, ReplacedHeldElementsAreForgottenOthersStay) {
    writeText(at("divelog.json"), R"([{"id":"a"},{"name":"x","id":7},{"id":"B","bad":true},"s"])");
    JSONFileStore s(dir.path(), clock);
    // The filter turns away the element with `bad`. The element with a numeric id and the bare
    // string are held as well, so one of the four is returned.
    const auto list = s.load<List>("divelog.json", std::nullopt, [](const JsonRecord& r) {
        return r.value().find("bad") == nullptr;
    });
    ASSERT_EQ(list->size(), 1u);
    ASSERT_EQ(s.heldRecords("divelog.json").size(), 3u);
    // The saved `b` replaces the held `B`, as ids match without regard to letter case. The two
    // held elements without a usable id cannot be replaced this way and follow the records.
    s.save(records(R"([{"id":"a"},{"id":"b","fixed":true}])"), "divelog.json");
    EXPECT_EQ(
        readJson(at("divelog.json")),
        nlohmann::json::parse(R"([{"id":"a"},{"id":"b","fixed":true},{"name":"x","id":7},"s"])"));
    const auto held = s.heldRecords("divelog.json");
    ASSERT_EQ(held.size(), 2u);
    // Held elements are given as JSON text, so a bare string keeps its quotes.
    EXPECT_EQ(held[1], "\"s\"");
}

TEST_F(StoreSave, BlockedFileIsNeverWritten) {
    // A directory under the file's name makes the load fail in a way that blocks the file, rather
    // than marking its content as damaged.
    fs::create_directories(at("plans.json"));
    JSONFileStore s(dir.path(), clock);
    EXPECT_FALSE(s.load<List>("plans.json").has_value());
    // The obstacle is gone, yet the same store must go on refusing: the block dates from the
    // failed load and is not checked again at save time.
    fs::remove(at("plans.json"));
    try {
        s.save(records(R"([{"id":"a"}])"), "plans.json");
        FAIL() << "saved a blocked file";
    } catch (const FileStoreError& error) {
        EXPECT_EQ(error.kind(), FileStoreError::Kind::writeNoPermission);
        EXPECT_EQ(error.file(), "plans.json");
    }
    EXPECT_FALSE(fs::exists(at("plans.json")));
    EXPECT_FALSE(fs::exists(copy("plans.json.lastgood")));
}

TEST_F(StoreSave, RecordsThatCannotBeWrittenFailAndKeepTheOldFile) {
    JSONFileStore s(dir.path(), clock);
    s.save(records(R"([{"id":"a"}])"), "divelog.json");
    JsonRecord notFinite = record(R"({"id":"n"})");
    // JSON has no form for NaN, and the bytes of the second record are not valid UTF-8. Both can
    // exist in memory but cannot be encoded.
    notFinite.update([](AnyJSON& value) { (*value.asObject())["depth"] = AnyJSON(std::nan("")); });
    JsonRecord notText = record(R"({"id":"t"})");
    notText.update(
        [](AnyJSON& value) { (*value.asObject())["name"] = AnyJSON(std::string("\xff\xfe")); });
    for (const auto& bad : {notFinite, notText}) {
        try {
            s.save(List{bad}, "divelog.json");
            // Unlike FAIL, this does not leave the test, so the second record is still tried.
            ADD_FAILURE() << "wrote an unencodable record";
        } catch (const FileStoreError& error) {
            EXPECT_EQ(error.kind(), FileStoreError::Kind::unencodable);
            EXPECT_EQ(error.localizedDescription(),
                      I18n::text(FileStoreText::unencodable, "divelog.json"));
        }
        // Encoding fails part way through a save, so the old list must still be intact after each
        // attempt.
        EXPECT_EQ(readText(at("divelog.json")), R"([{"id":"a"}])");
    }
}

TEST_F(StoreSave, FailedWriteKeepsTheOldContentAndALaterSaveSucceeds) {
    JSONFileStore s(dir.path(), clock);
    s.save(records(R"([{"id":"a"}])"), "divelog.json");
    const std::string big = R"([{"id":"a","notes":")" + std::string(4096, 'x') + R"("}])";

    // A file size limit makes the write itself fail, for every user, root included.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, exceeding the limit makes the write return an error; by default the
    // signal would end the test process.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The list is 4119 bytes long, well above 1024. Only the soft limit is lowered, because an
    // ordinary process may raise it again up to the hard limit but could not raise the hard one.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Keeps the error for later checks. A fatal assertion made here would leave the test with the
    // small limit and the ignored signal still in force.
    std::optional<FileStoreError> failure;
    try {
        s.save(records(big), "divelog.json");
    } catch (const FileStoreError& error) {
        failure = error;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), FileStoreError::Kind::failed);
    EXPECT_EQ(failure->localizedDescription(),
              I18n::text(FileStoreText::failed, "divelog.json", failure->detail()));
    EXPECT_EQ(readText(at("divelog.json")), R"([{"id":"a"}])");
    // The last-good copy exists although the new content never arrived, so it is made before the
    // live file is replaced.
    EXPECT_EQ(listing(dir.path()),
              (std::vector<std::string>{"divelog.json", "safety-copies/",
                                        "safety-copies/divelog.json.lastgood"}))
        << "no temporary file is left behind";

    // The same store tries again with the same list, which shows that a failed write leaves no
    // lasting block.
    s.save(records(big), "divelog.json");
    EXPECT_EQ(readText(at("divelog.json")), big);
}

// Full disk and exceeded quota share one kind, as do missing permission and a read-only file
// system. An I/O error has no kind of its own and comes out as the general failure.
TEST_F(StoreSave, SystemErrorsMapToTheirTexts) {
    struct Case {
        int error;
        FileStoreError::Kind kind;
        TextId text;
    } cases[] = {
        {ENOSPC, FileStoreError::Kind::noSpace, FileStoreText::noSpace},
        {EDQUOT, FileStoreError::Kind::noSpace, FileStoreText::noSpace},
        {EACCES, FileStoreError::Kind::noAccess, FileStoreText::noAccess},
        {EROFS, FileStoreError::Kind::noAccess, FileStoreText::noAccess},
        {EIO, FileStoreError::Kind::failed, FileStoreText::failed},
    };
    for (const auto& c : cases) {
        const auto kind = FileStoreError::kindOfSystemError(c.error);
        EXPECT_EQ(kind, c.kind) << c.error;
        const FileStoreError error(kind, "plans.json", "detail");
        EXPECT_EQ(error.localizedDescription(), I18n::text(c.text, "plans.json", "detail"));
        // Checked apart from the text comparison, which would also pass if both sides lacked the
        // file name.
        EXPECT_NE(error.localizedDescription().find("plans.json"), std::string::npos);
    }
}

// A stored version above 1 is kept, so an older build does not lower what a newer one recorded. A
// missing, zero, negative or non-numeric version becomes 1; the string `"7"` is not read as a
// number.
TEST_F(StoreSave, MetadataKeepsTheHighestSchemaAndOtherMembers) {
    struct Case {
        std::string_view stored;
        std::int64_t expected;
    } cases[] = {
        {R"({"schemaVersion":3,"keep":{"a":[1]}})", 3},
        {R"({"keep":{"a":[1]}})", 1},
        {R"({"schemaVersion":0,"keep":{"a":[1]}})", 1},
        {R"({"schemaVersion":-4,"keep":{"a":[1]}})", 1},
        {R"({"schemaVersion":"7","keep":{"a":[1]}})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        writeText(at("storage-meta.json"), c.stored);
        JSONFileStore s(dir.path(), clock);
        // The first write has to repair the version and the second must keep it. Only the last
        // writer may differ between them, while `keep` survives both.
        s.writeMeta("Linux 1.0 (1)");
        s.writeMeta("Linux 1.1 (2)");
        const auto meta = readJson(at("storage-meta.json"));
        EXPECT_EQ(meta["schemaVersion"], c.expected);
        EXPECT_EQ(meta["lastWriter"], "Linux 1.1 (2)");
        EXPECT_EQ(meta["keep"], nlohmann::json::parse(R"({"a":[1]})"));
        EXPECT_EQ(s.storedSchemaVersion(), c.expected);
    }
}

TEST_F(StoreSave, MetadataWriteFailureReachesTheCaller) {
    // The metadata is unusable and cannot be moved aside: a file stands where the copies
    // folder must be.
    fs::create_directories(at("storage-meta.json"));
    writeText(at("safety-copies"), "not a folder");
    JSONFileStore s(dir.path(), clock);
    try {
        s.writeMeta("Linux 1.0 (1)");
        FAIL() << "a failed metadata write reported success";
    } catch (const FileStoreError& error) {
        // The error names the metadata file the caller asked to write, not the copies folder that
        // stood in the way.
        EXPECT_EQ(error.file(), "storage-meta.json");
        EXPECT_FALSE(error.localizedDescription().empty());
    }
    // The unusable entry must stay where it was, since it could not be moved to the copies folder
    // first.
    EXPECT_TRUE(fs::is_directory(at("storage-meta.json")));
}

} // namespace
} // namespace ostrakel::tests::json_file_store_save_test_cpp
