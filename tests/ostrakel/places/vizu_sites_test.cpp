// Which own sites count as caves.
#include "ostrakel/places/vizu_sites.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_sites_test_cpp {

using namespace ostrakel;

TEST(VizuSites, ByTypeOrCaveWord) {
    struct Case {
        const char* name;
        SiteType type;
        bool vizu;
    };
    const Case cases[] = {
        {"House reef", SiteType::reef, false},
        {"Anything", SiteType::vizu, true},
        {"Anything", SiteType::cavern, true},
        {"Cenote Angelita", SiteType::lake, true},
        {"BLUE HOLE Dahab", SiteType::reef, true},
        {"Пещера Орда", SiteType::other, true},
        {"Höhle am See", SiteType::lake, true},
        {"Cave-less wreck", SiteType::wreck, true},
        {"Wreck of the Zenobia", SiteType::wreck, false},
    };
    for (const Case& c : cases) {
        DiveSite site;
        site.name = c.name;
        site.type = c.type;
        EXPECT_EQ(VizuSites::isVizu(site), c.vizu) << c.name;
    }
}

} // namespace ostrakel_tests::vizu_sites_test_cpp
