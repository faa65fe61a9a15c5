// Loading the atlas from a resource folder, and the atlas the program ships.
#include "ostrakel/atlas/vizu_atlas_loader.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/util/resource_bundle.hpp"
#include "tests/support/checkout_paths.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace ostrakel_tests::vizu_atlas_loader_test_cpp {

using namespace ostrakel;

namespace {

// Loads the atlas from resource folders and checks that its layers fit together and that each
// failure is reported on its own layer. The shipped files are read in binary mode, so their bytes
// are copied unchanged into a temporary folder, where single files are then damaged or removed
// before loading. The catalogue comes first: without it the visit and plans layers are neither
// present nor reported as failed.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path shipped = TREVANOR_STAGED_RESOURCES;

// A folder with the shipped catalogue and a visit layer for it.
struct Folder {
    // Each Folder owns a fresh directory, so damage done for one case does not reach the next.
    tests::TempDir dir;
    // The text table is not copied, so a bundle loaded from here has an empty one.
    Folder() {
        dir.write("vizu-atlas-catalog.json", readFile(shipped / "vizu-atlas-catalog.json"));
        dir.write("vizu-atlas-visit.json", readFile(shipped / "vizu-atlas-visit.json"));
        dir.write("vizu-atlas-plans.json", readFile(shipped / "vizu-atlas-plans.json"));
    }
    // Builds a new ResourceBundle on each call, so files changed after construction are what gets
    // loaded.
    VizuAtlasBundle load() const { return VizuAtlas::loadBundle(ResourceBundle(dir.path())); }
};

TEST(VizuAtlasLoader, ShippedAtlasLoadsCompletely) {
    const VizuAtlasBundle bundle = VizuAtlas::loadBundle(ResourceBundle(shipped));
    // Stops the test if the catalogue is absent, since the lines below dereference it.
    ASSERT_TRUE(bundle.catalog) << (bundle.error ? bundle.error->description() : "");
    EXPECT_FALSE(bundle.error);
    ASSERT_TRUE(bundle.visit) << bundle.visitError.value_or("");
    ASSERT_TRUE(bundle.plans) << bundle.plansError.value_or("");
    // Plans refer to places by id, so an id unknown to the catalogue would leave a plan with no
    // place to belong to.
    for (const auto& record : bundle.plans->records()) {
        EXPECT_TRUE(bundle.catalog->record(record.recordId)) << record.recordId;
    }
    EXPECT_FALSE(bundle.table.table().empty());
    // Ids the samples and the search rely on.
    for (const char* id : {"vizu-orda", "sistema-sac-actun", "cenote-dos-ojos"}) {
        EXPECT_TRUE(bundle.catalog->record(id)) << id;
    }
    for (const auto& id : bundle.visit->recordIds) {
        EXPECT_TRUE(bundle.catalog->record(id)) << id;
    }
    std::set<std::string> types;
    for (const auto& record : bundle.catalog->records()) {
        types.insert(record.type);
    }
    // Comparing whole sets fails on a type that has vanished as well as on a new one.
    EXPECT_EQ(types, (std::set<std::string>{"system", "cenote", "vizu", "mine"}));
    EXPECT_TRUE(VizuAtlas::bundled().catalog);
}

TEST(VizuAtlasLoader, KeepsEachFailureInItsPlace) {
    {
        const Folder folder;
        const VizuAtlasBundle bundle = folder.load();
        EXPECT_TRUE(bundle.catalog);
        EXPECT_TRUE(bundle.visit);
        EXPECT_TRUE(bundle.table.table().empty()) << "no text table in the folder";
    }
    {
        const tests::TempDir dir;
        // This visit layer is present but empty. It brings no visitError, because the missing
        // catalogue is the one failure reported.
        dir.write("vizu-atlas-visit.json", "{}");
        const VizuAtlasBundle bundle = VizuAtlas::loadBundle(ResourceBundle(dir.path()));
        EXPECT_FALSE(bundle.catalog);
        ASSERT_TRUE(bundle.error);
        EXPECT_EQ(*bundle.error, VizuAtlasError("missing", "vizu-atlas-catalog.json"));
        EXPECT_FALSE(bundle.visit);
        EXPECT_FALSE(bundle.visitError);
        EXPECT_FALSE(bundle.plans);
        EXPECT_FALSE(bundle.plansError);
    }
    struct Case {
        const char* name;
        // The file to overwrite; the other two stay as shipped. The same damage can give different
        // codes: bytes that are not UTF-8 make the catalogue invalid-json but the visit and plans
        // layers missing.
        const char* file;
        std::string bytes;
        // Expected codes, where an empty one means no error is reported for that layer. A schema
        // of the right kind in an unknown version is unsupported-version, while another layer's
        // schema is wrong-format.
        std::optional<std::string> error;
        std::optional<std::string> visitError;
        std::optional<std::string> plansError;
    } cases[] = {
        {"catalogue not UTF-8", "vizu-atlas-catalog.json", "\xFF", "invalid-json", {}, {}},
        {"catalogue not JSON", "vizu-atlas-catalog.json", "{", "invalid-json", {}, {}},
        {"catalogue fails", "vizu-atlas-catalog.json", "[]", "wrong-format", {}, {}},
        {"visit of another version",
         "vizu-atlas-visit.json",
         R"({"schemaVersion": "vizu-atlas-visit/3.0"})",
         {},
         "unsupported-version",
         {}},
        {"visit not UTF-8", "vizu-atlas-visit.json", "\xFF\xFE", {}, "missing", {}},
        {"visit not JSON", "vizu-atlas-visit.json", "{", {}, "invalid-json", {}},
        {"plans not UTF-8", "vizu-atlas-plans.json", "\xFF", {}, {}, "missing"},
        {"plans of a visit layer",
         "vizu-atlas-plans.json",
         R"({"schemaVersion": "vizu-atlas-visit/1.0"})",
         {},
         {},
         "wrong-format"},
    };
    for (const Case& c : cases) {
        const Folder folder;
        folder.dir.write(c.file, c.bytes);
        const VizuAtlasBundle bundle = folder.load();
        EXPECT_EQ(bundle.error ? std::optional(bundle.error->code()) : std::nullopt, c.error)
            << c.name;
        EXPECT_EQ(bundle.catalog.has_value(), !c.error) << c.name;
        EXPECT_EQ(bundle.visitError, c.visitError) << c.name;
        // A layer needs both the catalogue and its own file to be good, so a catalogue failure
        // removes it even with visitError empty.
        EXPECT_EQ(bundle.visit.has_value(), !c.error && !c.visitError) << c.name;
        EXPECT_EQ(bundle.plansError, c.plansError) << c.name;
        EXPECT_EQ(bundle.plans.has_value(), !c.error && !c.plansError) << c.name;
    }
    {
        // Both optional layers go at once, and each must still report its own absence.
        const Folder folder;
        std::filesystem::remove(folder.dir.path() / "vizu-atlas-visit.json");
        std::filesystem::remove(folder.dir.path() / "vizu-atlas-plans.json");
        EXPECT_EQ(folder.load().visitError, "missing");
        EXPECT_EQ(folder.load().plansError, "missing");
    }
    const Folder folder;
    // Two separate loads of the same files must agree by value.
    EXPECT_EQ(folder.load().catalog->records(), folder.load().catalog->records());
    EXPECT_EQ(folder.load().visit, folder.load().visit);
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_loader_test_cpp
