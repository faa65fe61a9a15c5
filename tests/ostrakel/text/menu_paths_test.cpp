// A text that tells the diver where to go names a control the screen has: there is no "☰" menu.
#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::menu_paths_test_cpp {

using namespace ostrakel;

TEST(MenuPaths, TheTeamHintNamesTheButtonBesideIt) {
    // The team step's note sits over its "Team" button (text 1245), the one way to the members.
    for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
        const auto& catalog = I18n::catalog(language);
        ASSERT_GT(catalog.size(), 18203u) << language;
        const std::string& note = catalog[18203];
        EXPECT_EQ(note.find("☰"), std::string::npos) << language << ": " << note;
        EXPECT_NE(note.find(catalog[1245]), std::string::npos) << language << ": " << note;
    }
}

} // namespace ostrakel_tests::menu_paths_test_cpp
