// Place names compared across scripts and romanisations.
#include "ostrakel/places/place_names.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::place_names_test_cpp {

using namespace ostrakel;

namespace {

// Words come out in lower case, without accents, split at blanks, hyphens and brackets; text with
// no letters or digits gives an empty list.
TEST(PlaceNames, TokensSpellCyrillicInLatin) {
    using V = std::vector<std::string>;
    EXPECT_EQ(PlaceNames::tokens("Ордынская пещера"), (V{"ordynskaya", "peschera"}));
    EXPECT_EQ(PlaceNames::tokens("Ёж-Йошкар (2)"), (V{"ezh", "ioshkar", "2"}));
    EXPECT_EQ(PlaceNames::tokens("Émergence du Ressel"), (V{"emergence", "du", "ressel"}));
    EXPECT_EQ(PlaceNames::tokens("--"), V{});
    // The loose form is coarser than a token: "shch" shrinks to "sc" and both "ya" to "a".
    EXPECT_EQ(PlaceNames::loose("shchyaya"), "scaa");
}

TEST(PlaceNames, Matches) {
    // Query words may be shortened and in any order, and may run across a gap, as "sacac" does. A
    // single letter matches nothing.
    struct Case {
        std::vector<std::string> names;
        const char* query;
        bool match;
    } cases[] = {
        {{"Ордынская пещера"}, "ordinskaya", false},
        {{"Ордынская пещера"}, "ordynskaia", true},
        {{"Ордынская пещера"}, "pesch ord", true},
        {{"Sac Actun"}, "sacac", true},
        {{"Sac Actun"}, "s", false},
        {{"", "Dos Ojos"}, "ojo", true},
        {{}, "ojo", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceNames::matches(c.names, c.query), c.match) << c.query;
    }
}

} // namespace

} // namespace ostrakel_tests::place_names_test_cpp
