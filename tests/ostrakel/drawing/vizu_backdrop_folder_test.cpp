// The backdrop folder: stored pictures and calibrations per plan and view, hostile names.
#include "ostrakel/drawing/vizu_backdrop_folder.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace ostrakel_tests::vizu_backdrop_folder_test_cpp {

namespace {

using namespace ostrakel;
namespace fs = std::filesystem;
namespace F = ostrakel::VizuBackdropFiles;

// Written in capitals on purpose: the stored file names use small letters, so each use of it also
// exercises that change.
constexpr const char* planA = "0A1B2C3D-0000-4000-8000-000000000001";
// Shares its first characters with plan A.
constexpr const char* planA2 = "0A1B2C3D-0000-4000-8000-000000000002";

// Two entries of the picks are left empty, so comparing a loaded calibration with this one also
// shows that empty entries survive the round trip.
F::Meta calibration() {
    F::Meta m{2, 0, 0, 2, 10, -5, F::Pts{1, 2, 300, 4, 25.0, {}, {}, "A1", "A7"}};
    return m;
}

TEST(VizuBackdropFolder, PictureAndCalibrationRoundTrip) {
    tests::TempDir tmp;
    // The subfolder does not exist yet; the first write has to create it.
    VizuBackdropFolder folder(tmp.path() / "cavebackdrops");
    ASSERT_TRUE(folder.writeImage(planA, false, "jpeg bytes"));
    ASSERT_TRUE(folder.saveMeta(planA, false, calibration()));
    // The identifier goes into the name in small letters, and the flag false gives the ending
    // "-plan".
    EXPECT_TRUE(fs::exists(tmp.path() / "cavebackdrops" /
                           "vizu-0a1b2c3d-0000-4000-8000-000000000001-plan.jpg"));
    EXPECT_EQ(folder.readImage(planA, false), "jpeg bytes");
    EXPECT_EQ(folder.loadMeta(planA, false), calibration());
    // The identifier's letter case does not make a second set of files.
    EXPECT_EQ(folder.loadMeta("0a1b2c3d-0000-4000-8000-000000000001", false), calibration());
    // Only the view with the flag false was saved, so the other one must report nothing and not
    // borrow its calibration.
    EXPECT_FALSE(folder.loadMeta(planA, true));

    // One call removes both the picture and its calibration.
    folder.clear(planA, false);
    EXPECT_FALSE(folder.readImage(planA, false));
    EXPECT_FALSE(folder.loadMeta(planA, false));
    folder.clear(planA, true); // nothing there: no error
}

TEST(VizuBackdropFolder, NewPictureDropsOnlyItsViewsCalibration) {
    tests::TempDir tmp;
    VizuBackdropFolder folder(tmp.path());
    ASSERT_TRUE(folder.writeImage(planA, false, "p"));
    ASSERT_TRUE(folder.writeImage(planA, true, "s"));
    ASSERT_TRUE(folder.saveMeta(planA, false, calibration()));
    ASSERT_TRUE(folder.saveMeta(planA, true, calibration()));
    // A calibration belongs to the picture it was made on, so replacing the picture drops it.
    // Files of both views exist by now, which lets the checks show that the other view keeps its
    // picture and its calibration.
    ASSERT_TRUE(folder.writeImage(planA, false, "p2"));
    EXPECT_FALSE(folder.loadMeta(planA, false));
    EXPECT_EQ(folder.loadMeta(planA, true), calibration());
    EXPECT_EQ(folder.readImage(planA, true), "s");
}

TEST(VizuBackdropFolder, HostilePlanIdsAreRefused) {
    tests::TempDir tmp;
    // The folder lies one level below the temporary one, so "../victim" would lead to a real file
    // beside it that can be seen to survive.
    const fs::path inside = tmp.path() / "inside";
    fs::create_directories(inside);
    tmp.write("victim.json", "keep");
    VizuBackdropFolder folder(inside);
    // Besides paths, the list has an empty name, a line break and an identifier whose last group
    // is one digit short, so a name that merely resembles an identifier is refused too.
    const char* hostile[] = {"../victim", "../../etc/passwd",
                             "/abs/path", "",
                             "a/b",       "0A1B2C3D-0000-4000-8000-00000000000",
                             "x\ny"};
    for (const char* id : hostile) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(folder.imagePath(id, false));
        EXPECT_FALSE(folder.writeImage(id, false, "bytes"));
        EXPECT_FALSE(folder.saveMeta(id, true, calibration()));
        EXPECT_FALSE(folder.readImage(id, false));
        EXPECT_FALSE(folder.loadMeta(id, false));
        // These two calls return nothing to check. Their effect is judged after the loop, by the
        // empty folder and the remaining file.
        folder.clear(id, false);
        folder.deleteAll(id);
    }
    EXPECT_TRUE(fs::is_empty(inside));
    EXPECT_TRUE(fs::exists(tmp.path() / "victim.json"));
}

