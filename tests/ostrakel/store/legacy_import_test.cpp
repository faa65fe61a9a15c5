// Copying an older installation's folder: what is taken, what is refused, what a failure keeps.
#include "ostrakel/store/legacy_import.hpp"

#include "../../support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrakel::tests::legacy_import_test_cpp {

namespace {

namespace fs = std::filesystem;
namespace LI = LegacyImport;

// The stream is a temporary that closes at the end of the statement, so the text is written out
// before the helper returns. An existing file is replaced.
void put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty text, so tests that expect absence ask fs::exists
// instead.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Keeps the survey's order, so comparing the result checks the order of the items as well as their
// names.
std::vector<std::string> names(const LI::Survey& survey) {
    std::vector<std::string> out;
    for (const auto& item : survey.items) {
        out.push_back(item.name);
    }
    return out;
}

/// An older folder and a data folder side by side.
struct Folders {
    // Must stay the first member: members are initialised in the order they are declared, and both
    // paths below are built from this one.
    TempDir dir;
    fs::path from = dir.path() / "old";
    fs::path data = dir.path() / "data";
    Folders() {
        fs::create_directories(from);
        fs::create_directories(data);
    }
};

} // namespace

// An empty document folder adds no item and is no failure. Nothing in the data folder has the same
// name, so the item replaces nothing.
TEST(LegacyImport, OnlyPlansAndAnEmptyDocumentFolder) {
    Folders f;
    put(f.from / "plans.json", "[]");
    fs::create_directories(f.from / "certificates");
    const auto survey = LI::survey(f.from, f.data);
    EXPECT_EQ(names(survey), std::vector<std::string>{"plans.json"});
    EXPECT_FALSE(survey.items.front().replaces);
    const auto outcome = LI::copy(survey, f.from, f.data);
    EXPECT_EQ(outcome.copied, 1u);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_EQ(contents(f.data / "plans.json"), "[]");
}

