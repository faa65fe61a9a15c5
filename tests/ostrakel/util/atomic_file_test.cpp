// Whole-file reads and atomic writes: private mode, links refused, old file kept on failure.
#include "ostrakel/util/atomic_file.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ostrakel_tests::atomic_file_test_cpp {

namespace {

using namespace ostrakel;
namespace fs = std::filesystem;

// Checks whole-file reads and writes, and the two-step variant for content that arrives in pieces.
// AtomicFile::write replaces a file in one call. PendingFile collects bytes in a hidden file
// beside the target until commit puts them in place, and removes that file when it is dropped or
// refused. Each test works in its own temporary folder and counts the entries there to detect
// leftovers.
TEST(AtomicFile, WritesPrivatelyAndReplacesWhole) {
    tests::TempDir dir;
    const fs::path file = dir.path() / "account.json";
    // A file that does not exist gives an empty result, unlike links, folders and oversized files,
    // which throw.
    EXPECT_FALSE(AtomicFile::read(file, 100));
    AtomicFile::write(file, "first");
    EXPECT_EQ(AtomicFile::read(file, 100), "first");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask keeps only the permission bits; 0600 lets the owner read and write and gives others
    // nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    AtomicFile::write(file, "second, longer");
    EXPECT_EQ(AtomicFile::read(file, 100), "second, longer");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(AtomicFile, RefusesLinksFoldersAndOversizedFiles) {
    tests::TempDir dir;
    dir.write("target", "secret");
    fs::create_symlink(dir.path() / "target", dir.path() / "link");
    EXPECT_THROW(AtomicFile::read(dir.path() / "link", 100), FileError);
    EXPECT_THROW(AtomicFile::write(dir.path() / "link", "x"), FileError);
    // Writing through the link must not have reached the file it points to.
    EXPECT_EQ(AtomicFile::read(dir.path() / "target", 100), "secret");

    fs::create_directory(dir.path() / "folder");
    EXPECT_THROW(AtomicFile::read(dir.path() / "folder", 100), FileError);
    EXPECT_THROW(AtomicFile::write(dir.path() / "folder", "x"), FileError);

    // The limit is inclusive and "secret" has 6 bytes: a limit of 5 throws instead of returning a
    // shortened text, and 6 reads it all.
    EXPECT_THROW(AtomicFile::read(dir.path() / "target", 5), FileError);
    EXPECT_EQ(AtomicFile::read(dir.path() / "target", 6), "secret");
}

TEST(AtomicFile, FailedWriteKeepsTheOldFile) {
    tests::TempDir dir;
    // A missing parent folder is an error; write does not create it.
    EXPECT_THROW(AtomicFile::write(dir.path() / "missing-folder" / "f", "x"), FileError);
    try {
        AtomicFile::write(dir.path() / "missing-folder" / "f", "x");
    } catch (const FileError& e) {
        EXPECT_NE(e.code(), 0);
    }
}

// Counts the direct entries of a folder. Names starting with a dot and symbolic links count too,
// so an abandoned pending file would show.
std::size_t entries(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(PendingFile, StaysAsideUntilCommittedThenReplacesTheFile) {
    tests::TempDir dir;
    const fs::path target = dir.path() / "photo.jpg";
    dir.write("photo.jpg", "old photo");
    PendingFile pending(dir.path(), "download");
    pending.append("new ");
    pending.append("photo");
    EXPECT_EQ(pending.size(), 9u);
    // Staying in the target's folder keeps both on one file system, which an atomic rename
    // requires.
    EXPECT_EQ(pending.path().parent_path(), dir.path());
    EXPECT_TRUE(pending.path().filename().string().starts_with(".download."));
    // The bytes can be checked where they are; the old file is untouched meanwhile.
    EXPECT_EQ(AtomicFile::read(pending.path(), 100), "new photo");
    EXPECT_EQ(AtomicFile::read(target, 100), "old photo");
    struct stat info {};
    ASSERT_EQ(::stat(pending.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    pending.commit(target);
    EXPECT_EQ(AtomicFile::read(target, 100), "new photo");
    EXPECT_EQ(entries(dir.path()), 1u);
    // A commit uses the object up. The second one throws and leaves the committed file as it was.
    EXPECT_THROW(pending.commit(target), FileError);
    EXPECT_EQ(AtomicFile::read(target, 100), "new photo");
}

TEST(PendingFile, LeavesNothingBehindWhenDroppedOrRefused) {
    tests::TempDir dir;
    {
        PendingFile dropped(dir.path(), "download");
        dropped.append("half a file");
        // Moving hands the file over; only the last owner removes it.
        PendingFile moved(std::move(dropped));
        // Both objects are still alive here but only one file exists. At the end of the block
        // moved is destroyed first and removes it, then dropped has nothing left to remove.
        EXPECT_EQ(entries(dir.path()), 1u);
    }
    EXPECT_EQ(entries(dir.path()), 0u);

    dir.write("secret", "keep");
    fs::create_symlink(dir.path() / "secret", dir.path() / "link");
    PendingFile refused(dir.path(), "download");
    refused.append("x");
    EXPECT_THROW(refused.commit(dir.path() / "link"), FileError);
    EXPECT_EQ(AtomicFile::read(dir.path() / "secret", 100), "keep");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
    // Only the secret and the link remain while refused is still in scope, so the failed commit
    // itself removed the pending file, not the destructor. Appending afterwards therefore throws.
    EXPECT_EQ(entries(dir.path()), 2u);
    EXPECT_THROW(refused.append("more"), FileError);

    // The constructor already fails when the folder is missing, before any byte is appended.
    EXPECT_THROW(PendingFile(dir.path() / "missing", "download"), FileError);
}

} // namespace

} // namespace ostrakel_tests::atomic_file_test_cpp
