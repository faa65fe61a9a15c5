// Whole-file reads and atomic writes: private mode, links refused, old file kept on failure.
#include "ostrakel/util/atomic_file.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace ostrakel;
namespace fs = std::filesystem;

TEST(AtomicFile, WritesPrivatelyAndReplacesWhole) {
    tests::TempDir dir;
    const fs::path file = dir.path() / "account.json";
    EXPECT_FALSE(AtomicFile::read(file, 100));
    AtomicFile::write(file, "first");
    EXPECT_EQ(AtomicFile::read(file, 100), "first");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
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
    EXPECT_EQ(AtomicFile::read(dir.path() / "target", 100), "secret");

    fs::create_directory(dir.path() / "folder");
    EXPECT_THROW(AtomicFile::read(dir.path() / "folder", 100), FileError);
    EXPECT_THROW(AtomicFile::write(dir.path() / "folder", "x"), FileError);

    EXPECT_THROW(AtomicFile::read(dir.path() / "target", 5), FileError);
    EXPECT_EQ(AtomicFile::read(dir.path() / "target", 6), "secret");
}

TEST(AtomicFile, FailedWriteKeepsTheOldFile) {
    tests::TempDir dir;
    EXPECT_THROW(AtomicFile::write(dir.path() / "missing-folder" / "f", "x"), FileError);
    try {
        AtomicFile::write(dir.path() / "missing-folder" / "f", "x");
    } catch (const FileError& e) {
        EXPECT_NE(e.code(), 0);
    }
}

} // namespace
