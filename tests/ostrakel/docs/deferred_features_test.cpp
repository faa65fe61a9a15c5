// Release switches: the three-action menu and the route editor follow the isolated build.
#include "ostrakel/docs/deferred_features.hpp"

#include "ostrakel/util/launch_environment.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::deferred_features_test_cpp {

using ostrakel::LaunchEnvironment;
namespace DeferredFeatures = ostrakel::DeferredFeatures;

// Passes the build flag and a handmade environment straight into the switch functions, so no
// outcome depends on the variables of the machine that runs the tests. The menu needs both an
// isolated build and the exact text 1. The route editor follows the build flag alone, and the
// remaining switches are constants.
TEST(DeferredFeatures, ThreeActionMenuOnlyInAnIsolatedBuildWithExactlyOne) {
    struct Case {
        const char* name;
        bool isolated;
        LaunchEnvironment env;
        bool expected;
    };
    // The value is compared as text, neither trimmed nor read as a number or Boolean: "1 ", "11"
    // and "true" all leave the menu off.
    const Case cases[] = {
        {"isolated, 1", true, {{"TREVANOR_MENU_THREE_ACTIONS", "1"}}, true},
        {"normal build, 1", false, {{"TREVANOR_MENU_THREE_ACTIONS", "1"}}, false},
        {"isolated, unset", true, {}, false},
        {"isolated, empty", true, {{"TREVANOR_MENU_THREE_ACTIONS", ""}}, false},
        {"isolated, 0", true, {{"TREVANOR_MENU_THREE_ACTIONS", "0"}}, false},
        {"isolated, true", true, {{"TREVANOR_MENU_THREE_ACTIONS", "true"}}, false},
        {"isolated, 1 with a blank", true, {{"TREVANOR_MENU_THREE_ACTIONS", "1 "}}, false},
        {"isolated, 11", true, {{"TREVANOR_MENU_THREE_ACTIONS", "11"}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeferredFeatures::threeActionMenu(c.isolated, c.env), c.expected) << c.name;
    }
}

TEST(DeferredFeatures, FixedSwitches) {
    // Checked while compiling, so these switches must stay constant expressions, and a changed one
    // stops the build before a test runs.
    static_assert(DeferredFeatures::playback && !DeferredFeatures::interview &&
                  DeferredFeatures::macPrint && DeferredFeatures::manual);
    EXPECT_TRUE(DeferredFeatures::reviewedRouteEditor(true));
    EXPECT_FALSE(DeferredFeatures::reviewedRouteEditor(false));
}

} // namespace ostrakel_tests::deferred_features_test_cpp
