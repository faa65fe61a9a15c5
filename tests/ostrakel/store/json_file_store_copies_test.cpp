// Safety copies within bounds: a damaged content copied once however often it is loaded, the
// newest few per file, and a cap on the folder that never takes the last copy of a file.
#include "ostrakel/store/json_file_store.hpp"

#include "ostrakel/text/i18n.hpp"

#include "../../support/scoped_globals.hpp"
#include "store_test_support.hpp"

#include <gtest/gtest.h>

namespace ostrakel::tests::json_file_store_copies_test_cpp {
namespace {

using List = std::vector<JsonRecord>;

class StoreCopies : public StoreTest {
protected:
    ScopedLanguage english{"en"};

    // Names in the copies folder that start with `prefix`, in the order `listing` gives them. A
    // prefix ending in "unreadable-" leaves out the other kinds of copy, such as ".lastgood".
    std::vector<std::string> copiesOf(std::string_view prefix) const {
        std::vector<std::string> names;
        for (const auto& name : listing(copy(""))) {
            if (name.starts_with(prefix)) {
                names.push_back(name);
            }
        }
        return names;
    }
    /// A copy that claims `megabytes` without taking the space.
    void sparseCopy(const std::string& name, std::uintmax_t megabytes) const {
        writeText(copy(name), "x");
        // `resize_file` needs an existing file, hence the write before it; the added length reads
        // as zeros.
        fs::resize_file(copy(name), megabytes * 1024 * 1024);
    }
};

TEST_F(StoreCopies, ADamagedFileSeenAtEveryStartIsCopiedOnce) {
    const std::string damaged = "[" + std::string(100000, '{');
    writeText(at("plans.json"), damaged);
    for (int start = 0; start < 3; ++start) {
        // Each start gets a later time, so a copy made at every start would have a name of its own
        // and the count would be 3.
        clock.advance(60'000);
        JSONFileStore s(dir.path(), clock);
        EXPECT_FALSE(s.load<List>("plans.json").has_value());
    }
    EXPECT_EQ(copiesOf("plans.json.unreadable-").size(), 1u);
    // Other damage is other content: it gets a copy of its own.
    writeText(at("plans.json"), "junk");
    JSONFileStore s(dir.path(), clock);
    EXPECT_FALSE(s.load<List>("plans.json").has_value());
    EXPECT_EQ(copiesOf("plans.json.unreadable-").size(), 2u);
}

TEST_F(StoreCopies, OnlyTheNewestDamagedCopiesOfAFileAreKept) {
    // Names of the copies in the order they were made, oldest first, so the expected survivors are
    // simply its tail.
    std::vector<std::string> made;
    for (int i = 0; i < 5; ++i) {
        clock.advance(1000);
        writeText(at("divelog.json"), "damage " + std::to_string(i));
        JSONFileStore s(dir.path(), clock);
        EXPECT_FALSE(s.load<List>("divelog.json").has_value());
        made.push_back(stampName("divelog.json.unreadable-", clock.ms()));
    }
    // A stamp of 1 makes this the oldest copy in the folder: it would be the first to go if the
    // limit counted all files together.
    writeText(copy("plans.json.unreadable-1"), "another file's copy");
    clock.advance(1000);
    writeText(at("divelog.json"), "damage 5");
    JSONFileStore s(dir.path(), clock);
    EXPECT_FALSE(s.load<List>("divelog.json").has_value());
    made.push_back(stampName("divelog.json.unreadable-", clock.ms()));
    // Six copies were made, so `unreadableCopiesKept` may be at most 6 here; a larger value would
    // move the iterator before the start of `made`.
    EXPECT_EQ(
        copiesOf("divelog.json.unreadable-"),
        (std::vector<std::string>(made.end() - JSONFileStore::unreadableCopiesKept, made.end())));
    EXPECT_EQ(readText(copy(made.back())), "damage 5");
    EXPECT_TRUE(fs::exists(copy("plans.json.unreadable-1")));
}

TEST_F(StoreCopies, TheFolderCapTakesTheOldestButNeverTheLastCopyOfAFile) {
    fs::create_directories(copy(""));
    // Whole megabytes, rounded down. Were the cap 100 MB, this would be 33: the four files claim
    // 132, and dropping one leaves 99 plus the two bytes of the new copy.
    const std::uintmax_t third = JSONFileStore::maxCopiesBytes / (1024 * 1024) / 3;
    // The oldest stamp, and a newer copy of the same file exists, so this is the one that goes.
    // After that, the copy stamped 200 is the last of its file.
    sparseCopy("divelog.json.unreadable-100", third);
    sparseCopy("divelog.json.unreadable-200", third);
    sparseCopy("trips.json.before-empty-150", third);
    // An "x" followed by zeros is not JSON, so the load below finds no good copy to fall back on
    // and returns nothing.
    sparseCopy("plans.json.lastgood", third);
    writeText(at("plans.json"), "[1");
    JSONFileStore s(dir.path(), clock);
    EXPECT_FALSE(s.load<List>("plans.json").has_value());
    EXPECT_EQ(listing(copy("")),
              (std::vector<std::string>{"divelog.json.unreadable-200", "plans.json.lastgood",
                                        stampName("plans.json.unreadable-", clock.ms()),
                                        "trips.json.before-empty-150"}));
}

} // namespace
} // namespace ostrakel::tests::json_file_store_copies_test_cpp
