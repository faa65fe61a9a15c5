// The resource bundle is found in its fixed order and reads named resources safely.
#include "ostrakel/util/resource_bundle.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace ostrakel_tests::resource_bundle_test_cpp {

namespace fs = std::filesystem;
using ostrakel::ResourceBundle;
using ostrakel::ResourceError;

namespace {

// Checks how a bundle's root folder is chosen and how JSON resources are read from it by bare
// name. Each file-based test works in its own temporary folder, which is emptied on construction
// and deleted on destruction, and fills it before opening a bundle on it or passing its paths to
// the chooser. The lookup test depends on its order of steps: the first table runs while the
// installed folder is absent, the second after it has been created.
class TempDir {
public:
    TempDir() {
        path_ =
            fs::temp_directory_path() /
            ("trevanor-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The path is built from the seed and the test name, so it can repeat between runs;
        // leftovers of an interrupted run must go before the test starts.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void write(const fs::path& p, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read at once.
    std::ofstream(p, std::ios::binary) << text;
}

} // namespace

TEST(ResourceBundle, SharedBundleHoldsTheSourceResources) {
    const auto& bundle = ResourceBundle::shared();
    EXPECT_TRUE(bundle.find("bundle-info", "json").has_value()) << bundle.root();
    auto info = bundle.readJson("bundle-info");
    EXPECT_EQ(info.at("name"), "Trevanor_Ostrakel");
}

TEST(ResourceBundle, ReadsAndRefuses) {
    TempDir dir;
    write(dir.path() / "good.json", R"({"x":1})");
    write(dir.path() / "bad.json", R"({"x":)");
    // This path exists and has the right extension, yet reading it must fail, so existence alone
    // does not make a resource.
    fs::create_directories(dir.path() / "folder.json");
    ResourceBundle bundle(dir.path());

    EXPECT_EQ(bundle.readJson("good").at("x"), 1);
    EXPECT_THROW(bundle.readJson("bad"), ResourceError);
    EXPECT_THROW(bundle.readJson("absent"), ResourceError);
    EXPECT_THROW(bundle.readJson("folder"), ResourceError);
    // A name may not climb out of the root, enter a subfolder, start with a dot or be empty; find
    // answers with nothing instead of throwing.
    for (const char* name : {"../good", "sub/good", ".hidden", ""}) {
        EXPECT_FALSE(bundle.find(name, "json")) << name;
    }
}

TEST(ResourceBundle, LookupOrder) {
    TempDir dir;
    auto exeDir = dir.path() / "bin";
    // This path is never passed in: the chooser has to derive it from the executable's folder,
    // going from bin to its sibling share.
    auto installed = dir.path() / "share" / "trevanor" / "resources";
    auto source = dir.path() / "src" / "resources";
    auto env = dir.path() / "env";
    auto missing = dir.path() / "missing";
    fs::create_directories(exeDir);
    fs::create_directories(source);
    fs::create_directories(env);

    using ostrakel::detail::chooseResourceRoot;
    struct Case {
        const char* name;
        fs::path exeDir;
        fs::path source;
        std::string env;
        fs::path expected;
    };
    const auto check = [](const std::vector<Case>& cases) {
        for (const auto& c : cases) {
            EXPECT_EQ(chooseResourceRoot(c.exeDir, c.source, c.env), c.expected) << c.name;
        }
    };
    // When no candidate exists the build's path still comes back, so a caller gets a path that may
    // not be there.
    check({
        {"the environment overrides the build's bundle", exeDir, source, env.string(), env},
        {"the build's bundle without the environment", exeDir, source, "", source},
        {"an environment folder that does not exist is passed over", exeDir, source,
         missing.string(), source},
        {"nothing exists", {}, missing, "", missing},
    });
    fs::create_directories(installed);
    check({
        {"the environment overrides the installed bundle", exeDir, source, env.string(), env},
        {"the installed bundle before the build's", exeDir, source, "", installed},
        {"the installed bundle when the environment folder is missing", exeDir, source,
         missing.string(), installed},
    });
}

} // namespace ostrakel_tests::resource_bundle_test_cpp
