// Test-build policy: the data folder of normal and isolated builds, and the network guard.
#include "ostrakel/util/test_build_policy.hpp"

#include "ostrakel/util/data_folder.hpp"
#include "ostrakel/util/launch_environment.hpp"
#include "ostrakel/util/network_error.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ostrakel_tests::test_build_policy_test_cpp {

namespace fs = std::filesystem;
using ostrakel::LaunchEnvironment;
using ostrakel::NetworkError;
namespace TestBuildPolicy = ostrakel::TestBuildPolicy;

namespace {

/// A real folder standing in for the system's temporary folder, with a symbolic link to it,
/// so that link resolution is exercised.
class FakeTemp {
public:
    // The root is made canonical at once because the rows below expect resolved paths. If the
    // system's own temporary folder were reached through a link, an expected path built from the
    // unresolved root would differ from the resolved one.
    FakeTemp() : root_(fs::canonical(dir_.path())) {
        fs::create_directory(root_ / "tmp");
        // The target comes first and the link second. The target is absolute, so the link leads to
        // the same folder whatever the working directory is.
        fs::create_directory_symlink(root_ / "tmp", root_ / "tmplink");
    }
    fs::path temp() const { return root_ / "tmp"; }
    fs::path link() const { return root_ / "tmplink"; }
    fs::path root() const { return root_; }

private:
    // Must stay declared before `root_`: members are initialised in order of declaration, and
    // `root_` is computed from this folder's path.
    ostrakel::tests::TempDir dir_;
    fs::path root_;
};

} // namespace

