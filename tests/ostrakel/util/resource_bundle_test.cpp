// The resource bundle is found in its fixed order and reads named resources safely.
#include "ostrakel/util/resource_bundle.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using ostrakel::ResourceBundle;
using ostrakel::ResourceError;

namespace {

class TempDir {
public:
    TempDir() {
        path_ =
            fs::temp_directory_path() /
            ("trevanor-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void write(const fs::path& p, const std::string& text) {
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
    fs::create_directories(dir.path() / "folder.json");
    ResourceBundle bundle(dir.path());

    EXPECT_EQ(bundle.readJson("good").at("x"), 1);
    EXPECT_THROW(bundle.readJson("bad"), ResourceError);
    EXPECT_THROW(bundle.readJson("absent"), ResourceError);
    EXPECT_THROW(bundle.readJson("folder"), ResourceError);
    for (const char* name : {"../good", "sub/good", ".hidden", ""}) {
        EXPECT_FALSE(bundle.find(name, "json")) << name;
    }
}

TEST(ResourceBundle, LookupOrder) {
    TempDir dir;
    auto exeDir = dir.path() / "bin";
    auto installed = dir.path() / "share" / "trevanor" / "resources";
    auto source = dir.path() / "src" / "resources";
    auto env = dir.path() / "env";
    fs::create_directories(exeDir);
    fs::create_directories(source);
    fs::create_directories(env);

    using ostrakel::detail::chooseResourceRoot;
    EXPECT_EQ(chooseResourceRoot(exeDir, source, env.string()), source);
    fs::create_directories(installed);
    EXPECT_EQ(chooseResourceRoot(exeDir, source, env.string()), installed);
    EXPECT_EQ(chooseResourceRoot({}, dir.path() / "missing", env.string()), env);
    EXPECT_EQ(chooseResourceRoot({}, dir.path() / "missing", ""), dir.path() / "missing");
}
