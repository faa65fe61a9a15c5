// The display label of a captured position.
#include "ostrakel/places/place_ui_text.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;

TEST(PlaceUIText, SourceLabel) {
    ScopedLanguage language{"en"};
    struct Case {
        const char* source;
        const char* meaning;
        const char* label;
    } cases[] = {
        {"phone", "current", "Device location · current position"},
        {"garmin", "entry", "Garmin · entry point"},
        {"log", "exit", "Dive log · exit point"},
        {"mark", "record", "Saved mark · recorded position"},
        {"map", "picked", "Map · picked on the map"},
        {"manual", "typed", "Entered by hand · typed coordinates"},
        {"satellite", "guess", "Entered by hand · recorded position"},
        {"", "", "Entered by hand · recorded position"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceUIText::sourceLabel(PlaceFix{.source = c.source, .meaning = c.meaning}),
                  c.label)
            << c.source << "/" << c.meaning;
    }
}

} // namespace
