// The rule for chosen import files: regular files and links to them, nothing else, within a cap.
#include "ostrakel/util/import_file.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>

namespace ostrakel_tests::import_file_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::ImportFile::Refusal;
namespace fs = std::filesystem;

// Builds a directory of files, a folder, a pipe and links to them, then has ImportFile::examine
// judge each name under a cap of 8 bytes. Links are followed, through a second link too, and the
// verdict falls on what they lead to. An accepted file comes back as its resolved path and size, a
// refused one with a reason and an empty path.
TEST(ImportFile, FollowsLinksToRegularFilesAndRefusesEverythingElse) {
    tests::TempDir dir;
    dir.write("cave.svx", "12345");
    dir.write("big.svx", "1234567890");
    fs::create_directories(dir.path() / "folder");
    // Opening a FIFO for reading normally blocks until a writer appears, and this one has none, so
    // an examine that opened it that way would hang here.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    const auto link = [&](const char* target, const char* name) {
        fs::create_symlink(dir.path() / target, dir.path() / name);
    };
    link("cave.svx", "link.svx");
    link("link.svx", "link-to-link.svx");
    link("folder", "folder-link");
    link("pipe", "pipe-link");
    // A link to nothing counts as notRegular, while a name that does not exist at all is
    // unreadable.
    link("nothing", "broken-link");
    link("big.svx", "big-link.svx");

    struct Case {
        const char* name;
        std::optional<Refusal> refusal;
    };
    const Case cases[] = {
        {"cave.svx", std::nullopt},          {"link.svx", std::nullopt},
        {"link-to-link.svx", std::nullopt},  {"folder", Refusal::notRegular},
        {"pipe", Refusal::notRegular},       {"folder-link", Refusal::notRegular},
        {"pipe-link", Refusal::notRegular},  {"broken-link", Refusal::notRegular},
        {"missing", Refusal::unreadable},    {"big.svx", Refusal::tooLarge},
        {"big-link.svx", Refusal::tooLarge},
    };
    for (const auto& c : cases) {
        const auto examined = ImportFile::examine(dir.path() / c.name, 8);
        EXPECT_EQ(examined.refusal, c.refusal) << c.name;
        // Every accepted name leads to cave.svx, so one expected path and size serve them all; 5
        // is the target's size.
        if (!c.refusal) {
            // The file to read is the link's target, itself no link.
            EXPECT_EQ(examined.file, fs::canonical(dir.path() / "cave.svx")) << c.name;
            EXPECT_FALSE(fs::is_symlink(examined.file)) << c.name;
            EXPECT_EQ(examined.bytes, 5u) << c.name;
        } else {
            EXPECT_TRUE(examined.file.empty()) << c.name;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::import_file_test_cpp