// The files are created out of order on purpose. The survey must list the known top-level files
// first and then the documents folder by folder, sorted by name within each.
TEST(LegacyImport, KnownFilesAndDocumentsInOrderHiddenAndUnknownLeftOut) {
    Folders f;
    put(f.from / "divelog.json", "[1]");
    put(f.from / "current.json", "{}");
    put(f.from / "notes.txt", "not ours");
    put(f.from / "certificates/b.jpg", "B");
    put(f.from / "certificates/a.pdf", "A");
    put(f.from / "certificates/.DS_Store", "hidden");
    put(f.from / "insurance/policy.pdf", "P");
    put(f.data / "divelog.json", "[old]");
    const auto survey = LI::survey(f.from, f.data);
    EXPECT_EQ(names(survey),
              (std::vector<std::string>{"current.json", "divelog.json", "certificates/a.pdf",
                                        "certificates/b.jpg", "insurance/policy.pdf"}));
    EXPECT_FALSE(survey.items[0].replaces);
    EXPECT_TRUE(survey.items[1].replaces);
    // The sizes follow the listed order: 2 bytes for "{}", 3 for "[1]" and 1 for each document, 8
    // in all. The files left out do not count.
    EXPECT_EQ(survey.totalBytes, 2u + 3u + 1u + 1u + 1u);
    std::vector<std::pair<std::uintmax_t, std::uintmax_t>> steps;
    const auto outcome =
        LI::copy(survey, f.from, f.data, {}, [&steps](std::uintmax_t done, std::uintmax_t total) {
            steps.emplace_back(done, total);
        });
    EXPECT_EQ(outcome.copied, 5u);
    EXPECT_EQ(contents(f.data / "divelog.json"), "[1]");
    EXPECT_EQ(contents(f.data / "certificates/b.jpg"), "B");
    EXPECT_FALSE(fs::exists(f.data / "certificates/.DS_Store"));
    EXPECT_FALSE(fs::exists(f.data / "notes.txt"));
    ASSERT_FALSE(steps.empty());
    // The last progress report must reach the total, 8 of 8, so a progress display ends full. The
    // check before it keeps back() from being called on an empty vector.
    EXPECT_EQ(steps.back(), std::make_pair(survey.totalBytes, survey.totalBytes));
    // No temporary file is left beside the targets.
    for (const auto& entry : fs::directory_iterator(f.data)) {
        // Only the top level of the data folder is listed here, not the document folders below it.
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

TEST(LegacyImport, LinksFifosFoldersAndHugeFilesAreRefusedByName) {
    Folders f;
    put(f.dir.path() / "secret", "outside");
    fs::create_symlink(f.dir.path() / "secret", f.from / "plans.json");
    // Opening a FIFO for reading normally blocks until something writes to it, so it has to be
    // recognised by its type before it is opened.
    ASSERT_EQ(::mkfifo((f.from / "divelog.json").c_str(), 0600), 0);
    fs::create_directories(f.from / "rec.json");
    {
        // Sparse: the size is over the cap without the disk holding it.
        std::ofstream big(f.from / "diveprofiles.json", std::ios::binary);
    }
    // One byte over the cap is enough to be refused. The stream above is closed by its own scope
    // before the file is resized.
    fs::resize_file(f.from / "diveprofiles.json", LI::maxItemBytes + 1);
    put(f.from / "certificates/card.jpg", "C");
    fs::create_symlink(f.dir.path() / "secret", f.from / "certificates/link.jpg");
    fs::create_directories(f.dir.path() / "elsewhere");
    put(f.dir.path() / "elsewhere/policy.pdf", "P");
    // Here the folder itself is the link, so it is refused as one name and policy.pdf behind it is
    // never listed. In the certificates folder only the link is refused and card.jpg is still
    // taken.
    fs::create_directory_symlink(f.dir.path() / "elsewhere", f.from / "insurance");
    put(f.data / "plans.json", "[kept]");

    const auto survey = LI::survey(f.from, f.data);
    EXPECT_EQ(names(survey), std::vector<std::string>{"certificates/card.jpg"});
    // The refused names come in the survey's own order, not the order in which they were created
    // above.
    EXPECT_EQ(survey.refused, (std::vector<std::string>{"rec.json", "plans.json", "divelog.json",
                                                        "diveprofiles.json",
                                                        "certificates/link.jpg", "insurance"}));
    const auto outcome = LI::copy(survey, f.from, f.data);
    EXPECT_EQ(outcome.copied, 1u);
    // A refused item is no part of the copy, so the file already in the data folder keeps its
    // contents.
    EXPECT_EQ(contents(f.data / "plans.json"), "[kept]");
    EXPECT_FALSE(fs::exists(f.data / "insurance"));
}

TEST(LegacyImport, AFailedItemIsNamedAndKeepsItsTarget) {
    Folders f;
    put(f.from / "plans.json", "[new]");
    put(f.from / "rec.json", "{}");
    put(f.from / "certificates/card.jpg", "C");
    // The survey is taken before the folders change, so the copy works from an outdated list and
    // has to check each source and target again.
    const auto survey = LI::survey(f.from, f.data);
    // Between the look and the copy: the file became a link, and a link took the place of the
    // data folder's document folder.
    fs::remove(f.from / "plans.json");
    put(f.dir.path() / "secret", "outside");
    fs::create_symlink(f.dir.path() / "secret", f.from / "plans.json");
    fs::create_directories(f.dir.path() / "target");
    // Following this link would put card.jpg outside the data folder, so the item must fail and
    // the linked folder stay empty.
    fs::create_directory_symlink(f.dir.path() / "target", f.data / "certificates");
    const auto outcome = LI::copy(survey, f.from, f.data);
    // A failure does not stop the run: rec.json is still copied while the other two are named in
    // failed.
    EXPECT_EQ(outcome.copied, 1u);
    EXPECT_EQ(outcome.failed, (std::vector<std::string>{"plans.json", "certificates/card.jpg"}));
    EXPECT_FALSE(fs::exists(f.data / "plans.json"));
    EXPECT_FALSE(fs::exists(f.dir.path() / "target/card.jpg"));
    EXPECT_EQ(contents(f.data / "rec.json"), "{}");
}

TEST(LegacyImport, CancelledBeforeTheFirstItemCopiesNothing) {
    Folders f;
    put(f.from / "plans.json", "[new]");
    put(f.data / "plans.json", "[old]");
    CancellationSource source;
    source.cancel();
    // The survey takes no token and runs in full; only the copy sees the cancellation. It is
    // reported by its own flag, and the items not reached are not counted as failed.
    const auto outcome = LI::copy(LI::survey(f.from, f.data), f.from, f.data, source.token());
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.copied, 0u);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_EQ(contents(f.data / "plans.json"), "[old]");
}

TEST(LegacyImport, MissingOrUnlistableFolderOffersNothing) {
    Folders f;
    // A missing folder gives the same empty survey as the existing but empty one below, without
    // throwing, so a caller handles both alike.
    EXPECT_EQ(LI::survey(f.dir.path() / "none", f.data), LI::Survey{});
    EXPECT_EQ(LI::survey(f.from, f.data), LI::Survey{});
}

TEST(LegacyImport, ShownNames) {
    // The ellipsis counts towards the maximum: "abcdef" at 4 keeps three letters. An e with a
    // combining accent counts as one character although it takes three bytes, so three of them at
    // 2 keep one. Those literals are split because a hex escape would otherwise swallow the
    // following e as another digit. Control characters are dropped, but the printable rest of an
    // escape sequence stays.
    const struct {
        std::string_view name;
        std::size_t max;
        std::string_view shown;
    } cases[] = {
        {"plans.json", 80, "plans.json"},
        {"card\n\x1b[31m.jpg", 80, "card[31m.jpg"},
        {"a\xc2\x85z", 80, "az"},
        {"Ñandú.pdf", 80, "Ñandú.pdf"},
        {"abcdef", 4, "abc…"},
        {"e\xcc\x81"
         "e\xcc\x81"
         "e\xcc\x81",
         2, "e\xcc\x81…"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LI::shownName(c.name, c.max), c.shown) << c.name;
    }
}

} // namespace ostrakel::tests::legacy_import_test_cpp