TEST(VizuBackdropFolder, UnreadableCalibrationsReadAsNone) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"not JSON", "{\"a\": 1, "},
        {"empty file", ""},
        {"array", "[1,2,3]"},
        {"missing entry", R"({"a":1,"b":0,"c":0,"d":1,"e":0})"},
        {"text entry", R"({"a":"1","b":0,"c":0,"d":1,"e":0,"f":0})"},
        {"overflowing number", R"({"a":1e999,"b":0,"c":0,"d":1,"e":0,"f":0})"},
        {"picks of the wrong kind", R"({"a":1,"b":0,"c":0,"d":1,"e":0,"f":0,"pts":7})"},
    };
    tests::TempDir tmp;
    VizuBackdropFolder folder(tmp.path());
    // metaPath gives no value for a refused identifier; it can be read directly here because planA
    // is well formed.
    const fs::path file = *folder.metaPath(planA, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary, so it is closed at the end of this statement and the text is
        // on disk before loadMeta reads it. Truncating removes the previous case's text.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_FALSE(folder.loadMeta(planA, false));
    }
    // A folder where the file should be is no calibration either.
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_FALSE(folder.loadMeta(planA, false));
}

TEST(VizuBackdropFolder, NonFiniteCalibrationKeepsTheOldFile) {
    tests::TempDir tmp;
    VizuBackdropFolder folder(tmp.path());
    ASSERT_TRUE(folder.saveMeta(planA, false, calibration()));
    F::Meta broken = calibration();
    // JSON has no way to write infinity. The save has to be refused before the stored file is
    // touched, which the last check proves by reading the earlier values back.
    broken.e = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(folder.saveMeta(planA, false, broken));
    EXPECT_EQ(folder.loadMeta(planA, false), calibration());
}

TEST(VizuBackdropFolder, DeleteAllLeavesOtherPlans) {
    tests::TempDir tmp;
    VizuBackdropFolder folder(tmp.path());
    // The two identifiers differ only in their last character, so deleting by a shortened name
    // would take the second plan's files as well.
    for (const char* id : {planA, planA2}) {
        ASSERT_TRUE(folder.writeImage(id, false, "p"));
        ASSERT_TRUE(folder.writeImage(id, true, "s"));
        ASSERT_TRUE(folder.saveMeta(id, true, calibration()));
    }
    // A file that belongs to no plan must outlive the deletion too.
    tmp.write("notes.txt", "someone else's");
    folder.deleteAll(planA);
    EXPECT_FALSE(folder.readImage(planA, false));
    EXPECT_FALSE(folder.readImage(planA, true));
    EXPECT_FALSE(folder.loadMeta(planA, true));
    EXPECT_EQ(folder.readImage(planA2, false), "p");
    EXPECT_EQ(folder.loadMeta(planA2, true), calibration());
    EXPECT_TRUE(fs::exists(tmp.path() / "notes.txt"));
}

TEST(VizuBackdropFolder, DeleteEverythingRemovesTheFolder) {
    tests::TempDir tmp;
    VizuBackdropFolder folder(tmp.path() / "cavebackdrops");
    ASSERT_TRUE(folder.writeImage(planA, false, "p"));
    folder.deleteEverything();
    EXPECT_FALSE(fs::exists(tmp.path() / "cavebackdrops"));
    folder.deleteEverything(); // again: nothing there, no error
    // The folder comes back on the next write.
    EXPECT_TRUE(folder.writeImage(planA, false, "p"));
}

} // namespace

} // namespace ostrakel_tests::vizu_backdrop_folder_test_cpp