// Each row passes its own environment instead of the process's. The isolated rows together fix the
// rule for a given folder: once links and dot segments are resolved, it must sit directly in the
// temporary folder and carry the test prefix, or the fallback is used. A normal build takes the
// given folder as it stands, even a relative one.
TEST(TestBuildPolicy, DataDirectory) {
    const FakeTemp fake;
    const std::string temp = fake.temp().string();
    const std::string link = fake.link().string();
    const std::string xdg = "/xdg";

    struct Case {
        const char* name;
        bool isolated;
        LaunchEnvironment env;
        fs::path expected;
    };
    // Expected whenever an isolated build turns the given folder down. It differs from the
    // "/xdg/trevanor" of the normal rows, so a refused path does not end in the folder a normal
    // build uses.
    const fs::path uiFallback = "/xdg/TrevanorUITest";
    // Spelled through the real folder, so the rows that go through `tmplink` pass only when the
    // link is resolved: root/tmplink/trevanor-uitest-42 has to come back as
    // root/tmp/trevanor-uitest-42. The folder itself is not created here, so resolving must cope
    // with a last part that does not exist.
    const fs::path accepted = fake.temp() / "trevanor-uitest-42";
    const Case cases[] = {
        {"normal: given folder, unchecked",
         false,
         {{"TREVANOR_DATA_DIR", "rel/odd name"}, {"XDG_DATA_HOME", xdg}},
         "rel/odd name"},
        {"normal: xdg data home", false, {{"XDG_DATA_HOME", xdg}}, "/xdg/trevanor"},
        {"normal: empty variable counts as unset",
         false,
         {{"TREVANOR_DATA_DIR", ""}, {"XDG_DATA_HOME", xdg}},
         "/xdg/trevanor"},
        {"normal: relative xdg ignored",
         false,
         {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/u"}},
         "/home/u/.local/share/trevanor"},
        {"normal: home fallback", false, {{"HOME", "/home/u"}}, "/home/u/.local/share/trevanor"},
        {"isolated: test folder directly in temp",
         true,
         {{"TREVANOR_DATA_DIR", temp + "/trevanor-uitest-42"},
          {"TMPDIR", temp},
          {"XDG_DATA_HOME", xdg}},
         accepted},
        {"isolated: trailing separator and dot segments",
         true,
         {{"TREVANOR_DATA_DIR", temp + "/x/../trevanor-uitest-42/"},
          {"TMPDIR", temp + "/"},
          {"XDG_DATA_HOME", xdg}},
         accepted},
        {"isolated: temp reached through a link",
         true,
         {{"TREVANOR_DATA_DIR", link + "/trevanor-uitest-42"},
          {"TMPDIR", temp},
          {"XDG_DATA_HOME", xdg}},
         accepted},
        {"isolated: temp variable is a link",
         true,
         {{"TREVANOR_DATA_DIR", temp + "/trevanor-uitest-42"},
          {"TMPDIR", link},
          {"XDG_DATA_HOME", xdg}},
         accepted},
        {"isolated: one level deeper in temp",
         true,
         {{"TREVANOR_DATA_DIR", temp + "/sub/trevanor-uitest-42"},
          {"TMPDIR", temp},
          {"XDG_DATA_HOME", xdg}},
         uiFallback},
        {"isolated: in temp without the prefix",
         true,
         {{"TREVANOR_DATA_DIR", temp + "/my-dives"}, {"TMPDIR", temp}, {"XDG_DATA_HOME", xdg}},
         uiFallback},
        {"isolated: prefix outside temp",
         true,
         {{"TREVANOR_DATA_DIR", fake.root().string() + "/trevanor-uitest-42"},
          {"TMPDIR", temp},
          {"XDG_DATA_HOME", xdg}},
         uiFallback},
        {"isolated: dot segments climbing out of the test folder",
         true,
         {{"TREVANOR_DATA_DIR", temp + "/trevanor-uitest-42/.."},
          {"TMPDIR", temp},
          {"XDG_DATA_HOME", xdg}},
         uiFallback},
        {"isolated: not given", true, {{"TMPDIR", temp}, {"XDG_DATA_HOME", xdg}}, uiFallback},
        {"isolated: fallback without xdg",
         true,
         {{"HOME", "/home/u"}},
         "/home/u/.local/share/TrevanorUITest"},
    };
    for (const auto& c : cases) {
        // Paths compare part by part as text, without looking at the disk. A trailing separator
        // adds an empty last part, so the row ending in "/" matches `accepted` only if the
        // separator is dropped.
        EXPECT_EQ(TestBuildPolicy::dataDirectory(c.isolated, c.env), c.expected) << c.name;
    }
    // Several rows above resolved to exactly this folder, so a lookup that created what it returns
    // would have left it behind by now.
    EXPECT_FALSE(fs::exists(accepted)) << "reading the location does not create the folder";
}

// Both sides read the same process environment, so the test holds whatever variables the runner
// has set. It ties the default folder to the non-isolated choice.
TEST(TestBuildPolicy, DefaultDataDirectoryIsTheNormalBuildsFolder) {
    EXPECT_EQ(ostrakel::defaultDataDirectory(),
              TestBuildPolicy::dataDirectory(false, LaunchEnvironment::process()));
}

TEST(TestBuildPolicy, IsolationFollowsTheApplicationIdentifier) {
    EXPECT_TRUE(TestBuildPolicy::isIsolated(TestBuildPolicy::uiTestApplicationId));
    // An empty identifier counts as a normal build; isolation needs the test identifier.
    EXPECT_FALSE(TestBuildPolicy::isIsolated(""));
    EXPECT_FALSE(TestBuildPolicy::isIsolated("org.trevanor.Trevanor"));
}

TEST(TestBuildPolicy, IsolatedBuildRefusesTheNetwork) {
    EXPECT_NO_THROW(TestBuildPolicy::requireNetwork(false));
    // Caught by hand rather than with EXPECT_THROW because the error's code is checked as well. An
    // exception of another type is not caught here and fails the test through GoogleTest.
    try {
        TestBuildPolicy::requireNetwork(true);
        ADD_FAILURE() << "an isolated build must not reach the network";
    } catch (const NetworkError& error) {
        EXPECT_EQ(error.code(), NetworkError::Code::notConnectedToInternet);
    }
}

TEST(LaunchEnvironment, ReadsTheProcessEnvironmentAndTellsUnsetFromEmpty) {
    const char* path = std::getenv("PATH");
    // Stops the test here, since building a string_view from a null pointer below would be
    // undefined.
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(LaunchEnvironment::process().value("PATH"), std::string_view(path));

    const LaunchEnvironment env{{"EMPTY", ""}, {"SET", "x=y"}};
    // A variable set to nothing still yields a value, an empty one, while the unset name below
    // yields none. `nonEmptyValue` treats the two alike, which is what lets an empty
    // TREVANOR_DATA_DIR count as unset.
    EXPECT_EQ(env.value("EMPTY"), std::string_view());
    EXPECT_FALSE(env.nonEmptyValue("EMPTY"));
    EXPECT_EQ(env.nonEmptyValue("SET"), "x=y");
    EXPECT_FALSE(env.value("UNSET"));
}

} // namespace ostrakel_tests::test_build_policy_test_cpp
